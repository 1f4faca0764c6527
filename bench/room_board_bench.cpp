// The room board of a big shop: 100, 300 or 1,000 rooms, as many hand tags,
// half as many technicians and two open bills to three rooms (the demo shop
// grown). The whole refresh (the server's
// reads on loopback and every message loaded into the board's data), the
// window's part (the messages applied, the tiles rebuilt and painted
// offscreen), and the floor: the same packets loaded into datasets only;
// and the rotation panel of those technicians laid out and painted.
#include "bench/bench_run.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "appserver/rules/roomboard/room_board_rules.h"
#include "bench/big_shop.h"
#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "proxies/system/connect_alive_rule_client.h"
#include <QSqlQuery>
#include <QSqlRecord>
#include "roomboard/room_board_data.h"
#include "roomboard/room_board_refresh.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_tile_list.h"
#include "roomboard/rotation_grid.h"
#include "roomboard/rotation_panel_layout.h"

namespace {

using bench::Id;
using bench::Shop;
using bench::Technicians;
using bench::TBigShop;
using bench::TKeepTask;

void ApplyAll(TRoomBoardData& aData, const TKeepTask& aTask) {
  for (const auto& [id, value] : aTask.Messages) aData.Apply(id, value);
}

// The shop at the benchmark's size; the smoke run of the test build takes
// the smallest, 100 rooms, for every size (each change of size makes the
// rows anew).
TBigShop& ShopOf(const benchmark::State& state) {
  const int rooms = BenchSmokeRun() ? int(std::min<int64_t>(state.range(0), 100)) : int(state.range(0));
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
  const uint64_t builds = RoomSnapshotBuilds(), made = RoomSnapshotRowsMade();
  int n = 0;
  TRoomBoardData data(TRoomBoardKind::Plain);
  data.MarkOptions.Now = in.Now;
  for (auto _ : state) {
    state.PauseTiming();
    db.Exec(QStringLiteral("UPDATE T_ROOM SET F_REMARK = ? WHERE F_ID = ?"), {QString::number(++n), Id("001-RB", Shop().RoomCount())});
    state.ResumeTiming();
    TKeepTask task;
    RunRoomBoardRefresh(task, in);
    ApplyAll(data, task);
  }
  state.counters["builds"] = benchmark::Counter(double(RoomSnapshotBuilds() - builds), benchmark::Counter::kAvgIterations);
  state.counters["rows made"] = benchmark::Counter(double(RoomSnapshotRowsMade() - made), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoardRefreshAfterWrite)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// The refresh's floor: its biggest reads as plain SQL in-process (rooms,
// open bills, open lines with their technicians, hand tags, the rotation
// queue; every value read), plus a bare round trip (the keep-alive ping) for
// each message of the refresh that carries the server's data.
void BM_BoardRefreshFloor(benchmark::State& state) {
  const TRoomBoardRefreshInput in = ShopOf(state).Input();
  TDatabase& db = Shop().Database();
  int trips = 0;
  {
    TKeepTask task;
    RunRoomBoardRefresh(task, in);
    for (const auto& [id, value] : task.Messages)
      if (id != RoomBoardMsg::Start && id != RoomBoardMsg::Finish && id != RoomBoardMsg::CreatePriorQueue &&
          id != RoomBoardMsg::TotalCheckIn)
        ++trips;
  }
  const char* reads[] = {
      "SELECT rm.*, rt.F_NAME FROM T_ROOM rm LEFT JOIN T_ROOMTYPE rt ON rt.F_ID = rm.F_ROOMTYPEID WHERE rm.F_SHOPID = ? "
      "ORDER BY rm.F_SHOWID",
      "SELECT r.* FROM T_RECEIVE r WHERE r.F_SHOPID = ? AND (r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '')",
      "SELECT c.*, cw.*, g.F_NAME FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID LEFT JOIN T_GOODS g ON "
      "g.F_ID = c.F_GOODSID LEFT JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID WHERE r.F_SHOPID = ? AND "
      "(r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '') ORDER BY c.F_RECEIVEID, c.F_ID",
      "SELECT * FROM T_HANDBRAND WHERE F_SHOPID = ? ORDER BY F_SHOWID",
      "SELECT * FROM T_WORKERQUEUE WHERE F_SHOPID = ?"};
  TConnectAliveRuleClient ping;
  for (auto _ : state) {
    qint64 values = 0;
    for (const char* sql : reads) {
      QSqlQuery q = db.Exec(QString::fromLatin1(sql), {QStringLiteral("001")});
      const int columns = q.record().count();
      while (q.next())
        for (int i = 0; i < columns; ++i) values += q.value(i).isNull() ? 0 : 1;
    }
    for (int i = 0; i < trips; ++i) benchmark::DoNotOptimize(ping.CheckSum(i, 1));
    benchmark::DoNotOptimize(values);
  }
  state.counters["round trips"] = trips;
}
BENCHMARK(BM_BoardRefreshFloor)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// One refresh's messages at the shop's size.
TKeepTask Recorded() {
  TKeepTask t;
  RunRoomBoardRefresh(t, Shop().Input());
  return t;
}

// A board window of the shop after its first refresh, its timers stopped,
// laid out as a board opened for the first time (a closed board stores its
// panel's height, which sets how many tiles the next one shows).
std::unique_ptr<TRoomStateForm> OpenBoard(benchmark::State& state, int rooms) {
  QFile::remove(WexoAppPath() + QStringLiteral("/GridIni/RoomState.ini"));
  auto board = std::make_unique<TRoomStateForm>(nullptr);
  board->resize(1600, 1000);
  board->show();
  if (!QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() == rooms; }, 60000)) {
    state.SkipWithError("the board's first refresh did not end");
    return nullptr;
  }
  board->Timer1->stop();
  board->tmrRoomCallColor->stop();
  return board;
}

// The window's part: datasets replaced, the tiles rebuilt and painted.
void BM_BoardApplyToWindow(benchmark::State& state) {
  const int rooms = ShopOf(state).RoomCount();
  const TKeepTask task = Recorded();
  auto board = OpenBoard(state, rooms);
  if (!board) return;
  int tiles = 0;
  size_t painted = 0;
  board->lvRoom->TakePaintedTiles();
  for (auto _ : state) {
    for (const auto& [id, value] : task.Messages) board->Data().Apply(id, value);
    board->RedrawRoomList();
    const QPixmap picture = board->lvRoom->viewport()->grab();
    tiles = board->lvRoom->Count();
    painted += board->lvRoom->TakePaintedTiles().size();
    benchmark::DoNotOptimize(picture.cacheKey());
  }
  state.counters["tiles"] = tiles;
  state.counters["tiles painted"] = benchmark::Counter(double(painted), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoardApplyToWindow)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// Two refreshes applied to a board in turns, the window painting the tiles
// whose face changed after each; with their times, each marks the lines at
// its own, as the window's refresh does.
void ApplyInTurns(benchmark::State& state, int rooms, const TKeepTask& a, const TKeepTask& b,
                  std::optional<std::pair<TDateTime, TDateTime>> times = std::nullopt) {
  auto board = OpenBoard(state, rooms);
  if (!board) return;
  QCoreApplication::processEvents();
  board->lvRoom->TakePaintedTiles();
  size_t painted = 0;
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    if (times) board->Data().MarkOptions.Now = odd ? times->first : times->second;
    for (const auto& [id, value] : (odd ? a : b).Messages) board->Data().Apply(id, value);
    board->RedrawRoomList();
    QCoreApplication::processEvents();
    painted += board->lvRoom->TakePaintedTiles().size();
  }
  state.counters["tiles painted"] = benchmark::Counter(double(painted), benchmark::Counter::kAvgIterations);
}

// The window's part after another workstation's write to one room (its
// extra state, which its tile shows): the messages of the refresh applied
// and the tiles whose face changed painted on the screen, the refreshes
// before and after the write taking turns.
void BM_BoardApplyAfterWrite(benchmark::State& state) {
  const int rooms = ShopOf(state).RoomCount();
  TDatabase& db = Shop().Database();
  const QString room = QStringLiteral("001-R108");  // in sight
  const TKeepTask plain = Recorded();
  db.Exec(QStringLiteral("UPDATE T_ROOM SET F_STATEPLUS = '维修' WHERE F_ID = ?"), {room});
  const TKeepTask written = Recorded();
  db.Exec(QStringLiteral("UPDATE T_ROOM SET F_STATEPLUS = NULL WHERE F_ID = ?"), {room});
  ApplyInTurns(state, rooms, written, plain);
}
BENCHMARK(BM_BoardApplyAfterWrite)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// The window's part of the next refresh with no write between: two
// refreshes recorded a minute apart, applied in turns (each carries its own
// time, so the time-bound messages differ), and the changed tiles painted.
void BM_BoardApplyNextRefresh(benchmark::State& state) {
  const int rooms = ShopOf(state).RoomCount();
  const TRoomBoardRefreshInput earlier = Shop().Input();
  TRoomBoardRefreshInput later = earlier;
  later.Now = later.Now.IncMinute(1);
  TKeepTask first, second;
  RunRoomBoardRefresh(first, earlier);
  RunRoomBoardRefresh(second, later);
  ApplyInTurns(state, rooms, second, first, std::pair{later.Now, earlier.Now});
}
BENCHMARK(BM_BoardApplyNextRefresh)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// The apply's floor: the same packets loaded into datasets, and the frames
// and texts of as many tiles as the window paints (those in its sight, or
// the one a write changed: the second argument) drawn into a picture.
void BM_BoardApplyFloor(benchmark::State& state) {
  const int rooms = ShopOf(state).RoomCount();
  int tiles = int(state.range(1));
  if (tiles == 0) {
    auto board = OpenBoard(state, rooms);
    if (!board) return;
    board->lvRoom->TakePaintedTiles();
    board->lvRoom->viewport()->repaint();
    tiles = int(board->lvRoom->TakePaintedTiles().size());
  }
  const TKeepTask task = Recorded();
  const TTileSettings settings;
  const TTileFonts& fonts = settings.FontsOf(TTileFontSet::CheckIn);
  QPixmap picture(1600, 1000);
  for (auto _ : state) {
    std::vector<std::unique_ptr<TClientDataSet>> loaded;
    for (const auto& [id, value] : task.Messages) {
      if (value.typeId() != QMetaType::QByteArray || value.toByteArray().isEmpty()) continue;
      loaded.push_back(std::make_unique<TClientDataSet>());
      ReplaceBoardData(loaded.back().get(), value.toByteArray());
    }
    QPainter p(&picture);
    const int perRow = 1600 / (settings.RoomWidth + 6);
    for (int i = 0; i < tiles; ++i) {
      const QRect box(6 + i % perRow * (settings.RoomWidth + 6), 6 + i / perRow % 10 * (settings.RoomHeight + 6),
                      settings.RoomWidth, settings.RoomHeight);
      QPainterPath path;
      path.addRoundedRect(QRectF(box.adjusted(3, 3, -3, -3)), 5, 5);
      p.fillPath(path, settings.RoomCheckInColor);
      p.setPen(QColor(0, 0, 0, 60));
      p.drawPath(path);
      const std::pair<const TTileFont*, QString> texts[] = {{&fonts.Number, QString::number(i + 1)},
                                                            {&fonts.Guest, QStringLiteral("2")},
                                                            {&fonts.State, QStringLiteral("使用中")},
                                                            {&fonts.Counter, QStringLiteral("45")}};
      int y = box.top() + 2;
      for (const auto& [font, text] : texts) {
        p.setFont(font->Font);
        p.setPen(font->Color);
        p.drawText(QPoint(box.left() + 10, y + p.fontMetrics().ascent()), text);
        y += p.fontMetrics().height();
      }
    }
    benchmark::DoNotOptimize(picture.cacheKey());
  }
  state.counters["tiles"] = tiles;
}
BENCHMARK(BM_BoardApplyFloor)->ArgsProduct({{100, 300, 1000}, {0, 1}})->Unit(benchmark::kMillisecond);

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
  // A window's asked-for paint comes with the next round of events, not
  // after a 5 ms timer.
  qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
