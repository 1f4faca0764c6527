// The reminder counts: the date windows each kind sends (year end, lunar
// month-days, month back clamped, absence window), names outside the table,
// and the served kinds answered by the in-process server.
#include <gtest/gtest.h>

#include "foundation/system_parameter.h"
#include "mainwindow/reminder_labels.h"
#include "members/awoke_process.h"
#include "tests/members/members_fixture.h"

namespace {

// Checks the reminder counts in three steps: the arguments worked out for a kind and a given day,
// then the numbers the server gives for rows planted around the current date. The argument test
// needs no rows and fixes its days, so month ends and the year end are covered whatever the date.
// The counting tests go through GetAwokeCount, which takes no day, so their rows are dated
// relative to today. All of them set the global ShopParameter first, because the windows are
// worked out from it at call time; the fixture puts it back afterwards.
class ReminderCounts : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    FShop = ShopParameter;
  }
  // Rows go by the MT prefix, so whatever a test adds to these two tables must carry it. The
  // arrears test fills other tables and clears those itself.
  void TearDown() override {
    ShopParameter = FShop;
    Sql(Q("DELETE FROM T_CHECKOUT WHERE F_ID LIKE 'MT%'; DELETE FROM T_MEMBERIDEA WHERE F_CLIENTID LIKE 'MT%';"));
    MembersTest::TearDown();
  }
  // Copy of the global settings taken before the test changes them; without it one test's day
  // counts would leak into the next.
  TShopWorkerQueueParameter FShop;
};

// Keeps only the argument list, for checks that do not look at Method or Rows.
QStringList Args(const char* aName, const QDate& aToday) { return Awoke::AwokeCall(Q(aName), aToday).Args; }

TEST_F(ReminderCounts, DateWindowsOfTheKinds) {
  ShopParameter.AworkClientBirthdayDay = 7;
  ShopParameter.AworkWorkerBirthdayDay = 1;
  ShopParameter.AworkClientNotComeDays = 30;
  ShopParameter.AworkClientMature = 10;
  ShopParameter.AworkClientCommemorateDay = 5;
  ShopParameter.AworkCardChangeLogNotComeDays = 9;
  ShopParameter.AworkClientVisitorsAnalysisDayCount = 30;
  ShopParameter.AworkClientVisitorsAnalysisConsumeCount = 4;
  // Deliberately not the month of the March day used below: AworkStorageLess must send this
  // global, 2024-12, and not a month taken from the day passed in.
  CurrentMonth = Q("2024-12");
  // 28 December makes windows run over the year end; 31 March has no counterpart in February, so a
  // month back must clamp to the 29th.
  const QDate yearEnd(2024, 12, 28), march(2024, 3, 31);
  // The order inside args matters, since the lists are compared whole. Birthday windows count
  // today as the first day: 7 days from 28 December end on 0103, and 1 day ends on 1228 itself.
  // The mature and commemorate windows add the full number instead: 10 days from 31 March give 10
  // April, 5 days from 28 December give 0102. The birthday kinds also send the same two days as
  // lunar month-days, here 1128 to 1204.
  struct {
    const char* name;
    QDate today;
    QStringList args;
    bool rows;
  } const cases[] = {
      {"AworkClientBirthday", yearEnd, {"1228", "0103", "1128", "1204", "001"}, false},
      {"AworkWorkerBirthday", yearEnd, {"1228", "1228", "1128", "1128", "001"}, false},
      {"AworkClientNotComeDays", march, {"2023-03-02", "2024-03-01 23:59:59", "001"}, false},
      {"AwokeArrearageData", march, {"2024-02-29", "2024-04-01", "001"}, true},
      {"AwokeCardChangeData", march, {"2024-02-29", "2024-04-01", "9", "001"}, true},
      {"AworkClientMatureData", march, {"2024-03-31", "2024-04-10"}, true},
      {"AworkClientCommemorateData", yearEnd, {"1228", "0102"}, true},
      {"AwokeMemberIdeaData", march, {"2024-03-01", "2024-03-31 23:59:59", "001"}, true},
      {"AworkDyeBurnData", march, {"2024-03-01", "2024-04-01", "001"}, true},
      {"AworkClientConsumeCountData", march, {"001", "2024-03-01", "2024-04-01", "4"}, true},
      {"AworkStorageLess", march, {"2024-12", "001"}, true},
      {"AworkPromotion", march, {"001"}, false},
  };
  // The name is streamed into each check because a failing row does not stop the loop, and the
  // message has to say which kind it was.
  for (const auto& c : cases) {
    const Awoke::TAwokeCall call = Awoke::AwokeCall(Q(c.name), c.today);
    EXPECT_EQ(call.Args, c.args) << c.name;
    EXPECT_EQ(call.Rows, c.rows) << c.name;
  }
  ShopParameter.AworkClientBirthdayDay = 0;
  // Zero days puts the end one day before the start, 0331 to 0330. A window over the year end,
  // 1228 to 0103, also has its end below its start, so the two must be told apart when counting.
  EXPECT_EQ(Args("AworkClientBirthday", march).mid(0, 2), (QStringList{"0331", "0330"}));
  // 10 February 2024 is the lunar New Year, hence month 01, day 01.
  EXPECT_EQ(Awoke::LunarMonthDay(QDate(2024, 2, 10)), Q("0101"));
  // The clamp in a common year: 28 February, where the leap year cases above give the 29th.
  EXPECT_EQ(Awoke::MonthBack(QDate(2023, 3, 31)), QDate(2023, 2, 28));
  // Names are matched by case: a small first letter is enough to miss the table, and an empty
  // Method marks the miss.
  EXPECT_TRUE(Awoke::AwokeCall(Q("awokeArrearageData"), march).Method.isEmpty());
  EXPECT_TRUE(Awoke::AwokeCall(Q("Nothing"), march).Method.isEmpty());
  // An unknown name counts as 0 and does not throw.
  EXPECT_EQ(Awoke::GetAwokeCount(Q("awokeArrearageData")), 0);
  // Every key of the main window's labels is one of the table's names.
  for (const TReminderRow& row : ReminderRows())
    if (!row.Key.isEmpty()) { EXPECT_FALSE(Awoke::AwokeCall(row.Key, march).Method.isEmpty()) << row.Key.toStdString(); }
}

// The served kinds are answered by the server; the members' counts count.
TEST_F(ReminderCounts, ServedKindsCountOnTheServer) {
  ShopParameter.AworkClientBirthdayDay = 3;
  ShopParameter.AworkClientNotComeDays = 30;
  ShopParameter.AworkClientVisitorsAnalysisDayCount = 30;
  ShopParameter.AworkClientVisitorsAnalysisConsumeCount = 2;
  const QDate today = QDate::currentDate();
  const auto day = [](const QDate& d) { return d.toString(Q("yyyy-MM-dd")); };
  AddMember(Q("MT-A1"), Q("生日"));
  AddMember(Q("MT-A2"), Q("久未到"));
  AddMember(Q("MT-A3"), Q("停卡"), Q("停用"));
  // Each stopped or smaller row is there to be left out. MT-A3 shares the birthday of MT-A1 and
  // the last visit of MT-A2 but is 停用, so both counts stay at 1. MT-A1 has two checkouts and MT-A2
  // one, against a limit of 2.
  Sql(Q("UPDATE T_CLIENT SET F_BORNDATE = '%1' WHERE F_ID IN ('MT-A1', 'MT-A3');"
        "UPDATE T_CLIENT SET F_LASTDATE = '%2' WHERE F_ID IN ('MT-A2', 'MT-A3');"
        "INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_CLIENTID) VALUES "
        "('MT-C1', '001', '%3', 'MT-A1'), ('MT-C2', '001', '%3', 'MT-A1'), ('MT-C3', '001', '%3', 'MT-A2');"
        // Three not replied, two of them with their handler told; one replied.
        "INSERT INTO T_MEMBERIDEA (F_SHOPID, F_CLIENTID, F_IDEA, F_DATE, F_STATE, F_ISHANDLEUSERSEND) VALUES "
        "('001', 'MT-A1', '太冷', '%3', 0, 0), ('001', 'MT-A2', '太吵', '%3', 0, 1), ('001', 'MT-A2', '太暗', '%3', 0, 1), "
        "('001', 'MT-A3', '太慢', '%3', 1, 0)")
          .arg(day(today.addDays(1).addYears(-30)), day(today.addDays(-40)) + Q(" 10:00:00"),
               day(today) + Q(" 00:00:01")));
  const auto count = [](const char* k) { return Awoke::GetAwokeCount(Q(k)); };
  // The birthday is tomorrow, inside the three days that start today.
  EXPECT_EQ(count("AworkClientBirthday"), 1);
  ShopParameter.AworkClientBirthdayDay = 0;  // no days ahead: nobody, not the whole year
  EXPECT_EQ(count("AworkClientBirthday"), 0);
  EXPECT_EQ(count("AworkClientNotComeDays"), 1);
  // The limit is inclusive: MT-A1 has exactly 2 checkouts and is counted.
  EXPECT_EQ(count("AworkClientConsumeCountData"), 1);
  EXPECT_EQ(count("AwokeMemberIdeaData"), 3);  // as many as the list shows under "未回复"
  // Kinds without rows of their own here must still be answered without an exception.
  for (const QString& kind : Awoke::ServedKinds()) EXPECT_NO_THROW(Awoke::GetAwokeCount(kind)) << kind.toStdString();
}

// Arrears still owed, card changes of long-absent members, a year of
// service this month and a technician's important date in the next days.
TEST_F(ReminderCounts, ArrearsCardChangesAndServiceYears) {
  ShopParameter.AworkCardChangeLogNotComeDays = 60;
  ShopParameter.AworkWorkerCommemorateDay = 3;
  const QDate today = QDate::currentDate();
  const QString now = today.toString(Q("yyyy-MM-dd")) + Q(" 08:00:00");
  // The deletes come first because the keys are fixed: rows left by a run that broke off would
  // clash or be counted. Only MTA1 is an open debt of shop 001; the others fail by state, by type
  // or by shop.
  Sql(Q("DELETE FROM T_ARREARAGE WHERE F_ID LIKE 'MTA%'; DELETE FROM T_CARDCHANGELOG WHERE F_AUTOID >= 9900;"
        "DELETE FROM T_WORKER WHERE F_ARCHIVESID LIKE 'MTW%';"
        "INSERT INTO T_ARREARAGE (F_ID, F_TYPE, F_CLIENTID, F_SHOPID, F_ARREARAGEMONEY, F_State, F_DATE) VALUES "
        "('MTA1', '欠款', 'MT-X', '001', 50, '未还清', '%1'), ('MTA2', '欠款', 'MT-X', '001', 0, '已还清', '%1'),"
        "('MTA3', '还款', 'MT-X', '001', 0, '未还清', '%1'), ('MTA4', '欠款', 'MT-X', '002', 50, '未还清', '%1');"
        "INSERT INTO T_CARDCHANGELOG (F_AUTOID, F_CLIENTID, F_DATETIME, F_TYPE, F_CURSHOPID, F_NotComeDays) VALUES "
        "(9901, 'MT-X', '%1', '转卡', '001', 90), (9902, 'MT-Y', '%1', '换卡', '001', 10);"
        "INSERT INTO T_WORKER (F_ID, F_ARCHIVESID, F_NAME, F_SHOPID, F_JOINDATE, F_STATE) VALUES "
        "('MTW1', 'MTW1', '老员工', '001', '%2', '正常'), ('MTW2', 'MTW2', '新员工', '001', '%3', '正常');"
        "DELETE FROM T_WORKERCOMMEMORATE WHERE F_AUTOID >= 9900;"
        "INSERT INTO T_WORKERCOMMEMORATE (F_AUTOID, F_WORKERID, F_NAME, F_DATE, F_SHOPID) VALUES "
        "(9901, 'MTW1', '结婚纪念日', '%4', '001'), (9902, 'MTW2', '生日', '%5', '001');")
          .arg(now, today.addYears(-2).toString(Q("yyyy-MM-dd")), today.toString(Q("yyyy-MM-dd")),
               today.addDays(2).addYears(-5).toString(Q("yyyy-MM-dd")),
               today.addDays(40).addYears(-5).toString(Q("yyyy-MM-dd"))));
  EXPECT_EQ(Awoke::GetAwokeCount(Q("AwokeArrearageData")), 1);
  // With the limit at 60 days the change after 90 days counts and the one after 10 does not.
  EXPECT_EQ(Awoke::GetAwokeCount(Q("AwokeCardChangeData")), 1);
  // MTW1 joined two years ago today; MTW2 joined today and has no full year yet.
  EXPECT_EQ(Awoke::GetAwokeCount(Q("AworkWorkerYear")), 1);
  // The dates lie 2 and 40 days ahead, five years back, so only the first falls within 3 days: the
  // year is ignored.
  EXPECT_EQ(Awoke::GetAwokeCount(Q("AworkWorkerCommemorateData")), 1);
  // TearDown does not touch these tables. Failed EXPECTs do not end the test, so this is still
  // reached after a wrong count.
  Sql(Q("DELETE FROM T_ARREARAGE WHERE F_ID LIKE 'MTA%'; DELETE FROM T_CARDCHANGELOG WHERE F_AUTOID >= 9900;"
        "DELETE FROM T_WORKER WHERE F_ARCHIVESID LIKE 'MTW%'; DELETE FROM T_WORKERCOMMEMORATE WHERE F_AUTOID >= 9900;"));
}

}  // namespace
