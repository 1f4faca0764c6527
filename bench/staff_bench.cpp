// The roster's goal: a month's roster of 150 staff run from their templates,
// saved on loopback and shown in 考勤排班表, beside the floor of loading the
// same packets (workers, templates, shifts, the month's and last month's
// rows) into datasets. The PK board's goal: its refresh over the default
// eight days of a shop of 150 technicians in 10 teams with 20,000 scoring
// events, beside the floor of its three reads' SQL run on the database.
// The commission report's goal: a month of 150 technicians and 30,000
// lines from 查询 to the report, beside the floor of reading those lines.
#include "bench/bench_run.h"
#include "bench/read_rows.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

#include "admin/scripts/cal_cyc_money_rule.h"
#include "appserver/database.h"
#include "appserver/program/demo_history.h"
#include "appserver/packet_service.h"
#include "appserver/program/demo_shop.h"
#include "appserver/rules/server_now.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/staff/batch_dispose_option_rule_client.h"
#include "proxies/staff/dispose_rule_client.h"
#include "proxies/staff/pk_score_rule_client.h"
#include "proxies/staff/schedule_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "staff/batch_dispose_rule.h"
#include "staff/forms/dispose_form.h"
#include "staff/forms/pk_for_monitor_form.h"
#include "staff/forms/worker_deduct_detail_form.h"
#include "staff/pk_rules.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// Both the number of workers inserted and the number of grid rows that the shown month must have.
constexpr int Staff = 150;
// The fixed clock of the roster cases. It makes June 2024 the current month, which is why the
// floor asks for June's rows and for May's with its 31 days.
const TDateTime Now = TDateTime::EncodeDateTime(2024, 6, 10, 10, 0, 0);

// Holds the server and the shared datasets of the roster cases and points the program's globals
// (data module, folder, shop, login, clock, shop parameter) at them. The cases depend on these
// globals, so the shop must exist before a form or a roster run is started.
class TRosterShop {
 public:
  TRosterShop() : FFixture(nullptr, 8) {
    CdsDSSM = &FCds;
    SetWexoAppPath(FFixture.Folder());
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("admin");
    SetRoutineClock([] { return Now; });
    TDatabase& db = FFixture.Server().Database();
    db.Exec(QStringLiteral("INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ISQUEUE, F_ATTENDANCE) VALUES ('H1', '技师', 1, 1, 1)"));
    db.Exec(QStringLiteral("INSERT INTO T_SCHEDULE (F_ID, F_NAME, F_SHOPID) VALUES ('S1', '早班', '001'), "
                           "('S2', '晚班', '001'), ('S3', '休息', '001')"));
    // One template for each of three ways to roster: by a run of days (按天排班), by fixed weekdays
    // (按固定周几排班) and by fixed dates (按固定日期排班). The shift ids in the last column must exist in
    // T_SCHEDULE above.
    db.Exec(QStringLiteral(
        "INSERT INTO T_BATCHDISPOSEOPTION (F_ID, F_SHOPID, F_NAME, F_DISPOSETYPE, F_SCHEDULE) VALUES "
        "('T1', '001', '默认', '按天排班', 'S1:5:1,S3:2:2'), ('T2', '001', '周末', '按固定周几排班', 'S1:1:1,S3:6:2'), "
        "('T3', '001', '月中', '按固定日期排班', 'S1:1:1,S2:16:2')"));
    // Prepared once and run again for each worker with new values; the values are bound by
    // position, so the list in the loop must keep the order of the question marks.
    QSqlQuery q = db.Prepare(QStringLiteral(
        "INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_HEADSHIPID, F_STATE, F_SHOPID, F_DISPOSEOPTIONID) "
        "VALUES (?, ?, ?, 'H1', '正常', '001', ?)"));
    // The templates are dealt out in turn by 1 + i % 3: worker 001 gets T2, 002 gets T3, 003 gets
    // T1, which makes 50 workers for each template.
    for (int i = 1; i <= Staff; ++i) {
      const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
      for (const QVariant& v : {QVariant(QStringLiteral("A") + n), QVariant(n), QVariant(QStringLiteral(u"员工") + n),
                                QVariant(QStringLiteral("T%1").arg(1 + i % 3))})
        q.addBindValue(v);
      TDatabase::Exec(q);
    }
    db.ReleaseThreadConnection();
    // Read through the proxy into the shared dataset, so it must follow the inserts above or the
    // shifts would be missing from it.
    FCds.cdsSchedule()->SetData(TScheduleRuleClient().GetAll(CurrentShopID));
    TShopWorkerQueueParameter p;
    // With this switch on, opening TDisposeForm makes the roster by itself; the case that times
    // the run and the window together rests on it.
    p.IsAutoDisposeSchedule = true;
    ReplaceShopParameter(std::move(p));
  }
  // Clears the global pointer before the member FCds it points to is destroyed.
  ~TRosterShop() { CdsDSSM = nullptr; }
  // Empties the whole roster table, not one month of it, so that the next run has everything to
  // make again. A case that times the run must call it before each pass.
  void ClearMonth() {
    FFixture.Server().Database().Exec(QStringLiteral("DELETE FROM T_DISPOSE"));
    FFixture.Server().Database().ReleaseThreadConnection();
  }

 private:
  TProxyFixture FFixture;
  TCdsDSSM FCds;
};

// Built on the first call and then kept, so the cases share one server and one set of rows. The
// cases call it ahead of their timed loop, which keeps the set-up out of the figures.
TRosterShop& Shop() {
  static TRosterShop shop;
  return shop;
}

// The reads the window and the run make, loaded into datasets.
void BM_RosterPacketsFloor(benchmark::State& state) {
  // Called for its effect alone: it brings up the server and sets CurrentShopID, which the reads
  // below use.
  Shop();
  for (auto _ : state) {
    // Declared inside the loop so that each pass loads into new, empty datasets and also pays for
    // freeing them.
    TClientDataSet workers, rows, last, options, shifts, titles, blank;
    workers.SetData(TWorkerRuleClient().GetNeedAttendanceDataByShopID(CurrentShopID));
    options.SetData(TBatchDisposeOptionRuleClient().GetByShopID(CurrentShopID));
    shifts.SetData(TScheduleRuleClient().GetAll(CurrentShopID));
    titles.SetData(TBaseInfoRuleClient().GetAll(2, false, false));
    blank.SetData(TDisposeRuleClient().GetDispose());
    rows.SetData(TDisposeRuleClient().GetServerByMonth(TDateTime::EncodeDate(2024, 6, 1), CurrentShopID));
    last.SetData(TDisposeRuleClient().GetByLastMonthAndDay(QStringLiteral("2024-05-01"), QStringLiteral("31"),
                                                           CurrentShopID));
    benchmark::DoNotOptimize(workers.RecordCount() + rows.RecordCount());
  }
}
BENCHMARK(BM_RosterPacketsFloor)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));

// The month rostered, saved and shown: the window's opening runs the
// automatic roster of 150 staff and shows the month.
void BM_RosterMonthRunSavedAndShown(benchmark::State& state) {
  TRosterShop& shop = Shop();
  for (auto _ : state) {
    state.PauseTiming();
    shop.ClearMonth();
    state.ResumeTiming();
    // A new window for each pass, because the roster run is part of its opening. Its destruction
    // at the end of the pass is timed too.
    TDisposeForm form;
    // Lets the work that the opening put in the event queue run before the rows are counted.
    QApplication::processEvents();
    if (form.grid->model()->rowCount() != Staff) {
      state.SkipWithError("the month is not shown whole");
      break;
    }
  }
}
// A fixed count of passes, since each pass also has an untimed clearing that the library would not
// count when choosing a number by itself.
BENCHMARK(BM_RosterMonthRunSavedAndShown)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20));

// The parts: the run and its save alone, and the window opened on a
// month already rostered.
void BM_RosterRunAndSaveOnly(benchmark::State& state) {
  TRosterShop& shop = Shop();
  for (auto _ : state) {
    state.PauseTiming();
    shop.ClearMonth();
    state.ResumeTiming();
    benchmark::DoNotOptimize(ProcessWorkerDisposeByDate(TDateTime::EncodeDate(1999, 12, 30)));
  }
}
BENCHMARK(BM_RosterRunAndSaveOnly)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20));

// Expects June to be rostered already and clears nothing. It is therefore registered after
// BM_RosterRunThenShown, whose last pass leaves a full month behind; started alone on an empty
// table, its first window would have the roster to make as well.
void BM_RosterShownAlreadyRostered(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    TDisposeForm form;
    QApplication::processEvents();
    benchmark::DoNotOptimize(form.grid->model()->rowCount());
  }
}
void BM_RosterRunThenShown(benchmark::State& state) {
  TRosterShop& shop = Shop();
  for (auto _ : state) {
    state.PauseTiming();
    shop.ClearMonth();
    // The roster is made while the clock is paused, so the figure holds just the window, opened on
    // rows written a moment before.
    ProcessWorkerDisposeByDate(TDateTime::EncodeDate(1999, 12, 30));
    state.ResumeTiming();
    TDisposeForm form;
    QApplication::processEvents();
    benchmark::DoNotOptimize(form.grid->model()->rowCount());
  }
}
BENCHMARK(BM_RosterRunThenShown)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20));
BENCHMARK(BM_RosterShownAlreadyRostered)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20));

// ---- The PK board ----
//
// Runs after the roster's cases (its server is the last one made). The
// demo shop grown to 150 technicians in 10 teams, a rule for every item and
// clock kind and for every card type, and 68 days of bills: 60 before the
// board's period and its 8 days of about 20,000 scoring events.
const TDateTime PkNow = TDateTime::EncodeDateTime(2025, 3, 10, 12, 0, 0);

// The demo shop's technicians (queue job titles) grown to aTotal, inside the
// caller's write transaction.
void AddTechnicians(TDatabase& db, int aTotal) {
  // Counts the workers whose job title has F_ISQUEUE = 1. The query stands before its first row
  // until next() is called, so that call must precede value().
  QSqlQuery count = db.Exec(QStringLiteral("SELECT COUNT(*) FROM T_WORKER w JOIN T_HEADSHIP h ON h.F_ID = w.F_HEADSHIPID "
                                           "WHERE h.F_ISQUEUE = 1"),
                            {});
  count.next();
  // Starts at the number already there, so the shop is filled up to aTotal and not by aTotal: with
  // 12 present, i runs from 12 to 149 and adds 138. If there are enough, nothing is added.
  for (int i = count.value(0).toInt(); i < aTotal; ++i)
    db.Exec(QStringLiteral("INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_HEADSHIPID, F_STATE, F_SHOPID) "
                           "VALUES (?, ?, ?, 'D1', '正常', '001')"),
            {QStringLiteral("PKA%1").arg(i), QStringLiteral("P%1").arg(i), QStringLiteral(u"技师%1").arg(i)});
}


// Sets up the PK board's shop and keeps what its cases compare against: the period as text, the
// business day's limits, the teams and the number of scoring events. Its constructor points the
// same globals as TRosterShop at its own server and datasets, so roster cases must not follow it.
class TPkShop {
 public:
  TPkShop() : FFixture(nullptr, 8) {
    TDatabase& db = FFixture.Server().Database();
    // The server's clock and the program's are set to the same moment, so the period that the
    // board works out falls on the days that Grow fills.
    SetServerNow([] { return PkNow; });
    SetRoutineClock([] { return PkNow; });
    InitDemoShop(db, {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")});
    Grow(db);
    CdsDSSM = &FCds;
    SetWexoAppPath(FFixture.Folder());
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("admin");
    // The parameters are read from the shop just built, so this follows InitDemoShop and the
    // choice of CurrentShopID, and precedes the probe window that is asked for the business day.
    LoadSystemParameter();
    LoadShopParameter(CurrentShopID);
    // The business day as the board takes it.
    const TPKForMonitorForm probe;
    Start = QTime::fromString(probe.WorkerQueueStartTime(), QStringLiteral("HH:mm:ss"));
    End = QTime::fromString(probe.WorkerQueueEndTime(), QStringLiteral("HH:mm:ss"));
    // The period comes from the same fixed time and business day as the board's. The text format
    // below must equal the one in the board's start field, because BM_PkBoardRefresh compares the
    // two strings.
    const auto [from, to] = PkDefaultPeriod(PkNow.toQDateTime(), Start, End);
    From = from.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    To = to.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Read after Grow has replaced the teams, since the recalculation here and the one in
    // BM_PkBoardRecalc both work from this list.
    Teams.SetData(TBaseInfoRuleClient().GetAll(29, false, false));
    QString message;
    // Fills the teams' daily scores once, before any case runs, so that the totals read finds
    // rows.
    RecalcTeamDailyScore(From, To, CurrentShopID, Teams, Start, End, message);
    TClientDataSet events;
    events.SetData(TPKScoreRuleClient().GetPKScoreDetailData(From, To, CurrentShopID));
    // The expected number of events, read once through the proxy; the board must show exactly as
    // many.
    Events = events.RecordCount();
    db.ReleaseThreadConnection();
  }
  TDatabase& Db() { return FFixture.Server().Database(); }
  QString From, To;
  QTime Start, End;
  TClientDataSet Teams;
  int Events = 0;

 private:
  static void Grow(TDatabase& db) {
    // In a full run 68 days less a period of 8 leave 60 days of earlier bills; in a smoke run it
    // is one day of each.
    const int days = BenchSmokeRun() ? 2 : 68, period = BenchSmokeRun() ? 1 : 8;
    {
      // One transaction for all the small inserts, which spares a commit for each of them. The
      // block ends it before the history is generated.
      TWriteTransaction tx(db);
      AddTechnicians(db, 150);
      db.Exec(QStringLiteral("DELETE FROM T_TEAM"), {});
      for (int t = 1; t <= 10; ++t)
        db.Exec(QStringLiteral("INSERT INTO T_TEAM (F_ID, F_NAME, F_ORDERINDEX, F_AVAILABLE) VALUES (?, ?, ?, 1)"),
                {QStringLiteral("PK%1").arg(t), QStringLiteral(u"第%1队").arg(t), t});
      // The remainder is 0 to 9, so the ids run from PK1 to PK10 and match the teams inserted
      // above: rowid 23 gives PK4.
      db.Exec(QStringLiteral("UPDATE T_WORKER SET F_TEAMID = 'PK' || (1 + rowid % 10) WHERE F_HEADSHIPID IN "
                             "(SELECT F_ID FROM T_HEADSHIP WHERE F_ISQUEUE = 1)"),
              {});
      // The demo shop's own rules go first. A second rule for the same item and clock kind would
      // join to each line twice and double its events.
      db.Exec(QStringLiteral("DELETE FROM T_GOODSSCORERULE"), {});
      db.Exec(QStringLiteral("DELETE FROM T_SUPPLEMENTSCORERULE"), {});
      int n = 0;
      QSqlQuery goods = db.Exec(QStringLiteral("SELECT F_ID FROM T_GOODS"), {});
      QStringList ids;
      while (goods.next()) ids << goods.value(0).toString();
      // The values in braces are evaluated from left to right, so the score uses the n just
      // raised. As n grows by three for each item, each item scores 2 for 排钟, 3 for 点钟 and 1 for
      // 加钟.
      for (const QString& id : ids)
        for (const QString& clock : {QStringLiteral(u"排钟"), QStringLiteral(u"点钟"), QStringLiteral(u"加钟")})
          db.Exec(QStringLiteral("INSERT INTO T_GOODSSCORERULE (F_ID, F_SHOPID, F_GoodsID, F_ClockType, F_Score) "
                                 "VALUES (?, '001', ?, ?, ?)"),
                  {QStringLiteral("PKG%1").arg(++n), id, clock, 1 + n % 3});
      QSqlQuery cards = db.Exec(QStringLiteral("SELECT F_ID FROM T_CARDTYPE"), {});
      QStringList cardIds;
      while (cards.next()) cardIds << cards.value(0).toString();
      for (const QString& id : cardIds)
        db.Exec(QStringLiteral("INSERT INTO T_SUPPLEMENTSCORERULE (F_ID, F_SHOPID, F_CardTypeID, F_Score) VALUES (?, '001', ?, 10)"),
                {QStringLiteral("PKS%1").arg(++n), id});
      tx.Commit();
    }
    // Two runs that meet without a gap: the full run's first covers 60 days from 2025-01-02 to
    // 2025-03-02, the second the 8 days from 2025-03-03 to 2025-03-10, the day of PkNow.
    TDemoHistoryOptions o;
    o.firstDay = PkNow.DatePart().IncDay(1 - days);
    o.days = days - period;
    o.billsPerDay = BenchSmokeRun() ? 20 : 600;
    o.linesPerBill = 5;
    o.keyPrefix = QStringLiteral("PKH");
    GenerateDemoHistory(db, o);
    o.firstDay = PkNow.DatePart().IncDay(1 - period);
    o.days = period;
    // A prefix of its own keeps the second run's keys apart from the first's; the bills per day
    // and lines per bill carry over unchanged.
    o.keyPrefix = QStringLiteral("PKP");
    GenerateDemoHistory(db, o);
    // Run after all rows are in, so that the database plans its queries by the final table sizes.
    db.Exec(QStringLiteral("ANALYZE"), {});
  }

  TProxyFixture FFixture;
  TCdsDSSM FCds;
};

TPkShop& PkShop() {
  static TPkShop shop;
  return shop;
}

// The board's refresh: the events and the totals read, the chart and the
// podium built.
void BM_PkBoardRefresh(benchmark::State& state) {
  TPkShop& shop = PkShop();
  TPKForMonitorForm board;
  board.setWindowTitle(QStringLiteral(u"PK扩展屏"));
  board.show();
  QApplication::processEvents();
  // Makes sure before timing that the board took the same period and loaded the same events. The
  // test for zero matters because two empty results would also be equal.
  if (board.edtStart->text() != shop.From || board.Details().RecordCount() != shop.Events || shop.Events == 0) {
    state.SkipWithError("the board does not show the period's events");
    return;
  }
  for (auto _ : state) {
    // The timer's handler is called directly, so a pass is one refresh without the wait between
    // two ticks.
    board.Timer1Timer();
    benchmark::DoNotOptimize(board.Details().RecordCount());
  }
  state.counters["events"] = shop.Events;
}
BENCHMARK(BM_PkBoardRefresh)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(2.0));

// The three period reads through the proxies: the events, a day's window
// totals and the teams' totals.
void BM_PkBoardThreeReads(benchmark::State& state) {
  TPkShop& shop = PkShop();
  // Start and end are the same moment of the day before PkNow, which asks for the window of a
  // single business day; the cases use its first entry.
  const auto day = PkDayWindows(PkNow.toQDateTime().addDays(-1), PkNow.toQDateTime().addDays(-1), shop.Start, shop.End);
  for (auto _ : state) {
    TClientDataSet events, window, totals;
    events.SetData(TPKScoreRuleClient().GetPKScoreDetailData(shop.From, shop.To, CurrentShopID));
    window.SetData(TPKScoreRuleClient().GetScoreToTeamPkTable(day[0].first, day[0].second, CurrentShopID));
    totals.SetData(TPKScoreRuleClient().GetTeamTotalScore(shop.From, shop.To, CurrentShopID));
    benchmark::DoNotOptimize(events.RecordCount() + window.RecordCount() + totals.RecordCount());
  }
}
BENCHMARK(BM_PkBoardThreeReads)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(2.0));

// "重新计算" over the period: a window read per business day, a number per
// daily row and the save.
void BM_PkBoardRecalc(benchmark::State& state) {
  TPkShop& shop = PkShop();
  for (auto _ : state) {
    QString message;
    // Each pass recalculates the same period, and the first failure ends the case so that a run
    // cut short is not taken for a fast one.
    if (!RecalcTeamDailyScore(shop.From, shop.To, CurrentShopID, shop.Teams, shop.Start, shop.End, message)) {
      state.SkipWithError("the recalculation failed");
      break;
    }
  }
}
BENCHMARK(BM_PkBoardRecalc)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(2.0));

// The floor: the reads' statements run on the database, every column of
// every row read.
void BM_PkBoardReadsFloor(benchmark::State& state) {
  TPkShop& shop = PkShop();
  TDatabase& db = shop.Db();
  // Turns the period's text into the form in which the database stores times, so that the
  // comparisons in the statements hold.
  const auto time = [&](const QString& t) { return db.ToDb(Variant(TDateTime::StrToDateTime(t)), TColumnKind::DateTime); };
  const QVariant from = time(shop.From), to = time(shop.To);
  // A row for each worker on each line that has a rule. Added time wins over a named worker, so a
  // line with both marks counts as 加钟. The score is multiplied by the amount, a missing amount
  // counting as 1: a rule of 3 on an amount of 2 gives 6. The end of the period is excluded.
  const QString lines = QStringLiteral(
      "SELECT co.F_CHECKOUTDATETIME, cw.F_WORKERID, wk.F_ID, wk.F_NAME, wk.F_TEAMID, sr.F_ClockType, c.F_GOODSID, "
      "co.F_SHOPID, sr.F_Score * COALESCE(c.F_AMOUNT, 1) FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID "
      "JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID "
      "JOIN T_WORKER wk ON wk.F_ARCHIVESID = cw.F_WORKERID JOIN T_GOODSSCORERULE sr ON sr.F_GoodsID = c.F_GOODSID "
      "AND sr.F_ClockType = CASE WHEN cw.F_ISADDCLOCK <> 0 THEN '加钟' WHEN cw.F_ISNAMED <> 0 THEN '点钟' ELSE '排钟' END "
      "WHERE co.F_SHOPID = '001' AND co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME < ?");
  // The recharge's own card type decides the rule; if it is null or empty, the client's card type
  // is used. The left join keeps recharges that have no client row but do name a card type.
  const QString recharges = QStringLiteral(
      "SELECT s.F_DATETIME, sw.F_WORKERID, wk.F_ID, wk.F_NAME, wk.F_TEAMID, s.F_SHOPID, ssr.F_Score FROM T_SUPPLEMENT s "
      "JOIN T_SUPPLEMENTWORKER sw ON sw.F_SUPPLEMENTID = s.F_ID JOIN T_WORKER wk ON wk.F_ARCHIVESID = sw.F_WORKERID "
      "LEFT JOIN T_CLIENT cl ON cl.F_ID = s.F_CLIENTID JOIN T_SUPPLEMENTSCORERULE ssr "
      "ON ssr.F_CardTypeID = COALESCE(NULLIF(s.F_CARDTYPEID, ''), cl.F_CARDTYPEID) "
      "WHERE s.F_SHOPID = '001' AND s.F_DATETIME >= ? AND s.F_DATETIME < ?");
  // Unlike the two statements above, this one includes both ends, as it compares whole days and
  // not moments.
  const QString totals = QStringLiteral(
      "SELECT MAX(F_TEAMNAME), SUM(F_TotalScore) FROM T_TEAMDAILYSCORE WHERE F_ShopID = '001' AND F_Date >= ? AND F_Date <= ? "
      "GROUP BY F_TEAMID ORDER BY 2 DESC");
  const auto day = PkDayWindows(PkNow.toQDateTime().addDays(-1), PkNow.toQDateTime().addDays(-1), shop.Start, shop.End);
  const QVariant dayFrom = time(day[0].first), dayTo = time(day[0].second);
  int64_t events = 0;
  for (auto _ : state) {
    // Lines and recharges are two statements here, and their sum is the number of scoring events.
    events = ReadRows(db, lines, {from, to}) + ReadRows(db, recharges, {from, to});
    benchmark::DoNotOptimize(ReadRows(db, lines, {dayFrom, dayTo}) + ReadRows(db, recharges, {dayFrom, dayTo}));
    // The bounds are cut to midnight: a start of 08:00 on the first day would otherwise leave out
    // a daily row dated 00:00 of that day.
    benchmark::DoNotOptimize(ReadRows(db, totals, {time(shop.From.left(10) + QStringLiteral(" 00:00:00")),
                                                    time(shop.To.left(10) + QStringLiteral(" 00:00:00"))}));
  }
  state.counters["events"] = double(events);
  db.ReleaseThreadConnection();
}
BENCHMARK(BM_PkBoardReadsFloor)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(2.0));

// ---- The commission report of a month ----
//
// The demo shop grown to 150 technicians and a month of 200 bills a day of
// 5 lines (30,000 lines); "员工业绩分类统计" queried over that month, from
// 查询 to the filled report, beside the floor of reading the month's lines
// with their technicians on the database.
const TDateTime DeductNow = TDateTime::EncodeDateTime(2025, 5, 2, 12, 0, 0);

// Sets up the commission report's shop and takes over the same globals as the shops above. The
// clock stands on 2 May 2025, just after the month that the report covers.
class TDeductShop {
 public:
  TDeductShop() : FFixture(nullptr, 8) {
    TDatabase& db = FFixture.Server().Database();
    SetServerNow([] { return DeductNow; });
    SetRoutineClock([] { return DeductNow; });
    InitDemoShop(db, {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")});
    {
      TWriteTransaction tx(db);
      AddTechnicians(db, 150);
      tx.Commit();
    }
    TDemoHistoryOptions o;
    o.firstDay = TDateTime::EncodeDate(2025, 4, 1);
    // In a full run 30 days of 200 bills with 5 lines make 30,000 lines; in a smoke run 2 days of
    // 20 bills make 200.
    o.days = BenchSmokeRun() ? 2 : 30;
    o.billsPerDay = BenchSmokeRun() ? 20 : 200;
    o.linesPerBill = 5;
    o.keyPrefix = QStringLiteral("CMH");
    Lines = GenerateDemoHistory(db, o).lines;
    db.Exec(QStringLiteral("ANALYZE"), {});
    CdsDSSM = &FCds;
    SetWexoAppPath(FFixture.Folder());
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("admin");
    UserPopedom = QString(300, u'6');
    LoadSystemParameter();
    LoadShopParameter(CurrentShopID);
    TModuleRegistry host;
    RegisterScriptHostModule(host);
    // The script runner is registered in a local registry first and then put into the program's
    // own, where code outside this class can look it up.
    ModuleRegistry().Refill<TCalMoneyScript>(host.Find<TCalMoneyScript>());
    // Fills the shared datasets straight from the database, without the proxies. It must come
    // after AddTechnicians, or the worker list would lack the added technicians.
    TPacketService packets(db);
    FCds.cdsShop()->SetData(packets.Query(QStringLiteral("SELECT * FROM T_SHOP")));
    FCds.cdsGoodsType1()->SetData(
        packets.Query(QStringLiteral("SELECT * FROM T_GOODSTYPE1 WHERE F_ID LIKE 'D%' ORDER BY F_ORDERINDEX")));
    FCds.cdsWorkerAllNatural()->SetData(packets.Query(QStringLiteral("SELECT * FROM T_WORKER")));
    // QFile::copy does not create folders, so the report's folder is made first, inside the
    // fixture's own folder set above.
    QDir().mkpath(WexoAppPath() + QStringLiteral("/Report/业绩分类"));
    QFile::copy(TestReportDir() + QStringLiteral("/业绩分类/业绩分类.frf"),
                WexoAppPath() + QStringLiteral("/Report/业绩分类/业绩分类.frf"));
    db.ReleaseThreadConnection();
  }
  TDatabase& Db() { return FFixture.Server().Database(); }
  int Lines = 0;

 private:
  TProxyFixture FFixture;
  TCdsDSSM FCds;
};

TDeductShop& DeductShop() {
  static TDeductShop shop;
  return shop;
}

void BM_CommissionMonth(benchmark::State& state) {
  TDeductShop& shop = DeductShop();
  TWorkerDeductDetailForm form;
  form.show();
  // Waits while the event loop keeps turning, since the window goes on loading after show(). The
  // shop list below is used once that has ended.
  if (!QTest::qWaitFor([&] { return !form.Loading(); }, 60000)) {
    state.SkipWithError("the window did not load");
    return;
  }
  // Checks shop 001 and unchecks every other, whatever the window had chosen when it loaded.
  for (int i = 0; i < form.cxccbShop->ItemCount(); ++i) form.cxccbShop->SetChecked(i, form.cxccbShop->ShortDescription(i) == u"001");
  // The same bounds as in BM_CommissionMonthLinesFloor; change both together, or the report and
  // its floor cover different lines.
  form.dbdtehStart->setDateTime(QDateTime(QDate(2025, 4, 1), QTime(8, 0)));
  form.dbdtehEnd->setDateTime(QDateTime(QDate(2025, 5, 1), QTime(2, 0)));
  int rows = 0;
  for (auto _ : state) {
    form.StartReportQuery();
    // StartReportQuery can return before the report is there, so a pass lasts until Loading() is
    // false again, at most 60 seconds.
    if (!QTest::qWaitFor([&] { return !form.Loading(); }, 60000)) {
      state.SkipWithError("the query did not end");
      break;
    }
    rows = form.Rows().RecordCount();
  }
  // An empty report would give a good time for no work, so it fails the case.
  if (rows == 0) state.SkipWithError("the report has no rows");
  state.counters["lines"] = shop.Lines;
  state.counters["rows"] = rows;
}
BENCHMARK(BM_CommissionMonth)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(5));

// The floor: the month's lines with their technicians (item, amount, sum,
// worker, clock kind, money and commission) read on the database.
void BM_CommissionMonthLinesFloor(benchmark::State& state) {
  TDeductShop& shop = DeductShop();
  TDatabase& db = shop.Db();
  // Converted once, outside the loop, so that the timed part is the statement and the reading of
  // its rows.
  const QVariant from = db.ToDb(Variant(TDateTime::EncodeDateTime(2025, 4, 1, 8, 0, 0)), TColumnKind::DateTime);
  const QVariant to = db.ToDb(Variant(TDateTime::EncodeDateTime(2025, 5, 1, 2, 0, 0)), TColumnKind::DateTime);
  int64_t n = 0;
  for (auto _ : state)
    n = ReadRows(db,
                  QStringLiteral("SELECT c.F_ID, c.F_GOODSID, c.F_AMOUNT, c.F_GATHERINGSUM, cw.F_WORKERID, cw.F_ISNAMED, cw.F_ISADDCLOCK, "
                                 "cw.F_MONEY, cw.F_DEDUCT FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID "
                                 "JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID "
                                 "WHERE co.F_SHOPID = '001' AND co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME < ?"),
                  {from, to});
  state.counters["rows"] = double(n);
  db.ReleaseThreadConnection();
}
BENCHMARK(BM_CommissionMonthLinesFloor)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(5));

}  // namespace

int main(int argc, char** argv) {
  // Must be set before QApplication is constructed, which is when Qt picks its platform. A value
  // already in the environment is kept, so the windows can still be watched on a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Must exist before any window; the shops and forms are made later, when RunBenchmarks reaches
  // their cases.
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
