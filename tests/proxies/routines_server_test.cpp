// Routines that call the server, against the in-process server: clearing
// history, leave states and the queue save.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "proxies/members/clear_history.h"
#include "proxies/staff/worker_leave_state.h"
#include "proxies/staff/worker_queue_save.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "tests/proxies/server_suite.h"

namespace {

// The routines against the server itself.
class RoutineTest : public TServerSuite {};

// Builds the widest request: every kind ticked, no period limit, shop 01 and the card-stop switch
// on. Tests start from this and narrow single fields, so a change here shifts what several of them
// expect.
TClearHistoryRequest everything() {
  TClearHistoryRequest r;
  // The reference matters: with a plain bool the loop would tick copies and leave Kinds untouched.
  for (bool& k : r.Kinds) k = true;
  r.StartDateTime = ClearPeriodStart(false, TDateTime());
  r.EndDateTime = ClearPeriodEnd(false, TDateTime());
  r.ShopID = QStringLiteral("01");
  r.WhetherClearHistory = true;
  return r;
}

TEST_F(RoutineTest, ClearHistoryCallsEveryKindInItsOrder) {
  // Two rows to prove the clearing reached the tables: a member with 30 points and an arrears
  // record of 5.
  Sql("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_INTEGRAL) VALUES ('RT-M1', 'a', '01', 30);"
      "INSERT INTO T_ARREARAGE (F_ID, F_TYPE, F_CLIENTID, F_MONEY, F_DATE) VALUES ('RT-A1', '欠款', 'RT-M1', 5, '2024-01-02 10:00:00');");
  const TClearHistoryResult res = RunClearHistory(everything());
  EXPECT_TRUE(res.Ok) << res.Message.toStdString();
  // One call clears every kind, in the window's order.
  EXPECT_EQ(Names(), QStringList{"ClearHistory"});
  QStringList kinds;
  for (TClearKind k : res.Cleared) kinds << ClearKindName(k);
  // The sequence is compared as well as the set, so moving a kind in the routine fails here even
  // when all sixteen are still cleared.
  EXPECT_EQ(kinds, (QStringList{"Attemper", "Destine", "Gathering", "Integral", "Supplement", "Attendance", "StopCard",
                                "IntegralChange", "MemberCost", "SupplementAmount", "ConsumeByTime", "StockIn",
                                "TakeOut", "Adjust", "CardChangeData", "Arrearage"}));
  // Neither box ticked: the whole range.
  EXPECT_EQ(One("SELECT F_INTEGRAL FROM T_CLIENT WHERE F_ID = 'RT-M1'"), QStringLiteral("0"));
  // Points are zeroed on a member row that stays, while the arrears row itself goes, hence a value
  // check above and a count here.
  EXPECT_EQ(One("SELECT COUNT(*) FROM T_ARREARAGE WHERE F_ID = 'RT-A1'"), QStringLiteral("0"));
  // The server lives for the whole suite, so rows left behind would reach the next test. The
  // arrears row needs no delete, as the clearing has just removed it.
  Sql("DELETE FROM T_CLIENT WHERE F_ID LIKE 'RT-%'");
}

TEST_F(RoutineTest, ClearHistoryForOneMemberSkipsTheShopKinds) {
  // V0002 is the control: its 40 points must survive a clearing aimed at V0001.
  Sql("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_INTEGRAL) VALUES ('V0001', 'a', '01', 30), ('V0002', 'b', '01', 40);");
  TClearHistoryRequest r = everything();
  r.MemberID = QStringLiteral("V0001");
  r.WhetherClearHistory = false;  // no card stops either
  // Ticks the start limit and leaves the end open, as set by everything(). The member's points go
  // to 0 all the same.
  r.StartDateTime = ClearPeriodStart(true, TDateTime::EncodeDateTime(2024, 3, 1, 8, 0, 0));
  const TClearHistoryResult res = RunClearHistory(r);
  ASSERT_TRUE(res.Ok) << res.Message.toStdString();
  EXPECT_EQ(Names(), QStringList{"ClearHistory"});
  // Half of the sixteen kinds remain. Those of the shop, such as transfers, attendance and stock,
  // drop out although everything() ticked them.
  EXPECT_EQ(res.Cleared, (std::vector<TClearKind>{TClearKind::Destine, TClearKind::Gathering, TClearKind::Integral,
                                                  TClearKind::Supplement, TClearKind::IntegralChange,
                                                  TClearKind::MemberCost, TClearKind::SupplementAmount,
                                                  TClearKind::ConsumeByTime}));
  // The inner query sorts before GROUP_CONCAT joins the rows, and the cast drops any decimals, so
  // the text compares exactly: V0001 falls from 30 to 0 and V0002 keeps 40.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(F_ID || '=' || CAST(F_INTEGRAL AS INTEGER), ',') FROM "
                "(SELECT * FROM T_CLIENT WHERE F_ID LIKE 'V000%' ORDER BY F_ID)"),
            QStringLiteral("V0001=0,V0002=40"));
  Sql("DELETE FROM T_CLIENT WHERE F_ID LIKE 'V000%'");
}

// Each kind refused by the server (its table refusing the change): the
// clearing stops there with the kind's text and the server's message, and
// the kinds before it are left as they were.
TEST_F(RoutineTest, ClearHistoryStopsAtTheFirstRefusal) {
  struct Case {
    // Labels failure output and nothing more; the refusal comes from the trigger or from the
    // unknown member.
    const char* refuse;
    // Empty clears for the whole shop. V1 exists in no row, so the server refuses it without help
    // from a trigger.
    const char* member;
    // Start of the expected message; the server's own reason has to come after it.
    const char* text;
    const char* setup;  // a row the kind changes and a trigger refusing it; none: an unknown member
    const char* table;
  } cases[] = {
      {"ClearAttemper", "", "清空调拨单数据出错！",
       "INSERT INTO T_ATTEMPER (F_AUTOID, F_MONTH, F_DATE, F_GOODSID, F_SHOPID, F_DEPOTIDFROM, F_DEPOTIDTO, F_USERNAME) "
       "VALUES (900, '2024-01', '2024-01-02', 'G', '01', 'D1', 'D2', 'u');",
       "T_ATTEMPER"},
      {"UpdateAllIntegral", "", "清空全部会员积分出错！",
       "INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_INTEGRAL) VALUES ('RT-M1', 'a', '01', 30);", "T_CLIENT"},
      {"UpdateIntegralByID", "V1", "清空单个会员积分出错！", "", ""},
      {"ClearCardChangeData", "", "清空转卡/换卡历史数据出错！",
       "INSERT INTO T_CARDCHANGELOG (F_AUTOID, F_CLIENTID, F_DATETIME, F_CURSHOPID) VALUES (900, 'X', '2024-01-02', '01');",
       "T_CARDCHANGELOG"},
      {"ClearArrearage", "", "清空欠还款数据数据出错！",
       "INSERT INTO T_ARREARAGE (F_ID, F_TYPE, F_CLIENTID, F_MONEY, F_DATE) VALUES ('RT-A1', '欠款', 'X', 5, '2024-01-02');",
       "T_ARREARAGE"},
  };
  for (const Case& c : cases) {
    const QString table = QString::fromLatin1(c.table);
    if (!table.isEmpty()) {
      // The row has to exist, because a SQLite trigger fires per affected row: on an empty table
      // the change would touch nothing and succeed.
      Sql(c.setup);
      // Covers both ways a kind may change its table: points are cleared by an update, arrears by
      // a delete. For the first case this creates RT_REFUSE_DELETE and RT_REFUSE_UPDATE on
      // T_ATTEMPER.
      for (const char* change : {"DELETE", "UPDATE"})
        FFixture->Server().Database().Exec(
            QStringLiteral("CREATE TRIGGER RT_REFUSE_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, '服务器拒绝'); END")
                .arg(QLatin1String(change), table),
            {});
    }
    // A reservation the second kind would clear.
    Sql("INSERT INTO T_DESTINE (F_ID, F_SHOPID, F_STARTDATETIME) VALUES ('RT-D1', '01', '2024-01-02 10:00:00')");
    // Empties the call log, so the check at the end of the round sees this round's calls alone.
    Names();
    TClearHistoryRequest r = everything();
    r.MemberID = QString::fromLatin1(c.member);
    const TClearHistoryResult res = RunClearHistory(r);
    // Arrears come last in the order and reservations second, so in that case the reservation was
    // due for clearing long before the refusal. Finding it still there shows that the whole call
    // is undone, not just its last step. The count has to be read before the cleanup below.
    EXPECT_EQ(One("SELECT COUNT(*) FROM T_DESTINE WHERE F_ID = 'RT-D1'"), QStringLiteral("1")) << c.refuse;
    Sql("DELETE FROM T_DESTINE WHERE F_ID = 'RT-D1'");
    // The triggers go first, since RT_REFUSE_DELETE would abort the deletes that follow. IF EXISTS
    // covers the unknown-member case, which creates none.
    Sql("DROP TRIGGER IF EXISTS RT_REFUSE_DELETE; DROP TRIGGER IF EXISTS RT_REFUSE_UPDATE;"
        "DELETE FROM T_ATTEMPER WHERE F_AUTOID = 900; DELETE FROM T_CARDCHANGELOG WHERE F_AUTOID = 900;"
        "DELETE FROM T_ARREARAGE WHERE F_ID = 'RT-A1'; DELETE FROM T_CLIENT WHERE F_ID = 'RT-M1';");
    EXPECT_FALSE(res.Ok) << c.refuse;
    EXPECT_TRUE(res.Message.startsWith(QString::fromUtf8(c.text))) << c.refuse << ": " << res.Message.toStdString();
    EXPECT_GT(res.Message.size(), QString::fromUtf8(c.text).size()) << c.refuse;  // the server's reason follows
    // The unknown-member case has no trigger text to look for; there the length check above is the
    // proof that a reason was added.
    if (!table.isEmpty()) EXPECT_TRUE(res.Message.contains(QStringLiteral("服务器拒绝"))) << res.Message.toStdString();
    // Holds for the last kind too: after a refusal no kind is reported as cleared, matching the
    // undone data.
    EXPECT_TRUE(res.Cleared.empty()) << c.refuse;
    EXPECT_EQ(Names(), QStringList{"ClearHistory"}) << c.refuse;
  }
}

TEST_F(RoutineTest, LeaveStatesAndTheAutomaticJob) {
  // The leave type picks the queue state, returned as text: a leave gives 4, a pause gives 3.
  EXPECT_EQ(LeaveQueueState(QStringLiteral("请假")), QStringLiteral("4"));
  EXPECT_EQ(LeaveQueueState(QStringLiteral("暂停")), QStringLiteral("3"));
  // A fixed moment keeps the table below independent of the clock. From 12:00 on 10 May, past is
  // 07:00, future is 17:00 and longAgo is noon on 7 May.
  const TDateTime now = TDateTime::EncodeDateTime(2024, 5, 10, 12, 0, 0);
  const TDateTime past = now.IncHour(-5), future = now.IncHour(5), longAgo = now.IncDay(-3);
  struct Case {
    TDateTime begin, end;
    // isStop says the leave has already been applied, ended that it was closed by hand, and
    // autoEnd is the switch for automatic ending.
    bool isStop, ended, autoEnd;
    TAutoLeaveStep step;
  } cases[] = {
      {past, future, false, false, false, TAutoLeaveStep::Apply},
      {future, future.IncDay(1), false, false, true, TAutoLeaveStep::None},  // not begun
      {longAgo, past, false, false, true, TAutoLeaveStep::None},             // over but never applied
      {past, future, true, false, true, TAutoLeaveStep::None},               // applied, still running
      {longAgo, past, true, false, true, TAutoLeaveStep::End},
      {longAgo, past, true, false, false, TAutoLeaveStep::None},  // automatic end off
      {longAgo, past, true, true, true, TAutoLeaveStep::None},    // ended by hand
      {now, future, false, false, false, TAutoLeaveStep::Apply},  // begins this moment
  };
  // Read together, the cases give the rule. Apply needs a begun, unfinished leave not yet applied,
  // and works with the switch off. End needs four things at once: applied, past its end, not
  // closed by hand, switch on. The last case fixes the boundary: a begin equal to now counts as
  // begun.
  for (const Case& c : cases) {
    TLeaveRecord l;
    l.BeginTime = c.begin;
    l.EndTime = c.end;
    l.IsStop = c.isStop;
    l.HasEndLeaveTime = c.ended;
    EXPECT_EQ(AutoLeaveStep(l, now, c.autoEnd), c.step) << c.begin.toDateTimeString().toStdString();
  }
}

TEST_F(RoutineTest, LeaveWindowSetsTheStateAndLiftsAStopInADynamicQueue) {
  // A9 starts in state 4, the one a leave sets, so the change to free is visible in the table.
  Sql("INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_WORKERSTATE) VALUES ('RT-Q9', '01', 'A9', 'H1', 4)");
  // The closing 1 marks a dynamic queue, which adds the call that lifts the stop.
  EXPECT_TRUE(SetLeaveQueueState(QStringLiteral("01"), QStringLiteral("A9"), WorkerState::Free, 1));
  // The current state is read before it is written, and the shop's UpdateState comes last, once
  // the technician's row is settled. Reading the names also empties the log for the second half.
  EXPECT_EQ(Names(), (QStringList{"GetWorkerStateById", "UpdateWorkerState", "CannelStopStateByDynamicQueue", "UpdateState"}));
  EXPECT_EQ(One("SELECT F_WORKERSTATE FROM T_WORKERQUEUE WHERE F_ID = 'RT-Q9'"), QStringLiteral("1"));
  // A technician without queue rows: the server changes nothing and says so.
  EXPECT_FALSE(SetLeaveQueueState(QStringLiteral("01"), QStringLiteral("A8"), WorkerState::Stopped, 0));
  // The refused update ends the routine: UpdateState is not reached.
  EXPECT_EQ(Names(), (QStringList{"GetWorkerStateById", "UpdateWorkerState"}));
  Sql("DELETE FROM T_WORKERQUEUE WHERE F_ID = 'RT-Q9'");
}

TEST_F(RoutineTest, ResignedJobNumberTakesThePrefixUntilFree) {
  const QStringList taken{QStringLiteral("L007"), QStringLiteral("LL007")};
  // The search for a free number asks through this callback, so the test needs no staff table.
  auto isTaken = [&](const QString& n) { return taken.contains(n); };
  // An empty prefix falls back to L, and the prefix is repeated while the result is taken: L007
  // and LL007 are in use, LLL007 is free. A given prefix X is free at the first try.
  EXPECT_EQ(ResignedJobNumber(QString(), QStringLiteral("007"), isTaken), QStringLiteral("LLL007"));
  EXPECT_EQ(ResignedJobNumber(QStringLiteral("X"), QStringLiteral("007"), isTaken), QStringLiteral("X007"));
  EXPECT_EQ(ResignedJobNumber(QString(), QStringLiteral("008"), isTaken), QStringLiteral("L008"));
}

// The shop's queue on the server: A1 and A2 of title H1 on positions 1 and
// 2 with 3 and 5 turns, loaded as the queue window loads it.
class QueueSaveTest : public RoutineTest {
 protected:
  // The order counts: the base class clears the call log, the rows go in, the queue is loaded from
  // them, and the log is emptied again so that tests see the calls of the save alone.
  void SetUp() override {
    RoutineTest::SetUp();
    Sql("DELETE FROM T_WORKERQUEUE; DELETE FROM T_WORKERQUEUECHANGEFILE;"
        "INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_CURRENTINDEX, F_ORIGINALINDEX, "
        "F_TRUNTIMES, F_SCHEDULEID) VALUES ('QS-1', '01', 'A1', 'H1', 1, 1, 3, 'S1'), ('QS-2', '01', 'A2', 'H1', 2, 2, 5, 'S1');"
        "INSERT INTO T_WORKERQUEUESTATISTICS (F_ID, F_WORKERID, F_HEADSHIPID, "
        "F_DATETIME, F_TYPE, F_QUEUESTATE, F_TURNTIME, F_SHOPID) VALUES ('QSS-1', 'A1', 'H1', '2024-05-10 12:00:00.000', "
        "'正常', 2, 3, '01'), ('QSS-2', 'A2', 'H1', '2024-05-10 12:00:00.000', '正常', 2, 5, '01');");
    // One read fills both datasets, so they start out identical and any difference comes from the
    // test's edits.
    const Variant queue = TWorkerQueueRuleClient().GetByShopID(QStringLiteral("01"));
    loaded.SetData(queue);
    edited.SetData(queue);
    Names();
    req.ShopID = QStringLiteral("01");
    // The shift runs past midnight: the end, 02:00, belongs to the day after the start.
    req.QueueStartTime = QStringLiteral("10:00:00");
    req.QueueEndTime = QStringLiteral("02:00:00");
    // The request keeps pointers to the fixture's datasets, so later edits are seen by the save
    // without setting these again.
    req.Queue = &edited;
    req.Loaded = &loaded;
    req.ProgramFolder = FFixture->Folder();
    req.Now = TDateTime::EncodeDateTime(2024, 5, 10, 15, 30, 0);
    // QFile does not create missing folders, so the directory has to exist before the snapshot is
    // opened.
    QDir(req.ProgramFolder).mkpath(QStringLiteral("LocalData"));
    // With false the path is that of the snapshot before the save, with true that of the one after
    // it. The file closes when SetUp returns, so its text is on disk before the test body runs.
    QFile old(WorkerQueueSnapshotPath(req.ProgramFolder, false, req.Now));
    old.open(QIODevice::WriteOnly | QIODevice::Truncate);
    old.write("before");
  }
  void TearDown() override {
    // A leftover QS_REFUSE would block the next test's saves and make its own CREATE TRIGGER fail.
    // Statistics are removed from both tables, as a save may have moved them to history.
    Sql("DROP TRIGGER IF EXISTS QS_REFUSE; DELETE FROM T_WORKERQUEUE; DELETE FROM T_WORKERQUEUECHANGEFILE; "
        "DELETE FROM T_WORKERQUEUESTATISTICS WHERE F_ID LIKE 'QSS-%'; "
        "DELETE FROM T_WORKERQUEUESTATISTICS_H WHERE F_ID LIKE 'QSS-%';");
  }
  // Swaps the two technicians' current positions in the edited rows.
  void swap() {
    // Relies on A1 being the first row and A2 the second. Positions 1 and 2 become 2 and 1; the
    // original positions stay as loaded, and the cursor ends on A2.
    edited.First();
    edited.Edit();
    edited.FieldByName(QStringLiteral("F_CURRENTINDEX"))->SetAsInteger(2);
    edited.Post();
    edited.Next();
    edited.Edit();
    edited.FieldByName(QStringLiteral("F_CURRENTINDEX"))->SetAsInteger(1);
    edited.Post();
  }
  // The server's table refuses aChange ("UPDATE ON T_WORKERQUEUE" …).
  static void Refuse(const char* aChange) {
    // The trigger has one fixed name, so a test can set up a single refusal.
    FFixture->Server().Database().Exec(
        QStringLiteral("CREATE TRIGGER QS_REFUSE BEFORE %1 BEGIN SELECT RAISE(ABORT, '服务器拒绝'); END")
            .arg(QLatin1String(aChange)),
        {});
  }
  // loaded stays as the window read it and serves to detect changes made elsewhere; edited carries
  // the user's changes.
  TClientDataSet loaded, edited;
  TWorkerQueueSaveRequest req;
};

TEST_F(QueueSaveTest, DynamicQueueSaveRunsEveryStepInOrder) {
  req.WorkerQueueType = 1;
  req.MovesToHistory = true;
  swap();
  // Another workstation counted a turn meanwhile: the save carries only positions and shifts.
  Sql("UPDATE T_WORKERQUEUE SET F_TRUNTIMES = 4 WHERE F_ID = 'QS-1'; INSERT INTO T_WORKERQUEUESTATISTICS (F_ID, "
      "F_WORKERID, F_HEADSHIPID, F_DATETIME, F_TYPE, F_QUEUESTATE, F_TURNTIME, F_SHOPID) VALUES ('QSS-3', 'A1', 'H1', "
      "'2024-05-10 15:00:00.000', '正常', 2, 1, '01')");

  const TWorkerQueueSaveResult res = SaveWorkerQueue(req);
  EXPECT_EQ(res.Outcome, TWorkerQueueSaveOutcome::Saved);
  EXPECT_EQ(res.Message, QStringLiteral("恭喜保存排钟信息成功！"));
  // The first read checks for changes made elsewhere, the second for moved technicians who have
  // left. Both must precede Save. History, states and the change file follow it, so a refused save
  // leaves them alone.
  EXPECT_EQ(Names(), (QStringList{"GetByShopID", "GetByShopID", "Save", "DevolveWorkerQueueStatisticsByDate",
                                  "UpdateWorkerByDate", "UpdateState", "GetNewStringIDByShop",
                                  "SaveWorkerQueueChangeFile"}));
  // A1 shows 4 turns although the loaded copy still says 3: writing back whole rows would have
  // lost the turn counted meanwhile.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(F_WORKERID || ':' || F_CURRENTINDEX || ':' || F_TRUNTIMES, ',') FROM "
                "(SELECT * FROM T_WORKERQUEUE ORDER BY F_ID)"),
            QStringLiteral("A1:2:4,A2:1:5"));  // the turns the server's, not ours
  // The date of req.Now is kept as the last run, without its time.
  EXPECT_EQ(
      TIniFile(QDir(req.ProgramFolder).filePath(QStringLiteral("system.ini")))
          .ReadString(QStringLiteral("WorkerQueue"), QStringLiteral("AutoWorkerQueueLastTime"), QString()),
      QStringLiteral("2024-05-10"));
  EXPECT_EQ(One("SELECT COUNT(*) FROM T_WORKERQUEUECHANGEFILE"), QStringLiteral("1"));
  EXPECT_TRUE(One("SELECT F_ID FROM T_WORKERQUEUECHANGEFILE").startsWith(QStringLiteral("01-")));
  // The content written in SetUp comes back, so the record takes the earlier snapshot from disk.
  EXPECT_EQ(One("SELECT F_STARTFILE FROM T_WORKERQUEUECHANGEFILE"), QStringLiteral("before"));
  EXPECT_FALSE(One("SELECT F_ENDFILE FROM T_WORKERQUEUECHANGEFILE").isEmpty());
  TClientDataSet after;
  after.LoadFromFile(WorkerQueueSnapshotPath(req.ProgramFolder, true, req.Now));
  EXPECT_EQ(after.RecordCount(), 2);
  // The edits count as saved, so another save would find nothing to do.
  EXPECT_EQ(edited.ChangeCount(), 0);
}

TEST_F(QueueSaveTest, StopsBeforeSavingWhenTheQueueChangedElsewhere) {
  req.WorkerQueueType = 1;
  swap();
  // QS-2 was loaded on position 2 and now stands on 9, which is enough to stop the save.
  Sql("UPDATE T_WORKERQUEUE SET F_CURRENTINDEX = 9 WHERE F_ID = 'QS-2';"
      // a technician added elsewhere does not count
      "INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_CURRENTINDEX, F_ORIGINALINDEX, F_TRUNTIMES, "
      "F_SCHEDULEID) VALUES ('QS-3', '01', 'A3', 'H1', 3, 3, 0, 'S1');");
  const TWorkerQueueSaveResult res = SaveWorkerQueue(req);
  EXPECT_EQ(res.Outcome, TWorkerQueueSaveOutcome::ChangedElsewhere);
  EXPECT_EQ(res.Message, QStringLiteral("排钟表已经变动过，请重新操作"));
  // One read and no Save: the comparison comes before any write.
  EXPECT_EQ(Names(), QStringList{"GetByShopID"});
  // The user's swap is kept in the dataset rather than thrown away.
  EXPECT_GT(edited.ChangeCount(), 0);
}

TEST_F(QueueSaveTest, RefusalsBeforeAndAtTheSave) {
  // Nothing edited.
  EXPECT_EQ(SaveWorkerQueue(req).Message, QStringLiteral("没有修改数据！"));
  // Fixed queue: two technicians of one title on one original position.
  edited.Last();
  // A2 moves from original position 2 to 1, where A1 of the same title already stands.
  edited.Edit();
  edited.FieldByName(QStringLiteral("F_ORIGINALINDEX"))->SetAsInteger(1);
  edited.Post();
  EXPECT_EQ(SaveWorkerQueue(req).Outcome, TWorkerQueueSaveOutcome::DuplicateOriginalIndex);
  // Both refusals so far are decided locally, without asking the server.
  EXPECT_TRUE(Names().isEmpty());
  // The server refuses: nothing after the save runs, the edits stay.
  edited.Edit();
  // Position 3 is free, so the duplicate check passes and the save gets as far as the server.
  edited.FieldByName(QStringLiteral("F_ORIGINALINDEX"))->SetAsInteger(3);
  edited.Post();
  Refuse("UPDATE ON T_WORKERQUEUE");
  // Both follow-up options are on, to show that neither runs after a refused save.
  req.MovesToHistory = true;
  req.ByLastDayCount = true;
  const TWorkerQueueSaveResult res = SaveWorkerQueue(req);
  EXPECT_EQ(res.Outcome, TWorkerQueueSaveOutcome::SaveFailed);
  const QString refused = QStringLiteral("保存信息时有错误产生，请检查！");
  EXPECT_TRUE(res.Message.startsWith(refused) && res.Message.contains(QStringLiteral("服务器拒绝")))
      << res.Message.toStdString();
  EXPECT_EQ(Names(), (QStringList{"GetByShopID", "Save"}));  // read for a moved technician who left meanwhile
  EXPECT_GT(edited.ChangeCount(), 0);
  EXPECT_EQ(One("SELECT F_ORIGINALINDEX FROM T_WORKERQUEUE WHERE F_ID = 'QS-2'"), QStringLiteral("2"));
}

TEST_F(QueueSaveTest, FixedQueueMovesHistoryAndReportsAFailedChangeFile) {
  swap();
  req.MovesToHistory = true;
  // Hits the change file alone; the queue rows can still be written.
  Refuse("INSERT ON T_WORKERQUEUECHANGEFILE");
  const TWorkerQueueSaveResult res = SaveWorkerQueue(req);
  EXPECT_EQ(res.Outcome, TWorkerQueueSaveOutcome::SavedChangeFileFailed);
  EXPECT_EQ(res.Message, QStringLiteral("排钟数据已经保存成功，操作记录保存出错！"));
  // Counts as saved, since only the record of the operation is missing; a caller must not save the
  // queue again.
  EXPECT_TRUE(res.Saved());
  // A fixed queue moves its statistics through the call without a date; the dynamic queue uses the
  // one by date.
  EXPECT_TRUE(Names().contains(QStringLiteral("DevolveWorkerQueueStatisticsData")));
  EXPECT_EQ(One("SELECT F_CURRENTINDEX FROM T_WORKERQUEUE WHERE F_ID = 'QS-1'"), QStringLiteral("2"));
}

TEST(QueueSaveLimit, DevolveLimits) {
  const TDateTime now = TDateTime::EncodeDateTime(2024, 3, 1, 9, 0, 0);
  // An end before the start belongs to the next day, so 02:00 falls on 2 March; an end of 23:00
  // after a 09:00 start stays on 1 March.
  EXPECT_EQ(DevolveStatisticsLimit(now, true, "10:00:00", "02:00:00"), QStringLiteral("2024-03-02 02:00:00"));
  EXPECT_EQ(DevolveStatisticsLimit(now, true, "09:00:00", "23:00:00"), QStringLiteral("2024-03-01 23:00:00"));
  // With false the limit lies two days earlier than with true: 1 March 23:00 becomes 28 February
  // 23:00, counting across the leap day.
  EXPECT_EQ(DevolveStatisticsLimit(now, false, "09:00:00", "23:00:00"),
            QStringLiteral("2024-02-28 23:00:00"));
  EXPECT_EQ(DevolveStatisticsLimit(now, false, "10:00:00", "02:00:00"),
            QStringLiteral("2024-02-29 02:00:00"));
  // Equal start and end are treated like a shift past midnight, giving 29 February and not the
  // 28th.
  EXPECT_EQ(DevolveStatisticsLimit(now, false, "10:00:00", "10:00:00"),
            QStringLiteral("2024-02-29 10:00:00"));
}

}  // namespace
