// Dispatch against the in-process server: two technicians dispatched to a
// room in one save, entered on their lines, one of them changed on the
// running service; the bill, lines, statistics and queue as stored, the main
// roads on SQLite and on PostgreSQL.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QListWidget>
#include <QApplication>

#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/consume_save.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "roomboard/room_state_form.h"
#include "rotation/dispatch/dispatch_form.h"
#include "rotation/dispatch/change_worker_form.h"
#include "rotation/dispatch/change_worker_rules.h"
#include "rotation/dispatch/dispatch_rules.h"
#include "rotation/dispatch/dispatch_save.h"
#include "rotation/dispatch/smart_dispatch_rules.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "tests/rotation/server_fixture.h"
#include "tests/support/table_fill.h"
#include "tests/support/window_keys.h"

namespace {

class DispatchServerTest : public RotationServerTest {
 protected:
  void SetUp() override {
    RotationServerTest::SetUp();
    TWorkerQueueStatisticsRule::DropPendingClockMessages();
    for (const char* t : {"T_RECEIVE", "T_GOODS", "T_CONSUME", "T_CONSUMEWORKER", "T_HANDBRAND", "T_ROOM"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Sql("INSERT INTO T_GOODS (F_ID, F_NAME, F_STARTTIMES, F_TURNTIME, F_ISOVERTIME) VALUES ('G1', '足浴', 60, 1, 1)");
    Sql("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_SHOPID) VALUES ('RM1', '101', '001')");
    Sql("INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID) VALUES ('HB1', '8001', '001')");
    Technician("A1", "01", "女", "H1", 1);
    Technician("A2", "02", "男", "H1", 2);
    Technician("A3", "03", "女", "H1", 3);
    TClientDataSet goods, details;
    FillTable(&goods, {{"F_ID", ftString}, {"F_NAME", ftString}, {"F_PRICE", ftFloat}, {"F_STARTTIMES", ftInteger},
                       {"F_ISOVERTIME", ftInteger}, {"F_HEADSHIPTRAIT", ftInteger}, {"F_ISINPUTDEDUCT", ftInteger}},
              {{"G1", "足浴", 98.0, 60, 1, 0, 0}});
    FModule.cdsVGoods()->SetData(goods.Data());
    FillTable(&details, {{"F_AUTOID", ftString}, {"F_GoodsID", ftString}, {"F_HEADSHIPID", ftString},
                         {"F_MONEYFACTOR", ftFloat}, {"F_DEDUCT", ftFloat}, {"F_DEDUCTTYPE", ftString}},
              {{"1", "G1", "H1", 100.0, 20.0, "%"}});
    FModule.cdsVGoodsDeductDetailIsSale()->SetData(details.Data());
    TWorkerQueueStatisticsRule::SetClockMessageSender([this](const TWorkerClockMessage& m) { Messages.push_back(m); });
  }
  void TearDown() override {
    TWorkerQueueStatisticsRule::SetClockMessageSender(nullptr);
    RotationServerTest::TearDown();
  }
  // The board's queue copy and consumption copy as it reads them.
  void ReadBoard() {
    TWorkerQueueRuleClient q;
    QueueView.SetData(q.GetVByShopID(QStringLiteral("001"), false));
    TConsumeRuleClient c;
    ConsumeView.SetData(c.GetVConsumeNotCheckOut(QStringLiteral("001"), QString()));
  }
  TDispatchSources Sources() {
    TDispatchSources s;
    s.Queue = &QueueView;
    s.FixedQueue = &QueueView;
    s.DynamicQueue = &QueueView;
    s.Selection = &Selection;
    s.Workers = FModule.cdsWorkerNameList();
    s.Goods = FModule.cdsVGoods();
    return s;
  }
  static QString Column(const QString& sql) { return Value(sql); }
  // The typed technicians dispatched to room 101 (and a hand tag), started.
  void DispatchTyped(const char* typed, const char* handBrand = "") {
    ReadBoard();
    TDispatchSelection selection(Sources());
    ASSERT_TRUE(selection.CheckInputWorkers("H1", typed).Ok);
    TDispatchBill bill;
    bill.RoomID = "RM1";
    bill.HandBrandID = handBrand;
    bill.GoodsID = "G1";
    bill.StartTime = "19:50";
    ASSERT_TRUE(TDispatchSave::Save(bill, Selection).Ok);
  }

  TClientDataSet QueueView, ConsumeView, Selection;
  std::vector<TWorkerClockMessage> Messages;

  // One woman from the head of the queue dispatched to a room, not
  // started; the job number taken.
  QString DispatchWoman(const char* room, QString& oReceiveID) {
    ReadBoard();
    Selection.Close();
    TDispatchSelection selection(Sources());
    TDispatchProposal p;
    p.HeadShipID = "H1";
    p.HeadShipName = QStringLiteral(u"足疗");
    p.Female = 1;
    p.GoodsID = "G1";
    p.WithSex = true;
    const TDispatchProposalResult proposed = selection.Propose(p);
    EXPECT_TRUE(proposed.Ok);
    TDispatchBill bill;
    bill.RoomID = room;
    bill.GoodsID = "G1";
    Selection.SetFiltered(false);
    const TDispatchSaveResult saved = TDispatchSave::Save(bill, Selection);
    EXPECT_TRUE(saved.Ok) << saved.Message.toStdString();
    oReceiveID = saved.ReceiveID;
    return proposed.AutoNumbers;
  }
  static QString WorkCount() {
    QString free, work, rest, leave, stop, destine, nearEnd;
    TWorkerQueueRuleClient().GetWorkerCount(QStringLiteral("001"), free, work, rest, leave, stop, destine, nearEnd);
    return work;
  }
  static QString LineOf(const char* worker) {
    return Value(QStringLiteral("SELECT F_CONSUMEID FROM T_CONSUMEWORKER WHERE F_WORKERID = '%1'").arg(QLatin1String(worker)));
  }
  // The board's 起钟 or 下钟 of the technician's line, then the states.
  static void Clock(const char* worker, bool start) {
    QString message;
    ASSERT_TRUE(TConsumeRuleClient().UpdateTimeByAutoIdList(u'\'' + LineOf(worker) + u'\'', QLatin1String(worker), start,
                                                            false, message))
        << message.toStdString();
    ASSERT_TRUE(TWorkerQueueRuleClient().UpdateState(QStringLiteral("001")));
  }
  // The job title's queue in its present order.
  static QString Order(const char* headShip = "H1") {
    QSqlQuery q = FFixture->Server().Database().Exec(
        QStringLiteral("SELECT F_WORKERID FROM T_WORKERQUEUE WHERE F_HEADSHIPID = '%1' ORDER BY F_CURRENTINDEX")
            .arg(QLatin1String(headShip)),
        {});
    QStringList ids;
    while (q.next()) ids << q.value(0).toString();
    return ids.join(u' ');
  }
  // The typed technicians sent to a room, not started.
  void SendTyped(const char* room, const char* typed) {
    ReadBoard();
    Selection.Close();
    TDispatchSelection selection(Sources());
    ASSERT_TRUE(selection.CheckInputWorkers("H1", typed).Ok);
    TDispatchBill bill;
    bill.RoomID = room;
    bill.GoodsID = "G1";
    Selection.SetFiltered(false);
    const TDispatchSaveResult saved = TDispatchSave::Save(bill, Selection);
    ASSERT_TRUE(saved.Ok) << saved.Message.toStdString();
  }
  void SentTechnicianIsOnAJobUntilHisLineIsOver();
  void SentTechnicianGoesBehindTheLast();
  void PriorityIsForOneJob();
  void DispatchTwoThenChangeOneOnTheRunningService();
  void PenaltyKeepsTheReturnedTurnAndASlotCountsNone();
  void AFailedSaveLeavesNeitherBillNorLines();
};

// A technician sent to a room is on a job from the save on, started or
// not: the next dispatch takes the next free one, and the board's view
// and counts show him on a job; he is free again once his line is over. A
// named request from the room bell leaves its technician free until the
// front desk confirms it; on a named line his clock state is 点钟.
void DispatchServerTest::SentTechnicianIsOnAJobUntilHisLineIsOver() {
  Sql("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_SHOPID) VALUES ('RM2', '102', '001')");
  QString first, second;
  EXPECT_EQ(DispatchWoman("RM1", first), "01");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_CONSUME WHERE F_STARTDATETIME IS NULL"), "1");
  EXPECT_EQ(Queue("A1", "H1", "F_WORKERSTATE"), 2);
  EXPECT_EQ(WorkCount(), "1");
  EXPECT_EQ(DispatchWoman("RM2", second), "03");
  ReadBoard();
  ASSERT_TRUE(QueueView.Locate(QStringLiteral("F_WORKERID"), Variant(QStringLiteral("A1"))));
  EXPECT_EQ(QueueView.FieldByName(QStringLiteral("F_WORKERSTATE"))->AsInteger(), 2);
  EXPECT_EQ(WorkCount(), "2");
  // 01 starts and ends her clock: free again; 03 has not started.
  Clock("A1", true);
  EXPECT_EQ(Queue("A1", "H1", "F_WORKERSTATE"), 2);
  Clock("A1", false);
  EXPECT_EQ(Queue("A1", "H1", "F_WORKERSTATE"), 1);
  EXPECT_EQ(Queue("A3", "H1", "F_WORKERSTATE"), 2);

  // The guest of 102 asks for 02 by name from the room bell.
  Sql("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_AMOUNT, F_STATE, F_ENTERDATETIME, F_USERID) VALUES "
      "('BELL1', '" + second + "', 'G1', 1, '正常', '2024-05-10 19:55:00.000', '沐铃匣1')");
  Sql("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, F_ISNAMED, F_MONEYFACTOR, "
      "F_DEDUCTFACTOR, F_DEDUCTTYPE) VALUES ('BELLW1', 'BELL1', '" + second + "', 'H1', 'A2', 1, 100, 0, '%')");
  ASSERT_TRUE(TWorkerQueueRuleClient().UpdateState(QStringLiteral("001")));
  EXPECT_EQ(Queue("A2", "H1", "F_WORKERSTATE"), 1);
  // Confirmed with a manager's card: on his way to 102.
  Sql("UPDATE T_WORKER SET F_CARDID = 'K1', F_POPEDOMVALUE = '66666' WHERE F_ARCHIVESID = 'A3'");
  QString message;
  ASSERT_TRUE(TConsumeRuleClient().ConfirmConsumeOperatorByCard("BELL1", "K1", "admin", message)) << message.toStdString();
  ASSERT_TRUE(TWorkerQueueRuleClient().UpdateState(QStringLiteral("001")));
  EXPECT_EQ(Queue("A2", "H1", "F_WORKERSTATE"), 2);
  // On a named clock (the queue shows 点), 排钟 again once it is over.
  EXPECT_EQ(Queue("A2", "H1", "F_QUEUESTATE"), 3);
  EXPECT_EQ(Queue("A3", "H1", "F_QUEUESTATE"), 2);
  Clock("A2", true);
  Clock("A2", false);
  EXPECT_EQ(Queue("A2", "H1", "F_WORKERSTATE"), 1);
  EXPECT_EQ(Queue("A2", "H1", "F_QUEUESTATE"), 2);
}

TEST_F(DispatchServerTest, ASentTechnicianIsOnAJobUntilHisLineIsOver) { SentTechnicianIsOnAJobUntilHisLineIsOver(); }

// The rotation: a technician sent to a job takes the last place of his job
// title's queue, so the next dispatch takes the one who has waited
// longest, not the one back from his job; a named job of a title whose
// named clocks keep the place (点钟不动牌) leaves him where he stands; a
// shop without the queue keeps its order.
void DispatchServerTest::SentTechnicianGoesBehindTheLast() {
  for (const char* room : {"('RM2', '102', '001')", "('RM3', '103', '001')", "('RM4', '104', '001')"})
    Sql(QStringLiteral("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_SHOPID) VALUES %1").arg(QLatin1String(room)));
  Technician("B1", "11", "女", "H2", 1);
  QString bill;
  EXPECT_EQ(DispatchWoman("RM1", bill), "01");
  EXPECT_EQ(Order(), "A2 A3 A1");
  Clock("A1", true);
  Clock("A1", false);
  EXPECT_EQ(Order(), "A2 A3 A1");
  EXPECT_EQ(DispatchWoman("RM2", bill), "03");
  EXPECT_EQ(Order(), "A2 A1 A3");
  EXPECT_EQ(Order("H2"), "B1");
  // Named: 02 moves under a title that moves named clocks, and keeps his
  // place under one that does not.
  SendTyped("RM3", "01+");
  EXPECT_EQ(Order(), "A2 A3 A1");
  Sql("UPDATE T_HEADSHIP SET F_ISNAMEDSTOP = 1 WHERE F_ID = 'H1'");
  SendTyped("RM4", "02+");
  EXPECT_EQ(Order(), "A2 A3 A1");
  EXPECT_EQ(Queue("A2", "H1", "F_WORKERSTATE"), 2);
  // Without the queue the order stays as it is.
  Clock("A2", true);
  Clock("A2", false);
  Sql("UPDATE T_HEADSHIP SET F_ISNAMEDSTOP = 0 WHERE F_ID = 'H1'");
  QueueOnServer(false);
  SendTyped("RM4", "02");
  EXPECT_EQ(Queue("A2", "H1", "F_WORKERSTATE"), 2);
  EXPECT_EQ(Order(), "A2 A3 A1");
}

TEST_F(DispatchServerTest, ASentTechnicianGoesBehindTheLast) { SentTechnicianGoesBehindTheLast(); }

// 优钟 is for one job: that clock is a priority one and leaves his place,
// the next is not. A
// title that gives priority after a named job (点钟下钟优先) makes the clock
// after a named one a priority clock.
void DispatchServerTest::PriorityIsForOneJob() {
  Sql("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_SHOPID) VALUES ('RM2', '102', '001')");
  ASSERT_TRUE(TWorkerQueueRuleClient().UpdateQueueState("001", "admin", "A1", "H1", "1", 1));
  QString bill;
  EXPECT_EQ(DispatchWoman("RM1", bill), "01");
  EXPECT_EQ(Column("SELECT F_TYPE FROM T_WORKERQUEUESTATISTICS WHERE F_WORKERID = 'A1' AND F_CONSUMEWORKERID IS NOT NULL"),
            QStringLiteral(u"优钟"));
  EXPECT_EQ(Queue("A1", "H1", "F_QUEUESTATE"), 1);
  EXPECT_EQ(Order(), "A1 A2 A3");  // taken out of turn, without a turn: his place stays
  Clock("A1", true);
  Clock("A1", false);
  EXPECT_EQ(Queue("A1", "H1", "F_QUEUESTATE"), 2);

  Sql("UPDATE T_HEADSHIP SET F_ISNAMEDPRIOR = 1 WHERE F_ID = 'H1'");
  SendTyped("RM2", "03+");
  EXPECT_EQ(Queue("A3", "H1", "F_QUEUESTATE"), 3);
  Clock("A3", true);
  EXPECT_EQ(Queue("A3", "H1", "F_QUEUESTATE"), 3);
  Clock("A3", false);
  EXPECT_EQ(Queue("A3", "H1", "F_QUEUESTATE"), 1);
}

TEST_F(DispatchServerTest, APriorityIsForOneJob) { PriorityIsForOneJob(); }

// The same on PostgreSQL.
class DispatchServerPgTest : public DispatchServerTest {
 protected:
  static void SetUpTestSuite() { FFixture = new TProxyFixture({}, 8, {}, TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(DispatchServerPgTest, ASentTechnicianIsOnAJobUntilHisLineIsOver) { SentTechnicianIsOnAJobUntilHisLineIsOver(); }
TEST_F(DispatchServerPgTest, ASentTechnicianGoesBehindTheLast) { SentTechnicianGoesBehindTheLast(); }
TEST_F(DispatchServerPgTest, APriorityIsForOneJob) { PriorityIsForOneJob(); }

void DispatchServerTest::DispatchTwoThenChangeOneOnTheRunningService() {
  ReadBoard();
  // 01 typed, one man from the head of the queue.
  TDispatchSelection selection(Sources());
  TDispatchProposal p;
  p.HeadShipID = "H1";
  p.HeadShipName = QStringLiteral(u"足疗");
  p.TypedWorkers = "01";
  p.Male = 1;
  p.GoodsID = "G1";
  p.WithSex = true;
  const TDispatchProposalResult proposed = selection.Propose(p);
  ASSERT_TRUE(proposed.Ok);
  EXPECT_EQ(proposed.AutoNumbers, "02");

  TDispatchBill bill;
  bill.RoomID = "RM1";
  bill.GoodsID = "G1";
  bill.StartTime = "19:50";
  Selection.SetFiltered(false);
  const TDispatchSaveResult saved = TDispatchSave::Save(bill, Selection);
  ASSERT_TRUE(saved.Ok) << saved.Message.toStdString();
  // One bill with two started lines, each with its technician and text.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ROOMID = 'RM1' AND F_CHECKOUTID IS NULL"), "1");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = '" + saved.ReceiveID +
                   "' AND F_STARTDATETIME IS NOT NULL AND F_GOODSID = 'G1'"),
            "2");
  EXPECT_EQ(Column("SELECT c.F_WORKERDEDUCT FROM T_CONSUME c JOIN T_CONSUMEWORKER w ON w.F_CONSUMEID = c.F_ID "
                   "WHERE w.F_WORKERID = 'A2'"),
            QStringLiteral(u"02足疗100%"));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_CONSUMEWORKER WHERE F_RECEIVEID = '" + saved.ReceiveID + "'"), "2");
  // A statistics row per technician; both now on a job.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_WORKERQUEUESTATISTICS WHERE F_WORKERID IN ('A1', 'A2')"), "2");
  EXPECT_EQ(Queue("A1", "H1", "F_WORKERSTATE"), 2);
  EXPECT_EQ(Queue("A2", "H1", "F_WORKERSTATE"), 2);
  EXPECT_EQ(Queue("A3", "H1", "F_WORKERSTATE"), 1);
  // The queue counts the turn of each (the rotation grid shows it).
  EXPECT_EQ(Queue("A1", "H1", "F_TRUNTIMES"), 1);
  EXPECT_EQ(Queue("A2", "H1", "F_TRUNTIMES"), 1);

  // 02 is changed for the head of the queue on the running line.
  ReadBoard();
  Messages.clear();
  TChangeWorkerSources cs;
  cs.Consume = &ConsumeView;
  cs.FixedQueue = &QueueView;
  cs.Selection = &Selection;
  cs.Workers = FModule.cdsWorkerNameList();
  cs.Goods = FModule.cdsVGoods();
  cs.ShopID = "001";
  TChangeWorker change(cs);
  std::vector<QString> voices;
  change.Effects.Voice = [&](const QString&, const QString& worker, const QString& room, const QString& state,
                             const QString&) { voices.push_back(worker + u'/' + room + u'/' + state); };
  const TChangeSuggestion suggestion = change.SelectReplaceWorker("02", "H1", QStringLiteral(u"随意"));
  ASSERT_TRUE(suggestion.Ok);
  EXPECT_EQ(suggestion.Replacement, "03");
  ASSERT_TRUE(change.ExecuteChangeWorker({"02", "03", "H1", false, false}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_CONSUMEWORKER WHERE F_WORKERID = 'A2'"), "0");
  EXPECT_EQ(Column("SELECT c.F_WORKERDEDUCT FROM T_CONSUME c JOIN T_CONSUMEWORKER w ON w.F_CONSUMEID = c.F_ID "
                   "WHERE w.F_WORKERID = 'A3'"),
            QStringLiteral(u"03足疗100%"));
  EXPECT_EQ(Column("SELECT F_REMARK FROM T_WORKERQUEUESTATISTICS WHERE F_WORKERID = 'A3'"), "02->03");
  EXPECT_EQ(Queue("A2", "H1", "F_WORKERSTATE"), 1);
  EXPECT_EQ(Queue("A3", "H1", "F_WORKERSTATE"), 2);
  // The turn goes with the line: 02 has none left, 03 has it.
  EXPECT_EQ(Queue("A2", "H1", "F_TRUNTIMES"), 0);
  EXPECT_EQ(Queue("A3", "H1", "F_TRUNTIMES"), 1);
  // And the place: 03 goes behind the last, 02 back to the head.
  EXPECT_EQ(Order(), "A2 A1 A3");
  // The clock messages of the new and the returned technician, the voices.
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages[0].WorkerID, "A3");
  EXPECT_EQ(Messages[0].ClockLabel, QStringLiteral(u"排钟"));
  EXPECT_EQ(Messages[0].RoomID, "RM1");
  EXPECT_EQ(Messages[0].GoodsText, QStringLiteral(u"足浴*1"));
  EXPECT_EQ(Messages[1].ClockLabel, QStringLiteral(u"退钟"));
  EXPECT_EQ(voices, (std::vector<QString>{QStringLiteral(u"02/101/退技师"), QStringLiteral(u"03/101/排钟")}));

  // A technician without a running line: the server refuses, nothing moves.
  ReadBoard();
  TChangeWorker again(cs);
  Answers.Answer(ID::OK);
  EXPECT_FALSE(again.ExecuteChangeWorker({"02", "01", "H1", false, false}));
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"技师【02】未上钟，请您输入正确退钟技师！"));
}

void DispatchServerTest::PenaltyKeepsTheReturnedTurnAndASlotCountsNone() {
  ReadBoard();
  Selection.Close();
  TDispatchSelection selection(Sources());
  ASSERT_TRUE(selection.CheckInputWorkers("H1", "01").Ok);
  TDispatchBill bill;
  bill.RoomID = "RM1";
  bill.GoodsID = "G1";
  bill.StartTime = "19:50";
  ASSERT_TRUE(TDispatchSave::Save(bill, Selection).Ok);
  EXPECT_EQ(Order(), "A2 A3 A1");
  ReadBoard();
  TChangeWorkerSources cs;
  cs.Consume = &ConsumeView;
  cs.Selection = &Selection;
  cs.Workers = FModule.cdsWorkerNameList();
  cs.ShopID = "001";
  TChangeWorker change(cs);
  change.Effects = {};
  ASSERT_TRUE(change.ExecuteChangeWorker({"01", QStringLiteral(u"女"), "H1", false, true}));
  // The line waits for a woman; 01 keeps his counted turn as a penalty.
  EXPECT_EQ(Column("SELECT F_WORKERID FROM T_CONSUMEWORKER"), QStringLiteral(u"女"));
  EXPECT_EQ(Column("SELECT F_REMARK FROM T_WORKERQUEUESTATISTICS WHERE F_WORKERID = 'A1'"), QStringLiteral(u"罚钟:01->女"));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_WORKERQUEUESTATISTICS"), "1");
  EXPECT_EQ(Queue("A1", "H1", "F_WORKERSTATE"), 1);
  EXPECT_EQ(Queue("A1", "H1", "F_TRUNTIMES"), 1);
  // ... and the place behind the last.
  EXPECT_EQ(Order(), "A2 A3 A1");
}

void DispatchServerTest::AFailedSaveLeavesNeitherBillNorLines() {
  // The tag is held by an open bill: the new bill is refused, and its lines
  // with it, in the one save.
  Sql("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_HANDBRANDID, F_DATETIME) VALUES ('R0', '001', 'HB1', '2024-05-10 19:00:00.000')");
  ReadBoard();
  TDispatchSelection selection(Sources());
  ASSERT_TRUE(selection.CheckInputWorkers("H1", "01/02").Ok);
  TDispatchBill bill;
  bill.HandBrandID = "HB1";
  bill.GoodsID = "G1";
  const TDispatchSaveResult saved = TDispatchSave::Save(bill, Selection);
  EXPECT_FALSE(saved.Ok);
  EXPECT_FALSE(saved.Message.isEmpty());
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_RECEIVE"), "1");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_CONSUME"), "0");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_WORKERQUEUESTATISTICS"), "0");
  EXPECT_TRUE(Messages.empty());
}

TEST_F(DispatchServerTest, DispatchTwoThenChangeOneOnTheRunningService) { DispatchTwoThenChangeOneOnTheRunningService(); }
TEST_F(DispatchServerPgTest, DispatchTwoThenChangeOneOnTheRunningService) { DispatchTwoThenChangeOneOnTheRunningService(); }
TEST_F(DispatchServerTest, PenaltyKeepsTheReturnedTurnAndASlotCountsNone) { PenaltyKeepsTheReturnedTurnAndASlotCountsNone(); }
TEST_F(DispatchServerPgTest, PenaltyKeepsTheReturnedTurnAndASlotCountsNone) { PenaltyKeepsTheReturnedTurnAndASlotCountsNone(); }
TEST_F(DispatchServerTest, AFailedSaveLeavesNeitherBillNorLines) { AFailedSaveLeavesNeitherBillNorLines(); }
TEST_F(DispatchServerPgTest, AFailedSaveLeavesNeitherBillNorLines) { AFailedSaveLeavesNeitherBillNorLines(); }

// A technician of a job title the item pays no commission to would leave
// a line without him: the dispatch is refused before anything is saved.
TEST_F(DispatchServerTest, ATitleWithoutTheItemsCommissionIsRefused) {
  Technician("B1", "11", "女", "H2", 1);
  ReadBoard();
  TDispatchSelection selection(Sources());
  ASSERT_TRUE(selection.CheckInputWorkers("H2", "11+").Ok);
  TDispatchBill bill;
  bill.RoomID = "RM1";
  bill.GoodsID = "G1";
  Answers.Answer(ID::OK);
  const TDispatchSaveResult saved = TDispatchSave::Save(bill, Selection);
  EXPECT_FALSE(saved.Ok);
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"当前项目没有设置提成，无法自动填入员工！请检查！"));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_RECEIVE"), "0");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_CONSUME"), "0");
  EXPECT_EQ(Queue("B1", "H2", "F_WORKERSTATE"), 1);
}

}  // namespace

namespace {

// The dialog on a board: a failed save keeps it open with the error; a
// good one closes it with OK.
TEST_F(DispatchServerTest, TheDialogStaysOpenWhenTheSaveFails) {
  Sql("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_HANDBRANDID, F_DATETIME) VALUES ('R0', '001', 'HB1', '2024-05-10 19:00:00.000')");
  TRoomStateForm board(nullptr);
  board.FCurShopId = "001";
  ReadBoard();
  TRoomBoardData& data = board.Data();
  data.cdsVWorkerQueueTmp->SetData(QueueView.Data());
  data.cdsVWorkerQueueClone->SetData(QueueView.Data());
  TClientDataSet tags;
  FillTable(&tags, {{"F_ID", ftString}, {"F_SHOWID", ftString}, {"F_CARDID", ftString}}, {{"HB1", "8001", "C1"}});
  data.cdsHandBrand->SetData(tags.Data());
  TDispatchForm form(&board);
  form.SetBoard(&board);
  form.PrepareOpen(QString(), QString(), "8001");
  form.SelectGoods("G1");
  form.edtWorkerId->setText("01");
  form.ProposeWorkers(QString());
  ASSERT_EQ(form.lblTotalAmount->text(), QStringLiteral(u"总派工数:1"));
  // The tag's open bill: CheckHandBrand refuses before anything is sent.
  Answers.Answer(ID::OK);
  EXPECT_FALSE(form.SaveDispatch());
  EXPECT_EQ(form.result(), 0);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_CONSUME"), "0");
  // A bill the server refuses inside the save (its number is taken
  // meanwhile): the error is shown, neither bill nor lines are kept, and
  // the dialog stays open.
  form.edtHandBrand->clear();
  const QString last = GetNewStringIDByShop(27);
  const QString next = last.left(last.lastIndexOf(u'-') + 1) +
                       QStringLiteral("%1").arg(last.mid(last.lastIndexOf(u'-') + 1).toInt() + 1, 6, 10, QLatin1Char('0'));
  Sql("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_CHECKOUTID) VALUES ('" + next + "', '001', 'C1')");
  Answers.Answer(ID::YES);  // neither room nor tag: open the bill anyway
  Answers.Answer(ID::OK);
  EXPECT_FALSE(form.SaveDispatch());
  EXPECT_TRUE(Answers.Last().text.startsWith(ConsumeSaveErrorText));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_RECEIVE"), "2");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_CONSUME"), "0");
  EXPECT_EQ(form.result(), 0);
  // Room 101: saved and closed with OK.
  form.edtRoomID->setText("RM1");
  EXPECT_TRUE(form.SaveDispatch());
  EXPECT_EQ(form.result(), int(QDialog::Accepted));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID WHERE r.F_ROOMID = 'RM1'"), "1");
}

}  // namespace

namespace {

// The item field as the operator types in it: Up and Down go through the
// list, Enter takes the row and goes on to the job title when the item's
// commission names one, and leaving the field takes the row as well.
TEST_F(DispatchServerTest, TheItemFieldTakesItsRowWithEnterOrWhenLeft) {
  TClientDataSet sale;
  FillTable(&sale, {{"F_ID", ftString}, {"F_ShowID", ftString}, {"F_NAME", ftString}, {"F_NAMEABC", ftString},
                    {"F_PRICE", ftFloat}, {"F_ISSMALL", ftInteger}},
            {{"G1", "001", "足浴", "ZY", 98.0, 0}, {"G2", "002", "中药足浴", "ZYZY", 128.0, 0}});
  FModule.cdsVGoodsIsSale()->SetData(sale.Data());
  TDispatchForm form;
  form.show();
  QApplication::setActiveWindow(&form);
  form.edtHeadShip->setCurrentIndex(form.edtHeadShip->findData(QStringLiteral("H2")));
  form.edtGoodsNew->setFocus();
  QTest::keyClicks(form.edtGoodsNew, QStringLiteral("zy"));
  ASSERT_EQ(form.grdGoodsList->count(), 2);
  QTest::keyClick(form.edtGoodsNew, Qt::Key_Down);
  EXPECT_EQ(form.grdGoodsList->currentRow(), 1);
  QTest::keyClick(form.edtGoodsNew, Qt::Key_Down);
  EXPECT_EQ(form.grdGoodsList->currentRow(), 1);
  QTest::keyClick(form.edtGoodsNew, Qt::Key_Up);
  EXPECT_EQ(form.grdGoodsList->currentRow(), 0);
  QTest::keyClick(form.edtGoodsNew, Qt::Key_Return);
  EXPECT_EQ(form.GoodsId, "G1");
  EXPECT_EQ(form.edtGoodsNew->text(), "001");
  EXPECT_EQ(form.edtHeadShip->currentData().toString(), "H1");
  EXPECT_TRUE(form.edtHeadShip->hasFocus());
  // An item without commission: taken, and the field keeps the focus.
  form.edtGoodsNew->setFocus();
  form.edtGoodsNew->clear();
  QTest::keyClicks(form.edtGoodsNew, QStringLiteral("zyzy"));
  QTest::keyClick(form.edtGoodsNew, Qt::Key_Return);
  EXPECT_EQ(form.GoodsId, "G2");
  EXPECT_TRUE(form.edtGoodsNew->hasFocus());
  // Typed, the second row chosen, then the women's count clicked.
  form.edtGoodsNew->clear();
  QTest::keyClicks(form.edtGoodsNew, QStringLiteral("zy"));
  QTest::keyClick(form.edtGoodsNew, Qt::Key_Down);
  QTest::keyClick(form.edtGoodsNew, Qt::Key_Up);
  form.edtFemale->setFocus();
  EXPECT_EQ(form.GoodsId, "G1");
  EXPECT_EQ(form.edtGoodsNew->text(), "001");
  EXPECT_FALSE(form.grdGoodsList->isVisible());
}

// Waiting slots filled by smart dispatch: the typed number becomes the
// archive id, and the named mark stays in the line's text.
TEST_F(DispatchServerTest, SmartDispatchFillsWaitingSlots) {
  ReadBoard();
  TDispatchSelection selection(Sources());
  selection.AutoSelectWorkers("H1", QStringLiteral(u"女"), 5, 0);
  Selection.SetFiltered(false);
  // The two women of the queue are dispatched, three slots wait; the last named.
  TDispatchBill bill;
  bill.RoomID = "RM1";
  bill.GoodsID = "G1";
  Selection.Last();
  Selection.Edit();
  Selection.FieldByName("F_ISNAMED")->SetAsInteger(1);
  Selection.Post();
  Messages.clear();
  ASSERT_TRUE(TDispatchSave::Save(bill, Selection).Ok);
  EXPECT_EQ(Column(QStringLiteral(u"SELECT COUNT(*) FROM T_CONSUMEWORKER WHERE F_WORKERID = '女'")), "3");
  // The slots count no turns and get no clock message.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_WORKERQUEUESTATISTICS"), "2");
  EXPECT_EQ(Messages.size(), 2u);
  ReadBoard();
  TClientDataSet waiting;
  TSmartDispatch::BuildWaitingList(ConsumeView, nullptr, 10, waiting);
  ASSERT_EQ(waiting.RecordCount(), 3);
  TSmartDispatch smart(FModule.cdsWorkerNameList(), &Selection);
  Selection.EmptyDataSet();
  smart.LoadData(waiting.Data(), false);
  smart.LoadWorkerQueue(QueueView.Data(), false);
  // A2 is a man: the warning is answered Yes; the named slot last.
  TClientDataSet& list = smart.List();
  list.SetFiltered(false);
  list.Last();
  Answers.Answer(ID::YES);
  ASSERT_TRUE(smart.Enter("02"));
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"性别不符合\r是否继续？"));
  SystemParameter.IsDataUpLoad = true;
  Sql("DELETE FROM T_DATAUPLOADLOG");
  const TSmartDispatchSaveResult saved = smart.Save(SmartDispatchMode::InOrder, QString());
  ASSERT_EQ(saved.Kind, TSmartDispatchSaveResult::Saved) << saved.Message.toStdString();
  // The change log names the operation.
  EXPECT_NE(Column("SELECT COUNT(*) FROM T_DATAUPLOADLOG"), "0");
  EXPECT_EQ(Column(QStringLiteral(u"SELECT COUNT(*) FROM T_DATAUPLOADLOG WHERE F_OPERATION NOT LIKE '%【预排技师】'")), "0");
  Sql("DELETE FROM T_DATAUPLOADLOG");
  SystemParameter.IsDataUpLoad = false;
  EXPECT_EQ(saved.ReceiveIDs.size(), 1);
  EXPECT_EQ(Column("SELECT c.F_WORKERDEDUCT FROM T_CONSUME c JOIN T_CONSUMEWORKER w ON w.F_CONSUMEID = c.F_ID "
                   "WHERE w.F_WORKERID = 'A2'"),
            QStringLiteral(u"02+足疗100%"));
  EXPECT_EQ(Column("SELECT F_ISNAMED FROM T_CONSUMEWORKER WHERE F_WORKERID = 'A2'"), "1");
  EXPECT_EQ(Column(QStringLiteral(u"SELECT COUNT(*) FROM T_CONSUMEWORKER WHERE F_WORKERID = '女'")), "2");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_WORKERQUEUESTATISTICS WHERE F_WORKERID = 'A2'"), "1");
  // The lines' other technicians are untouched.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM T_CONSUMEWORKER WHERE F_WORKERID IN ('A1', 'A3')"), "2");
  // Nothing typed: nothing is saved.
  TSmartDispatch empty(FModule.cdsWorkerNameList(), &Selection);
  empty.LoadData(waiting.Data(), false);
  EXPECT_EQ(empty.Save(SmartDispatchMode::Single, "RM1").Kind, TSmartDispatchSaveResult::Nothing);
}

}  // namespace

namespace {

// The board no longer shows the returned technician's line: the change is
// made, but no log, voice or message goes out with another line's values.
TEST_F(DispatchServerTest, ChangeWithoutTheLineOnTheBoardSendsNothingWrong) {
  DispatchTyped("01/02");
  ReadBoard();
  // The board's copy holds no line of 02 (here: none at all).
  ConsumeView.Close();
  Messages.clear();
  TChangeWorkerSources cs;
  cs.Consume = &ConsumeView;
  cs.Selection = &Selection;
  cs.Workers = FModule.cdsWorkerNameList();
  cs.ShopID = "001";
  TChangeWorker change(cs);
  int voices = 0;
  change.Effects.Voice = [&](const QString&, const QString&, const QString&, const QString&, const QString&) { ++voices; };
  ASSERT_TRUE(change.ExecuteChangeWorker({"02", "03", "H1", true, false}));
  EXPECT_EQ(Column("SELECT F_ISNAMED FROM T_CONSUMEWORKER WHERE F_WORKERID = 'A3'"), "1");
  EXPECT_EQ(Column("SELECT F_QUEUESTATE FROM T_WORKERQUEUESTATISTICS WHERE F_WORKERID = 'A3'"), "3");
  EXPECT_EQ(voices, 0);
  EXPECT_TRUE(Messages.empty());
}

// With satisfaction cards on, the new technician's card names his line on
// the bill, the item and the bill's hand tag; a named change prints "点钟",
// and with cards off none is printed.
TEST_F(DispatchServerTest, ChangeOfTechnicianPrintsTheNewOnesSatisfactionCard) {
  DispatchTyped("01/02", "HB1");
  TChangeWorkerSources cs;
  cs.Consume = &ConsumeView;
  cs.FixedQueue = &QueueView;
  cs.Selection = &Selection;
  cs.Workers = FModule.cdsWorkerNameList();
  cs.ShopID = "001";
  QStringList cards;
  const auto change = [&](const char* from, const char* to, bool named) {
    ReadBoard();
    TChangeWorker c(cs);
    c.Effects.Voice = nullptr;
    c.Effects.SatisfyCard = [&](const QString& room, const QString& cw, const QString& job, const QString& goods,
                                const QString& tag, const QString& state) {
      cards << QStringList{room, cw, job, goods, tag, state}.join(u'|');
    };
    return c.ExecuteChangeWorker({from, to, "H1", named, false});
  };
  ShopParameter.IsUseSatisfyCard = 1;
  ASSERT_TRUE(change("02", "03", false));
  const QString line = Column("SELECT F_ID FROM T_CONSUMEWORKER WHERE F_WORKERID = 'A3'");
  ASSERT_EQ(cards.size(), 1);
  EXPECT_EQ(cards[0], QStringLiteral(u"101|%1|03|足浴|8001|排钟").arg(line));
  ASSERT_TRUE(change("01", "02", true));
  ASSERT_EQ(cards.size(), 2);
  EXPECT_TRUE(cards[1].startsWith(QStringLiteral("101|") +
                                  Column("SELECT F_ID FROM T_CONSUMEWORKER WHERE F_WORKERID = 'A2'") + u'|'));
  EXPECT_TRUE(cards[1].endsWith(QStringLiteral(u"|02|足浴|8001|点钟")));
  ShopParameter.IsUseSatisfyCard = 0;
  ASSERT_TRUE(change("03", "01", false));
  EXPECT_EQ(cards.size(), 2);
}

TEST_F(DispatchServerTest, ChangeWindowAsksBeforeChanging) {
  TChangeWorkerForm form;
  form.Prepare(nullptr, QString(), "H1");
  Answers.Answer(ID::OK);
  EXPECT_FALSE(form.Confirm());
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"请您输入退钟员工！"));
  form.edtReturnWorkerID->setText("02");
  Answers.Answer(ID::OK);
  EXPECT_FALSE(form.Confirm());
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"请您输入上钟员工！"));
  form.edtReplaceWorkerID->setCurrentText(QStringLiteral(u"女"));
  Answers.Answer(ID::NO);
  EXPECT_FALSE(form.Confirm());
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"您是否确认退钟员工为[02]上钟员工为[女]?"));
  EXPECT_EQ(form.result(), 0);
  // Enter moves on from both numbers; a typed one joins no drop-down word.
  form.show();
  EXPECT_TRUE(EnterMovesOnFrom(form.edtReturnWorkerID));
  EXPECT_TRUE(form.edtReplaceWorkerID->hasFocus());
  form.edtReplaceWorkerID->setCurrentText(QStringLiteral("03"));
  EXPECT_TRUE(EnterMovesOnFrom(form.edtReplaceWorkerID));
  EXPECT_EQ(form.edtReplaceWorkerID->count(), 3);
  EXPECT_EQ(form.edtReplaceWorkerID->currentText(), QStringLiteral("03"));
}

}  // namespace
