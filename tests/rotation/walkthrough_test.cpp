// Automatic pre-dispatch against the in-process server: a technician who
// came off his clock takes the next waiting slot that fits him, the batch
// form fills the first bill's slots from the queue, and a failed save
// leaves the slot waiting with nobody told.
#include "rotation/dispatch/walkthrough_dispatch.h"

#include "appserver/rules/server_now.h"
#include "platform/client_data_set.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "tests/rotation/server_fixture.h"
#include "tests/support/table_fill.h"
#include "tests/support/refused_writes.h"

namespace {

// Sets up open bills with waiting slots in a test database, runs the single or the batch form of
// TWalkthroughDispatch, and reads back who holds each slot. A slot is waiting while its F_WORKERID
// holds a word for the wanted sex (男, 女, 随意) and is taken once that field holds a technician's ID.
// SetUp empties the bill tables, adds one service and two rooms, and puts a recorder in place of
// the clock message sender. The helpers Slot, Check, Batch and Holder then do the inserting,
// running and reading. Each scenario is one member function that two fixtures call, one of them
// for PostgreSQL.
class WalkthroughTest : public RotationServerTest {
 protected:
  void SetUp() override {
    RotationServerTest::SetUp();
    // Told is compared as a whole list, so a message left over from an earlier test would break
    // the comparison.
    TWorkerQueueStatisticsRule::DropPendingClockMessages();
    // The tests use the same bill and slot IDs again and count rows, so each starts from empty
    // tables.
    for (const char* t : {"T_RECEIVE", "T_GOODS", "T_CONSUME", "T_CONSUMEWORKER", "T_ROOM", "T_DONTWORKER",
                          "T_WORKERQUEUESHOPSTATE"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Sql("INSERT INTO T_GOODS (F_ID, F_NAME, F_STARTTIMES, F_TURNTIME, F_ISOVERTIME) VALUES ('G1', '足浴', 60, 1, 1)");
    // The expected messages name the room by F_SHOWID: a slot in RM1 reads as room 101, not RM1.
    Sql("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_SHOPID) VALUES ('RM1', '101', '001')");
    Sql("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_SHOPID) VALUES ('RM2', '102', '001')");
    // The service is held twice, as a database row and in the client table that Check and Batch
    // pass to the dispatch. ID and name must agree in both, since the messages end with 足浴.
    TClientDataSet goods;
    FillTable(&goods, {{"F_ID", ftString}, {"F_NAME", ftString}, {"F_STARTTIMES", ftInteger}, {"F_ISOVERTIME", ftInteger},
                       {"F_HEADSHIPTRAIT", ftInteger}},
              {{"G1", "足浴", 60, 1, 0}});
    FModule.cdsVGoods()->SetData(goods.Data());
    ShopParameter.IsUseWalkthrough = ShopParameter.IsAutoRedeploymentWalkthrough = true;
    // The lambda keeps a pointer to this test object. Each message becomes one entry such as
    // A1/排钟, in the order of sending.
    TWorkerQueueStatisticsRule::SetClockMessageSender(
        [this](const TWorkerClockMessage& m) { Told << m.WorkerID + u'/' + m.ClockLabel; });
  }
  // The sender is cleared before the base class is torn down, as its lambda would otherwise
  // outlive the test object it points to.
  void TearDown() override {
    TWorkerQueueStatisticsRule::SetClockMessageSender(nullptr);
    RotationServerTest::TearDown();
  }
  // A waiting slot of a not-started line on an open bill (made on first use).
  static void Slot(const char* bill, const char* room, const char* id, const char* word, const char* headShip,
                   int walkthrough, const char* entered, int isStop = 0) {
    // The bill is inserted only if its ID is new, so two calls for B3 give one bill with two
    // slots. Room and time come from the first call; a later call with another room would not
    // change the bill.
    Sql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_DATETIME, F_STATE) SELECT '%1', '001', '%2', "
                       "'%3', '正常' WHERE NOT EXISTS (SELECT 1 FROM T_RECEIVE WHERE F_ID = '%1')")
            .arg(QLatin1String(bill), QLatin1String(room), QLatin1String(entered)));
    // The line's ID is the slot's ID with an L before it, so slot W2 hangs on line LW2.
    // F_WORKERDEDUCT starts with the same word as the slot, for example 男足疗100%, so a test can see
    // that word give way to the job number.
    Sql(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_AMOUNT, F_STATE, F_ENTERDATETIME, "
                       "F_WORKERDEDUCT) VALUES ('L%1', '%2', 'G1', 1, '正常', '%3', '%4足疗100%')")
            .arg(QLatin1String(id), QLatin1String(bill), QLatin1String(entered), QString::fromUtf8(word)));
    // The first arg call fills %1 to %5 in one pass, both uses of %1 included. The two numbers
    // then fill %6 and %7 in that order, so the calls must not be swapped.
    Sql(QStringLiteral("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, F_ISNAMED, "
                       "F_ENTERDATETIME, F_WALKTHROUGHINDEX, F_ISSTOPWALKTHROUGH) VALUES ('%1', 'L%1', '%2', '%3', '%4', "
                       "0, '%5', %6, %7)")
            .arg(QLatin1String(id), QLatin1String(bill), QLatin1String(headShip), QString::fromUtf8(word),
                 QLatin1String(entered))
            .arg(walkthrough)
            .arg(isStop));
  }
  // Gives a technician's ID for a filled slot and the sex word for one still waiting.
  static QString Holder(const char* id) {
    return Value(QStringLiteral("SELECT F_WORKERID FROM T_CONSUMEWORKER WHERE F_ID = '%1'").arg(QLatin1String(id)));
  }
  // True does not mean that a slot was given: a technician who may not be sent also yields true,
  // with an empty log. Read Holder or the log to tell the two apart.
  bool Check(const char* worker, QString& show, QString& log) {
    return TWalkthroughDispatch::CheckNextWorkByWalkthrough(QLatin1String(worker), show, log, FModule.cdsVGoods(),
                                                            FModule.cdsWorkerNameList(), FModule.cdsHeadShipMixed(),
                                                            FModule.cdsRoom(), FModule.cdsHeadShip());
  }
  // This form reports through its text alone, so success and failure differ only in what the log
  // says.
  QString Batch() {
    QString log;
    TWalkthroughDispatch::AutoNextWorkByReceive(log, FModule.cdsVGoods(), FModule.cdsWorkerNameList(),
                                                FModule.cdsHeadShipMixed(), FModule.cdsRoom(), FModule.cdsHeadShip());
    return log;
  }

  QStringList Told;

 protected:
  // Walked on SQLite and on PostgreSQL.
  void AFreeTechnicianTakesTheFirstSlotOfHisSexAndIsToldAfterTheSave();
  void NobodyIsPreDispatchedToHimselfWhileSuspendedStoppedReservedOrPaused();
  void AFailedSaveLeavesTheSlotWaitingAndTellsNobody();
  void ByQueuePositionEachSlotGetsTheNextFreeTechnicianOfItsJobTitle();
  void TheBatchFormLeavesOutStoppedJobTitlesAndHeldBackRows();
};
using WalkthroughOnPostgres = ShopServerOnPostgres<WalkthroughTest>;

// Three slots compete for one man. W1 comes first but wants a woman, W2 fits, and W3 would fit as
// well but stays, because one call fills one slot.
void WalkthroughTest::AFreeTechnicianTakesTheFirstSlotOfHisSexAndIsToldAfterTheSave() {
  // Six digits are needed here: with a two-digit number the cut to four characters in the log
  // would not show.
  Technician("A1", "123456", "男", "H1", 1);
  ShopParameter.WorkerIDDefaultLength = 4;
  Slot("B1", "RM1", "W1", "女", "H1", 50, "2024-05-10 19:00:00");
  Slot("B2", "RM1", "W2", "男", "H1", 100, "2024-05-10 19:10:00");
  Slot("B3", "RM2", "W3", "随意", "H1", 200, "2024-05-10 19:20:00");
  QString show, log;
  ASSERT_TRUE(Check("A1", show, log)) << show.toStdString();
  // The first slot for a man takes him, one slot only.
  EXPECT_EQ(Holder("W2"), "A1");
  EXPECT_EQ(Holder("W1"), QStringLiteral("女"));
  EXPECT_EQ(Holder("W3"), QStringLiteral("随意"));
  // The bill line gets the full job number; only the log text is shortened.
  EXPECT_EQ(Value("SELECT F_WORKERDEDUCT FROM T_CONSUME WHERE F_ID = 'LW2'"), QStringLiteral("123456足疗100%"));
  // The slot was made with 100; taking it sets the number back to 0.
  EXPECT_EQ(Value("SELECT F_WALKTHROUGHINDEX FROM T_CONSUMEWORKER WHERE F_ID = 'W2'"), "0");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERQUEUESTATISTICS WHERE F_WORKERID = 'A1' AND F_CONSUMEWORKERID = 'W2'"), "1");
  EXPECT_EQ(Value("SELECT F_USERID FROM T_WORKERQUEUESTATISTICS WHERE F_WORKERID = 'A1'"), QStringLiteral("沐铃匣"));
  EXPECT_EQ(Queue("A1", "H1", "F_ISWORK"), 1);
  // Told once saved: the clock and the pre-dispatch, never the slot word.
  EXPECT_EQ(Told, (QStringList{QStringLiteral("A1/排钟"), QStringLiteral("A1/自动预排-排钟")}));
  // The log cuts the job number to its last four characters.
  EXPECT_EQ(log, QStringLiteral("【技师:3456】  自动预排:请3456号到101房间排钟做足浴"));
  EXPECT_EQ(show, QStringLiteral("下钟成功, 请您到101 房间排钟做足浴"));
}
// TEST_F derives its own class from the fixture, which lets it call the protected body. The same
// body then runs unchanged for the second database.
TEST_F(WalkthroughTest, AFreeTechnicianTakesTheFirstSlotOfHisSexAndIsToldAfterTheSave) { AFreeTechnicianTakesTheFirstSlotOfHisSexAndIsToldAfterTheSave(); }
TEST_F(WalkthroughOnPostgres, AFreeTechnicianTakesTheFirstSlotOfHisSexAndIsToldAfterTheSave) { AFreeTechnicianTakesTheFirstSlotOfHisSexAndIsToldAfterTheSave(); }

// The one slot W1 stays open through four situations, each of which must leave it alone. Told is
// not cleared in between, so the check at the end covers all four.
void WalkthroughTest::NobodyIsPreDispatchedToHimselfWhileSuspendedStoppedReservedOrPaused() {
  Slot("B1", "RM1", "W1", "男", "H1", 100, "2024-05-10 19:00:00");
  for (const int state : {3, 4}) {
    SCOPED_TRACE(state);
    // A1 is entered anew on each pass, so his old queue row goes first and his staff row at the
    // end of the pass.
    Sql("DELETE FROM T_WORKERQUEUE");
    Technician("A1", "01", "男", "H1", 1, 0, state);
    QString show, log;
    EXPECT_TRUE(Check("A1", show, log));
    EXPECT_EQ(Holder("W1"), QStringLiteral("男"));
    EXPECT_TRUE(log.isEmpty());
    Sql("DELETE FROM T_WORKER");
  }
  // Reserved: the shift update the rule runs first puts him into state 6.
  Sql("DELETE FROM T_WORKERQUEUE");
  Technician("A1", "01", "男", "H1", 1);
  Sql("DELETE FROM T_DESTINE");
  Sql("DELETE FROM T_DESTINEWORKER");
  Sql("INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE) VALUES ('IsDestineCombineWorkerQueue', '001', '1')");
  // The reservation runs from 19:50 to 20:30 and the server clock is set to 20:00, so A1 is inside
  // it when the rule runs.
  Sql("INSERT INTO T_DESTINE (F_ID, F_SHOPID, F_NAME, F_STARTDATETIME, F_ENDDATETIME, F_STATE) "
      "VALUES ('R1', '001', '客人', '2024-05-10 19:50:00', '2024-05-10 20:30:00', '正常')");
  Sql("INSERT INTO T_DESTINEWORKER (F_AUTOID, F_DESTINEID, F_WORKERID) VALUES (970001, 'R1', 'A1')");
  SetServerNow([] { return TDateTime::EncodeDateTime(2024, 5, 10, 20, 0, 0); });
  {
    QString show, log;
    EXPECT_TRUE(Check("A1", show, log));
  }
  // The clock override and the reservation rows must be gone before the next case. Otherwise A1
  // could be passed over for his reservation and the pause would not be tested.
  SetServerNow({});
  Sql("DELETE FROM T_DESTINE");
  Sql("DELETE FROM T_DESTINEWORKER");
  Sql("DELETE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001'");
  EXPECT_EQ(Queue("A1", "H1", "F_WORKERSTATE"), 6);
  EXPECT_EQ(Holder("W1"), QStringLiteral("男"));
  // Free, but automatic dispatch is paused for the shop.
  Sql("DELETE FROM T_WORKERQUEUE");
  Sql("DELETE FROM T_WORKER");
  Technician("A1", "01", "男", "H1", 1);
  // A1 is free again and W1 suits him, so the shop's pause is what keeps the slot open.
  Sql("INSERT INTO T_WORKERQUEUESHOPSTATE (F_SHOPID, F_ISSTOPAUTODISPATCH) VALUES ('001', 1)");
  QString show, log;
  EXPECT_TRUE(Check("A1", show, log));
  EXPECT_EQ(Holder("W1"), QStringLiteral("男"));
  EXPECT_TRUE(Told.isEmpty());
}
TEST_F(WalkthroughTest, NobodyIsPreDispatchedToHimselfWhileSuspendedStoppedReservedOrPaused) { NobodyIsPreDispatchedToHimselfWhileSuspendedStoppedReservedOrPaused(); }
TEST_F(WalkthroughOnPostgres, NobodyIsPreDispatchedToHimselfWhileSuspendedStoppedReservedOrPaused) { NobodyIsPreDispatchedToHimselfWhileSuspendedStoppedReservedOrPaused(); }

void WalkthroughTest::AFailedSaveLeavesTheSlotWaitingAndTellsNobody() {
  Technician("A1", "01", "男", "H1", 1);
  Slot("B1", "RM1", "W1", "男", "H1", 100, "2024-05-10 19:00:00");
  // The refusal covers updates of the slot table and starts only once the slot is in place; it
  // lasts as long as this object lives.
  TRefusedWrites refused(FFixture->Server().Database(), QStringLiteral("T_CONSUMEWORKER"), QStringLiteral("UPDATE"));
  QString show, log;
  EXPECT_FALSE(Check("A1", show, log));
  EXPECT_EQ(show, QStringLiteral("【技师:01】  技师预排-失败:保存数据失败"));
  // The user gets the short text. The log repeats it, then adds a space and the database's own
  // reason.
  EXPECT_TRUE(log.startsWith(show + u' ')) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("refused"))) << log.toStdString();
  EXPECT_EQ(Holder("W1"), QStringLiteral("男"));
  // The save is all or nothing: with the slot refused, neither the turn record nor the work mark
  // on the queue row may remain.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERQUEUESTATISTICS"), "0");
  EXPECT_EQ(Queue("A1", "H1", "F_ISWORK"), 0);
  EXPECT_TRUE(Told.isEmpty());
}
TEST_F(WalkthroughTest, AFailedSaveLeavesTheSlotWaitingAndTellsNobody) { AFailedSaveLeavesTheSlotWaitingAndTellsNobody(); }
TEST_F(WalkthroughOnPostgres, AFailedSaveLeavesTheSlotWaitingAndTellsNobody) { AFailedSaveLeavesTheSlotWaitingAndTellsNobody(); }

// In this mode a call for A1 also serves those ahead of him: A4 takes W1, A1 takes W2, and A3
// takes W3 in the other job title.
void WalkthroughTest::ByQueuePositionEachSlotGetsTheNextFreeTechnicianOfItsJobTitle() {
  ShopParameter.IsWalkthroughByWorkerIndex = true;
  // A4 stands first in the queue despite the higher job number, so an order by number would give
  // W1 to A1 and fail.
  Technician("A4", "04", "男", "H1", 1);
  Technician("A1", "01", "男", "H1", 2);
  Technician("A3", "03", "男", "H2", 1);
  Slot("B1", "RM1", "W1", "男", "H1", 100, "2024-05-10 19:00:00");
  Slot("B1", "RM1", "W2", "男", "H1", 200, "2024-05-10 19:00:00");
  Slot("B2", "RM2", "W3", "随意", "H2", 300, "2024-05-10 19:10:00");
  Slot("B2", "RM2", "W4", "男", "H1", 400, "2024-05-10 19:10:00");
  QString show, log;
  ASSERT_TRUE(Check("A1", show, log)) << show.toStdString();
  // The head of the queue first; one given a line is not given another;
  // once the free technician has his slot, his job title is done.
  EXPECT_EQ(Holder("W1"), "A4");
  EXPECT_EQ(Holder("W2"), "A1");
  EXPECT_EQ(Holder("W3"), "A3");
  EXPECT_EQ(Holder("W4"), QStringLiteral("男"));
  EXPECT_EQ(log.count(QStringLiteral("自动预排:")), 3);
}
TEST_F(WalkthroughTest, ByQueuePositionEachSlotGetsTheNextFreeTechnicianOfItsJobTitle) { ByQueuePositionEachSlotGetsTheNextFreeTechnicianOfItsJobTitle(); }
TEST_F(WalkthroughOnPostgres, ByQueuePositionEachSlotGetsTheNextFreeTechnicianOfItsJobTitle) { ByQueuePositionEachSlotGetsTheNextFreeTechnicianOfItsJobTitle(); }

// The batch form leaves out the job titles of StopAutoDispatchHeadShipIds
// and held-back rows, as the single form does, and fills the first bill
// that keeps a slot.
void WalkthroughTest::TheBatchFormLeavesOutStoppedJobTitlesAndHeldBackRows() {
  // H2 is stopped, which leaves bill B1 without a usable slot. B2 drops out through its held-back
  // row, so B3 is the first bill with something to fill, and there only W4 counts.
  ShopParameter.StopAutoDispatchHeadShipIds = QStringLiteral("H2");
  Technician("A1", "01", "男", "H1", 1);
  Technician("A3", "03", "男", "H2", 1);
  Slot("B1", "RM1", "W1", "男", "H2", 100, "2024-05-10 18:00:00");
  Slot("B2", "RM2", "W2", "男", "H1", 200, "2024-05-10 18:30:00", 1);
  Slot("B3", "RM1", "W3", "随意", "H2", 300, "2024-05-10 19:00:00");
  Slot("B3", "RM1", "W4", "男", "H1", 400, "2024-05-10 19:00:00");
  const QString log = Batch();
  EXPECT_EQ(Holder("W1"), QStringLiteral("男"));
  EXPECT_EQ(Holder("W2"), QStringLiteral("男"));
  EXPECT_EQ(Holder("W3"), QStringLiteral("随意"));
  EXPECT_EQ(Holder("W4"), "A1");
  EXPECT_EQ(log, QStringLiteral("【技师:01】  自动预排:请01号到101房间排钟做足浴"));
  EXPECT_EQ(Told, (QStringList{QStringLiteral("A1/排钟"), QStringLiteral("A1/自动预排-排钟")}));
  // Sent to room 101, he is on a job until that line is over.
  EXPECT_EQ(Queue("A1", "H1", "F_WORKERSTATE"), 2);

  // A failed save ends the run with its text in the log only.
  Sql("UPDATE T_CONSUMEWORKER SET F_WORKERID = '男' WHERE F_ID = 'W4'");
  // W4 was just put back to waiting by hand, but A1 still counts as on a job. Without this update
  // the batch would have nobody to send and would not reach the failing save.
  ASSERT_TRUE(TWorkerQueueRuleClient().UpdateState(QStringLiteral("001")));
  // Must come after the hand-made update of W4, which touches the same table and would be refused
  // too.
  TRefusedWrites refused(FFixture->Server().Database(), QStringLiteral("T_CONSUMEWORKER"), QStringLiteral("UPDATE"));
  const QString failed = Batch();
  // Unlike the single form, this text carries no technician prefix.
  EXPECT_TRUE(failed.startsWith(QStringLiteral("自动预排-失败:保存数据失败 "))) << failed.toStdString();
  EXPECT_EQ(Holder("W4"), QStringLiteral("男"));
}
TEST_F(WalkthroughTest, TheBatchFormLeavesOutStoppedJobTitlesAndHeldBackRows) { TheBatchFormLeavesOutStoppedJobTitlesAndHeldBackRows(); }
TEST_F(WalkthroughOnPostgres, TheBatchFormLeavesOutStoppedJobTitlesAndHeldBackRows) { TheBatchFormLeavesOutStoppedJobTitlesAndHeldBackRows(); }

}  // namespace
