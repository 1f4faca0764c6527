// The board's prior queue hands each rebuild to the waiting-time warning
// while the shop asks for it: the demo shop's waiting line is seen, and a
// warning listing it is shown when the threshold is 0 minutes.
#include <QTest>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "roomboard/prior_queue_page.h"
#include "roomboard/room_state_form.h"
#include "rotation/waiting_time_out_form.h"
#include "tests/roomboard/board_fixture.h"

namespace {

class BoardWaitingWarningTest : public TBoardTest {
 protected:
  void TearDown() override {
    ShowWaitingTimeOutHook = nullptr;
    delete RoomStateForm;
    TBoardTest::TearDown();
  }
};

TEST_F(BoardWaitingWarningTest, ThePriorQueueRebuildShowsTheWarningOnlyWhenAsked) {
  QStringList rooms;
  int shown = 0;
  ShowWaitingTimeOutHook = [&](TWaitingTimeOutForm& f) {
    ++shown;
    TClientDataSet& rows = f.Rows();
    for (rows.First(); !rows.Eof(); rows.Next()) rooms << rows.FieldByName(QStringLiteral("F_RoomID"))->AsString();
  };
  // Off: the rebuild shows nothing.
  ShopParameter.IsRemindPriorQueueWorker = false;
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, false);
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() > 0; }, 20000));
  EXPECT_EQ(shown, 0);
  // On with a threshold of 0: the waiting line is listed.
  ShopParameter.IsRemindPriorQueueWorker = true;
  ShopParameter.RemindPriorQueueWorkerMinute = 0;
  board->Data().Shop.IsRemindPriorQueueWorker = true;
  board->PriorQueuePage->CreatePriorQueue();
  ASSERT_EQ(shown, 1);
  EXPECT_EQ(rooms, QStringList{QStringLiteral("107")});
}

}  // namespace
