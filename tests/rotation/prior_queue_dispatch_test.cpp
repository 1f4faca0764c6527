// A dispatch from the board's prior queue against the in-process server:
// the demo shop's line waiting for a man goes to the dispatch dialog with
// its pre-arranged technician picked, is saved there, and the next refresh
// shows the prior queue empty.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "foundation/board_fields.h"
#include "roomboard/prior_queue_page.h"
#include "roomboard/room_state_form.h"
#include "rotation/dispatch/dispatch_worker_form.h"
#include "rotation/dispatch/rotation_dispatch_module.h"
#include "tests/roomboard/board_fixture.h"
#include "tests/support/table_fill.h"

using namespace BoardFields;

namespace {

class PriorQueueDispatchTest : public TBoardTest {
 protected:
  void TearDown() override {
    delete RoomStateForm;
    TBoardTest::TearDown();
  }
};

TEST_F(PriorQueueDispatchTest, ALineDispatchedFromThePriorQueueGetsItsTechnician) {
  if (!ModuleRegistry().HasCommand(PriorQueueDispatchCommand)) RegisterRotationDispatchModule(ModuleRegistry());
  // 03 is on his way to room 104; once that job is over he is the free
  // man the line of 107 is given.
  Sql(QStringLiteral("UPDATE T_CONSUME SET F_STARTDATETIME = F_ENTERDATETIME, F_ENDDATETIME = F_ENTERDATETIME "
                     "WHERE F_ID = 'D-C0003'"));
  ASSERT_TRUE(TWorkerQueueRuleClient().UpdateState(QStringLiteral("001")));
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, false);
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() > 0; }, 20000));
  TPriorQueuePage* page = board->PriorQueuePage;
  TClientDataSet* prior = page->cdsPriorQueueWorker();
  ASSERT_EQ(prior->RecordCount(), 1);
  prior->First();
  EXPECT_EQ(Text(prior, QStringLiteral("F_ROOMSHOWID")), QStringLiteral("107"));
  const QString technician = Text(prior, QStringLiteral("F_PRIORWORKERID"));
  EXPECT_EQ(technician, QStringLiteral("03"));

  QString caption, roomSysID, tagCell, roomCell;
  int lines = 0;
  QStringList picked;
  bool saved = false, toConfirm = false;
  TDialogAnswerer answerer;
  QTimer::singleShot(0, [&] {
    auto* f = qobject_cast<TDispatchWorkerForm*>(QApplication::activeModalWidget());
    ASSERT_NE(f, nullptr);
    caption = f->lblRoom->text();
    roomSysID = f->FRoomSysID;
    lines = f->grdDispatchWorker->rowCount();
    tagCell = f->grdDispatchWorker->item(0, 2)->text();
    roomCell = f->grdDispatchWorker->item(0, 3)->text();
    TClientDataSet* select = board->Data().cdsSelectWorker.get();
    EachRow(select, [&] { picked << Text(select, QStringLiteral("F_WORKERID")) + u'@' + Text(select, QStringLiteral("F_CONSUMEWORKERID")); });
    EXPECT_FALSE(board->Timer1->isActive());  // no reload under the dialog
    // The job number typed into its cell: Enter takes it and, from the
    // last row, goes on to 确认.
    QApplication::setActiveWindow(f);
    f->grdDispatchWorker->setFocus();
    f->grdDispatchWorker->setCurrentCell(0, 4);
    for (const QChar c : technician) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    toConfirm = f->bbtnOk->hasFocus();
    saved = f->SaveDispatchWorker();
    if (f->isVisible()) f->reject();
  });
  // 智能派工 of the room menu on room 107.
  board->lvRoom->SetSelectedIndex(board->lvRoom->IndexOf(QStringLiteral("107")));
  QAction* smart = board->findChild<QAction*>(QStringLiteral("pmmiDispatchWorker"));
  ASSERT_NE(smart, nullptr);
  smart->trigger();
  EXPECT_EQ(caption, QStringLiteral("按房间派工"));
  EXPECT_EQ(roomSysID, QStringLiteral("001-R107"));
  EXPECT_EQ(lines, 1);
  // The bill's hand tag and room as the shop numbers them, not their ids.
  EXPECT_EQ(tagCell, QStringLiteral("007"));
  EXPECT_EQ(roomCell, QStringLiteral("107"));
  EXPECT_EQ(picked, QStringList{QStringLiteral("001-DA03@D-W0006")});
  EXPECT_TRUE(toConfirm);
  EXPECT_TRUE(saved);
  EXPECT_EQ(One(QStringLiteral("SELECT F_WORKERID FROM T_CONSUMEWORKER WHERE F_ID = 'D-W0006'")), QStringLiteral("001-DA03"));
  EXPECT_TRUE(page->aPriorType.isEmpty());
  EXPECT_TRUE(board->Timer1->isActive());

  board->LoadDataSource();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing(); }, 20000));
  EXPECT_EQ(prior->RecordCount(), 0);
  EXPECT_EQ(page->cxgrdbtblvwPriorQueueWorker->rowCount(), 0);
  // The demo's waiting line waits again for the next test, and 03 is on
  // his way to 104 again.
  Sql(QStringLiteral("UPDATE T_CONSUMEWORKER SET F_WORKERID = '男' WHERE F_ID = 'D-W0006'"));
  Sql(QStringLiteral("UPDATE T_CONSUME SET F_STARTDATETIME = NULL, F_ENDDATETIME = NULL WHERE F_ID = 'D-C0003'"));
  EXPECT_TRUE(TWorkerQueueRuleClient().UpdateState(QStringLiteral("001")));
}

// Enter walks down the job numbers of the grid, and from the last to 确认.
TEST(SmartDispatchKeys, EnterGoesDownTheJobNumbersToTheConfirmButton) {
  TClientDataSet lines;
  FillTable(&lines, {{"F_ID", ftWideString, 20}, {"F_CONSUMEWORKERID", ftWideString, 20}, {"F_WORKERID", ftWideString, 10}},
            {{"C1", "W1", ""}, {"C2", "W2", ""}});
  TDispatchWorkerForm form;
  form.LoadData(lines.Data(), false);
  form.show();
  QApplication::setActiveWindow(&form);
  QTableWidget* grid = form.grdDispatchWorker;
  grid->setFocus();
  grid->setCurrentCell(0, 1);
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i < 2; ++i) {
    QTest::keyClick(grid, Qt::Key_Return);
    cells.emplace_back(grid->currentRow(), grid->currentColumn());
  }
  EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}}));
  EXPECT_TRUE(grid->hasFocus());
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_TRUE(form.bbtnOk->hasFocus());
  EXPECT_TRUE(form.isVisible());
}

TEST_F(PriorQueueDispatchTest, ATechnicianWhoEndedHisClockIsOfferedTheNextWaitingLine) {
  if (!ModuleRegistry().HasCommand(PriorQueueDispatchCommand)) RegisterRotationDispatchModule(ModuleRegistry());
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() > 0; }, 20000));
  TPriorQueuePage* page = board->PriorQueuePage;
  TShopWorkerQueueParameter& shop = board->Data().Shop;
  TDialogAnswerer answerer;
  // Walkthrough off: nothing is asked.
  shop.IsUseWalkthrough = false;
  EXPECT_TRUE(page->OfferAutoPriorArrange(QStringLiteral("001-DA03")));
  EXPECT_TRUE(answerer.Calls().empty());

  shop.IsUseWalkthrough = shop.IsAutoRedeploymentWalkthrough = true;
  shop.IsWalkthroughByWorkerIndex = false;
  ShopParameter.IsUseWalkthrough = ShopParameter.IsAutoRedeploymentWalkthrough = true;
  ShopParameter.IsWalkthroughByWorkerIndex = false;
  // A woman: the line asks for a man; the pre-dispatch finds nothing for
  // her and says nothing.
  EXPECT_TRUE(page->OfferAutoPriorArrange(QStringLiteral("001-DA02")));
  EXPECT_TRUE(answerer.Calls().empty());
  EXPECT_EQ(One(QStringLiteral("SELECT F_WORKERID FROM T_CONSUMEWORKER WHERE F_ID = 'D-W0006'")), QStringLiteral("男"));
  // The man: asked, No leaves the line waiting; Yes sends him.
  const QString question = QStringLiteral("是否安排技师【03】到\r房间【107】\r做【") +
                           One(QStringLiteral("SELECT F_NAME FROM T_GOODS WHERE F_ID = 'D002'")) +
                           QStringLiteral("】？\r缺【男】");
  answerer.Answer(ID::NO);
  EXPECT_TRUE(page->OfferAutoPriorArrange(QStringLiteral("001-DA03")));
  EXPECT_EQ(answerer.Last().text, question);
  EXPECT_EQ(answerer.Last().flags & MB::DEFMASK, MB::DEFBUTTON2);
  EXPECT_EQ(One(QStringLiteral("SELECT F_WORKERID FROM T_CONSUMEWORKER WHERE F_ID = 'D-W0006'")), QStringLiteral("男"));
  answerer.Answer(ID::YES);
  EXPECT_TRUE(page->OfferAutoPriorArrange(QStringLiteral("001-DA03")));
  EXPECT_EQ(One(QStringLiteral("SELECT F_WORKERID FROM T_CONSUMEWORKER WHERE F_ID = 'D-W0006'")), QStringLiteral("001-DA03"));
  // Saved by the pre-dispatch with his clock.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUESTATISTICS WHERE F_CONSUMEWORKERID = 'D-W0006' "
                               "AND F_WORKERID = '001-DA03'")),
            QStringLiteral("1"));

  // With the order by technician position: one question, then the rule.
  shop.IsWalkthroughByWorkerIndex = ShopParameter.IsWalkthroughByWorkerIndex = true;
  board->LoadDataSource();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing(); }, 20000));
  EXPECT_TRUE(page->OfferAutoPriorArrange(QStringLiteral("001-DA04")));  // the queue is empty: nothing asked
  EXPECT_EQ(answerer.Calls().size(), 2u);
  // The demo's waiting line waits again for the next test.
  Sql(QStringLiteral("UPDATE T_CONSUMEWORKER SET F_WORKERID = '男' WHERE F_ID = 'D-W0006'"));
  Sql(QStringLiteral("DELETE FROM T_WORKERQUEUESTATISTICS WHERE F_CONSUMEWORKERID = 'D-W0006'"));
}

}  // namespace
