// The consumption-card pre-check of the checkout commands against the
// in-process server: a card bill that must be settled through the card
// locks the window; a member's card or a checked-out bill does not.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "appserver/database.h"
#include "appserver/rule_registry.h"
#include "appserver/server_rule.h"
#include "cashier/cash_check_out_commands.h"
#include "checkout/bill_session.h"
#include "checkout/input_check_out_rules.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "serverlink/proxy_base.h"
#include "tests/cashier/check_out_commands_host.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/support/answer_dropper.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"

namespace {

// The test first asks the server rule about each card, then lets the commands apply the same rule
// to a bill in memory, once with the card mode off and once with it on.
TEST(CheckOutCommandsServer, ConsumptionCardBillMustBeSettledFirst) {
  TProxyFixture server([](TRuleRegistry&) {});
  // R2 differs from R1 in its card's type and R3 in having a checkout id, so each refused card
  // below has a single reason.
  server.Server().Database().ExecuteScript(QStringLiteral(
      "INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_TYPE, F_SHOPID) VALUES ('E1', 'C-100', '散客', '001');"
      "INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_TYPE, F_SHOPID) VALUES ('E2', 'C-200', '会员', '001');"
      "INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_TYPE, F_SHOPID) VALUES ('E3', 'C-300', '散客', '001');"
      "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ExpenseCardID) VALUES ('R1', '001', 'E1');"
      "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ExpenseCardID) VALUES ('R2', '001', 'E2');"
      "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ExpenseCardID, F_CHECKOUTID) VALUES ('R3', '001', 'E3', 'K1');"));
  TExpenseCardRuleClient client;
  EXPECT_TRUE(client.CheckIsExpenseCardByCardId(QStringLiteral("E1")));
  // The same card as E1, this time by its F_CARDID: the check accepts either key.
  EXPECT_TRUE(client.CheckIsExpenseCardByCardId(QStringLiteral("C-100")));
  EXPECT_FALSE(client.CheckIsExpenseCardByCardId(QStringLiteral("E2")));  // a member's card
  EXPECT_FALSE(client.CheckIsExpenseCardByCardId(QStringLiteral("E3")));  // its bill is checked out
  EXPECT_FALSE(client.CheckIsExpenseCardByCardId(QString()));

  TBillFixture bill;
  TClientDataSet* receive = bill.Bill().cdsReceive;
  // The data set is built again because the bill needs F_ExpenseCardID: field definitions take
  // effect in CreateDataSet, which needs a closed data set.
  receive->Close();
  receive->FieldDefs().Add(QStringLiteral("F_ExpenseCardID"), ftWideString, 50);
  receive->CreateDataSet();
  // These are the ids of the open bill stored above, so the commands' check meets the card E1 that
  // the server has just confirmed.
  bill.Row(receive, {{"F_ID", QStringLiteral("R1")}, {"F_ExpenseCardID", QStringLiteral("E1")}});
  TPayCommandsHost host;
  TRecordedCheckOutCommands commands(host, bill.Bill());
  EXPECT_TRUE(commands.CheckExpenseCardBill());  // the card mode is off
  // The bill stays the same between the two checks, so this flag alone turns the answer from true
  // to false.
  ShopParameter.IsUseRURMode = true;
  EXPECT_FALSE(commands.CheckExpenseCardBill());
  // A false answer is not enough: the state flag, the panel with its text, the disabled bank
  // button and IsLocked must all agree that the window is locked.
  EXPECT_TRUE(host.Form.FIsDisposeExpenseCard);
  EXPECT_TRUE(host.PanelShown);
  EXPECT_EQ(host.PanelText, QStringLiteral(u"消费卡账单需要先处理!"));
  EXPECT_FALSE(host.IsEnabled(QStringLiteral("bbtnCheckoutByBank")));
  EXPECT_TRUE(commands.IsLocked());
}

TEST(CheckOutCommandsServer, AHandWrittenNumberInUseAsksBeforeGoingOn) {
  TProxyFixture server([](TRuleRegistry&) {});
  server.Server().Database().ExecuteScript(
      QStringLiteral("INSERT INTO T_CHECKOUT (F_ID, F_HANDWORKID) VALUES ('K1', 'H-7');"));
  TDialogAnswerer answers;
  TBillFixture bill;
  TInputCheckOutRules rules(bill.Bill());
  // An unused number and a blank one both pass. The empty call list afterwards shows that neither
  // opened a question.
  EXPECT_TRUE(rules.HandWorkIdExit(QStringLiteral("H-8")));
  EXPECT_TRUE(rules.HandWorkIdExit(QStringLiteral("  ")));
  EXPECT_TRUE(answers.Calls().empty());
  answers.Answer(ID::NO);
  // The spaces around H-7 do not hide the match with the stored number. Answering no makes the
  // exit fail, while yes further down lets the same number through.
  EXPECT_FALSE(rules.HandWorkIdExit(QStringLiteral(" H-7 ")));
  EXPECT_EQ(answers.Last().text, QStringLiteral(u"手工单号已经存在。 是否继续操作？"));
  answers.Answer(ID::YES);
  EXPECT_TRUE(rules.HandWorkIdExit(QStringLiteral("H-7")));
}

}  // namespace

namespace {

// The server refuses the save of a checked-out bill whose new line another
// workstation saved first.
TEST(CheckOutCommandsServer, AFailedSaveOfACheckedOutBillKeepsTheWindowAndTheBill) {
  TProxyFixture server(nullptr);
  // The line is stored under L1 before the window saves its own new L1, so the insert meets an
  // existing F_ID.
  server.Server().Database().ExecuteScript(
      QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID) VALUES ('L1', 'R1', 'G1');"));
  TDialogAnswerer answers;
  TBillFixture bill;
  bill.Goods({"G1", "100"});
  bill.Reception({"R1", "RM1"});
  bill.Line({"L1", "G1"});
  TPayCommandsHost host;
  host.Form.FIsCheckOut = true;
  // With this ticked, a save wrongly taken as successful would show up as CloseWindow in the
  // recorded calls.
  host.Form.cbCloseAfterSave = true;
  TRecordedCheckOutCommands commands(host, bill.Bill());
  answers.Answer(ID::OK);
  commands.bbtnSaveClick();
  const QString refused = QStringLiteral(u"保存消费信息时有错误产生，请检查！");
  EXPECT_TRUE(answers.Last().text.startsWith(refused)) << answers.Last().text.toStdString();
  // Text longer than the fixed message means that some detail follows it.
  EXPECT_GT(answers.Last().text.size(), refused.size());
  // The exact list also proves that the save of a checked-out bill did not go through
  // RunSaveReceiveAndConsume.
  EXPECT_EQ(host.Calls, QStringList{QStringLiteral("ResetGoodsInput")});
  // The line and its pending change both remain, so the cashier's entry is not lost with the
  // failed save.
  EXPECT_TRUE(bill.HasLine("L1"));
  EXPECT_GT(bill.Bill().cdsConsume->ChangeCount(), 0);
}

}  // namespace

namespace {

// The bill's stop records, saved after the bill, whose answer the link lost
// after the server stored them go on as stored: no failure told, nothing
// left to save again.
TEST(CheckOutCommandsServer, StopRecordsWhoseAnswerIsLostAreTakenAsStored) {
  TProxyFixture server([](TRuleRegistry&) {});
  server.Server().Database().ExecuteScript(QStringLiteral(
      "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_DELAYID) VALUES ('R1-S1', 'R1', 'StopClock', 'L1');"));
  TDialogAnswerer answers;
  TBillFixture bill;
  bill.Goods({"G1", "100"});
  bill.Reception({"R1", "RM1"});
  bill.Line({"L1", "G1"});
  // The plain host answers null for the stop records; this one hands the commands a real data set
  // whose pending changes can be counted.
  struct THost : TPayCommandsHost {
    TClientDataSet Stops;
    TClientDataSet* ConsumeStop() override { return &Stops; }
  } host;
  // Loaded from the server rather than built by hand, so that the end time set below becomes a
  // change to a stored row, not a new one.
  host.Stops.SetData(TConsumeRuleClient().GetStopConsumeByAutoID(QStringLiteral("R1")));
  host.Stops.Edit();
  host.Stops.FieldByName(QStringLiteral("F_ENDDATETIME"))->SetAsVariant(Variant(At("2024-05-01 11:00:00")));
  host.Stops.Post();
  TRecordedCheckOutCommands commands(host, bill.Bill());
  // The text names both the rule and the method, so the relay picks out the answer to SaveConsume
  // and not that of another call.
  TAnswerDropper relay(server.Server().Port(), "TConsumeRule\",\"method\":\"SaveConsume\"");
  TWorkstationThrough through(relay, server.Folder(), server.Server());
  // Armed last, after the stop records were loaded, so that the loss falls on the save started by
  // the click.
  relay.Arm();
  commands.bbtnSaveClick();
  EXPECT_TRUE(answers.Calls().empty()) << answers.Last().text.toStdString();
  // No pending change alone could also mean that the edit was thrown away. The count on the
  // server, one row with an end time, shows that it was really stored.
  EXPECT_EQ(host.Stops.ChangeCount(), 0);
  EXPECT_EQ(server.Server().Database().Scalar(
                QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_ID = 'R1-S1' AND F_ENDDATETIME IS NOT NULL")).toInt(),
            1);
}

// After a partial prior checkout with 继续结账 ticked, the rest of the bill is
// loaded and checked out again with the pay type the cashier had chosen.
TEST(CheckOutCommandsServer, APartialPriorCheckoutContinuesWithThePayType) {
  TProxyFixture server([](TRuleRegistry&) {});
  // PL1 is marked as settled by the prior checkout PC1 and PL2 is not, so PL2 is the rest that has
  // to be checked out.
  server.Server().Database().ExecuteScript(QStringLiteral(
      "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_PRIORCHECKOUTID, F_ISPRIORCHECKOUT) VALUES ('PR1', '001', 'PC1', 1);"
      "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_ISPRIOR, F_REMARK) VALUES ('PL1', 'PR1', 'G', 1, ''),"
      " ('PL2', 'PR1', 'G', 0, '');"));
  TDialogAnswerer answers;
  TBillFixture bill;
  // A bill without hand tag, room or commission technician saves.
  ShopParameter.IsAllowSetHandBrandNull = true;
  ShopParameter.IsAllowSetRoomNull = true;
  ShopParameter.IsNullConsumeWorker = true;
  {
    TReceiveRuleClient r;
    bill.Bill().cdsReceive->Close();
    bill.Bill().cdsReceive->SetData(r.GetByIDs(QStringLiteral("'PR1'")));
    TConsumeRuleClient c;
    bill.Bill().cdsConsume->Close();
    bill.Bill().cdsConsume->SetData(c.GetInReceiveID(QStringLiteral("'PR1'")));
  }
  TPayCommandsHost host;
  // The context keeps a pointer to the form's own string, so the bill's code and the commands see
  // the same split id. It has to be set before the click, and the host must stay alive while it is
  // used.
  bill.Bill().Context().SetSplitReceiveID(&host.Form.FSplitReceiveID);
  host.Form.FReceiveID = QStringLiteral("PR1");
  TRecordedCheckOutCommands commands(host, bill.Bill());
  // Checked first so that the lock is known to be in place; otherwise the hidden panel and the
  // enabled button at the end would prove nothing.
  EXPECT_FALSE(commands.CheckPriorCheckOutBill());
  EXPECT_TRUE(host.PanelShown);
  host.Form.cbCheckOutGoOn = true;
  // The caption carries the pay type: its text is what SaveCheckOut must receive below.
  host.Form.cbCheckOutGoOnCaption = QStringLiteral(u"银行卡");
  answers.Answer(ID::YES);
  commands.bbtnPriorToCheckoutClick();
  EXPECT_EQ(answers.Last().text, QStringLiteral(u"您确定转为结账吗？\r确定之后未下钟的技师也将自动下钟"));
  // The new bill's id is made during the run, so only its shop prefix is matched. A missing entry
  // gives -1, and the assertion stops the test before the position is used.
  const int load = int(host.Calls.indexOf(QRegularExpression(QStringLiteral("SetReceiveID:001-.*"))));
  ASSERT_GE(load, 0) << host.Calls.join(u' ').toStdString();
  // The checkout must be the very next call after the load: with the load at position 3, entry 4
  // is compared.
  EXPECT_EQ(host.Calls.mid(load + 1).first(), QStringLiteral(u"SaveCheckOut:银行卡"));
  // The recorded checkout answers false, yet the split id, the go-on mark and the lock must all be
  // cleared, so they cannot depend on its success.
  EXPECT_TRUE(host.Form.FSplitReceiveID.isEmpty());
  EXPECT_FALSE(host.Form.cbCheckOutGoOn);
  EXPECT_FALSE(host.PanelShown);
  EXPECT_TRUE(host.IsEnabled(QStringLiteral("bbtnCheckoutByBank")));
  // A filter left on would go on hiding reception rows from whatever reads the data set next.
  EXPECT_FALSE(bill.Bill().cdsReceive->Filtered());
}

}  // namespace
