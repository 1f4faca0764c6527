// The technician commands of the boards against the in-process server with
// the demo shop: clock start and end on the server rows, the duty
// commands, the room-device calls on a local companion peer, the room
// filter by technician, the consumption grid's colours and its room-bell
// confirmation by a manager card checked on the server; the server roads on
// SQLite and on PostgreSQL.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>

#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "rights/temp_accredit.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "roomboard/board_clock_commands.h"
#include "roomboard/board_consume_grid.h"
#include "roomboard/board_duty_commands.h"
#include "roomboard/board_note_panel.h"
#include "roomboard/board_technician_services.h"
#include "roomboard/board_worker_calls.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"
#include "rotation/change_the_watch_form.h"
#include "rotation/print_satisfy_card_form.h"
#include "serverlink/service_device_lists.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"
#include "serverlink/wexo_tcp_client.h"
#include "tests/roomboard/board_fixture.h"
#include "tests/support/answer_dropper.h"
#include "tests/support/companion_peer.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_fill.h"
#include "tests/support/app_server_fixture.h"

namespace {

// The word the CASE expressions in Started and Ended give for a filled time column. Turning the
// NULL test into text keeps the comparison the same on both databases, with no date format
// involved.
const QString Yes = QStringLiteral("yes");

// Fixture for the board commands. The longer walks are protected members and not test bodies, so
// that one text runs under this class and under its PostgreSQL variant; the TEST_F pairs further
// down do nothing but call them. The cases share the demo shop's rows, so a case that changes a
// table not restored in SetUp has to put it back itself.
class TechnicianCommandsTest : public TBoardTest {
 protected:
  void SetUp() override {
    // The base comes first, so that the statements below work on the demo shop it prepares. Lines
    // added by a case are found again by their 'D-X' prefix, so a new case must keep to that
    // prefix for its own T_CONSUME and T_CONSUMEWORKER rows.
    TBoardTest::SetUp();
    // The demo lines the cases change, as the demo shop made them.
    Sql(QStringLiteral("UPDATE T_CONSUME SET F_STARTDATETIME = NULL, F_ENDDATETIME = NULL WHERE F_ID IN ('D-C0003', 'D-C0006', 'D-X0001');"
                       "UPDATE T_CONSUME SET F_ENDDATETIME = NULL, F_USERID = '收银员' WHERE F_ID IN ('D-C0001', 'D-C0005');"
                       "DELETE FROM T_CONSUME WHERE F_ID LIKE 'D-X%'; DELETE FROM T_CONSUMEWORKER WHERE F_ID LIKE 'D-X%';"
                       "UPDATE T_WORKERQUEUE SET F_ISTHEWATCH = 0;"
                       "UPDATE T_WORKER SET F_CARDID = NULL, F_POPEDOMVALUE = NULL; DELETE FROM T_WORKERQUEUELOG;"));
  }
  void TearDown() override {
    delete RoomStateForm;
    delete RoomStateWithFilterForm;
    // The hooks and the authorisation service are shared by the whole process, and the cases fill
    // them with lambdas that capture their local variables by reference. They have to go before
    // the next case, or a later command could call into a stack frame that has ended.
    BoardPriorQueueCalls() = TBoardPriorQueueCalls();
    ModuleRegistry().Empty<TTempAccreditService>();
    TBoardTest::TearDown();
  }

  // A board of the kind, shown and loaded.
  TRoomBoardForm* Open(bool filterBoard) {
    // The two switches are set before the board is opened, because the kind of board is chosen
    // from them and not by an argument.
    ShopParameter.IsUseRoomStateWithFilter = filterBoard;
    ShopParameter.IsUseRURMode = false;
    TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
    // EXPECT and not ASSERT, since GoogleTest's ASSERT macros return without a value and cannot
    // stand in a function that returns one. A failure is therefore recorded here but does not stop
    // the case, which is why callers test the pointer again with ASSERT_NE.
    EXPECT_NE(board, nullptr);
    // A board counts as loaded when no refresh runs and at least one room is in the list. Testing
    // the refresh flag alone could pass before the first load has begun.
    if (board) { EXPECT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() > 0; }, 20000)); }
    return board;
  }
  // The grid's row of line aLine, or -1.
  static int LineRow(TBoardConsumeGrid* aGrid, QStringView aLine) {
    // The first match wins. Row numbers hold just until the next reload, so callers look the line
    // up again after one, and test the result against 0 before using it as an index.
    for (size_t i = 0; i < aGrid->Model()->Rows().size(); ++i)
      if (aGrid->Model()->Rows()[i].LineID == aLine) return int(i);
    return -1;
  }
  // Reloads the board and waits for the end of the refresh.
  static bool Reload(TRoomBoardForm* board) {
    // The spy is connected before the load starts, so that a refresh ending inside LoadDataSource
    // is counted too. Waiting for the signal as well as the flag makes sure that a refresh has
    // ended since this call.
    QSignalSpy done(board, &TRoomBoardForm::RefreshFinished);
    board->LoadDataSource();
    return QTest::qWaitFor([&] { return done.count() > 0 && !board->IsRefreshing(); }, 20000);
  }
  static QString Started(const char* line) {
    // Reads the stored row and not the board's copy, so a case sees at once what the server wrote,
    // without reloading the board.
    return One(QStringLiteral("SELECT CASE WHEN F_STARTDATETIME IS NULL THEN 'no' ELSE 'yes' END FROM T_CONSUME WHERE F_ID = '%1'")
                   .arg(QString::fromLatin1(line)));
  }
  static QString Ended(const char* line) {
    return One(QStringLiteral("SELECT CASE WHEN F_ENDDATETIME IS NULL THEN 'no' ELSE 'yes' END FROM T_CONSUME WHERE F_ID = '%1'")
                   .arg(QString::fromLatin1(line)));
  }
  // One more open line of a bill for a technician (archive id).
  static void AddLine(const char* id, const char* bill, const char* goods, const char* worker, bool started) {
    // One id serves as the key of both rows and as the link from the technician's row to the
    // consumption line. The start time %4 goes in without quotes, as it is either the SQL word
    // NULL or CURRENT_TIMESTAMP; NULL makes a waiting line, a time makes a running one.
    Sql(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STATE, F_STARTDATETIME, F_ENTERDATETIME, F_USERID) "
                       "VALUES ('%1', '%2', '%3', '未结账', %4, CURRENT_TIMESTAMP, '收银员');"
                       "INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, F_ISNAMED) "
                       "VALUES ('%1', '%1', '%2', 'D1', '%5', 0);")
            .arg(QString::fromLatin1(id), QString::fromLatin1(bill), QString::fromLatin1(goods),
                 started ? QStringLiteral("CURRENT_TIMESTAMP") : QStringLiteral("NULL"), QString::fromLatin1(worker)));
  }
  // A menu of the board with the items of aAdd, for technician aShow.
  static std::unique_ptr<QMenu> Menu(TRoomBoardForm* board,
                                     void (*aAdd)(TRoomBoardForm&, QMenu*, std::function<TBoardWorkerTarget()>),
                                     const QString& show, const QString& archives) {
    auto menu = std::make_unique<QMenu>();
    // The items get a function that returns the target and not the target itself. The lambda
    // outlives this call inside the menu, so it holds copies of both strings. The job title is D1
    // for every menu built here.
    aAdd(*board, menu.get(), [show, archives] { return TBoardWorkerTarget{show, archives, QStringLiteral("D1")}; });
    return menu;
  }
  static void Trigger(QMenu* menu, const char* name) {
    // Items are found by object name, through submenus too. ASSERT_NE leaves just this helper when
    // the name is missing; the case itself goes on, with a failure recorded.
    auto* a = menu->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
  }

  // Initialised with the fixture object, and so before SetUp or a case body runs: it is given the
  // three parameter objects while they are still unchanged. GoogleTest makes a new fixture object
  // for each case.
  TKeptValues FKeptHere{ShopParameter, SystemParameter, SpeakOption};
 protected:
  // Walked on SQLite and on PostgreSQL.
  void ClockStartAndEndChangeTheServerRows();
  void ServerClockUpdateTakesOnlyTheTechniciansOpenLines();
  void RefusedClockChangeIsToldAndLeavesTheTimerRunning();
  void StopClockMustBeEndedFirst();
  void DutyCommandsAndTheAnnouncement();
  void RoomBellLineConfirmedByAManagerCardOnTheServer();
  void AConfirmationWhoseAnswerIsLostIsTakenAsDone();
};
using TechnicianCommandsOnPostgres = BoardOnPostgres<TechnicianCommandsTest>;

// ---- clocks ----

void TechnicianCommandsTest::ClockStartAndEndChangeTheServerRows() {
  TDialogAnswerer answerer;
  TRoomBoardForm* board = Open(false);
  ASSERT_NE(board, nullptr);
  std::vector<QString> offered;
  // Takes the place of the automatic dispatch and notes whom the clock command offers to it. The
  // hook is handed the archive id, 001-DA01 in the check below, although the command itself is
  // called with the shown number 01.
  BoardPriorQueueCalls().OfferAutoPriorArrange = [&](TRoomBoardForm&, const QString& w) { offered.push_back(w); };

  // 起钟 from the menu: technician 03's single waiting line starts without a question.
  auto menu = Menu(board, AddClockWorkerMenuItems, QStringLiteral("03"), QStringLiteral("001-DA03"));
  // The row is read right after the click with no wait in between, so the walk also fixes that the
  // command has finished its server call when it returns. The log row counted below is part of a
  // successful start; the refused start in a later walk must leave none.
  Trigger(menu.get(), "pmiWorker");
  EXPECT_EQ(Started("D-C0003"), Yes);
  EXPECT_TRUE(answerer.Calls().empty());
  EXPECT_TRUE(board->Timer1->isActive());
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUELOG WHERE F_OPERATION = '房态起钟' AND F_WORKERID = '03'")),
            QStringLiteral("1"));

  // 下钟 of technician 01 (one running line, none waiting): ended, and offered to the automatic dispatch.
  ChangeWorkerClock(*board, QStringLiteral("01"), false, false);
  EXPECT_EQ(Ended("D-C0001"), Yes);
  EXPECT_EQ(offered, std::vector<QString>{QStringLiteral("001-DA01")});

  // Two waiting lines: one question; No leaves both waiting and the timer running.
  AddLine("D-X0001", "D-R0004", "D005", "001-DA04", false);
  AddLine("D-X0002", "D-R0004", "D005", "001-DA04", false);
  // The lines went straight into the database. The command picks and counts lines from what the
  // board has loaded, so without this reload it would not find the two that make it ask.
  ASSERT_TRUE(Reload(board));
  answerer.Answer(ID::NO);
  // The third argument is true for a start and false for an end. The fourth selects the stop clock
  // and is false for ordinary items.
  ChangeWorkerClock(*board, QStringLiteral("04"), true, false);
  EXPECT_EQ(answerer.Last().text, QStringLiteral("工号:【04】有多个未起钟项目！\r确认要全部起钟吗？ \r您可以点击取消，在开单界面对此技师的单个项目进行起钟。"));
  EXPECT_EQ(Started("D-X0001"), QStringLiteral("no"));
  EXPECT_TRUE(board->Timer1->isActive());
  // The same command again, now with Yes. It needs no reload, because the refusal changed no row:
  // both lines still wait, on the server and on the board, and one answer starts them together.
  answerer.Answer(ID::YES);
  ChangeWorkerClock(*board, QStringLiteral("04"), true, false);
  EXPECT_EQ(Started("D-X0001"), Yes);
  EXPECT_EQ(Started("D-X0002"), Yes);

  // 下钟 of technician 04 now: his D-C0005 and the two new lines are running, more than one: asked.
  ASSERT_TRUE(Reload(board));
  AddLine("D-X0003", "D-R0006", "D001", "001-DA04", false);  // waits for him afterwards
  ASSERT_TRUE(Reload(board));
  // Technician 01 is still in the list from the first part, so it has to be emptied for the check
  // that nobody is offered this time. The difference between the two ends is the waiting line
  // D-X0003: 01 had nothing left and was offered, 04 still has work and is not.
  offered.clear();
  answerer.Answer(ID::YES);
  ChangeWorkerClock(*board, QStringLiteral("04"), false, false);
  EXPECT_EQ(Ended("D-C0005"), Yes);
  EXPECT_TRUE(offered.empty());  // another line waits for him
}

void TechnicianCommandsTest::ServerClockUpdateTakesOnlyTheTechniciansOpenLines() {
  // Calls the server's rule directly with no board, so that what is refused here is refused by the
  // server and not by a check in the window. The ids are passed as one text of quoted,
  // comma-separated values, and the technician by archive id.
  TConsumeRuleClient consume;
  QString message;
  // An empty list must be refused and not be read as a wish to change every line of the
  // technician.
  EXPECT_FALSE(consume.UpdateTimeByAutoIdList(QString(), QStringLiteral("001-DA03"), true, false, message));
  EXPECT_FALSE(consume.UpdateTimeByAutoIdList(QStringLiteral("'D-C0003'"), QStringLiteral("001-DA01"), true, false, message));
  EXPECT_EQ(Started("D-C0003"), QStringLiteral("no"));  // another technician's line
  // A mixed list succeeds for the part that fits: D-C0003 belongs to technician 03 and is started,
  // D-C0006 does not and stays as it was. True therefore means that something was changed, not
  // that each id in the list was.
  EXPECT_TRUE(consume.UpdateTimeByAutoIdList(QStringLiteral("'D-C0003','D-C0006'"), QStringLiteral("001-DA03"), true, false, message));
  EXPECT_EQ(Started("D-C0003"), Yes);
  EXPECT_EQ(Started("D-C0006"), QStringLiteral("no"));
  // A checked-out bill keeps its lines.
  Sql(QStringLiteral("UPDATE T_RECEIVE SET F_CHECKOUTID = 'D-K1' WHERE F_ID = 'D-R0001';"));
  EXPECT_FALSE(consume.UpdateTimeByAutoIdList(QStringLiteral("'D-C0001'"), QStringLiteral("001-DA01"), false, false, message));
  // SetUp's own statements do not touch T_RECEIVE, so the bill is opened again here. The message
  // was filled by the call before and is not affected by this.
  Sql(QStringLiteral("UPDATE T_RECEIVE SET F_CHECKOUTID = NULL WHERE F_ID = 'D-R0001';"));
  EXPECT_EQ(message, QStringLiteral("没有可下钟的项目，可能已被其他工作站下钟！"));
  EXPECT_EQ(Ended("D-C0001"), QStringLiteral("no"));
}

void TechnicianCommandsTest::RefusedClockChangeIsToldAndLeavesTheTimerRunning() {
  TDialogAnswerer answerer;
  TRoomBoardForm* board = Open(false);
  ASSERT_NE(board, nullptr);
  // Another workstation started the line after this board loaded.
  Sql(QStringLiteral("UPDATE T_CONSUME SET F_STARTDATETIME = CURRENT_TIMESTAMP WHERE F_ID = 'D-C0003';"));
  answerer.Answer(ID::OK);
  // The board is deliberately not reloaded: it still shows D-C0003 as waiting and sends the start,
  // and the server finds the line already running. The text told is the board's own first line
  // followed by the server's reason.
  ChangeWorkerClock(*board, QStringLiteral("03"), true, false);
  EXPECT_EQ(answerer.Last().text, QStringLiteral("起钟失败！\r没有可起钟的项目，可能已被其他工作站起钟！"));
  EXPECT_TRUE(board->Timer1->isActive());
  // A refused start must not leave a log row either; the successful start in
  // ClockStartAndEndChangeTheServerRows leaves exactly one under the same conditions.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUELOG WHERE F_OPERATION = '房态起钟' AND F_WORKERID = '03'")),
            QStringLiteral("0"));

  // A technician without a line of the kind: nothing is sent, nothing asked.
  ChangeWorkerClock(*board, QStringLiteral("06"), false, false);
  // The one call is the refusal told above, so the count would show a further dialog for
  // technician 06.
  EXPECT_EQ(answerer.Calls().size(), 1u);
}

void TechnicianCommandsTest::StopClockMustBeEndedFirst() {
  TDialogAnswerer answerer;
  ShopParameter.IsUseStopClock = true;
  // A stop clock is an ordinary consumption line with the goods id StopClock. Added as started and
  // without an end, it makes technician 01 count as paused beside his running item D-C0001. It is
  // added before the board opens, so no reload is needed.
  AddLine("D-X0001", "D-R0001", "StopClock", "001-DA01", true);
  TRoomBoardForm* board = Open(false);
  ASSERT_NE(board, nullptr);
  answerer.Answer(ID::OK);
  ChangeWorkerClock(*board, QStringLiteral("01"), false, false);
  EXPECT_EQ(answerer.Last().text, QStringLiteral("工号:【01】正在停钟！\r请先右键对此技师进行结束停钟操作。"));
  EXPECT_EQ(Ended("D-C0001"), QStringLiteral("no"));

  // 结束停钟: asked once, ends the stop-clock line only.
  answerer.Answer(ID::YES);
  // With the last argument true the command takes the stop-clock line and leaves the running item
  // alone. The refusal before and this end use the same loaded data, since the refused end changed
  // nothing.
  ChangeWorkerClock(*board, QStringLiteral("01"), false, true);
  EXPECT_EQ(answerer.Last().text, QStringLiteral("工号:【01】正在停钟！\r确认要结束停钟吗？ "));
  EXPECT_EQ(Ended("D-X0001"), Yes);
  EXPECT_EQ(Ended("D-C0001"), QStringLiteral("no"));
}

TEST_F(TechnicianCommandsTest, ClockTypeAndRightsOfTheClockItems) {
  // The first argument outranks the second: true gives 点钟 even with "1", and just without it do
  // "1" and "2" decide between 优钟 and 排钟.
  EXPECT_EQ(LineClockType(true, QStringLiteral("1")), QStringLiteral("点钟"));
  EXPECT_EQ(LineClockType(false, QStringLiteral("1")), QStringLiteral("优钟"));
  EXPECT_EQ(LineClockType(false, QStringLiteral("2")), QStringLiteral("排钟"));

  TDialogAnswerer answerer;
  TRoomBoardForm* board = Open(false);
  ASSERT_NE(board, nullptr);
  auto menu = Menu(board, AddClockWorkerMenuItems, QStringLiteral("03"), QStringLiteral("001-DA03"));
  // The rights text is indexed from 0 and the rights are numbered from 1, so right 216 is
  // character 215. It is taken away after the menu was built: the item is there, and the right has
  // to be tested at the click.
  UserPopedom[215] = u'0';  // right 216 (起钟) refused when clicked, no temporary authorisation installed
  answerer.Answer(ID::OK);
  Trigger(menu.get(), "pmiWorker");
  EXPECT_EQ(Started("D-C0003"), QStringLiteral("no"));
  // Granted by another operator.
  QString asked;
  ModuleRegistry().Refill<TTempAccreditService>().Grant = [&](int right, const QString& op, const QString& summary, QString&) {
    // The first arg fills %1 with the number, the second fills %2 and %3 together. With right 216,
    // operation 起钟 and summary 员工:03 this gives "216 起钟 员工:03", so one comparison checks the three
    // values handed to the service.
    asked = QStringLiteral("%1 %2 %3").arg(right).arg(op, summary);
    return true;
  };
  Trigger(menu.get(), "pmiWorker");
  EXPECT_EQ(asked, QStringLiteral("216 起钟 员工:03"));
  EXPECT_EQ(Started("D-C0003"), Yes);
}

TEST_F(TechnicianCommandsTest, ChangeWorkerOpensThroughTheRegistry) {
  TDialogAnswerer answerer;
  TRoomBoardForm* board = Open(false);
  ASSERT_NE(board, nullptr);
  QString seen;
  // The window is reached by the name of a menu command, and its input travels as two properties
  // of the owner widget. They can be read just while the command runs, so the lambda copies them;
  // afterwards the owner must not carry them any more, as the last check shows.
  ModuleRegistry().AddMenuCommand({QStringLiteral("pmiChangeWorker")}, {0, QString(), [&](QWidget* owner) {
                                     seen = owner->property("ChangeWorkerReturnID").toString() + u'/' +
                                            owner->property("ChangeWorkerHeadShipID").toString();
                                   }});
  ShowChangeWorker(*board, QStringLiteral("03"), QStringLiteral("D1"));
  // The registry outlives the case and the registered lambda refers to the local variable seen, so
  // the command is removed before the case ends.
  ModuleRegistry().Clear();
  EXPECT_EQ(seen, QStringLiteral("03/D1"));
  EXPECT_FALSE(board->property("ChangeWorkerReturnID").isValid());
}

// ---- duty ----

void TechnicianCommandsTest::DutyCommandsAndTheAnnouncement() {
  TDialogAnswerer answerer;
  // Set before the menu is built, because the visibility of the duty submenu, checked below,
  // depends on it.
  ShopParameter.IsUseTheWatch = true;
  TRoomBoardForm* board = Open(false);
  ASSERT_NE(board, nullptr);
  auto menu = Menu(board, AddDutyWorkerMenuItems, QStringLiteral("02"), QStringLiteral("001-DA02"));
  ASSERT_TRUE(menu->findChild<QMenu*>(QStringLiteral("pmmiOnDuty"))->menuAction()->isVisible());
  QMenu* duty = menu->findChild<QMenu*>(QStringLiteral("pmmiOnDuty"));
  answerer.Answer(ID::YES);
  Trigger(duty, "pmmiUpdateByOne");
  EXPECT_EQ(answerer.Last().text, QStringLiteral("您确定安排技师【02】值班吗？"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ISTHEWATCH FROM T_WORKERQUEUE WHERE F_WORKERID = '001-DA02'")), QStringLiteral("1"));
  answerer.Answer(ID::YES);
  // The same change called directly, with quoted lists for the archive ids and the shown numbers;
  // the last argument true means on duty. Technicians 02 in D1 and 08 in D2 are now on duty, and
  // both are needed below for the announcement.
  UpdateBoardTheWatch(*board, QStringLiteral("'001-DA08'"), QStringLiteral("'08'"), QStringLiteral("D2"), true);

  // The same word twice (a technician in two job titles) is said once.
  Sql(QStringLiteral("INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_INDEX, F_STATE, F_ISOVERTIME, "
                     "F_CURRENTINDEX, F_ORIGINALINDEX, F_NEXTINDEX, F_WORKERSTATE, F_QUEUESTATE, F_ISTHEWATCH) "
                     "VALUES ('D-XQ1', '001', '001-DA02', 'D2', 9, 0, 0, 9, 9, 9, 1, 2, 1);"));
  ASSERT_TRUE(Reload(board));
  QPlainTextEdit* memo = board->pnlTag->mmTag;
  const QString spoken = SpeakTheWatchWorkers(*board);
  // The words for the technicians come from the same function the command's side offers, so the
  // check fixes the prefix, the order, the comma and the single mention of 02, not how a number is
  // pronounced.
  EXPECT_EQ(spoken, QStringLiteral("值班技师:") + TWexoService::GetWorkerPlayWordByShowWorkerID(QStringLiteral("02")) + u',' +
                        TWexoService::GetWorkerPlayWordByShowWorkerID(QStringLiteral("08")));
  EXPECT_EQ(memo->toPlainText(), spoken);
  // The extra row has to go before the reordering: it puts 02 on duty in D2 as well, where he
  // would compete with 08 for the first place.
  Sql(QStringLiteral("DELETE FROM T_WORKERQUEUE WHERE F_ID = 'D-XQ1';"));

  // 前置值班: the duty technician first in his job title.
  ASSERT_TRUE(Reload(board));
  ForwardTheWatch(*board);
  // Ordered by the current index, so the value read is the technician now standing first in D2.
  EXPECT_EQ(One(QStringLiteral("SELECT F_WORKERID FROM T_WORKERQUEUE WHERE F_HEADSHIPID = 'D2' ORDER BY F_CURRENTINDEX")),
            QStringLiteral("001-DA08"));

  // Taking all off duty asks with the job title's name (none given: the first).
  answerer.Answer(ID::YES);
  // The answer Yes is laid ready before the click, as the question is asked inside it. Just the
  // beginning of the text is compared, because the rest holds the name of a job title.
  Trigger(duty, "pmmiCancelAllTheWatch");
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("您确定取消")));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUE WHERE F_ISTHEWATCH = 1")), QStringLiteral("0"));
  ASSERT_TRUE(Reload(board));
  EXPECT_EQ(SpeakTheWatchWorkers(*board), QString());  // nobody on duty: nothing said, no line
  // Still the text of the earlier announcement, so the empty one has neither added a line nor
  // cleared the note.
  EXPECT_EQ(memo->toPlainText(), spoken);
}

TEST_F(TechnicianCommandsTest, SwapWindowStartsWithTheTechnicianOnDuty) {
  TDialogAnswerer answerer;
  Sql(QStringLiteral("UPDATE T_WORKERQUEUE SET F_ISTHEWATCH = 1 WHERE F_WORKERID = '001-DA02';"));
  TRoomBoardForm* board = Open(false);
  ASSERT_NE(board, nullptr);
  // The field of the window as it opens; the window is then closed.
  auto opened = [&](const TBoardWorkerTarget& target) {
    // A starting value no field would hold, so that a window that did not open differs from one
    // that opened with an empty field.
    QString seen = QStringLiteral("<not shown>");
    // The timer is set before the window is opened, because the call that opens it does not return
    // until it is closed. The timer fires inside the window's own event loop, reads the field and
    // rejects the window, which lets the call return. Capturing seen by reference is sound for the
    // same reason: this frame is still alive then.
    QTimer::singleShot(0, [&] {
      if (auto* f = qobject_cast<TChangeTheWatchForm*>(QApplication::activeModalWidget())) {
        seen = f->edtTheWatch->text();
        f->reject();
      }
    });
    ShowChangeTheWatch(*board, target);
    return seen;
  };
  EXPECT_EQ(opened({QStringLiteral("02"), QStringLiteral("001-DA02"), QStringLiteral("D1")}), QStringLiteral("02"));
  EXPECT_EQ(opened({QStringLiteral("03"), QStringLiteral("001-DA03"), QStringLiteral("D1")}), QString());  // not on duty
  EXPECT_EQ(opened({}), QString());
}

TEST_F(TechnicianCommandsTest, BatchWatchGroupHeight) {
  // The height grows in steps of 16: counts up to 4 give 36, 5 and 6 give 52, 8 and 9 give 68. The
  // pair 4 and 5 fixes where the first step lies.
  const std::pair<int, int> cases[] = {{1, 36}, {4, 36}, {5, 52}, {6, 52}, {8, 68}, {9, 68}};
  for (const auto& [count, height] : cases) EXPECT_EQ(WatchHeadShipGroupHeight(count), height) << count;
}

// ---- calls ----

class TechnicianCallsTest : public TechnicianCommandsTest {
 protected:
  // Adds a companion peer inside the process and a real client connected to it. The order matters:
  // the peer must listen before its port can be read, and the connection must stand before a case
  // sends anything.
  void SetUp() override {
    TechnicianCommandsTest::SetUp();
    ASSERT_TRUE(FPeer.Listen());
    SpeakOption.IsSendToSmart = true;
    FLink = std::make_unique<TWexoTcpClient>();
    // The board commands send through the global client, so it is exchanged for the fixture's own
    // and the former one is kept for TearDown.
    FSaved = GlobalTcpClient;
    GlobalTcpClient = FLink.get();
    FLink->SetAddr(QStringLiteral("127.0.0.1"));
    FLink->SetPort(QString::number(FPeer.Port()));
    FLink->Start();
    ASSERT_TRUE(FPeer.WaitForConnection());
  }
  void TearDown() override {
    // The global pointer is put back before the client is destroyed, so that it does not point at
    // a deleted object while the boards are taken down in the base.
    GlobalTcpClient = FSaved;
    FLink.reset();
    TechnicianCommandsTest::TearDown();
  }
  // The reminders received, as "kind|room|worker".
  QStringList Reminders() {
    QStringList out;
    // Goes through everything received so far on each call, so it can be polled until enough has
    // come. A payload is decoded twice, first the envelope with its command and then the content;
    // other commands are passed over.
    for (const QString& line : FPeer.PayloadLines()) {
      const TWexoServiceData d = TWexoService::DecWexoServiceData(line);
      if (d.Command != TWexoServiceCommand::WexoServiceCommandSmartRemindData) continue;
      const TSmartRemindData r = TWexoService::DecSmartRemindData(d.Content);
      out << QStringLiteral("%1|%2|%3").arg(int(r.RemindType)).arg(r.ForwardRoomID, r.WorkerID);
    }
    return out;
  }
  TCompanionPeer FPeer;
  std::unique_ptr<TWexoTcpClient> FLink;
  TWexoTcpClient* FSaved = nullptr;
};

TEST_F(TechnicianCallsTest, RoomDeviceMessagesReachTheCompanion) {
  TDialogAnswerer answerer;
  TRoomBoardForm* board = Open(false);
  ASSERT_NE(board, nullptr);
  auto menu = Menu(board, AddCallWorkerMenuItems, QStringLiteral("01"), QStringLiteral("001-DA01"));
  Trigger(menu.get(), "pmiCallWorker");   // his running line in room 101
  Trigger(menu.get(), "pmiHasten");       // not to be chased: nothing
  EXPECT_FALSE(CallWorkerOnRoomDevice(*board, QStringLiteral("001-DA03"), QStringLiteral("D1"), false));  // not started
  Trigger(menu.get(), "pmiWarning");
  answerer.AnswerInput(QStringLiteral("   "));
  Trigger(menu.get(), "pmiCallMemberByPlateNumber");
  // The blank input before sends nothing. This one is sent as typed: the leading space is still
  // there in the expected "17|| 1234", so blanks are used to judge the input but not cut from it.
  answerer.AnswerInput(QStringLiteral(" 1234"));
  Trigger(menu.get(), "pmiCallMemberByPlateNumber");
  EXPECT_EQ(answerer.Last().caption, QStringLiteral("请输入贵宾车牌后4位"));
  ASSERT_TRUE(TCompanionPeer::WaitFor([&] { return Reminders().size() >= 3; }));
  // The three expected messages have arrived by now. Pumping a little longer gives an unwanted
  // fourth, from the chase or the blank plate number for instance, time to show up and break the
  // comparison below.
  TCompanionPeer::Pump(100);
  EXPECT_EQ(Reminders(), (QStringList{QStringLiteral("14|001-R101|001-DA01"), QStringLiteral("15||"), QStringLiteral("17|| 1234")}));
}

TEST_F(TechnicianCallsTest, SatisfactionCardsPrintTheTechniciansOwnLines) {
  TDialogAnswerer answerer;
  // The card's route to a printer: the setup row for 满意卡 names printer 3, which is the F_AUTOID of
  // the one row in the printer list. Both tables are shared objects and are closed again at the
  // end of the case.
  FillTable(ServicePrinterList, {{"F_AUTOID", ftInteger}, {"F_PRINTERNAME", ftString}}, {{3, "吧台打印机"}});
  FillTable(ServicePrinterSetUpList,
            {{"F_TYPE", ftString, 40}, {"F_GOODSTYPE1ID", ftString}, {"F_ROOMTYPEID", ftString}, {"F_ROOMAREA", ftString},
             {"F_PRINTERS", ftString}, {"F_AMOUNT", ftInteger}},
            {{"满意卡", "", "", "", "3", 1}});
  ShopParameter.IsUseSatisfyCard = 1;
  TRoomBoardForm* board = Open(false);
  ASSERT_NE(board, nullptr);
  QStringList shown, header;
  QString consumeWorker, goods;
  bool timerStopped = false;
  // Runs inside the modal window that PrintSatisfyCard opens below and has to close it, or that
  // call would not return. ASSERT_NE in here leaves the lambda alone, not the case.
  QTimer::singleShot(0, [&] {
    auto* f = qobject_cast<TPrintSatisfyCardForm*>(QApplication::activeModalWidget());
    ASSERT_NE(f, nullptr);
    timerStopped = !board->Timer1->isActive();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("满意卡打印"));
    EXPECT_EQ(f->parentWidget(), board);
    TClientDataSet& rows = f->Rows();
    for (rows.First(); !rows.Eof(); rows.Next()) shown << rows.FieldByName(QStringLiteral("F_ShowWORKERID"))->AsString();
    QHeaderView* h = f->grid->horizontalHeader();
    // Goes by visual position and translates to the logical column, so the titles are collected in
    // the order the user sees, also when columns have been moved.
    for (int i = 0; i < h->count(); ++i)
      header << f->grid->model()->headerData(h->logicalIndex(i), Qt::Horizontal).toString();
    // The loop above left the data set behind its last row. Printing takes the current row, so the
    // cursor goes back to the first, whose values are kept for comparison with the card received.
    rows.First();
    consumeWorker = rows.FieldByName(QStringLiteral("F_CONSUMEWORKERID"))->AsString();
    goods = rows.FieldByName(QStringLiteral("F_NAME"))->AsString();
    f->btnPrint->click();
    f->btnCancel->click();
  });
  PrintSatisfyCard(*board, {QStringLiteral("01"), QStringLiteral("001-DA01"), QStringLiteral("D1")});
  EXPECT_TRUE(timerStopped);
  // The refresh timer is stopped while the window is open and afterwards runs again just if the
  // board refreshes by itself, hence the comparison with the setting and not with true.
  EXPECT_EQ(board->Timer1->isActive(), board->IsAutoRefresh);
  // Only his lines, in the columns of the window.
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(shown.filter(QStringLiteral("01")).size(), shown.size());
  // The expected number comes from the database: the technician's lines on bills not yet checked
  // out. COALESCE lets a bill whose F_CHECKOUTID is NULL count as open.
  EXPECT_EQ(shown.size(), One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
                                             "JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID WHERE cw.F_WORKERID = '001-DA01' "
                                             "AND COALESCE(r.F_CHECKOUTID, '') = ''")).toInt());
  EXPECT_EQ(header, (QStringList{QStringLiteral("技师号"), QStringLiteral("房间"), QStringLiteral("项目"), QStringLiteral("数量"),
                                  QStringLiteral("手牌")}));
  // The card of the current row reached the companion for the card printer.
  QStringList cards;
  ASSERT_TRUE(TCompanionPeer::WaitFor([&] {
    // The peer hands out everything received on each poll, so the list is rebuilt each time;
    // without this a card would be collected more than once.
    cards.clear();
    for (const QString& line : FPeer.PayloadLines()) {
      const TWexoServiceData d = TWexoService::DecWexoServiceData(line);
      if (d.Command != TWexoServiceCommand::WexoServiceCommandSatisfy) continue;
      const TSatisfyCard c = TWexoService::DecSatisfyCard(d.Content);
      cards << QStringList{c.RoomName, c.ConsumeWorkerID, c.WorkerID, c.GoodsName, c.StatisticState}.join(u'|');
    }
    return !cards.isEmpty();
  }));
  // The last field of the card follows the stored flag: 1 prints 点钟, other values 排钟. It is read
  // here and not assumed, because the first row of the window can be any of his lines.
  const QString named = One(QStringLiteral("SELECT F_ISNAMED FROM T_CONSUMEWORKER WHERE F_ID = '%1'").arg(consumeWorker));
  EXPECT_EQ(cards, QStringList{QStringLiteral("101|%1|01|%2|%3")
                                   .arg(consumeWorker, goods, named == u"1" ? QStringLiteral("点钟") : QStringLiteral("排钟"))});
  // Without lines of his the window has nothing to print.
  TPrintSatisfyCardForm empty;
  empty.SetPrintData(QStringLiteral("99"), board->Data().cdsVConsumeState->Data());
  EXPECT_FALSE(empty.PrintCurrent());
  ServicePrinterList->Close();
  ServicePrinterSetUpList->Close();
}

// ---- windows and the room filter ----

TEST_F(TechnicianCommandsTest, RoomFilterByTechnicianOnBothBoards) {
  // Room numbers are trimmed and blank entries dropped: " ,101, " leaves 101 alone. When nothing
  // remains the filter is empty, because an empty "in ( )" list would not be valid.
  const std::pair<const char*, const char*> filters[] = {
      {"101,102", "F_ROOMSHOWID in ( '101','102' )"}, {" ,101, ", "F_ROOMSHOWID in ( '101' )"}, {"", ""}, {" , ", ""}};
  for (const auto& [rooms, filter] : filters) EXPECT_EQ(WorkerRoomsFilter(QString::fromUtf8(rooms)), QString::fromUtf8(filter)) << rooms;

  TDialogAnswerer answerer;
  for (bool filterBoard : {false, true}) {
    TRoomBoardForm* board = Open(filterBoard);
    ASSERT_NE(board, nullptr);
    const int all = board->lvRoom->Count();
    ASSERT_TRUE(Reload(board));  // the technicians' rooms follow the room snapshot of the refresh before
    // Technician 01 works in room 101 (shown number and internal id differ in the demo shop).
    FilterRoomsByWorker(*board, {QStringLiteral("01"), QStringLiteral("001-DA01"), QStringLiteral("D1")});
    ASSERT_EQ(board->lvRoom->Count(), 1);
    EXPECT_EQ(board->lvRoom->Row(0).ShowID, QStringLiteral("101"));
    // Technician 06 has no room, so the filter is lifted and the full list returns. This also
    // shows that the filter for 01 is replaced and not narrowed further.
    FilterRoomsByWorker(*board, {QStringLiteral("06"), QStringLiteral("001-DA06"), QStringLiteral("D1")});
    EXPECT_EQ(board->lvRoom->Count(), all);
    delete board;
  }
}

TEST_F(TechnicianCommandsTest, RefusalsOfTheWindowItems) {
  TDialogAnswerer answerer;
  TRoomBoardForm* board = Open(false);
  ASSERT_NE(board, nullptr);
  // Each of the four calls has to end in one refusal, compared in order at the end. The
  // satisfaction card is refused first for the parameter, although a technician is given, and
  // after switching it on for the missing technician.
  ShopParameter.IsUseSatisfyCard = 0;
  answerer.Answer(ID::OK);
  PrintSatisfyCard(*board, {QStringLiteral("01"), QStringLiteral("001-DA01"), QStringLiteral("D1")});
  ShopParameter.IsUseSatisfyCard = 1;
  answerer.Answer(ID::OK);
  PrintSatisfyCard(*board, {});
  board->ThisShopID = QStringLiteral("002");
  answerer.Answer(ID::OK);
  FilterRoomsByWorker(*board, {QStringLiteral("01"), QStringLiteral("001-DA01"), QStringLiteral("D1")});
  // The other shop was set just for the refusal before; the board goes back to its own shop for
  // the menu commands that follow.
  board->ThisShopID = board->FCurShopId;
  auto menu = Menu(board, AddCallWorkerMenuItems, QStringLiteral("01"), QStringLiteral("001-DA01"));
  answerer.Answer(ID::OK);
  Trigger(menu.get(), "mmiDestineWorker");
  EXPECT_EQ(answerer.Texts(), (QStringList{QStringLiteral("您未启用满意卡参数！"), QStringLiteral("您未选中员工，请先选择一个要打印的员工！"),
                                           QStringLiteral("您不能查看其它店员工的上下钟信息!"), NotAvailableText}));
  EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("pmmiClockByDate")) != nullptr, true);  // plain board only

  // 语音播报: the caret's line; an empty line says nothing.
  QPlainTextEdit memo;
  memo.setPlainText(QStringLiteral("第一行\n\n第三行"));
  QTextCursor c = memo.textCursor();
  c.movePosition(QTextCursor::Start);
  // textCursor returns a copy, so moving it does nothing to the editor until it is set again. The
  // same holds for the move to the second, empty line below.
  memo.setTextCursor(c);
  EXPECT_EQ(SpeakNoteLine(&memo), QStringLiteral("第一行"));
  c.movePosition(QTextCursor::NextBlock);
  memo.setTextCursor(c);
  EXPECT_EQ(SpeakNoteLine(&memo), QString());
}

// ---- the consumption grid ----

TEST_F(TechnicianCommandsTest, ConsumptionGridColours) {
  const TDateTime now = TDateTime::Now();
  TConsumeColorRules rules;
  rules.OverTimeByBeginClock = 20;
  rules.CheckInStartGoods = QStringLiteral("G9");
  rules.DefaultQueueGoods = {QStringLiteral("G7")};
  // One fixed moment serves as the rules' clock and as the base of all ages, so that the result
  // does not depend on how long the case takes.
  rules.Now = now;
  const auto ago = [&](int minutes) { return std::optional<TDateTime>(now.IncMinute(-minutes)); };
  // row is the colour expected in an ordinary cell and cost the one in the cell asked for with the
  // last argument true; without a value the cell has no colour of its own.
  struct TCase {
    const char* name;
    TConsumeLineFacts line;
    int over;
    std::optional<QColor> row, cost;
  };
  using namespace ConsumeGridColors;
  // The table fixes the order of the rules as well as the colours. An unstarted line entered 30
  // minutes ago is late with a limit of 20 but not with 40. Once started, it is coloured just if
  // its item is G9 or G7 from the rules above. The chase mark changes the cost cell and leaves the
  // row as waiting. A first value of 0 switches off every colour, though that line also has a room
  // bell, a chase mark and 90 minutes.
  const TCase cases[] = {
      {"waits for 女, any age", {30, QStringLiteral("女"), {}, {}, {}, ago(1), {}}, 20, Waiting, Waiting},
      {"room bell", {30, QStringLiteral("03"), QStringLiteral(" 沐铃匣1 "), {}, {}, ago(1), {}}, 20, RoomBell, RoomBell},
      {"late, not started", {30, QStringLiteral("03"), {}, QStringLiteral("G1"), {}, ago(30), {}}, 20, Late, Late},
      {"not late yet", {30, QStringLiteral("03"), {}, QStringLiteral("G1"), {}, ago(30), {}}, 40, std::nullopt, std::nullopt},
      {"late check-in item started", {30, QStringLiteral("03"), {}, QStringLiteral("G9"), {}, ago(30), ago(5)}, 20, LateQueue, LateQueue},
      {"late queue item started", {30, QStringLiteral("03"), {}, QStringLiteral("G7"), {}, ago(30), ago(5)}, 20, LateQueue, LateQueue},
      {"late other item started", {30, QStringLiteral("03"), {}, QStringLiteral("G1"), {}, ago(30), ago(5)}, 20, std::nullopt, std::nullopt},
      {"to be chased", {30, QStringLiteral("女"), {}, {}, QStringLiteral("5催"), ago(1), {}}, 20, Waiting, Hasten},
      {"untimed", {0, QStringLiteral("女"), QStringLiteral("沐铃匣1"), {}, QStringLiteral("5催"), ago(90), {}}, 20, std::nullopt, std::nullopt},
  };
  for (const TCase& c : cases) {
    rules.OverTimeByBeginClock = c.over;
    EXPECT_EQ(ConsumeCellColor(c.line, rules, false), c.row) << c.name;
    EXPECT_EQ(ConsumeCellColor(c.line, rules, true), c.cost) << c.name;
  }
}

void TechnicianCommandsTest::RoomBellLineConfirmedByAManagerCardOnTheServer() {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  // Makes D-C0001 a room bell's line and gives two technicians a card each. M-NO is a known card
  // without the right, so it must be refused with another text than the unknown card WRONG. SetUp
  // undoes these three changes for the next case.
  Sql(QStringLiteral("UPDATE T_CONSUME SET F_USERID = '沐铃匣1' WHERE F_ID = 'D-C0001';"
                     "UPDATE T_WORKER SET F_CARDID = 'M-OK', F_POPEDOMVALUE = '66666' WHERE F_ARCHIVESID = '001-DA11';"
                     "UPDATE T_WORKER SET F_CARDID = 'M-NO', F_POPEDOMVALUE = '66660' WHERE F_ARCHIVESID = '001-DA12';"));
  TDialogAnswerer answerer;
  // The filter board has to come first: confirming on the plain board replaces the room bell as
  // the line's operator, and the colour checked for both boards would then be gone.
  for (bool filterBoard : {true, false}) {
    TRoomBoardForm* board = Open(filterBoard);
    ASSERT_NE(board, nullptr);
    TBoardConsumeGrid* grid = board->ConsumeGrid;
    ASSERT_NE(grid, nullptr);
    const int row = LineRow(grid, u"D-C0001");
    ASSERT_GE(row, 0);
    EXPECT_EQ(grid->Model()->data(grid->Model()->index(row, 0), Qt::BackgroundRole).value<QColor>(), ConsumeGridColors::RoomBell);
    SaveScreenshot(board, filterBoard ? QStringLiteral("room_state_with_filter_form_consume_grid")
                                      : QStringLiteral("room_state_form_consume_grid"));
    if (filterBoard) {  // both boards colour the line; the plain board confirms it
      delete board;
      continue;
    }

    const std::pair<const char*, const char*> refusals[] = {{"WRONG", "您输入的卡号错误~！"}, {"M-NO", "您没有该权限~！"}};
    for (const auto& [card, text] : refusals) {
      // Two answers are laid ready for one double click, the card number for the input and OK for
      // the refusal that follows.
      answerer.AnswerInput(QString::fromLatin1(card)).Answer(ID::OK);
      grid->LineDoubleClicked(row);
      EXPECT_EQ(answerer.Last().text, QString::fromUtf8(text));
      // The last dialog is the refusal, so the one before it is the card input, which has to hide
      // what is typed.
      EXPECT_TRUE(answerer.Calls()[answerer.Calls().size() - 2].password);
    }
    EXPECT_EQ(One(QStringLiteral("SELECT F_USERID FROM T_CONSUME WHERE F_ID = 'D-C0001'")), QStringLiteral("沐铃匣1"));
    answerer.AnswerInput(QStringLiteral("M-OK"));
    grid->LineDoubleClicked(row);
    EXPECT_EQ(One(QStringLiteral("SELECT F_USERID FROM T_CONSUME WHERE F_ID = 'D-C0001'")), LoginUserName);
    // Confirming may set off a refresh; it has to end before the board is deleted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing(); }, 20000));
    delete board;
  }
}

// GoogleTest derives a class of its own for each test, with a different name, so the call in the
// body finds the member inherited from the fixture and not the test itself.
TEST_F(TechnicianCommandsTest, ClockStartAndEndChangeTheServerRows) { ClockStartAndEndChangeTheServerRows(); }
TEST_F(TechnicianCommandsOnPostgres, ClockStartAndEndChangeTheServerRows) { ClockStartAndEndChangeTheServerRows(); }
TEST_F(TechnicianCommandsTest, ServerClockUpdateTakesOnlyTheTechniciansOpenLines) { ServerClockUpdateTakesOnlyTheTechniciansOpenLines(); }
TEST_F(TechnicianCommandsOnPostgres, ServerClockUpdateTakesOnlyTheTechniciansOpenLines) { ServerClockUpdateTakesOnlyTheTechniciansOpenLines(); }
TEST_F(TechnicianCommandsTest, RefusedClockChangeIsToldAndLeavesTheTimerRunning) { RefusedClockChangeIsToldAndLeavesTheTimerRunning(); }
TEST_F(TechnicianCommandsOnPostgres, RefusedClockChangeIsToldAndLeavesTheTimerRunning) { RefusedClockChangeIsToldAndLeavesTheTimerRunning(); }
TEST_F(TechnicianCommandsTest, StopClockMustBeEndedFirst) { StopClockMustBeEndedFirst(); }
TEST_F(TechnicianCommandsOnPostgres, StopClockMustBeEndedFirst) { StopClockMustBeEndedFirst(); }
TEST_F(TechnicianCommandsTest, DutyCommandsAndTheAnnouncement) { DutyCommandsAndTheAnnouncement(); }
TEST_F(TechnicianCommandsOnPostgres, DutyCommandsAndTheAnnouncement) { DutyCommandsAndTheAnnouncement(); }
TEST_F(TechnicianCommandsTest, RoomBellLineConfirmedByAManagerCardOnTheServer) { RoomBellLineConfirmedByAManagerCardOnTheServer(); }
TEST_F(TechnicianCommandsOnPostgres, RoomBellLineConfirmedByAManagerCardOnTheServer) { RoomBellLineConfirmedByAManagerCardOnTheServer(); }

// A room bell's line confirmed by a manager's card whose answer the link
// lost after the server stored it goes on as confirmed: nothing told.
void TechnicianCommandsTest::AConfirmationWhoseAnswerIsLostIsTakenAsDone() {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  Sql(QStringLiteral("UPDATE T_CONSUME SET F_USERID = '沐铃匣1' WHERE F_ID = 'D-C0001';"
                     "UPDATE T_WORKER SET F_CARDID = 'M-OK', F_POPEDOMVALUE = '66666' WHERE F_ARCHIVESID = '001-DA11';"));
  TDialogAnswerer answerer;
  // Owned here, so the board is gone when the case ends, before TearDown clears the hooks.
  std::unique_ptr<TRoomBoardForm> board(Open(false));
  ASSERT_NE(board, nullptr);
  TBoardConsumeGrid* grid = board->ConsumeGrid;
  int row = LineRow(grid, u"D-C0001");
  ASSERT_GE(row, 0);
  {
    TAnswerDropper relay(FFixture->Server().Port(), "ConfirmConsumeOperatorByCard");
    TWorkstationThrough through(relay, FFixture->Folder(), FFixture->Server());
    // Armed as the last step before the double click, so that what the workstation sends while it
    // changes over to the relay is not affected. The block ends both helpers before the results
    // are checked, the workstation's detour first because it was declared last.
    relay.Arm();
    answerer.AnswerInput(QStringLiteral("M-OK"));
    grid->LineDoubleClicked(row);
  }
  ASSERT_EQ(answerer.Calls().size(), 1u);  // the card's input alone
  EXPECT_TRUE(answerer.Last().password);
  // The lost answer does not mean a lost change: the server has stored the operator, and the line
  // must read as confirmed.
  EXPECT_EQ(One(QStringLiteral("SELECT F_USERID FROM T_CONSUME WHERE F_ID = 'D-C0001'")), LoginUserName);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing(); }, 20000));

  // Approved by a manager instead: the line's save, its answer lost.
  Sql(QStringLiteral("UPDATE T_CONSUME SET F_USERID = '沐铃匣1' WHERE F_ID = 'D-C0001'"));
  // The first half left the line confirmed. With the room bell put back in the database, the board
  // has to load it again, or the double click would find a line that needs no confirmation.
  ASSERT_TRUE(Reload(board.get()));
  row = LineRow(grid, u"D-C0001");
  ASSERT_GE(row, 0);
  ShopParameter.IsTempAccredit = true;
  // The approval is granted without a dialog and takes the place of the card. The number of
  // dialogs therefore stays at the one from the first half, which the check after the block relies
  // on.
  ModuleRegistry().Refill<TTempAccreditService>().Delegate = [](int, const QString&, const QString&) { return true; };
  {
    TAnswerDropper relay(FFixture->Server().Port(), "\"SaveConsume\"");
    TWorkstationThrough through(relay, FFixture->Folder(), FFixture->Server());
    relay.Arm();
    grid->LineDoubleClicked(row);
  }
  EXPECT_EQ(answerer.Calls().size(), 1u);
  EXPECT_EQ(One(QStringLiteral("SELECT F_USERID FROM T_CONSUME WHERE F_ID = 'D-C0001'")), LoginUserName);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing(); }, 20000));
}

TEST_F(TechnicianCommandsTest, AConfirmationWhoseAnswerIsLostIsTakenAsDone) { AConfirmationWhoseAnswerIsLostIsTakenAsDone(); }
TEST_F(TechnicianCommandsOnPostgres, AConfirmationWhoseAnswerIsLostIsTakenAsDone) { AConfirmationWhoseAnswerIsLostIsTakenAsDone(); }

TEST_F(TechnicianCommandsTest, GridDoubleClickOnWaitingAndUntimedLines) {
  TDialogAnswerer answerer;
  TRoomBoardForm* board = Open(false);
  ASSERT_NE(board, nullptr);
  TBoardConsumeGrid* grid = board->ConsumeGrid;
  auto rowOf = [&](const char* id) {
    for (size_t i = 0; i < grid->Model()->Rows().size(); ++i)
      if (grid->Model()->Rows()[i].LineID == QString::fromLatin1(id)) return int(i);
    return -1;
  };
  // D-C0006 waits for "男" in room 107: the room's lines go to the dispatch.
  QString dispatched;
  // Takes the place of the dispatch and notes its arguments. For D-C0006 the text becomes "3
  // 001-R107 107": the mode, then the room's internal id, then its shown number.
  BoardPriorQueueCalls().DispatchFromPriorQueue = [&](TRoomBoardForm&, int mode, const QString& room, const QString& show) {
    dispatched = QStringLiteral("%1 %2 %3").arg(mode).arg(room, show);
  };
  ASSERT_GE(rowOf("D-C0006"), 0);
  grid->LineDoubleClicked(rowOf("D-C0006"));
  EXPECT_EQ(dispatched, QStringLiteral("3 001-R107 107"));
  // The untimed line D-C0008 does nothing.
  ASSERT_GE(rowOf("D-C0008"), 0);
  grid->LineDoubleClicked(rowOf("D-C0008"));
  // Covers both double clicks: neither the waiting nor the untimed line may open a dialog, and the
  // refresh timer must be running afterwards.
  EXPECT_TRUE(answerer.Calls().empty());
  EXPECT_TRUE(board->Timer1->isActive());
}

}  // namespace
