// The arrangement, the save checks and the timed job against the server's
// own rules on the in-process server.
#include <QDir>
#include <QFile>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "rotation/auto_worker_queue_job.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "rotation/worker_queue_edit.h"
#include "rotation/worker_queue_form.h"
#include "tests/rotation/server_fixture.h"
#include "tests/support/table_fill.h"

namespace {

// Runs the queue arrangement, the saving from queue windows and the timed job against the
// in-process server, then reads the tables back to see what was stored. Arrangement tests write
// technicians and turn rows, build a one-row option table, let a module take the process values
// and pass both to Run. Conflict tests depend on order: the queue is loaded first, the server's
// rows change next, and the save comes last. Scenarios written as member functions are shared by
// two test classes, one for each database.
class ArrangeOnServerTest : public RotationServerTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void EveningCombineSavesOrderZeroingLogAndChangeFileTogether();
  void TwoWorkstationsSavingOneDynamicQueue();
};

// Builds the one-row option table that Run takes. The mode text picks the arrangement, zero names
// the job titles whose turns are cleared, and the six integer flags stay 0.
void OptionRow(TClientDataSet& option, const QString& mode, const QString& zero = QString()) {
  FillTable(&option,
            {{"F_ID", ftWideString, 20}, {"F_TIME", ftDateTime}, {"F_WORKERQUEUETYPE", ftWideString, 100},
             {"F_ZEROCLEARINGHEADSHIPIDS", ftWideString, 1000}, {"F_IsBySchedule", ftInteger}, {"F_IsCheckSchedule", ftInteger},
             {"F_FILTEROVERTIME", ftInteger}, {"F_ISScheduleToDispose", ftInteger}, {"F_IsClearAllRecord", ftInteger},
             {"F_IsTomorrow", ftInteger}},
            {{"T1", TDateTime::EncodeTime(8, 0, 0), mode, zero, 0, 0, 0, 0, 0, 0}});
}

using ArrangeOnPostgres = ShopServerOnPostgres<ArrangeOnServerTest>;

// The expected order follows today's turns from fewest to most: A3 has 0, A2 has 1 and A1 has 2,
// which gives the original positions 1, 2 and 3, the reverse of the starting order.
void ArrangeOnServerTest::EveningCombineSavesOrderZeroingLogAndChangeFileTogether() {
  Technician("A1", "01", "女", "H1", 1, 2);
  Technician("A2", "02", "男", "H1", 2, 1);
  Technician("A3", "03", "女", "H1", 3, 0);
  Technician("B1", "11", "男", "H2", 1, 4);
  // The statistics repeat the turns already given to Technician, because the queue row and the
  // statistics table hold them separately. If A3's 5 turns of yesterday counted, A3 would come
  // last instead of first.
  Turns("A1", "H1", 2, "2024-05-10 12:00:00.000");
  Turns("A2", "H1", 1, "2024-05-10 13:00:00.000");
  Turns("A3", "H1", 5, "2024-05-09 13:00:00.000");  // yesterday: not counted tonight
  TClientDataSet option;
  OptionRow(option, QStringLiteral("合班(晚班)"), QStringLiteral("足疗"));
  TAutoWorkerQueueTimeModule m;
  // The module takes its values after the parameters have been set and before Run uses it.
  m.UseProcessValues();
  const TArrangeResult r = TWorkerQueueArrange::Run(option, m);
  EXPECT_TRUE(r.Done) << r.Message.toStdString();
  EXPECT_TRUE(r.Message.isEmpty());
  EXPECT_EQ(Queue("A3", "H1", "F_ORIGINALINDEX"), 1);
  EXPECT_EQ(Queue("A2", "H1", "F_ORIGINALINDEX"), 2);
  EXPECT_EQ(Queue("A1", "H1", "F_ORIGINALINDEX"), 3);
  EXPECT_EQ(Queue("A1", "H1", "F_ASSISTANT"), 1);
  // Turn zeroing of the job title 足疗 only, with its log rows.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERQUEUESTATISTICS WHERE F_TYPE = '清零'"), QStringLiteral("2"));
  // Zeroing keeps the turn rows and adds one with the opposite sign, so A1's 2 and -2 sum to 0.
  // The two rows counted above belong to A1 and A2: A3 has no turns today, and B1's job title is
  // not in the list.
  EXPECT_EQ(Value("SELECT F_TURNTIME FROM T_WORKERQUEUESTATISTICS WHERE F_TYPE = '清零' AND F_WORKERID = 'A1'"),
            QStringLiteral("-2"));
  EXPECT_EQ(Value("SELECT F_REMARK FROM T_WORKERQUEUELOG WHERE F_WORKERID = 'A2'"), QStringLiteral("员工:[A2] 进行清零操作 轮数:-1"));
  EXPECT_EQ(Value("SELECT F_USERNAME FROM T_WORKERQUEUELOG WHERE F_WORKERID = 'A2'"), QStringLiteral("admin"));
  // The day's snapshots in a fixed date form, and the change file holding both.
  const QString before = QDir(FFixture->Folder()).filePath(QStringLiteral("LocalData/WorkerQueueOld2024-05-10.xml"));
  const QString after = QDir(FFixture->Folder()).filePath(QStringLiteral("LocalData/WorkerQueueNew2024-05-10.xml"));
  EXPECT_TRUE(QFile::exists(before));
  EXPECT_TRUE(QFile::exists(after));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERQUEUECHANGEFILE WHERE F_SHOPID = '001' AND F_Type = 0"), QStringLiteral("1"));  // as the window writes
  // The stored end file must equal the snapshot on disk character for character. The file is
  // opened without the Text flag, so line ends are compared as they were written. The query needs
  // no condition because the table holds a single row.
  QFile f(after);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(Value("SELECT F_ENDFILE FROM T_WORKERQUEUECHANGEFILE"), QString::fromUtf8(f.readAll()));
}

// The call in the braces reaches the inherited member function; the class that TEST_F generates
// has a longer name, so the two do not clash.
TEST_F(ArrangeOnServerTest, EveningCombineSavesOrderZeroingLogAndChangeFileTogether) { EveningCombineSavesOrderZeroingLogAndChangeFileTogether(); }
TEST_F(ArrangeOnPostgres, EveningCombineSavesOrderZeroingLogAndChangeFileTogether) { EveningCombineSavesOrderZeroingLogAndChangeFileTogether(); }

// Arranging by the current order keeps A1 second, yet it is still a restart: A1's turns go from 3
// to 0, and the single statistics row moves from the daily table to the history table.
TEST_F(ArrangeOnServerTest, RestartMovesTheStatisticsToHistory) {
  Technician("A1", "01", "女", "H1", 2, 3, 2);
  Technician("A2", "02", "男", "H1", 1, 1);
  Turns("A1", "H1", 3, "2024-05-10 12:00:00.000");
  TClientDataSet option;
  OptionRow(option, QStringLiteral("按当前顺序(固定排流水排都适用)"));
  TAutoWorkerQueueTimeModule m;
  m.UseProcessValues();
  EXPECT_TRUE(TWorkerQueueArrange::Run(option, m).Done);
  EXPECT_EQ(Queue("A1", "H1", "F_ORIGINALINDEX"), 2);
  EXPECT_EQ(Queue("A1", "H1", "F_TRUNTIMES"), 0);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERQUEUESTATISTICS"), QStringLiteral("0"));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERQUEUESTATISTICS_H"), QStringLiteral("1"));
  // The run also leaves its date in System.ini, taken from the set clock and not from the
  // machine's.
  EXPECT_EQ(TIniFile(QDir(FFixture->Folder()).filePath(QStringLiteral("System.ini")))
                .ReadString(QStringLiteral("WorkerQueue"), QStringLiteral("AutoWorkerQueueLastTime"), QString()),
            QStringLiteral("2024-05-10"));
  // A mode text that matches none changes no order and counts as done.
  OptionRow(option, QStringLiteral("按别的方式"));
  // The second run gets a module of its own, so nothing loaded by the first carries over.
  TAutoWorkerQueueTimeModule again;
  again.UseProcessValues();
  const TArrangeResult r = TWorkerQueueArrange::Run(option, again);
  // Done with an empty message therefore does not prove that a queue was rearranged.
  EXPECT_TRUE(r.Done);
  EXPECT_TRUE(r.Message.isEmpty());
}

// The turns the queue shows once the states are settled: the day's
// statistics rows and the mixed job-title rows of those clocks; a restart
// takes both away.
TEST_F(ArrangeOnServerTest, TurnsAreTheDaysRowsWithTheMixedTurnsOfTheirClocks) {
  // The queue rows start with 0 turns, so the counts expected below can come only from
  // UpdateState.
  Technician("A1", "01", "女", "H1", 1);
  // A1's second job title is inserted by hand, because calling Technician again would add A1 to
  // T_WORKER a second time.
  Sql("INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_INDEX, F_STATE, F_CURRENTINDEX, "
      "F_ORIGINALINDEX, F_NEXTINDEX, F_TRUNTIMES, F_WORKERSTATE, F_QUEUESTATE) "
      "VALUES ('QA1H2', '001', 'A1', 'H2', 1, 0, 1, 1, 0, 0, 1, 2)");
  Technician("A2", "02", "男", "H1", 2);
  Turns("A1", "H1", 1, "2024-05-10 12:00:00.000");
  Turns("A1", "H1", 1, "2024-05-10 13:00:00.000", 5);  // 罚钟
  Turns("A2", "H1", 2, "2024-05-10 13:00:00.000");
  // Gives each statistics row a clock id built from its own id, for instance CWS7 for S7, so that
  // mixed rows can point at it.
  Sql("UPDATE T_WORKERQUEUESTATISTICS SET F_CONSUMEWORKERID = 'CW' || F_ID");
  // The row numbers depend on how many rows the process has inserted before, so the id is read
  // back. State 2 picks A1's first row and not the one of kind 5.
  const QString clock = Value("SELECT F_CONSUMEWORKERID FROM T_WORKERQUEUESTATISTICS WHERE F_WORKERID = 'A1' "
                              "AND F_QUEUESTATE = 2");
  // 混排: A1's clock under H1 adds a turn to H2; a mixed row whose clock is
  // already in the history counts no more.
  Sql(QStringLiteral("INSERT INTO T_VIRTUALSTATISTICS (F_ID, F_WORKERID, F_HEADSHIPID, F_CONSUMEWORKERID, F_TURNTIME, "
                     "F_SHOPID, F_TYPE) VALUES ('V1', 'A1', 'H2', '%1', 1, '001', '混排自动加一轮'), "
                     "('V2', 'A1', 'H2', 'CWOLD', 1, '001', '混排自动加一轮')")
          .arg(clock));
  TWorkerQueueRuleClient c;
  // A1 under H1 gets 1 + 1 = 2, as the row of kind 5 counts as well. A1 under H2 has no statistics
  // row and gets 1 from V1 alone; V2 adds nothing, because no row of the day carries its clock.
  ASSERT_TRUE(c.UpdateState(QStringLiteral("001")));
  EXPECT_EQ(Queue("A1", "H1", "F_TRUNTIMES"), 2);
  EXPECT_EQ(Queue("A1", "H2", "F_TRUNTIMES"), 1);
  EXPECT_EQ(Queue("A2", "H1", "F_TRUNTIMES"), 2);
  // Moving the rows away is followed by another UpdateState, so the zeros below come from a new
  // count that finds neither the day's rows nor their mixed turns.
  ASSERT_TRUE(c.DevolveWorkerQueueStatisticsData(QStringLiteral("001")));
  ASSERT_TRUE(c.UpdateState(QStringLiteral("001")));
  // ABS keeps a negative count from cancelling a positive one in the sum.
  EXPECT_EQ(Value("SELECT SUM(ABS(F_TRUNTIMES)) FROM T_WORKERQUEUE"), QStringLiteral("0"));
  // A shop without the queue counts no clocks: its turns stay as set.
  QueueOnServer(false);
  // With the queue switched on this 3 would become 0, since no rows of the day are left to count.
  Sql("UPDATE T_WORKERQUEUE SET F_TRUNTIMES = 3 WHERE F_WORKERID = 'A1'");
  ASSERT_TRUE(c.UpdateState(QStringLiteral("001")));
  EXPECT_EQ(Queue("A1", "H1", "F_TRUNTIMES"), 3);
}

TEST_F(ArrangeOnServerTest, AChangedDynamicQueueIsRetriedWithoutAWindow) {
  // Working on a copy changes the queue type and keeps the other values from SetUp. Type 1 is the
  // dynamic queue, 0 the fixed one.
  TShopWorkerQueueParameter p = ShopParameterCopy();
  p.WorkerQueueType = 1;
  ReplaceShopParameter(std::move(p));
  Technician("A1", "01", "女", "H1", 1, 0, 1, 1);
  Technician("A2", "02", "男", "H1", 2, 3, 1, 2);
  Turns("A2", "H1", 3, "2024-05-09 12:00:00.000");
  TClientDataSet option;
  OptionRow(option, QStringLiteral("按前一天排钟数(流水排)"));
  TAutoWorkerQueueTimeModule m;
  m.UseProcessValues();
  // The steps are called one by one here, so that another workstation's write can fall between
  // loading and saving.
  TWorkerQueueArrange::LoadHeadShipsAndSchedules(m);
  TWorkerQueueArrange::LoadArrangeQueue(m);
  TWorkerQueueArrange::CombineWorkerQuque(m, true, false, false, true);
  Sql("UPDATE T_WORKERQUEUE SET F_CURRENTINDEX = 9 WHERE F_WORKERID = 'A1'");  // another workstation saved meanwhile
  // A1 was loaded at position 1 and the server now holds 9. The save is refused, and the 9 written
  // meanwhile stays.
  const TWorkerQueueArrange::TSaveOutcome out = TWorkerQueueArrange::SaveData(m, nullptr, false);
  EXPECT_TRUE(out.ChangedElsewhere);
  EXPECT_FALSE(out.Saved);
  EXPECT_TRUE(Answers.Calls().empty());  // no window from the task thread
  EXPECT_EQ(Queue("A1", "H1", "F_CURRENTINDEX"), 9);
  // Run reports it, so the row is run again.
  Sql("UPDATE T_WORKERQUEUE SET F_CURRENTINDEX = 1 WHERE F_WORKERID = 'A1'");
  // With the position back at 1, a new module loads the queue afresh, so the rows it saves against
  // are the ones it read. Yesterday's turns are 0 for A1 and 3 for A2, which puts A1 first and A2
  // second.
  TAutoWorkerQueueTimeModule run;
  run.UseProcessValues();
  const TArrangeResult r = TWorkerQueueArrange::Run(option, run);
  EXPECT_TRUE(r.Done) << r.Message.toStdString();
  EXPECT_EQ(Queue("A1", "H1", "F_CURRENTINDEX"), 1);
  EXPECT_EQ(Queue("A2", "H1", "F_NEXTINDEX"), 2);
}

TEST_F(ArrangeOnServerTest, TheJobRunsADueTimeOnceADayAndRetriesAFailedSave) {
  Technician("A1", "01", "女", "H1", 2, 1);
  Technician("A2", "02", "男", "H1", 1, 0);
  Turns("A1", "H1", 1, "2024-05-10 07:00:00.000");
  // 1899-12-30 is day zero of TDateTime, so the value carries just the time of day, 08:00.
  Sql("INSERT INTO T_AUTOWORKERQUEUETIME (F_ID, F_NAME, F_TIME, F_SHOPID, F_WORKERQUEUETYPE) VALUES "
      "('T1', '早上', '1899-12-30 08:00:00.000', '001', '按当前顺序(固定排流水排都适用)')");
  TAutoWorkerQueueJob job(FFixture->Folder());
  QStringList log;
  job.Log = [&](const QString& subject, const QString& text) { log << subject + u'|' + text; };
  // The times are read here, so the row has to be in the table before this call.
  job.LoadTimes(QStringLiteral("001"));
  const TDateTime day = TDateTime::EncodeDate(2024, 5, 10);
  // Builds a moment from a day offset and a clock time: at(1, 8, 20) is 08:20 on 11 May.
  auto at = [&](int dayOffset, int h, int mi) { return day.IncDay(dayOffset) + TDateTime::EncodeTime(h, mi, 0).value(); };

  EXPECT_FALSE(job.CheckTime(at(0, 7, 59)));  // not yet
  // The trigger makes every update of the queue table fail, which forces the save error.
  // RAISE(ABORT) is SQLite syntax, so this test is not repeated on PostgreSQL.
  Sql("CREATE TRIGGER refuse_queue BEFORE UPDATE ON T_WORKERQUEUE BEGIN SELECT RAISE(ABORT, '队列被锁定'); END");
  // The clock is moved to the same moment as the argument whenever a run is expected; the checks
  // that should do nothing leave it alone.
  SetNow(at(0, 8, 10));
  // The result says that a due time was run, not that it succeeded: it is true here although the
  // save fails, and the failure shows only in the log.
  EXPECT_TRUE(job.CheckTime(at(0, 8, 10)));
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].startsWith(QStringLiteral("自动整理排钟顺序->返回消息|自动整理保存失败:保存信息时有错误产生，请检查！")))
      << log[0].toStdString();
  Sql("DROP TRIGGER refuse_queue");
  SetNow(at(0, 8, 11));
  // A failed run is not recorded as done for the day, so the next check a minute later runs it
  // again, now without the trigger.
  EXPECT_TRUE(job.CheckTime(at(0, 8, 11)));  // the failed save is run again
  EXPECT_EQ(log.last(), QStringLiteral("自动整理排钟顺序|执行成功"));
  EXPECT_EQ(Queue("A1", "H1", "F_TRUNTIMES"), 0);
  EXPECT_FALSE(job.CheckTime(at(0, 8, 30)));  // done today
  // The next day has not been run yet, but 09:05 is 65 minutes after the due time, too late to
  // start it.
  EXPECT_FALSE(job.CheckTime(at(1, 9, 5)));   // outside the hour
  // A new job on the same folder stands for a restarted program: it must know of the run at 08:11
  // without sharing memory with the first job.
  TAutoWorkerQueueJob reloaded(FFixture->Folder());
  reloaded.Log = job.Log;
  reloaded.LoadTimes(QStringLiteral("001"));  // the last run is kept in AutoWorkerQueueTime.Dat
  EXPECT_FALSE(reloaded.CheckTime(at(0, 8, 40)));
  SetNow(at(1, 8, 20));
  // The recorded run belongs to 10 May, so on 11 May the time is due again, and 08:20 lies within
  // the hour.
  EXPECT_TRUE(reloaded.CheckTime(at(1, 8, 20)));
}

void ArrangeOnServerTest::TwoWorkstationsSavingOneDynamicQueue() {
  TShopWorkerQueueParameter p = ShopParameterCopy();
  p.WorkerQueueType = 1;
  ReplaceShopParameter(std::move(p));
  Technician("A1", "01", "女", "H1", 1, 0, 1, 1);
  Technician("A2", "02", "男", "H1", 2, 0, 1, 2);
  Technician("A3", "03", "女", "H1", 3, 0, 1, 3);
  // Both windows have to be built before the first save; otherwise the second would load the new
  // order and there would be no conflict.
  TWorkerQueueForm first, second;  // both loaded the same queue
  TWorkerQueueEditContext c;
  // Moving A1 to the place of A3 turns A1, A2, A3 into A2, A3, A1, the positions 1, 2 and 3
  // checked at the end.
  ASSERT_TRUE(TWorkerQueueEditor::MoveWorker(first.Module(), c, "A1", "H1", "A3", "H1"));
  QString msg;
  ASSERT_TRUE(first.SaveQueue(msg));
  EXPECT_EQ(msg, QStringLiteral("恭喜保存排钟信息成功！"));
  // Starting the edit changes the caption and the buttons, so the checks below can tell whether
  // the reload puts them back.
  second.btnStart->click();
  ASSERT_TRUE(TWorkerQueueEditor::SwapWorkers(second.Module(), "A2", "H1", "A3", "H1"));
  second.RestartWindowQueue(false);  // a restart's devolve goes with the edit
  ASSERT_TRUE(second.IsDevolveData());
  // The answer is queued before the save, because SaveQueue opens the dialog itself and returns
  // after it is closed.
  Answers.Answer(ID::OK);
  EXPECT_FALSE(second.SaveQueue(msg));
  EXPECT_EQ(Answers.Last().text, QStringLiteral("排钟表已经变动过，请重新操作"));
  // msg still held the success text of the first window, so SaveQueue clears it when the dialog
  // has already told the user.
  EXPECT_TRUE(msg.isEmpty());
  // The second window shows the reloaded queue as after a fresh load.
  EXPECT_EQ(second.btnStart->text(), QStringLiteral("开始排钟"));
  EXPECT_FALSE(second.btnSelectWorker->isEnabled());
  EXPECT_FALSE(second.btnArrange->isEnabled());
  EXPECT_FALSE(second.btnSave->isEnabled());
  // The pending devolve is dropped with the edit; if it stayed, a later save of this window would
  // carry a restart nobody asked for again.
  EXPECT_FALSE(second.IsDevolveData());
  // The first save stands; the second window shows the server's queue again.
  EXPECT_EQ(Queue("A1", "H1", "F_CURRENTINDEX"), 3);
  EXPECT_EQ(Queue("A2", "H1", "F_CURRENTINDEX"), 1);
  EXPECT_EQ(Queue("A3", "H1", "F_CURRENTINDEX"), 2);
  EXPECT_EQ(second.Module().cdsWorkerQueue->ChangeCount(), 0);
  // The one change file is from the first window; the refused save adds none.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERQUEUECHANGEFILE"), QStringLiteral("1"));
  QString again;
  // False does not have to mean an error: after its own save the first window has no changes left,
  // and the message says so.
  EXPECT_FALSE(first.SaveQueue(again));
  EXPECT_EQ(again, QStringLiteral("没有修改数据！"));
}

TEST_F(ArrangeOnServerTest, TwoWorkstationsSavingOneDynamicQueue) { TwoWorkstationsSavingOneDynamicQueue(); }
TEST_F(ArrangeOnPostgres, TwoWorkstationsSavingOneDynamicQueue) { TwoWorkstationsSavingOneDynamicQueue(); }

// A queue window read before a technician went to another shop or left
// does not put him back: a fixed or dynamic queue whose moved technician
// is gone reloads, and a row added for one is refused by the server.
TEST_F(ArrangeOnServerTest, AQueueReadBeforeATransferDoesNotBringTheTechnicianBack) {
  // Goes through the worker rule and not through SQL, so the server does what belongs to a
  // transfer or a leaving, such as taking the technician's queue rows away. A failing ASSERT_EQ
  // leaves only this lambda, not the test.
  auto moveTo = [](const char* archive, const char* field, const QString& value) {
    TClientDataSet w;
    w.SetData(TWorkerRuleClient().GetByID(QString::fromLatin1(archive)));
    w.Edit();
    w.FieldByName(QString::fromLatin1(field))->SetAsString(value);
    w.Post();
    int errors = 0;
    QString message;
    TWorkerRuleClient().Save(w.Delta(), Variant::Null(), errors, message);
    ASSERT_EQ(errors, 0) << message.toStdString();
  };
  // Each round empties both tables first, because Technician inserts the same ids again.
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    for (const char* t : {"T_WORKER", "T_WORKERQUEUE"}) Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    TShopWorkerQueueParameter p = ShopParameterCopy();
    p.WorkerQueueType = type;
    ReplaceShopParameter(std::move(p));
    Technician("A1", "01", "女", "H1", 1, 0, 1, 1);
    Technician("A2", "02", "男", "H1", 2, 0, 1, 2);
    Technician("A3", "03", "女", "H1", 3, 0, 1, 3);
    TWorkerQueueForm window;  // loaded before the transfer
    moveTo("A3", "F_SHOPID", QStringLiteral("002"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERQUEUE WHERE F_WORKERID = 'A3'"), QStringLiteral("0"));
    TWorkerQueueEditContext c;
    // The window still shows A3, so the move itself succeeds. The conflict appears at the save,
    // when the server no longer has A3's row.
    ASSERT_TRUE(TWorkerQueueEditor::MoveWorker(window.Module(), c, "A3", "H1", "A1", "H1"));
    Answers.Answer(ID::OK);
    QString msg;
    EXPECT_FALSE(window.SaveQueue(msg));
    EXPECT_EQ(Answers.Last().text, QStringLiteral("排钟表已经变动过，请重新操作"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERQUEUE WHERE F_WORKERID = 'A3'"), QStringLiteral("0"));
    EXPECT_EQ(Queue("A1", "H1", "F_CURRENTINDEX"), 1);
    EXPECT_EQ(window.Module().cdsWorkerQueue->ChangeCount(), 0);  // the window shows the server's queue again
  }

  // A row added for a technician of another shop, or one who left, is refused.
  moveTo("A2", "F_STATE", QStringLiteral("离职"));
  // After the loop A3 belongs to shop 002 and A2 has just left, so the two cases cover both
  // reasons for a refusal.
  for (const char* archive : {"A3", "A2"}) {
    TClientDataSet rows;
    rows.SetData(TWorkerQueueRuleClient().GetByShopID(QStringLiteral("001")));
    rows.Append();
    for (auto [field, value] : {std::pair{"F_WORKERID", archive}, std::pair{"F_HEADSHIPID", "H1"}, std::pair{"F_SHOPID", "001"}})
      rows.FieldByName(QString::fromLatin1(field))->SetAsString(QString::fromLatin1(value));
    // Position 9 is used by no other row, so the refusal cannot come from a duplicate position.
    for (const char* field : {"F_CURRENTINDEX", "F_ORIGINALINDEX", "F_NEXTINDEX"}) rows.FieldByName(QString::fromLatin1(field))->SetAsInteger(9);
    rows.Post();
    int errors = 0;
    QString message;
    // Sends just the queue changes, with null for the other data. The outcome comes back through
    // errors and message.
    TWorkerQueueRuleClient().Save(rows.Delta(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
                                  Variant::Null(), QStringLiteral("001"), errors, message, 0);
    EXPECT_EQ(errors, 1) << archive;
    EXPECT_TRUE(message.startsWith(QStringLiteral("工号:【")) && message.contains(QStringLiteral("已离职或已调离本店")))
        << message.toStdString();
  }
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERQUEUE"), QStringLiteral("1"));  // A1; A2 left the queue on leaving
}

// Queue rows left behind by transfers made before a transfer took them
// along (a technician now of another shop, or one who left): the window
// and the boards do not show them, and the next save of the queue removes
// them while it saves the edit.
TEST_F(ArrangeOnServerTest, RowsLeftBehindByOldTransfersAreDroppedAndGoWithTheNextSave) {
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    for (const char* t : {"T_WORKER", "T_WORKERQUEUE"}) Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    TShopWorkerQueueParameter p = ShopParameterCopy();
    p.WorkerQueueType = type;
    ReplaceShopParameter(std::move(p));
    Technician("A1", "01", "女", "H1", 1, 0, 1, 1);
    Technician("A2", "02", "男", "H1", 2, 0, 1, 2);
    Technician("A3", "03", "女", "H1", 3, 0, 1, 3);
    Technician("A4", "04", "男", "H1", 4, 0, 1, 4);
    // Changed behind the queue's back, as the old transfers and leavings did.
    Sql("UPDATE T_WORKER SET F_SHOPID = '002' WHERE F_ARCHIVESID = 'A2'");
    Sql(QStringLiteral(u"UPDATE T_WORKER SET F_STATE = '离职' WHERE F_ARCHIVESID = 'A3'"));
    // The SQL above went past the shared technician lists, which would otherwise still show A2 and
    // A3 as they were.
    SyncWorkers();
    TWorkerQueueRuleClient rule;
    // Three different reads must agree: of the four queue rows each returns two, those of A1 and
    // A4.
    for (const Variant& read : {rule.GetVByShopID(QStringLiteral("001"), false), rule.GetWorkerQueueByDynamic(QStringLiteral("001")),
                                rule.GetWorkerQueueDataForRoomStateMonitor(QStringLiteral("001"), false, false)}) {
      TClientDataSet view;
      view.SetData(read);
      EXPECT_EQ(view.RecordCount(), 2);
    }
    TWorkerQueueForm window;
    EXPECT_EQ(window.Module().cdsWorkerQueue->RecordCount(), 2);
    // The edit touches A1 and A4 only, so the removal of the other two rows is the work of the
    // save and not of the edit.
    ASSERT_TRUE(TWorkerQueueEditor::SwapWorkers(window.Module(), "A1", "H1", "A4", "H1"));
    QString msg;
    EXPECT_TRUE(window.SaveQueue(msg)) << msg.toStdString();
    EXPECT_EQ(msg, QStringLiteral("恭喜保存排钟信息成功！"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERQUEUE WHERE F_WORKERID IN ('A2', 'A3')"), QStringLiteral("0"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERQUEUE"), QStringLiteral("2"));
    // Compares the order and not the numbers, so the check holds whether the positions 1 and 4 are
    // kept or closed up to 1 and 2.
    EXPECT_LT(Queue("A4", "H1", "F_CURRENTINDEX"), Queue("A1", "H1", "F_CURRENTINDEX"));
  }
}

}  // namespace

namespace {

TEST_F(ArrangeOnServerTest, TheSevenModes) {
  // The two dynamic modes clear the original positions: in a fixed queue the
  // save refuses that as duplicate original positions and nothing changes.
  struct Case {
    const char16_t* mode;
    int queueType;
    bool done;
    // The positions expected after the run, for A and then for B.
    int aCurrent, aOriginal, bCurrent, bOriginal;
  };
  // A starts at current 2, original 1, and B at current 1, original 2. Sorting by the original
  // order gives A 1 and B 2 in both columns; keeping the current order copies 2 and 1 into the
  // original column. By yesterday's turns A has 0 and B 2, so A leads. The evening combine counts
  // today, where A has 1 and B 0, so B leads. The early combine leaves all four numbers as they
  // were. The sixth row repeats a dynamic mode on a fixed queue and expects the starting numbers
  // back.
  const Case cases[] = {{u"按前一天最后顺序为原始顺序(固定排)", 0, true, 2, 2, 1, 1},
                        {u"按原始队列排序(固定排)", 0, true, 1, 1, 2, 2},
                        {u"按当前顺序(固定排流水排都适用)", 0, true, 2, 2, 1, 1},
                        {u"按前一天排钟数(流水排)", 1, true, 1, 0, 2, 0},
                        {u"按前一天排点加钟数(流水排)", 1, true, 1, 0, 2, 0},
                        {u"按前一天排钟数(流水排)", 0, false, 2, 1, 1, 2},
                        {u"合班(早班)", 0, true, 2, 1, 1, 2},
                        {u"合班(晚班)", 0, true, 2, 2, 1, 1}};
  for (const Case& c : cases) {
    const QString mode = QString::fromUtf16(c.mode);
    // One mode appears twice, so the trace adds the queue type to tell the two apart.
    SCOPED_TRACE(mode.toStdString() + (c.queueType == 1 ? " dynamic" : " fixed"));
    TShopWorkerQueueParameter p = ShopParameterCopy();
    p.WorkerQueueType = c.queueType;
    ReplaceShopParameter(std::move(p));
    for (const char* t : {"T_WORKERQUEUE", "T_WORKER", "T_WORKERQUEUESTATISTICS", "T_WORKERQUEUESTATISTICS_H"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Technician("A", "01", "女", "H1", 2, 1);
    // Technician writes the same number into both columns, so the original positions are set apart
    // here. Without that, sorting by original and by current order would give the same result.
    Sql("UPDATE T_WORKERQUEUE SET F_ORIGINALINDEX = 1 WHERE F_WORKERID = 'A'");
    Technician("B", "02", "男", "H1", 1, 0);
    Sql("UPDATE T_WORKERQUEUE SET F_ORIGINALINDEX = 2 WHERE F_WORKERID = 'B'");
    Turns("A", "H1", 1, "2024-05-10 12:00:00.000");  // today
    Turns("B", "H1", 2, "2024-05-09 12:00:00.000");  // yesterday
    TClientDataSet option;
    OptionRow(option, mode);
    TAutoWorkerQueueTimeModule m;
    m.UseProcessValues();
    const TArrangeResult r = TWorkerQueueArrange::Run(option, m);
    EXPECT_EQ(r.Done, c.done) << r.Message.toStdString();
    if (!c.done) {
      EXPECT_EQ(r.Message, QStringLiteral("自动整理保存失败:排钟职务原始顺序有重复！请取消此次操作。再重新排钟"));
    }
    // These checks run for the refused case too, where they show that the failed save changed no
    // position.
    EXPECT_EQ(Queue("A", "H1", "F_CURRENTINDEX"), c.aCurrent);
    EXPECT_EQ(Queue("A", "H1", "F_ORIGINALINDEX"), c.aOriginal);
    EXPECT_EQ(Queue("B", "H1", "F_CURRENTINDEX"), c.bCurrent);
    EXPECT_EQ(Queue("B", "H1", "F_ORIGINALINDEX"), c.bOriginal);
  }
}

}  // namespace

namespace {

// The reads and the save that leave out or remove the rows old transfers
// left behind speak PostgreSQL too.
TEST(QueueRowsLeftBehindPostgres, ReadsDropThemAndTheSaveRemovesThem) {
  TProxyFixture fixture(nullptr, 4, {}, TSqlDialect::Kind::PostgreSQL);
  // PA1 works in the shop, PA2 belongs to shop 002 and PA3 has left, so one of the three queue
  // rows is valid.
  fixture.Server().Database().ExecuteScript(QString::fromUtf8(
      "INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_STATE, F_SHOPID) VALUES "
      "('PA1', '01', '甲', '正常', '001'), ('PA2', '02', '乙', '正常', '002'), ('PA3', '03', '丙', '离职', '001');"
      "INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_CURRENTINDEX, F_ORIGINALINDEX, F_NEXTINDEX, "
      "F_WORKERSTATE) VALUES ('PQ1', '001', 'PA1', 'H1', 1, 1, 1, 1), ('PQ2', '001', 'PA2', 'H1', 2, 2, 2, 1), "
      "('PQ3', '001', 'PA3', 'H1', 3, 3, 3, 1);"));
  const QString shop = QStringLiteral("001");
  TWorkerQueueRuleClient rule;
  // Includes GetByShopID, the read whose rows are edited and saved below.
  for (const Variant& read : {rule.GetByShopID(shop), rule.GetVByShopID(shop, false), rule.GetWorkerQueueByDynamic(shop),
                              rule.GetWorkerQueueDataForRoomStateMonitor(shop, false, false)}) {
    TClientDataSet rows;
    rows.SetData(read);
    EXPECT_EQ(rows.RecordCount(), 1);
  }
  TClientDataSet rows;
  rows.SetData(rule.GetByShopID(shop));
  // The data set holds PA1's row alone, so Edit needs no search first. Changing one field is
  // enough to give the save a change to send.
  rows.Edit();
  rows.FieldByName(QStringLiteral("F_ISTHEWATCH"))->SetAsInteger(1);
  rows.Post();
  int errors = 0;
  QString message;
  rule.Save(rows.Delta(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), shop, errors,
            message, 0);
  EXPECT_EQ(errors, 0) << message.toStdString();
  // The changes sent name only PA1, so the rows of PA2 and PA3 can have been removed only by the
  // server during the save.
  EXPECT_EQ(fixture.Server().Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUE")).toInt(), 1);
}

}  // namespace
