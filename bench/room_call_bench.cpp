// The room-call pop-up of a big shop: 300 rooms with an open call each,
// refreshed again and again (the window refreshes every 10 s). The figure is
// the user-interface thread's longest stall while the refreshes run (the
// read is a background task; the thread only loads the packet and the
// grid), beside the longest stall of the idle event loop in the same run;
// each also in the thread's processor time, which a loaded machine's
// other programs do not lengthen.
#include "bench/bench_run.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <ctime>

#include "appserver/database.h"
#include "appserver/program/demo_shop.h"
#include "devices/forms/pop_room_call_form.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "tests/support/proxy_fixture.h"

namespace {

constexpr int Calls = 300;

// The user-interface thread's processor time so far, in nanoseconds.
qint64 ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct TStall {
  double WallMs = 0;
  double CpuMs = 0;  // the thread's own work in its longest turn, without the time other programs took
};

// The longest gap between two turns of the event loop while aWork runs
// (aWork is polled until it answers true), in time and in the thread's
// processor time.
TStall LongestStall(const std::function<bool()>& aDone) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = clock.nsecsElapsed(), longest = 0;
  qint64 lastCpu = ThreadCpuNs(), longestCpu = 0;
  QTimer probe;
  probe.setInterval(0);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed(), cpu = ThreadCpuNs();
    longest = std::max(longest, now - last);
    longestCpu = std::max(longestCpu, cpu - lastCpu);
    last = now;
    lastCpu = cpu;
  });
  probe.start();
  while (!aDone()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  probe.stop();
  return {double(longest) / 1e6, double(longestCpu) / 1e6};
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
  const TStall idleStall = LongestStall([&] { return idle.elapsed() > (BenchSmokeRun() ? 50 : 1000); });
  TStall stall;
  for (auto _ : state) {
    int left = rounds;
    form.RefreshCalls();
    const TStall round = LongestStall([&] {
      if (form.Refreshing()) return false;
      if (--left <= 0) return true;
      form.RefreshCalls();
      return false;
    });
    stall.WallMs = std::max(stall.WallMs, round.WallMs);
    stall.CpuMs = std::max(stall.CpuMs, round.CpuMs);
    if (form.cdsRoomCall->RecordCount() < Calls) state.SkipWithError("the pop-up did not load the calls");
  }
  state.counters["longest_stall_ms"] = stall.WallMs;
  state.counters["longest_stall_cpu_ms"] = stall.CpuMs;
  state.counters["idle_longest_stall_ms"] = idleStall.WallMs;
  state.counters["idle_longest_stall_cpu_ms"] = idleStall.CpuMs;
}
BENCHMARK(BM_PopRoomCallRefresh)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3));

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
