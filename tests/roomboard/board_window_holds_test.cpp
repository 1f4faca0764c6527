// The boards' windows around the rotation panel and the tiles with the demo
// shop: the consumption grid's check boxes rerun the selection summary,
// the filter board holds its tiles while the room menu is prepared, a room
// drag starts only from the active board, the panel keeps its height, the
// worker menu keeps its order whatever added an item, and the drawn drag
// cursors.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSplitter>
#include <QTest>

#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "platform/ini_file.h"
#include "roomboard/board_consume_grid.h"
#include "roomboard/board_worker_menu_order.h"
#include "roomboard/room_menu.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"
#include "roomboard/rotation_grid.h"
#include "tests/roomboard/board_fixture.h"

namespace BoardWindowHolds {
namespace {

// Drives live board windows on the fixture's shop and checks what their grid, tile list, splitter,
// menu and settings file hold afterwards. Open selects one of the two board forms through
// ShopParameter, opens it and waits for its first refresh, so a test can read rows and tiles at
// once. The consumption grid's steps are a member method because two fixtures, plain and Postgres,
// run the same body. Some tests delete the board themselves, since a second one must open or its
// stored height is read. The cursor test needs no board and reads pixels only.
class BoardWindowHoldsTest : public TBoardWindowTest {
 protected:
  static TRoomBoardForm* Open(bool filterBoard) {
    // Both switches have to stand before the board is opened: the first decides which of the two
    // forms comes back.
    ShopParameter.IsUseRoomStateWithFilter = filterBoard;
    ShopParameter.IsUseRURMode = false;
    TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
    EXPECT_NE(board, nullptr);
    if (board) {
      // EXPECT, not ASSERT, because ASSERT can't be used in a function that returns a value. After
      // a timeout of 20 seconds the failure is recorded and the board is still returned.
      EXPECT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() > 0; }, 20000));
    }
    return board;
  }
  static QString IniPath() { return WexoAppPath() + QStringLiteral("/GridIni/RoomState.ini"); }
  TDialogAnswerer FAnswerer;

 protected:
  // Walked on SQLite and on PostgreSQL.
  void ConsumeGridCheckBoxesRerunTheSelectionSummary();
};
using BoardWindowHoldsOnPostgres = BoardOnPostgres<BoardWindowHoldsTest>;

void BoardWindowHoldsTest::ConsumeGridCheckBoxesRerunTheSelectionSummary() {
  TRoomBoardForm* board = Open(false);
  ASSERT_NE(board, nullptr);
  TBoardConsumeGrid* grid = board->ConsumeGrid;
  // Counted while neither box is ticked; each untick below must bring back exactly this number.
  const size_t all = grid->Model()->Rows().size();
  ASSERT_GT(all, 2u);

  board->cbIsOnlyShowWait->setChecked(true);
  const auto& waiting = grid->Model()->Rows();
  // An empty list would let the loop below pass without checking a line.
  ASSERT_FALSE(waiting.empty());
  // At least one line must drop out, or a box that filters nothing would pass too.
  EXPECT_LT(waiting.size(), all);
  for (const auto& r : waiting) EXPECT_TRUE(ConsumeLineWaits(r.Facts)) << r.LineID.toStdString();
  board->cbIsOnlyShowWait->setChecked(false);
  EXPECT_EQ(grid->Model()->Rows().size(), all);

  // The tile is selected before the box is ticked, since the box narrows the grid to the selected
  // room.
  board->lvRoom->SetSelectedIndex(board->lvRoom->IndexOf(QStringLiteral("101")));
  grid->cbOnlySelectRoom->setChecked(true);
  ASSERT_FALSE(grid->Model()->Rows().empty());
  for (const auto& r : grid->Model()->Rows()) EXPECT_EQ(r.RoomShowID, QStringLiteral("101"));
  grid->cbOnlySelectRoom->setChecked(false);
  EXPECT_EQ(grid->Model()->Rows().size(), all);
}
TEST_F(BoardWindowHoldsTest, ConsumeGridCheckBoxesRerunTheSelectionSummary) { ConsumeGridCheckBoxesRerunTheSelectionSummary(); }
TEST_F(BoardWindowHoldsOnPostgres, ConsumeGridCheckBoxesRerunTheSelectionSummary) { ConsumeGridCheckBoxesRerunTheSelectionSummary(); }

TEST_F(BoardWindowHoldsTest, FilterBoardHoldsItsTilesWhileTheRoomMenuIsPrepared) {
  for (bool filterBoard : {true, false}) {
    TRoomBoardForm* board = Open(filterBoard);
    ASSERT_NE(board, nullptr);
    bool busy = false;
    // No list has -1 tiles, so on the filter board the check for 0 fails if the command never ran.
    int tilesInside = -1;
    // Drops the first pass's command, whose captures refer to variables that ended with that pass.
    ModuleRegistry().Clear();
    // The command runs inside Prepare, so it samples the board in the middle of the preparation.
    ModuleRegistry().AddMenuCommand({QStringLiteral("pmiWexoSwitchPrepare")}, {0, QString(), [&](QWidget*) {
                                                                                  busy = board->IsBusy;
                                                                                  // Emptying the list makes the redraw visible: a held
                                                                                  // redraw leaves 0 tiles, one that runs fills the
                                                                                  // list again.
                                                                                  board->lvRoom->Clear();
                                                                                  board->RedrawRoomList();
                                                                                  tilesInside = board->lvRoom->Count();
                                                                                }});
    board->lvRoom->SetSelectedIndex(0);  // a room tile of the board's present filter
    board->RoomMenu->Prepare();
    EXPECT_EQ(busy, filterBoard);
    EXPECT_EQ(tilesInside == 0, filterBoard) << tilesInside;  // the filter board keeps the list as it was
    EXPECT_FALSE(board->IsBusy);
    // The same redraw must work now, which shows that the hold ended with Prepare.
    board->RedrawRoomList();
    EXPECT_GT(board->lvRoom->Count(), 0);
    delete board;
  }
}

TEST_F(BoardWindowHoldsTest, RoomDragStartsOnlyFromTheActiveBoard) {
  TRoomBoardForm* board = Open(false);
  ASSERT_NE(board, nullptr);
  QWidget other;
  other.resize(200, 100);
  other.show();
  other.activateWindow();
  // Activation arrives asynchronously from the window system, so the board's state is read only
  // after this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_FALSE(board->IsForegroundBoard());

  const int tile = board->lvRoom->IndexOf(QStringLiteral("101"));  // a room with an open bill
  ASSERT_GE(tile, 0);
  const QPoint at = board->lvRoom->TileRect(tile).center();
  QWidget* view = board->lvRoom->viewport();
  QTest::mousePress(view, Qt::LeftButton, {}, at);
  // Three times Qt's drag distance, 30 pixels where it is 10, so a short movement can't be what
  // prevents the drag.
  QTest::mouseMove(view, at + QPoint(QApplication::startDragDistance() * 3, 0));
  QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(QApplication::startDragDistance() * 3, 0));
  EXPECT_FALSE(board->RoomMenu->Drag.IsDraging);

  // The counter-check: the same board counts as foreground once it is active.
  board->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(board));
  EXPECT_TRUE(board->IsForegroundBoard());
}

TEST_F(BoardWindowHoldsTest, RotationPanelKeepsItsHeight) {
  TRoomBoardForm* board = Open(false);
  ASSERT_NE(board, nullptr);
  QSplitter* split = board->splWorkerQueue;
  ASSERT_NE(split, nullptr);
  const int total = split->sizes().at(0) + split->sizes().at(1);
  // The two sizes add up to the old total, as QSplitter would otherwise rescale them: a total of
  // 700 gives 440 and 260.
  split->setSizes({total - 260, 260});
  // Read back because the splitter may adjust the request; the file and the next board are
  // compared with this value.
  const int kept = split->sizes().at(1);
  EXPECT_NEAR(kept, 260, 2);
  // The height is looked up after the board is gone. A missing entry reads as 0 and fails.
  delete board;
  EXPECT_EQ(TIniFile(IniPath()).ReadInteger(QStringLiteral("pnlWorkerQueue"), QStringLiteral("Height"), 0), kept);

  board = Open(false);
  ASSERT_NE(board, nullptr);
  EXPECT_NEAR(board->splWorkerQueue->sizes().at(1), kept, 2);
  delete board;
  // Overwrites the stored height, so a board opened by a later test doesn't read this one's.
  TIniFile(IniPath()).WriteInteger(QStringLiteral("pnlWorkerQueue"), QStringLiteral("Height"), 0);
}

TEST_F(BoardWindowHoldsTest, WorkerMenuKeepsItsOrderWhateverAddsAnItem) {
  TRoomBoardForm* board = Open(false);
  ASSERT_NE(board, nullptr);
  QMenu* menu = board->pmWorkerQueue;
  // Reads the actions anew at each call, so the same lambda gives the order before and after
  // sorting.
  const auto names = [&] {
    QStringList out;
    for (QAction* a : menu->actions()) out << a->objectName();
    return out;
  };
  // Every item of the board's own order stands in that order.
  int last = 0;
  for (const QString& name : names()) {
    const int key = WorkerMenuOrderOf(name);
    ASSERT_GT(key, 0) << name.toStdString();
    // Strictly rising: keys 10, 20 pass, while 10, 10 fail because two items would share a place.
    EXPECT_GT(key, last) << name.toStdString();
    last = key;
  }
  const QStringList before = names();
  EXPECT_LT(before.indexOf(QStringLiteral("pmmiOnDuty")), before.indexOf(QStringLiteral("pmiPunish")));
  EXPECT_LT(before.indexOf(QStringLiteral("pmiTurnTimeToZeroByHeadShip")), before.indexOf(QStringLiteral("pmiWorker")));

  // Items another module adds later: with a key at their place, without
  // one at the end.
  QAction* keyed = new QAction(QStringLiteral("后加"), menu);
  keyed->setObjectName(QStringLiteral("xKeyed"));
  SetWorkerMenuOrder(keyed, WorkerMenuOrderOf(QStringLiteral("pmiWorkerQueue")) + 1);
  QAction* plain = new QAction(QStringLiteral("其它"), menu);
  plain->setObjectName(QStringLiteral("xPlain"));
  // Both items start in the wrong place, the one without a key first and the keyed one last, so
  // only a reordering can satisfy the checks.
  menu->insertAction(menu->actions().first(), plain);
  menu->addAction(keyed);
  // Emitted by hand, as QMenu does before it pops up, so the order is tested without opening the
  // menu.
  Q_EMIT menu->aboutToShow();
  const QStringList after = names();
  EXPECT_EQ(after.indexOf(QStringLiteral("xKeyed")), after.indexOf(QStringLiteral("pmiWorkerQueue")) + 1);
  EXPECT_EQ(after.last(), QStringLiteral("xPlain"));
}

TEST(BoardDragCursor, NamedAndTurnCursorsAreDrawn) {
  const QImage named = WorkerDragCursor(true).toImage(), turn = WorkerDragCursor(false).toImage();
  // Must hold before any pixel is read, as the loops below go up to 31 in both directions.
  ASSERT_EQ(named.size(), QSize(32, 32));
  ASSERT_EQ(turn.size(), QSize(32, 32));
  EXPECT_NE(named, turn);
  EXPECT_GT(qAlpha(named.pixel(2, 4)), 0);   // the arrow at the hot spot
  EXPECT_EQ(qAlpha(named.pixel(30, 2)), 0);  // transparent around it
  // The badges differ in colour: red for a named technician, blue by turn.
  const auto count = [](const QImage& image, bool red) {
    int n = 0;
    // The lower right square of 17 by 17 pixels, 289 in all, clear of the arrow's tip at (2, 4).
    for (int y = 15; y < 32; ++y)
      for (int x = 15; x < 32; ++x) {
        const QRgb c = image.pixel(x, y);
        // Half-transparent edge pixels are left out, and the margin of 80 keeps greys from
        // counting: (200, 40, 40) is red, (128, 128, 128) is neither.
        if (qAlpha(c) == 255 && (red ? qRed(c) > qBlue(c) + 80 : qBlue(c) > qRed(c) + 80)) ++n;
      }
    return n;
  };
  EXPECT_GT(count(named, true), 40);
  EXPECT_EQ(count(named, false), 0);
  EXPECT_GT(count(turn, false), 40);
  EXPECT_EQ(count(turn, true), 0);
}

}  // namespace
}  // namespace BoardWindowHolds
