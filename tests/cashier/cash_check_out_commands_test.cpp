// The checkout and payment commands of the cashier window over a scripted
// window: the checkout buttons and their pay types, the right of other
// checkouts, the payment entry's openers, the prior-checkout pre-check and
// its panel, member entry, merging, save, print and the rights of the
// shortcuts.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "cashier/cash_check_out_commands.h"
#include "checkout/bill_session.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "pay/orders/wexo_pay_rule.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "tests/cashier/check_out_commands_host.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/modal_watch.h"
#include "tests/support/wexo_pay_peer.h"

namespace {

// Runs the checkout commands without a real window: Host records what the commands ask of the
// window as strings such as "SaveCheckOut:现金" and keeps the window's flags in Host.Form, while
// Bill supplies real data sets. A test clicks a command, then reads Host.Calls, Host.Form, the
// last message in Answers and the bill. Each test starts with bill R1 in room RM1, one line L1 of
// goods G1 and a cash checkout.
class CashCheckOutCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here makes gtest skip the test body, but TearDown still runs.
    ASSERT_TRUE(FDir.isValid());
    SetWexoAppPath(FDir.path());
    FOldPopedom = UserPopedom;
    // One character per right, all granted. Right n sits at index n - 1, so right 156 is character
    // 155, well within the 400.
    UserPopedom = QString(400, u'6');
    Bill.Goods({"G1", "100"});
    Bill.Reception({"R1", "RM1"});
    Bill.Line({"L1", "G1"});
    Bill.Recalc();
    Bill.CheckOut("现金");
  }
  void TearDown() override {
    UserPopedom = FOldPopedom;
    // Handlers that tests install with Refill capture the test's locals by reference, so one left
    // registered would dangle in the next test. MemberEntry also counts on starting with no dialog
    // registered.
    ModuleRegistry().Empty<TReadCardWindow>();
    // UserPopedom and the application path are global. They are put back here, while the temporary
    // folder still exists, because FDir is removed only with the fixture.
    SetWexoAppPath(QString());
  }
  // Takes right n (1-based) away from the operator.
  void WithoutRight(int n) { UserPopedom[n - 1] = u'0'; }

  QTemporaryDir FDir;
  TBillFixture Bill;
  TDialogAnswerer Answers;
  TPayCommandsHost Host;
  // Commands is built from Host and the bill, and members are constructed in declaration order, so
  // it has to stay below both.
  TRecordedCheckOutCommands Commands{Host, Bill.Bill()};
  QString FOldPopedom;
};

// All checkout buttons share one course: disable the button, set the cash type, run the save with
// the pay type, reset the goods input, enable the button again. The table holds only what differs.
TEST_F(CashCheckOutCommandsTest, CheckoutButtonsHandTheirPayTypeToThePipeline) {
  struct TCase {
    void (TCashCheckOutCommands::*Click)();
    const char* Button;
    const char* PayType;
    int CashType;
  };
  const std::vector<TCase> cases = {
      {&TCashCheckOutCommands::bbtnCheckOutClick, "bbtnCheckOut", "现金", 2},
      {&TCashCheckOutCommands::bbtnCheckOutByVIPCardClick, "bbtnCheckOutByVIPCard", "储值卡", 0},
      {&TCashCheckOutCommands::bbtnCheckoutByBankClick, "bbtnCheckoutByBank", "银行卡", 2},
      {&TCashCheckOutCommands::bbtnCreditClick, "bbtnCredit", "挂账", 2},
      {&TCashCheckOutCommands::bbtnCheckOutOtherClick, "bbtnCheckOutOther", "other", 2},
      {&TCashCheckOutCommands::btnMicroPayClick, "btnMicroPay", "移动支付", 7},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Button);
    Host.Calls.clear();
    // The start value 7 differs from the 0 or 2 that the first five rows expect, so a handler that
    // never set the type would fail there. The btnMicroPay row expects 7 itself.
    Host.Form.aCashType = 7;
    (Commands.*c.Click)();
    const QString button = QString::fromLatin1(c.Button);
    // Comparing the whole list also fixes the order, the save before the input reset, and rules
    // out further host calls.
    EXPECT_EQ(Host.Calls, (QStringList{QStringLiteral("SaveCheckOut:") + QString::fromUtf8(c.PayType),
                                       QStringLiteral("ResetGoodsInput")}));
    // The default of true makes the check fail when the button's state was never recorded during
    // the save, instead of passing by accident.
    EXPECT_FALSE(Host.EnabledDuringCheckOut.value(button, true));  // disabled while the pipeline runs
    EXPECT_TRUE(Host.IsEnabled(button));
    EXPECT_EQ(Host.Form.aCashType, c.CashType);
  }
}

TEST_F(CashCheckOutCommandsTest, OtherCheckoutWithoutRight80AndNoGrantDoesNothing) {
  WithoutRight(80);
  // Starts at 0 so that the 2 expected at the end shows the cash type being set even though the
  // checkout is refused.
  Host.Form.aCashType = 0;
  Answers.Answer(ID::OK);
  Commands.bbtnCheckOutOtherClick();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"对不起,您没有权限执行操作!"));
  EXPECT_TRUE(Host.Calls.isEmpty());
  EXPECT_TRUE(Host.IsEnabled(QStringLiteral("bbtnCheckOutOther")));
  EXPECT_EQ(Host.Form.aCashType, 2);
}

// Stored value needs no amount typed in: the command returns 1 without opening the entry form or
// showing a message, yet still leaves one payment row on the checkout.
TEST_F(CashCheckOutCommandsTest, PaymentEntryOfStoredValueConfirmsUnshown) {
  Bill.CheckOut("储值卡");
  TClientDataSet* co = Bill.Bill().cdsCheckOut;
  co->Edit();
  co->FieldByName(QStringLiteral("F_CONSUME"))->SetAsCurrency(Currency(100));
  co->Post();
  QString gathering, change;
  EXPECT_EQ(Commands.ShowInputCheckOut(gathering, change), 1);
  EXPECT_FALSE(Host.Calls.join(u' ').contains(QStringLiteral("ShowInputCheckOutForm")));
  EXPECT_TRUE(Answers.Calls().empty());
  EXPECT_EQ(Bill.Bill().cdsCheckOutPay->RecordCount(), 1);
  EXPECT_FALSE(Host.Form.FIsPriorCheckOut);
}

TEST_F(CashCheckOutCommandsTest, PaymentEntryResultsReachTheWindowState) {
  TClientDataSet* co = Bill.Bill().cdsCheckOut;
  co->Edit();
  co->FieldByName(QStringLiteral("F_CONSUME"))->SetAsCurrency(Currency(100));
  co->Post();
  // Plays the cashier at the entry form: 150 received against the 100 due, so the command must
  // hand back "150" and a change of "50".
  Host.InputCheckOutAnswer = [](TInputCheckOutRules& aRules) {
    aRules.SetGatheringText(QStringLiteral("150"));
    aRules.chkIsRoomCheckout = false;
    aRules.cbPriorCheckout = true;
    return int(InputCheckOutOK);
  };
  QString gathering, change;
  EXPECT_EQ(Commands.ShowInputCheckOut(gathering, change), 1);
  EXPECT_TRUE(Host.Calls.contains(QStringLiteral(u"ShowInputCheckOutForm:现金")));
  EXPECT_EQ(gathering, QStringLiteral("150"));
  EXPECT_EQ(change, QStringLiteral("50"));
  EXPECT_TRUE(Host.Form.FIsPriorCheckOut);
  EXPECT_TRUE(Host.Form.FIsRoomCheckOutState);  // the bill has a room and its box was unticked

  // Cancelled: neither flag.
  Host.InputCheckOutAnswer = [](TInputCheckOutRules& aRules) { return aRules.Cancel(); };
  EXPECT_EQ(Commands.ShowInputCheckOut(gathering, change), 11);
  // Both flags were true after the first entry, so this shows that a cancelled entry clears them
  // and does not merely leave them alone.
  EXPECT_FALSE(Host.Form.FIsPriorCheckOut);
  EXPECT_FALSE(Host.Form.FIsRoomCheckOutState);
}

TEST_F(CashCheckOutCommandsTest, PriorCheckoutBillLocksTheWindowUntilCancelled) {
  TClientDataSet* receive = Bill.Bill().cdsReceive;
  // With no prior checkout on the bill the check passes and puts no filter on the reception.
  EXPECT_TRUE(Commands.CheckPriorCheckOutBill());
  EXPECT_FALSE(receive->Filtered());
  // The trailing 1 sets L2 apart as the prior line. L1 lacks it, so the filter below leaves one
  // record of two.
  Bill.Line({"L2", "G1", nullptr, "1", nullptr, nullptr, nullptr, 0, 0, nullptr, 1});
  receive->Edit();
  receive->FieldByName(QStringLiteral("F_PRIORCHECKOUTID"))->SetAsString(QStringLiteral("P1"));
  receive->Post();
  EXPECT_FALSE(Commands.CheckPriorCheckOutBill());
  EXPECT_TRUE(Host.PanelShown);
  EXPECT_EQ(Host.PanelText, QStringLiteral(u"预结账单需要先处理!"));
  EXPECT_TRUE(Host.TicketColumnReadOnly);
  EXPECT_EQ(Bill.Bill().cdsConsume->RecordCount(), 1);  // only the prior line
  for (const char* c : {"bbtnCheckOut", "bbtnCheckOutByVIPCard", "bbtnCheckoutByBank", "bbtnCredit",
                        "bbtnCheckOutOther", "bbtnJoinCheckOut", "pgItem", "cxgrdDetail", "pnlClientMsg", "lblDestine"})
    EXPECT_FALSE(Host.IsEnabled(QString::fromLatin1(c))) << c;
  // A checkout button clicked meanwhile leaves the lock in place.
  Commands.bbtnCheckOutClick();
  // Elsewhere a checkout button is enabled again after its click. Under the lock it must stay
  // disabled, or one click would open a way round the panel.
  EXPECT_FALSE(Host.IsEnabled(QStringLiteral("bbtnCheckOut")));

  Host.Form.cbCheckOutGoOn = true;
  Host.Form.cbCheckOutGoOnCaption = QStringLiteral(u"现金");
  // Taken away only now, so that cancelling has to test the rights afresh: bbtnCheckOut comes
  // back, bbtnCredit does not.
  WithoutRight(156);
  Commands.bbtnCancelClick();
  EXPECT_FALSE(Host.PanelShown);
  EXPECT_FALSE(Host.TicketColumnReadOnly);
  EXPECT_TRUE(Host.IsEnabled(QStringLiteral("bbtnCheckOut")));
  EXPECT_FALSE(Host.IsEnabled(QStringLiteral("bbtnCredit")));  // by right 156
  // The filter goes with the lock, which brings L1 back beside L2.
  EXPECT_FALSE(Bill.Bill().cdsConsume->Filtered());
  EXPECT_EQ(Bill.Bill().cdsConsume->RecordCount(), 2);
  EXPECT_FALSE(Host.Form.cbCheckOutGoOn);
  EXPECT_TRUE(Host.Form.cbCheckOutGoOnCaption.isEmpty());
}

TEST_F(CashCheckOutCommandsTest, MemberEntry) {
  // Without the member payment dialog.
  Answers.Answer(ID::OK);
  EXPECT_FALSE(Commands.InputClient(true, true, 3, true));
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"该功能暂未开放!"));

  TClientDataSet* receive = Bill.Bill().cdsReceive;
  TReadCardRequest seen;
  TReadCardAnswer reply;
  // Both seen and reply are captured by reference, so changing reply later changes the next answer
  // without registering the dialog again.
  ModuleRegistry().Refill<TReadCardWindow>().Show = [&](TBillSession&, const TReadCardRequest& aRequest, TReadCardAnswer& oAnswer) {
    seen = aRequest;
    oAnswer = reply;
    return reply.OK;
  };
  reply.OK = true;
  reply.ClientID = QStringLiteral("M1");
  reply.IsStrokeCard = true;
  Host.Form.aCashType = 1;
  EXPECT_TRUE(Commands.InputClient(false, false, 1, true));
  EXPECT_EQ(seen.ShowType, 1);
  // Compares addresses: the dialog gets a pointer to the window's own pay-order id, so what it
  // writes there lands in the window state.
  EXPECT_EQ(seen.PayOrderID, &Host.Form.FPayOrderID);
  EXPECT_EQ(receive->FieldByName(QStringLiteral("F_CLIENTID"))->AsString(), QStringLiteral("M1"));
  EXPECT_TRUE(Host.Calls.contains(QStringLiteral("CheckClientBirthday:M1")));

  // The old member's counted-use line keeps the member, also when the
  // dialog was cancelled.
  Bill.Bill().cdsConsume->Edit();
  // Marks L1 as counted use by M1, the member just entered on the bill.
  Bill.Bill().cdsConsume->FieldByName(QStringLiteral("F_TIMEMEMBERID"))->SetAsString(QStringLiteral("M1"));
  Bill.Bill().cdsConsume->Post();
  reply.OK = false;
  Answers.Answer(ID::OK);
  EXPECT_FALSE(Commands.InputClient(true, true, 3, true));
  EXPECT_EQ(seen.ClientID, QStringLiteral("M1"));
  EXPECT_EQ(Answers.Last().text,
            QStringLiteral(u"原来会员[M1]已经有次卡消费,如果要更改会员的话请先删除该会员的次卡消费!"));
  EXPECT_EQ(receive->FieldByName(QStringLiteral("F_CLIENTID"))->AsString(), QStringLiteral("M1"));
}

TEST_F(CashCheckOutCommandsTest, JoinCheckoutOfAnEmptyNewBillDiscardsItWithoutSaving) {
  TClientDataSet* receive = Bill.Bill().cdsReceive;
  TClientDataSet* consume = Bill.Bill().cdsConsume;
  // Emptying alone would leave the removal in the change log. Merging the log leaves the lines
  // with no pending changes, while the reception is still an unsaved insert.
  consume->EmptyDataSet();
  consume->MergeChangeLog();
  EXPECT_EQ(receive->UpdateStatus(), usInserted);
  Commands.bbtnJoinCheckOutClick();
  EXPECT_FALSE(Host.Calls.contains(QStringLiteral("SaveReceiveAndConsume")));
  EXPECT_TRUE(receive->IsEmpty());
  // The discarded insert leaves no change behind, so a later save has nothing of this bill to
  // send.
  EXPECT_EQ(receive->ChangeCount(), 0);
  // The recorded call reads kind, room and flag: kind -1, no room, 0. Compare
  // "ShowMergeForm:1:RM9:0" for a merge of kind 1 with room RM9.
  EXPECT_TRUE(Host.Calls.contains(QStringLiteral("ShowMergeForm:-1::0")));
}

TEST_F(CashCheckOutCommandsTest, MergeForCheckout) {
  // An unknown kind opens nothing.
  Commands.AddToCheckOut(4, QStringLiteral("101"), false);
  EXPECT_FALSE(Host.Calls.join(u' ').contains(QStringLiteral("ShowMergeForm")));
  // The new unsaved bill goes before the dialog, nothing of it to the server.
  Bill.Reception({"R2"});
  Bill.Line({"L9", "G1", nullptr, "1", "R2"});
  Host.Calls.clear();
  Commands.AddToCheckOut(1, QStringLiteral("RM9"), false);
  EXPECT_EQ(Host.Form.FaRoomId, QStringLiteral("RM9"));
  EXPECT_TRUE(Host.Calls.contains(QStringLiteral("ShowMergeForm:1:RM9:0")));
  EXPECT_FALSE(Bill.HasLine("L9"));
  EXPECT_EQ(Bill.Bill().cdsConsume->ChangeCount(), 0);
}

TEST_F(CashCheckOutCommandsTest, PrintWithUnsavedLinesWhoseSaveFailsPrintsNothing) {
  // Both boxes start ticked so that the test can see them cleared. The window must not close
  // either, since the save it would follow has failed.
  Host.Form.cbCloseAfterSave = true;
  Host.Form.cbInputWorker = true;
  Host.SaveAnswer = false;
  Answers.Answer(ID::YES);
  Commands.bbtnPrintClick();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"有数据未保存,不允许打印,现在保存吗？"));
  EXPECT_TRUE(Host.Calls.contains(QStringLiteral("SaveReceiveAndConsume")));
  EXPECT_FALSE(Host.Form.cbCloseAfterSave);
  EXPECT_FALSE(Host.Form.cbInputWorker);
  EXPECT_FALSE(Host.Form.FIsPrintToSave);
  EXPECT_FALSE(Host.Calls.contains(QStringLiteral("CloseWindow")));
  // Declined: nothing saved.
  Host.Calls.clear();
  Answers.Answer(ID::NO);
  Commands.bbtnPrintClick();
  // Declining ends the command before any host call, so neither the save nor the print is reached.
  EXPECT_TRUE(Host.Calls.isEmpty());
}

TEST_F(CashCheckOutCommandsTest, ShortcutsTestTheirRights) {
  struct TCase {
    void (TCashCheckOutCommands::*Click)();
    int Right;
    // The two kinds are told apart by the first character: texts starting with 该 are messages,
    // anything else is a host call.
    const char* Granted;  // host call, or the message with the right
  };
  const std::vector<TCase> cases = {
      {&TCashCheckOutCommands::bbtnRoomStateClick, 27, "ShowRoomStateBoard"},
      {&TCashCheckOutCommands::bbtnReceiveBrowseClick, 3, "ShowReceiveBrowse"},
      {&TCashCheckOutCommands::bbtnClientFindClick, 6, "该功能暂未开放!"},
      {&TCashCheckOutCommands::bbtnMemberAmplyClick, 6, "该功能暂未开放!"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Right);
    const QString granted = QString::fromUtf8(c.Granted);
    // WithoutRight lasts beyond its case, so the full rights are restored at the start of each
    // one.
    UserPopedom = QString(400, u'6');
    Host.Calls.clear();
    Answers.Clear();
    // An answer is queued only where a message box is expected; the other cases go straight to the
    // host.
    if (granted.startsWith(u"该")) Answers.Answer(ID::OK);
    (Commands.*c.Click)();
    if (granted.startsWith(u"该"))
      EXPECT_EQ(Answers.Last().text, granted);
    else
      EXPECT_EQ(Host.Calls, QStringList{granted});
    WithoutRight(c.Right);
    Host.Calls.clear();
    Answers.Answer(ID::OK);
    (Commands.*c.Click)();
    EXPECT_TRUE(Host.Calls.isEmpty());
    EXPECT_EQ(Answers.Last().text, QStringLiteral(u"对不起，您没有该权限！"));
  }
  // Prepayment only for one saved bill.
  Host.Calls.clear();
  Commands.btnReceivePrepayClick();
  EXPECT_EQ(Host.Calls, QStringList{QStringLiteral("ShowPrePayForm:R1")});
  EXPECT_EQ(Host.Form.FCurReceiveID, QStringLiteral("R1"));
}

}  // namespace

namespace {

TEST_F(CashCheckOutCommandsTest, SaveOfAnOpenBill) {
  // Refused by the server: the bill stays on the window as edited.
  Host.SaveAnswer = false;
  Commands.bbtnSaveClick();
  EXPECT_EQ(Host.Calls, (QStringList{QStringLiteral("SaveReceiveAndConsume"), QStringLiteral("ResetGoodsInput")}));
  // FIsSave is set even though the save was refused.
  EXPECT_TRUE(Host.Form.FIsSave);
  // Saved: the window takes the next bill, or closes when it should.
  Host.SaveAnswer = true;
  Host.Calls.clear();
  Commands.bbtnSaveClick();
  // The entry must match as a whole, so the empty text after the colon means the window was given
  // no bill id, that is, a new bill.
  EXPECT_TRUE(Host.Calls.contains(QStringLiteral("SetReceiveID:")));
  EXPECT_FALSE(Host.Calls.contains(QStringLiteral("CloseWindow")));
  Host.Form.cbCloseAfterSave = true;
  Host.Calls.clear();
  Commands.bbtnSaveClick();
  EXPECT_TRUE(Host.Calls.contains(QStringLiteral("CloseWindow")));
  EXPECT_FALSE(Host.Calls.contains(QStringLiteral("SetReceiveID:")));
}

}  // namespace

namespace {

TEST_F(CashCheckOutCommandsTest, MemberConfirmedByQRCode) {
  TReadCardRequest seen;
  ModuleRegistry().Refill<TReadCardWindow>().Show = [&](TBillSession&, const TReadCardRequest& aRequest, TReadCardAnswer& oAnswer) {
    seen = aRequest;
    oAnswer.OK = true;
    // Confirms whichever member the request names, so M7 reaches the bill only if the command
    // passed it on.
    oAnswer.ClientID = aRequest.ClientID;
    return true;
  };
  EXPECT_TRUE(Commands.InputClientByQRCode(true, true, QStringLiteral("M7"), true));
  EXPECT_EQ(seen.ShowType, 3);
  EXPECT_EQ(seen.CardContent, QStringLiteral("M7"));
  EXPECT_EQ(seen.ClientID, QStringLiteral("M7"));
  EXPECT_EQ(seen.PayOrderID, nullptr);  // the QR code's order is not the cashier's
  EXPECT_EQ(Bill.Bill().cdsReceive->FieldByName(QStringLiteral("F_CLIENTID"))->AsString(), QStringLiteral("M7"));
}

}  // namespace

TEST_F(CashCheckOutCommandsTest, MobilePayNeedsASavedReceptionOnTheShopsGateway) {
  // The gateway's orders belong to a saved reception.
  TWexoPayRule::WexoPayCheckIsUse(QStringLiteral("1"));
  // An empty id stands for a reception not saved yet. The command then returns 0 and opens no
  // payment window.
  Host.Form.FReceiveID.clear();
  Answers.Answer(ID::OK);
  EXPECT_EQ(Commands.ShowMobilePay(), 0);
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"请先保存接待单,再进行微支付."));
}

// A saved reception: the workstation checks in at the gateway for the key
// that signs its payments before the mobile payment window opens.
TEST_F(CashCheckOutCommandsTest, MobilePayChecksTheTerminalInAtTheShopsGatewayFirst) {
  TWexoPayPeer peer;
  // The same serial and activation key are stored as the workstation's settings below; the
  // check-in depends on the two sides agreeing.
  peer.AddTerminal(QStringLiteral("T9"), QStringLiteral("act-9"));
  const QString oldUri = ShopParameter.WexoPayBaseURI;
  // The setting holds the address in its Encry form, so a plain one would not do here.
  ShopParameter.WexoPayBaseURI = TWexoPayRule::Encry(peer.BaseUrl());
  TWexoPayRule::WexoPayCheckIsUse(QStringLiteral("1"));
  TWexoPayRule::WexoPayTerminalSn(QStringLiteral("T9"));
  TWexoPayRule::WexoPayTerminalKey(QStringLiteral("act-9"));
  Host.Form.FReceiveID = QStringLiteral("R1");
  // Queued beforehand, because ShowMobilePay blocks in its modal window until it is closed.
  Answers.Answer(ID::YES);  // closing the window unpaid
  int result = 0;
  const QString title = ModalTitle([&] { result = Commands.ShowMobilePay(); });
  EXPECT_EQ(title, QStringLiteral(u"岚舟 移动支付 请使用手机刷旁边的二维码支付"));
  // Closed without payment gives 2, unlike the 0 of a refusal before the window opens.
  EXPECT_EQ(result, 2);
  EXPECT_EQ(peer.CheckIns(), 1);
  // The key the peer issued to T9 at check-in is now the stored pay key.
  EXPECT_EQ(TWexoPayRule::WexoPayPayKey(), peer.TerminalKey(QStringLiteral("T9")));
  // ShopParameter outlives the test. The EXPECT checks above do not return early, so this line is
  // reached even when one of them fails.
  ShopParameter.WexoPayBaseURI = oldUri;
}
