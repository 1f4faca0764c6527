// The road of a bill of the demo shop taken from a member's stored value
// in the real cashier window against the in-process server: 刷卡F8 enters the member
// through the card dialog (typed with Return, or the card read) and the
// header shows him; a bill with running lines refuses the checkout until
// they are finished; 储值卡F5 pays the card's share and the rest in cash;
// the saved checkout, the member's balance on the server, its balance-log
// row and the rewritten card agree.
#pragma once
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "cards/card_content.h"
#include "cards/icard_reader.h"
#include "cards/simulated_cards.h"
#include "cashier/cash_form.h"
#include "cashier/cashier_module.h"
#include "cashier/client_cash_form.h"
#include "cashier/read_card_form.h"
#include "checkout/bill_session.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_base_behavior.h"
#include "checkout/cash_print_behavior.h"
#include "checkout/checkout_module.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "pay/orders/wexo_pay_library.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "tests/cashier/cashier_release.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

// A bill of the demo shop's room 108 paid from member M101's stored value
// in the cashier window: the card mode of the demo shop, the simulated card
// reader and the checkout and cashier modules while it lives; the bill, its
// checkout and the member's balance put back afterwards.
class TCardCheckoutRoad {
 public:
  TCardCheckoutRoad() {
    QDir(TBoardTest::FFixture->Folder()).mkpath(QStringLiteral("Report"));
    QFile::copy(TestReportDir() + QStringLiteral("/CheckOut.frf"),
                TBoardTest::FFixture->Folder() + QStringLiteral("/Report/CheckOut.frf"));
    TCashPrintBehavior::SetPrintOutput([](TReport&, int, bool) {});
    ModuleRegistry().Clear();
    RegisterCheckoutModule(ModuleRegistry());
    RegisterCashierModule(ModuleRegistry());
    // The demo shop's card mode: cards written when read in the bill.
    SystemParameter.IsMoneySaveCard = 3;
    SimulatedCardReader().Reset();
    TIniFile ini(TBoardTest::FFixture->Folder() + QStringLiteral("/System.ini"));
    ini.WriteString(QStringLiteral("ICard"), QStringLiteral("Simulated"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("ICard"), QStringLiteral("Key"), QStringLiteral("1"));
    ComputerShopID = QStringLiteral("001");
  }
  ~TCardCheckoutRoad() {
    delete ClientCashForm;
    SetWexoPayLibrarySource({});
    TAppInfo().WriteFlag(TAppInfoKey::IsShowCheckOut, false);
    ReleaseInstalledCashier();
    SimulatedCardReader().Reset();
    ComputerShopID.clear();
    const QString bill = FBill.isEmpty() ? QStringLiteral("-") : FBill;
    TBoardTest::Sql(
        QStringLiteral(
            "DELETE FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID IN (SELECT F_ID FROM T_CHECKOUT WHERE "
            "F_RECEIVEID = '%1');"
            "DELETE FROM T_CHECKOUT WHERE F_RECEIVEID = '%1'; DELETE FROM T_MONEYLOG WHERE F_KEYID IN "
            "(SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = '%1'); DELETE FROM T_CONSUME WHERE F_RECEIVEID "
            "= '%1';"
            "DELETE FROM T_RECEIVE WHERE F_ID = '%1'; DELETE FROM T_DEPURATE WHERE F_ROOMID = '001-R108';"
            "UPDATE T_CLIENT SET F_CANCOSTMONEY = 50 WHERE F_ID = 'M101';")
            .arg(bill));
    TRoomRuleClient().UpdateStateByID(QStringLiteral("'001-R108'"), false);
    ModuleRegistry().Clear();
    TCashPrintBehavior::SetPrintOutput({});
  }
  TCardCheckoutRoad(const TCardCheckoutRoad&) = delete;
  TCardCheckoutRoad& operator=(const TCardCheckoutRoad&) = delete;

  // The whole road; the card is read at the member entry (F8) or at the
  // payment (F5).
  void Walk(bool aCardAtEntry);

  // Runs aDrive on the card dialog once it is shown modally.
  static std::unique_ptr<QTimer> OnCardDialog(std::function<void(TReadCardForm&)> aDrive, bool& oSeen) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(20);
    QObject::connect(timer.get(), &QTimer::timeout, [aDrive, &oSeen] {
      auto* form = qobject_cast<TReadCardForm*>(QApplication::activeModalWidget());
      if (!form || oSeen) return;
      oSeen = true;
      aDrive(*form);
    });
    timer->start();
    return timer;
  }
  static QString Text(TClientDataSet* ds, const char* f) {
    return ds->FieldByName(QLatin1String(f))->AsString();
  }
  // The member's card on the simulated reader, as the member editor writes it.
  static void PutCard(const QString& id, const QString& name, const QString& balance) {
    SimulatedCardReader().PutCard(TSimulatedCard::BlankMifare(0x5A5A0101));
    const QStringList lines{id,
                            name,
                            QString(),
                            QStringLiteral("100"),
                            QStringLiteral("100"),
                            QStringLiteral("100"),
                            balance,
                            QString(),
                            QString(),
                            QStringLiteral("0"),
                            QStringLiteral("001"),
                            QStringLiteral("100"),
                            QStringLiteral("100"),
                            QStringLiteral("100"),
                            QStringLiteral("100"),
                            QString(),
                            QString(),
                            QStringLiteral("0"),
                            QStringLiteral("0")};
    TICardReader reader;
    ASSERT_TRUE(reader.WriteEncryptAsciiData(TICardContent::Join(lines), QString()));
  }
  static QStringList CardLines() {
    TICardReader reader;
    QString content;
    EXPECT_TRUE(reader.ReadEncryptAsciiData(content, QString()));
    return TICardContent::Split(content);
  }
  // The bill of room 108, taken away at the end.
  QString FBill;
};

inline void TCardCheckoutRoad::Walk(bool aCardAtEntry) {
  TDialogAnswerer answers;
  PutCard(QStringLiteral("M101"), QStringLiteral(u"钱强"), QStringLiteral("50"));
  RequireService<TRoomBoardCashier>().OpenCashForm(QString(), QStringLiteral("001-R108"), QString());
  ASSERT_TRUE(CashForm);
  for (const char* tea : {"008", "010"}) {  // 绿茶 20, 普洱茶 38
    CashForm->edtGoodsID->setText(QLatin1String(tea));
    QTest::keyClick(CashForm->edtGoodsID, Qt::Key_Return);
  }
  ASSERT_EQ(CurrentBillSession()->cdsConsume->RecordCount(), 2);

  // 刷卡F8: the member's card read, or his number typed and Return; 确定.
  bool seen = false;
  QString shownName;
  auto drive = OnCardDialog(
      [&](TReadCardForm& f) {
        f.edtID->setFocus();
        if (aCardAtEntry) {
          QTest::keyClick(f.edtID, Qt::Key_F12);
        } else {
          QTest::keyClicks(f.edtID, QStringLiteral("M101"));
          QTest::keyClick(f.edtID, Qt::Key_Return);
        }
        shownName = f.lblName->text();
        f.bbtnOK->click();
        if (f.isVisible()) f.reject();
      },
      seen);
  CashForm->bbtnReadCard->click();
  drive->stop();
  ASSERT_TRUE(seen) << answers.Texts().join(u'|').toStdString();
  EXPECT_EQ(shownName, QStringLiteral(u"钱强"));
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  EXPECT_EQ(Text(CurrentBillSession()->cdsReceive, "F_CLIENTID"), QStringLiteral("M101"));
  EXPECT_EQ(CashForm->dbtClientID->text(), QStringLiteral("M101"));
  EXPECT_EQ(CashForm->dbtClientName->text(), QStringLiteral(u"钱强"));

  EXPECT_EQ(CashForm->dbtCanCostMoney->text(), QStringLiteral("50"));

  // A bill whose lines run refuses the checkout: the cashier finishes them
  // first (完成所有项目), then 储值卡F5 (the card read there when not yet);
  // the card pays its 50, the rest goes to cash.
  answers.Answer(ID::OK);
  CashForm->bbtnCheckOutByVIPCard->click();
  EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral(u"当前有未完成的项目,不允许结帐,请检查!")});
  answers.Clear();
  QAction* allDone = CashForm->pmConsume->findChild<QAction*>(QStringLiteral("pmiAllDone"));
  ASSERT_TRUE(allDone);
  allDone->trigger();
  seen = false;
  QString vip, cash, dialogMember;
  auto pay = OnCardDialog(
      [&](TReadCardForm& f) {
        dialogMember = f.edtID->text();
        if (!aCardAtEntry) QTest::keyClick(f.edtID, Qt::Key_F12);
        vip = f.edtVIP->text();
        f.edtCash->selectAll();
        QTest::keyClicks(f.edtCash, QStringLiteral("8"));
        f.AmountChanged(TReadCardRules::TAmount::Cash);
        cash = f.edtCash->text();
        if (!aCardAtEntry) SaveScreenshot(&f, QStringLiteral("card_checkout_dialog"));
        f.bbtnOK->click();
        if (f.isVisible()) f.reject();
      },
      seen);
  if (!aCardAtEntry) answers.Answer(ID::OK);
  answers.Answer(ID::OK).Answer(ID::YES).Answer(ID::OK);
  CashForm->bbtnCheckOutByVIPCard->click();
  pay->stop();
  ASSERT_TRUE(seen) << answers.Texts().join(u'|').toStdString();
  EXPECT_EQ(dialogMember, QStringLiteral("M101"));
  EXPECT_EQ(vip, QStringLiteral("50"));
  EXPECT_EQ(cash, QStringLiteral("8"));
  // The shortfall is told for the bill's member (and again for a card read).
  const QString shortfall = QStringLiteral(u"此卡余额不足, 余额(50) 应付(58)\r请用其它方式结账");
  EXPECT_EQ(answers.Texts(),
            (QStringList(aCardAtEntry ? 1 : 2, shortfall)
             << QStringList{QStringLiteral(u"确认将从M101卡扣去50元\r\n现金支付:8元\r\n使用以上方式结帐吗？"),
                            QStringLiteral(u"卡号：M101\r姓名：钱强\r余额：0\r-------------")}));

  // The checkout on the server: the member's bill, its two pay rows, the
  // balance lowered with its log row, and the card rewritten.
  FBill = TBoardTest::One(
      QStringLiteral("SELECT F_ID FROM T_RECEIVE WHERE F_ROOMID = '001-R108' AND F_CLIENTID = 'M101'"));
  const QString check =
      TBoardTest::One(QStringLiteral("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = '%1'").arg(FBill));
  ASSERT_FALSE(check.isEmpty());
  ASSERT_NE(check, QStringLiteral("<none>"));
  EXPECT_EQ(
      TBoardTest::One(
          QStringLiteral("SELECT F_CLIENTID || '|' || F_TYPE FROM T_CHECKOUT WHERE F_ID = '%1'").arg(check)),
      QStringLiteral(u"M101|储值卡|现金"));
  EXPECT_EQ(
      TBoardTest::Sorted(QStringLiteral("SELECT F_TYPE || ':' || CAST(CAST(F_GATHERING AS INTEGER) AS TEXT) "
                                        "FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1'")
                             .arg(check)),
      (QStringList{QStringLiteral(u"储值卡:50"), QStringLiteral(u"现金:8")}));
  EXPECT_EQ(TBoardTest::One(
                QStringLiteral("SELECT CAST(F_CANCOSTMONEY AS INTEGER) FROM T_CLIENT WHERE F_ID = 'M101'")),
            QStringLiteral("0"));
  EXPECT_EQ(
      TBoardTest::Sorted(QStringLiteral("SELECT F_REMARK FROM T_MONEYLOG WHERE F_KEYID = '%1'").arg(check)),
      QStringList{QStringLiteral(u"通过[刷卡消费]余额从[50]变化到[0]")});
  const QStringList card = CardLines();
  ASSERT_EQ(card.size(), 19);
  EXPECT_EQ(card[0], QStringLiteral("M101"));
  EXPECT_EQ(card[6], QStringLiteral("0"));
  EXPECT_EQ(card[9], QStringLiteral("58"));
}
