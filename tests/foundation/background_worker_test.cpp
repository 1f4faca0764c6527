/*
 * Checks TWexoBackgroundWorker by scheduling jobs by number and looking at what they leave behind:
 * rows in a test database, files in the program folder, messages to open windows and the order in
 * which jobs end. The fixture starts the worker before a test and cleans it afterwards. It gives
 * the worker a pause that passes a gate, so a test can hold a job midway, and a completion handler
 * that lists the numbers of ended jobs. Tests schedule work, process events until that list is
 * long enough, and then check. The last test needs no worker: it compares RoomJsonToData, which
 * keeps rows between calls, with a full conversion.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSqlQuery>
#include <QThread>
#include <QWidget>
#include <httplib.h>
#include <atomic>
#include <mutex>
#include <thread>

#include "foundation/app_info.h"
#include "foundation/shared/json_db.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/room_call_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/test_gate.h"
#include "tests/support/app_server_fixture.h"

// Windows of the classes the worker looks for; they record the messages.
struct TReceived {
  QString Window;
  int Msg;
  QString Text;
  // Taken at the moment of receipt, so a test can tell whether a message was handled on the thread
  // that owns the windows.
  bool OnUiThread;
};
// Shared by the windows of a test in the order of receipt. SetUp empties it, and a test that runs
// a second refresh clears it itself to count anew.
static std::vector<TReceived> GReceived;

class TRecordingWindow : public QWidget {
 public:
  explicit TRecordingWindow(const QString& caption) { setWindowTitle(caption); }
  // Takes the worker's message out of normal handling: it is recorded with the window's title and
  // reported as handled. Other events go on to QWidget, so the window otherwise behaves as usual.
  bool event(QEvent* e) override {
    if (e->type() == TWexoWindowMessage::EventType()) {
      auto* m = static_cast<TWexoWindowMessage*>(e);
      GReceived.push_back({windowTitle(), m->Msg, m->Text, QThread::currentThread() == qApp->thread()});
      return true;
    }
    return QWidget::event(e);
  }
};
// Q_OBJECT gives the class its own name in Qt's meta-object; without it the window would report
// itself there as a plain QWidget. The three classes below need it for the same reason.
class TRoomStateForm : public TRecordingWindow {
  Q_OBJECT
 public:
  using TRecordingWindow::TRecordingWindow;
};
class TRoomStateForMonitorForm : public TRecordingWindow {
  Q_OBJECT
 public:
  using TRecordingWindow::TRecordingWindow;
};
class TTeaStateForMonitorForm : public TRecordingWindow {
  Q_OBJECT
 public:
  using TRecordingWindow::TRecordingWindow;
};
class TClientCashForm : public TRecordingWindow {
  Q_OBJECT
 public:
  using TRecordingWindow::TRecordingWindow;
};

namespace {

class BackgroundWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because Db() and Folder() go through it. TearDown frees it last, when the worker
    // has been cleaned and no longer needs it.
    FFixture = std::make_unique<TProxyFixture>(nullptr);
    // The global points at a member of this test object, so TearDown sets it back to null before
    // the member is destroyed.
    CdsDSSM = &FModule;
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("admin");
    // Starts each test from default parameters, so a switch such as IsCheckOutAutoCloseAwoke has
    // to be turned on by the test that wants it.
    ShopParameter = TShopWorkerQueueParameter();
    GReceived.clear();
    // Both hooks are set before the worker starts, so that no job can run without them. They
    // capture this test object and are removed again in TearDown, after the worker is cleaned.
    TWexoBackgroundWorker::SetPause([this](int) { FGate.Pass(); });
    TWexoBackgroundWorker::SetCompletionHandler([this](int id) { FDone.push_back(id); });
    TWexoBackgroundWorker::InitBackgroundWork();
  }
  void TearDown() override {
    // Opened before the cleaning, since a job still held at a closed gate could not come to its
    // end.
    FGate.Open();
    TWexoBackgroundWorker::CleanBackgroundWork();
    TWexoBackgroundWorker::SetPause({});
    TWexoBackgroundWorker::SetCompletionHandler({});
    CdsDSSM = nullptr;
    FFixture.reset();
  }

  // Processes events until count items have ended.
  void WaitDone(size_t count) {
    QDeadlineTimer deadline(20000);
    while (FDone.size() < count && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // On a timeout this leaves WaitDone only; the failure is recorded and the calling test goes on
    // with its next line.
    ASSERT_GE(FDone.size(), count);
  }
  // Schedules one job under the number its own data carry and waits for one more end. The data
  // must therefore hold MsgId, and no other job may be pending, or its end would be taken for this
  // one's.
  void RunJob(const TWexoJobData& data) {
    const size_t before = FDone.size();
    TWexoBackgroundWorker::Schedule(data.at(QStringLiteral("MsgId")).toInt(), data);
    WaitDone(before + 1);
  }

  TDatabase& Db() { return FFixture->Server().Database(); }
  void Sql(const QString& script) { Db().ExecuteScript(script); }
  QString Value(const QString& sql) {
    QSqlQuery q = Db().Prepare(sql);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
  }

  // Declared first, so it receives the four globals before SetUp changes them and is destroyed
  // after the other members.
  TKeptValues FKept{CurrentShopID, LoginUserName, RoomStateFreshTime, ShopParameter};
  std::unique_ptr<TProxyFixture> FFixture;
  TCdsDSSM FModule;
  TGate FGate;
  std::vector<int> FDone;
};

TEST_F(BackgroundWorkerTest, RunsJobsInOrderAndKeepsAtMostTwoRoomRefreshes) {
  FGate.Close();
  TWexoBackgroundWorker::Schedule(1005);  // held at its first pause
  TWexoBackgroundWorker::Schedule(1002, {{QStringLiteral("MsgId"), 1002}});
  // One refresh is already held, so of these nine only the first is taken and eight are dropped.
  // The queue is then 1005, 1002, 1005, 1000, which is the order expected below.
  for (int i = 0; i < 9; ++i) TWexoBackgroundWorker::Schedule(1005);
  TWexoBackgroundWorker::Schedule(1000);
  EXPECT_EQ(TWexoBackgroundWorker::PendingCount(1005), 2);
  FGate.Open();
  WaitDone(4);
  EXPECT_EQ(FDone, (std::vector<int>{1005, 1002, 1005, 1000}));
  EXPECT_EQ(TWexoBackgroundWorker::PendingCount(1005), 0);

  // Accepted again once both have ended.
  FGate.Close();
  for (int i = 0; i < 3; ++i) TWexoBackgroundWorker::Schedule(1005);
  EXPECT_EQ(TWexoBackgroundWorker::PendingCount(1005), 2);
  FGate.Open();
  // Four ends from the first half and two from the three requests just made.
  WaitDone(6);
  EXPECT_EQ(TWexoBackgroundWorker::PendingCount(1005), 0);
}

TEST_F(BackgroundWorkerTest, RoomRefreshLimitHoldsForSchedulersOnSeveralThreads) {
  // With the gate closed no refresh can end while the threads are scheduling, so the limit is met
  // by all 120 requests together.
  FGate.Close();
  std::vector<std::thread> schedulers;
  for (int t = 0; t < 3; ++t)
    schedulers.emplace_back([] {
      for (int i = 0; i < 40; ++i) TWexoBackgroundWorker::Schedule(1005);
    });
  // The count is read only once all requests have been made.
  for (auto& t : schedulers) t.join();
  EXPECT_EQ(TWexoBackgroundWorker::PendingCount(1005), 2);
  // Marks the end of the queue: a third refresh taken by mistake would end before this job and
  // show up in the expected order.
  TWexoBackgroundWorker::Schedule(1000);
  FGate.Open();
  WaitDone(3);
  EXPECT_EQ(FDone, (std::vector<int>{1005, 1005, 1000}));
  EXPECT_EQ(TWexoBackgroundWorker::PendingCount(1005), 0);
}

TEST_F(BackgroundWorkerTest, CountStaysExactForUncountedAndFailedItems) {
  // A 1005 given as data is not counted, so its end lowers nothing.
  RunJob({{QStringLiteral("MsgId"), 1005}});
  EXPECT_EQ(FDone.back(), 1005);
  EXPECT_EQ(TWexoBackgroundWorker::PendingCount(1005), 0);
  // Data without a job number ends without a result; the next item runs.
  TWexoBackgroundWorker::Schedule(1001, {{QStringLiteral("CheckOutID"), QStringLiteral("x")}});
  TWexoBackgroundWorker::Schedule(1000);
  WaitDone(3);
  EXPECT_EQ(FDone[1], -1);
  EXPECT_EQ(FDone[2], 1000);

  FGate.Close();
  for (int i = 0; i < 3; ++i) TWexoBackgroundWorker::Schedule(1005);
  EXPECT_EQ(TWexoBackgroundWorker::PendingCount(1005), 2);
  FGate.Open();
  // Three ends came before, and two of the three refreshes just asked for were taken.
  WaitDone(5);
  EXPECT_EQ(TWexoBackgroundWorker::PendingCount(1005), 0);

  // After cleaning, a refresh is no longer taken and must not be counted either. TearDown cleans
  // again, so this test also depends on a second cleaning being allowed.
  TWexoBackgroundWorker::CleanBackgroundWork();
  TWexoBackgroundWorker::Schedule(1005);
  EXPECT_EQ(TWexoBackgroundWorker::PendingCount(1005), 0);
}

// A refresh asked once the second one has begun, while the end of the
// first is not yet handled on the user-interface thread, is not dropped:
// nothing else would read the room state it was asked for.
TEST_F(BackgroundWorkerTest, ARoomRefreshAskedAsTheSecondBeginsRunsAfterIt) {
  // The last window a refresh tells: the pause after it is the job's last.
  TTeaStateForMonitorForm last(QStringLiteral("茶水扩展屏 (三)"));
  // Raised on the worker's thread and read here, hence atomic. With one window to tell, a refresh
  // pauses twice, so pauses 1 and 2 belong to the first job and pause 3 to the second.
  std::atomic<int> pauses{0};
  QSemaphore uiHeld, asked;
  // Takes the place of the gate from SetUp, because this test has to act at particular pauses
  // instead of holding them all.
  TWexoBackgroundWorker::SetPause([&](int) {
    const int n = ++pauses;
    if (n == 2) uiHeld.tryAcquire(1, 20000);  // the first ends once this thread is held
    if (n == 3) {                             // the second begins
      TWexoBackgroundWorker::Schedule(1005);
      asked.release();
    }
  });
  TWexoBackgroundWorker::Schedule(1005);
  TWexoBackgroundWorker::Schedule(1005);
  // Events are processed until the first job reaches its second pause, since its window is told on
  // this thread.
  QDeadlineTimer deadline(20000);
  while (pauses < 2 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_EQ(pauses, 2);
  // From here until asked is released this thread processes no events. The worker ends the first
  // job and begins the second, while the end of the first stays unhandled, which is the moment the
  // test is about.
  uiHeld.release();
  ASSERT_TRUE(asked.tryAcquire(1, 20000));
  // Events run again; three ends show that the request made at pause 3 was taken although two
  // refreshes had not yet been counted off.
  WaitDone(3);
  EXPECT_EQ(FDone, (std::vector<int>{1005, 1005, 1005}));
  EXPECT_EQ(TWexoBackgroundWorker::PendingCount(1005), 0);
}

TEST_F(BackgroundWorkerTest, RoomRefreshLoadsSnapshotAndNotifiesOpenBoardsOnUiThread) {
  Sql(QStringLiteral("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_STATE, F_SHOPID) VALUES ('101', 'A101', '0', '001');"
                     "INSERT INTO T_ROOM (F_ID, F_SHOWID, F_STATE, F_SHOPID) VALUES ('102', 'A102', '1', '001');"
                     "INSERT INTO T_ROOM (F_ID, F_SHOWID, F_STATE, F_SHOPID) VALUES ('201', 'B201', '0', '002');"));
  TRoomStateForm board(QStringLiteral("房态"));
  TRoomStateForMonitorForm screen2(QStringLiteral("房态扩展屏 (二)"));
  TTeaStateForMonitorForm tea1(QStringLiteral("茶水扩展屏 (一)"));
  // Has the right class but a title without a number suffix, and is not told: four windows are
  // open and three messages are expected.
  TTeaStateForMonitorForm teaOther(QStringLiteral("茶水扩展屏"));

  // No snapshot yet: logged, the old data stay, the boards still hear it.
  FModule.cdsJsonRoom()->FieldDefs().Add(QStringLiteral("F_ID"), ftString, 10);
  FModule.cdsJsonRoom()->CreateDataSet();
  // Stands for data loaded earlier. The refresh without a snapshot must leave this one row in
  // place.
  FModule.cdsJsonRoom()->AppendRecord({Variant(QStringLiteral("old"))});
  TWexoBackgroundWorker::Schedule(1005);
  WaitDone(1);
  EXPECT_EQ(FModule.cdsJsonRoom()->RecordCount(), 1);
  ASSERT_EQ(GReceived.size(), 3u);

  {
    TRoomCallRuleClient client;
    // Makes the snapshot of shop 001 from T_ROOM, which the next refresh then loads.
    client.AsyncNotifyGenerateRoom(QStringLiteral("001"));
  }
  GReceived.clear();
  TWexoBackgroundWorker::Schedule(1005);
  WaitDone(2);
  ASSERT_EQ(GReceived.size(), 3u);
  // The order is part of what is checked: the board first, then its extended screen, then the tea
  // screen.
  EXPECT_EQ(GReceived[0].Window, QStringLiteral("房态"));
  EXPECT_EQ(GReceived[1].Window, QStringLiteral("房态扩展屏 (二)"));
  EXPECT_EQ(GReceived[2].Window, QStringLiteral("茶水扩展屏 (一)"));
  for (const auto& r : GReceived) {
    EXPECT_EQ(r.Msg, WM_ROOMSTATE_REFRESH);
    EXPECT_TRUE(r.OnUiThread);
  }
  TClientDataSet* rooms = FModule.cdsJsonRoom();
  ASSERT_TRUE(rooms->Active());
  // Rooms 101 and 102; room 201 belongs to shop 002. The row "old" has been replaced, not added
  // to.
  EXPECT_EQ(rooms->RecordCount(), 2);
  EXPECT_TRUE(rooms->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("102"))));
  EXPECT_EQ(rooms->FieldByName(QStringLiteral("F_SHOWID"))->AsString(), QStringLiteral("A102"));
  // The boards find rooms by these.
  EXPECT_EQ(rooms->FieldByName(QStringLiteral("F_ROOMID"))->AsString(), QStringLiteral("102"));
  EXPECT_EQ(rooms->FieldByName(QStringLiteral("F_ROOMSHOWID"))->AsString(), QStringLiteral("A102"));
  EXPECT_EQ(RoomStateFreshTime.size(), 19);
}

TEST_F(BackgroundWorkerTest, CheckoutClosesRoomCallsOfRoomsWithoutOpenBills) {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  // Bills R1 and R2 are both checked out under C1, but room 102 also has R3, which has no
  // checkout. So C1 leaves room 101 without an open bill and room 102 with one.
  Sql(QStringLiteral(
      "INSERT INTO T_ROOM (F_ID, F_SHOPID, F_ISAUDIOMUTING) VALUES ('101', '001', 1);"
      "INSERT INTO T_ROOM (F_ID, F_SHOPID, F_ISAUDIOMUTING) VALUES ('102', '001', 1);"
      "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_CHECKOUTID) VALUES ('R1', '001', '101', 'C1');"
      "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_CHECKOUTID) VALUES ('R2', '001', '102', 'C1');"
      "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID) VALUES ('R3', '001', '102');"
      "INSERT INTO T_ROOMCALL (F_SHOPID, F_ROOMID, F_TYPE, F_STATE) VALUES ('001', '101', '服务', 0);"
      "INSERT INTO T_ROOMCALL (F_SHOPID, F_ROOMID, F_TYPE, F_STATE) VALUES ('001', '102', '服务', 0);"
      "INSERT INTO T_WORKERADDCLOCKAWAKE (F_ID, F_ROOMID, F_STATE) VALUES ('A1', '101', 0);"
      "INSERT INTO T_TEAAWAKE (F_ROOMID, F_STATE) VALUES ('101', 0);"));
  const TWexoJobData job = {{QStringLiteral("MsgId"), 1003}, {QStringLiteral("CheckOutID"), QStringLiteral("C1")}};
  RunJob(job);  // switched off: nothing changes
  EXPECT_EQ(Value(QStringLiteral("SELECT F_STATE FROM T_ROOMCALL WHERE F_ROOMID = '101'")), QStringLiteral("0"));

  // Changed between jobs: RunJob has waited for the first one to end, so the same job data now
  // meet the switch turned on.
  ShopParameter.IsCheckOutAutoCloseAwoke = true;
  RunJob(job);
  EXPECT_EQ(Value(QStringLiteral("SELECT F_ISAUDIOMUTING FROM T_ROOM WHERE F_ID = '101'")), QStringLiteral("0"));
  EXPECT_EQ(Value(QStringLiteral("SELECT F_STATE FROM T_ROOMCALL WHERE F_ROOMID = '101'")), QStringLiteral("1"));
  // The kinds of call end in different states: a closed room call becomes 1, while the added-clock
  // and tea calls become 2, the former with the operator's name.
  EXPECT_EQ(Value(QStringLiteral("SELECT F_STATE FROM T_WORKERADDCLOCKAWAKE WHERE F_ID = 'A1'")), QStringLiteral("2"));
  EXPECT_EQ(Value(QStringLiteral("SELECT F_CANCELUSER FROM T_WORKERADDCLOCKAWAKE WHERE F_ID = 'A1'")),
            QStringLiteral("admin"));
  EXPECT_EQ(Value(QStringLiteral("SELECT F_STATE FROM T_TEAAWAKE WHERE F_ROOMID = '101'")), QStringLiteral("2"));
  // No snapshot row was inserted above, so finding one shows that the job had the room snapshot
  // made anew.
  EXPECT_NE(Value(QStringLiteral("SELECT F_JSON FROM T_ROOMJSON WHERE F_SHOPID = '001'")), QStringLiteral("<none>"));
  // Room 102 still has an open bill.
  EXPECT_EQ(Value(QStringLiteral("SELECT F_ISAUDIOMUTING FROM T_ROOM WHERE F_ID = '102'")), QStringLiteral("1"));
  EXPECT_EQ(Value(QStringLiteral("SELECT F_STATE FROM T_ROOMCALL WHERE F_ROOMID = '102'")), QStringLiteral("0"));
}

TEST_F(BackgroundWorkerTest, MobilePaymentIsMarkedProcessed) {
  Sql(QStringLiteral("INSERT INTO T_MICROPAY (F_ID, F_SHOPID, F_ISPROCESS) VALUES ('M1', '001', 0);"));
  RunJob({{QStringLiteral("MsgId"), 1002},
          {QStringLiteral("MicroPayID"), QStringLiteral("M1")},
          {QStringLiteral("SupplentID"), QStringLiteral("S1")},
          {QStringLiteral("CheckOutID"), QStringLiteral("C1")}});
  // Joining the columns checks all three at once: in standard SQL one NULL part makes the whole
  // result NULL, which would not equal the expected text.
  EXPECT_EQ(Value(QStringLiteral("SELECT F_ISPROCESS || '/' || F_SUPPLENTID || '/' || F_CHECKOUTID FROM T_MICROPAY")),
            QStringLiteral("1/S1/C1"));
}

TEST_F(BackgroundWorkerTest, TechnicianStatesAreUpdated) {
  // The shop keeps the queue and suspends technicians off duty; W2's shift,
  // one second at midnight, is over at any other time of the day.
  Sql(QStringLiteral(
      "INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE) VALUES ('IsUseWorkerQueue', '001', '1');"
      "INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE) VALUES ('IsSuspendOffDutyWorker', '001', '1');"
      "INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_CURRENTINDEX, F_WORKERSTATE) "
      "VALUES ('Q1', '001', 'W1', 'H1', 3, 1);"
      "INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_CURRENTINDEX, F_WORKERSTATE, F_STARTTIME, "
      "F_ENDTIME) VALUES ('Q2', '001', 'W2', 'H1', 7, 1, '1899-12-30 23:59:59.000', '1899-12-30 00:00:00.000');"
      "INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_CURRENTINDEX, F_WORKERSTATE) "
      "VALUES ('Q3', '002', 'W3', 'H1', 9, 1);"));
  // Expected to renumber shop 001 from 3 and 7 to 1 and 2, keeping the order, and to leave the 9
  // of shop 002 alone.
  TWexoBackgroundWorker::Schedule(1000);
  WaitDone(1);
  // The shop's queue closes its gaps.
  EXPECT_EQ(Value(QStringLiteral("SELECT F_CURRENTINDEX FROM T_WORKERQUEUE WHERE F_ID = 'Q1'")), QStringLiteral("1"));
  EXPECT_EQ(Value(QStringLiteral("SELECT F_CURRENTINDEX FROM T_WORKERQUEUE WHERE F_ID = 'Q2'")), QStringLiteral("2"));
  EXPECT_EQ(Value(QStringLiteral("SELECT F_CURRENTINDEX FROM T_WORKERQUEUE WHERE F_ID = 'Q3'")), QStringLiteral("9"));
  // The watch is off: nobody goes off duty.
  EXPECT_EQ(Value(QStringLiteral("SELECT F_WORKERSTATE FROM T_WORKERQUEUE WHERE F_ID = 'Q2'")), QStringLiteral("1"));

  ShopParameter.IsUseTheWatch = true;
  // Gives the queue a gap again, 1 and 5, before the second run, which now has the watch switched
  // on.
  Sql(QStringLiteral("UPDATE T_WORKERQUEUE SET F_CURRENTINDEX = 5 WHERE F_ID = 'Q2';"));
  TWexoBackgroundWorker::Schedule(1000);
  WaitDone(2);
  EXPECT_EQ(Value(QStringLiteral("SELECT F_WORKERSTATE FROM T_WORKERQUEUE WHERE F_ID = 'Q2'")), QStringLiteral("3"));
}

TEST_F(BackgroundWorkerTest, ReportFilesAreInstalledInsideTheProgramFolderOnly) {
  // The name matches F_COMPUTEID 'PC1' in the rows below, which ties the waiting files to this
  // workstation.
  TIniFile(FFixture->Folder() + QStringLiteral("/System.ini"))
      .WriteString(QStringLiteral("Option"), QStringLiteral("WorkstationName"), QStringLiteral("PC1"));
  const QString root = FFixture->Folder();
  QFile old(root + QStringLiteral("/a.fr3"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  // QFile buffers its writes; closing puts "old" on disk before the job moves the file to the
  // backup folder.
  old.close();
  // A folder whose backup folder cannot be made: its file must stay.
  ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("Locked")));
  // "Bak" is created as a plain file, so a folder of that name cannot be made beside e.fr3.
  for (const char* name : {"/Locked/Bak", "/Locked/e.fr3"}) {
    QFile f(root + QString::fromLatin1(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old e");
  }
  // F1 replaces an existing file and F2 goes to a new folder, its backslash read as a separator.
  // F3 and F5 climb out of the folder by name and by path, F4 and F6 are absolute by name and by
  // path, and F7 lies inside but cannot be backed up.
  struct {
    const char* id;
    const char* name;
    const char* path;
  } files[] = {{"F1", "a.fr3", ""},        {"F2", "b.fr3", "Report\\"}, {"F3", "../x", ""},
               {"F4", "/tmp/x.fr3", ""},   {"F5", "c.fr3", "..\\"},     {"F6", "d.fr3", "/etc/"},
               {"F7", "e.fr3", "Locked\\"}};
  int index = 0;
  for (const auto& f : files) {
    QSqlQuery q = Db().Prepare(QStringLiteral(
        "INSERT INTO T_UPDATEREPORTFILE (F_ID, F_FILENAME, F_FILEPATH, F_INDEX, F_FILE) VALUES (?, ?, ?, ?, ?)"));
    q.addBindValue(QString::fromUtf8(f.id));
    q.addBindValue(QString::fromUtf8(f.name));
    q.addBindValue(QString::fromUtf8(f.path));
    q.addBindValue(++index);
    // Each file has its own content, such as "new F1", so the checks can tell which entry wrote a
    // file.
    q.addBindValue(QByteArray("new ") + f.id);
    TDatabase::Exec(q);
    QSqlQuery c = Db().Prepare(QStringLiteral(
        "INSERT INTO T_UPDATEREPORTFILECOMPUTE (F_ID, F_PID, F_COMPUTEID, F_ISDOWNLOADED) VALUES (?, ?, 'PC1', 0)"));
    c.addBindValue(QStringLiteral("W") + QString::fromUtf8(f.id));
    c.addBindValue(QString::fromUtf8(f.id));
    TDatabase::Exec(c);
  }
  TWexoBackgroundWorker::Schedule(1006);
  WaitDone(1);

  // Gives a missing file a text of its own, so that it is not taken for an empty one.
  auto content = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  };
  EXPECT_EQ(content(root + QStringLiteral("/a.fr3")), QByteArray("new F1"));
  const QStringList backups = QDir(root + QStringLiteral("/Bak")).entryList(QDir::Files);
  ASSERT_EQ(backups.size(), 1);
  // The backup keeps the full name and adds twelve digits after the extension, so only the pattern
  // can be checked and not a fixed name.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^a\\.fr3\\d{12}$")).match(backups[0]).hasMatch()) << backups[0].toStdString();
  EXPECT_EQ(content(root + QStringLiteral("/Bak/") + backups[0]), QByteArray("old"));
  EXPECT_EQ(content(root + QStringLiteral("/Report/b.fr3")), QByteArray("new F2"));
  // Files outside the program folder may exist for other reasons; none may
  // carry what the job would have written.
  EXPECT_NE(content(QDir::cleanPath(root + QStringLiteral("/../x"))), QByteArray("new F3"));
  EXPECT_NE(content(QStringLiteral("/tmp/x.fr3")), QByteArray("new F4"));
  EXPECT_NE(content(QDir::cleanPath(root + QStringLiteral("/../c.fr3"))), QByteArray("new F5"));
  EXPECT_NE(content(QStringLiteral("/etc/d.fr3")), QByteArray("new F6"));
  EXPECT_EQ(content(root + QStringLiteral("/Locked/e.fr3")), QByteArray("old e"));
  // F1 and F2 are marked as downloaded; F3 to F7 make up the five below.
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T_UPDATEREPORTFILECOMPUTE WHERE F_ISDOWNLOADED = 1")),
            QStringLiteral("2"));
  // The refused entries still wait.
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T_UPDATEREPORTFILECOMPUTE WHERE F_ISDOWNLOADED = 0")),
            QStringLiteral("5"));
}

TEST_F(BackgroundWorkerTest, ModuleJobsRunOnTheWorkerThreadWithTheirData) {
  QString seen;
  // Starts as true, so a handler that never ran would fail the check below instead of passing it.
  bool onUiThread = true;
  TWexoBackgroundWorker::SetJobHandler(1001, [&](const TWexoJobData& data) {
    seen = data.at(QStringLiteral("DeltaLog")).toString();
    onUiThread = QThread::currentThread() == qApp->thread();
  });
  RunJob({{QStringLiteral("MsgId"), 1001}, {QStringLiteral("DeltaLog"), QStringLiteral("packet")}});
  EXPECT_EQ(seen, QStringLiteral("packet"));
  EXPECT_FALSE(onUiThread);

  // Without its handler the job ends doing nothing.
  TWexoBackgroundWorker::SetJobHandler(1001, {});
  seen.clear();
  RunJob({{QStringLiteral("MsgId"), 1001}, {QStringLiteral("DeltaLog"), QStringLiteral("again")}});
  EXPECT_TRUE(seen.isEmpty());
  EXPECT_EQ(FDone.back(), 1001);
}

TEST_F(BackgroundWorkerTest, MiniAppQrCodeIsDownloadedAndShownOnTheSecondScreen) {
  httplib::Server peer;
  std::string query;
  peer.Get("/qr", [&](const httplib::Request& req, httplib::Response& res) {
    query = req.get_param_value("page") + "|" + req.get_param_value("scene");
    res.set_content("JPEG", "image/jpeg");
  });
  // The port is bound before the job is scheduled, so the address is known and the request finds a
  // listener. Serving blocks until stop() and therefore gets its own thread.
  const int port = peer.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { peer.listen_after_bind(); });
  TClientCashForm screen(QStringLiteral("客显"));

  ShopParameter.WeMiniQrCodeUrl = QStringLiteral("http://127.0.0.1:%1/qr").arg(port);
  ShopParameter.OnlineDestineTenantCode = QStringLiteral("T1");
  // The address and tenant code are set, so the missing WeMiniAPPID alone keeps the job from
  // asking the server or telling the window.
  RunJob({{QStringLiteral("MsgId"), 1008}});  // no mini-program id: nothing
  EXPECT_TRUE(GReceived.empty());
  EXPECT_TRUE(query.empty());

  ShopParameter.WeMiniAPPID = QStringLiteral("wx1");
  RunJob({{QStringLiteral("MsgId"), 1008}, {QStringLiteral("ReceiveId"), QStringLiteral("R7")}});
  // Stopped and joined before query is checked, so the server's thread has finished with it; a
  // thread still joinable when destroyed would end the program.
  peer.stop();
  serving.join();
  // The scene joins the tenant code, the receipt from the job's data and the signed-in user set in
  // SetUp. The receipt also names the image file, R7.jpg.
  EXPECT_EQ(query, "pages/quickbuy|T1,R7,admin");
  ASSERT_EQ(GReceived.size(), 1u);
  EXPECT_EQ(GReceived[0].Msg, WM_MINIAPP_QRCODE);
  EXPECT_EQ(GReceived[0].Text, FFixture->Folder() + QStringLiteral("/MiniAppQRCode/R7.jpg"));
  QFile image(GReceived[0].Text);
  ASSERT_TRUE(image.open(QIODevice::ReadOnly));
  EXPECT_EQ(image.readAll(), QByteArray("JPEG"));
}

TEST_F(BackgroundWorkerTest, UpdateHandlersRunOnlyWhenRegistered) {
  // With no handler registered both calls must simply return.
  TWexoBackgroundWorker::UpdateBaseDataAndParameter();
  TWexoBackgroundWorker::UpdateDayLock();
  bool got = false;
  TWexoBackgroundWorker::SetUpdateBaseDataAndParameterHandler([&](bool v) { got = v; });
  TWexoBackgroundWorker::UpdateBaseDataAndParameter();
  // Removed before the check because it refers to the local got. No events are processed after the
  // call, so the handler is expected to have run within it.
  TWexoBackgroundWorker::SetUpdateBaseDataAndParameterHandler({});
  EXPECT_TRUE(got);
}

}  // namespace

// The snapshot's rows converted from a text whose rows the last read saw
// in part: the packet is the one the whole text converted at once makes.
TEST(RoomJsonToDataTest, KeptRowsMakeThePacketOfTheWholeTextConverted) {
  // In a raw string the backslashes reach the converter as JSON escapes: a quote, a line break and
  // a character given by its code. The rows a, b and c also mix whole, fractional and negative
  // numbers with null, true and false.
  const QString a = QStringLiteral(R"({"F_ROOMID":"R1","F_STATE":"空闲","F_REMARK":"a \"quoted\"\n\u4e2d","F_N":3,"F_X":null})");
  const QString b = QStringLiteral(R"({"F_ROOMID":"R2","F_STATE":"使用中","F_REMARK":"","F_N":2.5,"F_X":true})");
  const QString c = QStringLiteral(R"({"F_ROOMID":"R3","F_STATE":"已结账","F_REMARK":"x","F_N":-1,"F_X":false})");
  // The same room as b with only the remark changed, so it must be converted again and not taken
  // from the kept b.
  const QString b2 = QStringLiteral(R"({"F_ROOMID":"R2","F_STATE":"使用中","F_REMARK":"备注 1","F_N":2.5,"F_X":true})");
  const QString wider = QStringLiteral(R"({"F_ROOMID":"R4","F_STATE":"空闲","F_REMARK":"","F_N":0,"F_X":null,"F_NEW":"n"})");
  const QString odd = QStringLiteral(R"({"F_ROOMID":"R5","F_OTHER":"o"})");
  auto arr = [](std::initializer_list<QString> rows) { return QLatin1Char('[') + QStringList(rows).join(u',') + QLatin1Char(']'); };
  // The order matters, since each text is converted against the rows the one before it left;
  // moving an entry changes which case it tests.
  const QString texts[] = {
      arr({a, b, c}),
      arr({a, b, c}),                        // every row kept
      arr({a, b2, c}),                       // one row written
      arr({c, b2, a, a}),                    // reordered, a row twice
      arr({b2}),                             // one row
      arr({wider, a, b2, c}),                // the first row names another column
      arr({a, odd, b2}),                     // a row with a member the first lacks and without others
      arr({a, b, c}),                        // back to the start
      QStringLiteral(" [ ") + a + QStringLiteral(" , ") + b + QStringLiteral(" ] "),
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    // A new data set for each text, converted in full, gives the bytes to compare with, so
    // differences in columns or row order show up as well as those in values.
    TClientDataSet whole;
    TJSONDB::JsonToClientDataSet(text, &whole);
    EXPECT_EQ(RoomJsonToData(text).toBytes(), whole.Data().toBytes());
  }
  EXPECT_TRUE(RoomJsonToData(QStringLiteral("[]")).isNull());
  // The first row is valid and may already be known; the fault in the second must still be raised.
  // The next line does the same with an element that is not an object.
  EXPECT_THROW(RoomJsonToData(arr({a, QStringLiteral("{\"F_ROOMID\":}")})), std::exception);
  EXPECT_THROW(RoomJsonToData(arr({a, QStringLiteral("7")})), std::exception);
  TClientDataSet whole;
  TJSONDB::JsonToClientDataSet(arr({a, b, c}), &whole);
  // After an empty text and two failures the conversion must still give the full packet, so
  // nothing half-read may remain among the kept rows.
  EXPECT_EQ(RoomJsonToData(arr({a, b, c})).toBytes(), whole.Data().toBytes());
}

#include "background_worker_test.moc"
