// The card state operations on the member view: stop, restore and cancel
// with their questions, log rows and the prefix; the inner card id rewrite;
// the SMS monthly fee decided on stored values; each on SQLite and on
// PostgreSQL.
#include <gtest/gtest.h>

#include "foundation/system_parameter.h"
#include "members/member_state_operations.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"
#include "tests/members/members_fixture.h"
#include "tests/support/dialog_answerer.h"

namespace {

// Runs the MemberState operations on a dataset of members fetched from the server, then compares
// the fields of that dataset and the stored rows with what each operation should leave. Each
// scenario is a method of the fixture, called once by a SQLite test and once by a PostgreSQL test.
// Answers are queued in TDialogAnswerer before an operation is called, in the order its dialogs
// come up, and the texts shown are read back afterwards. The scenarios change global parameters,
// so set-up keeps copies and tear-down puts them back.
class MemberStateTest : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    FSystem = SystemParameter;
    FShop = ShopParameter;
  }
  void TearDown() override {
    // Scenarios overwrite IsUseInternalCard, SMSMonthFeeLimitMoney and IsDataUpLoad. GoogleTest
    // calls TearDown even after a fatal assertion, so the next test still starts from the old
    // values.
    SystemParameter = FSystem;
    ShopParameter = FShop;
    MembersTest::TearDown();
  }
  // Fetches the members of shop 001 into FView and places the cursor on aID, because the
  // operations work from the dataset's current row. The rows are a copy taken at this moment: SQL
  // meant to be seen in the view must run before this call, SQL meant to conflict with it after.
  void View(const QString& aID) {
    FView.SetData(TClientRuleClient().GetVByShopID(Q("001")));
    ASSERT_TRUE(FView.Locate(Q("F_ID"), Variant(aID)));
  }
  TClientDataSet FView;
  TSystemParameter FSystem;
  TShopWorkerQueueParameter FShop;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void StopRestoreAndCancelWithPrefix();
  void CancelWithoutPrefixAndARefusalLeavesTheRow();
  void InnerCardIdRewriteAsksAgainForAnotherMembersCard();
  void SMSMonthFeeOnStoredMobileAndBalance();
  void DeleteAsksRefusesAMemberWithMoneyAndLogsTheDeletion();
};
using MemberStateTestOnPostgres = MemberServerOnPostgres<MemberStateTest>;

void MemberStateTest::StopRestoreAndCancelWithPrefix() {
  AddMember(Q("MT123"), Q("王五"));
  // Set before View, so that the stop has an inner card id to clear and to name in its log row.
  Sql(Q("UPDATE T_CLIENT SET F_INTERNALCARDID = 'IC-9' WHERE F_ID = 'MT123'"));
  View(Q("MT123"));
  TDialogAnswerer answers;
  // Restoring a normal card does nothing; a "no" to the stop question neither.
  EXPECT_FALSE(MemberState::RestoreCardState(FView));
  answers.Answer(ID::NO);
  EXPECT_FALSE(MemberState::StopCard(FView));
  EXPECT_EQ(One(Q("SELECT F_STATE FROM T_CLIENT WHERE F_ID = 'MT123'")), Q("正常"));

  // YES answers the question, OK closes the message that follows the stop.
  answers.Answer(ID::YES).Answer(ID::OK);
  ASSERT_TRUE(MemberState::StopCard(FView));
  EXPECT_EQ(FView.FieldByName(Q("F_STATE"))->AsString(), Q("停用"));
  EXPECT_EQ(One(Q("SELECT F_CONTENT FROM T_CLIENTSTATECHANGELOG")), Q("停卡 [卡内码: IC-9]被清空!"));
  // Index 1, because index 0 is the question answered with NO above.
  EXPECT_TRUE(answers.Texts()[1].startsWith(Q("您确定要停用会员[MT123王五]吗？")));
  answers.Answer(ID::YES).Answer(ID::OK);
  ASSERT_TRUE(MemberState::RestoreCardState(FView));
  EXPECT_EQ(answers.Texts().last(), Q("取消停卡操作成功！"));

  // Cancelled with the default prefix "L": the member moves to LMT123.
  answers.Answer(ID::YES).AnswerInput(Q("L")).Answer(ID::OK);
  ASSERT_TRUE(MemberState::CancelCard(FView));
  // The view's own key field follows the renumbering without a reload.
  EXPECT_EQ(FView.FieldByName(Q("F_ID"))->AsString(), Q("LMT123"));
  EXPECT_EQ(One(Q("SELECT F_STATE FROM T_CLIENT WHERE F_ID = 'LMT123'")), Q("停用"));
  // The stop has already logged a row, so the cancellation's row is picked by its text. It carries
  // the new number, not MT123.
  EXPECT_EQ(One(Q("SELECT F_CLIENTID FROM T_CLIENTSTATECHANGELOG WHERE F_CONTENT LIKE '卡注销%'")), Q("LMT123"));
  // The last call is the closing message, so the prefix input box is the one before it.
  EXPECT_EQ(answers.Calls()[answers.Calls().size() - 2].value, Q("L"));
  EXPECT_EQ(answers.Calls()[answers.Calls().size() - 2].okText, Q("确认"));
}
TEST_F(MemberStateTest, StopRestoreAndCancelWithPrefix) { StopRestoreAndCancelWithPrefix(); }
// The PostgreSQL fixture inherits the scenario method, so a step added there is run on both
// databases.
TEST_F(MemberStateTestOnPostgres, StopRestoreAndCancelWithPrefix) { StopRestoreAndCancelWithPrefix(); }

void MemberStateTest::CancelWithoutPrefixAndARefusalLeavesTheRow() {
  AddMember(Q("MT124"), Q("赵六"));
  View(Q("MT124"));
  TDialogAnswerer answers;
  // Cancelling the prefix box does not call off the cancellation of the card; it goes through and
  // the member keeps the number MT124.
  answers.Answer(ID::YES).CancelInput().Answer(ID::OK);
  ASSERT_TRUE(MemberState::CancelCard(FView));
  EXPECT_EQ(One(Q("SELECT F_CLIENTID FROM T_CLIENTSTATECHANGELOG")), Q("MT124"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENT WHERE F_ID = 'MT124'")), Q("1"));

  // Another workstation restored it meanwhile: the server refuses a second stop.
  AddMember(Q("MT125"), Q("孙七"));
  View(Q("MT125"));
  // Runs after View on purpose: the view still says 正常 while the table says 停用, so StopCard asks
  // its question and the refusal comes from the server.
  Sql(Q("UPDATE T_CLIENT SET F_STATE = '停用' WHERE F_ID = 'MT125'"));
  answers.Answer(ID::YES).Answer(ID::OK);
  EXPECT_FALSE(MemberState::StopCard(FView));
  // The view must not run ahead of the server: after a refusal the field keeps its former value.
  EXPECT_EQ(FView.FieldByName(Q("F_STATE"))->AsString(), Q("正常"));
  EXPECT_TRUE(answers.Texts().last().contains(Q("MT125")));
}
TEST_F(MemberStateTest, CancelWithoutPrefixAndARefusalLeavesTheRow) { CancelWithoutPrefixAndARefusalLeavesTheRow(); }
TEST_F(MemberStateTestOnPostgres, CancelWithoutPrefixAndARefusalLeavesTheRow) { CancelWithoutPrefixAndARefusalLeavesTheRow(); }

void MemberStateTest::InnerCardIdRewriteAsksAgainForAnotherMembersCard() {
  SystemParameter.IsUseInternalCard = true;
  AddMember(Q("MT001"), Q("张三"));
  AddMember(Q("MT002"), Q("李四"));
  Sql(Q("UPDATE T_CLIENT SET F_INTERNALCARDID = 'IC-1' WHERE F_ID = 'MT001';"
        "UPDATE T_CLIENT SET F_INTERNALCARDID = 'IC-2' WHERE F_ID = 'MT002'"));
  View(Q("MT002"));
  TDialogAnswerer answers;
  // IC-1 belongs to MT001, so the input box comes up again. IC-2 is accepted although it is
  // already stored, because its holder is MT002 itself.
  answers.AnswerInput(Q("IC-1")).AnswerInput(Q("IC-2")).Answer(ID::OK);
  ASSERT_TRUE(MemberState::RewriteInternalCardId(FView));
  // Call 1 is the second input box; its caption names the member holding the card just entered.
  EXPECT_EQ(answers.Calls()[1].caption, Q("卡内码和卡号【MT001】重复，请重新刷卡"));
  answers.AnswerInput(Q("IC-3")).Answer(ID::OK);
  ASSERT_TRUE(MemberState::RewriteInternalCardId(FView));
  EXPECT_EQ(One(Q("SELECT F_INTERNALCARDID FROM T_CLIENT WHERE F_ID = 'MT002'")), Q("IC-3"));
  answers.CancelInput();
  EXPECT_FALSE(MemberState::RewriteInternalCardId(FView));
}
TEST_F(MemberStateTest, InnerCardIdRewriteAsksAgainForAnotherMembersCard) { InnerCardIdRewriteAsksAgainForAnotherMembersCard(); }
TEST_F(MemberStateTestOnPostgres, InnerCardIdRewriteAsksAgainForAnotherMembersCard) { InnerCardIdRewriteAsksAgainForAnotherMembersCard(); }

void MemberStateTest::SMSMonthFeeOnStoredMobileAndBalance() {
  // The limit counts as reached at exactly 100: MT001 with 100 qualifies, MT002 with 99.99 does
  // not.
  ShopParameter.SMSMonthFeeLimitMoney = 100;
  AddMember(Q("MT001"), Q("够"), Q("正常"), Q("100"));
  AddMember(Q("MT002"), Q("不够"), Q("正常"), Q("99.99"));
  AddMember(Q("MT003"), Q("无手机"), Q("正常"), Q("500"));
  // MT003 has money enough, so the missing mobile alone keeps it out.
  Sql(Q("UPDATE T_CLIENT SET F_MOVETEL = NULL WHERE F_ID = 'MT003'"));
  View(Q("MT001"));
  EXPECT_EQ(MemberState::SwitchOnSMSMonthFee(FView), 1);
  EXPECT_EQ(One(Q("SELECT F_ID FROM T_CLIENT WHERE F_ISSMSMONTHFEE = 1")), Q("MT001"));
}
TEST_F(MemberStateTest, SMSMonthFeeOnStoredMobileAndBalance) { SMSMonthFeeOnStoredMobileAndBalance(); }
TEST_F(MemberStateTestOnPostgres, SMSMonthFeeOnStoredMobileAndBalance) { SMSMonthFeeOnStoredMobileAndBalance(); }

}  // namespace

namespace {

void MemberStateTest::DeleteAsksRefusesAMemberWithMoneyAndLogsTheDeletion() {
  AddMember(Q("MT201"), Q("赵六"), Q("正常"), Q("50"));
  AddMember(Q("MT202"), Q("钱七"));
  // Set for the checks on T_DATAUPLOADLOG below.
  SystemParameter.IsDataUpLoad = true;
  TDialogAnswerer answers;
  View(Q("MT202"));
  answers.Answer(ID::NO);
  EXPECT_FALSE(MemberState::DeleteMember(FView));
  EXPECT_TRUE(answers.Texts().value(0).startsWith(Q("您真的要删除会员[MT202钱七]吗？\r\r删除会员要先删除")));
  View(Q("MT201"));
  answers.Answer(ID::YES).Answer(ID::OK);
  EXPECT_FALSE(MemberState::DeleteMember(FView));
  // Text 0 is the declined question, text 1 the question for MT201, text 2 the refusal caused by
  // its balance of 50.
  EXPECT_TRUE(answers.Texts().value(2).startsWith(Q("删除失败！")));
  // Neither the declined nor the refused deletion may leave a log row.
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_DATAUPLOADLOG")), Q("0"));
  View(Q("MT202"));
  const int rows = FView.RecordCount();
  // Only the question is answered here: a successful deletion shows no closing message.
  answers.Answer(ID::YES);
  ASSERT_TRUE(MemberState::DeleteMember(FView));
  // The row leaves the view as well as the table, with no new View call in between.
  EXPECT_EQ(FView.RecordCount(), rows - 1);
  EXPECT_FALSE(FView.Locate(Q("F_ID"), Variant(Q("MT202"))));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENT WHERE F_ID = 'MT202'")), Q("0"));
  // Key and operation are joined with ||, which SQLite and PostgreSQL both understand, so one
  // comparison covers both columns.
  EXPECT_EQ(One(Q("SELECT F_KEYID || ':' || F_OPERATION FROM T_DATAUPLOADLOG WHERE F_TABLENAME = 'T_CLIENT'")),
            Q("MT202:删除会员"));
}
TEST_F(MemberStateTest, DeleteAsksRefusesAMemberWithMoneyAndLogsTheDeletion) { DeleteAsksRefusesAMemberWithMoneyAndLogsTheDeletion(); }
TEST_F(MemberStateTestOnPostgres, DeleteAsksRefusesAMemberWithMoneyAndLogsTheDeletion) { DeleteAsksRefusesAMemberWithMoneyAndLogsTheDeletion(); }

}  // namespace
