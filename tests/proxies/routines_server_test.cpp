// Routines that call the server: clearing history, leave states and the
// queue save, against test rule classes on the in-process server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "proxies/members/clear_history.h"
#include "proxies/staff/worker_leave_state.h"
#include "proxies/staff/worker_queue_save.h"
#include "tests/proxies/test_rules.h"
#include "tests/support/proxy_fixture.h"

namespace {

class RoutineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { FFixture = new TProxyFixture(RegisterRoutineTestRules); }
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
  }
  void SetUp() override { Script().Reset(); }
  static QStringList Names(const QStringList& calls) {
    QStringList out;
    for (const QString& c : calls) out << c.section(QLatin1Char('('), 0, 0);
    return out;
  }
  static TProxyFixture* FFixture;
};
TProxyFixture* RoutineTest::FFixture = nullptr;

TClearHistoryRequest everything() {
  TClearHistoryRequest r;
  for (bool& k : r.Kinds) k = true;
  r.StartDateTime = ClearPeriodStart(false, TDateTime());
  r.EndDateTime = ClearPeriodEnd(false, TDateTime());
  r.ShopID = QStringLiteral("01");
  r.WhetherClearHistory = true;
  return r;
}

TEST_F(RoutineTest, ClearHistoryCallsEveryKindInItsOrder) {
  const TClearHistoryResult res = RunClearHistory(everything());
  EXPECT_TRUE(res.Ok);
  EXPECT_EQ(res.Cleared.size(), size_t(ClearKindCount));
  const QStringList calls = Script().Calls();
  EXPECT_EQ(Names(calls),
            (QStringList{"ClearAttemper", "ClearDestine", "ClearGathering", "UpdateAllIntegral",
                         "ClearSupplement", "ClearAttendance", "ClearStopCard", "ClearIntegralChange",
                         "ClearMemberCost", "ClearSupplementAmount", "ClearConsumeByTime", "ClearStockIn",
                         "ClearTakeOut", "ClearAdjust", "ClearCardChangeData", "ClearArrearage"}));
  // Neither box ticked: the whole range; takings of bills without a member by default.
  EXPECT_EQ(calls[0], QStringLiteral("ClearAttemper(1900-01-01,3000-01-01,01)"));
  EXPECT_EQ(calls[2], QStringLiteral("ClearGathering(1900-01-01,3000-01-01,01,,1,1)"));
  EXPECT_EQ(calls.last(), QStringLiteral("ClearArrearage(1900-01-01,3000-01-01)"));
}

TEST_F(RoutineTest, ClearHistoryForOneMemberSkipsTheShopKinds) {
  TClearHistoryRequest r = everything();
  r.MemberID = QStringLiteral("V0001");
  r.WhetherClearHistory = false;  // no card stops either
  r.StartDateTime = ClearPeriodStart(true, TDateTime::EncodeDateTime(2024, 3, 1, 8, 0, 0));
  ASSERT_TRUE(RunClearHistory(r).Ok);
  const QStringList calls = Script().Calls();
  EXPECT_EQ(Names(calls), (QStringList{"ClearDestine", "ClearGathering", "UpdateIntegralByID",
                                       "ClearSupplement", "ClearIntegralChange", "ClearMemberCost",
                                       "ClearSupplementAmount", "ClearConsumeByTime"}));
  EXPECT_EQ(calls[0], QStringLiteral("ClearDestine(2024-03-01 08:00:00,3000-01-01,01,V0001,0)"));
  EXPECT_EQ(calls[2], QStringLiteral("UpdateIntegralByID(V0001)"));
}

TEST_F(RoutineTest, ClearHistoryStopsAtTheFirstRefusal) {
  struct Case {
    const char* refuse;
    const char* member;
    const char* text;
    int cleared;
  } cases[] = {
      {"ClearAttemper", "", "清空调拨单数据出错！", 0},
      {"UpdateAllIntegral", "", "清空全部会员积分出错！", 3},
      {"UpdateIntegralByID", "V1", "清空单个会员积分出错！", 2},
      {"ClearCardChangeData", "", "清空转卡/换卡历史数据出错！", 14},
      {"ClearArrearage", "", "清空欠还款数据数据出错！", 15},
  };
  for (const Case& c : cases) {
    Script().Reset();
    Script().refuse = QString::fromLatin1(c.refuse);
    TClearHistoryRequest r = everything();
    r.MemberID = QString::fromLatin1(c.member);
    const TClearHistoryResult res = RunClearHistory(r);
    EXPECT_FALSE(res.Ok) << c.refuse;
    EXPECT_EQ(res.Message, QString::fromUtf8(c.text) + QStringLiteral("服务器拒绝")) << c.refuse;
    EXPECT_EQ(int(res.Cleared.size()), c.cleared) << c.refuse;
    EXPECT_EQ(Names(Script().Calls()).last(), QString::fromLatin1(c.refuse));
  }
}

TEST_F(RoutineTest, LeaveStatesAndTheAutomaticJob) {
  EXPECT_EQ(LeaveQueueState(QStringLiteral("请假")), QStringLiteral("4"));
  EXPECT_EQ(LeaveQueueState(QStringLiteral("暂停")), QStringLiteral("3"));
  const TDateTime now = TDateTime::EncodeDateTime(2024, 5, 10, 12, 0, 0);
  const TDateTime past = now.IncHour(-5), future = now.IncHour(5), longAgo = now.IncDay(-3);
  struct Case {
    TDateTime begin, end;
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
  Script().workerState = QStringLiteral("4");
  EXPECT_TRUE(SetLeaveQueueState(QStringLiteral("01"), QStringLiteral("A9"), WorkerState::Free, 1));
  EXPECT_EQ(Script().Calls(), (QStringList{"GetWorkerStateById(01,A9)", "UpdateWorkerState(A9,1,0)",
                                           "CannelStopStateByDynamicQueue(01,A9)", "UpdateState(01)"}));
  Script().Reset();
  Script().refuse = QStringLiteral("UpdateWorkerState");
  EXPECT_FALSE(SetLeaveQueueState(QStringLiteral("01"), QStringLiteral("A9"), WorkerState::Stopped, 0));
  EXPECT_EQ(Names(Script().Calls()), (QStringList{"GetWorkerStateById", "UpdateWorkerState"}));
}

TEST_F(RoutineTest, ResignedJobNumberTakesThePrefixUntilFree) {
  const QStringList taken{QStringLiteral("L007"), QStringLiteral("LL007")};
  auto isTaken = [&](const QString& n) { return taken.contains(n); };
  EXPECT_EQ(ResignedJobNumber(QString(), QStringLiteral("007"), isTaken), QStringLiteral("LLL007"));
  EXPECT_EQ(ResignedJobNumber(QStringLiteral("X"), QStringLiteral("007"), isTaken), QStringLiteral("X007"));
  EXPECT_EQ(ResignedJobNumber(QString(), QStringLiteral("008"), isTaken), QStringLiteral("L008"));
}

// Queue rows: worker, title, current and original position, shift.
void defineQueue(TClientDataSet& q) {
  q.AddField(QStringLiteral("F_WORKERID"), ftWideString, 10);
  q.AddField(QStringLiteral("F_HEADSHIPID"), ftWideString, 10);
  q.AddField(QStringLiteral("F_CURRENTINDEX"), ftInteger);
  q.AddField(QStringLiteral("F_ORIGINALINDEX"), ftInteger);
  q.AddField(QStringLiteral("F_TRUNTIMES"), ftInteger);
  q.AddField(QStringLiteral("F_SCHEDULEID"), ftWideString, 10);
  q.CreateDataSet();
}
void addRow(TClientDataSet& q, const char* w, const char* h, int cur, int orig, int turns) {
  q.Append();
  q.FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(QString::fromLatin1(w));
  q.FieldByName(QStringLiteral("F_HEADSHIPID"))->SetAsString(QString::fromLatin1(h));
  q.FieldByName(QStringLiteral("F_CURRENTINDEX"))->SetAsInteger(cur);
  q.FieldByName(QStringLiteral("F_ORIGINALINDEX"))->SetAsInteger(orig);
  q.FieldByName(QStringLiteral("F_TRUNTIMES"))->SetAsInteger(turns);
  q.FieldByName(QStringLiteral("F_SCHEDULEID"))->SetAsString(QStringLiteral("S1"));
  q.Post();
}

class QueueSaveTest : public RoutineTest {
 protected:
  void SetUp() override {
    RoutineTest::SetUp();
    defineQueue(server);
    addRow(server, "A1", "H1", 1, 1, 3);
    addRow(server, "A2", "H1", 2, 2, 5);
    server.MergeChangeLog();
    Script().queue = server.DataPacket();
    loaded.SetData(server.Data());
    edited.SetData(server.Data());
    req.ShopID = QStringLiteral("01");
    req.QueueStartTime = QStringLiteral("10:00:00");
    req.QueueEndTime = QStringLiteral("02:00:00");
    req.Queue = &edited;
    req.Loaded = &loaded;
    req.ProgramFolder = FFixture->Folder();
    req.Now = TDateTime::EncodeDateTime(2024, 5, 10, 15, 30, 0);
    QDir(req.ProgramFolder).mkpath(QStringLiteral("LocalData"));
    QFile old(WorkerQueueSnapshotPath(req.ProgramFolder, false, req.Now));
    old.open(QIODevice::WriteOnly | QIODevice::Truncate);
    old.write("before");
  }
  // Swaps the two technicians' current positions in the edited rows.
  void swap() {
    edited.First();
    edited.Edit();
    edited.FieldByName(QStringLiteral("F_CURRENTINDEX"))->SetAsInteger(2);
    edited.Post();
    edited.Next();
    edited.Edit();
    edited.FieldByName(QStringLiteral("F_CURRENTINDEX"))->SetAsInteger(1);
    edited.Post();
  }
  TClientDataSet server, loaded, edited;
  TWorkerQueueSaveRequest req;
};

TEST_F(QueueSaveTest, DynamicQueueSaveRunsEveryStepInOrder) {
  req.WorkerQueueType = 1;
  req.MovesToHistory = true;
  swap();
  // Another workstation changed the turns meanwhile: the save carries only positions and shifts.
  server.First();
  server.Edit();
  server.FieldByName(QStringLiteral("F_TRUNTIMES"))->SetAsInteger(4);
  server.Post();
  server.MergeChangeLog();
  Script().queue = server.DataPacket();

  const TWorkerQueueSaveResult res = SaveWorkerQueue(req);
  EXPECT_EQ(res.Outcome, TWorkerQueueSaveOutcome::Saved);
  EXPECT_EQ(res.Message, QStringLiteral("恭喜保存排钟信息成功！"));
  EXPECT_EQ(Script().Calls(), (QStringList{"GetByShopID(01)", "GetByShopID(01)", "Save(P-----,01,0)",
                                           // the queue day passes midnight: one day back
                                           "DevolveWorkerQueueStatisticsByDate(2024-05-09 02:00:00,01)",
                                           "UpdateWorkerByDate(15:30:00,01)", "UpdateState(01)",
                                           "GetNewStringIDByShop(83,01)", "SaveWorkerQueueChangeFile"}));
  TClientDataSet delta;
  delta.SetData(Script().savedQueueDelta);
  ASSERT_EQ(delta.RecordCount(), 2);
  delta.First();
  EXPECT_EQ(delta.FieldByName(QStringLiteral("F_CURRENTINDEX"))->AsInteger(), 2);
  EXPECT_EQ(delta.FieldByName(QStringLiteral("F_TRUNTIMES"))->AsInteger(), 4);  // the server's, not ours
  EXPECT_EQ(
      TIniFile(QDir(req.ProgramFolder).filePath(QStringLiteral("system.ini")))
          .ReadString(QStringLiteral("WorkerQueue"), QStringLiteral("AutoWorkerQueueLastTime"), QString()),
      QStringLiteral("2024-05-10"));
  TClientDataSet file;
  file.SetData(Script().savedChangeFile);
  ASSERT_EQ(file.RecordCount(), 1);
  EXPECT_EQ(file.FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("01-000083"));
  EXPECT_EQ(file.FieldByName(QStringLiteral("F_STARTFILE"))->AsString(), QStringLiteral("before"));
  TClientDataSet after;
  after.LoadFromFile(WorkerQueueSnapshotPath(req.ProgramFolder, true, req.Now));
  EXPECT_EQ(after.RecordCount(), 2);
  EXPECT_FALSE(file.FieldByName(QStringLiteral("F_ENDFILE"))->AsString().isEmpty());
  EXPECT_EQ(edited.ChangeCount(), 0);
}

TEST_F(QueueSaveTest, StopsBeforeSavingWhenTheQueueChangedElsewhere) {
  req.WorkerQueueType = 1;
  swap();
  server.Last();
  server.Edit();
  server.FieldByName(QStringLiteral("F_CURRENTINDEX"))->SetAsInteger(9);
  server.Post();
  addRow(server, "A3", "H1", 3, 3, 0);  // a technician added elsewhere does not count
  server.MergeChangeLog();
  Script().queue = server.DataPacket();
  const TWorkerQueueSaveResult res = SaveWorkerQueue(req);
  EXPECT_EQ(res.Outcome, TWorkerQueueSaveOutcome::ChangedElsewhere);
  EXPECT_EQ(res.Message, QStringLiteral("排钟表已经变动过，请重新操作"));
  EXPECT_EQ(Script().Calls(), QStringList{"GetByShopID(01)"});
  EXPECT_GT(edited.ChangeCount(), 0);
}

TEST_F(QueueSaveTest, RefusalsBeforeAndAtTheSave) {
  // Nothing edited.
  EXPECT_EQ(SaveWorkerQueue(req).Message, QStringLiteral("没有修改数据！"));
  // Fixed queue: two technicians of one title on one original position.
  edited.Last();
  edited.Edit();
  edited.FieldByName(QStringLiteral("F_ORIGINALINDEX"))->SetAsInteger(1);
  edited.Post();
  EXPECT_EQ(SaveWorkerQueue(req).Outcome, TWorkerQueueSaveOutcome::DuplicateOriginalIndex);
  EXPECT_TRUE(Script().Calls().isEmpty());
  // The server refuses: nothing after the save runs, the edits stay.
  edited.Edit();
  edited.FieldByName(QStringLiteral("F_ORIGINALINDEX"))->SetAsInteger(3);
  edited.Post();
  Script().saveErrors = -1;
  req.MovesToHistory = true;
  req.ByLastDayCount = true;
  const TWorkerQueueSaveResult res = SaveWorkerQueue(req);
  EXPECT_EQ(res.Outcome, TWorkerQueueSaveOutcome::SaveFailed);
  EXPECT_EQ(res.Message, QStringLiteral("保存信息时有错误产生，请检查！服务器拒绝"));
  EXPECT_EQ(Script().Calls(), QStringList{"Save(P-----,01,0)"});
  EXPECT_GT(edited.ChangeCount(), 0);
}

TEST_F(QueueSaveTest, FixedQueueMovesHistoryAndReportsAFailedChangeFile) {
  swap();
  req.MovesToHistory = true;
  Script().changeFileErrors = 1;
  const TWorkerQueueSaveResult res = SaveWorkerQueue(req);
  EXPECT_EQ(res.Outcome, TWorkerQueueSaveOutcome::SavedChangeFileFailed);
  EXPECT_EQ(res.Message, QStringLiteral("排钟数据已经保存成功，操作记录保存出错！"));
  EXPECT_TRUE(res.Saved());
  EXPECT_TRUE(Script().Calls().contains(QStringLiteral("DevolveWorkerQueueStatisticsData(01)")));
}

TEST(QueueSaveLimit, DevolveLimits) {
  const TDateTime now = TDateTime::EncodeDateTime(2024, 3, 1, 9, 0, 0);
  EXPECT_EQ(DevolveStatisticsLimit(now, true, "10:00:00", "02:00:00"), QStringLiteral("2024-03-02 02:00:00"));
  EXPECT_EQ(DevolveStatisticsLimit(now, true, "09:00:00", "23:00:00"), QStringLiteral("2024-03-01 23:00:00"));
  EXPECT_EQ(DevolveStatisticsLimit(now, false, "09:00:00", "23:00:00"),
            QStringLiteral("2024-02-28 23:00:00"));
  EXPECT_EQ(DevolveStatisticsLimit(now, false, "10:00:00", "02:00:00"),
            QStringLiteral("2024-02-29 02:00:00"));
  EXPECT_EQ(DevolveStatisticsLimit(now, false, "10:00:00", "10:00:00"),
            QStringLiteral("2024-02-29 10:00:00"));
}

}  // namespace
