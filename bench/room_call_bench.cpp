// The room-call pop-up of a big shop: 300 rooms with an open call each,
// refreshed again and again (the window refreshes every 10 s). The figure is
// the user-interface thread's longest stall while the refreshes run (the
// read is a background task; the thread only loads the packet and the
// grid), beside the longest stall of the idle event loop in the same run.
#include "bench/bench_run.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "appserver/database.h"
#include "appserver/program/demo_shop.h"
#include "devices/forms/pop_room_call_form.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "tests/support/proxy_fixture.h"

namespace {

constexpr int Calls = 300;

// The longest gap between two turns of the event loop while aWork runs
// (aWork is polled until it answers true).
double LongestStallMs(const std::function<bool()>& aDone) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = clock.nsecsElapsed(), longest = 0;
  QTimer probe;
  probe.setInterval(0);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  probe.start();
  while (!aDone()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  probe.stop();
  return double(longest) / 1e6;
}

void BM_PopRoomCallRefresh(benchmark::State& state) {
  TProxyFixture fixture(nullptr, 8);
  TDatabase& db = fixture.Server().Database();
  InitDemoShop(db, {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")});
  for (int i = 1; i <= Calls; ++i)
    db.Exec(QStringLiteral("INSERT INTO T_ROOMCALL (F_SHOPID, F_ROOMID, F_TYPE, F_MSG, F_STATE, F_DATETIME) VALUES "
                           "('001', ?, '0', '呼叫服务', 0, CURRENT_TIMESTAMP)"),
            {QStringLiteral("B-R%1").arg(i, 4, 10, QLatin1Char('0'))});
  SetWexoAppPath(fixture.Folder());
  CurrentShopID = QStringLiteral("001");
  TPopRoomCallForm form;
  const int rounds = BenchSmokeRun() ? 1 : 20;
  QElapsedTimer idle;
  idle.start();
  const double idleStall = LongestStallMs([&] { return idle.elapsed() > (BenchSmokeRun() ? 50 : 1000); });
  double stall = 0;
  for (auto _ : state) {
    int left = rounds;
    form.RefreshCalls();
    stall = std::max(stall, LongestStallMs([&] {
      if (form.Refreshing()) return false;
      if (--left <= 0) return true;
      form.RefreshCalls();
      return false;
    }));
    if (form.cdsRoomCall->RecordCount() < Calls) state.SkipWithError("the pop-up did not load the calls");
  }
  state.counters["longest_stall_ms"] = stall;
  state.counters["idle_longest_stall_ms"] = idleStall;
}
BENCHMARK(BM_PopRoomCallRefresh)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3));

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
