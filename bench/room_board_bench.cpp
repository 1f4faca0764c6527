// The room board of a big shop: 300 rooms, 300 hand tags, 150 technicians
// and 200 open bills (the demo shop grown). The whole refresh (the server's
// reads on loopback and every message loaded into the board's data), the
// window's part (the messages applied, the tiles rebuilt and painted
// offscreen), and the floor: the same packets loaded into datasets only;
// and the rotation panel of those technicians laid out and painted.
#include "bench/bench_run.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <memory>

#include "appserver/database.h"
#include "appserver/program/demo_shop.h"
#include "appserver/rules/roomboard/room_board_rules.h"
#include "foundation/app_path.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "roomboard/room_board_data.h"
#include "roomboard/room_board_refresh.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_tile_list.h"
#include "roomboard/rotation_grid.h"
#include "roomboard/rotation_panel_layout.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "tests/support/proxy_fixture.h"

namespace {

constexpr int Rooms = 300, Tags = 300, Technicians = 150, Bills = 200;

class TKeepTask : public TTaskContext {
 public:
  std::vector<std::pair<int, QVariant>> Messages;
  void Comm(int aId, const QVariant& aValue) override { Messages.emplace_back(aId, aValue); }
  bool Terminated() const override { return false; }
  QString Name() const override { return QStringLiteral("LoadDataSource"); }
};

QString Id(const char* aPrefix, int aNumber) { return QString::fromLatin1(aPrefix) + QString::number(aNumber).rightJustified(4, u'0'); }

// The demo shop grown to the sizes above, its base data downloaded.
class TBigShop {
 public:
  TDatabase& Database() { return FFixture.Server().Database(); }
  TBigShop() : FFixture(nullptr, 8) {
    TDatabase& db = FFixture.Server().Database();
    InitDemoShop(db, {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")});
    Grow(db);
    BaseDSSM = &FBase;
    CdsDSSM = &FCds;
    SetWexoAppPath(FFixture.Folder());
    CurrentShopID = QStringLiteral("001");
    DefaultShopList = QStringLiteral("'001'");
    LoginUserName = QStringLiteral("管理员");
    UserPopedom = QString(400, u'6');
    LoadSystemParameter();
    LoadShopParameter(CurrentShopID);
    TGetLocalDataForm form;
    form.GetData();
  }

  TRoomBoardRefreshInput Input() const {
    TRoomBoardRefreshInput in;
    in.Kind = TRoomBoardKind::Plain;
    in.ShopId = in.SelectorShopId = in.WorkstationShopId = QStringLiteral("001");
    in.BusinessStartTime = QStringLiteral("08:00:00");
    in.BusinessEndTime = QStringLiteral("02:00:00");
    in.HasRight231 = true;
    in.Shop = ShopParameterCopy();
    in.Shop.IsUseWorkerQueue = in.Shop.IsUseTeaBill = true;
    in.Now = TDateTime::Now();
    return in;
  }

 private:
  static QVariant Text(const QString& aText) { return aText; }
  static int Count(TDatabase& aDb, const char* aSql) {
    return aDb.Scalar(QString::fromLatin1(aSql)).toInt();
  }
  static void Grow(TDatabase& db) {
    const QString type = db.Scalar(QStringLiteral("SELECT F_ID FROM T_ROOMTYPE ORDER BY F_ID")).toString();
    const QString goods =
        db.Scalar(QStringLiteral("SELECT F_ID FROM T_GOODS WHERE F_STARTTIMES > 0 ORDER BY F_ID")).toString();
    const QString title = db.Scalar(QStringLiteral("SELECT F_HEADSHIPID FROM T_WORKERQUEUE ORDER BY F_ID")).toString();
    const TDateTime now = TDateTime::Now();
    const auto time = [&](int aMinutesAgo) { return db.ToDb(Variant(now.IncMinute(-aMinutesAgo)), TColumnKind::DateTime); };
    TWriteTransaction tx(db);
    for (int i = Count(db, "SELECT COUNT(*) FROM T_ROOM") + 1; i <= Rooms; ++i)
      db.Exec(QStringLiteral("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_ROOMTYPEID, F_STATE, F_AMOUNT, F_CHECKINAMOUNT, "
                             "F_SHOPID, F_FLOORAUTOID, F_ISCHARGE, F_ISTAKE, F_ISAUDIOMUTING) "
                             "VALUES (?, ?, ?, '空闲', 2, 0, '001', ?, 0, 0, 0)"),
              {Id("001-RB", i), Id("B", i), type, 900001 + i % 3});
    for (int i = Count(db, "SELECT COUNT(*) FROM T_HANDBRAND") + 1; i <= Tags; ++i)
      db.Exec(QStringLiteral("INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_STATE, F_HANDBRANDTYPEID, F_ISHIDE, "
                             "F_ACTIVATED) VALUES (?, ?, '001', '空闲', '001-DH1', 0, 1)"),
              {Id("001-HB", i), Id("T", i)});
    for (int i = Count(db, "SELECT COUNT(*) FROM T_WORKER") + 1; i <= Technicians; ++i) {
      const QString archives = Id("WB", i);
      db.Exec(QStringLiteral("INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_SEX, F_HEADSHIPID, F_STATE, F_SHOPID, "
                             "F_INDEX, F_HEADSHIPTRAIT, F_ISDEDUCTENABLE) VALUES (?, ?, ?, ?, ?, '正常', '001', ?, 0, 1)"),
              {archives, QString::number(100 + i), QStringLiteral("技师%1").arg(i), i % 2 ? QStringLiteral("男") : QStringLiteral("女"),
               title, i});
      db.Exec(QStringLiteral("INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_INDEX, F_STATE, "
                             "F_ISOVERTIME, F_CURRENTINDEX, F_ORIGINALINDEX, F_NEXTINDEX, F_WORKERSTATE, F_QUEUESTATE) "
                             "VALUES (?, '001', ?, ?, ?, 0, 0, ?, ?, ?, 1, 2)"),
              {Id("001-QB", i), archives, title, i, i, i, i});
    }
    // Open bills on free rooms and tags, two lines each with a technician.
    const int open = Count(db, "SELECT COUNT(*) FROM T_RECEIVE WHERE F_CHECKOUTID IS NULL OR F_CHECKOUTID = ''");
    for (int i = 1; i <= Bills - open; ++i) {
      const bool room = i % 2;
      const QString bill = Id("B-R", i);
      db.Exec(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_HANDBRANDID, F_STATE, F_DATETIME, "
                             "F_PERSONAMOUNT, F_MALEAMOUNT, F_ISPRIORCHECKOUT, F_ISLOCKING) "
                             "VALUES (?, '001', ?, ?, '未结账', ?, 2, 1, 0, 0)"),
              {bill, room ? Text(Id("001-RB", 20 + i)) : QVariant(), room ? QVariant() : Text(Id("001-HB", 30 + i)),
               time(30 + i % 40)});
      for (int l = 0; l < 2; ++l) {
        const QString line = Id("B-C", i * 2 + l);
        db.Exec(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STATE, F_STARTDATETIME, "
                               "F_ENTERDATETIME, F_PRICE, F_AMOUNT, F_DELAY, F_USERID) "
                               "VALUES (?, ?, ?, '未结账', ?, ?, 100, 1, 0, '收银员')"),
                {line, bill, goods, l ? QVariant() : time(20 + i % 30), time(35)});
        db.Exec(QStringLiteral("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, "
                               "F_ISNAMED, F_ENTERDATETIME) VALUES (?, ?, ?, ?, ?, 0, ?)"),
                {Id("B-W", i * 2 + l), line, bill, title, Id("WB", 1 + (i * 2 + l) % Technicians), time(33)});
      }
    }
    tx.Commit();
  }

  TProxyFixture FFixture;
  TBaseDSSM FBase;
  TCdsDSSM FCds;
};

TBigShop& Shop() {
  static TBigShop shop;
  return shop;
}

void ApplyAll(TRoomBoardData& aData, const TKeepTask& aTask) {
  for (const auto& [id, value] : aTask.Messages) aData.Apply(id, value);
}

// The server's reads on loopback and every message loaded.
void BM_BoardRefresh(benchmark::State& state) {
  const TRoomBoardRefreshInput in = Shop().Input();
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
BENCHMARK(BM_BoardRefresh)->Unit(benchmark::kMillisecond);

// The same after a write that no rule followed with a new snapshot (a room's
// remark straight into the database): the refresh builds it once.
void BM_BoardRefreshAfterWrite(benchmark::State& state) {
  const TRoomBoardRefreshInput in = Shop().Input();
  TDatabase& db = Shop().Database();
  const uint64_t builds = RoomSnapshotBuilds();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    db.Exec(QStringLiteral("UPDATE T_ROOM SET F_REMARK = ? WHERE F_ID = ?"), {QString::number(++n), Id("001-RB", 300)});
    state.ResumeTiming();
    TKeepTask task;
    RunRoomBoardRefresh(task, in);
    TRoomBoardData data(TRoomBoardKind::Plain);
    data.MarkOptions.Now = in.Now;
    ApplyAll(data, task);
  }
  state.counters["builds"] = benchmark::Counter(double(RoomSnapshotBuilds() - builds), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoardRefreshAfterWrite)->Unit(benchmark::kMillisecond);

// One refresh's messages, kept.
const TKeepTask& Recorded() {
  static const TKeepTask task = [] {
    TKeepTask t;
    RunRoomBoardRefresh(t, Shop().Input());
    return t;
  }();
  return task;
}

// The window's part: datasets replaced, the tiles rebuilt and painted.
void BM_BoardApplyToWindow(benchmark::State& state) {
  Shop();
  const TKeepTask& task = Recorded();
  auto board = std::make_unique<TRoomStateForm>(nullptr);
  board->resize(1600, 1000);
  board->show();
  if (!QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() == Rooms; }, 60000)) {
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
BENCHMARK(BM_BoardApplyToWindow)->Unit(benchmark::kMillisecond);

// The floor: the same packets into datasets, nothing else.
void BM_BoardPacketsFloor(benchmark::State& state) {
  Shop();
  const TKeepTask& task = Recorded();
  for (auto _ : state) {
    for (const auto& [id, value] : task.Messages) {
      if (value.typeId() != QMetaType::QByteArray || value.toByteArray().isEmpty()) continue;
      TClientDataSet ds;
      ReplaceBoardData(&ds, value.toByteArray());
      benchmark::DoNotOptimize(ds.RecordCount());
    }
  }
}
BENCHMARK(BM_BoardPacketsFloor)->Unit(benchmark::kMillisecond);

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
