// The board's technician commands: the state rules of the worker menu and
// of the command box with their refusal texts, the out windows, the typed
// commands, and against the in-process server each operation's effect on
// the queue rows, the attendance rows and the queue log, through the
// worker-menu items and the command box of both boards.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "foundation/shared/get_local_data_form.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "foundation/shared/shared_routines.h"
#include "roomboard/board_command_box.h"
#include "roomboard/board_worker_ops.h"
#include "roomboard/board_worker_rules.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"
#include "rotation/worker_leave_edit_form.h"
#include "tests/roomboard/board_fixture.h"
#include "tests/support/screenshot.h"

namespace {

using C = TWorkerStateCommand;

// Gives a technician one queue row for each state, all under job title D1 and with an empty last
// field; Rows({1, 6}) is one man with a free row and a booked one. The rule functions judge the
// whole list, so a single blocking row is enough for a refusal.
std::vector<TBoardQueueRow> Rows(std::initializer_list<int> states) {
  std::vector<TBoardQueueRow> rows;
  for (int s : states) rows.push_back({QStringLiteral("D1"), s, QString()});
  return rows;
}

// Pure rule test without board or server. The in* texts name the state that blocks a command and
// the not* texts the state that a cancel needs but does not find, so an expected text also pins
// which row state decided the case.
TEST(BoardWorkerRules, StateChecksOfTheMenuAndTheCommandBox) {
  const QString in2 = QStringLiteral("技师12处于上钟状态，您不能进行此操作!");
  const QString in3 = QStringLiteral("技师12处于挂牌状态，您不能进行此操作!");
  const QString in4 = QStringLiteral("技师12处于停牌状态，您不能进行此操作!");
  const QString in6 = QStringLiteral("技师12处于预约状态，您不能进行此操作!");
  const QString not3 = QStringLiteral("技师12不处于挂牌状态，您不能进行此操作!");
  const QString not4 = QStringLiteral("技师12不处于停牌状态，您不能进行此操作!");
  const auto M = TStateCheckSource::Menu, B = TStateCheckSource::CommandBox;
  // An empty refusal means the command may go ahead. The same rows are listed with source M and B
  // where the two entries differ: 挂牌 from state 4 passes in the menu and is refused in the command
  // box.
  const struct {
    C command;
    std::vector<TBoardQueueRow> rows;
    TStateCheckSource source;
    bool suspendOffDuty;
    QString refusal;
  } cases[] = {
      // Rule A: 挂牌 from 待钟, 停牌, 加班 and without a row; 停牌 likewise from 挂牌.
      {C::Suspend, {}, M, false, {}},
      {C::Suspend, Rows({1}), M, false, {}},
      {C::Suspend, Rows({4}), M, false, {}},
      {C::Suspend, Rows({5}), M, false, {}},
      {C::Suspend, Rows({2}), M, false, in2},
      {C::Suspend, Rows({3}), M, false, in3},
      {C::Suspend, Rows({1, 6}), M, false, in6},
      {C::Stop, Rows({3}), M, false, {}},
      {C::Stop, Rows({4}), M, false, in4},
      {C::Stop, Rows({2}), M, false, in2},
      // The command box allows them only from 待钟 and 加班.
      {C::Suspend, Rows({4}), B, false, in4},
      {C::Stop, Rows({3}), B, false, in3},
      {C::Stop, Rows({5}), B, false, {}},
      // Rule B: overtime from any state but 挂牌 and 停牌, unless off-duty
      // technicians are suspended (menu only).
      {C::OverTime, Rows({2}), M, false, {}},
      {C::OverTime, Rows({3}), M, false, in3},
      {C::CancelOverTime, Rows({4}), M, false, in4},
      {C::OverTime, Rows({3}), M, true, {}},
      {C::OverTime, Rows({3}), B, true, in3},
      {C::OverTime, Rows({6}), M, false, {}},
      // Rule C: the cancels need a row in their state.
      {C::CancelSuspend, Rows({1, 3}), M, false, {}},
      {C::CancelSuspend, Rows({1}), M, false, not3},
      {C::CancelSuspend, {}, B, false, not3},
      {C::CancelStop, Rows({4}), B, false, {}},
      {C::CancelStop, Rows({3}), M, false, not4},
  };
  // The cases carry no names, so the running index in the failure message is what finds the table
  // row.
  int i = 0;
  for (const auto& c : cases) {
    // The number 12 is passed as the displayed number and has to come back inside the refusal
    // text.
    EXPECT_EQ(StateChangeRefusal(c.command, c.rows, QStringLiteral("12"), c.source, c.suspendOffDuty), c.refusal)
        << "case " << i;
    ++i;
  }
  // These words are more than labels: the same operation names are expected in the F_OPERATION
  // column of the queue log by the server tests below.
  EXPECT_EQ(OperationOfCommand(C::CancelOverTime), QStringLiteral("取消加班"));
  EXPECT_EQ(OperationOfCommand(C::Suspend), QStringLiteral("挂牌"));
}

// Going out and coming back use different edges of the window. For 13:00 to 15:00 a technician may
// leave from 13:00 up to, but not at, 15:00; he may come back after 13:00 up to and including
// 15:00, and from 15:01 on he is asked whether to go on.
TEST(BoardWorkerRules, OutWindowsAndTheirTexts) {
  const QString name = QStringLiteral("早班");
  const QString notYet = QStringLiteral("【班次:早班】没到外出时间！");
  const QString tooEarly = QStringLiteral("【班次:早班】当前时间不能外出回来！");
  const QString late = QStringLiteral("超过【班次:早班】外出回来时间!\r是否继续操作？");
  const QTime t13(13, 0), t15(15, 0), t23(23, 0), t02(2, 0);
  using V = TOutWindowVerdict;
  // The member out is the start of the window and off its end. A null start, as in the last case,
  // means the shift allows no going out, and that has a text of its own although the end time is
  // set.
  const struct {
    QTime out, off, now;
    bool isOut;
    V verdict;
    QString text;
  } cases[] = {
      {t13, t15, QTime(12, 59), true, V::Refused, notYet},
      {t13, t15, QTime(13, 0), true, V::Allowed, {}},
      {t13, t15, QTime(14, 59), true, V::Allowed, {}},
      {t13, t15, QTime(15, 0), true, V::Refused, notYet},
      {t13, t15, QTime(15, 1), true, V::Refused, notYet},
      {t13, t15, QTime(13, 0), false, V::Refused, tooEarly},
      {t13, t15, QTime(9, 0), false, V::Refused, tooEarly},
      {t13, t15, QTime(15, 0), false, V::Allowed, {}},
      {t13, t15, QTime(15, 1), false, V::AskLate, late},
      // A window over midnight is usable on both sides of it.
      {t23, t02, QTime(23, 30), true, V::Allowed, {}},
      {t23, t02, QTime(1, 30), true, V::Allowed, {}},
      {t23, t02, QTime(2, 30), true, V::Refused, notYet},
      {t23, t02, QTime(1, 0), false, V::Allowed, {}},
      {t23, t02, QTime(3, 0), false, V::AskLate, late},
      {QTime(), t15, QTime(14, 0), true, V::Refused, QStringLiteral("【班次:早班】不允许外出！")},
  };
  int i = 0;
  for (const auto& c : cases) {
    // The verdicts are cast to int so that a failed comparison prints a plain number. Verdict and
    // text are checked apart, since a late return carries a question and a refusal carries a
    // message.
    const TOutWindowCheck r = CheckOutWindow(name, c.out, c.off, c.now, c.isOut);
    EXPECT_EQ(int(r.Verdict), int(c.verdict)) << "case " << i;
    EXPECT_EQ(r.Text, c.text) << "case " << i;
    ++i;
  }
  // The latest punctual return: the end of the window begun last.
  const QDate d(2026, 3, 10);
  // At 16:00 the 13:00 window has already ended, so the limit is 15:00 of the same day, one hour
  // back.
  EXPECT_EQ(OutWindowOnTime(t13, t15, QDateTime(d, QTime(16, 0))), QDateTime(d, t15));
  // At 23:30 the window begun at 23:00 is still open and ends on the next date, which is why the
  // function takes and returns a full date and time. At 01:00 the window began the evening before,
  // so the same date's 02:00 is the limit.
  EXPECT_EQ(OutWindowOnTime(t23, t02, QDateTime(d, QTime(23, 30))), QDateTime(d.addDays(1), t02));
  EXPECT_EQ(OutWindowOnTime(t23, t02, QDateTime(d, QTime(1, 0))), QDateTime(d, t02));
  // A shift time may come as a full timestamp on the zero day of TDateTime, 1899-12-30, or as a
  // bare time; the date part must not matter for the result.
  EXPECT_EQ(ScheduleTimeOfDay(QStringLiteral("1899-12-30 13:30:00")), QTime(13, 30));
  EXPECT_EQ(ScheduleTimeOfDay(QStringLiteral("13:30")), QTime(13, 30));
}

TEST(BoardWorkerRules, SeventeenCommandKeys) {
  const QString keys = QStringLiteral("+-/*ASZXDFCVQWERT");
  ASSERT_EQ(keys.size(), 17);
  for (QChar k : keys) {
    // Each key is typed in lower case with a space before and after, so the parser has to trim the
    // text and raise the key: " 12a " must give number 12 and key A. The four signs have no case
    // and pass unchanged.
    const TBoardCommand c = ParseBoardCommand(QStringLiteral(" 12") + k.toLower() + QLatin1Char(' '));
    EXPECT_EQ(c.ShowWorkerID, QStringLiteral("12")) << QString(k).toStdString();
    EXPECT_EQ(c.Key, k) << QString(k).toStdString();
  }
  // Without a known key at the end the whole text is the number and the key is null. B is not a
  // command, so "12B" stays together as a number instead of losing its last letter.
  for (const char* text : {"12", "12B", "127"}) {
    const TBoardCommand c = ParseBoardCommand(QString::fromLatin1(text));
    EXPECT_EQ(c.ShowWorkerID, QString::fromLatin1(text));
    EXPECT_TRUE(c.Key.isNull()) << text;
  }
  // The first and the last part of the help are pinned, which fixes the order of the opening keys
  // and the \r line breaks while leaving the middle free to change.
  EXPECT_TRUE(BoardCommandHelp().startsWith(QStringLiteral("员工操作命令符：可快速提高您的操作\r+:加一轮\r-:减一轮\r/:挂牌")));
  EXPECT_TRUE(BoardCommandHelp().endsWith(QStringLiteral("T:销假\r输入格式:(工号)加上(命令符)")));
}

// ---- Against the server ----

class WorkerOpsTest : public TBoardTest {
 protected:
  // The base set-up runs first because Sql() needs its database. After it the logs, attendance,
  // leaves, statistics and shifts are empty and each technician is free with no turns, no shift
  // and queue state 2, so the tests can compare counts and whole log texts.
  void SetUp() override {
    TBoardTest::SetUp();
    Sql("DELETE FROM T_WORKERQUEUELOG; DELETE FROM T_ATTENDANCE; DELETE FROM T_WORKERLEAVE; "
        "DELETE FROM T_WORKERQUEUESTATISTICS; DELETE FROM T_WORKERQUEUESHOPSTATE; DELETE FROM T_SCHEDULE; "
        "UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 1, F_TRUNTIMES = 0, F_SCHEDULEID = NULL, F_ISOUT = 0, "
        "F_ISOVERTIME = 0, F_QUEUESTATE = 2");
    // Tests change these parameters, so they are set before each one. Type 0 is the fixed queue
    // and type 1 the dynamic one; tests that need the dynamic queue switch after this point.
    ShopParameter.IsUseWorkerQueue = true;
    ShopParameter.WorkerQueueType = 0;
    ShopParameter.DynamicQueueType = 3;
    ShopParameter.IsSuspendOffDutyWorker = false;
  }
  // The clock override goes first so that no fixed time outlives the test. The board is destroyed
  // before the base tear-down and not left to the destructor, because it works against the server
  // that the base fixture owns.
  void TearDown() override {
    SetRoutineClock({});
    FBoard.reset();
    TBoardTest::TearDown();
  }
  // A board of the kind, loaded, with the worker menu on it.
  TRoomBoardForm* Board(bool filter = false) {
    if (filter)
      FBoard = std::make_unique<TRoomStateWithFilterForm>();
    else
      FBoard = std::make_unique<TRoomStateForm>();
    FMenu = std::make_unique<QMenu>();
    // The items ask for the target through this callback, so Press() can change the technician
    // between clicks without building the menu again.
    AddWorkerStateMenuItems(*FBoard, FMenu.get(), [this] { return FPressed; });
    Reload();
    return FBoard.get();
  }
  // Brings the board's own rows up to date with the database. The rule checks judge the loaded
  // rows, so a test calls this after each change that the next check has to see. The closing
  // assertion ends just this helper on a timeout, not the test that called it.
  void Reload() {
    // No refresh may still run from the operation before.
    (void)QTest::qWaitFor([this] { return !FBoard->IsRefreshing(); }, 20000);
    // The load finishes through the event loop, so both the running refresh and one still waiting
    // to start have to be gone before the rows are used; waiting for the running one alone could
    // return too early.
    FBoard->LoadDataSource();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !FBoard->IsRefreshing() && !FBoard->RefreshPending(); }, 20000));
  }
  // Searches by object name through all levels, so items inside submenus are found too. A name
  // that is not there is recorded as a failure and gives null.
  QAction* Item(const char* name) {
    for (QAction* a : FMenu->findChildren<QAction*>())
      if (a->objectName() == QLatin1String(name)) return a;
    ADD_FAILURE() << name;
    return nullptr;
  }
  // Stands for the cell under the mouse: "01" becomes displayed number 01, worker id 001-DA01 and
  // job title D1. Call it before triggering an item, since the item reads FPressed when it runs.
  void Press(const char* show, const char* headShip = "D1") {
    FPressed = {QString::fromLatin1(show), QStringLiteral("001-DA") + QString::fromLatin1(show), QString::fromLatin1(headShip)};
  }
  // Reads the state straight from the server's table, so it shows what was stored even while the
  // board still holds old rows.
  static QString State(const char* show, const char* headShip = "D1") {
    return One(QStringLiteral("SELECT F_WORKERSTATE FROM T_WORKERQUEUE WHERE F_WORKERID = '001-DA%1' AND F_HEADSHIPID = '%2'")
                   .arg(QLatin1String(show), QLatin1String(headShip)));
  }
  // Puts the log into one string, fields parted by | and rows by ; in the order they were written.
  // COALESCE is needed because joining a NULL would make the whole row NULL, and an operation on a
  // whole shift has no worker id.
  static QString Logs() {
    return JoinedColumn(FFixture->Server().Database(),
                        QStringLiteral("SELECT F_OPERATION || '|' || COALESCE(F_WORKERID, '') || '|' || "
                                       "COALESCE(F_CAUSATION, '') || '|' || F_REMARK FROM T_WORKERQUEUELOG ORDER BY F_AUTOID"),
                        u';');
  }
  // Freezes the program's clock at this time of today. Time then stands still until the next call,
  // so window limits can be tested to the minute whatever the real time is.
  static void At(int hour, int minute) {
    const TDateTime t = TDateTime::fromQDateTime(QDateTime(QDate::currentDate(), QTime(hour, minute)));
    SetRoutineClock([t] { return t; });
  }
  // Technician 01 on shift S1 with the out window.
  void Shift(const char* out, const char* off) {
    Sql(QStringLiteral("INSERT INTO T_SCHEDULE (F_ID, F_NAME, F_OUTTIME, F_OUTTIMEOFF, F_SHOPID) VALUES "
                       "('S1', '早班', '1899-12-30 %1:00.000', '1899-12-30 %2:00.000', '001'); "
                       "UPDATE T_WORKERQUEUE SET F_SCHEDULEID = 'S1' WHERE F_WORKERID IN ('001-DA01', '001-DA02')")
            .arg(QLatin1String(out), QLatin1String(off)));
    // The shift row is new to the client, so the local data are fetched before the board is
    // loaded; the messages expected below carry the shift name 早班.
    TGetLocalDataForm form;
    form.GetData();
    Reload();
  }

  // Answers are queued before the click, because the dialogs open and close while trigger() runs.
  // Calls() records input boxes and message boxes alike, Texts() just the messages, and Clear()
  // starts a new record so that a later Texts() can be compared as a whole.
  TDialogAnswerer FAnswerer;
  std::unique_ptr<TRoomBoardForm> FBoard;
  std::unique_ptr<QMenu> FMenu;
  // An empty target stands for a click on an empty cell.
  TBoardWorkerTarget FPressed;

 protected:
  // Walked on SQLite and on PostgreSQL.
  void StateItemsChangeTheQueueAndWriteTheLog();
  void ByShiftItemsAndTheLeaveCheckOfTheFilterBoard();
  void TheRefreshTimerRunsAgainAfterAFailureAndTheMarkFollowsTheServer();
  void AGuestLinePausesAndADynamicQueueTakesAStoppedTechnicianBack();
  void OutAndBackWriteAttendanceRowsAndMoveTheQueue();
  void AnOutWindowOverMidnightComesBackOnTime();
  void TurnsPriorityAndZeroing();
  void LeaveEndsNeedOneOpenLeave();
};
using WorkerOpsOnPostgres = BoardOnPostgres<WorkerOpsTest>;

// Walks technician 01 through the states 1, 3, 4, 1, 5 and back to 1 by the menu items. The steps
// build on each other: each starts from the state the one before has left.
void WorkerOpsTest::StateItemsChangeTheQueueAndWriteTheLog() {
  Board();
  Press("01");
  FAnswerer.AnswerInput(QStringLiteral("身体不适"));
  Item("pmmiUpdateSuspend")->trigger();
  // The input box carries the question in its caption and the label of the field in its text, the
  // reverse of what the names suggest.
  EXPECT_EQ(FAnswerer.Calls().front().caption, QStringLiteral("确定要对【员工:01】挂牌操作吗？"));
  EXPECT_EQ(FAnswerer.Calls().front().text, QStringLiteral("挂牌原因"));
  EXPECT_EQ(State("01"), QStringLiteral("3"));
  EXPECT_EQ(Logs(), QStringLiteral("挂牌|01|身体不适|员工:[01] 进行挂牌操作"));
  Reload();

  // 停牌 of a technician in 挂牌 goes on; 停牌 again is refused by rule A.
  FAnswerer.AnswerInput(QString());
  // The reason was confirmed empty, which is accepted: the state still changes. Cancelling the
  // box, tested at the end, is what stops the operation.
  Item("pmmiUpdateStop")->trigger();
  EXPECT_EQ(State("01"), QStringLiteral("4"));
  Reload();
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  // Just a message answer is queued here, because the rule check comes before the question for a
  // reason.
  Item("pmmiUpdateStop")->trigger();
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("技师01处于停牌状态，您不能进行此操作!")});

  // 取消停牌 of a fixed queue: free again, back at his original place.
  Sql("UPDATE T_WORKERQUEUE SET F_CURRENTINDEX = 9 WHERE F_WORKERID = '001-DA01'");
  // The place was set to 9 by hand so that the 1 read afterwards proves the cancel writes the
  // original place back and does not merely leave the old value standing.
  Item("pmmiCancelStop")->trigger();
  EXPECT_EQ(State("01"), QStringLiteral("1"));
  EXPECT_EQ(One("SELECT F_CURRENTINDEX FROM T_WORKERQUEUE WHERE F_WORKERID = '001-DA01'"), QStringLiteral("1"));
  Reload();

  // 加班 asks nothing and logs an empty reason; its cancel clears the mark.
  Item("pmmiUpdateOverTime")->trigger();
  EXPECT_EQ(State("01"), QStringLiteral("5"));
  EXPECT_EQ(One("SELECT F_ISOVERTIME FROM T_WORKERQUEUE WHERE F_WORKERID = '001-DA01'"), QStringLiteral("1"));
  Reload();
  Item("pmmiCancelOverTime")->trigger();
  EXPECT_EQ(State("01"), QStringLiteral("1"));
  // The earlier steps have already filled the log, so just its end is compared. The two bars in a
  // row are the empty reason.
  EXPECT_TRUE(Logs().endsWith(QStringLiteral("加班|01||员工:[01] 进行加班操作;取消加班|01||员工:[01] 进行取消加班操作"))) << Logs().toStdString();

  // A cancelled reason box changes nothing; an empty cell does nothing.
  FAnswerer.CancelInput();
  Item("pmmiUpdateSuspend")->trigger();
  EXPECT_EQ(State("01"), QStringLiteral("1"));
  FPressed = {};
  Item("pmmiUpdateSuspend")->trigger();
  // Nothing left pending shows that the queued cancel was used up by the first of the two clicks.
  EXPECT_EQ(FAnswerer.Pending(), 0u);
}
// The body is a member function so that both fixtures can run the same steps; each run has its own
// SetUp and starts from the reset tables.
TEST_F(WorkerOpsTest, StateItemsChangeTheQueueAndWriteTheLog) { StateItemsChangeTheQueueAndWriteTheLog(); }
TEST_F(WorkerOpsOnPostgres, StateItemsChangeTheQueueAndWriteTheLog) { StateItemsChangeTheQueueAndWriteTheLog(); }

// One pressed technician stands for his whole shift: the item takes the F_SCHEDULEID of 01 and
// changes 01 and 02, while 03, who has none, stays free.
void WorkerOpsTest::ByShiftItemsAndTheLeaveCheckOfTheFilterBoard() {
  Board(true);
  Sql("UPDATE T_WORKERQUEUE SET F_SCHEDULEID = 'S1' WHERE F_WORKERID IN ('001-DA01', '001-DA02')");
  Reload();
  Press("01");
  FAnswerer.AnswerInput(QStringLiteral("盘点"));
  Item("pmmiUpdateSuspendBySchedule")->trigger();
  // No shift list row: the whole name is "全班次"; only the shift's rows change.
  EXPECT_EQ(FAnswerer.Calls().front().caption, QStringLiteral("确定要对【班次:全班次】的员工挂牌操作吗？"));
  EXPECT_EQ(State("01"), QStringLiteral("3"));
  EXPECT_EQ(State("02"), QStringLiteral("3"));
  EXPECT_EQ(State("03"), QStringLiteral("1"));
  // A shift operation writes one log row for the group, with the worker field empty and the shift
  // named in the remark.
  EXPECT_EQ(Logs(), QStringLiteral("挂牌||盘点|【班次:全班次】进行挂牌操作"));
  Reload();

  // On leave: the filter board refuses 取消挂牌.
  Sql("INSERT INTO T_WORKERLEAVE (F_AUTOID, F_WORKERID, F_SHOPID, F_BEGINTIME, F_ENDTIME, F_DAYCOUNT, F_STATE) VALUES "
      "(1, '001-DA01', '001', '2000-01-01 00:00:00.000', '2999-01-01 00:00:00.000', 1, '请假')");
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  // The leave runs from 2000 to 2999, so it covers the present whenever the test runs.
  Item("pmmiCancelSuspend")->trigger();
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("技师请假或未销假,请先销假!")});
  EXPECT_EQ(State("01"), QStringLiteral("3"));
  // The shift-wide cancel is not stopped by the leave: 01 becomes free together with 02 although
  // his leave is still open.
  Item("pmmiCancelSuspendBySchedule")->trigger();
  EXPECT_EQ(State("01"), QStringLiteral("1"));
  EXPECT_EQ(State("02"), QStringLiteral("1"));
}
TEST_F(WorkerOpsTest, ByShiftItemsAndTheLeaveCheckOfTheFilterBoard) { ByShiftItemsAndTheLeaveCheckOfTheFilterBoard(); }
TEST_F(WorkerOpsOnPostgres, ByShiftItemsAndTheLeaveCheckOfTheFilterBoard) { ByShiftItemsAndTheLeaveCheckOfTheFilterBoard(); }

void WorkerOpsTest::TheRefreshTimerRunsAgainAfterAFailureAndTheMarkFollowsTheServer() {
  TRoomBoardForm* board = Board();
  // Thirty seconds is long enough that the timer does not fire during these steps; what counts is
  // that it is active after the exception.
  board->Timer1->start(30000);
  TBoardWorkerOps ops(*board);
  // The server refuses a state it does not know: the call raises, the timer runs on.
  EXPECT_ANY_THROW(ops.ChangeWorkerState(QStringLiteral("01"), QStringLiteral("9"), false));
  EXPECT_TRUE(board->Timer1->isActive());

  QAction* pause = Item("pmiStopAutoDDispatch");
  EXPECT_FALSE(pause->isChecked());
  // Triggering a checkable action flips its mark before the handler runs. The handler therefore
  // has to set the mark from the server's answer, otherwise a refused click would leave it wrong.
  pause->trigger();
  EXPECT_TRUE(pause->isChecked());
  // SetUp empties this table, so the first click also has to work without relying on a row from an
  // earlier test.
  EXPECT_EQ(One("SELECT F_ISSTOPAUTODISPATCH FROM T_WORKERQUEUESHOPSTATE WHERE F_SHOPID = '001'"), QStringLiteral("1"));
  // Another shop shown: refused, and the mark stays as the server holds it.
  board->ThisShopID = QStringLiteral("002");
  FAnswerer.Answer(ID::OK);
  // Qt has already taken the mark off when the shop check refuses, so finding it checked
  // afterwards proves that it was put back.
  pause->trigger();
  EXPECT_TRUE(pause->isChecked());
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("您不能对其它店数据进行操作!")});
  board->ThisShopID = QStringLiteral("001");
  pause->trigger();
  EXPECT_FALSE(pause->isChecked());
  EXPECT_EQ(One("SELECT F_ISSTOPAUTODISPATCH FROM T_WORKERQUEUESHOPSTATE WHERE F_SHOPID = '001'"), QStringLiteral("0"));
}
TEST_F(WorkerOpsTest, TheRefreshTimerRunsAgainAfterAFailureAndTheMarkFollowsTheServer) { TheRefreshTimerRunsAgainAfterAFailureAndTheMarkFollowsTheServer(); }
TEST_F(WorkerOpsOnPostgres, TheRefreshTimerRunsAgainAfterAFailureAndTheMarkFollowsTheServer) { TheRefreshTimerRunsAgainAfterAFailureAndTheMarkFollowsTheServer(); }

void WorkerOpsTest::AGuestLinePausesAndADynamicQueueTakesAStoppedTechnicianBack() {
  TRoomBoardForm* board = Board();
  const QString line = One("SELECT MIN(F_ID) FROM T_CONSUMEWORKER");
  ASSERT_NE(line, QStringLiteral("<none>"));
  // The waiting line is handed over as the current record of this data set. It is closed before
  // its fields are redefined and filled with one record, an existing line whose flag is 0, so the
  // test decides exactly what the operation reads.
  TClientDataSet* prior = board->Data().cdsPriorQueueWorker.get();
  prior->Close();
  prior->FieldDefs().Clear();
  prior->FieldDefs().Add(QStringLiteral("F_CONSUMEWORKERID"), ftString, 50);
  prior->FieldDefs().Add(QStringLiteral("F_ISSTOPWALKTHROUGH"), ftInteger);
  prior->CreateDataSet();
  prior->AppendRecord({Variant(line), Variant(0)});
  TBoardWorkerOps ops(*board);
  FAnswerer.Answer(ID::YES);
  ops.SetStopWalkthrough(1);
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("您确定该客人暂停自动排钟吗？")});
  EXPECT_EQ(One(QStringLiteral("SELECT F_ISSTOPWALKTHROUGH FROM T_CONSUMEWORKER WHERE F_ID = '%1'").arg(line)),
            QStringLiteral("1"));
  // The line's flag already as asked: nothing is asked.
  prior->Edit();
  prior->FieldByName(QStringLiteral("F_ISSTOPWALKTHROUGH"))->SetAsInteger(1);
  prior->Post();
  // No answer is queued for this call: the flag is already 1, so it has to return before its
  // question.
  ops.SetStopWalkthrough(1);
  // A line the server does not have.
  prior->Edit();
  prior->FieldByName(QStringLiteral("F_CONSUMEWORKERID"))->SetAsString(QStringLiteral("NONE"));
  prior->Post();
  FAnswerer.Clear();
  FAnswerer.Answer(ID::YES).Answer(ID::OK);
  // The flag in the record is 1, so asking for 0 is a real change and gets as far as the server.
  // The YES answers the question and the OK closes the error message, which is therefore the last
  // text.
  ops.SetStopWalkthrough(0);
  EXPECT_EQ(FAnswerer.Texts().back(), QStringLiteral("更新出错：该客人的排钟记录不存在!"));

  // A dynamic queue: 取消停牌 returns him to the queue and logs it.
  ShopParameter.WorkerQueueType = 1;
  Sql("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 4 WHERE F_WORKERID = '001-DA05'");
  Reload();
  Press("05");
  Item("pmmiCancelStop")->trigger();
  // Just leaving state 4 is required here; which state the queue gives him is not fixed by this
  // test.
  EXPECT_NE(State("05"), QStringLiteral("4"));
  EXPECT_EQ(Logs(), QStringLiteral("取消停牌|05||员工:[05] 进行取消停牌操作"));
}
TEST_F(WorkerOpsTest, AGuestLinePausesAndADynamicQueueTakesAStoppedTechnicianBack) { AGuestLinePausesAndADynamicQueueTakesAStoppedTechnicianBack(); }
TEST_F(WorkerOpsOnPostgres, AGuestLinePausesAndADynamicQueueTakesAStoppedTechnicianBack) { AGuestLinePausesAndADynamicQueueTakesAStoppedTechnicianBack(); }

// The attendance rows add up through the whole test and are counted on the way: one out and one
// back make 2, the shift makes 4, and the last return makes 5.
void WorkerOpsTest::OutAndBackWriteAttendanceRowsAndMoveTheQueue() {
  Board();
  Shift("13:00", "15:00");
  Press("01");
  At(14, 0);
  FAnswerer.Answer(ID::OK);
  Item("pmmiWorkerQueueOut")->trigger();
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("操作成功！")});
  EXPECT_EQ(One("SELECT F_STATE || '|' || F_ISONDUTY || '|' || F_SCHEDULEID || '|' || F_REMARK FROM T_ATTENDANCE"),
            QStringLiteral("正常|0|S1|外出 操作员:管理员"));
  // Going out sets state 3, the same as 挂牌, together with F_ISOUT = 1. The return clears both, so
  // the flag is what tells the two cases apart.
  EXPECT_EQ(One("SELECT F_WORKERSTATE || '|' || F_ISOUT FROM T_WORKERQUEUE WHERE F_WORKERID = '001-DA01'"), QStringLiteral("3|1"));
  Reload();
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  // He is out already, so the click is refused although 14:00 still lies within the window.
  Item("pmmiWorkerQueueOut")->trigger();
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("【员工:01】已经外出！")});

  // Late: the question first, then the return as 迟到.
  At(16, 0);
  FAnswerer.Clear();
  FAnswerer.Answer(ID::YES).Answer(ID::OK);
  Item("pmmiWorkerQueueBack")->trigger();
  EXPECT_EQ(FAnswerer.Texts(), (QStringList{QStringLiteral("超过【班次:早班】外出回来时间!\r是否继续操作？"),
                                            QStringLiteral("操作成功！")}));
  // Two rows exist by now; sorting by time downwards puts the return of 16:00 first, ahead of the
  // going out of 14:00.
  EXPECT_EQ(One("SELECT F_STATE || '|' || F_ISONDUTY FROM T_ATTENDANCE ORDER BY F_DATETIME DESC"), QStringLiteral("迟到|1"));
  EXPECT_EQ(One("SELECT F_WORKERSTATE || '|' || F_ISOUT FROM T_WORKERQUEUE WHERE F_WORKERID = '001-DA01'"), QStringLiteral("1|0"));

  // By shift: 01 (in again) and 02 go out together.
  At(14, 30);
  Reload();
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  // The clock was put back into the window, as at 16:00 leaving would be refused. Both technicians
  // get a row of their own: 2 before plus 2 now make the 4 expected below.
  Item("pmmiWorkerQueueOutBySchedule")->trigger();
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("【班次:早班】操作成功！")});
  EXPECT_EQ(One("SELECT COUNT(*) FROM T_ATTENDANCE WHERE F_ID NOT LIKE '-%'"), QStringLiteral("4"));
  EXPECT_EQ(State("02"), QStringLiteral("3"));
  Reload();
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  // Both are out now, so no one in the shift can go out: the message says so and the count stays
  // at 4.
  Item("pmmiWorkerQueueOutBySchedule")->trigger();
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("【班次:早班】的员工无操作信息！")});
  EXPECT_EQ(One("SELECT COUNT(*) FROM T_ATTENDANCE"), QStringLiteral("4"));

  // His queue rows gone meanwhile (another workstation): the row is saved,
  // the queue change fails and says so instead of "操作成功！".
  Sql("UPDATE T_WORKERQUEUE SET F_WORKERID = 'GONE' WHERE F_WORKERID = '001-DA01'");
  At(14, 40);
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  // The board was not reloaded, so it still knows 001-DA01 and sends the return for him. The id is
  // put back right after the click so that the later steps find their technician again.
  Item("pmmiWorkerQueueBack")->trigger();
  Sql("UPDATE T_WORKERQUEUE SET F_WORKERID = '001-DA01' WHERE F_WORKERID = 'GONE'");
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("更新员工状态失败~！")});
  // The fifth row shows the order of the work: attendance is stored first, and the failed queue
  // change does not take it back.
  EXPECT_EQ(One("SELECT COUNT(*) FROM T_ATTENDANCE"), QStringLiteral("5"));

  // A technician without a shift.
  Press("03");
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  Item("pmmiWorkerQueueBack")->trigger();
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("【员工:03】是休息状态!")});
}
TEST_F(WorkerOpsTest, OutAndBackWriteAttendanceRowsAndMoveTheQueue) { OutAndBackWriteAttendanceRowsAndMoveTheQueue(); }
TEST_F(WorkerOpsOnPostgres, OutAndBackWriteAttendanceRowsAndMoveTheQueue) { OutAndBackWriteAttendanceRowsAndMoveTheQueue(); }

void WorkerOpsTest::AnOutWindowOverMidnightComesBackOnTime() {
  Board();
  Shift("23:00", "02:00");
  Press("01");
  At(23, 30);
  FAnswerer.Answer(ID::OK);
  Item("pmmiWorkerQueueOut")->trigger();
  ASSERT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("操作成功！")});
  // After midnight, within the window: punctual. The day's range is the
  // business day that began before midnight.
  const TDateTime t = TDateTime::fromQDateTime(QDateTime(QDate::currentDate().addDays(1), QTime(1, 0)));
  SetRoutineClock([t] { return t; });
  Reload();
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  Item("pmmiWorkerQueueBack")->trigger();
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("操作成功！")});
  // Both the going out and the return have written a row; F_ISONDUTY = 1 picks the return.
  EXPECT_EQ(One("SELECT F_STATE FROM T_ATTENDANCE WHERE F_ISONDUTY = 1"), QStringLiteral("正常"));
}
TEST_F(WorkerOpsTest, AnOutWindowOverMidnightComesBackOnTime) { AnOutWindowOverMidnightComesBackOnTime(); }
TEST_F(WorkerOpsOnPostgres, AnOutWindowOverMidnightComesBackOnTime) { AnOutWindowOverMidnightComesBackOnTime(); }

void WorkerOpsTest::TurnsPriorityAndZeroing() {
  Board();
  Press("01");
  // A dynamic jump queue adds one turn without asking the count.
  ShopParameter.WorkerQueueType = 1;
  ShopParameter.DynamicQueueType = 1;
  FAnswerer.AnswerInput(QStringLiteral("迟到"));
  Item("pmiPunish")->trigger();
  // A single dialog means that the reason was asked and the count was not; the log row still names
  // the count of 1.
  EXPECT_EQ(FAnswerer.Calls().size(), 1u);
  EXPECT_EQ(FAnswerer.Calls().front().caption, QStringLiteral("确定对【员工:01】罚钟操作吗？"));
  EXPECT_EQ(One("SELECT F_TRUNTIMES FROM T_WORKERQUEUE WHERE F_WORKERID = '001-DA01'"), QStringLiteral("1"));
  EXPECT_EQ(Logs(), QStringLiteral("罚钟|01|迟到|员工:[01] 进行罚钟操作 轮数:1"));

  // 减轮数 asks the count; a text that is no number changes nothing.
  FAnswerer.Clear();
  // The count is asked before the reason, so this text answers the count and is rejected before a
  // second input box can open.
  FAnswerer.AnswerInput(QStringLiteral("two")).Answer(ID::OK);
  Item("pmiHortative")->trigger();
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("输入的轮数不合法!")});
  EXPECT_EQ(One("SELECT F_TRUNTIMES FROM T_WORKERQUEUE WHERE F_WORKERID = '001-DA01'"), QStringLiteral("1"));

  // 优钟 of a technician on a job is refused; a free one gets priority.
  Sql("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 2 WHERE F_WORKERID = '001-DA02'");
  // The state was changed behind the board's back, so it has to be loaded before the check can see
  // that 02 is working.
  Reload();
  Press("02");
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  Item("pmiPriorClock")->trigger();
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("02号技师正在上钟, 您不能进行优钟操作!")});
  Press("03");
  FAnswerer.AnswerInput(QString());
  Item("pmiPriorClock")->trigger();
  // SetUp puts each row at 2, so the 1 was written by this click; the reason was confirmed empty.
  EXPECT_EQ(One("SELECT F_QUEUESTATE FROM T_WORKERQUEUE WHERE F_WORKERID = '001-DA03'"), QStringLiteral("1"));

  // 按职务轮数清零: turns 2, 0 and 5 (counted clocks) give two rows of -2 and -5.
  Sql("UPDATE T_WORKERQUEUE SET F_TRUNTIMES = 0; "
      "UPDATE T_WORKERQUEUE SET F_TRUNTIMES = 2 WHERE F_WORKERID = '001-DA01'; "
      "UPDATE T_WORKERQUEUE SET F_TRUNTIMES = 5 WHERE F_WORKERID = '001-DA03'; "
      "DELETE FROM T_WORKERQUEUELOG; DELETE FROM T_WORKERQUEUESTATISTICS; "
      "INSERT INTO T_WORKERQUEUESTATISTICS (F_ID, F_WORKERID, F_HEADSHIPID, F_DATETIME, F_TYPE, F_QUEUESTATE, F_TURNTIME, "
      "F_SHOPID) VALUES ('S1', '001-DA01', 'D1', '2024-05-10 12:00:00.000', '正常', 2, 2, '001'), "
      "('S2', '001-DA03', 'D1', '2024-05-10 12:00:00.000', '正常', 2, 5, '001')");
  Reload();
  FAnswerer.Clear();
  FAnswerer.Answer(ID::YES).AnswerInput(QStringLiteral("新的一天"));
  // Technician 03 is still the pressed one, yet the item works on his whole job title D1, which is
  // why 01 is zeroed too.
  Item("pmiTurnTimeToZeroByHeadShip")->trigger();
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("您确定要按职务清空轮数吗？")});
  // Zeroing adds opposite rows and keeps the old ones: for 01 the counted 2 and the new -2 add up
  // to 0. Technician 02 has no turns and gets no row.
  EXPECT_EQ(Joined("SELECT F_WORKERID || ':' || F_TURNTIME || ':' || F_TYPE FROM T_WORKERQUEUESTATISTICS WHERE F_TYPE = '清零' "
                   "ORDER BY F_WORKERID"),
            QStringLiteral("001-DA01:-2:清零,001-DA03:-5:清零"));
  // The absolute values are summed so that a positive and a negative rest cannot hide each other.
  EXPECT_EQ(One("SELECT SUM(ABS(F_TRUNTIMES)) FROM T_WORKERQUEUE WHERE F_HEADSHIPID = 'D1'"), QStringLiteral("0"));
  EXPECT_EQ(One("SELECT COUNT(*) FROM T_WORKERQUEUELOG WHERE F_OPERATION = '清零'"), QStringLiteral("2"));

  // Zeroing a technician whose turns are 0 writes nothing after the reason.
  Reload();
  FAnswerer.Clear();
  FAnswerer.Answer(ID::YES).AnswerInput(QString());
  Item("pmiTurnTimeToZero")->trigger();
  // Two is the count from the step before; a row written for turns of 0 would make it three.
  EXPECT_EQ(One("SELECT COUNT(*) FROM T_WORKERQUEUESTATISTICS WHERE F_TYPE = '清零'"), QStringLiteral("2"));
}
TEST_F(WorkerOpsTest, TurnsPriorityAndZeroing) { TurnsPriorityAndZeroing(); }
TEST_F(WorkerOpsOnPostgres, TurnsPriorityAndZeroing) { TurnsPriorityAndZeroing(); }

void WorkerOpsTest::LeaveEndsNeedOneOpenLeave() {
  Board();
  Press("01");
  FAnswerer.Answer(ID::OK);
  Item("pmmiUnLeave")->trigger();
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("【员工:01】没有请假记录！")});
  // 请假 opens a new request for him; with one open leave 销假 opens it to end it.
  TWorkerLeaveEdiTForm* shown = nullptr;
  bool isNew = false, endLeave = false, workerEditable = true;
  // Opening the leave window blocks trigger() in the window's own event loop. The timer is set
  // beforehand and fires inside that loop, where it reads the window and closes it; without it the
  // click would not return.
  auto closeLeaveWindow = [&] {
    QTimer::singleShot(0, [&] {
      shown = qobject_cast<TWorkerLeaveEdiTForm*>(QApplication::activeModalWidget());
      // If no leave window is in front, the pointer stays null and the assertion after the click
      // reports it.
      if (!shown) return;
      // The values are copied while the window is open. After the click the pointer is just
      // compared with null, since the window may be gone by then.
      isNew = shown->Edit().IsNew();
      endLeave = shown->Edit().IsEndLeave;
      workerEditable = shown->edtWorkerID->isEnabled();
      shown->reject();
    });
  };
  closeLeaveWindow();
  Item("pmmiCLeave")->trigger();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(isNew);
  EXPECT_FALSE(endLeave);
  Sql("INSERT INTO T_WORKERLEAVE (F_AUTOID, F_WORKERID, F_SHOPID, F_BEGINTIME, F_ENDTIME, F_DAYCOUNT, F_STATE) VALUES "
      "(1, '001-DA01', '001', '2000-01-01 00:00:00.000', '2999-01-01 00:00:00.000', 1, '请假')");
  // Cleared so that the next assertion cannot pass on the window of the first click.
  shown = nullptr;
  closeLeaveWindow();
  Item("pmmiUnLeave")->trigger();
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(isNew);
  EXPECT_TRUE(endLeave);
  // When a leave is ended the technician is given by the open request, so his field is locked.
  EXPECT_FALSE(workerEditable);
  Sql("INSERT INTO T_WORKERLEAVE (F_AUTOID, F_WORKERID, F_SHOPID, F_BEGINTIME, F_ENDTIME, F_DAYCOUNT, F_STATE) VALUES "
      "(2, '001-DA01', '001', '2000-02-01 00:00:00.000', '2999-01-01 00:00:00.000', 1, '请假')");
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  // With two open leaves the item cannot tell which one to end, so it shows a message and no
  // window; no closing timer is needed.
  Item("pmmiUnLeave")->trigger();
  EXPECT_EQ(FAnswerer.Texts(),
            QStringList{QStringLiteral("【员工:01】有多条未未销假的记录！\r 请打开请假记录管理进行销假操作。")});
  // Right 101 of 请假记录 is tested on the click.
  UserPopedom[100] = u'0';
  FAnswerer.Clear();
  FAnswerer.Answer(ID::OK);
  Item("pmmiLeaveManageer")->trigger();
  // The size is asserted first because front() of an empty list is not allowed.
  ASSERT_EQ(FAnswerer.Texts().size(), 1);
  EXPECT_TRUE(FAnswerer.Texts().front().startsWith(QStringLiteral("对不起，您没有")));
}
TEST_F(WorkerOpsTest, LeaveEndsNeedOneOpenLeave) { LeaveEndsNeedOneOpenLeave(); }
TEST_F(WorkerOpsOnPostgres, LeaveEndsNeedOneOpenLeave) { LeaveEndsNeedOneOpenLeave(); }

// The parameters are set before each Board() call because the menu takes its texts and its visible
// items from them while it is built.
TEST_F(WorkerOpsTest, QueueParametersSetUpTheMenu) {
  ShopParameter.WorkerQueueType = 1;
  ShopParameter.DynamicQueueType = 1;
  Board();
  EXPECT_EQ(Item("pmiPunish")->text(), QStringLiteral("跳牌"));
  EXPECT_FALSE(Item("pmiHortative")->isVisible());
  EXPECT_FALSE(Item("pmmiUpdateStopBySchedule")->isVisible());
  ShopParameter.DynamicQueueType = 3;
  ShopParameter.IsUseWorkerQueue = false;
  // Builds a second board and a new menu; Item() searches the new one from here on. Without a
  // worker queue the state and turn items disappear.
  Board();
  EXPECT_EQ(Item("pmiPunish")->text(), QStringLiteral("罚一轮"));
  for (const char* name : {"pmiPunish", "pmmiUpdateStop", "pmmiCancelSuspend", "pmmiUpdateOverTime"})
    EXPECT_FALSE(Item(name)->isVisible()) << name;
  // Rights applied at set-up.
  ShopParameter.IsUseWorkerQueue = true;
  // Index 211 is right 212, as rights are counted from 1. This right greys out its item while the
  // menu is built, unlike that of the leave manager, which is tested on the click.
  UserPopedom[211] = u'0';
  Board();
  EXPECT_FALSE(Item("pmmiUpdateSuspend")->isEnabled());
  EXPECT_TRUE(Item("pmmiUpdateStop")->isEnabled());
}

class CommandBoxTest : public WorkerOpsTest {
 protected:
  // Looked up on each use, because Board() replaces the form and its box with it.
  TBoardCommandBox* Box() { return FBoard->pnlCommand; }
  // Replaces the whole input and sends a real Enter key, so the text goes the same way as typed
  // input through the box's own handler.
  void Type(const QString& text) {
    Box()->edtCommandValue->setText(text);
    QTest::keyClick(Box()->edtCommandValue, Qt::Key_Return);
  }

 protected:
  // Walked on SQLite and on PostgreSQL.
  void KeysRunTheirOperationsAfterTheirChecks();
};
using CommandBoxOnPostgres = BoardOnPostgres<CommandBoxTest>;

void CommandBoxTest::KeysRunTheirOperationsAfterTheirChecks() {
  for (bool filter : {false, true}) {
    // Both passes work on the same database, so what the first board has changed is set back
    // before the second starts.
    Sql("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 1, F_TRUNTIMES = 0, F_SCHEDULEID = NULL; DELETE FROM T_WORKERQUEUELOG");
    TRoomBoardForm* board = Board(filter);
    // The form is shown before the box is opened, because a widget inside a hidden window does not
    // count as visible.
    board->show();
    Box()->Open();
    ASSERT_TRUE(Box()->isVisible());
    // The typed number is completed by the selected job title, so the commands below act on the
    // rows of D1.
    ASSERT_EQ(Box()->SelectedHeadShipID(), QStringLiteral("D1"));
    // "a" stops technician 01 after the reason.
    FAnswerer.AnswerInput(QStringLiteral("培训"));
    Type(QStringLiteral("01a"));
    EXPECT_EQ(State("01"), QStringLiteral("4"));
    // An emptied input marks an operation that was carried out; after a refusal the text stays, so
    // that it can be corrected.
    EXPECT_TRUE(Box()->edtCommandValue->text().isEmpty());
    Reload();
    // "/" of a technician on a job is refused and the input stays.
    Sql("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 2 WHERE F_WORKERID = '001-DA02'");
    Reload();
    FAnswerer.Clear();
    // One OK for each of the three refusals. "03*" is refused by the state rule, as 03 is free,
    // and "03D" because he has no shift.
    FAnswerer.Answer(ID::OK).Answer(ID::OK).Answer(ID::OK);
    Type(QStringLiteral("02/"));
    EXPECT_EQ(Box()->edtCommandValue->text(), QStringLiteral("02/"));
    Type(QStringLiteral("03*"));
    Type(QStringLiteral("03D"));
    EXPECT_EQ(FAnswerer.Texts(), (QStringList{QStringLiteral("技师02处于上钟状态，您不能进行此操作!"),
                                              QStringLiteral("技师03不处于挂牌状态，您不能进行此操作!"),
                                              QStringLiteral("【员工:03】没有班次!")}));
    // "V" acts on the typed technician: 03 is free, his priority ends.
    Sql("UPDATE T_WORKERQUEUE SET F_QUEUESTATE = 1 WHERE F_WORKERID = '001-DA03'");
    // The pressed cell deliberately names technician 04. If the key used the cell instead of the
    // typed number, 03 would keep his priority and the check below would fail.
    FPressed = {QStringLiteral("04"), QStringLiteral("001-DA04"), QStringLiteral("D1")};
    FAnswerer.Clear();
    FAnswerer.AnswerInput(QString());
    Type(QStringLiteral("03v"));
    EXPECT_EQ(One("SELECT F_QUEUESTATE FROM T_WORKERQUEUE WHERE F_WORKERID = '001-DA03'"), QStringLiteral("2"));
    EXPECT_EQ(FAnswerer.Calls().front().caption, QStringLiteral("确定对【员工:03】取消优钟操作吗？"));
    // "+" adds a turn; "q" of a technician without a waiting line starts nothing.
    FAnswerer.Clear();
    FAnswerer.AnswerInput(QString());
    Type(QStringLiteral("03+"));
    Type(QStringLiteral("03q"));
    EXPECT_EQ(One("SELECT F_TRUNTIMES FROM T_WORKERQUEUE WHERE F_WORKERID = '001-DA03'"), QStringLiteral("1"));
    // The reason box of "+" is not a message, so the list stays empty; "q" neither asks nor
    // reports anything.
    EXPECT_TRUE(FAnswerer.Texts().isEmpty());
    // A key needs the right of its menu item.
    UserPopedom[219] = u'0';
    FAnswerer.Clear();
    FAnswerer.Answer(ID::OK);
    Type(QStringLiteral("03+"));
    ASSERT_EQ(FAnswerer.Texts().size(), 1);
    EXPECT_TRUE(FAnswerer.Texts().front().startsWith(QStringLiteral("对不起，您没有")));
    UserPopedom[219] = u'6';
    // So do the clock keys: 起钟 216, 下钟 217.
    for (const auto& [right, typed] : {std::pair{216, "03q"}, std::pair{217, "03w"}}) {
      UserPopedom[right - 1] = u'0';  // 1-based rights
      FAnswerer.Clear();
      FAnswerer.Answer(ID::OK);
      Type(QString::fromLatin1(typed));
      ASSERT_EQ(FAnswerer.Texts().size(), 1) << typed;
      EXPECT_TRUE(FAnswerer.Texts().front().startsWith(QStringLiteral("对不起，您没有"))) << typed;
      // A missing right keeps the input just as a refused state does.
      EXPECT_EQ(Box()->edtCommandValue->text(), QString::fromLatin1(typed));
      UserPopedom[right - 1] = u'6';
    }
    // A number alone and a single character run nothing; Enter on an empty box hides it.
    Box()->edtCommandValue->clear();
    QString highlighted;
    // The callback is replaced to catch what the box asks the board to mark: the worker id and the
    // job title instead of the typed number.
    Box()->Highlight = [&](const QString& id, const QString& h) { highlighted = id + u'/' + h; };
    Type(QStringLiteral("03"));
    EXPECT_EQ(highlighted, QStringLiteral("001-DA03/D1"));
    TClientDataSet* selected = board->Data().cdsSelectWorker.get();
    // A number alone still selects: the data set holds exactly the typed technician, with -1 in
    // F_CONSUMEWORKERID, as 03 has no waiting line.
    ASSERT_EQ(selected->RecordCount(), 1);
    EXPECT_EQ(selected->FieldByName(QStringLiteral("F_WORKERID"))->AsString(), QStringLiteral("001-DA03"));
    EXPECT_EQ(selected->FieldByName(QStringLiteral("F_CONSUMEWORKERID"))->AsString(), QStringLiteral("-1"));
    // A single character is thrown away even if it is a digit, so a one-figure number has to be
    // typed with its leading zero.
    Type(QStringLiteral("7"));
    EXPECT_TRUE(Box()->edtCommandValue->text().isEmpty());
    Type(QString());
    EXPECT_FALSE(Box()->isVisible());
    board->hide();
  }
}
TEST_F(CommandBoxTest, KeysRunTheirOperationsAfterTheirChecks) { KeysRunTheirOperationsAfterTheirChecks(); }
TEST_F(CommandBoxOnPostgres, KeysRunTheirOperationsAfterTheirChecks) { KeysRunTheirOperationsAfterTheirChecks(); }

// Left and Up go back, Right and Down go on, and the selection stops at both ends without wrapping
// round.
TEST_F(CommandBoxTest, ArrowsStayWithinTheJobTitles) {
  TRoomBoardForm* board = Board();
  board->show();
  // Two job titles are set by hand so that there is an end on each side; names and ids are matched
  // by position.
  Box()->SetHeadShips({QStringLiteral("技师"), QStringLiteral("高级技师")}, {QStringLiteral("D1"), QStringLiteral("D2")});
  Box()->Open();
  // The first entry is already selected, so this key must leave index 0 unchanged.
  QTest::keyClick(Box()->edtCommandValue, Qt::Key_Left);
  EXPECT_EQ(Box()->SelectedIndex(), 0);
  QTest::keyClick(Box()->edtCommandValue, Qt::Key_Down);
  // Down has reached the last entry, index 1, and Right must not go beyond it.
  QTest::keyClick(Box()->edtCommandValue, Qt::Key_Right);
  EXPECT_EQ(Box()->SelectedIndex(), 1);
  QTest::keyClick(Box()->edtCommandValue, Qt::Key_Up);
  EXPECT_EQ(Box()->SelectedIndex(), 0);
  Box()->edtCommandValue->setText(QStringLiteral("01"));
  SaveScreenshot(board, QStringLiteral("room_state_form_command_box"));
  // Board(true) destroys the first form, so the pointer board must not be used after this line.
  TRoomBoardForm* filter = Board(true);
  filter->show();
  Box()->Open();
  // popup() returns at once and leaves the menu open for the pictures, whereas exec() would wait
  // for a choice.
  FMenu->popup(filter->mapToGlobal(QPoint(40, 40)));
  SaveScreenshot(filter, QStringLiteral("room_state_with_filter_form_command_box"));
  SaveScreenshot(FMenu.get(), QStringLiteral("room_board_worker_menu"));
  FMenu->hide();
}

}  // namespace
