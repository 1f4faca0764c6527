// The card-type upgrade: the candidates the server computes from the plans,
// a run with a missing target type skipped and a null discount kept null,
// the log rows of an operator's and of a quiet run, and the reload.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTableView>

#include "members/forms/card_upgrade_form.h"
#include "platform/field.h"
#include "tests/members/members_fixture.h"
#include "tests/support/app_server_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

// Seeds card types, upgrade plans and members with one dated bill each, then drives the upgrade
// form against them and reads the outcome back from the database. Rows share the MT prefix, which
// lets the cleanup before and after a test find them. The log table has no such filter and is
// emptied whole, so the test can read it without a condition.
class CardUpgrades : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    Clean();
    Sql(Q("INSERT INTO T_CARDTYPE (F_ID, F_NAME, F_REBATE, F_SERVEREBATE, F_GOODSREBATE) VALUES "
          "('MTA', '普通卡', 100, 100, 100), ('MTB', '金卡', 90, 85, NULL), ('MTC', '银卡', 95, 95, 95);"
          "INSERT INTO T_PROMOTEPLAN (F_ID, F_CARDTYPEID, F_TOCARDTYPEID, F_CALWAY, F_MONEY) VALUES "
          "('MTP1', 'MTA', 'MTB', '累计消费', 500), ('MTP2', 'MTC', 'MTZ', '累计消费', 100);"));
    // Against the plans, MT001 qualifies (600 spent, 500 needed), MT002 does not (100 of 500), and
    // MT003 qualifies (200 of 100) but for type MTZ, which is never inserted.
    for (const auto& [id, type, consume] : {std::tuple{"MT001", "MTA", 600}, std::tuple{"MT002", "MTA", 100},
                                            std::tuple{"MT003", "MTC", 200}})
      AddUpgradeMember(id, type, consume);
  }
  void TearDown() override {
    Clean();
    MembersTest::TearDown();
  }
  static void Clean() {
    Sql(Q("DELETE FROM T_CARDTYPE WHERE F_ID LIKE 'MT%'; DELETE FROM T_PROMOTEPLAN WHERE F_ID LIKE 'MT%';"
          "DELETE FROM T_PROMOTELOG; DELETE FROM T_CHECKOUT WHERE F_ID LIKE 'MTO%';"));
  }
  // The two-argument arg call fills %1 and %2 in one pass and leaves %3 for the amount. The bill's
  // key is MTO plus the member id, so a second call for the same id would repeat that key.
  static void AddUpgradeMember(const char* aID, const char* aType, int aConsume) {
    AddMember(Q(aID), Q("会员") + Q(aID));
    Sql(Q("UPDATE T_CLIENT SET F_CARDTYPEID = '%1', F_DATE = '2020-01-01 00:00:00', F_CANCOSTMONEY = 321 WHERE F_ID = '%2';"
          "INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_CLIENTID, F_CONSUME) VALUES "
          "('MTO%2', '001', '2024-05-01 12:00:00', '%2', %3)")
            .arg(Q(aType), Q(aID))
            .arg(aConsume));
  }
};

TEST_F(CardUpgrades, RunSkipsMissingTypesLogsAndReloads) {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  TPromoteClientForm form;
  ASSERT_EQ(form.Upgrade().Candidates().RecordCount(), 2);
  EXPECT_EQ(form.lblCount->text(), Q("合计:2"));
  ASSERT_TRUE(form.Upgrade().Candidates().Locate(Q("F_ID"), Variant(Q("MT001"))));
  EXPECT_EQ(form.Upgrade().Candidates().FieldByName(Q("F_TOCARDTYPEID"))->DisplayText(), Q("金卡"));
  EXPECT_EQ(form.Upgrade().Candidates().FieldByName(Q("f_curMoney"))->AsCurrency(), Currency(600));
  form.resize(1000, 360);
  form.show();
  EXPECT_FALSE(SaveScreenshot(&form, Q("member_card_upgrade")).isEmpty());
  {
    // Answering no must leave MT001 on its old type.
    TDialogAnswerer answers;
    answers.Answer(ID::NO);
    form.PromoteAll();
    EXPECT_EQ(One(Q("SELECT F_CARDTYPEID FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("MTA"));
  }
  {
    TDialogAnswerer answers;
    // Answers are listed in the order the boxes appear: the confirmation, the missing type MTZ,
    // the closing message. The run goes on past the missing type.
    answers.Answer(ID::YES).Answer(ID::OK).Answer(ID::OK);
    form.PromoteAll();
    EXPECT_EQ(answers.Texts(), (QStringList{Q("确认把所有会员全部升级吗？\r\r升级过程可能较慢,请耐心等待... ..."),
                                            Q("未找到编号为 MTZ 的卡类型."), Q("所有会员卡升级成功!")}));
  }
  // COALESCE is needed because joining a null with || makes the whole text null. The 321 shows
  // that the stored balance survives the upgrade.
  EXPECT_EQ(One(Q("SELECT F_CARDTYPEID || '|' || F_REBATE || '|' || F_SERVEREBATE || '|' || COALESCE(F_GOODSREBATE, 'null') "
                  "|| '|' || F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'MT001'")),
            Q("MTB|90|85|null|321"));
  EXPECT_EQ(One(Q("SELECT F_CARDTYPEID FROM T_CLIENT WHERE F_ID = 'MT003'")), Q("MTC"));
  EXPECT_EQ(One(Q("SELECT F_CLIENTID || '|' || F_OLDCARDID || '|' || F_NEWCARDID || '|' || F_ISAUTO || '|' || F_USERID "
                  "FROM T_PROMOTELOG")),
            Q("MT001|MTA|MTB|0|管理员"));
  EXPECT_EQ(form.Upgrade().Candidates().RecordCount(), 1);  // only MT003 is still offered
  EXPECT_TRUE(form.grdPromote->isEnabled());

  // The quiet mode asks and says nothing and marks its log rows.
  AddUpgradeMember("MT004", "MTA", 800);
  // MT004 was inserted after the last reload, so the candidates must be fetched again.
  form.LoadCandidates();
  form.IsAutoPromote = true;
  TDialogAnswerer none;
  form.PromoteAll();
  // MT003 is still a candidate here, so the missing-type message must stay silent too.
  EXPECT_TRUE(none.Texts().isEmpty());
  EXPECT_EQ(One(Q("SELECT F_ISAUTO FROM T_PROMOTELOG WHERE F_CLIENTID = 'MT004'")), Q("1"));
  EXPECT_EQ(One(Q("SELECT F_CARDTYPEID FROM T_CLIENT WHERE F_ID = 'MT004'")), Q("MTB"));
}

}  // namespace
