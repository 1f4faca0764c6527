// The page "预排" of both boards on the demo shop: the waiting line with its
// pre-arranged technician after a refresh, the walkthrough moves (优先, 调整,
// a drop) against the server with their refusals, a move another
// workstation overtook, and the refresh timer running again afterwards.
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "foundation/board_fields.h"
#include "roomboard/prior_queue_page.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"
#include "tests/roomboard/board_fixture.h"
#include "tests/support/screenshot.h"

using namespace BoardFields;

namespace {

class PriorQueueBoardTest : public TBoardTest {
 protected:
  void SetUp() override {
    TBoardTest::SetUp();
    // A second waiting line: a woman for room 102, after the demo's man
    // for room 107.
    Sql(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STATE, F_ENTERDATETIME, F_PRICE, F_AMOUNT) "
                       "VALUES ('P-C1', 'D-R0002', 'D001', '未结账', '2026-01-01 10:00:00.000', 98, 1);"
                       "INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, F_ISNAMED, "
                       "F_WALKTHROUGHINDEX) VALUES ('P-W1', 'P-C1', 'D-R0002', 'D1', '女', 0, 2);"
                       "UPDATE T_CONSUMEWORKER SET F_WALKTHROUGHINDEX = 1 WHERE F_ID = 'D-W0006'"));
  }
  void TearDown() override {
    delete RoomStateForm;
    delete RoomStateWithFilterForm;
    Sql(QStringLiteral("DELETE FROM T_CONSUMEWORKER WHERE F_ID = 'P-W1'; DELETE FROM T_CONSUME WHERE F_ID = 'P-C1'"));
    TBoardTest::TearDown();
  }
  static bool Refreshed(TRoomBoardForm* board) {
    board->LoadDataSource();
    return QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() > 0; }, 20000);
  }
  // Room, asked and walkthrough index of each row, as the page shows them.
  static QStringList Shown(TRoomBoardForm* board) {
    QStringList out;
    QTableWidget* grid = board->PriorQueuePage->cxgrdbtblvwPriorQueueWorker;
    TClientDataSet* prior = board->PriorQueuePage->cdsPriorQueueWorker();
    for (int r = 0; r < grid->rowCount(); ++r) {
      prior->SetRecNo(r + 1);
      out << grid->item(r, 0)->text() + u' ' + grid->item(r, 5)->text() + u' ' +
                 QString::number(Int(prior, QStringLiteral("F_WALKTHROUGHINDEX")));
    }
    return out;
  }
  static QString Index(const char* line) {
    return One(QStringLiteral("SELECT F_WALKTHROUGHINDEX FROM T_CONSUMEWORKER WHERE F_ID = '%1'").arg(QLatin1String(line)));
  }
};

TEST_F(PriorQueueBoardTest, BothBoardsShowTheWaitingLinesWithTheirNextTechnician) {
  for (const bool filter : {false, true}) {
    ShopParameter.IsUseRoomStateWithFilter = filter;
    TRoomBoardForm* board = OpenRoomStateBoard(nullptr, false);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() > 0; }, 20000));
    TPriorQueuePage* page = board->PriorQueuePage;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(board->pgcPriorQueueWorker->tabText(board->pgcPriorQueueWorker->indexOf(page)), QStringLiteral("预排"));
    EXPECT_EQ(Shown(board), (QStringList{"107 男 1", "102 女 2"}));
    // 张伟 (03), sent to 104 but with no running job, for the man; a woman
    // for the woman.
    QTableWidget* grid = page->cxgrdbtblvwPriorQueueWorker;
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("03"));
    EXPECT_FALSE(grid->item(1, 4)->text().isEmpty());
    EXPECT_EQ(grid->item(0, 7)->text(), QStringLiteral("技师"));
    EXPECT_EQ(page->lblPriorCount->text(), QStringLiteral("2"));
    EXPECT_EQ(grid->item(0, 0)->background().color(), QColor(0xE8, 0xAB, 0xCB));
    QStringList items;
    for (QAction* a : page->pmPriorWorkerQueue->actions()) items << a->objectName() + u'=' + a->text();
    EXPECT_EQ(items, (QStringList{"pmmiSetTop=优先", "pmmiIndex=调整", "pmmiStopWalkThrouch=暂停", "pmmiAutoWalkThrouch=取消暂停",
                                  "mmiByOne=派工", "mmiByOrder=按顺序派工", "mmiByHeadship=按职务派工", "mmiByRoom=按房间派工"}));
    grid->setCurrentCell(0, 0);
    QTimer::singleShot(0, [page] { page->pmPriorWorkerQueue->popup(page->mapToGlobal(QPoint(40, 60))); });
    QTest::qWait(50);
    SaveScreenshot(board, filter ? QStringLiteral("room_state_with_filter_form_prior_queue")
                                 : QStringLiteral("room_state_form_prior_queue"));
    page->pmPriorWorkerQueue->hide();
    delete board;
  }
}

TEST_F(PriorQueueBoardTest, TopAndTypedPositionsMoveTheWalkthroughOnTheServer) {
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() > 0; }, 20000));
  TPriorQueuePage* page = board->PriorQueuePage;
  QTableWidget* grid = page->cxgrdbtblvwPriorQueueWorker;
  TDialogAnswerer answerer;

  // 优先 on the first line sends and asks nothing.
  grid->setCurrentCell(0, 0);
  page->SetTop();
  EXPECT_TRUE(answerer.Calls().empty());
  // 优先 on the second, answered No, then Yes.
  grid->setCurrentCell(1, 0);
  answerer.Answer(ID::NO);
  page->SetTop();
  EXPECT_EQ(Index("P-W1"), QStringLiteral("2"));
  answerer.Answer(ID::YES);
  page->SetTop();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("您确定要更新预排顺序吗？"));
  EXPECT_EQ(Index("P-W1"), QStringLiteral("1"));
  EXPECT_EQ(Index("D-W0006"), QStringLiteral("2"));
  EXPECT_TRUE(board->Timer1->isActive());
  ASSERT_TRUE(Refreshed(board));
  EXPECT_EQ(Shown(board), (QStringList{"102 女 1", "107 男 2"}));

  // 调整: positions that are none are refused, Cancel ends, the line's own
  // position sends nothing, a position moves without a question.
  grid->setCurrentCell(0, 0);
  for (const char* typed : {"0", "abc", "3"}) {
    answerer.AnswerInput(QString::fromLatin1(typed)).Answer(ID::OK);
    page->AdjustIndex();
    EXPECT_EQ(answerer.Last().text, QStringLiteral("顺序索引有误！")) << typed;
  }
  answerer.CancelInput();
  page->AdjustIndex();
  answerer.AnswerInput(QStringLiteral("1"));
  page->AdjustIndex();
  EXPECT_EQ(answerer.Calls().back().kind, TDialogAnswerer::Kind::InputQuery);
  EXPECT_EQ(answerer.Calls().back().caption, QStringLiteral("102/002--女--10:00"));
  EXPECT_EQ(answerer.Calls().back().text, QStringLiteral("顺序"));
  answerer.AnswerInput(QStringLiteral("2"));
  page->AdjustIndex();
  EXPECT_EQ(Index("P-W1"), QStringLiteral("2"));
  EXPECT_EQ(Index("D-W0006"), QStringLiteral("1"));
}

TEST_F(PriorQueueBoardTest, ADropOnAnOrderAnotherWorkstationChangedIsRefused) {
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() > 0; }, 20000));
  TPriorQueuePage* page = board->PriorQueuePage;
  // Meanwhile another workstation moved the lines.
  Sql(QStringLiteral("UPDATE T_CONSUMEWORKER SET F_WALKTHROUGHINDEX = 5 WHERE F_ID = 'P-W1'"));
  TDialogAnswerer answerer;
  answerer.Answer(ID::YES).Answer(ID::OK);
  page->cxgrdbtblvwPriorQueueWorker->setCurrentCell(1, 0);
  page->DropOn(0);
  EXPECT_EQ(answerer.Texts(), (QStringList{"您确定要更新预排顺序吗？", "更新预排顺序出错：预排顺序已被改变，请刷新后再操作!"}));
  EXPECT_EQ(Index("P-W1"), QStringLiteral("5"));
  EXPECT_EQ(Index("D-W0006"), QStringLiteral("1"));
  EXPECT_TRUE(board->Timer1->isActive());

  // The board of another shop refuses before asking.
  board->ThisShopID = QStringLiteral("002");
  answerer.Answer(ID::OK);
  page->DropOn(0);
  EXPECT_EQ(answerer.Last().text, QStringLiteral("您不能对其它店数据进行操作!"));
  // Without the dispatch module the dialog is not there yet.
  board->ThisShopID = board->FCurShopId;
  answerer.Answer(ID::OK);
  page->DispatchFromPriorQueue(1, QString(), QString());
  EXPECT_EQ(answerer.Last().text, QStringLiteral("该功能暂未开放!"));
  EXPECT_EQ(page->aPriorType, QString());
  EXPECT_TRUE(board->Timer1->isActive());
}

}  // namespace
