// The report windows over a year of a busy shop (bench/reports_year.h) on
// the in-process server over loopback:
// a day's hand-over with every read of its task loaded, a month's
// technician totals (kind 2), staff performance journal, consumption
// detail, goods sales (detail and ranking) and the takings journal to the
// first screen; each beside the floor of the same queries' SQL run
// directly on the database. A row of the tables at the end a benchmark; the
// bodies in bench/report_cases.h.
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <cmath>
#include <memory>

#include "appserver/database.h"
#include "appserver/program/demo_history.h"
#include "appserver/program/demo_shop.h"
#include "appserver/rule_registry.h"
#include "appserver/server_rule.h"
#include "bench/report_cases.h"
#include "bench/reports_year.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "proxies/members/business_report_rule_client.h"
#include "proxies/members/supplement_rule_client.h"
#include "proxies/staff/minister_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "reports/worker_sale_report_form.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "tests/support/proxy_fixture.h"

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

using namespace reports_year;
using namespace report_cases;

bool Idle(TWorkerSaleReporTForm& w) {
  return QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 60000);
}

// The cashier's hand-over of one business day: from 刷新 to the report
// shown (every read of the task loaded).
void HandOverDay(benchmark::State& state) {
  Shop();
  TWorkerSaleReporTForm w;
  w.SetPrintModal(cHandOverReport);
  if (!Idle(w)) state.SkipWithError("the first load did not end");
  SetPeriod(w, {DayStart, DayEnd});
  for (auto _ : state) {
    w.bbtnRefsh->click();
    if (!Idle(w)) {
      state.SkipWithError("the hand-over did not end");
      break;
    }
  }
  w.cdsMain()->First();
  if (w.cdsMain()->RecordCount() == 0)
    state.SkipWithError(("no takings: " + w.ShopList() + u' ' + w.dblcehUser->currentText() + u' ' +
                         w.dbdtehStart->text() + u' ' + QString::number(w.cdsMain()->Active()))
                            .toStdString()
                            .c_str());
  state.counters["rows"] = w.cdsMain()->RecordCount();
}

// The floor: the statements of the hand-over's reads run directly.
void HandOverDayFloor(benchmark::State& state) {
  Shop();
  const QVariantList day{Time(DayStart), Time(DayEnd), Q("001"), Q("收银员")};
  const QString checkouts = QStringLiteral("co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND co.F_SHOPID = ? AND co.F_USERID = ?");
  const QString recharges = QStringLiteral("F_DATETIME >= ? AND F_DATETIME <= ? AND F_SHOPID = ? AND F_USERID = ?");
  const QStringList statements{
      QStringLiteral("SELECT co.F_ID, co.F_SHOPID, co.F_CHECKOUTDATETIME, co.F_CONSUME, co.F_REBATEMONEY, co.F_TICKET, "
                     "co.F_ODDMENT, co.F_GATHERINGSUM, co.F_EARNEST FROM T_CHECKOUT co WHERE ") + checkouts,
      QStringLiteral("SELECT p.F_CHECKOUTID, p.F_TYPE, p.F_GATHERING FROM T_CHECKOUTPAYMENT p JOIN T_CHECKOUT co ON "
                     "co.F_ID = p.F_CHECKOUTID WHERE ") + checkouts,
      QStringLiteral("SELECT r.F_CHECKOUTID, c.F_GATHERINGSUM, c.F_OLDSUM, COALESCE(g.F_TIMEKEEPING, 0), c.F_ISTIME, "
                     "c.F_ISPRESENT FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c "
                     "ON c.F_RECEIVEID = r.F_ID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID WHERE ") + checkouts,
      QStringLiteral("SELECT r.F_CHECKOUTID, COALESCE(r.F_PERSONAMOUNT, 1) FROM T_RECEIVE r JOIN T_CHECKOUT co ON "
                     "co.F_ID = r.F_CHECKOUTID WHERE ") + checkouts,
      QStringLiteral("SELECT F_SHOPID, F_DATETIME, F_MONEY, F_FACTMONEY, F_PAYMENT FROM T_SUPPLEMENT WHERE ") + recharges,
      QStringLiteral("SELECT COALESCE(t1.F_NAME, ''), c.F_AMOUNT, c.F_GATHERINGSUM FROM T_CHECKOUT co JOIN T_RECEIVE r "
                     "ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID LEFT JOIN T_GOODS g ON "
                     "g.F_ID = c.F_GOODSID LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID WHERE ") + checkouts,
      QStringLiteral("SELECT F_ID, F_DATETIME, F_CLIENTID, F_USERID, F_MONEY, F_FACTMONEY, F_SUPPLEMENTTYPE, F_PAYMENT, "
                     "F_SHOPID FROM T_SUPPLEMENT WHERE ") + recharges,
      QStringLiteral("SELECT r.F_ID, r.F_ROOMID, r.F_HANDBRANDID, r.F_CHECKOUTID, r.F_PERSONAMOUNT, co.F_CHECKOUTDATETIME, "
                     "co.F_USERID FROM T_RECEIVE r JOIN T_CHECKOUT co ON co.F_ID = r.F_CHECKOUTID WHERE ") + checkouts,
      QStringLiteral("SELECT c.F_GOODSID, g.F_NAME, c.F_AMOUNT, c.F_GATHERINGSUM FROM T_CHECKOUT co JOIN T_RECEIVE r ON "
                     "r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID JOIN T_GOODS g ON "
                     "g.F_ID = c.F_GOODSID WHERE COALESCE(g.F_TIMEKEEPING, 0) = 0 AND ") + checkouts,
      QStringLiteral("SELECT t.F_ID, t.F_TYPE, t.F_MONEY, co.F_ID FROM T_TICKET t JOIN T_CHECKOUT co ON "
                     "co.F_ID = t.F_CHECKOUTID WHERE ") + checkouts,
  };
  Floor(state, [&] {
    int64_t rows = 0;
    for (const QString& s : statements) rows += ReadAll(s, day);
    return rows;
  });
}

// Technician totals (kind 2), 刷新 to the grid with its footers.
const TWindow<TWorkerSaleReporTForm> WorkerTotals{
    [](TWorkerSaleReporTForm& w) { w.bbtnRefsh->click(); }, nullptr,
    [](TWorkerSaleReporTForm& w) { return w.cdsMain(); }, "no technicians",
    [](TWorkerSaleReporTForm& w, const TSpan& span) {
      w.SetPrintModal(cTotalReport);
      SetPeriod(w, span);
    }};

// The floor of the technician totals: the statements of the three
// performance reads (the day sums and the lines of the period's ends by
// technician and business day), the recharges by seller and the
// satisfaction lines, run directly.
int64_t WorkerTotalsRows(TDatabase& db, const char* aStart, const char* aEnd) {
  const report_rows::TBusinessDay day(Q("10:00:00"), Q("02:00:00"));
  const report_rows::TPeriod period{TDateTime::StrToDateTime(Q(aStart)), TDateTime::StrToDateTime(Q(aEnd))};
  int64_t rows = 0;
  for (const char* kind : {"s.F_SERVICE = 1 AND s.F_ISNAMED = 0", "s.F_SERVICE = 1 AND s.F_ISNAMED = 1", "s.F_SERVICE = 0"}) {
    QVariantList values;
    QString sql = QStringLiteral("SELECT wk.F_ID, s.F_WORKERID, s.F_DATE, s.F_BEFORE, SUM(s.F_AMOUNT), SUM(s.F_MONEY), "
                                 "SUM(s.F_DEDUCT) FROM ") +
                  report_rows::DayShares(db, report_rows::WorkerDaySums, period, &day, values) +
                  QStringLiteral(" JOIN T_WORKER wk ON wk.F_ARCHIVESID = s.F_WORKERID WHERE wk.F_SHOPID IN (?) AND ") +
                  Q(kind) + QStringLiteral(" GROUP BY wk.F_ID, s.F_WORKERID, s.F_DATE, s.F_BEFORE");
    values << Q("001");
    QSqlQuery q = db.Exec(sql, values);
    while (q.next()) ++rows;
  }
  const QVariantList plain{db.ToDb(Variant(period.start), TColumnKind::DateTime),
                           db.ToDb(Variant(period.end), TColumnKind::DateTime), Q("001")};
  for (const QString& sql :
       {QStringLiteral("SELECT wk.F_ID, sw.F_WORKERID, s.F_DATETIME, sw.F_MONEY, sw.F_DEDUCT FROM T_SUPPLEMENTWORKER sw "
                       "JOIN T_SUPPLEMENT s ON s.F_ID = sw.F_SUPPLEMENTID JOIN T_WORKER wk ON wk.F_ARCHIVESID = sw.F_WORKERID "
                       "WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND wk.F_SHOPID IN (?)"),
        QStringLiteral("SELECT wk.F_ID, co.F_CHECKOUTDATETIME, c.F_GATHERINGSUM") + report_rows::SatisfactionLines(db) +
            QStringLiteral("JOIN T_WORKER wk ON wk.F_ARCHIVESID = sw.F_WORKERID WHERE c.F_SATISFYCOMSUMEWORKERID IS NOT NULL "
                           "AND co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND wk.F_SHOPID IN (?)")}) {
    QSqlQuery q = db.Exec(sql, plain);
    while (q.next()) ++rows;
  }
  return rows;
}

// The months' cases: the SQLite shop, June (the quarter for the daily
// balances).
const TPlace Month{[](const benchmark::State&) -> TDatabase& { return Shop().Db(); },
                   [](const benchmark::State&) { return TSpan{MonthStart, MonthEnd}; }};
const TPlace Quarter{Month.db, [](const benchmark::State&) { return TSpan{"2025-04-01 10:00:00", MonthEnd}; }};

// The same reports over one, three and twelve months (June, the second
// quarter, the year), for their growth with the period: each beside the
// floor of its statements.
TSpan Span(int64_t aMonths) {
  if (aMonths >= 12) return {"2025-01-01 10:00:00", "2026-01-01 02:00:00"};
  if (aMonths >= 3) return {"2025-04-01 10:00:00", "2025-07-01 02:00:00"};
  return {MonthStart, MonthEnd};
}
// Each on SQLite (pg:0) and on PostgreSQL (pg:1), timed in real time or by
// hand (the first screen's moment).
void PeriodArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"months", "pg"});
  // The smoke run's two days are the same in every period: the year alone.
  const std::vector<int64_t> periods = BenchSmokeRun() ? std::vector<int64_t>{12} : std::vector<int64_t>{1, 3, 12};
  for (int64_t pg : {0, 1})
    for (int64_t months : periods) b->Args({months, pg});
}
void Periods(benchmark::internal::Benchmark* b) {
  PeriodArgs(b);
  b->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseRealTime();
}
void FirstScreens(benchmark::internal::Benchmark* b) {
  PeriodArgs(b);
  b->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseManualTime();
}

// The same shop and year on a PostgreSQL database of the tests' cluster,
// generated at its first use (a year takes minutes).
struct TPgShop {
  TPgShop() : server(nullptr, 8, {}, TSqlDialect::Kind::PostgreSQL) {
    TDatabase& db = server.Server().Database();
    MakeYear(db);
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), QCoreApplication::applicationDirPath() +
                                             QStringLiteral("/../bin/Report"), server.Folder()});
  }
  TProxyFixture server;
  TBaseDSSM base;
  TCdsDSSM cds;
};

// Made at its first use; main ends it while the application and the
// cluster still run (its server's stop needs the event loop's thread).
std::unique_ptr<TPgShop>& PgShopHolder() {
  static std::unique_ptr<TPgShop> shop;
  return shop;
}
TPgShop& PgShop() {
  if (!PgShopHolder()) PgShopHolder() = std::make_unique<TPgShop>();
  return *PgShopHolder();
}

// The shop of the engine, the workstation's globals pointed at its server
// at every call (Shop() points them at the SQLite shop's).
TDatabase& Engine(int64_t aPg) {
  static int64_t current = -1;
  TShop& lite = Shop();
  TPgShop* pg = aPg ? &PgShop() : nullptr;
  TProxyFixture& server = aPg ? pg->server : lite.server;
  SetWexoAppPath(server.Folder());
  GlobalConnectionPool = &server.Pool();
  BaseDSSM = aPg ? &pg->base : &lite.base;
  CdsDSSM = aPg ? &pg->cds : &lite.cds;
  if (current != aPg) {
    current = aPg;
    LoadSystemParameter();
    LoadShopParameter(CurrentShopID);
    TGetLocalDataForm form;
    form.GetData();
  }
  return server.Server().Database();
}
const TPlace Months{[](const benchmark::State& state) -> TDatabase& { return Engine(state.range(1)); },
                    [](const benchmark::State& state) { return Span(state.range(0)); }};

// The staff reports' server reads without a window, over one, three and
// twelve months: the call to its packet on the workstation.
TRun ServerRead(const std::function<Variant(const QString&, const QString&)>& aRead) {
  return [aRead](benchmark::State& state) {
    Months.db(state);
    const TSpan span = Months.span(state);
    int64_t bytes = 0;
    for (auto _ : state) {
      const Variant v = aRead(Q(span.start), Q(span.end));
      bytes = v.isEmptyOrNull() ? 0 : v.toBytes().size();
    }
    if (bytes == 0) state.SkipWithError("no answer");
    state.counters["bytes"] = double(bytes);
  };
}

// Iterations of a month's case.
template <int N>
void Times(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(N))->UseRealTime();
}

// The month's reports, 刷新 to the grid with its footers, each beside its
// floor: each read's statement run directly, every column of every row read.
const bool MonthsRegistered = Register({
    {"BM_HandOverDay", HandOverDay, Times<20>},
    {"BM_HandOverDayFloor", HandOverDayFloor, Times<20>},
    {"BM_WorkerTotalsMonth", Window(Month, WorkerTotals), Times<5>},
    {"BM_WorkerTotalsMonthFloor",
     [](benchmark::State& state) {
       Floor(state, [] { return WorkerTotalsRows(Shop().Db(), MonthStart, MonthEnd); });
     },
     Times<5>},
    {"BM_StaffPerformanceMonth", Window(Month, StaffPerformance), Times<3>},
    {"BM_ConsumeDetailMonth", Window(Month, ConsumeDetail), Times<3>},
    {"BM_GoodsSaleDetailMonth", Window(Month, GoodsSale<1>), Times<3>},
    {"BM_GoodsRankingMonth", Window(Month, GoodsSale<2>), Times<3>},
    {"BM_StaffPerformanceMonthFloor",
     Statement(Month, OfShop(QStringLiteral(
                          "SELECT co.F_CHECKOUTDATETIME, cw.F_WORKERID, c.F_ID, wk.F_NAME, h.F_NAME, cw.F_MONEYFACTOR, "
                          "cw.F_DEDUCTFACTOR, cw.F_DEDUCTTYPE, cw.F_ISNAMED, cw.F_DEDUCT, cw.F_MONEY, wk.F_STATE, "
                          "c.F_AMOUNT, co.F_USERID, co.F_SHOPID, wk.F_SHOPID, r.F_ID, co.F_ID, c.F_GOODSID, g.F_NAME, "
                          "c.F_GATHERINGSUM, co.F_CLIENTID, co.F_TYPE, r.F_HANDBRANDID, r.F_ROOMID, cw.F_BACKDATETIME, "
                          "cw.F_OUTDATETIME, co.F_HANDWORKID, cw.F_ISADDCLOCK, cw.F_ID, c.F_ENTERDATETIME, wk.F_ID, "
                          "c.F_MINISTERID, c.F_STARTDATETIME, c.F_ENDDATETIME, g.F_ShowID, rm.F_SHOWID "
                          "FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON "
                          "c.F_RECEIVEID = r.F_ID JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID LEFT JOIN T_WORKER "
                          "wk ON wk.F_ARCHIVESID = cw.F_WORKERID LEFT JOIN T_HEADSHIP h ON h.F_ID = wk.F_HEADSHIPID "
                          "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID "
                          "WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND co.F_SHOPID = ? "
                          "ORDER BY 1, co.F_ID, c.F_ID, cw.F_ID"))),
     Times<3>},
    {"BM_ConsumeDetailMonthFloor", Statement(Month, ConsumeDetailLines), Times<3>},
    {"BM_GoodsRankingMonthFloor", Statement(Month, GoodsRankingSums), Times<3>},
    {"BM_TakingJournalMonth", Window(Month, TakingJournal), Times<3>},
    {"BM_TakingJournalMonthFloor",
     Statement(Month,
               OfShop(QStringLiteral(
                   "SELECT c.F_ID, c.F_ROOMID, c.F_HANDBRANDID, c.F_CLIENTCANCOSTMONEY, c.F_GATHERINGSUM, "
                   "c.F_SupplementMoney, c.F_RECEIVEID, c.F_CHECKOUTDATETIME, c.F_CONSUME, c.F_EARNEST, c.F_REBATE, "
                   "c.F_CLIENTREBATE, c.F_REBATEMONEY, c.F_ODDMENT, c.F_TICKET, c.F_GATHERING, c.F_CLIENTID, c.F_TYPE, "
                   "c.F_INTEGRAL, c.F_INTRODUCERID, c.F_INTRODUCERINTEGRAL, c.F_EFFECT, c.F_REMARK, c.F_SHOPID, "
                   "c.F_USERID, c.F_HANDWORKID, cl.F_SHOPID, c.F_ISSTROKECARD, c.F_ISPACKAGE, (SELECT "
                   "MIN(r.F_DATETIME) FROM T_RECEIVE r WHERE r.F_CHECKOUTID = c.F_ID), sh.F_NAME, p.F_TYPE, "
                   "p.F_GATHERING FROM T_CHECKOUT c LEFT JOIN T_CHECKOUTPAYMENT p ON p.F_CHECKOUTID = c.F_ID "
                   "LEFT JOIN T_CLIENT cl ON cl.F_ID = c.F_CLIENTID LEFT JOIN T_SHOP sh ON sh.F_ID = c.F_SHOPID "
                   "WHERE c.F_CHECKOUTDATETIME >= ? AND c.F_CHECKOUTDATETIME <= ? AND c.F_SHOPID = ? "
                   "ORDER BY c.F_CHECKOUTDATETIME, c.F_ID, p.F_ID"))),
     Times<3>},
    // The members' lines (会员消费历程), the cards' settlement (会员每月结算报表)
    // and, over the quarter, the members' daily balances (会员每日余额): one
    // index seek a card and day for the balances, one sum a day for the
    // timed cards.
    {"BM_ClientCourseMonth", Window(Month, ClientCourse), Times<3>},
    {"BM_ClientCourseMonthFloor",
     Statement(Month,
               [](TDatabase& db, const TSpan& span, QVariantList& values) {
                 values = {TimeOn(db, span.start), TimeOn(db, span.end)};
                 return QStringLiteral("SELECT * FROM V_ClientCourse WHERE F_CHECKOUTDATETIME >= ? AND "
                                       "F_CHECKOUTDATETIME <= ? ORDER BY F_CHECKOUTDATETIME, F_CHECKOUTID, F_ID");
               }),
     Times<3>},
    {"BM_ClientMonthSettlement", Window(Month, ClientSettlement), Times<3>},
    {"BM_ClientMonthSettlementFloor", Statement(Month, ClientSettlementSql), Times<3>},
    {"BM_EverySingleDayQuarter", Window(Quarter, EverySingleDay), Times<3>},
});

// The reports over the periods on both databases, each beside its floor.
const bool PeriodsRegistered = Register({
    {"BM_WorkerTotals", Window(Months, WorkerTotals), Periods},
    {"BM_WorkerTotalsFloor",
     [](benchmark::State& state) {
       TDatabase& db = Months.db(state);
       const TSpan span = Months.span(state);
       Floor(state, [&] { return WorkerTotalsRows(db, span.start, span.end); });
     },
     Periods},
    {"BM_StaffPerformance", Window(Months, StaffPerformance), Periods},
    {"BM_StaffPerformanceFirstScreen", Window(Months, StaffPerformance, true), FirstScreens},
    {"BM_StaffPerformanceFloor",
     Statement(Months, OfShop(QStringLiteral(
                           "SELECT co.F_CHECKOUTDATETIME, cw.F_WORKERID, c.F_ID, wk.F_NAME, cw.F_MONEY, cw.F_DEDUCT, "
                           "c.F_AMOUNT, c.F_GATHERINGSUM, co.F_ID, r.F_ID, cw.F_ID FROM T_CHECKOUT co JOIN T_RECEIVE r "
                           "ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID JOIN "
                           "T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = "
                           "cw.F_WORKERID WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND "
                           "co.F_SHOPID = ?"))),
     Periods},
    {"BM_TakingJournal", Window(Months, TakingJournal), Periods},
    {"BM_TakingJournalFirstScreen", Window(Months, TakingJournalScreen, true), FirstScreens},
    {"BM_TakingJournalFloor",
     Statement(Months, OfShop(QStringLiteral(
                           "SELECT c.F_ID, c.F_CHECKOUTDATETIME, c.F_CONSUME, c.F_GATHERINGSUM, c.F_REBATEMONEY, "
                           "c.F_ODDMENT, c.F_TICKET, c.F_CLIENTID, c.F_TYPE, c.F_USERID, p.F_TYPE, p.F_GATHERING FROM "
                           "T_CHECKOUT c LEFT JOIN T_CHECKOUTPAYMENT p ON p.F_CHECKOUTID = c.F_ID WHERE "
                           "c.F_CHECKOUTDATETIME >= ? AND c.F_CHECKOUTDATETIME <= ? AND c.F_SHOPID = ?"))),
     Periods},
    {"BM_ClientSettlement", Window(Months, ClientSettlement), Periods},
    {"BM_ClientSettlementFloor", Statement(Months, ClientSettlementSql), Periods},
    {"BM_WorkerDeductRead", ServerRead([](const QString& s, const QString& e) {
       return TBusinessReportRuleClient().GetWorkerDeductReport(s.left(10), e.left(10), Q("10:00:00"), Q("02:00:00"),
                                                               Q("'001'"), QString(), true, false, false, QString(), 0,
                                                               false, true, false);
     }),
     Periods},
    {"BM_WorkerConsumesStatRead", ServerRead([](const QString& s, const QString& e) {
       return TBusinessReportRuleClient().GetWorkerConsumesStata(s, e, Q("'001'"));
     }),
     Periods},
    {"BM_WorkerExpendCollectRead", ServerRead([](const QString& s, const QString& e) {
       return TWorkerRuleClient().GetWorkerExpendGoodsCollect(s, e, Q("10:00:00"), Q("02:00:00"), Q("'001'"), QString(),
                                                              QString());
     }),
     Periods},
    {"BM_WorkerDetailRead", ServerRead([](const QString& s, const QString& e) {
       return TWorkerRuleClient().GetWorkerDetial(s, e, Q("10:00:00"), Q("02:00:00"), Q("'001'"), QString(), 0, false);
     }),
     Periods},
    // The detail's floor: its lines (one per technician and checked-out
    // line) read by the same joins on the database, in the same order.
    {"BM_WorkerDetailFloor",
     Statement(Months, OfShop(QStringLiteral(
                           "SELECT co.F_ID, co.F_CHECKOUTDATETIME, g.F_NAME, c.F_AMOUNT, cw.F_MONEY, cw.F_DEDUCT, "
                           "g.F_TIMEKEEPING, cw.F_ISNAMED, cw.F_ISADDCLOCK, wk.F_SHOPID, wk.F_ID, wk.F_NAME, h.F_NAME, "
                           "wk.F_STATE, co.F_SHOPID, co.F_CLIENTID, co.F_TYPE, co.F_HANDWORKID, t1.F_NAME FROM "
                           "T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON "
                           "c.F_RECEIVEID = r.F_ID JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID JOIN T_WORKER wk "
                           "ON wk.F_ARCHIVESID = cw.F_WORKERID LEFT JOIN T_HEADSHIP h ON h.F_ID = wk.F_HEADSHIPID LEFT "
                           "JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = "
                           "g.F_GOODSTYPE1ID WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND "
                           "co.F_SHOPID = ? ORDER BY co.F_CHECKOUTDATETIME, co.F_ID, c.F_ID, cw.F_ID"))),
     Periods},
    {"BM_MinisterStatisticsRead", ServerRead([](const QString& s, const QString& e) {
       return TMinisterRuleClient().GetMinisterStatistics(s, e, Q("'001'"), QString());
     }),
     Periods},
    {"BM_SupplementJournalRead", ServerRead([](const QString& s, const QString& e) {
       return TSupplementRuleClient().GetVPaymentByDate(s, e, Q("001"));
     }),
     Periods},
});

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int result = RunBenchmarks(argc, argv);
  PgShopHolder().reset();
  CloseShops();
  return result;
}
