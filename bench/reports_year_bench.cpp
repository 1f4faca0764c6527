// The consumption, goods and member reports over a year of a busy shop
// (bench/reports_year.h), a month, a quarter and the whole year each (the
// three sizes of the growth exponent): 刷新 to the grid shown, beside the
// floor of the same rows read by the plain SQL on the database. A row of
// the table at the end a benchmark; the bodies in bench/report_cases.h.
#include <QApplication>

#include "bench/report_cases.h"
#include "bench/reports_year.h"
#include "proxies/members/business_report_rule_client.h"

namespace {

using namespace reports_year;
using namespace report_cases;

QString Q(const char* s) { return QString::fromUtf8(s); }

// The database by the benchmark's second argument: 0 SQLite, 1 PostgreSQL;
// the period by its first: 0 a month, 1 a quarter, 2 the year.
TSqlDialect::Kind Kind(const benchmark::State& state) {
  return state.range(1) == 0 ? TSqlDialect::Kind::SQLite : TSqlDialect::Kind::PostgreSQL;
}
const TPlace Place{[](const benchmark::State& state) -> TDatabase& { return Shop(Kind(state)).Db(); },
                   [](const benchmark::State& state) -> TSpan {
                     switch (state.range(0)) {
                       case 0: return {MonthStart, MonthEnd};
                       case 1: return {"2025-04-01 10:00:00", MonthEnd};
                       default: return {YearStart, YearEnd};
                     }
                   }};

// The consumption analysis beside the takings (hand-over and 营业分类),
// per business day.
void ConsumeAnalyse(benchmark::State& state) {
  Place.db(state);
  const TSpan span = Place.span(state);
  const TDateTime start = TDateTime::StrToDateTime(Q(span.start)), end = TDateTime::StrToDateTime(Q(span.end));
  int rows = 0;
  for (auto _ : state) {
    TClientDataSet d;
    d.SetData(TBusinessReportRuleClient().GetConsumeAnalyse(start, end, Q("10:00:00"), Q("02:00:00"), Q("'001'"),
                                                            QString(), true, false));
    rows = d.RecordCount();
  }
  if (rows == 0) state.SkipWithError("no rows");
  state.counters["rows"] = rows;
}

// Each period on each database, timed in real time or by hand (the first
// screen's moment); a smoke run reads the month alone.
void SpanArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"span", "pg"});
  for (int kind : {0, 1})
    for (int span = 0; span <= (BenchSmokeRun() ? 0 : 2); ++span) b->Args({span, kind});
}
void Spans(benchmark::internal::Benchmark* b) {
  SpanArgs(b->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(2))->UseRealTime());
}
void ScreenSpans(benchmark::internal::Benchmark* b) {
  SpanArgs(b->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(2))->UseManualTime());
}

// Each report 刷新 to the grid with its footers (a journal also to its
// first screen, and so the goods detail), beside its floor: the same rows read by the plain SQL, or
// for the goods' ranking and the analysis the same sums grouped in SQL
// from the day sums.
const bool Registered = Register({
    {"BM_ConsumeDetail", Window(Place, ConsumeDetail), Spans},
    {"BM_ConsumeDetailFirstScreen", Window(Place, ConsumeDetail, true), ScreenSpans},
    {"BM_ConsumeDetailFloor", Statement(Place, ConsumeDetailLines), Spans},
    {"BM_GoodsSaleDetail", Window(Place, GoodsSale<1>), Spans},
    {"BM_GoodsSaleDetailFirstScreen", Window(Place, GoodsSale<1>, true), ScreenSpans},
    {"BM_GoodsSaleDetailFloor",
     Statement(Place, OfShop(QStringLiteral("SELECT g.F_GOODSTYPEID, g.F_GOODSTYPE1ID, c.F_ENTERDATETIME, "
                                            "co.F_CHECKOUTDATETIME, c.F_GOODSID, g.F_NAME, c.F_PRICE, c.F_AMOUNT, "
                                            "c.F_GATHERINGSUM, c.F_COST, r.F_ROOMID, c.F_PRICE * c.F_AMOUNT, "
                                            "r.F_HANDBRANDID, co.F_USERID ") +
                             Lines + QStringLiteral(" ORDER BY c.F_ENTERDATETIME, c.F_ID"))),
     Spans},
    {"BM_GoodsRanking", Window(Place, GoodsSale<2>), Spans},
    {"BM_GoodsRankingFloor", Statement(Place, GoodsRankingSums), Spans},
    {"BM_ConsumeAnalyse", ConsumeAnalyse, Spans},
    {"BM_ConsumeAnalyseFloor",
     Statement(Place, GoodsDayShares(QStringLiteral("SELECT s.F_DATE, s.F_BEFORE, g.F_GOODSTYPE1ID, SUM(s.F_AMOUNT), "
                                                    "SUM(s.F_GATHERINGSUM) FROM "),
                                     QStringLiteral(" LEFT JOIN T_GOODS g ON g.F_ID = s.F_GOODSID WHERE s.F_SHOPID = ? "
                                                    "GROUP BY 1, 2, 3"),
                                     true)),
     Spans},
    // The members' lines (会员消费历程), the cards' settlement (会员每月结算报表)
    // and the members' daily balances (会员每日余额).
    {"BM_ClientCourse", Window(Place, ClientCourse), Spans},
    {"BM_ClientCourseFirstScreen", Window(Place, ClientCourse, true), ScreenSpans},
    {"BM_ClientCourseFloor",
     Statement(Place,
               [](TDatabase& db, const TSpan& span, QVariantList& values) {
                 values = {TimeOn(db, span.start), TimeOn(db, span.end)};
                 return QStringLiteral("SELECT * FROM V_ClientCourse WHERE F_CHECKOUTDATETIME >= ? AND "
                                       "F_CHECKOUTDATETIME <= ? AND F_CLIENTID IS NOT NULL ORDER BY "
                                       "F_CHECKOUTDATETIME, F_CHECKOUTID, F_ID");
               }),
     Spans},
    {"BM_ClientMonthSettlement", Window(Place, ClientSettlement), Spans},
    {"BM_ClientMonthSettlementFloor", Statement(Place, ClientSettlementSql), Spans},
    {"BM_EverySingleDay", Window(Place, EverySingleDay), Spans},
});

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int result = RunBenchmarks(argc, argv);
  CloseShops();
  return result;
}
