// The wall screens' tests against the in-process server with the demo shop
// (the room board's fixture), a delivered tea and a cleaning beside it, the
// rotation queue on, a business day that holds the tea at any hour, and the
// registry's entries gone afterwards.
#pragma once
#include <QTime>

#include "tests/roomboard/board_fixture.h"

using TMonitorTask = TRecordingTask;

class TMonitorTest : public TBoardTest {
 protected:
  static void SetUpTestSuite() { SetUpMonitorSuiteOn(TSqlDialect::Kind::SQLite); }
  static void SetUpMonitorSuiteOn(TSqlDialect::Kind aKind) {
    TBoardTest::SetUpTestSuiteOn(aKind);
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
    // A business day begun twelve hours ago, so the tea delivered minutes
    // ago is in it at any time of the run (the demo's day starts at 08:00).
    const QTime start = QTime::currentTime().addSecs(-12 * 3600);
    SystemParameter.BusinessStartTime = start.toString(QStringLiteral("HH:mm:ss"));
    SystemParameter.BusinessEndTime = start.addSecs(-1).toString(QStringLiteral("HH:mm:ss"));
  }
  void TearDown() override {
    ModuleRegistry().Clear();
    TBoardTest::TearDown();
  }
};

// The same suite with the demo shop on PostgreSQL.
template <class TSuite>
class MonitorOnPostgres : public TSuite {
 public:
  static void SetUpTestSuite() { TSuite::SetUpMonitorSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};
