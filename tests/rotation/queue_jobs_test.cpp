// The rotation queue's periodic updates on the in-process server, as the
// background worker and the shift update call them: overtime from the
// jobs' start times, the queue's gaps closed, and free technicians whose
// shift is over suspended; on SQLite and PostgreSQL.
#include "appserver/rules/server_now.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "tests/rotation/server_fixture.h"

namespace {

class QueueJobsTest : public RotationServerTest {
 protected:
  void SetUp() override {
    RotationServerTest::SetUp();
    for (const char* t : {"T_RECEIVE", "T_CONSUME", "T_CONSUMEWORKER"}) Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Sql("DELETE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001' AND F_ID <> 'IsUseWorkerQueue'");
  }
  void TearDown() override {
    Sql("DELETE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001' AND F_ID <> 'IsUseWorkerQueue'");
    RotationServerTest::TearDown();
  }
  static void Parameter(const char* id, const char* value) {
    Sql(QStringLiteral("INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE) VALUES ('%1', '001', '%2')")
            .arg(QLatin1String(id), QLatin1String(value)));
  }
  // The technician's shift times on his queue rows ("hh:nn:ss").
  static void Shift(const char* archive, const char* start, const char* end) {
    Sql(QStringLiteral("UPDATE T_WORKERQUEUE SET F_SCHEDULEID = 'S1', F_STARTTIME = '1899-12-30 %2', "
                       "F_ENDTIME = '1899-12-30 %3' WHERE F_WORKERID = '%1'")
            .arg(QLatin1String(archive), QLatin1String(start), QLatin1String(end)));
  }
  // An open bill with a running line of the technician, started at aStart
  // ("yyyy-MM-dd hh:nn:ss"); aEnded closes the line.
  static void Job(const char* id, const char* worker, const char* start, bool aEnded = false) {
    Sql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_DATETIME) VALUES ('B%1', '001', 'R1', '%2')")
            .arg(QLatin1String(id), QLatin1String(start)));
    Sql(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_ENTERDATETIME, F_STARTDATETIME, F_ENDDATETIME) "
                       "VALUES ('L%1', 'B%1', 'G1', '%2', '%2', %3)")
            .arg(QLatin1String(id), QLatin1String(start), aEnded ? QStringLiteral("'%1'").arg(QLatin1String(start)) : QStringLiteral("NULL")));
    Sql(QStringLiteral("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, F_ENTERDATETIME) "
                       "VALUES ('W%1', 'L%1', 'B%1', 'H1', '%2', '%3')")
            .arg(QLatin1String(id), QLatin1String(worker), QLatin1String(start)));
  }
  static QString Column(const char* field, std::initializer_list<const char*> workers) {
    QStringList out;
    for (const char* w : workers) out << QString::number(Queue(w, "H1", field));
    return out.join(u' ');
  }

  void OvertimeFollowsTheJobsStartOutsideTheShift() {
    Technician("A1", "01", "男", "H1", 1, 0, 2);
    Technician("A2", "02", "男", "H1", 2, 0, 2);
    Technician("A3", "03", "女", "H1", 3, 0, 2);
    Technician("A4", "04", "女", "H1", 4, 0, 2);
    Technician("A5", "05", "女", "H1", 5, 0, 1);
    Shift("A1", "09:00:00", "17:00:00");
    Shift("A2", "09:00:00", "17:00:00");
    Shift("A3", "17:00:00", "02:00:00");  // over midnight
    Shift("A4", "09:00:00", "17:00:00");
    Shift("A5", "09:00:00", "17:00:00");
    Job("1", "A1", "2024-05-10 18:30:00");  // after his shift
    Job("2", "A2", "2024-05-10 16:50:00");  // within it, running on
    Job("3", "A3", "2024-05-11 01:10:00");  // within the night shift
    Job("4", "A4", "2024-05-10 08:30:00", true);  // over: no running job
    Job("5", "A5", "2024-05-10 18:40:00", true);

    TWorkerQueueRuleClient client;
    // Only for a shop that counts overtime from the start time.
    EXPECT_FALSE(client.UpdateWorkerOverTimeByStartDateTime("001"));
    EXPECT_EQ(Column("F_ISOVERTIME", {"A1", "A2", "A3", "A4", "A5"}), "0 0 0 0 0");
    Parameter("IsOverTimeByStartDateTime", "1");
    EXPECT_TRUE(client.UpdateWorkerOverTimeByStartDateTime("001"));
    EXPECT_EQ(Column("F_ISOVERTIME", {"A1", "A2", "A3", "A4", "A5"}), "1 0 0 0 0");
    EXPECT_FALSE(client.UpdateWorkerOverTimeByStartDateTime("001"));  // nothing more to mark
  }

  void TheQueueClosesItsGaps() {
    Technician("A1", "01", "男", "H1", 2);
    Technician("A2", "02", "男", "H1", 5);
    Technician("A3", "03", "女", "H1", 9);
    Technician("A4", "04", "女", "H1", 0);  // not placed: left as it is
    Technician("B1", "11", "男", "H2", 1);
    Technician("B2", "12", "男", "H2", 2);
    TWorkerQueueRuleClient client;
    EXPECT_TRUE(client.UpdateWorkerQueue("001"));
    EXPECT_EQ(Column("F_CURRENTINDEX", {"A1", "A2", "A3", "A4"}), "1 2 3 0");
    EXPECT_EQ(Queue("B1", "H2", "F_CURRENTINDEX"), 1);
    EXPECT_EQ(Queue("B2", "H2", "F_CURRENTINDEX"), 2);
    EXPECT_FALSE(client.UpdateWorkerQueue("001"));
  }

  void FreeTechniciansGoOffDutyWhenTheirShiftIsOver() {
    Technician("A1", "01", "男", "H1", 1);
    Technician("A2", "02", "男", "H1", 2);
    Technician("A3", "03", "女", "H1", 3);
    Technician("A4", "04", "女", "H1", 4, 0, 2);
    Technician("A5", "05", "女", "H1", 5);
    Technician("A6", "06", "女", "H1", 6);
    Shift("A1", "09:00:00", "17:00:00");  // over at 20:00
    Shift("A2", "17:00:00", "02:00:00");  // on duty over midnight
    Shift("A3", "21:00:00", "23:00:00");  // not begun yet (nor at 02:30, before it)
    Shift("A4", "09:00:00", "17:00:00");  // on a job
    Shift("A5", "09:00:00", "17:00:00");
    Sql("UPDATE T_WORKERQUEUE SET F_ISOVERTIME = 1 WHERE F_WORKERID = 'A5'");  // works overtime
    // A6 has no shift.
    TWorkerQueueRuleClient client;
    const char* six[] = {"A1", "A2", "A3", "A4", "A5", "A6"};
    auto states = [&] { return Column("F_WORKERSTATE", {six[0], six[1], six[2], six[3], six[4], six[5]}); };
    EXPECT_FALSE(client.UpdateWorkerByDate(QStringLiteral("20:00:00"), "001"));
    EXPECT_EQ(states(), "1 1 1 2 1 1");  // the shop does not suspend
    Parameter("IsSuspendOffDutyWorker", "1");
    EXPECT_TRUE(client.UpdateWorkerByDate(QStringLiteral("20:00:00"), "001"));
    EXPECT_EQ(states(), "3 1 1 2 1 1");
    EXPECT_TRUE(client.UpdateWorkerByDate(QStringLiteral("02:30:00"), "001"));
    EXPECT_EQ(states(), "3 3 1 2 1 1");
  }
};

TEST_F(QueueJobsTest, OvertimeFollowsTheJobsStartOutsideTheShift) { OvertimeFollowsTheJobsStartOutsideTheShift(); }
TEST_F(QueueJobsTest, TheQueueClosesItsGaps) { TheQueueClosesItsGaps(); }
TEST_F(QueueJobsTest, FreeTechniciansGoOffDutyWhenTheirShiftIsOver) { FreeTechniciansGoOffDutyWhenTheirShiftIsOver(); }

class QueueJobsPgTest : public QueueJobsTest {
 protected:
  static void SetUpTestSuite() { FFixture = new TProxyFixture({}, 8, {}, TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(QueueJobsPgTest, OvertimeFollowsTheJobsStartOutsideTheShift) { OvertimeFollowsTheJobsStartOutsideTheShift(); }
TEST_F(QueueJobsPgTest, TheQueueClosesItsGaps) { TheQueueClosesItsGaps(); }
TEST_F(QueueJobsPgTest, FreeTechniciansGoOffDutyWhenTheirShiftIsOver) { FreeTechniciansGoOffDutyWhenTheirShiftIsOver(); }

}  // namespace
