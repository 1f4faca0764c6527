// What the server answers the rotation panel and the clock end against
// the demo shop: the seconds left of the technicians' running jobs that
// order the "即将下钟" mode, the technicians past their planned length
// (the abnormal list), those without a shift on the business day, and the
// checkout of consumption-card bills once their services have ended.
#include <map>
#include <memory>

#include "platform/client_data_set.h"
#include "proxies/members/expense_card_rule_client.h"
#include "proxies/staff/dispose_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "appserver/rules/server_now.h"
#include "foundation/board_fields.h"
#include "roomboard/rotation_panel_layout.h"
#include "tests/roomboard/board_fixture.h"

namespace {

using BoardFields::Int;
using BoardFields::Text;

class RotationPanelServerTest : public TBoardTest {
 public:
  void TearDown() override {
    SetServerNow({});
    TBoardTest::TearDown();
  }
  static std::unique_ptr<TClientDataSet> Open(const Variant& packet) {
    auto ds = std::make_unique<TClientDataSet>();
    ds->SetData(packet);
    ds->Open();
    return ds;
  }
  // The demo's times are minutes before now.
  static QString Ago(int minutes) {
    return TDateTime::Now().IncMinute(-minutes).FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"));
  }

 protected:
  // Walked on SQLite and on PostgreSQL.
  void RemainingSecondsOrderTheAboutToEndMode();
  void AbnormalListHoldsTheTechniciansPastTheirTime();
  void NoShiftListFollowsTheRosterOfTheBusinessDay();
  void ClockEndChecksOutTheCardBillsWhoseServicesEnded();
};
using RotationPanelServerOnPostgres = BoardOnPostgres<RotationPanelServerTest>;

// A fresh demo shop: the technicians on its running lines, and the one
// sent to room 104 who has not started, are on a job in the queue view the
// rotation grid draws, as its counters say.
class DemoQueueStatesTest : public RotationPanelServerTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void TechniciansOnOpenLinesAreOnAJobFromTheStart();
  void BreakLeaveAndNearEndOfDutyFollowShiftsAndLeave();
};
using DemoQueueStatesOnPostgres = BoardOnPostgres<DemoQueueStatesTest>;

void DemoQueueStatesTest::TechniciansOnOpenLinesAreOnAJobFromTheStart() {
  TWorkerQueueRuleClient c;
  const auto view = Open(c.GetVByShopID(QStringLiteral("001"), true));
  QStringList working;
  for (view->First(); !view->Eof(); view->Next())
    if (Text(view.get(), QStringLiteral("F_WORKERSTATE")) == u"2") working << Text(view.get(), QStringLiteral("F_WORKERID"));
  working.sort();
  EXPECT_EQ(working, (QStringList{"001-DA01", "001-DA03", "001-DA04", "001-DA05", "001-DA07"}));
  QString free, work, rest, leave, stop, destine, approaching;
  c.GetWorkerCount(QStringLiteral("001"), free, work, rest, leave, stop, destine, approaching);
  EXPECT_EQ(work, QString::number(working.size()));
}
TEST_F(DemoQueueStatesTest, TechniciansOnOpenLinesAreOnAJobFromTheStart) { TechniciansOnOpenLinesAreOnAJobFromTheStart(); }
TEST_F(DemoQueueStatesOnPostgres, TechniciansOnOpenLinesAreOnAJobFromTheStart) { TechniciansOnOpenLinesAreOnAJobFromTheStart(); }

// The board's job counts of the day are those of the business day (the
// demo's runs from 08:00 to 08:00): at 02:30 a job started at 23:00 is one
// of the day's, one started the morning before is not.
class BusinessDayCountsTest : public RotationPanelServerTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void TheDayOfTheJobCountsIsTheBusinessDay();
};
using BusinessDayCountsOnPostgres = BoardOnPostgres<BusinessDayCountsTest>;

void BusinessDayCountsTest::TheDayOfTheJobCountsIsTheBusinessDay() {
  const TDateTime now = TDateTime::Now().DatePart() + TDateTime::EncodeTime(2, 30, 0).value();
  SetServerNow([now] { return now; });
  const auto at = [&](int hoursBefore) {
    return now.IncHour(-hoursBefore).FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"));
  };
  TWorkerQueueRuleClient c;
  int checked = 0, today = 0, open = 0;
  c.GetOneDayTotalAmountByShop(QStringLiteral("001"), checked, today, open);
  Sql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_STATE, F_DATETIME, F_PERSONAMOUNT, F_USERID) "
                     "VALUES ('BD-R1', '001', '001-R109', '未结账', '%2', 1, '收银员');"
                     "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STATE, F_STARTDATETIME, F_ENTERDATETIME, "
                     "F_PRICE, F_AMOUNT, F_RECEIVABLESUM, F_GATHERINGSUM) VALUES "
                     "('BD-C1', 'BD-R1', 'D001', '未结账', '%1', '%1', 98, 1, 98, 98), "
                     "('BD-C2', 'BD-R1', 'D001', '未结账', '%2', '%2', 98, 1, 98, 98);"
                     "INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_WORKERID, F_HEADSHIPID) VALUES "
                     "('BD-W1', 'BD-C1', 'BD-R1', '001-DA08', 'D2'), ('BD-W2', 'BD-C2', 'BD-R1', '001-DA09', 'D2')")
          .arg(at(3), at(20)));
  int checked2 = 0, today2 = 0, open2 = 0;
  c.GetOneDayTotalAmountByShop(QStringLiteral("001"), checked2, today2, open2);
  EXPECT_EQ(checked2, checked);
  EXPECT_EQ(today2 - today, 1);
  EXPECT_EQ(open2 - open, 2);
}
TEST_F(BusinessDayCountsTest, TheDayOfTheJobCountsIsTheBusinessDay) { TheDayOfTheJobCountsIsTheBusinessDay(); }
TEST_F(BusinessDayCountsOnPostgres, TheDayOfTheJobCountsIsTheBusinessDay) { TheDayOfTheJobCountsIsTheBusinessDay(); }

// One state for the tile and the legend: a suspended (挂牌) technician put
// on a running line is on a job once the states are settled, and free when
// the line ends; a stopped one (on leave) stays stopped in both.
class SettledStatesTest : public RotationPanelServerTest {
 protected:
  // The view's state of each technician, and the legend's job count.
  static std::map<QString, QString> States(QString& oWork) {
    TWorkerQueueRuleClient c;
    EXPECT_TRUE(c.UpdateState(QStringLiteral("001")));
    const auto view = Open(c.GetVByShopID(QStringLiteral("001"), true));
    std::map<QString, QString> states;
    int working = 0;
    for (view->First(); !view->Eof(); view->Next()) {
      states[Text(view.get(), QStringLiteral("F_WORKERID"))] = Text(view.get(), QStringLiteral("F_WORKERSTATE"));
      working += Text(view.get(), QStringLiteral("F_WORKERSTATE")) == u"2";
    }
    QString free, rest, leave, stop, destine, approaching;
    c.GetWorkerCount(QStringLiteral("001"), free, oWork, rest, leave, stop, destine, approaching);
    EXPECT_EQ(oWork, QString::number(working));
    return states;
  }

 protected:
  // Walked on SQLite and on PostgreSQL.
  void TileAndLegendAgreeOnASuspendedOrStoppedTechnicianOnAJob();
};
using SettledStatesOnPostgres = BoardOnPostgres<SettledStatesTest>;

void SettledStatesTest::TileAndLegendAgreeOnASuspendedOrStoppedTechnicianOnAJob() {
  Sql(QStringLiteral("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 3 WHERE F_WORKERID = '001-DA01';"
                     "UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 4 WHERE F_WORKERID = '001-DA04';"));
  QString work;
  auto states = States(work);
  EXPECT_EQ(states["001-DA01"], u"2");
  EXPECT_EQ(states["001-DA04"], u"4");
  EXPECT_EQ(work, QStringLiteral("4"));  // 01, 03 (sent to 104), 05 and 07
  // 01's line ends: free again, and the legend counts one fewer.
  Sql(QStringLiteral("UPDATE T_CONSUME SET F_ENDDATETIME = F_STARTDATETIME WHERE F_ID IN (SELECT F_CONSUMEID FROM "
                     "T_CONSUMEWORKER WHERE F_WORKERID = '001-DA01') AND F_ENDDATETIME IS NULL"));
  states = States(work);
  EXPECT_EQ(states["001-DA01"], u"1");
  EXPECT_EQ(work, QStringLiteral("3"));
}
TEST_F(SettledStatesTest, TileAndLegendAgreeOnASuspendedOrStoppedTechnicianOnAJob) { TileAndLegendAgreeOnASuspendedOrStoppedTechnicianOnAJob(); }
TEST_F(SettledStatesOnPostgres, TileAndLegendAgreeOnASuspendedOrStoppedTechnicianOnAJob) { TileAndLegendAgreeOnASuspendedOrStoppedTechnicianOnAJob(); }

// The break flag of the queue view and the legend's counts of leave and
// of the near end of duty: from the shift times of the queue rows, the
// leave requests and the minutes the shop parameter gives. Windows over
// midnight count.
void DemoQueueStatesTest::BreakLeaveAndNearEndOfDutyFollowShiftsAndLeave() {
  const TDateTime now = TDateTime::EncodeDateTime(2026, 3, 2, 23, 50, 0);
  SetServerNow([now] { return now; });
  const auto tod = [](int h, int m) { return QStringLiteral("'1899-12-30 %1:%2:00.000'").arg(h, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')); };
  const auto at = [&](int minutes) {
    return u'\'' + now.IncMinute(minutes).FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz")) + u'\'';
  };
  Sql(QStringLiteral("UPDATE T_WORKERQUEUE SET F_OUTTIME = %1, F_OUTOFFTIME = %2 WHERE F_WORKERID = '001-DA02';"
                     "UPDATE T_WORKERQUEUE SET F_OUTTIME = %3, F_OUTOFFTIME = %4 WHERE F_WORKERID = '001-DA03';"
                     "UPDATE T_WORKERQUEUE SET F_OUTTIME = %5, F_OUTOFFTIME = %6 WHERE F_WORKERID = '001-DA06';"
                     "UPDATE T_WORKERQUEUE SET F_ENDTIME = %7 WHERE F_WORKERID = '001-DA02';"
                     "UPDATE T_WORKERQUEUE SET F_ENDTIME = %8 WHERE F_WORKERID = '001-DA03';"
                     "UPDATE T_WORKERQUEUE SET F_ENDTIME = %9 WHERE F_WORKERID = '001-DA06';")
          .arg(tod(23, 30), tod(0, 30), tod(12, 0), tod(13, 0), tod(23, 0), tod(23, 50), tod(0, 10), tod(0, 20),
               tod(23, 40)));
  Sql(QStringLiteral("INSERT INTO T_WORKERLEAVE (F_AUTOID, F_WORKERID, F_SHOPID, F_BEGINTIME, F_ENDTIME, F_DAYCOUNT, F_STATE, "
                     "F_ENDLEAVETIME) VALUES (900001, '001-DA08', '001', %1, %2, 1, '请假', NULL), "
                     "(900002, '001-DA09', '001', %1, %2, 1, '请假', %3), (900003, '001-DA10', '001', %2, %2, 1, '请假', NULL)")
          .arg(at(-60), at(600), at(-10)));
  Sql(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '30' WHERE F_ID = 'MinitesByApproachingTheOffDutyTime' "
                     "AND F_SHOPID = '001'"));
  TWorkerQueueRuleClient c;
  const auto view = Open(c.GetVByShopID(QStringLiteral("001"), true));
  QStringList inBreak;
  for (view->First(); !view->Eof(); view->Next())
    if (Int(view.get(), QStringLiteral("F_ISBREAKTIME")) == 1) inBreak << Text(view.get(), QStringLiteral("F_WORKERID"));
  EXPECT_EQ(inBreak, QStringList{QStringLiteral("001-DA02")});
  QString free, work, rest, leave, stop, destine, approaching;
  c.GetWorkerCount(QStringLiteral("001"), free, work, rest, leave, stop, destine, approaching);
  EXPECT_EQ(leave, QStringLiteral("1"));
  EXPECT_EQ(approaching, QStringLiteral("2"));  // 02 at 00:10 and 03 at 00:20, the edge; 06 ended at 23:40
  Sql(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '0' WHERE F_ID = 'MinitesByApproachingTheOffDutyTime' "
                     "AND F_SHOPID = '001'"));
  c.GetWorkerCount(QStringLiteral("001"), free, work, rest, leave, stop, destine, approaching);
  EXPECT_EQ(approaching, QStringLiteral("0"));
  SetServerNow({});
}
TEST_F(DemoQueueStatesTest, BreakLeaveAndNearEndOfDutyFollowShiftsAndLeave) { BreakLeaveAndNearEndOfDutyFollowShiftsAndLeave(); }
TEST_F(DemoQueueStatesOnPostgres, BreakLeaveAndNearEndOfDutyFollowShiftsAndLeave) { BreakLeaveAndNearEndOfDutyFollowShiftsAndLeave(); }

void RotationPanelServerTest::RemainingSecondsOrderTheAboutToEndMode() {
  const auto q = Open(TWorkerQueueRuleClient().GetVByShopID(QStringLiteral("001"), true));
  TClientDataSet& queue = *q;
  ASSERT_GT(queue.RecordCount(), 0);
  const auto remain = [&](const char* worker) {
    EXPECT_TRUE(queue.Locate(QStringLiteral("F_WORKERID"), Variant(QString::fromLatin1(worker)))) << worker;
    return Int(&queue, QStringLiteral("F_REMAINSECOND"));
  };
  // 60 minutes started 20 and 28 minutes ago; 90 minutes started 85 ago.
  EXPECT_NEAR(remain("001-DA01"), 40 * 60, 90);
  EXPECT_NEAR(remain("001-DA04"), 32 * 60, 90);
  EXPECT_NEAR(remain("001-DA07"), 5 * 60, 90);
  EXPECT_EQ(remain("001-DA05"), 1);  // 40 minutes started 150 ago: past its time, still on the job
  EXPECT_EQ(remain("001-DA02"), 0);  // his line ended
  EXPECT_EQ(remain("001-DA03"), 0);  // named, not started
  // The same in the view without the rotation queue.
  const auto p = Open(TWorkerQueueRuleClient().GetWorkerStateData(QStringLiteral("001")));
  TClientDataSet& plain = *p;
  ASSERT_TRUE(plain.Locate(QStringLiteral("F_WORKERID"), Variant(QStringLiteral("001-DA01"))));
  EXPECT_NEAR(Int(&plain, QStringLiteral("F_REMAINSECOND")), 40 * 60, 90);

  // The mode's order in the 技师 block: the free ones by position, then
  // the one past his time, then by the time left.
  RotationPanel::ApplyModeIndex(&queue, RotationPanel::dmRemainsecond);
  queue.SetFilter(QStringLiteral("F_HEADSHIPID = 'D1'"));
  queue.SetFiltered(true);
  QStringList order;
  BoardFields::EachRow(&queue, [&] { order << Text(&queue, QStringLiteral("F_WORKERID")).right(2); });
  EXPECT_EQ(order, (QStringList{"02", "03", "06", "05", "04", "01"}));
}
TEST_F(RotationPanelServerTest, RemainingSecondsOrderTheAboutToEndMode) { RemainingSecondsOrderTheAboutToEndMode(); }
TEST_F(RotationPanelServerOnPostgres, RemainingSecondsOrderTheAboutToEndMode) { RemainingSecondsOrderTheAboutToEndMode(); }

void RotationPanelServerTest::AbnormalListHoldsTheTechniciansPastTheirTime() {
  const auto a = Open(TWorkerQueueRuleClient().GetAbnormalWorkerQueue(QStringLiteral("001")));
  TClientDataSet& abnormal = *a;
  ASSERT_EQ(abnormal.RecordCount(), 1);
  abnormal.First();
  EXPECT_EQ(Text(&abnormal, QStringLiteral("F_WORKERID")), QStringLiteral("001-DA05"));
  EXPECT_EQ(Text(&abnormal, QStringLiteral("F_HEADSHIPID")), QStringLiteral("D1"));
  EXPECT_EQ(Int(&abnormal, QStringLiteral("F_PLANCOUNT")), 40);
  EXPECT_NEAR(Int(&abnormal, QStringLiteral("F_TOTALCOUNT")), 150, 2);

  // What the grid turns yellow.
  RotationPanel::TPanelLayout layout;
  const auto q = Open(TWorkerQueueRuleClient().GetVByShopID(QStringLiteral("001"), true));
  TClientDataSet& queue = *q;
  RotationPanel::TPanelOptions o;
  o.PerRow = 10;
  RotationPanel::TPanelSources src;
  src.Queue = &queue;
  src.Abnormal = &abnormal;
  layout.Build(o, src);
  EXPECT_EQ(layout.AbnormalWorkers(), (QSet<QString>{QStringLiteral("001-DA05")}));

  // A job twice as long is no longer past its time.
  Sql(QStringLiteral("UPDATE T_CONSUME SET F_AMOUNT = 4 WHERE F_ID = 'D-C0007'"));
  EXPECT_EQ(Open(TWorkerQueueRuleClient().GetAbnormalWorkerQueue(QStringLiteral("001")))->RecordCount(), 0);
  Sql(QStringLiteral("UPDATE T_CONSUME SET F_AMOUNT = 1 WHERE F_ID = 'D-C0007'"));
}
TEST_F(RotationPanelServerTest, AbnormalListHoldsTheTechniciansPastTheirTime) { AbnormalListHoldsTheTechniciansPastTheirTime(); }
TEST_F(RotationPanelServerOnPostgres, AbnormalListHoldsTheTechniciansPastTheirTime) { AbnormalListHoldsTheTechniciansPastTheirTime(); }

void RotationPanelServerTest::NoShiftListFollowsTheRosterOfTheBusinessDay() {
  Sql(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '08:00:00' WHERE F_ID = 'BusinessStartTime';"
                     "UPDATE T_SYSTEMPARAMETER SET F_VALUE = '02:00:00' WHERE F_ID = 'BusinessEndTime';"
                     "INSERT INTO T_DISPOSE (F_ID, F_SHOPID, F_WORKID, F_MONTH, F_15, F_16) VALUES "
                     "('T29-1', '001', '001-DA01', '2020-06-01 00:00:00.000', 'S1', 'S1'), "
                     "('T29-2', '001', '001-DA02', '2020-06-01 00:00:00.000', 'S1', ''), "
                     "('T29-3', '001', '001-DA03', '2020-05-01 00:00:00.000', 'S1', 'S1')"));
  // A month long before the demo's rosters, which fill the two months before today's.
  const auto listed = [&](int hour) {
    SetServerNow([hour] { return TDateTime::EncodeDateTime(2020, 6, 16, hour, 0, 0); });
    const auto ds = Open(TDisposeRuleClient().GetCurDayNOScheduleData(QStringLiteral("001")));
    QStringList ids;
    BoardFields::EachRow(ds.get(), [&] {
      EXPECT_EQ(Text(ds.get(), QStringLiteral("F_ARCHIVESID")), Text(ds.get(), QStringLiteral("F_WORKERID")));
      ids << Text(ds.get(), QStringLiteral("F_ARCHIVESID")).right(2);
    });
    return ids;
  };
  // 10:00 is the 16th: 01 has a shift, 02 none that day, 03 only last month's roster.
  EXPECT_EQ(listed(10), (QStringList{"02", "03", "04", "05", "06", "07", "08", "09", "10", "11"}));
  // 01:00 still belongs to the 15th, when 02 works too.
  EXPECT_EQ(listed(1), (QStringList{"03", "04", "05", "06", "07", "08", "09", "10", "11"}));
  Sql(QStringLiteral("DELETE FROM T_DISPOSE WHERE F_ID LIKE 'T29-%';"
                     "UPDATE T_SYSTEMPARAMETER SET F_VALUE = '08:00:00' WHERE F_ID IN ('BusinessStartTime', 'BusinessEndTime')"));
}
TEST_F(RotationPanelServerTest, NoShiftListFollowsTheRosterOfTheBusinessDay) { NoShiftListFollowsTheRosterOfTheBusinessDay(); }
TEST_F(RotationPanelServerOnPostgres, NoShiftListFollowsTheRosterOfTheBusinessDay) { NoShiftListFollowsTheRosterOfTheBusinessDay(); }

void RotationPanelServerTest::ClockEndChecksOutTheCardBillsWhoseServicesEnded() {
  // Card bills in free rooms: two ended in 108 (one cleaning job for both),
  // one still running in 109 beside one ended there (109 keeps an open bill:
  // no cleaning), one its card cannot pay in 110. The shop cleans its rooms
  // and keeps the change log.
  ASSERT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUEPARAMETER WHERE F_ID = 'IsDepurate' AND F_SHOPID = '001'")),
            QStringLiteral("1"));
  Sql(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '1' WHERE F_ID = 'IsDepurate' AND F_SHOPID = '001';"
                     "UPDATE T_SYSTEMPARAMETER SET F_VALUE = '1' WHERE F_ID = 'IsDataUpLoad';"
                     "INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_STATE, F_TYPE, F_CANCOSTMONEY, F_CURRENTUSEDMONEY, "
                     "F_SHOPID, F_IsAvaliable, F_Version) VALUES ('T29-K1', 'T29C1', '可用', '散客', 500, 0, '001', 1, 0), "
                     "('T29-K2', 'T29C2', '可用', '散客', 50, 0, '001', 1, 0);"
                     "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_STATE, F_DATETIME, F_PERSONAMOUNT, F_MALEAMOUNT, "
                     "F_ExpenseCardID, F_USERID) VALUES "
                     "('T29-R1', '001', '001-R108', '未结账', '%1', 1, 1, 'T29C1', '收银员'), "
                     "('T29-R4', '001', '001-R108', '未结账', '%1', 1, 1, 'T29C1', '收银员'), "
                     "('T29-R2', '001', '001-R109', '未结账', '%1', 1, 1, 'T29C1', '收银员'), "
                     "('T29-R5', '001', '001-R109', '未结账', '%1', 1, 1, 'T29C1', '收银员'), "
                     "('T29-R3', '001', '001-R110', '未结账', '%1', 1, 1, 'T29C2', '收银员');"
                     "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STATE, F_STARTDATETIME, F_ENDDATETIME, "
                     "F_ENTERDATETIME, F_PRICE, F_AMOUNT, F_RECEIVABLESUM, F_GATHERINGSUM) VALUES "
                     "('T29-C1', 'T29-R1', 'D001', '未结账', '%2', '%3', '%1', 98, 1, 98, 98), "
                     "('T29-C2', 'T29-R1', 'D008', '未结账', NULL, NULL, '%1', 20, 1, 20, 20), "
                     "('T29-C5', 'T29-R4', 'D001', '未结账', '%2', '%3', '%1', 98, 1, 98, 98), "
                     "('T29-C3', 'T29-R2', 'D001', '未结账', '%2', NULL, '%1', 98, 1, 98, 98), "
                     "('T29-C6', 'T29-R5', 'D001', '未结账', '%2', '%3', '%1', 98, 1, 98, 98), "
                     "('T29-C4', 'T29-R3', 'D001', '未结账', '%2', '%3', '%1', 98, 1, 98, 98);"
                     "INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_WORKERID, F_HEADSHIPID, F_ISNAMED, "
                     "F_ISADDCLOCK) VALUES ('T29-W1', 'T29-C1', 'T29-R1', '001-DA01', 'D1', 1, 0), "
                     "('T29-W5', 'T29-C5', 'T29-R4', '001-DA02', 'D1', 0, 0);"
                     "UPDATE T_ROOM SET F_STATE = '使用中' WHERE F_ID IN ('001-R108', '001-R109', '001-R110')")
          .arg(Ago(80), Ago(70), Ago(5)));
  TExpenseCardRuleClient().AutoCheckoutByExpenseCard(QStringLiteral("001"));

  const QString checkout = One(QStringLiteral("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'T29-R1'"));
  const QString checkout4 = One(QStringLiteral("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'T29-R4'"));
  const QString checkout5 = One(QStringLiteral("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'T29-R5'"));
  ASSERT_FALSE(checkout.isEmpty());
  ASSERT_FALSE(checkout4.isEmpty());
  ASSERT_FALSE(checkout5.isEmpty());
  EXPECT_EQ(One(QStringLiteral("SELECT F_USERID FROM T_CHECKOUT WHERE F_ID = '%1'").arg(checkout)), QStringLiteral("自动结账"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ExpenseCardID FROM T_EXPENSECARDCHECKOUT WHERE F_ID = '%1'").arg(checkout)),
            QStringLiteral("T29C1"));
  EXPECT_DOUBLE_EQ(One(QStringLiteral("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_ID = 'T29-K1'")).toDouble(), 500 - 118 - 98 - 98);
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_ROOM WHERE F_ID = '001-R108'")), QStringLiteral("已结账"));
  // Still serving, and short of money: open, as are the demo's own bills.
  for (const char* open : {"T29-R2", "T29-R3", "D-R0003"})
    EXPECT_EQ(One(QStringLiteral("SELECT COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = '%1'").arg(QLatin1String(open))),
              QString())
        << open;
  EXPECT_DOUBLE_EQ(One(QStringLiteral("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_ID = 'T29-K2'")).toDouble(), 50);
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_ROOM WHERE F_ID = '001-R109'")), QStringLiteral("使用中"));

  // One cleaning job for 108 with both bills, their technicians (as shown)
  // and clock counts; none for 109, which still has a bill, nor for 110.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_DEPURATE WHERE F_ROOMID IN ('001-R108', '001-R109', '001-R110') "
                               "AND F_STATE = 0")),
            QStringLiteral("1"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_WORKERIDS || '|' || F_RECEIVEIDS || '|' || F_RECEIVEAMOUNT || '|' || F_NAMEDAMOUNT || "
                               "'|' || F_NORMALAMOUNT || '|' || F_ADDAMOUNT || '|' || F_WORKERID FROM T_DEPURATE "
                               "WHERE F_ROOMID = '001-R108' AND F_STATE = 0")),
            QStringLiteral("01,02|T29-R1,T29-R4|2|1|1|0|01"));
  EXPECT_TRUE(One(QStringLiteral("SELECT F_ID FROM T_DEPURATE WHERE F_ROOMID = '001-R108'")).startsWith(QStringLiteral("001-")));

  // The change log: each checkout and each bill, by the automatic operator.
  const auto log = [&](const QString& key, const char* operation) {
    return One(QStringLiteral("SELECT F_REMARK || '|' || F_USERNAME || '|' || COALESCE(F_CHECKOUTID, '') || '|' || "
                              "COALESCE(F_RECEIVEID, '') || '|' || COALESCE(F_ROOMID, '') || '|' || F_SHOPID || '|' || "
                              "F_PLATFORMTYPE FROM T_DATAUPLOADLOG WHERE F_KEYID = '%1' AND F_OPERATION = '%2'")
                   .arg(key, QString::fromUtf8(operation)));
  };
  EXPECT_EQ(log(QStringLiteral("T29-R1"), "账单结账"),
            QStringLiteral("结账单号:%1|自动结账|%1|T29-R1|108|001|主程序").arg(checkout));
  EXPECT_EQ(log(checkout, "买单"), QStringLiteral("消费卡买单 金额:118|自动结账|%1|T29-R1|108|001|主程序").arg(checkout));
  EXPECT_EQ(log(checkout5, "买单"), QStringLiteral("消费卡买单 金额:98|自动结账|%1|T29-R5|109|001|主程序").arg(checkout5));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_DATAUPLOADLOG WHERE F_USERNAME = '自动结账'")), QStringLiteral("6"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_DATAUPLOADLOG WHERE F_KEYID IN ('T29-R2', 'T29-R3')")), QStringLiteral("0"));

  // A second run finds nothing more to do; with the switches off a
  // checkout writes neither.
  TExpenseCardRuleClient().AutoCheckoutByExpenseCard(QStringLiteral("001"));
  EXPECT_DOUBLE_EQ(One(QStringLiteral("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_ID = 'T29-K1'")).toDouble(), 186);
  Sql(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '0' WHERE F_ID = 'IsDepurate' AND F_SHOPID = '001';"
                     "UPDATE T_SYSTEMPARAMETER SET F_VALUE = '0' WHERE F_ID = 'IsDataUpLoad';"
                     "UPDATE T_CONSUME SET F_ENDDATETIME = '%1' WHERE F_ID = 'T29-C3'")
          .arg(Ago(1)));
  TExpenseCardRuleClient().AutoCheckoutByExpenseCard(QStringLiteral("001"));
  const QString checkout2 = One(QStringLiteral("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'T29-R2'"));
  EXPECT_FALSE(checkout2.isEmpty());
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_ROOM WHERE F_ID = '001-R109'")), QStringLiteral("已结账"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_DEPURATE WHERE F_ROOMID = '001-R109' AND F_STATE = 0")), QStringLiteral("0"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_DATAUPLOADLOG WHERE F_USERNAME = '自动结账'")), QStringLiteral("6"));

  Sql(QStringLiteral("DELETE FROM T_EXPENSECARDCHECKOUT WHERE F_ID IN ('%1', '%2', '%3', '%4');"
                     "DELETE FROM T_CHECKOUT WHERE F_ID IN ('%1', '%2', '%3', '%4');"
                     "DELETE FROM T_DATAUPLOADLOG WHERE F_USERNAME = '自动结账'; DELETE FROM T_DEPURATE WHERE F_ROOMID = '001-R108';"
                     "DELETE FROM T_CONSUMEWORKER WHERE F_ID LIKE 'T29-%';"
                     "DELETE FROM T_CONSUME WHERE F_ID LIKE 'T29-%'; DELETE FROM T_RECEIVE WHERE F_ID LIKE 'T29-%';"
                     "DELETE FROM T_ExpenseCard WHERE F_ID LIKE 'T29-%';"
                     "UPDATE T_ROOM SET F_STATE = '空闲', F_CHECKOUTTIME = NULL WHERE F_ID IN ('001-R108', '001-R109', '001-R110')")
          .arg(checkout, checkout4, checkout5, checkout2));
}
TEST_F(RotationPanelServerTest, ClockEndChecksOutTheCardBillsWhoseServicesEnded) { ClockEndChecksOutTheCardBillsWhoseServicesEnded(); }
TEST_F(RotationPanelServerOnPostgres, ClockEndChecksOutTheCardBillsWhoseServicesEnded) { ClockEndChecksOutTheCardBillsWhoseServicesEnded(); }

}  // namespace
