// The member usage statistics run on the in-process server: the four
// statistics of a shop's members in a period, a rerun replacing them, the
// tea types and technician titles choosing the rows, a refused run keeping
// the previous figures, and a stop that does not outlive its run.
// The runs and the window run on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include "proxies/members/client_used_stat_rule_client.h"
#include "tests/members/members_fixture.h"

namespace {

// Seeds consumption for two members of two shops, runs the usage statistics through the client
// proxy and through the window, and compares the result tables as one-line strings built by Rows.
// The expected figures are sums over the seeded rows, so a change to the seed changes them too.
// The scenarios are fixture methods shared by the SQLite and PostgreSQL tests, while the check of
// QuoteIdList needs no fixture. Tear-down removes the seeded goods and consumption and empties the
// result tables, so no test finds the figures of another.
class MemberUsedStat : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    AddMember(Q("MT101"), Q("甲"));
    AddMember(Q("MT102"), Q("乙"), Q("正常"), Q("0"), Q("002"));
    // The rows sit on the edges of the filters for shop 001 in March: MTC3 falls late on the last
    // day and counts, MTC5 falls at midnight on 1 April and does not, MTC4 belongs to shop 002.
    // MTG2 has the goods type T that the runs pass as tea, and MTW3 has the title H9, which they
    // leave out.
    Sql(Q("INSERT INTO T_GOODS (F_ID, F_NAME, F_GOODSTYPEID) VALUES ('MTG1', '推拿', 'S'), ('MTG2', '绿茶', 'T');"
          "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_CLIENTID) VALUES ('MTR1', '001', 'MTROOM', 'MT101'),"
          " ('MTR2', '001', 'MTROOM', 'MT101'), ('MTR3', '002', 'MTROOM', 'MT102'), ('MTR4', '001', 'MTROOM', 'MT101');"
          "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_AMOUNT, F_GATHERINGSUM, F_ENTERDATETIME) VALUES"
          " ('MTC1', 'MTR1', 'MTG1', 1, 100, '2026-03-01 10:00:00.000'),"
          " ('MTC2', 'MTR1', 'MTG2', 2, 30, '2026-03-01 10:05:00.000'),"
          " ('MTC3', 'MTR2', 'MTG1', 1, 90, '2026-03-31 23:00:00.000'),"
          " ('MTC4', 'MTR3', 'MTG1', 1, 80, '2026-03-02 10:00:00.000'),"
          " ('MTC5', 'MTR4', 'MTG1', 1, 70, '2026-04-01 00:00:00.000');"
          "INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, F_MONEY) VALUES"
          " ('MTW1', 'MTC1', 'MTR1', 'H1', 'W01', 100), ('MTW2', 'MTC3', 'MTR2', 'H1', 'W01', 90),"
          " ('MTW3', 'MTC1', 'MTR1', 'H9', 'W02', 5);"));
  }
  void TearDown() override {
    // The result tables are emptied whole, the source tables only of ids beginning with MT.
    Sql(Q("DELETE FROM T_GOODS WHERE F_ID LIKE 'MT%'; DELETE FROM T_CONSUME WHERE F_ID LIKE 'MT%';"
          "DELETE FROM T_CONSUMEWORKER WHERE F_ID LIKE 'MT%'; DELETE FROM T_CLIENTUSEDSTATGOODS;"
          "DELETE FROM T_CLIENTUSEDSTATTEA; DELETE FROM T_CLIENTUSEDSTATWORKER; DELETE FROM T_CLIENTUSEDSTATROOM;"));
    MembersTest::TearDown();
  }
  // "client:item=count/money;..." of one statistics table, in key order.
  static QString Rows(const QString& aTable, const QString& aItem, bool aMoney = true) {
    // Table and column names cannot be bound as query values, so they are put into the text. The
    // sort order makes the joined string the same on each run and on both databases.
    QSqlQuery q = FFixture->Server().Database().Exec(
        Q("SELECT F_CLIENTID, %1, F_COUNT%2 FROM %3 ORDER BY F_CLIENTID, %1")
            .arg(aItem, aMoney ? Q(", F_MONEY") : QString(), aTable),
        {});
    QStringList rows;
    // Going through double gives plain figures such as 190, whatever decimals the database
    // returns. Column 3 is read only when the query asked for money.
    while (q.next())
      rows << Q("%1:%2=%3%4").arg(q.value(0).toString(), q.value(1).toString(), QString::number(q.value(2).toDouble()),
                                  aMoney ? Q("/") + QString::number(q.value(3).toDouble()) : QString());
    return rows.join(Q(";"));
  }
  // Walked on SQLite and on PostgreSQL.
  void StartWritesTheFourStatisticsOfTheShopAndPeriodAndARerunReplacesThem();
  void ARefusedRunKeepsThePreviousFiguresAndAnEarlierStopDoesNotEndTheNextRun();
  void TheWindowLogsARunsStartAndEndAndListsRunsUpToTheEndDate();
};

using MemberUsedStatOnPostgres = MemberServerOnPostgres<MemberUsedStat>;

void MemberUsedStat::StartWritesTheFourStatisticsOfTheShopAndPeriodAndARerunReplacesThem() {
  TClientUsedStatRuleClient stat;
  // The second pass shows that a rerun replaces the rows: if it added to them, goods would read
  // 4/380 instead of 2/190.
  for (int run = 0; run < 2; ++run) {
    EXPECT_TRUE(stat.Start(Q("001"), Q("2026-03-01"), Q("2026-03-31"), Q("'T'"), Q("'H1'")));
    // The end day counts whole; another shop's member and a later line do not.
    EXPECT_EQ(Rows(Q("T_CLIENTUSEDSTATGOODS"), Q("F_GOODSID")), Q("MT101:MTG1=2/190"));
    // The count adds up amounts, not lines: the single line MTC2 has amount 2 and gives 2/30.
    EXPECT_EQ(Rows(Q("T_CLIENTUSEDSTATTEA"), Q("F_GOODSID")), Q("MT101:MTG2=2/30"));
    // W01 has 100 from MTW1 and 90 from MTW2, together 2/190. W02 is absent because only title H1
    // was passed.
    EXPECT_EQ(Rows(Q("T_CLIENTUSEDSTATWORKER"), Q("F_WORKERID")), Q("MT101:W01=2/190"));
    // Rooms count receipts: MTR1 has two lines but counts once, MTR2 makes the second, and MTR4
    // has only its April line.
    EXPECT_EQ(Rows(Q("T_CLIENTUSEDSTATROOM"), Q("F_ROOMID"), false), Q("MT101:MTROOM=2"));
  }
  // All shops: the other shop's member joins; without tea types every line is goods.
  EXPECT_TRUE(stat.Start(Q(""), Q("2026-03-01"), Q("2026-03-31"), Q(""), Q("")));
  // MTG2 has moved here from the tea table with the same 2/30, and MTC4 brings in MT102 with 1/80.
  // MTC5 stays out, since the period is unchanged.
  EXPECT_EQ(Rows(Q("T_CLIENTUSEDSTATGOODS"), Q("F_GOODSID")), Q("MT101:MTG1=2/190;MT101:MTG2=2/30;MT102:MTG1=1/80"));
  EXPECT_EQ(Rows(Q("T_CLIENTUSEDSTATTEA"), Q("F_GOODSID")), Q(""));
  EXPECT_EQ(Rows(Q("T_CLIENTUSEDSTATWORKER"), Q("F_WORKERID")), Q(""));
}
TEST_F(MemberUsedStat, StartWritesTheFourStatisticsOfTheShopAndPeriodAndARerunReplacesThem) {
  StartWritesTheFourStatisticsOfTheShopAndPeriodAndARerunReplacesThem();
}
TEST_F(MemberUsedStatOnPostgres, StartWritesTheFourStatisticsOfTheShopAndPeriodAndARerunReplacesThem) {
  StartWritesTheFourStatisticsOfTheShopAndPeriodAndARerunReplacesThem();
}

void MemberUsedStat::ARefusedRunKeepsThePreviousFiguresAndAnEarlierStopDoesNotEndTheNextRun() {
  TClientUsedStatRuleClient stat;
  ASSERT_TRUE(stat.Start(Q("001"), Q("2026-03-01"), Q("2026-03-31"), Q("'T'"), Q("'H1'")));
  // There is no month 13, so Start returns false. The figures of the run before must still be
  // there, so a refusal may not come after the old rows are lost.
  EXPECT_FALSE(stat.Start(Q("001"), Q("2026-13-01"), Q("2026-03-31"), Q("'T'"), Q("'H1'")));
  EXPECT_EQ(Rows(Q("T_CLIENTUSEDSTATGOODS"), Q("F_GOODSID")), Q("MT101:MTG1=2/190"));
  stat.Stop();  // nothing runs: the stop is for no run
  // The later start date drops MTC1 of 1 March and leaves only MTC3. The result 1/90 therefore
  // proves that this run wrote its own rows, as leftovers would read 2/190.
  EXPECT_TRUE(stat.Start(Q("001"), Q("2026-03-02"), Q("2026-03-31"), Q("'T'"), Q("'H1'")));
  EXPECT_EQ(Rows(Q("T_CLIENTUSEDSTATGOODS"), Q("F_GOODSID")), Q("MT101:MTG1=1/90"));
}
TEST_F(MemberUsedStat, ARefusedRunKeepsThePreviousFiguresAndAnEarlierStopDoesNotEndTheNextRun) {
  ARefusedRunKeepsThePreviousFiguresAndAnEarlierStopDoesNotEndTheNextRun();
}
TEST_F(MemberUsedStatOnPostgres, ARefusedRunKeepsThePreviousFiguresAndAnEarlierStopDoesNotEndTheNextRun) {
  ARefusedRunKeepsThePreviousFiguresAndAnEarlierStopDoesNotEndTheNextRun();
}

}  // namespace

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTimer>

#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "members/client_used_stat.h"
#include "members/forms/client_used_stat_form.h"
#include "members/forms/members_module.h"
#include "platform/client_data_set.h"
#include "tests/support/screenshot.h"

namespace {

TEST(MemberUsedStatLists, TeaTypesQuotedWithEmptyItemsSkipped) {
  EXPECT_EQ(QuoteIdList(Q("")), Q(""));
  // The doubled and the trailing comma each make an empty item, which must not turn into an empty
  // pair of quotes. The result has the quoted form that Start takes for its tea types.
  EXPECT_EQ(QuoteIdList(Q("01,,02,")), Q("'01','02'"));
}

void MemberUsedStat::TheWindowLogsARunsStartAndEndAndListsRunsUpToTheEndDate() {
  // The rights are global and this method changes them, so it puts them back itself in its last
  // line.
  const QString rights = UserPopedom;
  UserPopedom = QString(400, u'6');
  const TShopWorkerQueueParameter shop = ShopParameterCopy();
  {
    // The block destroys this window before the menu item opens one of its own.
    TClientUsedStaTForm form;
    EXPECT_EQ(form.Run().FormatDefaultTeaType, QuoteIdList(shop.DefaultTeaType));
    EXPECT_EQ(form.dtpStartDate->date(), QDate::currentDate().addMonths(-3));
    EXPECT_EQ(form.cxlcbShopId->currentText(), Q("001"));
    form.dtpStartDate->setDate(QDate(2026, 3, 1));
    form.dtpEndDate->setDate(QDate(2026, 3, 31));
    // The statistics are finished when this returns, so the tables and the log can be read
    // straight away.
    form.StartStatistics();
    EXPECT_EQ(Rows(Q("T_CLIENTUSEDSTATROOM"), Q("F_ROOMID"), false), Q("MT101:MTROOM=2"));
    // One run logs two rows, its start and its end, both under the goods table's name.
    EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_DATAUPLOADLOG WHERE F_OPERATION = '会员统计' "
                    "AND F_TABLENAME = 'T_CLIENTUSEDSTATGOODS'")),
              Q("2"));
    EXPECT_EQ(One(Q("SELECT F_REMARK FROM T_DATAUPLOADLOG WHERE F_REMARK LIKE '%开始%'")),
              Q("会员数据统计开始,起始日期为:2026-03-01->2026-03-31"));
    // A run of today is listed with the end date today, not with yesterday.
    form.dtpStartDate->setDate(QDate::currentDate());
    // The log is filtered by the day a run was made, not by the period it covered: the March run
    // appears under today's date.
    form.dtpEndDate->setDate(QDate::currentDate());
    form.LoadStatisticsLog();
    EXPECT_EQ(form.cdsDataUpdateLog->RecordCount(), 2);
    EXPECT_FALSE(SaveScreenshot(&form, Q("client_used_stat")).isEmpty());
    // With both dates on yesterday, today's two rows must drop out of the list.
    form.dtpEndDate->setDate(QDate::currentDate().addDays(-1));
    form.dtpStartDate->setDate(QDate::currentDate().addDays(-1));
    form.LoadStatisticsLog();
    EXPECT_EQ(form.cdsDataUpdateLog->RecordCount(), 0);
  }
  // The main menu's item opens it.
  RegisterMembersModule(ModuleRegistry());
  bool shown = false;
  // Queued before the command, because RunCommand stays inside the modal window until it closes.
  // The timer fires in that window's event loop, notes that the right form is up and rejects it;
  // without this the test would wait for ever.
  QTimer::singleShot(0, [&] {
    if (auto* w = qobject_cast<TClientUsedStaTForm*>(QApplication::activeModalWidget())) {
      shown = true;
      w->reject();
    }
  });
  EXPECT_TRUE(ModuleRegistry().RunCommand(Q("mmiClientUsedStat"), nullptr));
  // Tells the expected form from some other window: the flag is set only if the cast succeeded.
  EXPECT_TRUE(shown);
  // The registry is shared by the whole process, so the module's entries are taken out again.
  ModuleRegistry().Clear();
  UserPopedom = rights;
}
TEST_F(MemberUsedStat, TheWindowLogsARunsStartAndEndAndListsRunsUpToTheEndDate) {
  TheWindowLogsARunsStartAndEndAndListsRunsUpToTheEndDate();
}
TEST_F(MemberUsedStatOnPostgres, TheWindowLogsARunsStartAndEndAndListsRunsUpToTheEndDate) {
  TheWindowLogsARunsStartAndEndAndListsRunsUpToTheEndDate();
}

}  // namespace
