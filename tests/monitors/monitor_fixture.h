// The wall screens' tests against the in-process server with the demo shop
// (the room board's fixture), a delivered tea and a cleaning beside it, the
// rotation queue on and the registry's entries gone afterwards.
#pragma once
#include "tests/roomboard/board_fixture.h"

using TMonitorTask = TRecordingTask;

class TMonitorTest : public TBoardTest {
 protected:
  static void SetUpTestSuite() {
    TBoardTest::SetUpTestSuite();
    TDatabase& db = FFixture->Server().Database();
    // Beside the demo shop: a tea delivered four minutes ago on bill
    // D-R0001 (room 101), and the cleaning of checked-out room 201.
    const TDateTime now = TDateTime::Now();
    const auto at = [&](int minutesAgo) { return db.ToDb(Variant(now.IncMinute(-minutesAgo)), TColumnKind::DateTime); };
    db.Exec(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STATE, F_ENDDATETIME, F_ENTERDATETIME, F_OLDPRICE, "
                           "F_PRICE, F_AMOUNT, F_DELAY, F_USERID) VALUES ('D-C0009', 'D-R0001', 'D009', '未结账', ?, ?, 18, 18, 1, 0, "
                           "'收银员')"),
            {at(4), at(5)});
    db.Exec(QStringLiteral("INSERT INTO T_DEPURATE (F_ID, F_SHOPID, F_ROOMID, F_STATE, F_DATETIME, F_WORKERIDS) VALUES ('D-Q0001', "
                           "'001', '001-R201', 0, ?, '12')"),
            {at(14)});
  }
  void SetUp() override {
    TBoardTest::SetUp();
    ShopParameter.IsUseWorkerQueue = true;
  }
  void TearDown() override {
    ModuleRegistry().Clear();
    TBoardTest::TearDown();
  }
};
