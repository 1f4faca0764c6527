// The member's card read at the cashier's member entry and the bill paid
// from his stored value (the road of tests/cashier/card_checkout_road.h),
// and the member who confirmed the bill on his phone checked out by the
// second screen's poll.
#include <optional>

#include "tests/cashier/card_checkout_road.h"
#include "checkout/bill_session.h"

namespace {

class CardCheckoutWindow : public TReceptionTest {
 protected:
  void SetUp() override {
    TReceptionTest::SetUp();
    FRoad.emplace();
  }
  void TearDown() override {
    FRoad.reset();
    TReceptionTest::TearDown();
  }
  std::optional<TCardCheckoutRoad> FRoad;
};

TEST_F(CardCheckoutWindow, CardReadAtTheEntryThenPaid) { FRoad->Walk(true); }

// A stored-value checkout the bill's save refuses (a bill without a room
// where the shop wants one), the member entered by 刷卡F8 or in the payment
// dialog: the header shows the balance the server keeps.
// The balance the header shows as each message comes up.
struct THeaderAtMessages : TDialogAnswerer {
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags) override {
    Shown << (CashForm ? CashForm->dbtCanCostMoney->text() : QString());
    return TDialogAnswerer::MessageBox(parent, text, caption, flags);
  }
  QStringList Shown;
};

void RefusedCardCheckout(TBillSession& aBill, bool aMemberAtEntry) {
  THeaderAtMessages answers;
  ShopParameter.IsAllowSetRoomNull = false;
  TCardCheckoutRoad::PutCard(QStringLiteral("M101"), QStringLiteral(u"钱强"), QStringLiteral("50"));
  RequireService<TRoomBoardCashier>().OpenCashForm(QString(), QString(), QStringLiteral("001-H004"));
  ASSERT_TRUE(CashForm);
  CashForm->edtGoodsID->setText(QStringLiteral("008"));  // 绿茶 20
  QTest::keyClick(CashForm->edtGoodsID, Qt::Key_Return);
  ASSERT_EQ(aBill.cdsConsume->RecordCount(), 1);
  CashForm->pmConsume->findChild<QAction*>(QStringLiteral("pmiAllDone"))->trigger();
  auto typeMember = [](TReadCardForm& f) {
    f.edtID->setFocus();
    QTest::keyClicks(f.edtID, QStringLiteral("M101"));
    QTest::keyClick(f.edtID, Qt::Key_Return);
  };
  bool seen = false;
  if (aMemberAtEntry) {
    auto entry = TCardCheckoutRoad::OnCardDialog(
        [&](TReadCardForm& f) {
          typeMember(f);
          f.bbtnOK->click();
          if (f.isVisible()) f.reject();
        },
        seen);
    CashForm->bbtnReadCard->click();
    entry->stop();
    ASSERT_TRUE(seen);
    ASSERT_EQ(CashForm->dbtCanCostMoney->text(), QStringLiteral("50"));
  }
  seen = false;
  auto pay = TCardCheckoutRoad::OnCardDialog(
      [&](TReadCardForm& f) {
        if (!aMemberAtEntry) typeMember(f);
        f.bbtnOK->click();
        if (f.isVisible()) f.reject();
      },
      seen);
  answers.Answer(ID::YES).Answer(ID::OK);
  CashForm->bbtnCheckOutByVIPCard->click();
  pay->stop();
  ASSERT_TRUE(seen);
  ASSERT_FALSE(answers.Texts().isEmpty());
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"房号不允许设置为空,请检查!")) << answers.Texts().join(u'|').toStdString();
  // Neither the confirmation nor the refusal shows a balance not stored.
  EXPECT_EQ(answers.Shown, QStringList(2, QStringLiteral("50")));
  EXPECT_EQ(TBoardTest::One(QStringLiteral("SELECT CAST(F_CANCOSTMONEY AS INTEGER) FROM T_CLIENT WHERE F_ID = 'M101'")),
            QStringLiteral("50"));
  EXPECT_EQ(CashForm->dbtCanCostMoney->text(), QStringLiteral("50"));
  EXPECT_EQ(TCardCheckoutRoad::Text(aBill.cdsClient, "F_CANCOSTMONEY"), QStringLiteral("50"));
}

}  // namespace

TEST_F(CardCheckoutWindow, ARefusedCheckoutOfTheBillsMemberShowsTheStoredBalance) { RefusedCardCheckout(FBill, true); }
TEST_F(CardCheckoutWindow, ARefusedCheckoutOfAMemberEnteredAtThePaymentShowsTheStoredBalance) {
  RefusedCardCheckout(FBill, false);
}

// The member who confirmed the bill's code on the phone: the second screen's
// poll finds his pay order and checks the bill out against his stored value
// in the cashier, and the checkout finishes the pay order.
TEST_F(CardCheckoutWindow, TheSecondScreensPollChecksTheConfirmedMemberOut) {
  TDialogAnswerer answers;
  ShopParameter.IsClientCashWeChatCode = true;
  ShopParameter.EnableOnlineMemberService = false;
  ShopParameter.WeChatClientPayScanQRCodeURI = QStringLiteral("https://pay.example/[OrderID]/[money]");
  TAppInfo().WriteFlag(TAppInfoKey::IsShowCheckOut, true);
  TAppInfo().WriteInteger(TAppInfoKey::MonitorByCheckOut, 0);
  QWidget main;
  CreateClientCashForm(&main);
  ASSERT_TRUE(ClientCashForm);
  RequireService<TRoomBoardCashier>().OpenCashForm(QString(), QStringLiteral("001-R108"), QString());
  ASSERT_TRUE(CashForm);
  CashForm->edtGoodsID->setText(QStringLiteral("008"));  // 绿茶 20
  QTest::keyClick(CashForm->edtGoodsID, Qt::Key_Return);
  ASSERT_EQ(FBill.cdsConsume->RecordCount(), 1);
  QAction* allDone = CashForm->pmConsume->findChild<QAction*>(QStringLiteral("pmiAllDone"));
  ASSERT_TRUE(allDone);
  allDone->trigger();
  // The bill's code on the screen, the cashier's pay-order id handed over.
  FBill.Assist().CreateQRCode();
  ClientCashForm->HandPayOrderID(&CashForm->State().FPayOrderID);
  ASSERT_TRUE(ClientCashForm->pnlWeiXin->isVisible());
  const QString order = TCashAssistBehavior::UnsavedOrderID();
  QStringList finished;
  SetWexoPayLibrarySource([&] {
    auto l = std::make_unique<TWexoPayLibrary>(BuiltInWexoPayLibrary());
    l->WexoPayCheckHaveOrder = [order](QString& o, const QString& receive, int, TDBXConnection*) {
      o = receive == order ? QStringLiteral("PO-7") : QString();
    };
    l->WexoPayGetClientIDByPayOrderID = [](QString& o, const QString& payOrder, TDBXConnection*) {
      o = payOrder == u"PO-7" ? QStringLiteral("M101") : QString();
    };
    l->WexoPayFinishOrder = [&finished](const QString& payOrder, const QString&, const QString& checkOut,
                                        TDBXConnection*) {
      finished << payOrder + u'|' + checkOut;
      return true;
    };
    return l;
  });
  bool seen = false;
  QString dialogMember;
  auto confirm = TCardCheckoutRoad::OnCardDialog([&](TReadCardForm& f) {
    dialogMember = f.edtID->text();
    f.bbtnOK->click();
    if (f.isVisible()) f.reject();
  }, seen);
  answers.Answer(ID::YES).Answer(ID::OK);
  ClientCashForm->tmrPayOrderTimer();
  confirm->stop();
  ASSERT_TRUE(seen);
  EXPECT_EQ(dialogMember, QStringLiteral("M101"));
  FRoad->FBill = One(QStringLiteral("SELECT F_ID FROM T_RECEIVE WHERE F_ROOMID = '001-R108' AND F_CLIENTID = 'M101'"));
  const QString check = One(QStringLiteral("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = '%1'").arg(FRoad->FBill));
  ASSERT_NE(check, QStringLiteral("<none>"));
  ASSERT_FALSE(check.isEmpty()) << answers.Texts().join(u'|').toStdString();
  EXPECT_TRUE(One(QStringLiteral("SELECT F_REMARK FROM T_CHECKOUT WHERE F_ID = '%1'").arg(check))
                  .startsWith(QStringLiteral(u"微信确认会员 ")));
  EXPECT_EQ(One(QStringLiteral("SELECT CAST(F_CANCOSTMONEY AS INTEGER) FROM T_CLIENT WHERE F_ID = 'M101'")),
            QStringLiteral("30"));
  EXPECT_EQ(finished, QStringList{QStringLiteral("PO-7|") + check});
  EXPECT_TRUE(ClientCashForm->tmrPayOrder->isActive());
}
