// The background service of a big shop: 300 rooms with open bills and 150
// technicians, every job switched on and due. The figure is the
// user-interface thread's longest stall while a run of passes goes on (the
// passes run on the service's thread; that thread makes the copies of the
// shared lists and takes the lines and messages back), beside the longest
// stall of the idle event loop in the same run.
#include "bench/bench_run.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/program/demo_shop.h"
#include "checkout/bill_session.h"
#include "checkout/prior_checkout_job.h"
#include "checkout/worker_goods_print_job.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "mainwindow/background_service.h"
#include "platform/client_data_set.h"
#include "roomboard/room_remind_jobs.h"
#include "rotation/technician_jobs.h"
#include "serverlink/cds_dssm.h"
#include "tests/support/proxy_fixture.h"

namespace {

constexpr int Rooms = 300;
// The first hundred of these serve the rooms; the other fifty have no technician line.
constexpr int Technicians = 150;

// Runs the event loop until aDone returns true and gives the longest gap between two ticks of a
// zero-interval timer. Such a timer fires whenever the loop comes round, so a gap shows how long
// the thread was held. Ticks at 2, 3 and 43 ms give 40.
double LongestStallMs(const std::function<bool()>& aDone) {
  QElapsedTimer clock;
  clock.start();
  // Counting starts before the timer does, so a delay ahead of the first tick is included. Time
  // spent inside aDone is part of the gaps too.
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

// Pads to four digits: Id("BA", 7) is BA0007 and Id("9", 7) is 90007. The prefixes keep the ids of
// the different tables apart.
QString Id(const char* aPrefix, int aNumber) {
  return QString::fromLatin1(aPrefix) + QStringLiteral("%1").arg(aNumber, 4, 10, QLatin1Char('0'));
}

// Rooms with an open bill each; a technician line per room: sent long ago
// and not started, at work, or ended; tea and calls waiting; leave begun.
void FillShop(TDatabase& db) {
  db.Exec(QStringLiteral("INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ISQUEUE, F_ORDERINDEX) VALUES ('BH', '足疗', 0, 1, 9)"));
  for (int i = 1; i <= Technicians; ++i) {
    db.Exec(QStringLiteral("INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_SEX, F_HEADSHIPID, F_STATE, F_SHOPID) "
                           "VALUES (?, ?, '技师', '女', 'BH', '正常', '001')"),
            {Id("BA", i), Id("9", i)});
    // Technicians 101 to 150 get worker state 1 and the first hundred get 2. The first hundred are
    // the ones the lines below are given to.
    db.Exec(QStringLiteral("INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_INDEX, F_STATE, "
                           "F_CURRENTINDEX, F_ORIGINALINDEX, F_NEXTINDEX, F_TRUNTIMES, F_WORKERSTATE, F_QUEUESTATE) "
                           "VALUES (?, '001', ?, 'BH', ?, 0, ?, ?, 0, 0, ?, 2)"),
            {Id("BQ", i), Id("BA", i), i, i, i, i > 100 ? 1 : 2});
  }
  for (int i = 1; i <= Rooms; ++i) {
    const QString room = Id("BR", i), bill = Id("BB", i), line = Id("BL", i);
    db.Exec(QStringLiteral("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_SHOPID, F_STATE) VALUES (?, ?, '001', '使用')"), {room, Id("8", i)});
    db.Exec(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_DATETIME) VALUES (?, '001', ?, '2024-05-10 18:00:00')"),
            {bill, room});
    // A hundred rooms of each kind. Kind 0 has neither start nor end time, kind 1 has a start,
    // kind 2 has both.
    const int kind = i % 3;  // 0 sent and late, 1 at work, 2 ended
    db.Exec(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_ENTERDATETIME, F_STARTDATETIME, F_ENDDATETIME) "
                           "VALUES (?, ?, 'D001', '2024-05-10 18:00:00', ?, ?)"),
            {line, bill, kind == 0 ? QVariant() : QVariant(QStringLiteral("2024-05-10 18:10:00")),
             kind == 2 ? QVariant(QStringLiteral("2024-05-10 19:00:00")) : QVariant()});
    // Three hundred lines are shared by a hundred technicians: rooms 1, 101 and 201 all go to
    // BA0001. Those rooms are of kinds 1, 2 and 0, so each of these technicians has one line of
    // each kind.
    db.Exec(QStringLiteral("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, F_ENTERDATETIME) "
                           "VALUES (?, ?, ?, 'BH', ?, '2024-05-10 18:00:00')"),
            {Id("BW", i), line, bill, Id("BA", (i - 1) % 100 + 1)});
    db.Exec(QStringLiteral("INSERT INTO T_TEABILL (F_ID, F_SHOPID, F_ROOMID, F_STARTDATETIME, F_STATE) VALUES (?, '001', ?, "
                           "'2024-05-10 18:00:00', 0)"),
            {Id("BT", i), room});
    db.Exec(QStringLiteral("INSERT INTO T_ROOMCALL (F_SHOPID, F_ROOMID, F_TYPE, F_STATE, F_DATETIME) VALUES ('001', ?, '1', 0, "
                           "'2024-05-10 18:00:00')"),
            {room});
  }
  db.Exec(QStringLiteral("INSERT INTO T_REMINDSCHEME (F_AUTOID, F_TYPE, F_INTERVALMINUTE, F_FIRSTMINUTE, F_MSGMASTERPLATE, "
                         "F_ROOMID, F_STATE, F_SHOPID) VALUES (990001, 0, 30, 20, '加茶水', '', 1, '001'), "
                         "(990002, 2, 15, 10, '请催单', '', 1, '001')"));
}

// The shared lists the jobs look names up in, as the base data fill them.
void FillLists(TDatabase& db, TCdsDSSM& m) {
  // Queries the database directly for just the columns named here, with no rule client in between.
  TPacketService packets(db);
  m.cdsRoom()->SetData(packets.Query(QStringLiteral("SELECT F_ID, F_SHOWID FROM T_ROOM")));
  m.cdsWorkerAllNatural()->SetData(packets.Query(QStringLiteral("SELECT F_ID, F_ARCHIVESID, F_NAME FROM T_WORKER")));
  // The alias fixes the spelling under which the card column reaches the dataset.
  m.cdsHandBrand()->SetData(packets.Query(QStringLiteral("SELECT F_ID, F_SHOWID, F_CARDID AS F_CardID FROM T_HANDBRAND")));
}

void BM_BackgroundServicePasses(benchmark::State& state) {
  TProxyFixture fixture(nullptr, 8);
  TDatabase& db = fixture.Server().Database();
  InitDemoShop(db, {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")});
  // Comes after the demo shop is set up and before FillLists, which copies rooms and workers out
  // of the tables filled here.
  FillShop(db);
  SetWexoAppPath(fixture.Folder());
  CurrentShopID = QStringLiteral("001");
  LoginUserName = QStringLiteral("admin");
  TCdsDSSM module;
  TBillSession bill;  // the open bill
  // The module is a local of this function, so the global is valid for this benchmark alone and is
  // cleared at its end.
  CdsDSSM = &module;
  FillLists(db, module);
  ShopParameter.WaitingTimeForAutoChangedWorker = 10;
  ShopParameter.XunLingRemindTimeOutMinutes = 5;
  ShopParameter.XunLingRoomCallTimeOutMinutes = 5;

  TModuleRegistry registry;
  // Registers each job's function under its name. The loop unpacks plain function pointers, all of
  // which take the job context.
  for (auto [name, work] : std::initializer_list<std::pair<const char16_t*, void (*)(TBackgroundJobContext&)>>{
           {u"自动退钟", &rotation::RunAutoChangedWorker},
           {u"自动播报", &rotation::RunAutoSpeak},
           {u"自动请假", &rotation::RunAutomaticLeave},
           {u"自动超时发送（茶水/呼叫）", &roomboard::RunSendXunling},
           {u"自动提醒", &roomboard::RunAutoRemind},
           {u"自动预结完成转结账", &checkout::RunPriorCheckoutJob},
           {u"自动打印技师核对单", &checkout::RunWorkerGoodsPrintJob}})
    registry.AddBackgroundJob({QString::fromUtf16(name), 0, 0, nullptr, nullptr, work});
  // All seeded times are at 18:00 to 19:00 on this day. The first run is at 20:10, so tea, calls
  // and late lines have waited far beyond the limits of 5, 10 and 20 minutes.
  TDateTime now = TDateTime::EncodeDateTime(2024, 5, 10, 20, 0, 0);
  // The service asks this lambda for the time and sees now by reference, so moving now makes jobs
  // due without waiting. It is moved between runs, when no pass is going on.
  TBackgroundService service(registry, nullptr, [&] { return now; }, {},
                             fixture.Folder() + QStringLiteral("/System.ini"));
  TBackgroundServiceOptions options;
  // Switches on each option by the service's own list of names, so the list is not repeated here.
  for (const QString& name : BackgroundServiceOptionNames()) options.Checked[name] = true;
  TBackgroundShopValues shop;
  shop.AutoSpeakInterval = 1;
  shop.XunLingRemindTimeOutMinutes = 5;
  shop.XunLingRoomCallTimeOutMinutes = 5;
  shop.TimeOutAutoSendInterval = 1;
  shop.IsRemindSchemeTea = true;
  service.Configure(options, shop);

  {
    QElapsedTimer t;
    t.start();
    // Making the copies is timed once by itself, as it is the part of a pass that falls on this
    // thread. The room check makes sure they were made from filled lists.
    auto copies = TBackgroundService::CurrentLookups();
    state.counters["copies_ms"] = double(t.nsecsElapsed()) / 1e6;
    if (copies->RoomShowID.size() < size_t(Rooms)) state.SkipWithError("the copies miss rooms");
  }
  QElapsedTimer idle;
  idle.start();
  // The baseline is taken before any pass has begun: one second of an idle loop, or 50 ms in a
  // smoke run.
  const double idleStall = LongestStallMs([&] { return idle.elapsed() > (BenchSmokeRun() ? 50 : 1000); });
  double stall = 0;
  int lines = 0;
  for (auto _ : state) {
    // Every job due; the leave job comes with the 60th pass.
    now = now.IncMinute(10);
    // Counts finished passes. One is begun below and 59 more from the callback, which returns true
    // once the sixtieth is over.
    int left = 60;
    service.BeginPass();
    // The callback begins a pass as soon as the last one ends. It runs between two ticks, so the
    // work of BeginPass on this thread counts towards the stall. The maximum is kept over all
    // runs.
    stall = std::max(stall, LongestStallMs([&] {
      if (service.InPass()) return false;
      if (--left <= 0) return true;
      service.BeginPass();
      return false;
    }));
    lines = int(service.LogLines().size());
  }
  // Guards against a meaningless figure: passes that did nothing would show a short stall as well.
  if (lines == 0) state.SkipWithError("the passes logged nothing");
  state.counters["longest_stall_ms"] = stall;
  state.counters["idle_longest_stall_ms"] = idleStall;
  // Cleared because module goes away when this function returns.
  CdsDSSM = nullptr;
}
// Three runs of sixty passes each. The reported time is that of a whole run; the figures of
// interest are the counters.
BENCHMARK(BM_BackgroundServicePasses)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3));

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication is built, which is when Qt picks its platform; a value from the
  // environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
