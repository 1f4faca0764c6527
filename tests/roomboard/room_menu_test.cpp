// The room menu of both boards on the demo shop: its texts (selection
// summary, grid filter, extra-state names), its preparation per tile, the
// room-state, reminder, call and tea commands against the server, and the
// drops of technicians and rooms onto the tile list.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QPainter>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "foundation/board_fields.h"
#include "roomboard/board_note_panel.h"
#include "roomboard/hand_brand_activate_form.h"
#include "roomboard/prior_queue_page.h"
#include "roomboard/room_board_cashier.h"
#include "roomboard/room_board_module.h"
#include "roomboard/room_menu.h"
#include "roomboard/room_menu_texts.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"
#include "tests/roomboard/board_fixture.h"
#include "tests/support/screenshot.h"

namespace {

// Three lines in two bills go in, and the whole hint is compared as one string, column padding
// included. A bill block is its heading, the column header, its lines and a totals row, so a
// changed width or order in SelectionSummary fails here even when the figures are right.
TEST(RoomMenuTexts, SelectionSummaryGroupsTheLinesByBill) {
  // The first two lines share bill B-1 and add up to 98 + 2 = 100 over two lines; the third is
  // alone in B-2 with 120.5. The second line has a hand tag but no item or technician, and the
  // third has no remark, so the empty columns and the empty remark are covered as well.
  const std::vector<TSummaryLine> lines = {
      {"B-1", "常客", "101", "", "足浴", "01", Currency(98)},
      {"B-1", "常客", "101", "005", "", "", Currency(2)},
      {"B-2", "", "101", "", "推拿", "02/03", Currency::fromDouble(120.5)},
  };
  const TSelectionSummary s = SelectionSummary(lines, true);
  // The break is line feed first and carriage return second, the reverse of the usual pair. The
  // expected text has to be built with the same order or nothing matches.
  const QString br = QStringLiteral("\n\r");
  const QString header = QStringLiteral(" 房间   手牌   项目        员工     单价 ");
  // A bill without a remark gets its heading without the colon, as B-2 shows. The line without an
  // item is padded with 10 + 9 blanks before its price. The dashes stand between bills and not
  // after the last one, and the totals row has two blanks after the count for B-1 but three for
  // B-2.
  EXPECT_EQ(s.Hint, QStringLiteral("【B-1】:常客") + br + header + br + QStringLiteral("101           足浴01       98") +
                        br + QStringLiteral("101    005    ") + QString(10 + 9, u' ') + QStringLiteral("2") + br +
                        QStringLiteral("数量：2  消费总额:100") + br + QStringLiteral("-------------------------------") +
                        br + QStringLiteral("【B-2】") + br + header + br +
                        QStringLiteral("101           推拿02/03    120.5") + br + QStringLiteral("数量：1   消费总额:120.5"));
  // The caption: the first line's remark, the last bill's sum, every line described.
  EXPECT_EQ(s.Caption, QStringLiteral("备忘:常客     总额：120.5  房间：101 足浴 员工：01 房间：101 手牌：005  房间：101 推拿 员工：02/03"));
  // A hand tag's position closes the hint.
  EXPECT_TRUE(SelectionSummary(lines, true, QStringLiteral("二楼")).Hint.endsWith(br + QStringLiteral("当前位置 : 二楼")));
}

TEST(RoomMenuTexts, NothingSelectedGivesAnEmptyHintAndAZeroCaption) {
  // With no lines there is no bill block at all, so the hint is an empty string rather than a bare
  // header. The caption still keeps its fixed words, with an empty remark and a sum of 0.
  const TSelectionSummary s = SelectionSummary({}, false);
  EXPECT_EQ(s.Hint, QString());
  EXPECT_EQ(s.Caption, QStringLiteral("备忘:     总额：0 "));
}

// The filter becomes a database condition, so the brackets matter as much as the words: wait and
// late are alternatives joined by "or", while the selection and the minister part narrow the
// result with "and".
TEST(RoomMenuTexts, ConsumeGridFilterJoinsTheCheckedParts) {
  // A line counts as waiting when its technician field holds one of the three placeholder words,
  // or when it was asked for by name and carries this particular F_USERID.
  const QString wait = QStringLiteral("(F_WORKERID in ('男', '女','随意')or (F_ISNAMED = 1 and F_USERID = '沐铃匣1'))");
  // This is the counterpart of the waiting part: a real technician is assigned, service has not
  // started, and the guest came in before the given time.
  const QString late = QStringLiteral("((not F_WORKERID in ('男', '女','随意')) and F_STARTDATETIME is null and "
                                      "F_ENTERDATETIME < '2026-01-01 10:00:00')");
  // With nothing checked the filter is 1=1, which lets every row through and stays valid where a
  // condition is required. The extra pair of brackets appears when wait and late are both on;
  // without it a following "and" would bind to the late half alone. The last case joins three
  // parts and also fixes the double blank before "not".
  const struct {
    QString selection;
    bool wait, late, minister;
    QString expected;
  } cases[] = {
      {{}, false, false, false, QStringLiteral("1=1")},
      {QStringLiteral("F_ROOMSHOWID='101'"), false, false, false, QStringLiteral("F_ROOMSHOWID='101'")},
      {{}, true, false, false, wait},
      {{}, false, true, false, late},
      {{}, true, true, false, QStringLiteral("(") + wait + QStringLiteral(" or ") + late + QStringLiteral(")")},
      {QStringLiteral("F_ROOMSHOWID='101'"), true, false, true,
       QStringLiteral("F_ROOMSHOWID='101' and ") + wait + QStringLiteral(" and  not F_HEADSHIPID in('D1','D2')")},
  };
  for (const auto& c : cases) {
    TConsumeGridFilterInput in;
    in.Selection = c.selection;
    in.OnlyWait = c.wait;
    in.OnlyOverTime = c.late;
    in.FilterMinister = c.minister;
    // The time and the headship list are filled in for every case, also where their flags are off.
    // The expected texts without them show that the flags decide, not the presence of a value.
    in.LateBefore = QStringLiteral("2026-01-01 10:00:00");
    in.MinisterHeadShipIds = QStringLiteral("'D1','D2'");
    EXPECT_EQ(ConsumeGridFilter(in), c.expected) << c.expected.toStdString();
  }
}

// The name runs from the first opening bracket to the first closing bracket after it, so 设为[A]B]
// gives A. Empty brackets, no brackets and an unclosed bracket all give an empty name.
TEST(RoomMenuTexts, StateNameIsTheTextInTheFirstBrackets) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"设为[VIP]", u"VIP"}, {u"设为[A]B]", u"A"}, {u"设为[]", u""}, {u"设为", u""}, {u"设为[维修", u""}};
  for (const auto& [caption, name] : cases)
    EXPECT_EQ(StatePlusNameOfCaption(QString::fromUtf16(caption)), QString::fromUtf16(name));
  // The suffix is the bill number without its hyphens. It ends up in object names such as
  // ConsDR0001 for bill D-R0001.
  EXPECT_EQ(BillItemSuffix(QStringLiteral("D-R-01")), QStringLiteral("DR01"));
}

// Fixture for the menu tests. The longer walks are member functions instead of TEST_F bodies,
// because a TEST_F body belongs to one fixture: the same steps are then called once from
// RoomMenuTest and once from RoomMenuOnPostgres, which inherits them. A new walk needs its
// declaration here and both TEST_F lines.
class RoomMenuTest : public TBoardTest {
 protected:
  // The base set-up has to come first, since FFixture is used right after it. The documents folder
  // is pointed into the fixture's own folder.
  void SetUp() override {
    TBoardTest::SetUp();
    qputenv("WEXO_DOCUMENTS_DIR", (FFixture->Folder() + QStringLiteral("/Documents")).toUtf8());
  }
  // The boards are deleted first, while the registry and the base fixture still stand. The
  // registry is then emptied because tests put lambdas in it that hold references to their local
  // variables; called from a later test, these would reach into a finished stack frame.
  void TearDown() override {
    delete RoomStateForm;
    delete RoomStateWithFilterForm;
    ModuleRegistry().Clear();
    ModuleRegistry().Empty<TRoomBoardCashier>();
    TBoardTest::TearDown();
  }
  // Spins the event loop for up to 20 seconds until no refresh is running or waiting and at least
  // one tile is there. A board without tiles therefore times out and gives false. Tile positions
  // and rows should be read after this has returned true.
  static bool Settled(TRoomBoardForm* board) {
    return QTest::qWaitFor([&] { return !board->IsRefreshing() && !board->RefreshPending() && board->lvRoom->Count() > 0; },
                           20000);
  }
  // The filter flag must be set before the board is opened, because opening decides which of the
  // two forms is made. The check is an EXPECT, as the ASSERT macros return without a value and
  // cannot be used in a function that returns a pointer.
  TRoomBoardForm* Board(bool filter = false) {
    if (filter) ShopParameter.IsUseRoomStateWithFilter = true;
    TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
    EXPECT_TRUE(board && Settled(board));
    return board;
  }
  // Selects the tile and prepares the menu as its opening does.
  static TRoomMenu& Over(TRoomBoardForm* board, const QString& caption) {
    // The selection comes before Prepare, which sets up the items for the selected tile. The
    // result is a reference to the board's one menu, so a reference taken earlier in a test sees
    // the state of the latest call.
    board->lvRoom->SetSelectedIndex(board->lvRoom->IndexOf(caption));
    board->RoomMenu->Prepare();
    return *board->RoomMenu;
  }
  // Needed after rows were changed by SQL behind the board's back, since the tiles show what was
  // last loaded. The ASSERT leaves this helper only; the test that called it goes on.
  static void Reload(TRoomBoardForm* board) {
    board->LoadDataSource();
    ASSERT_TRUE(Settled(board));
  }
  // A second open bill with one line on room 101.
  static void SecondBillOn101() {
    // Together with the bill D-R0001 that 101 already has, this makes two open bills on one room,
    // the case in which the menu grows sub-items. The ids are fixed so that DropSecondBill can
    // find the rows again.
    Sql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_STATE, F_PERSONAMOUNT, F_DATETIME) VALUES "
                       "('X-R-2', '001', '001-R101', '未结账', 1, '2026-01-01 10:00:00.000');"
                       "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STATE, F_OLDPRICE, F_PRICE, F_AMOUNT) "
                       "VALUES ('X-C-2', 'X-R-2', 'D001', '未结账', 98, 98, 1)"));
  }
  // The bill line goes before the bill it refers to.
  static void DropSecondBill() {
    Sql(QStringLiteral("DELETE FROM T_CONSUME WHERE F_ID = 'X-C-2'; DELETE FROM T_RECEIVE WHERE F_ID = 'X-R-2'"));
  }
  // A screenshot of the board with its room menu open over it.
  static void ShootWithMenu(TRoomBoardForm* board, const QString& name) {
    QMenu* menu = board->RoomMenu->pmFunction;
    board->RoomMenu->Popup(board->mapToGlobal(QPoint(200, 200)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
    // Grabbing the board renders the board's own widgets. The open menu is a separate top-level
    // window and would be absent from the picture, so it is grabbed on its own and painted in at
    // its place.
    QPixmap shot = board->grab();
    {
      // The inner block ends the painter before the pixmap is handed on; the menu's screen
      // position is converted to board coordinates first.
      QPainter p(&shot);
      p.drawPixmap(board->mapFromGlobal(menu->pos()), menu->grab());
    }
    // SaveScreenshot takes a widget, so the finished picture is put on a label of exactly its
    // size.
    QLabel view;
    view.setPixmap(shot);
    view.resize(shot.size());
    EXPECT_FALSE(SaveScreenshot(&view, name).isEmpty());
    menu->hide();
  }
  // Answers the message boxes and input prompts of a test so that none waits for a user. The
  // answer is queued before the step that asks, and several queued answers are used in order.
  // Calls, Texts and Last look back over the whole test, so counts taken from them include the
  // earlier steps.
  TDialogAnswerer FAnswerer;

 protected:
  // Walked on SQLite and on PostgreSQL.
  void PreparationFollowsTheTileAndItsBills();
  void ExtraStatesAreSetOnTheServerAndShownAtOnce();
  void TransferAndSplitAreRefusedOnAnotherShopsBoard();
  void SetFreeWritesCleaningOnlyForARoomSetFree();
  void RemindersCallsMutingAndTea();
  void MovingOpenBillsRefusesWhatCannotBeMoved();
  void TheFilterBoardsHandTagItemOpensTheActivationWindow();
};
using RoomMenuOnPostgres = BoardOnPostgres<RoomMenuTest>;

// One menu object is prepared for one tile after another, and each step checks that the state left
// by the previous tile is gone: visibility, captions, and the sub-menus that come with a second
// bill and go with it.
void RoomMenuTest::PreparationFollowsTheTileAndItsBills() {
  TRoomBoardForm* board = Board();
  TRoomMenu& menu = Over(board, QStringLiteral("101"));
  QAction* edit = menu.Item(QStringLiteral("pmiEdit"));
  EXPECT_EQ(edit->menu(), nullptr);  // one bill: the item's own command
  EXPECT_FALSE(menu.Item(QStringLiteral("pmmiHandBrandLock"))->isEnabled());
  EXPECT_EQ(menu.Item(QStringLiteral("pmmiTurnReceive"))->text(), QStringLiteral("房间转单"));
  EXPECT_EQ(menu.Item(QStringLiteral("pmmiDisconnectReceive"))->text(), QStringLiteral("房间拆单"));
  EXPECT_TRUE(menu.Item(QStringLiteral("pmiStopRemindBill"))->isVisible());
  EXPECT_FALSE(menu.Item(QStringLiteral("pmiSetFree"))->isVisible());
  EXPECT_EQ(menu.MenuTag, 1);
  // Ten characters are exactly the bracketed bill number and the colon: 1 + 7 + 1 + 1. What
  // follows in the tool tip is left open.
  EXPECT_EQ(board->lvRoom->toolTip().left(10), QStringLiteral("【D-R0001】:"));

  // 201 is checked out: 设为空闲 shows.
  Over(board, QStringLiteral("201"));
  EXPECT_TRUE(menu.Item(QStringLiteral("pmiSetFree"))->isVisible());
  EXPECT_FALSE(menu.Item(QStringLiteral("pmiStopRemindBill"))->isVisible());

  // Two bills: one sub-item per bill under 开单/消费, 派工 and 免费项目.
  SecondBillOn101();
  Reload(board);
  Over(board, QStringLiteral("101"));
  // An ASSERT, because the next lines use the pointer. The edit action is the same object as
  // before; Prepare has given it a sub-menu.
  ASSERT_NE(edit->menu(), nullptr);
  QStringList names;
  for (QAction* a : edit->menu()->actions()) names << a->objectName();
  // Sorted, so that the check is about which bills are listed and not about their order in the
  // menu.
  names.sort();
  EXPECT_EQ(names, (QStringList{QStringLiteral("ConsDR0001"), QStringLiteral("ConsXR2")}));
  // The object name has lost the hyphens of the bill number, and they cannot be worked out again
  // from XR2. The dictionary leads from the object name back to the full number, which the command
  // needs; the items of the different sub-menus have their own prefixes and so their own entries.
  EXPECT_EQ(menu.Dictionary.at(QStringLiteral("ConsXR2")), QStringLiteral("X-R-2"));
  EXPECT_EQ(menu.Dictionary.at(QStringLiteral("MdGcXR2")), QStringLiteral("X-R-2"));
  const QMenu* gratis = menu.Item(QStringLiteral("pmmiGratistConsumeEdit"))->menu();
  ASSERT_NE(gratis, nullptr);
  EXPECT_EQ(gratis->findChild<QAction*>(QStringLiteral("MdGcXR2"))->text(), QStringLiteral("单号:XR2"));
  EXPECT_TRUE(edit->menu()->findChild<QAction*>(QStringLiteral("ConsDR0001"))->text().startsWith(QStringLiteral("01 ")));
  // The chosen sub-item opens its own bill.
  QString opened;
  // Stands in for the cashier window and keeps the bill number it was asked to open, the first of
  // its three arguments.
  ModuleRegistry().Refill<TRoomBoardCashier>().OpenCashForm = [&](const QString& id, const QString&, const QString&) { opened = id; };
  edit->menu()->findChild<QAction*>(QStringLiteral("ConsXR2"))->trigger();
  EXPECT_EQ(opened, QStringLiteral("X-R-2"));
  // 换房/团体/备忘 needs exactly one bill.
  FAnswerer.Answer(ID::OK);
  menu.pmmiModifyReceiveClick();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral("您选中的房间/手牌有多个接待单\r请到未结账中选择您要修改的接待单！"));
  // Removes the rows while the tile list still shows what was loaded before; the check on 108 does
  // not depend on it, and the reload follows before 101 is used again.
  DropSecondBill();
  Over(board, QStringLiteral("108"));
  FAnswerer.Answer(ID::OK);
  menu.pmmiModifyReceiveClick();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral("请选择一个有接待信息的房间/手牌进行操作！"));

  // Screenshot of the board with the menu open.
  Reload(board);
  board->lvRoom->SetSelectedIndex(board->lvRoom->IndexOf(QStringLiteral("101")));
  ShootWithMenu(board, QStringLiteral("room_state_form_room_menu"));

  // The hand-tag view: the lock submenu on again, the captions of tags.
  board->rbHandBrand->click();
  ASSERT_TRUE(Settled(board));
  Over(board, QStringLiteral("001"));
  EXPECT_TRUE(menu.Item(QStringLiteral("pmmiHandBrandLock"))->isEnabled());
  EXPECT_EQ(menu.Item(QStringLiteral("pmmiTurnReceive"))->text(), QStringLiteral("手牌转单"));
  // The sub-menu made for the two bills has been taken off again, so the item is back to its own
  // command.
  EXPECT_EQ(edit->menu(), nullptr);
  // Goes back to the rooms and waits, so that TearDown does not delete the form in the middle of a
  // refresh.
  board->rbRoom->click();
  ASSERT_TRUE(Settled(board));
}
TEST_F(RoomMenuTest, PreparationFollowsTheTileAndItsBills) { PreparationFollowsTheTileAndItsBills(); }
TEST_F(RoomMenuOnPostgres, PreparationFollowsTheTileAndItsBills) { PreparationFollowsTheTileAndItsBills(); }

TEST_F(RoomMenuTest, FilterBoardMenuAndScreenshot) {
  TRoomBoardForm* board = Board(true);
  RoomStateWithFilterForm->dtsUsing->setChecked(true);
  TRoomMenu& menu = Over(board, QStringLiteral("101"));
  EXPECT_NE(menu.Item(QStringLiteral("pmmiHandBrandActivate")), nullptr);
  // Item gives null for a name the menu does not have, which makes it usable as a test for
  // absence.
  EXPECT_EQ(menu.Item(QStringLiteral("NAllRoomCenterConsole")), nullptr);
  EXPECT_TRUE(menu.Item(QStringLiteral("NCenterConsole"))->isEnabled());
  ShootWithMenu(board, QStringLiteral("room_state_with_filter_form_room_menu"));
}

// 手牌发牌/回收 of the filter board's room menu opens the activation
// window over hand tags, as its small menu does.
void RoomMenuTest::TheFilterBoardsHandTagItemOpensTheActivationWindow() {
  // The command behind the menu item is registered by the board's own module. The other tests do
  // without the module and register the single commands they want to watch.
  ModuleRegistry().Register(QStringLiteral("wexo_roomboard"), RegisterRoomBoardModule);
  TRoomBoardForm* board = Board(true);
  board->rbHandBrand->click();
  ASSERT_TRUE(Settled(board));
  TRoomMenu& menu = Over(board, QStringLiteral("001"));
  QString opened;
  // The window is modal, so trigger does not return until it is closed. The timer is set
  // beforehand and fires inside the window's event loop, where it notes the title and rejects the
  // window. If another window is active, the cast gives null and the title stays empty.
  QTimer::singleShot(0, [&] {
    if (auto* f = qobject_cast<THandBrandActivateForm*>(QApplication::activeModalWidget())) {
      opened = f->windowTitle();
      f->reject();
    }
  });
  // A message box instead of the window, for example a refusal, would show up here as a recorded
  // call.
  TDialogAnswerer answerer;
  menu.Item(QStringLiteral("pmmiHandBrandActivate"))->trigger();
  EXPECT_EQ(opened, QStringLiteral("手牌发牌/回收"));
  EXPECT_TRUE(answerer.Calls().empty());
  board->rbRoom->click();
  ASSERT_TRUE(Settled(board));
}
TEST_F(RoomMenuTest, TheFilterBoardsHandTagItemOpensTheActivationWindow) { TheFilterBoardsHandTagItemOpensTheActivationWindow(); }
TEST_F(RoomMenuOnPostgres, TheFilterBoardsHandTagItemOpensTheActivationWindow) { TheFilterBoardsHandTagItemOpensTheActivationWindow(); }

// The hand-tag counters open the guest traffic window in bath-house mode
// only.
TEST_F(RoomMenuTest, TheHandTagCountersOpenTheGuestTrafficInBathHouseMode) {
  int opened = 0;
  ModuleRegistry().AddMenuCommand({QStringLiteral("pmmiEntryStatistic")}, {0, QString(), [&](QWidget*) { ++opened; }});
  TRoomBoardForm* board = Board();
  // The mode is switched on the open board between clicks, so the handler has to look at it when
  // clicked and not when the board is set up.
  board->Data().Shop.IsUseBathhouseMode = false;
  QTest::mouseClick(board->lblHandBrandFree, Qt::LeftButton);
  EXPECT_EQ(opened, 0);
  board->Data().Shop.IsUseBathhouseMode = true;
  QTest::mouseClick(board->lblHandBrandFree, Qt::LeftButton);
  QTest::mouseClick(board->lblHandBrandUse, Qt::LeftButton);
  QTest::mouseClick(board->lblRoomFree, Qt::LeftButton);
  // Three clicks in bath-house mode but two openings: the free and used hand-tag counters count,
  // the free-room counter does not.
  EXPECT_EQ(opened, 2);
}

void RoomMenuTest::ExtraStatesAreSetOnTheServerAndShownAtOnce() {
  TRoomBoardForm* board = Board();
  TRoomMenu& menu = Over(board, QStringLiteral("108"));
  // The command is given the whole caption and takes the name from its brackets, so the server
  // must hold VIP and not the caption.
  menu.SetStatePlusClick(QStringLiteral("设为[VIP]"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATEPLUS FROM T_ROOM WHERE F_ID = '001-R108'")), QStringLiteral("VIP"));
  // Read without waiting for a refresh: the tile's row has to carry the new state as soon as the
  // command returns.
  EXPECT_EQ(board->lvRoom->Row(board->lvRoom->IndexOf(QStringLiteral("108"))).StatePlus, QStringLiteral("VIP"));
  // An empty custom name changes nothing; a typed one is set.
  FAnswerer.AnswerInput(QString());
  Over(board, QStringLiteral("108")).pmmiCustomRoomStateClick();
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATEPLUS FROM T_ROOM WHERE F_ID = '001-R108'")), QStringLiteral("VIP"));
  FAnswerer.AnswerInput(QStringLiteral("待修"));
  Over(board, QStringLiteral("108")).pmmiCustomRoomStateClick();
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATEPLUS FROM T_ROOM WHERE F_ID = '001-R108'")), QStringLiteral("待修"));
  EXPECT_EQ(FAnswerer.Last().caption, QStringLiteral("请输入自定义附加状态"));
  Over(board, QStringLiteral("108")).pmiCancelRoomStatePlusClick();
  // COALESCE turns a NULL into the word null, which tells a cleared field from one holding an
  // empty string. Cancelling has to write NULL.
  EXPECT_EQ(One(QStringLiteral("SELECT COALESCE(F_STATEPLUS, 'null') FROM T_ROOM WHERE F_ID = '001-R108'")),
            QStringLiteral("null"));
  EXPECT_EQ(board->lvRoom->Row(board->lvRoom->IndexOf(QStringLiteral("108"))).StatePlus, QString());
  // Another shop on the board: the guard refuses.
  board->ThisShopID = QStringLiteral("002");
  FAnswerer.Answer(ID::OK);
  Over(board, QStringLiteral("108")).SetStatePlusClick(QStringLiteral("设为[VIP]"));
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral("您不能对其它店数据进行操作!"));
  EXPECT_EQ(One(QStringLiteral("SELECT COALESCE(F_STATEPLUS, 'null') FROM T_ROOM WHERE F_ID = '001-R108'")),
            QStringLiteral("null"));
}
TEST_F(RoomMenuTest, ExtraStatesAreSetOnTheServerAndShownAtOnce) { ExtraStatesAreSetOnTheServerAndShownAtOnce(); }
TEST_F(RoomMenuOnPostgres, ExtraStatesAreSetOnTheServerAndShownAtOnce) { ExtraStatesAreSetOnTheServerAndShownAtOnce(); }

// Transfer and split find rooms among this shop's only: on another shop's
// board they are refused before a window opens.
void RoomMenuTest::TransferAndSplitAreRefusedOnAnotherShopsBoard() {
  TRoomBoardForm* board = Board();
  // Both commands raise the same counter: one call each makes 2 on this shop's board, and it must
  // still be 2 after the two refused calls.
  int opened = 0;
  for (const char* name : {"pmmiTurnReceive", "pmmiDisconnectReceive"})
    ModuleRegistry().AddMenuCommand({QString::fromLatin1(name)}, {0, QString(), [&](QWidget*) { ++opened; }});
  Over(board, QStringLiteral("102")).pmmiTurnReceiveClick();
  Over(board, QStringLiteral("102")).pmmiDisconnectReceiveClick();
  EXPECT_EQ(opened, 2);
  board->ThisShopID = QStringLiteral("002");
  FAnswerer.Answer(ID::OK);
  Over(board, QStringLiteral("102")).pmmiTurnReceiveClick();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral("您不能对其它店数据进行操作!"));
  FAnswerer.Answer(ID::OK);
  Over(board, QStringLiteral("102")).pmmiDisconnectReceiveClick();
  // Counts over all boxes of the test. Last alone could not show that the split was refused too,
  // since the transfer before it left the same text.
  EXPECT_EQ(FAnswerer.Texts().count(QStringLiteral("您不能对其它店数据进行操作!")), 2);
  EXPECT_EQ(opened, 2);
}
TEST_F(RoomMenuTest, TransferAndSplitAreRefusedOnAnotherShopsBoard) { TransferAndSplitAreRefusedOnAnotherShopsBoard(); }
TEST_F(RoomMenuOnPostgres, TransferAndSplitAreRefusedOnAnotherShopsBoard) { TransferAndSplitAreRefusedOnAnotherShopsBoard(); }

void RoomMenuTest::SetFreeWritesCleaningOnlyForARoomSetFree() {
  // Switched on before the board is opened. The cleaning rows checked below depend on this
  // parameter.
  ShopParameter.IsDepurate = true;
  TRoomBoardForm* board = Board();
  // Puts the row count and the sum of the states into one string: 1/1 is a single record in state
  // 1, and 0/0 is no record, where COALESCE replaces the NULL that SUM gives over no rows.
  const QString cleaning = QStringLiteral("SELECT COUNT(*) || '/' || COALESCE(SUM(F_STATE), 0) FROM T_DEPURATE WHERE F_ROOMID = '%1'");
  Over(board, QStringLiteral("201")).pmiSetFreeClick();
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_ROOM WHERE F_ID = '001-R201'")), QStringLiteral("空闲"));
  EXPECT_EQ(One(cleaning.arg(QStringLiteral("001-R201"))), QStringLiteral("1/1"));  // started and ended
  // Setting a room free also leaves the board's timer running.
  EXPECT_TRUE(board->Timer1->isActive());
  // 102 has an open bill and no lines: the server keeps it in use, and no
  // cleaning is recorded.
  Over(board, QStringLiteral("102")).pmiSetFreeClick();
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_ROOM WHERE F_ID = '001-R102'")), QStringLiteral("使用中"));
  EXPECT_EQ(One(cleaning.arg(QStringLiteral("001-R102"))), QStringLiteral("0/0"));
  // Puts 201 back to checked out and removes the cleaning record. The preparation test counts on
  // 201 being in that state.
  Sql(QStringLiteral("UPDATE T_ROOM SET F_STATE = '已结账' WHERE F_ID = '001-R201'; DELETE FROM T_DEPURATE WHERE F_ROOMID = '001-R201'"));
}
TEST_F(RoomMenuTest, SetFreeWritesCleaningOnlyForARoomSetFree) { SetFreeWritesCleaningOnlyForARoomSetFree(); }
TEST_F(RoomMenuOnPostgres, SetFreeWritesCleaningOnlyForARoomSetFree) { SetFreeWritesCleaningOnlyForARoomSetFree(); }

void RoomMenuTest::RemindersCallsMutingAndTea() {
  TRoomBoardForm* board = Board();
  TRoomMenu& menu = Over(board, QStringLiteral("101"));
  QAction* stop = menu.Item(QStringLiteral("pmiStopRemindBill"));
  // The item works as a toggle, so the two triggers below mean pause and resume only if it starts
  // unchecked.
  ASSERT_FALSE(stop->isChecked());
  stop->trigger();
  EXPECT_TRUE(stop->isChecked());
  EXPECT_EQ(One(QStringLiteral("SELECT F_ISREMINDSTOP FROM T_ROOM WHERE F_ID = '001-R101'")), QStringLiteral("1"));
  stop->trigger();  // paused reminders resume
  EXPECT_FALSE(stop->isChecked());
  EXPECT_EQ(One(QStringLiteral("SELECT F_ISREMINDSTOP FROM T_ROOM WHERE F_ID = '001-R101'")), QStringLiteral("0"));

  FAnswerer.Answer(ID::YES);
  menu.Item(QStringLiteral("pmiRoomAudioMuting"))->trigger();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral("确定对本房间沐铃匣设备进行静音操作吗?"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ISAUDIOMUTING FROM T_ROOM WHERE F_ID = '001-R101'")), QStringLiteral("1"));
  // The caption depends on the muting state loaded with the room. The board has to finish its
  // refresh and the menu has to be prepared again before the item offers to undo the muting.
  ASSERT_TRUE(Settled(board));
  Over(board, QStringLiteral("101"));
  EXPECT_EQ(menu.Item(QStringLiteral("pmiRoomAudioMuting"))->text(), QStringLiteral("房间取消静音"));
  FAnswerer.Answer(ID::NO);
  menu.Item(QStringLiteral("pmiRoomAudioMuting"))->trigger();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral("确定对本房间沐铃匣设备取消静音操作吗?"));
  // Answered with No, so the value stays at 1; the statement below then resets it directly.
  EXPECT_EQ(One(QStringLiteral("SELECT F_ISAUDIOMUTING FROM T_ROOM WHERE F_ID = '001-R101'")), QStringLiteral("1"));
  Sql(QStringLiteral("UPDATE T_ROOM SET F_ISAUDIOMUTING = 0 WHERE F_ID = '001-R101'"));

  FAnswerer.Answer(ID::YES);
  menu.pmiEndRoomcallClick();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral("确定取消本房间的呼叫吗?"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_ROOMCALL WHERE F_AUTOID = 900001")), QStringLiteral("1"));
  Sql(QStringLiteral("UPDATE T_ROOMCALL SET F_STATE = 0 WHERE F_AUTOID = 900001"));

  // Runs without a question. A box here would raise the count of three that is checked at the end.
  menu.pmiCancelRemindBillClick();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_ROOMREMINDSTATE WHERE F_ROOMID = '001-R101'")), QStringLiteral("3"));

  // 送茶水已完成 on 102 ends its tea bill.
  Over(board, QStringLiteral("102")).pmiCancelTeaBillClick();
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_TEABILL WHERE F_ID = 'D-T0001'")), QStringLiteral("1"));
  // Ending the tea bill is undone by resetting its state and clearing its end time.
  Sql(QStringLiteral("UPDATE T_TEABILL SET F_STATE = 0, F_ENDDATETIME = NULL WHERE F_ID = 'D-T0001'"));

  // The room-only commands do nothing in the hand-tag view (no question).
  board->rbHandBrand->click();
  ASSERT_TRUE(Settled(board));
  Over(board, QStringLiteral("001"));
  menu.pmiEndRoomcallClick();
  menu.pmiRoomAudioMutingClick();
  menu.pmiStopRemindBillClick();
  menu.pmiCancelRemindBillClick();
  menu.pmiRoomHanstenClick();
  // The three questions are those of muting, unmuting and ending the call, all asked in the room
  // view. The five commands above were called directly on a hand tag and must have added none.
  EXPECT_EQ(FAnswerer.Calls().size(), 3u);
  board->rbRoom->click();
  ASSERT_TRUE(Settled(board));
}
TEST_F(RoomMenuTest, RemindersCallsMutingAndTea) { RemindersCallsMutingAndTea(); }
TEST_F(RoomMenuOnPostgres, RemindersCallsMutingAndTea) { RemindersCallsMutingAndTea(); }

TEST_F(RoomMenuTest, HandTagTimeOutNeedsItsParameterOnThePlainBoard) {
  TRoomBoardForm* board = Board();
  // Switched off both in the global parameters and in the board's data, so the outcome does not
  // hang on which of the two the command reads.
  ShopParameter.IsHandBrandOverTime = false;
  board->Data().Shop.IsHandBrandOverTime = false;
  FAnswerer.Answer(ID::OK);
  board->RoomMenu->pmmiHandbrandOverTimeClick();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral("参数 是否启用手牌超时消费 未启用"));
  // Windows of the modules above say that they are not there yet.
  FAnswerer.Answer(ID::OK);
  board->RoomMenu->pmmiReceiveLockingClick();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral("该功能暂未开放!"));
}

TEST_F(RoomMenuTest, BoardButtonsFollowTheirRightsAndRunTheMenuCommands) {
  // Each button's right off in turn disables it alone.
  const std::pair<const char*, int> rights[] = {{"bbtnReceiveBrowse", 3}, {"bbtnClientFind", 6}, {"bbtnMemberAmply", 6},
                                                {"bbtnClient", 7},        {"bbtnSupplement", 9}, {"btnOpenCheckout", 34}};
  // Several buttons can hang on one right: with right 6 off, the client search and bbtnMemberAmply
  // both go grey, and the comparison of the right numbers below allows for that.
  for (const auto& [button, right] : rights) {
    UserPopedom = QString(400, u'6');
    // The rights are a string with one character per right, numbered from 1, so right 3 sits at
    // index 2. Here 0 takes a right away and 6 grants it.
    UserPopedom[right - 1] = u'0';
    // A new form for each right, since the buttons get their state while the form is set up. The
    // string has to be changed before that.
    auto board = std::make_unique<TRoomStateForm>();  // set up, not shown
    for (const auto& [other, otherRight] : rights) {
      auto* b = board->findChild<QPushButton*>(QLatin1String(other));
      ASSERT_NE(b, nullptr) << other;
      EXPECT_EQ(b->isEnabled(), otherRight != right) << button << " " << other;
    }
  }
  UserPopedom = QString(400, u'6');
  // The order of the two values matters beyond this loop: it leaves the queue switched on, so the
  // board opened below has bbtnInputWorker enabled. A click on a disabled button does nothing and
  // would bring no message.
  for (bool queue : {false, true}) {
    ShopParameter.IsUseWorkerQueue = queue;
    const auto plain = std::make_unique<TRoomStateForm>();
    EXPECT_EQ(plain->bbtnInputWorker->isEnabled(), queue);
    // The page "预排" only with the queue.
    EXPECT_EQ(plain->pgcPriorQueueWorker->isTabVisible(plain->pgcPriorQueueWorker->indexOf(plain->PriorQueuePage)), queue);
  }
  TRoomBoardForm* board = Board();
  // Through the menu's commands: the right, then the window of its module
  // (none is registered here); without the right its refusal.
  for (QPushButton* b : {board->bbtnInputWorker, board->bbtnReceiveBrowse, board->bbtnClient, board->bbtnSupplement, board->bbtnMemberAmply,
                         board->bbtnClientFind, board->btnOpenCheckout}) {
    FAnswerer.Answer(ID::OK);
    b->click();
    EXPECT_EQ(FAnswerer.Last().text, QStringLiteral("该功能暂未开放!")) << b->objectName().toStdString();
  }
  // Index 6 is right 7, the one passed to RightAndWindow below.
  UserPopedom[6] = u'0';
  FAnswerer.Answer(ID::OK);
  board->RoomMenu->RightAndWindow(7, QStringLiteral("pmiClientBrowse"));
  // The loop above left exactly this text as the last one, so the check also fails if no box
  // appears at all. The refusal must come before the search for the window.
  EXPECT_NE(FAnswerer.Last().text, QStringLiteral("该功能暂未开放!"));
}

TEST_F(RoomMenuTest, NotePanelTakesThePlaceOfThePagesAndSpeaksALine) {
  TRoomBoardForm* board = Board();
  TBoardNotePanel* panel = board->pnlTag;
  // isHidden tells whether the widget itself was hidden, whatever the state of its parents, which
  // suits a panel and pages that take turns in one place.
  EXPECT_TRUE(panel->isHidden());
  board->bbtnOpenTag->click();
  EXPECT_FALSE(panel->isHidden());
  EXPECT_TRUE(board->pgcPriorQueueWorker->isHidden());
  board->bbtnOpenTag->click();
  EXPECT_TRUE(panel->isHidden());
  EXPECT_FALSE(board->pgcPriorQueueWorker->isHidden());
  board->bbtnOpenTag->click();
  // The panel's own close button has to bring the pages back just as a second press of the open
  // button does.
  panel->bbtnCloseTag->click();
  EXPECT_TRUE(panel->isHidden());
  EXPECT_FALSE(board->pgcPriorQueueWorker->isHidden());

  board->bbtnOpenTag->click();
  // Three text blocks: 0 is the sentence, 1 is empty and 2 is the last line. The steps below
  // address them by these numbers.
  panel->mmTag->setPlainText(QStringLiteral("请三号技师到前台\n\n最后一行"));
  (void)QTest::qWaitForWindowExposed(board);
  // A double click on the first line selects and speaks all of it.
  QTextCursor c(panel->mmTag->document()->findBlockByNumber(0));
  // Moves two characters into the line, so that the click lands on text and not on its edge.
  // cursorRect is in viewport coordinates, which is why the click goes to the viewport and not to
  // the edit itself.
  c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
  const QPoint at = panel->mmTag->cursorRect(c).center();
  QTest::mouseDClick(panel->mmTag->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  // A plain text edit selects a word on a double click; the panel widens that to the whole line.
  EXPECT_EQ(panel->mmTag->textCursor().selectedText(), QStringLiteral("请三号技师到前台"));
  // The empty line says nothing.
  panel->mmTag->setTextCursor(QTextCursor(panel->mmTag->document()->findBlockByNumber(1)));
  // SpeakCaretLine returns the text it speaks, so the result can be checked without listening; an
  // empty result means silence.
  EXPECT_EQ(panel->SpeakCaretLine(), QString());
  panel->mmTag->setTextCursor(QTextCursor(panel->mmTag->document()->findBlockByNumber(2)));
  EXPECT_EQ(panel->SpeakCaretLine(), QStringLiteral("最后一行"));
  panel->bbtnClearTag->click();
  EXPECT_TRUE(panel->mmTag->toPlainText().isEmpty());
  board->bbtnCloseTagClick();
}

// ---- drops --------------------------------------------------------------

class RoomDropTest : public RoomMenuTest {
 protected:
  // In the coordinates of the tile list, which DropOnTiles expects. The tile must exist under this
  // caption in the current view.
  static QPoint Centre(TRoomBoardForm* board, const QString& caption) {
    return board->lvRoom->TileRect(board->lvRoom->IndexOf(caption)).center();
  }
  // A room drag from one tile dropped on another.
  static void DragRoom(TRoomBoardForm* board, const QString& from, const QString& to, Qt::MouseButton button = Qt::LeftButton) {
    // The button is handed over when the drag begins, because DropOnTiles is not told one; the
    // drop later chooses between transfer and grouping by it. Starting must succeed, so the source
    // room needs a bill.
    ASSERT_TRUE(board->RoomMenu->BeginRoomDrag(board->lvRoom->IndexOf(from), button));
    QMimeData data;
    data.setData(TBoardRoomDrag::MimeType(), from.toUtf8());
    board->RoomMenu->DropOnTiles(Centre(board, to), &data);
  }
  static void DropWorker(TRoomBoardForm* board, const QString& worker, const QString& headship, const QString& to) {
    // The helper returns a raw pointer that the caller has to free. DropOnTiles only borrows the
    // data, so the unique_ptr keeps it until the drop is done.
    std::unique_ptr<QMimeData> data(NewWorkerDragData({{worker, GetWorkerArchivesID(worker), headship}, false}));
    board->RoomMenu->DropOnTiles(Centre(board, to), data.get());
  }

 protected:
  // Walked on SQLite and on PostgreSQL.
  void TechnicianDropNeedsAFreeTechnicianAndRightFour();
  void RoomOntoRoom();
};
using RoomDropOnPostgres = BoardOnPostgres<RoomDropTest>;

void RoomDropTest::TechnicianDropNeedsAFreeTechnicianAndRightFour() {
  TRoomBoardForm* board = Board();
  std::vector<TBoardWorkerDispatch> dispatched;
  // Records what would be sent to the cashier and reports success. An empty list therefore means
  // that the drop was stopped before this point.
  ModuleRegistry().Refill<TRoomBoardCashier>().DispatchWorker = [&](const TBoardWorkerDispatch& d) {
    dispatched.push_back(d);
    return true;
  };
  // State 2 makes technician 02 busy on the server, and the board is reloaded before the drop. The
  // state is set back to 1 as soon as the refusal has been checked.
  Sql(QStringLiteral("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 2 WHERE F_WORKERID = '001-DA02'"));
  Reload(board);
  FAnswerer.Answer(ID::OK);
  DropWorker(board, QStringLiteral("02"), QStringLiteral("D1"), QStringLiteral("108"));
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral("02为上钟状态, 您不能对该员工进行操作"));
  Sql(QStringLiteral("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 1 WHERE F_WORKERID = '001-DA02'"));
  EXPECT_TRUE(dispatched.empty());

  // A free technician onto a free room: a new bill with the default item.
  SystemParameter.DefaultGoodsId = QStringLiteral("D001");
  DropWorker(board, QStringLiteral("08"), QStringLiteral("D2"), QStringLiteral("108"));
  ASSERT_EQ(dispatched.size(), 1u);
  EXPECT_EQ(dispatched[0].RoomID, QStringLiteral("001-R108"));
  // Room 108 has no bill, so the number stays empty and the cashier is left to open one. On 101
  // the same drop carries the number of the bill found there.
  EXPECT_EQ(dispatched[0].ReceiveID, QString());
  EXPECT_EQ(dispatched[0].WorkerID, QStringLiteral("001-DA08"));
  EXPECT_EQ(dispatched[0].HeadShipID, QStringLiteral("D2"));
  EXPECT_EQ(dispatched[0].GoodsID, QStringLiteral("D001"));
  // Onto a room with a bill: that bill.
  DropWorker(board, QStringLiteral("08"), QStringLiteral("D2"), QStringLiteral("101"));
  ASSERT_EQ(dispatched.size(), 2u);
  EXPECT_EQ(dispatched[1].ReceiveID, QStringLiteral("D-R0001"));
  // Not a technician of that headship, or no tile under the drop: nothing.
  DropWorker(board, QStringLiteral("08"), QStringLiteral("D1"), QStringLiteral("108"));
  std::unique_ptr<QMimeData> data(
      NewWorkerDragData({{QStringLiteral("08"), GetWorkerArchivesID(QStringLiteral("08")), QStringLiteral("D2")}, false}));
  // A point outside all tiles. The technician data is the valid one used above, so the missing
  // tile is the sole reason for nothing happening.
  board->RoomMenu->DropOnTiles(QPoint(-5, -5), data.get());
  EXPECT_EQ(dispatched.size(), 2u);
  // Without right 4 the drop is refused.
  UserPopedom[3] = u'0';
  FAnswerer.Answer(ID::OK);
  DropWorker(board, QStringLiteral("08"), QStringLiteral("D2"), QStringLiteral("108"));
  EXPECT_EQ(dispatched.size(), 2u);
  // Just the opening words are compared; the rest of the sentence is left open.
  EXPECT_TRUE(FAnswerer.Last().text.startsWith(QStringLiteral("对不起，您没有"))) << FAnswerer.Last().text.toStdString();
}
TEST_F(RoomDropTest, TechnicianDropNeedsAFreeTechnicianAndRightFour) { TechnicianDropNeedsAFreeTechnicianAndRightFour(); }
TEST_F(RoomDropOnPostgres, TechnicianDropNeedsAFreeTechnicianAndRightFour) { TechnicianDropNeedsAFreeTechnicianAndRightFour(); }

void RoomDropTest::RoomOntoRoom() {
  TRoomBoardForm* board = Board();
  // A room without a bill starts no drag; onto itself nothing happens.
  EXPECT_FALSE(board->RoomMenu->BeginRoomDrag(board->lvRoom->IndexOf(QStringLiteral("108")), Qt::LeftButton));
  DragRoom(board, QStringLiteral("103"), QStringLiteral("103"));
  // A drop on the source tile still has to end the drag, or the next one would start from stale
  // data.
  EXPECT_FALSE(board->RoomMenu->Drag.IsDraging);

  // Onto a free room: 换房间 moves the bill, both rooms' states follow.
  FAnswerer.Answer(ID::YES);
  DragRoom(board, QStringLiteral("103"), QStringLiteral("109"));
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral("【房间:103】->【房间:109】\r 请选择操作！"));
  // The mask keeps the digits for the set of buttons and the default button and drops the one
  // between them, where Win32 puts the icon. The default is the third button, Cancel, so a hasty
  // Enter moves nothing.
  EXPECT_EQ(FAnswerer.Last().flags & 0xF0F, unsigned(MB::YESNOCANCEL | MB::DEFBUTTON3));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ROOMID FROM T_RECEIVE WHERE F_ID = 'D-R0003'")), QStringLiteral("001-R109"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_ROOM WHERE F_ID = '001-R109'")), QStringLiteral("使用中"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_ROOM WHERE F_ID = '001-R103'")), QStringLiteral("空闲"));
  EXPECT_FALSE(board->RoomMenu->Drag.IsDraging);
  ASSERT_TRUE(Settled(board));

  // No (拆单) opens the split window with the target on the new bill.
  TRoomMenuArgs split;
  // The command gets the board as its widget, and the facts of the drag lie in the Args of the
  // board's menu. They are copied at the time of the call, because the following drags use the
  // same menu.
  ModuleRegistry().AddMenuCommand({RoomMenuCommand::DragSplit}, {0, QString(), [&](QWidget* o) {
                                     split = qobject_cast<TRoomBoardForm*>(o)->RoomMenu->Args;
                                   }});
  // The same three-way question as before, this time answered with No, which means split.
  FAnswerer.Answer(ID::NO);
  DragRoom(board, QStringLiteral("109"), QStringLiteral("110"));
  EXPECT_EQ(split.FromShowID, QStringLiteral("109"));
  EXPECT_EQ(split.ToID, QStringLiteral("001-R110"));
  ASSERT_TRUE(Settled(board));

  // Both with bills: the left button asks for the transfer; another groups.
  TRoomMenuArgs joined;
  bool transferred = false;
  ModuleRegistry().AddMenuCommand({RoomMenuCommand::DragJoin}, {0, QString(), [&](QWidget* o) {
                                     joined = qobject_cast<TRoomBoardForm*>(o)->RoomMenu->Args;
                                   }});
  ModuleRegistry().AddMenuCommand({RoomMenuCommand::DragTransfer}, {0, QString(), [&](QWidget*) { transferred = true; }});
  FAnswerer.Answer(ID::YES);
  DragRoom(board, QStringLiteral("109"), QStringLiteral("101"));
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral("【房间:109】->【房间:101】\r确定转单操作吗？"));
  EXPECT_TRUE(transferred);
  ASSERT_TRUE(Settled(board));
  DragRoom(board, QStringLiteral("109"), QStringLiteral("101"), Qt::RightButton);
  EXPECT_EQ(joined.JoinCaption, QStringLiteral("【房间:109】-> 【房间:101】操作组团"));
  EXPECT_EQ(joined.FromID, QStringLiteral("001-R109"));
  ASSERT_TRUE(Settled(board));
  // Prepayment mode refuses the transfer; the split too.
  board->Data().Shop.IsUseRURMode = true;
  FAnswerer.Answer(ID::OK);
  DragRoom(board, QStringLiteral("109"), QStringLiteral("101"));
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral("预付款模式不允许转单!"));
  // Two boxes follow each other: No chooses the split in the first, and OK closes the refusal in
  // the second. The answers have to be queued in that order.
  FAnswerer.Answer(ID::NO).Answer(ID::OK);
  DragRoom(board, QStringLiteral("109"), QStringLiteral("110"));
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral("预付款模式不允许拆单!"));
  // Takes back the move: the bill returns to 103, both rooms get their former states, and the room
  // is cleared on the bill's technician rows.
  Sql(QStringLiteral("UPDATE T_RECEIVE SET F_ROOMID = '001-R103' WHERE F_ID = 'D-R0003';"
                     "UPDATE T_ROOM SET F_STATE = '使用中' WHERE F_ID = '001-R103';"
                     "UPDATE T_ROOM SET F_STATE = '空闲' WHERE F_ID = '001-R109';"
                     "UPDATE T_CONSUMEWORKER SET F_ROOMID = NULL WHERE F_RECEIVEID = 'D-R0003'"));
}
TEST_F(RoomDropTest, RoomOntoRoom) { RoomOntoRoom(); }
TEST_F(RoomDropOnPostgres, RoomOntoRoom) { RoomOntoRoom(); }

// Calls the rule client directly, without a board, so the refusals have to come from behind the
// menu and not from its own checks.
void RoomMenuTest::MovingOpenBillsRefusesWhatCannotBeMoved() {
  TReceiveRuleClient client;
  // Each case breaks a single condition. The last one uses a room with a bill and a free target,
  // which would do for a move, so the kind 3 alone causes the refusal.
  const struct {
    const char *from, *to;
    int kind;
  } cases[] = {{"001-R108", "001-R109", 1},  // no open bill
               {"001-R101", "X-NONE", 1},    // no such room in the shop
               {"001-R101", "001-R101", 1},  // onto itself
               {"001-R101", "001-R109", 3}};  // not a room or hand-tag move
  for (const auto& c : cases)
    EXPECT_FALSE(client.UpdateNotCheckOutIdByType(QStringLiteral("001"), QLatin1String(c.from), QLatin1String(c.to),
                                                  QString(), c.kind))
        << c.from << " " << c.to;
  // Three of the four cases start from 101, so its bill is the one that would have moved. A false
  // result is not enough; the row itself must be unchanged.
  EXPECT_EQ(One(QStringLiteral("SELECT F_ROOMID FROM T_RECEIVE WHERE F_ID = 'D-R0001'")), QStringLiteral("001-R101"));
}
TEST_F(RoomMenuTest, MovingOpenBillsRefusesWhatCannotBeMoved) { MovingOpenBillsRefusesWhatCannotBeMoved(); }
TEST_F(RoomMenuOnPostgres, MovingOpenBillsRefusesWhatCannotBeMoved) { MovingOpenBillsRefusesWhatCannotBeMoved(); }

}  // namespace
