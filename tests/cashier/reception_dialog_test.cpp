// The cashier with the reception dialog, against the in-process server with
// the demo shop: with "开单显示接待信息" a quickly opened bill shows the
// dialog in its editing mode, OK saves what it took and cancelling opens
// nothing; "不显示" turns the option off; 换房/团体/人数 through the real
// dialog saves the room change with the notes of the dialog and of the
// cashier.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "cashier/cash_form.h"
#include "checkout/cash_form_options.h"
#include "cashier/cashier_module.h"
#include "foundation/module_registry.h"
#include "checkout/cash_base_behavior.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "reception/cashier_host.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "reception/input_receive_form.h"
#include "reception/receive_transfer.h"
#include "roomboard/room_board_cashier.h"
#include "tests/cashier/cashier_release.h"
#include "tests/reception/reception_fixture.h"

namespace {

class ReceptionDialogTest : public TReceptionTest {
 protected:
  void SetUp() override {
    TReceptionTest::SetUp();
    LoginUserName = QStringLiteral("rdialog");
    ShopParameter.IsAllowSetHandBrandNull = true;
    QFile::remove(TCashFormOptions::FileName());
    InstallCashierOn(FBill);
  }
  void TearDown() override {
    ReleaseInstalledCashier();
    Sql(QStringLiteral("DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID IN (SELECT F_ID FROM T_RECEIVE WHERE F_USERID = 'rdialog'); "
                       "DELETE FROM T_CONSUME WHERE F_RECEIVEID IN (SELECT F_ID FROM T_RECEIVE WHERE F_USERID = 'rdialog'); "
                       "DELETE FROM T_RECEIVE WHERE F_USERID = 'rdialog';"));
    TRoomRuleClient().UpdateStateByID(QStringLiteral("'001-R110','001-R205'"), false);
    TReceptionTest::TearDown();
  }
  // Runs aStep on the reception dialog once it shows modally; the dialog's
  // title and mode are noted.
  void OnDialog(std::function<void(TInputReceiveForm&)> aStep) {
    FTitle.clear();
    FMode = 0;
    QTimer::singleShot(0, [this, aStep] {
      auto* form = qobject_cast<TInputReceiveForm*>(QApplication::activeModalWidget());
      if (form == nullptr) return;
      FTitle = form->windowTitle();
      FMode = form->InputType();
      aStep(*form);
      // A dialog the step left open would hold the test.
      if (form->isVisible()) form->reject();
    });
  }
  static void Choose(QComboBox* box, const QString& id) { box->setCurrentIndex(box->findData(id)); }
  static QString Stored(const QString& id, const char* field) {
    return One(QStringLiteral("SELECT COALESCE(%1, '') FROM T_RECEIVE WHERE F_ID = '%2'").arg(QString::fromLatin1(field), id));
  }
  QString FTitle;
  int FMode = 0;
};

}  // namespace

// A quickly opened bill shows the dialog in mode 3 while the option is
// on: OK saves the bill with what the dialog took, cancelling opens none.
TEST_F(ReceptionDialogTest, AQuicklyOpenedBillShowsTheDialog) {
  TDialogAnswerer answers;
  TCashierHost* cashier = FindService<TCashierHost>();
  ASSERT_TRUE(cashier);
  TCashForm& form = EnsureCashForm();
  form.SetInputReceiveOnNewBill(true);
  EXPECT_TRUE(cashier->InputReceiveOnNewBill());
  OnDialog([](TInputReceiveForm& d) {
    d.edtMemo->setText(QStringLiteral("快开备忘"));
    d.btnOK->click();
  });
  QString id;
  ASSERT_TRUE(cashier->AppendAndSaveReceive(QStringLiteral("001-R110"), QString(), QString(), id, QString()));
  EXPECT_EQ(FTitle, QStringLiteral("修改接待信息"));
  EXPECT_EQ(FMode, 3);
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(Stored(id, "F_ROOMID"), QStringLiteral("001-R110"));
  EXPECT_EQ(Stored(id, "F_MEMORANDUM"), QStringLiteral("快开备忘"));

  const QString count = One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_USERID = 'rdialog'"));
  OnDialog([](TInputReceiveForm& d) { d.btnCancel->click(); });
  QString none = QStringLiteral("x");
  EXPECT_FALSE(cashier->AppendAndSaveReceive(QStringLiteral("001-R205"), QString(), QString(), none, QString()));
  EXPECT_EQ(FMode, 3);
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_USERID = 'rdialog'")), count);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}

// Bills opened for another window one after the other (quick opening)
// leave a hidden cashier hidden, the second as the first.
TEST_F(ReceptionDialogTest, QuicklyOpenedBillsKeepTheCashierHidden) {
  TDialogAnswerer answers;
  TCashierHost* cashier = FindService<TCashierHost>();
  ASSERT_TRUE(cashier);
  TCashForm& form = EnsureCashForm();
  ASSERT_FALSE(form.isVisible());
  QStringList ids;
  for (const char* room : {"001-R110", "001-R205"}) {
    QString id;
    ASSERT_TRUE(cashier->AppendAndSaveReceive(QString::fromLatin1(room), QString(), QString(), id, QString()));
    EXPECT_FALSE(form.isVisible()) << room;
    ids << id;
  }
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(Stored(ids[1], "F_ROOMID"), QStringLiteral("001-R205"));
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}

// "不显示" turns the cashier's option off and keeps it so; the next new
// bill opens without the dialog.
TEST_F(ReceptionDialogTest, NotShownTurnsTheOptionOff) {
  TDialogAnswerer answers;
  TCashForm& form = EnsureCashForm();
  form.show();
  form.SetInputReceiveOnNewBill(true);
  OnDialog([](TInputReceiveForm& d) {
    EXPECT_FALSE(d.cbNotShow->isChecked());
    d.cbNotShow->click();
    d.btnOK->click();
  });
  form.SetReceiveID(QString());
  EXPECT_EQ(FMode, 3);
  EXPECT_FALSE(form.cbInputReceive->isChecked());
  EXPECT_FALSE(TIniFile(TCashFormOptions::FileName()).ReadBool(QStringLiteral("CashForm"), QStringLiteral("cbInputReceive"), true));
  OnDialog([](TInputReceiveForm& d) { d.btnCancel->click(); });
  form.SetReceiveID(QString());
  QCoreApplication::processEvents();
  EXPECT_EQ(FMode, 0);
  EXPECT_TRUE(form.IsShowForm());
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}

// 换房/团体/人数 through the real dialog: the bill moves and is saved; the
// dialog's note and the cashier's note each name both rooms once.
TEST_F(ReceptionDialogTest, ARoomChangeThroughTheDialog) {
  TDialogAnswerer answers;
  TCashierHost* cashier = FindService<TCashierHost>();
  QString id;
  ASSERT_TRUE(cashier->AppendAndSaveReceive(QStringLiteral("001-R110"), QString(), QString(), id, QString()));
  TCashForm& form = EnsureCashForm();
  form.SetReceiveID(id);
  const QString before = Stored(id, "F_REMARK");
  OnDialog([](TInputReceiveForm& d) {
    Choose(d.cbRoom, QStringLiteral("001-R205"));
    d.btnOK->click();
  });
  form.ModifyReceiveInfo();
  EXPECT_EQ(FTitle, QStringLiteral("换房/团体/人数"));
  EXPECT_EQ(Stored(id, "F_ROOMID"), QStringLiteral("001-R205"));
  EXPECT_EQ(Stored(id, "F_REMARK"),
            before + QStringLiteral(" 换房间  【110】->【205】") + QStringLiteral(" 换房间【110】->【205】"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_ROOM WHERE F_ID = '001-R205'")), QStringLiteral("使用中"));
  // Again without a room change: the remark stays.
  form.SetReceiveID(id);
  OnDialog([](TInputReceiveForm& d) { d.btnOK->click(); });
  form.ModifyReceiveInfo();
  EXPECT_EQ(FMode, 4);
  EXPECT_EQ(Stored(id, "F_REMARK"),
            before + QStringLiteral(" 换房间  【110】->【205】") + QStringLiteral(" 换房间【110】->【205】"));
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}

// A hand-tag transfer that keeps the tag in use opens its new bill through
// the cashier: the working bill list the transfer filled with the source
// bills does not get in the way, and the new bill holds the start item.
TEST_F(ReceptionDialogTest, ATransferKeepingTheTagOpensItsNewBill) {
  TDialogAnswerer answers;
  const QString startGoods = SystemParameter.CheckInStartGoods;
  SystemParameter.CheckInStartGoods = QStringLiteral("D008");
  ASSERT_EQ(OpenTestBill(QStringLiteral("RD-T1"), QStringLiteral("001-R110"), QStringLiteral("001-H025"),
                         {{QStringLiteral("RD-T1-L1"), QStringLiteral("D001"), QString()},
                          {QStringLiteral("RD-T1-L2"), QStringLiteral("D008"), QString()}})
                .first,
            0);
  ASSERT_EQ(OpenTestBill(QStringLiteral("RD-T2"), QString(), QStringLiteral("001-H026"), {}).first, 0);
  answers.Answer(ID::YES).Answer(ID::YES).Answer(ID::OK);
  QString newBill;
  {
    TReceiveTransfer transfer(FBill);
    transfer.SetModal(TReceiveChangeModal::cRMHandbrand);
    ASSERT_TRUE(transfer.SetSource(QStringLiteral("025")));
    ASSERT_TRUE(transfer.SetTarget(QStringLiteral("026")));
    EXPECT_EQ(transfer.Transfer({}), TReceiveTransfer::TResult::Done);
    newBill = transfer.NewReceiveID();
  }
  SystemParameter.CheckInStartGoods = startGoods;
  EXPECT_EQ(answers.Texts().last(), QStringLiteral("转手牌操作成功!")) << answers.Texts().join(u'|').toStdString();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'RD-T2'")), QStringLiteral("2"));
  ASSERT_FALSE(newBill.isEmpty());
  EXPECT_EQ(Stored(newBill, "F_HANDBRANDID"), QStringLiteral("001-H025"));
  EXPECT_EQ(Stored(newBill, "F_ROOMID"), QStringLiteral("001-R110"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_GOODSID FROM T_CONSUME WHERE F_RECEIVEID = '%1'").arg(newBill)), QStringLiteral("D008"));
  Sql(QStringLiteral("DELETE FROM T_CONSUMECHANGELOG WHERE F_OLDRECEIVEID = 'RD-T1'; DELETE FROM T_CONSUME WHERE F_RECEIVEID "
                     "IN ('RD-T1', 'RD-T2'); DELETE FROM T_RECEIVE WHERE F_ID IN ('RD-T1', 'RD-T2');"));
  THandBrandRuleClient().UpdateStateByID(QStringLiteral("'001-H025','001-H026'"));
}
