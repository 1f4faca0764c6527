// The room board of a big shop: 100, 300 or 1,000 rooms, as many hand tags,
// half as many technicians and two open bills to three rooms (the demo shop
// grown). The whole refresh (the server's
// reads on loopback and every message loaded into the board's data), the
// window's part (the messages applied, the tiles rebuilt and painted
// offscreen), and the floor: the same packets loaded into datasets only;
// and the rotation panel of those technicians laid out and painted.
#include "bench/bench_run.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "appserver/rules/roomboard/room_board_rules.h"
#include "bench/big_shop.h"
#include "platform/client_data_set.h"
#include "roomboard/room_board_data.h"
#include "roomboard/room_board_refresh.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_tile_list.h"
#include "roomboard/rotation_grid.h"
#include "roomboard/rotation_panel_layout.h"

namespace {

using bench::Id;
using bench::Rooms;
using bench::Shop;
using bench::Technicians;
using bench::TBigShop;
using bench::TKeepTask;

void ApplyAll(TRoomBoardData& aData, const TKeepTask& aTask) {
  for (const auto& [id, value] : aTask.Messages) aData.Apply(id, value);
}

// The shop at the benchmark's size; the smoke run of the test build takes at
// most 300 rooms.
TBigShop& ShopOf(const benchmark::State& state) {
  const int rooms = BenchSmokeRun() ? int(std::min<int64_t>(state.range(0), Rooms)) : int(state.range(0));
  Shop().Resize(rooms);
  return Shop();
}

// The server's reads on loopback and every message loaded.
void BM_BoardRefresh(benchmark::State& state) {
  const TRoomBoardRefreshInput in = ShopOf(state).Input();
  const uint64_t builds = RoomSnapshotBuilds();
  int tiles = 0;
  for (auto _ : state) {
    TKeepTask task;
    RunRoomBoardRefresh(task, in);
    TRoomBoardData data(TRoomBoardKind::Plain);
    data.MarkOptions.Now = in.Now;
    ApplyAll(data, task);
    tiles = data.cdsRoom->RecordCount();
  }
  state.counters["rooms"] = tiles;
  state.counters["builds"] = benchmark::Counter(double(RoomSnapshotBuilds() - builds), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoardRefresh)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same after a write that no rule followed with a new snapshot (a room's
// remark straight into the database): the refresh builds it once.
void BM_BoardRefreshAfterWrite(benchmark::State& state) {
  const TRoomBoardRefreshInput in = ShopOf(state).Input();
  TDatabase& db = Shop().Database();
  const uint64_t builds = RoomSnapshotBuilds();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    db.Exec(QStringLiteral("UPDATE T_ROOM SET F_REMARK = ? WHERE F_ID = ?"), {QString::number(++n), Id("001-RB", Shop().RoomCount())});
    state.ResumeTiming();
    TKeepTask task;
    RunRoomBoardRefresh(task, in);
    TRoomBoardData data(TRoomBoardKind::Plain);
    data.MarkOptions.Now = in.Now;
    ApplyAll(data, task);
  }
  state.counters["builds"] = benchmark::Counter(double(RoomSnapshotBuilds() - builds), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoardRefreshAfterWrite)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// One refresh's messages at the shop's size.
TKeepTask Recorded() {
  TKeepTask t;
  RunRoomBoardRefresh(t, Shop().Input());
  return t;
}

// The window's part: datasets replaced, the tiles rebuilt and painted.
void BM_BoardApplyToWindow(benchmark::State& state) {
  const int rooms = ShopOf(state).RoomCount();
  const TKeepTask task = Recorded();
  auto board = std::make_unique<TRoomStateForm>(nullptr);
  board->resize(1600, 1000);
  board->show();
  if (!QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() == rooms; }, 60000)) {
    state.SkipWithError("the board's first refresh did not end");
    return;
  }
  board->Timer1->stop();
  int painted = 0;
  for (auto _ : state) {
    for (const auto& [id, value] : task.Messages) board->Data().Apply(id, value);
    board->RedrawRoomList();
    const QPixmap picture = board->lvRoom->viewport()->grab();
    painted = board->lvRoom->Count();
    benchmark::DoNotOptimize(picture.cacheKey());
  }
  state.counters["tiles"] = painted;
}
BENCHMARK(BM_BoardApplyToWindow)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// The floor: the same packets into datasets, nothing else.
void BM_BoardPacketsFloor(benchmark::State& state) {
  ShopOf(state);
  const TKeepTask task = Recorded();
  for (auto _ : state) {
    for (const auto& [id, value] : task.Messages) {
      if (value.typeId() != QMetaType::QByteArray || value.toByteArray().isEmpty()) continue;
      TClientDataSet ds;
      ReplaceBoardData(&ds, value.toByteArray());
      benchmark::DoNotOptimize(ds.RecordCount());
    }
  }
}
BENCHMARK(BM_BoardPacketsFloor)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// The rotation panel: the technicians in five headships laid out from the
// queue (one filter per headship) and the grid painted whole, offscreen.
constexpr int PanelHeadShips = 5;

struct TBigQueue {
  TClientDataSet Queue{QStringLiteral("cdsVWorkerQueue")};
  TClientDataSet Heads{QStringLiteral("cdsHeadShipTmp")};
  TBigQueue() {
    for (const char* f : {"F_WORKERID", "F_ShowWORKERID", "F_SEX", "F_HEADSHIPID", "F_AWOKE"})
      Queue.FieldDefs().Add(QString::fromLatin1(f), ftString, 20);
    for (const char* f : {"F_WORKERSTATE", "F_QUEUESTATE", "F_CURRENTINDEX", "F_ORIGINALINDEX", "F_ISDRAWQUEUESTATE",
                          "F_TRUNTIMES", "F_ISTHEWATCH", "F_REMAINSECOND"})
      Queue.FieldDefs().Add(QString::fromLatin1(f), ftInteger);
    Queue.CreateDataSet();
    for (int i = 0; i < Technicians; ++i) {
      const int state = i % 7 + 1;
      Queue.AppendRecord({Variant(QStringLiteral("A%1").arg(i)), Variant(QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'))),
                          Variant(i % 2 ? QStringLiteral("男") : QStringLiteral("女")),
                          Variant(QStringLiteral("H%1").arg(i % PanelHeadShips)),
                          i % 9 == 0 ? Variant(QStringLiteral("12")) : Variant::Null(), Variant(state), Variant(i % 3 + 1),
                          Variant(i / PanelHeadShips + 1), Variant(i / PanelHeadShips + 1), Variant(state == 2 ? 1 : 0), Variant(i % 12),
                          Variant(i % 11 == 0 ? 1 : 0), Variant(0)});
    }
    Heads.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 10);
    Heads.FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 20);
    Heads.CreateDataSet();
    for (int h = 0; h < PanelHeadShips; ++h)
      Heads.AppendRecord({Variant(QStringLiteral("H%1").arg(h)), Variant(QStringLiteral("职务%1").arg(h))});
    RotationPanel::ApplyModeIndex(&Queue, RotationPanel::dmDynamic);
  }
};

RotationPanel::TPanelOptions PanelOptions() {
  RotationPanel::TPanelOptions o;
  o.PerRow = 20;
  o.IsGridShowTurns = true;
  return o;
}

void BM_PanelLayout(benchmark::State& state) {
  TBigQueue q;
  RotationPanel::TPanelLayout l;
  for (auto _ : state) {
    l.Build(PanelOptions(), {&q.Queue, &q.Heads});
    benchmark::DoNotOptimize(l.RowCount());
  }
}
BENCHMARK(BM_PanelLayout)->Unit(benchmark::kMillisecond);

void BM_PanelPaint(benchmark::State& state) {
  TBigQueue q;
  RotationPanel::TPanelLayout l;
  l.Build(PanelOptions(), {&q.Queue, &q.Heads});
  TRotationGrid grid;
  grid.CellLook = [&l](int col, int row) {
    const RotationPanel::TPanelWorker* w = l.WorkerAt(col, row);
    return w ? RotationPanel::WorkerCellLook(w->WorkerState, w->Sex, false, false, false) : RotationPanel::TCellLook();
  };
  grid.SetLayout(&l, 60, 38);
  grid.resize(60 * 22 + 20, grid.ContentHeight() + 4);
  QPixmap target(grid.size());
  for (auto _ : state) {
    grid.render(&target);
    benchmark::DoNotOptimize(target.cacheKey());
  }
}
BENCHMARK(BM_PanelPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
