// The rotation panel on both boards with the demo shop's technicians: the
// blocks after the refresh, the worker menu on a right click, the pressed
// technician, the caption switches, the search, the drag payload, the
// double click's refusals and hand-over, the queue window's right, the
// filter board's headship tabs, and screenshots of both boards.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "foundation/module_registry.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"
#include "roomboard/rotation_grid.h"
#include "tests/roomboard/board_fixture.h"
#include "tests/support/screenshot.h"

// Inside the panel's namespace, so that its names reach no other test of
// the folder's unit.
namespace RotationPanel {
namespace {

class RotationPanelWindowTest : public TBoardWindowTest {
 protected:
  // Opens the board and waits for its panel.
  static TRoomBoardForm* OpenPanel() {
    TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
    EXPECT_NE(board, nullptr);
    if (board) {
      EXPECT_TRUE(Ready(board));
    }
    return board;
  }
  static bool Ready(TRoomBoardForm* b) {
    return QTest::qWaitFor([b] { return !b->IsRefreshing() && b->PanelLayout().Blocks().size() == 3; }, 20000);
  }
  // The grid cell of a technician's number.
  static QPoint CellOf(TRoomBoardForm* b, const QString& number) {
    const TPanelLayout& l = b->PanelLayout();
    for (int r = 0; r < l.RowCount(); ++r)
      for (int c = 1; c < l.RangeCol(); ++c)
        if (l.IsWorkerCell(c, r) && !l.Text(c, r).isEmpty() && l.Text(c, r).chopped(1) == number) return {c, r};
    ADD_FAILURE() << "no cell for " << number.toStdString();
    return {1, 2};
  }
  static QPoint Centre(TRoomBoardForm* b, QPoint cell) { return b->advsgMain->CellRect(cell.x(), cell.y()).center(); }
  static void Press(TRoomBoardForm* b, QPoint cell, Qt::MouseButton button) {
    QTest::mousePress(b->advsgMain->viewport(), button, {}, Centre(b, cell));
    QTest::mouseRelease(b->advsgMain->viewport(), button, {}, Centre(b, cell));
  }
  TDialogAnswerer FAnswerer;

 protected:
  // Walked on SQLite and on PostgreSQL.
  void PlainBoardShowsTheQueueAndItsMenu();
  void DoubleClickOnATechnicianOnAJob();
  void FilterBoardHeadShipTabs();
};
using RotationPanelWindowOnPostgres = BoardOnPostgres<RotationPanelWindowTest>;

void RotationPanelWindowTest::PlainBoardShowsTheQueueAndItsMenu() {
  TRoomBoardForm* board = OpenPanel();
  ASSERT_NE(board, nullptr);
  const TPanelLayout& l = board->PanelLayout();
  QStringList captions;
  for (const TPanelBlock& b : l.Blocks()) captions << b.Caption;
  EXPECT_EQ(captions, (QStringList{QStringLiteral("技师"), QStringLiteral("高级技师"), QStringLiteral("修脚师")}));
  EXPECT_EQ(l.Text(0, 0), QStringLiteral("职务"));
  EXPECT_EQ(l.Text(l.RangeCol(), 2), QStringLiteral("1-") + QString::number(l.PerRowCount()));
  // 07 is on a running line of the demo: on a job, with his clock state.
  EXPECT_EQ(l.Text(1, l.Blocks()[1].FirstRow), QStringLiteral("07排"));
  // Every row in sight.
  EXPECT_GE(board->advsgMain->viewport()->height(), board->advsgMain->ContentHeight());
  SaveScreenshot(board, QStringLiteral("room_state_form_rotation_panel"));

  // A right click on a technician: the worker menu, and the pressed cell's
  // technician for its commands.
  const QPoint cell = CellOf(board, QStringLiteral("03"));
  Press(board, cell, Qt::RightButton);
  EXPECT_TRUE(board->pmWorkerQueue->isVisible());
  board->pmWorkerQueue->hide();
  const TBoardWorkerTarget t = board->PressedWorker();
  EXPECT_EQ(t.ShowWorkerID, QStringLiteral("03"));
  EXPECT_EQ(t.WorkerID, QStringLiteral("001-DA03"));
  EXPECT_EQ(t.HeadShipID, QStringLiteral("D1"));
  EXPECT_EQ(board->GetIDByHeadShipName(QStringLiteral("修脚师")), QStringLiteral("D3"));
  EXPECT_EQ(board->GetIDByHeadShipName(QStringLiteral("无此职务")), QString());
  // The range column is no technician.
  board->FromCol = l.RangeCol();
  EXPECT_FALSE(board->PressedWorker().IsValid());

  // A click on the caption "工号排序" switches the mode and its menu item.
  Press(board, QPoint(2, 0), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return board->GridShowWorkerType == 1; }, 5000));
  EXPECT_TRUE(board->pmWorkerQueue->findChild<QAction*>(QStringLiteral("pmmiAptotic"))->isChecked());
  EXPECT_EQ(board->Data().cdsVWorkerQueue->IndexName(), QStringLiteral("Aptotic"));
  board->pmWorkerQueue->findChild<QAction*>(QStringLiteral("pmmiRemainsecond"))->trigger();
  EXPECT_EQ(board->GridShowWorkerType, 3);
}
TEST_F(RotationPanelWindowTest, PlainBoardShowsTheQueueAndItsMenu) { PlainBoardShowsTheQueueAndItsMenu(); }
TEST_F(RotationPanelWindowOnPostgres, PlainBoardShowsTheQueueAndItsMenu) { PlainBoardShowsTheQueueAndItsMenu(); }

TEST_F(RotationPanelWindowTest, SearchHighlightsTheTypedTechnician) {
  TRoomBoardForm* board = OpenPanel();
  ASSERT_NE(board, nullptr);
  board->advsgMain->setFocus();
  QTest::keyClicks(board->advsgMain, QStringLiteral("07"));
  TClientDataSet* sel = board->Data().cdsSelectWorker.get();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sel->RecordCount() > 0; }, 5000));
  EXPECT_EQ(board->Data().cdsSelectWorker->FieldByName(QStringLiteral("F_WORKERID"))->AsString(), QStringLiteral("001-DA07"));
  const QPoint cell = CellOf(board, QStringLiteral("07"));
  EXPECT_EQ(board->advsgMain->CellLook(cell.x(), cell.y()).Background, clGreen);
  const QPoint other = CellOf(board, QStringLiteral("08"));
  EXPECT_NE(board->advsgMain->CellLook(other.x(), other.y()).Background, clGreen);

  // An unknown number changes nothing; a click on a technician clears the
  // highlight.
  board->SearchWorker(QStringLiteral("99"));
  EXPECT_GT(sel->RecordCount(), 0);
  Press(board, other, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return sel->RecordCount() == 0; }, 5000));
}

TEST_F(RotationPanelWindowTest, DragCarriesTheTechnician) {
  TRoomBoardForm* board = OpenPanel();
  ASSERT_NE(board, nullptr);
  std::vector<TBoardWorkerDrag> drags;
  board->WorkerDragStarter = [&](const TBoardWorkerDrag& d) { drags.push_back(d); };
  QWidget* view = board->advsgMain->viewport();
  const auto dragFrom = [&](const QString& number, Qt::MouseButton button) {
    const QPoint from = CellOf(board, number);
    QTest::mousePress(view, button, {}, Centre(board, from));
    // Within the pressed cell nothing starts; into the next cell it does.
    for (const QPoint to : {Centre(board, from) + QPoint(2, 0), Centre(board, {from.x() + 1, from.y()})}) {
      QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, button, {});
      QApplication::sendEvent(view, &move);
    }
    QTest::mouseRelease(view, button, {}, Centre(board, {from.x() + 1, from.y()}));
  };
  dragFrom(QStringLiteral("02"), Qt::LeftButton);
  dragFrom(QStringLiteral("09"), Qt::RightButton);
  ASSERT_EQ(drags.size(), 2u);
  EXPECT_EQ(drags[0].Worker.WorkerID, QStringLiteral("001-DA02"));
  EXPECT_EQ(drags[0].Worker.HeadShipID, QStringLiteral("D1"));
  EXPECT_FALSE(drags[0].IsWorkerNamed);
  EXPECT_EQ(drags[1].Worker.WorkerID, QStringLiteral("001-DA09"));
  EXPECT_EQ(drags[1].Worker.HeadShipID, QStringLiteral("D2"));
  EXPECT_TRUE(drags[1].IsWorkerNamed);
  EXPECT_FALSE(board->pmWorkerQueue->isVisible());  // a drag opens no menu
}

void RotationPanelWindowTest::DoubleClickOnATechnicianOnAJob() {
  UserPopedom[267] = u'0';  // right 268 forbids changing technicians
  std::vector<QString> changes;  // "job number/headship" handed to the dialog
  ModuleRegistry().AddMenuCommand({QStringLiteral("pmiChangeWorker")}, {0, QString(), [&](QWidget* owner) {
                                     auto* b = qobject_cast<TRoomBoardForm*>(owner);
                                     ASSERT_NE(b, nullptr);
                                     EXPECT_FALSE(b->Timer1->isActive());  // paused for the dialog
                                     changes.push_back(b->property("ChangeWorkerReturnID").toString() + u'/' +
                                                       b->property("ChangeWorkerHeadShipID").toString());
                                   }});
  // Technician 04 gets a second started line.
  Sql(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STATE, F_STARTDATETIME, F_AMOUNT, F_PRICE) "
                     "VALUES ('X-C04', 'D-R0006', 'D001', '未结账', '2026-01-01 10:00:00.000', 1, 98)"));
  Sql(QStringLiteral("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, F_ISNAMED) "
                     "VALUES ('X-W04', 'X-C04', 'D-R0006', 'D1', '001-DA04', 0)"));
  TRoomBoardForm* board = OpenPanel();
  ASSERT_NE(board, nullptr);
  const auto doubleClick = [&](const QString& number) {
    QTest::mouseDClick(board->advsgMain->viewport(), Qt::LeftButton, {}, Centre(board, CellOf(board, number)));
    QTest::mouseRelease(board->advsgMain->viewport(), Qt::LeftButton, {}, Centre(board, CellOf(board, number)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !board->tmrDoubleClick->isActive(); }, 5000));
  };
  const auto told = [&] { return QTest::qWaitFor([&] { return !FAnswerer.Texts().isEmpty(); }, 5000); };

  doubleClick(QStringLiteral("01"));  // one open line: the change of technician
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], QStringLiteral("01/D1"));
  EXPECT_TRUE(board->Timer1->isActive());

  FAnswerer.Answer(1);
  doubleClick(QStringLiteral("04"));
  ASSERT_TRUE(told());
  EXPECT_EQ(FAnswerer.Texts().last(), QStringLiteral("请您输入的退钟员工存在同时多项目上钟, 请手工处理！"));

  doubleClick(QStringLiteral("06"));  // no open line: nothing
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(FAnswerer.Texts().size(), 1);

  UserPopedom[267] = u'6';
  FAnswerer.Answer(1);
  doubleClick(QStringLiteral("01"));
  EXPECT_EQ(FAnswerer.Texts().last(), QStringLiteral("对不起!您[不允许录单改员工]，请检查!"));
  EXPECT_EQ(changes.size(), 1u);
  Sql(QStringLiteral("DELETE FROM T_CONSUMEWORKER WHERE F_ID = 'X-W04'; DELETE FROM T_CONSUME WHERE F_ID = 'X-C04'"));
}
TEST_F(RotationPanelWindowTest, DoubleClickOnATechnicianOnAJob) { DoubleClickOnATechnicianOnAJob(); }
TEST_F(RotationPanelWindowOnPostgres, DoubleClickOnATechnicianOnAJob) { DoubleClickOnATechnicianOnAJob(); }

TEST_F(RotationPanelWindowTest, QueueWindowNeedsRightThirtyOne) {
  TRoomBoardForm* board = OpenPanel();
  ASSERT_NE(board, nullptr);
  UserPopedom[30] = u'0';
  FAnswerer.Answer(1);
  board->pmWorkerQueue->findChild<QAction*>(QStringLiteral("pmiWorkerQueue"))->trigger();
  ASSERT_EQ(FAnswerer.Texts().size(), 1);
  EXPECT_TRUE(FAnswerer.Texts()[0].startsWith(QStringLiteral("对不起，您没有"))) << FAnswerer.Texts()[0].toStdString();

  // With the right: the queue window modally, then the board reloads.
  UserPopedom[30] = u'6';
  ASSERT_TRUE(Ready(board));
  QString shown;
  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    shown = QString::fromLatin1(w->metaObject()->className());
    w->close();
  });
  board->pmWorkerQueue->findChild<QAction*>(QStringLiteral("pmiWorkerQueue"))->trigger();
  EXPECT_EQ(shown, QStringLiteral("TWorkerQueueForm"));
  EXPECT_TRUE(board->IsRefreshing());
  EXPECT_TRUE(Ready(board));
}

void RotationPanelWindowTest::FilterBoardHeadShipTabs() {
  ShopParameter.IsUseRoomStateWithFilter = true;
  TRoomBoardForm* board = OpenPanel();
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board, static_cast<TRoomBoardForm*>(RoomStateWithFilterForm));
  ASSERT_NE(board->ctcHeadShip, nullptr);
  EXPECT_TRUE(board->ctcHeadShip->isVisible());
  EXPECT_TRUE(board->tsWorkerRoom->isVisible());
  EXPECT_EQ(board->ctcHeadShip->tabText(0), QStringLiteral("全部"));
  SaveScreenshot(board, QStringLiteral("room_state_with_filter_form_rotation_panel"));
  int tab = -1;
  for (int i = 0; i < board->ctcHeadShip->count(); ++i)
    if (board->ctcHeadShip->tabText(i) == u"高级技师") tab = i;
  ASSERT_GE(tab, 0);
  board->ctcHeadShip->setCurrentIndex(tab);
  EXPECT_TRUE(board->WorkerQueueFilter.IsSingleHeadship);
  ASSERT_EQ(board->PanelLayout().Blocks().size(), 1u);
  EXPECT_EQ(board->PanelLayout().Blocks()[0].Caption, QStringLiteral("高级技师"));
  board->ctcHeadShip->setCurrentIndex(0);
  EXPECT_FALSE(board->WorkerQueueFilter.IsSingleHeadship);
  EXPECT_EQ(board->PanelLayout().Blocks().size(), 3u);
}
TEST_F(RotationPanelWindowTest, FilterBoardHeadShipTabs) { FilterBoardHeadShipTabs(); }
TEST_F(RotationPanelWindowOnPostgres, FilterBoardHeadShipTabs) { FilterBoardHeadShipTabs(); }

}  // namespace
}  // namespace RotationPanel
