// The roads a cashier walks every day, through the real windows against the
// in-process server with the demo shop, on SQLite and on PostgreSQL alike.
#include "tests/cashier/card_checkout_road.h"
#include "tests/roads/roads_fixture.h"

// The README's first bill as the cashier and as the administrator.
TEST_P(ShopRoads, ReadmeBillAsTheCashierAndTheAdministrator) {
  const struct {
    const char16_t* user;
    const char* password;
    const char* room;
  } accounts[] = {{u"收银员", "cashier-pw", "109"}, {u"管理员", "admin-pw", "110"}};
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(board);
  ASSERT_TRUE(Settled(board));
  for (const auto& a : accounts) {
    const QString user = QString::fromUtf16(a.user);
    SCOPED_TRACE(user.toStdString());
    ReadmeBill(board, user, Q(a.password), Q(a.room));
    if (HasFatalFailure()) return;
  }
}

// A member's bill paid from his stored value: his number typed at the member
// entry, the card read at the payment, the rest in cash.
TEST_P(ShopRoads, StoredValuePaymentWithTheCardReadAtThePayment) {
  TCardCheckoutRoad road;
  road.Walk(false);
}

INSTANTIATE_TEST_SUITE_P(SQLite, ShopRoads, ::testing::Values(TSqlDialect::Kind::SQLite), KindName);
INSTANTIATE_TEST_SUITE_P(PostgreSQL, ShopRoads, ::testing::Values(TSqlDialect::Kind::PostgreSQL), KindName);
