// The reservation window of a big shop: 300 rooms, 150 technicians and a
// day of 500 reservations (every fifth with two technicians). Opening the
// window until its list is shown; from there until both boards are drawn
// (the task's reads on loopback, the messages loaded, the cells made and
// painted offscreen); and the floors: the same packets loaded into
// datasets only.
#include "bench/bench_run.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <memory>

#include "bench/big_shop.h"
#include "platform/client_data_set.h"
#include "proxies/frontdesk/destine_rule_client.h"
#include "reception/destine_board_grid.h"
#include "reception/destine_boards.h"
#include "reception/destine_form.h"
#include "reception/destine_rules.h"

namespace {

constexpr int Reservations = 500;

// The day's reservations, added once to the big shop.
Destine::TWindow& Day() {
  static Destine::TWindow day = [] {
    bench::TBigShop& shop = bench::Shop();
    QString start, end;
    WorkerQueueDayTimes(start, end);
    const TDateTime now = TDateTime::Now();
    const Destine::TWindow window = Destine::DayWindow(now, now, start, end);
    TDatabase& db = shop.Database();
    const auto time = [&](TDateTime t) { return db.ToDb(Variant(t), TColumnKind::DateTime); };
    TWriteTransaction tx(db);
    int worker = 0;
    for (int i = 1; i <= Reservations; ++i) {
      const TDateTime at = window.Start.IncMinute(i % 600 + 10);
      const QString id = bench::Id("BD-", i);
      db.Exec(QStringLiteral("INSERT INTO T_DESTINE (F_ID, F_SHOPID, F_NAME, F_TELEPHONE, F_SURETEL, F_STATE, F_ROOMID, "
                             "F_STARTDATETIME, F_ENDDATETIME, F_DATETIME, F_USERID, F_ISCHECKED) VALUES (?, '001', ?, ?, ?, ?, ?, "
                             "?, ?, ?, '管理员', 0)"),
              {id, QStringLiteral("客人%1").arg(i), QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')),
               QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')), i % 10 == 0 ? QStringLiteral("取消") : QStringLiteral("正常"),
               bench::Id("001-RB", 20 + i % 280), time(at), time(at.IncMinute(30)), time(window.Start)});
      for (int k = 0; k < (i % 5 == 0 ? 2 : 1); ++k)
        db.Exec(QStringLiteral("INSERT INTO T_DESTINEWORKER (F_AUTOID, F_DESTINEID, F_WORKERID) VALUES (?, ?, ?)"),
                {800000 + ++worker, id, bench::Id("WB", 13 + (i + k) % (bench::Technicians - 13))});
    }
    tx.Commit();
    ShopParameter.IsUseWorkerQueue = true;
    return window;
  }();
  return day;
}

// Until the list is filled (the window's constructor reads and filters it).
void BM_DestineOpenList(benchmark::State& state) {
  Day();
  int rows = 0;
  for (auto _ : state) {
    auto form = std::make_unique<TDestineForm>(nullptr);
    form->SetID(QString());
    rows = form->Book().cdsOneDayDestine.RecordCount();
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_DestineOpenList)->Unit(benchmark::kMillisecond);

// From the window shown until both boards are drawn.
void BM_DestineBoardsDrawn(benchmark::State& state) {
  Day();
  int rooms = 0, workers = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<TDestineForm>(nullptr);
    form->SetID(QString());
    form->resize(1024, 768);
    state.ResumeTiming();
    form->show();
    if (!QTest::qWaitFor([&] { return !form->BoardsRefreshing() && form->grdRoom->Count() > 0; }, 60000)) {
      state.SkipWithError("the boards were not drawn");
      return;
    }
    const QPixmap picture = form->pgcBoards->grab();
    benchmark::DoNotOptimize(picture.cacheKey());
    rooms = form->grdRoom->Count();
    workers = form->grdWorker->Count();
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
  state.counters["rooms"] = rooms;
  state.counters["technicians"] = workers;
}
BENCHMARK(BM_DestineBoardsDrawn)->Unit(benchmark::kMillisecond);

// The window's part of the boards: one refresh's messages loaded, the cells
// made, both boards painted.
void BM_DestineBoardsApply(benchmark::State& state) {
  const Destine::TWindow day = Day();
  bench::TKeepTask task;
  TDestineBoards::RunRefreshData(task, day.StartText(), day.EndText(), true, QString(), QString());
  auto form = std::make_unique<TDestineForm>(nullptr);
  form->SetID(QString());
  form->resize(1024, 768);
  form->show();
  if (!QTest::qWaitFor([&] { return !form->BoardsRefreshing() && form->grdRoom->Count() > 0; }, 60000)) {
    state.SkipWithError("the boards were not drawn");
    return;
  }
  for (auto _ : state) {
    for (const auto& [id, value] : task.Messages) form->Boards().Take(id, value);
    const TDateTime now = TDateTime::Now();
    form->grdRoom->SetRooms(form->Boards().RoomCells(now));
    form->grdWorker->SetWorkers(form->Boards().WorkerCells(now));
    const QPixmap picture = form->pgcBoards->grab();
    benchmark::DoNotOptimize(picture.cacheKey());
  }
}
BENCHMARK(BM_DestineBoardsApply)->Unit(benchmark::kMillisecond);

// The floors: the list's packet, and the boards' packets, into datasets.
void BM_DestineListFloor(benchmark::State& state) {
  const Destine::TWindow day = Day();
  for (auto _ : state) {
    TClientDataSet ds;
    ds.SetData(TDestineRuleClient().GetOneDayAllDestineData(day.StartText(), day.EndText(), QStringLiteral("001")));
    benchmark::DoNotOptimize(ds.RecordCount());
  }
}
BENCHMARK(BM_DestineListFloor)->Unit(benchmark::kMillisecond);

void BM_DestineBoardsFloor(benchmark::State& state) {
  const Destine::TWindow day = Day();
  for (auto _ : state) {
    bench::TKeepTask task;
    TDestineBoards::RunRefreshData(task, day.StartText(), day.EndText(), true, QString(), QString());
    TDestineBoards boards;
    for (const auto& [id, value] : task.Messages) boards.Take(id, value);
    benchmark::DoNotOptimize(boards.cdsRoom.RecordCount() + boards.cdsWorker.RecordCount());
  }
}
BENCHMARK(BM_DestineBoardsFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
