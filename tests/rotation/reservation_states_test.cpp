// The reserved state of the queue on the in-process server: with the shop
// combining reservations and the queue, the shift update puts technicians
// with a due open reservation into state 6 and takes them out again when
// the reservation is cancelled, its hold time has passed or the shop stops
// combining.
#include "appserver/rules/server_now.h"
#include "proxies/frontdesk/destine_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "tests/rotation/server_fixture.h"

namespace {

class ReservationStatesTest : public RotationServerTest {
 protected:
  void SetUp() override {
    RotationServerTest::SetUp();
    Sql("DELETE FROM T_DESTINE");
    Sql("DELETE FROM T_DESTINEWORKER");
    Sql("DELETE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001'");
    Parameter("IsDestineCombineWorkerQueue", "1");
    Parameter("DestinePresetMinutes", "30");
    Parameter("DestineDelayMinutes", "15");
    SetServerNow([] { return TDateTime::EncodeDateTime(2024, 5, 10, 20, 0, 0); });
  }
  void TearDown() override {
    SetServerNow({});
    Sql("DELETE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001'");
    RotationServerTest::TearDown();
  }
  static void Parameter(const char* id, const char* value) {
    Sql(QStringLiteral("DELETE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001' AND F_ID = '%1'").arg(QLatin1String(id)));
    Sql(QStringLiteral("INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE) VALUES ('%1', '001', '%2')")
            .arg(QLatin1String(id), QLatin1String(value)));
  }
  // A reservation of one technician: start, hold time (or none), state.
  static void Destine(const char* id, const char* worker, const char* start, const char* end = nullptr, int state = 0) {
    static int row = 980000;
    Sql(QStringLiteral("INSERT INTO T_DESTINE (F_ID, F_SHOPID, F_NAME, F_STARTDATETIME, F_ENDDATETIME, "
                       "F_STATE) VALUES ('%1', '001', '客人', '2024-05-10 %2', %3, '%4')")
            .arg(QLatin1String(id), QLatin1String(start),
                 end ? QStringLiteral("'2024-05-10 %1'").arg(QLatin1String(end)) : QStringLiteral("NULL"),
                 state == 0 ? QStringLiteral(u"正常") : state == 1 ? QStringLiteral(u"完成") : QStringLiteral(u"取消")));
    Sql(QStringLiteral("INSERT INTO T_DESTINEWORKER (F_AUTOID, F_DESTINEID, F_WORKERID) VALUES (%1, '%2', '%3')")
            .arg(++row)
            .arg(QLatin1String(id), QLatin1String(worker)));
  }
  static bool ShiftUpdate() { return TWorkerQueueRuleClient().UpdateWorkerByDate(QStringLiteral("20:00:00"), "001"); }
  static QString States() {
    QStringList out;
    for (const char* w : {"A1", "A2", "A3", "A4", "A5", "A6", "A7"}) out << QString::number(Queue(w, "H1", "F_WORKERSTATE"));
    return out.join(u' ');
  }
};

TEST_F(ReservationStatesTest, DueReservationsHoldTheirTechniciansUntilCancelledOrPassed) {
  Technician("A1", "01", "男", "H1", 1);
  Technician("A2", "02", "男", "H1", 2);
  Technician("A3", "03", "女", "H1", 3);
  Technician("A4", "04", "女", "H1", 4, 0, 2);
  Technician("A5", "05", "男", "H1", 5, 0, 6);
  Technician("A6", "06", "男", "H1", 6);
  Technician("A7", "07", "女", "H1", 7);
  Destine("R1", "A1", "20:20:00");                       // within the 30 preset minutes
  Destine("R2", "A2", "20:40:00");                       // not yet due
  Destine("R3", "A3", "19:50:00");                       // held 15 minutes after its start
  Destine("R4", "A4", "20:10:00");                       // due, but he is on a job
  Destine("R5", "A5", "20:10:00", nullptr, 2);           // cancelled
  Destine("R6", "A6", "19:30:00");                       // hold time passed at 19:45
  Destine("R7", "A7", "19:00:00", "20:30:00");           // held to its own hold time
  EXPECT_TRUE(ShiftUpdate());
  EXPECT_EQ(States(), "6 1 6 2 1 1 6");
  EXPECT_FALSE(ShiftUpdate());  // nothing more to change

  // Cancelling frees him at the next update, a passed hold time likewise;
  // ten minutes later 02's reservation is due.
  QString message;
  ASSERT_TRUE(TDestineRuleClient().UpdateState(QStringLiteral("R1"), QStringLiteral("取消"), message));
  SetServerNow([] { return TDateTime::EncodeDateTime(2024, 5, 10, 20, 10, 0); });
  EXPECT_TRUE(TWorkerQueueRuleClient().UpdateWorkerByDate(QStringLiteral("20:10:00"), "001"));
  EXPECT_EQ(States(), "1 6 1 2 1 1 6");

  // A shop that stops combining has nobody reserved.
  Parameter("IsDestineCombineWorkerQueue", "0");
  EXPECT_TRUE(ShiftUpdate());
  EXPECT_EQ(States(), "1 1 1 2 1 1 1");
}

TEST_F(ReservationStatesTest, AReservedTechnicianOnAStartedLineIsOnAJob) {
  Technician("A1", "01", "男", "H1", 1);
  Destine("R1", "A1", "20:00:00");
  ASSERT_TRUE(ShiftUpdate());
  ASSERT_EQ(Queue("A1", "H1", "F_WORKERSTATE"), 6);
  for (const char* t : {"T_RECEIVE", "T_CONSUME", "T_CONSUMEWORKER"}) Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
  Sql("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_STATE) VALUES ('B1', '001', '正常')");
  Sql("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STARTDATETIME) VALUES ('L1', 'B1', 'G1', '2024-05-10 20:00:00')");
  Sql("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID) "
      "VALUES ('W1', 'L1', 'B1', 'H1', 'A1')");
  EXPECT_TRUE(TWorkerQueueRuleClient().UpdateState("001"));
  EXPECT_EQ(Queue("A1", "H1", "F_WORKERSTATE"), 2);
  for (const char* t : {"T_RECEIVE", "T_CONSUME", "T_CONSUMEWORKER"}) Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

}  // namespace
