// The consumption, goods and member reports over a year of a busy shop
// (bench/reports_year.h), a month, a quarter and the whole year each (the
// three sizes of the growth exponent): 刷新 to the grid shown, beside the
// floor of the same rows read by the plain SQL on the database.
#include <QApplication>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include "appserver/rules/reports/report_rows.h"
#include "bench/reports_year.h"
#include "platform/client_data_set.h"
#include "proxies/members/business_report_rule_client.h"
#include "reports/consume_detail_report_form.h"
#include "reports/goods_sale_report_form.h"
#include "appserver/rules/reports/settlement_sql.h"
#include "reports/member_course_forms.h"
#include "reports/settlement_report_forms.h"

namespace {

using namespace reports_year;

QString Q(const char* s) { return QString::fromUtf8(s); }

// The database by the benchmark's second argument: 0 SQLite, 1 PostgreSQL.
TSqlDialect::Kind Kind(const benchmark::State& state) {
  return state.range(1) == 0 ? TSqlDialect::Kind::SQLite : TSqlDialect::Kind::PostgreSQL;
}

// The periods by the benchmark's first argument: 0 a month, 1 a quarter, 2 the year.
struct TSpan {
  const char *start, *end;
};
TSpan Span(const benchmark::State& state) {
  switch (state.range(0)) {
    case 0: return {MonthStart, MonthEnd};
    case 1: return {"2025-04-01 10:00:00", MonthEnd};
    default: return {YearStart, YearEnd};
  }
}
QDateTime At(const char* aText) { return QDateTime::fromString(Q(aText), QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

template <class TForm>
bool Idle(TForm& w) {
  return QTest::qWaitFor([&] { return w.bbtnSearch->isEnabled() && !w.IsBusy(); }, 300000);
}

// The consumption detail, 刷新 to the grid with its footers.
void BM_ConsumeDetail(benchmark::State& state) {
  const TSqlDialect::Kind kind = Kind(state);
  Shop(kind);
  const TSpan span = Span(state);
  TConsumeDetailReporTForm w;
  w.dbdtehStart->setDateTime(At(span.start));
  w.dbdtehEnd->setDateTime(At(span.end));
  for (auto _ : state) {
    w.bbtnSearchClick();
    if (!Idle(w)) {
      state.SkipWithError("the load did not end");
      break;
    }
  }
  if (w.DataSet()->RecordCount() == 0) state.SkipWithError("no lines");
  state.counters["rows"] = w.DataSet()->RecordCount();
}

// Its first screen: 刷新 to the grid showing the lines of the period's
// first day (the whole period when it is no longer) with the footers of
// the whole; the rest read afterwards outside the time.
void BM_ConsumeDetailFirstScreen(benchmark::State& state) {
  const TSqlDialect::Kind kind = Kind(state);
  Shop(kind);
  const TSpan span = Span(state);
  TConsumeDetailReporTForm w;
  w.dbdtehStart->setDateTime(At(span.start));
  w.dbdtehEnd->setDateTime(At(span.end));
  Idle(w);
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    w.bbtnSearchClick();
    if (!QTest::qWaitFor([&] { return w.FirstScreenShown(); }, 300000)) {
      state.SkipWithError("the first screen did not come");
      break;
    }
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    Idle(w);
  }
  if (w.DataSet()->RecordCount() == 0) state.SkipWithError("no lines");
  state.counters["rows"] = w.DataSet()->RecordCount();
}

const QString Lines = QStringLiteral(
    "FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID "
    "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? "
    "AND co.F_SHOPID = ?");

void BM_ConsumeDetailFloor(benchmark::State& state) {
  const TSqlDialect::Kind kind = Kind(state);
  Shop(kind);
  const TSpan span = Span(state);
  const QString sql = QStringLiteral(
      "SELECT co.F_ID, co.F_CHECKOUTDATETIME, r.F_ID, c.F_ID, c.F_GOODSID, g.F_NAME, c.F_OLDPRICE, c.F_PRICE, c.F_AMOUNT, "
      "c.F_PRICE * c.F_AMOUNT, c.F_REBATE, c.F_GATHERINGSUM, c.F_COST, c.F_STARTDATETIME, c.F_ENDDATETIME, c.F_USERID, co.F_SHOPID, "
      "g.F_STARTTIMES, c.F_TICKETMONEY, (SELECT MAX(cw.F_ISNAMED) FROM T_CONSUMEWORKER cw WHERE cw.F_CONSUMEID = c.F_ID) ") +
      Lines + QStringLiteral(" ORDER BY co.F_CHECKOUTDATETIME, co.F_ID, c.F_ID");
  int64_t rows = 0;
  for (auto _ : state) rows = ReadAll(sql, {Time(span.start, kind), Time(span.end, kind), Q("001")}, kind);
  state.counters["rows"] = double(rows);
}

// Goods sales, 1 the detail and 2 the ranking.
void GoodsSale(benchmark::State& state, int aShowType) {
  const TSqlDialect::Kind kind = Kind(state);
  Shop(kind);
  const TSpan span = Span(state);
  TGoodsSaleReporTForm w;
  w.SetShowType(aShowType);
  Idle(w);
  w.dbdtehStart->setDateTime(At(span.start));
  w.dbdtehEnd->setDateTime(At(span.end));
  for (auto _ : state) {
    w.bbtnSearchClick();
    if (!Idle(w)) {
      state.SkipWithError("the load did not end");
      break;
    }
  }
  TClientDataSet* d = aShowType == 2 ? w.cdsGoodsSaleStat() : w.cdsGoodsSaleDetail();
  if (!d->Active() || d->RecordCount() == 0) state.SkipWithError("no goods rows");
  state.counters["rows"] = d->Active() ? d->RecordCount() : 0;
}
void BM_GoodsSaleDetail(benchmark::State& state) { GoodsSale(state, 1); }
void BM_GoodsRanking(benchmark::State& state) { GoodsSale(state, 2); }

void BM_GoodsSaleDetailFloor(benchmark::State& state) {
  const TSqlDialect::Kind kind = Kind(state);
  Shop(kind);
  const TSpan span = Span(state);
  const QString sql = QStringLiteral(
      "SELECT g.F_GOODSTYPEID, g.F_GOODSTYPE1ID, c.F_ENTERDATETIME, co.F_CHECKOUTDATETIME, c.F_GOODSID, g.F_NAME, "
      "c.F_PRICE, c.F_AMOUNT, c.F_GATHERINGSUM, c.F_COST, r.F_ROOMID, c.F_PRICE * c.F_AMOUNT, r.F_HANDBRANDID, co.F_USERID ") +
      Lines + QStringLiteral(" ORDER BY c.F_ENTERDATETIME, c.F_ID");
  int64_t rows = 0;
  for (auto _ : state) rows = ReadAll(sql, {Time(span.start, kind), Time(span.end, kind), Q("001")}, kind);
  state.counters["rows"] = double(rows);
}

// The floor: the day sums and the lines of the period's ends, grouped by
// item.
void BM_GoodsRankingFloor(benchmark::State& state) {
  const TSqlDialect::Kind kind = Kind(state);
  Shop(kind);
  const TSpan span = Span(state);
  QVariantList values;
  const QString sql = QStringLiteral("SELECT s.F_GOODSID, MAX(g.F_NAME), SUM(s.F_AMOUNT), SUM(s.F_GATHERINGSUM), "
                                     "SUM(s.F_PROFIT) FROM ") +
                      report_rows::DayShares(Shop(kind).Db(), report_rows::GoodsDaySums,
                                             {TDateTime::StrToDateTime(Q(span.start)), TDateTime::StrToDateTime(Q(span.end))},
                                             nullptr, values) +
                      QStringLiteral(" LEFT JOIN T_GOODS g ON g.F_ID = s.F_GOODSID WHERE s.F_BILLSHOPID = ? "
                                     "GROUP BY s.F_GOODSID ORDER BY 4 DESC");
  values << Q("001");
  int64_t rows = 0;
  for (auto _ : state) rows = ReadAll(sql, values, kind);
  state.counters["rows"] = double(rows);
}

// The consumption analysis beside the takings (hand-over and 营业分类),
// per business day, and its floor: the same sums grouped in SQL from the
// day sums.
void BM_ConsumeAnalyse(benchmark::State& state) {
  const TSqlDialect::Kind kind = Kind(state);
  Shop(kind);
  const TSpan span = Span(state);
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

void BM_ConsumeAnalyseFloor(benchmark::State& state) {
  const TSqlDialect::Kind kind = Kind(state);
  Shop(kind);
  const TSpan span = Span(state);
  QVariantList values;
  const report_rows::TBusinessDay day(Q("10:00:00"), Q("02:00:00"));
  const QString sql = QStringLiteral("SELECT s.F_DATE, s.F_BEFORE, g.F_GOODSTYPE1ID, SUM(s.F_AMOUNT), SUM(s.F_GATHERINGSUM) FROM ") +
                      report_rows::DayShares(Shop(kind).Db(), report_rows::GoodsDaySums,
                                             {TDateTime::StrToDateTime(Q(span.start)), TDateTime::StrToDateTime(Q(span.end))},
                                             &day, values) +
                      QStringLiteral(" LEFT JOIN T_GOODS g ON g.F_ID = s.F_GOODSID WHERE s.F_SHOPID = ? GROUP BY 1, 2, 3");
  values << Q("001");
  int64_t rows = 0;
  for (auto _ : state) rows = ReadAll(sql, values, kind);
  state.counters["rows"] = double(rows);
}

// The members' lines (会员消费历程), 刷新 to the rows shown, and the floor.
void BM_ClientCourse(benchmark::State& state) {
  const TSqlDialect::Kind kind = Kind(state);
  Shop(kind);
  const TSpan span = Span(state);
  TClientCourseForm w;
  w.dbdtehStart->setDateTime(At(span.start));
  w.dbdtehEnd->setDateTime(At(span.end));
  const auto idle = [&] { return QTest::qWaitFor([&] { return w.bbtnRefresh->isEnabled() && !w.IsBusy(); }, 300000); };
  idle();
  for (auto _ : state) {
    w.LoadReport();
    if (!idle()) {
      state.SkipWithError("the load did not end");
      break;
    }
  }
  if (!w.DataSet()->Active() || w.DataSet()->RecordCount() == 0) state.SkipWithError("no member lines");
  state.counters["rows"] = w.DataSet()->Active() ? w.DataSet()->RecordCount() : 0;
}

void BM_ClientCourseFloor(benchmark::State& state) {
  const TSqlDialect::Kind kind = Kind(state);
  Shop(kind);
  const TSpan span = Span(state);
  int64_t rows = 0;
  for (auto _ : state)
    rows = ReadAll(QStringLiteral("SELECT * FROM V_ClientCourse WHERE F_CHECKOUTDATETIME >= ? AND F_CHECKOUTDATETIME <= ? "
                                  "AND F_CLIENTID IS NOT NULL ORDER BY F_CHECKOUTDATETIME, F_CHECKOUTID, F_ID"),
                   {Time(span.start, kind), Time(span.end, kind)}, kind);
  state.counters["rows"] = double(rows);
}

// The cards' settlement (会员每月结算报表) and the members' daily balances
// (会员每日余额), 刷新 to the rows shown; the settlement beside the floor
// of its statement.
void BM_ClientMonthSettlement(benchmark::State& state) {
  const TSqlDialect::Kind kind = Kind(state);
  Shop(kind);
  const TSpan span = Span(state);
  TClientMonthSettlementReportForm w;
  w.dbdtehStart->setDateTime(At(span.start));
  w.dbdtehEnd->setDateTime(At(span.end));
  for (auto _ : state) w.LoadReport();
  if (!w.DataSet()->Active() || w.DataSet()->RecordCount() == 0) state.SkipWithError("no cards");
  state.counters["rows"] = w.DataSet()->Active() ? w.DataSet()->RecordCount() : 0;
}

void BM_ClientMonthSettlementFloor(benchmark::State& state) {
  const TSqlDialect::Kind kind = Kind(state);
  Shop(kind);
  const TSpan span = Span(state);
  int64_t rows = 0;
  for (auto _ : state) {
    QVariantList values;
    const QString sql = MonthSettlementSql(Shop(kind).Db(), Q("'001'"), Q(span.start), Q(span.end), values);
    rows = ReadAll(sql, values, kind);
  }
  state.counters["rows"] = double(rows);
}

void BM_EverySingleDay(benchmark::State& state) {
  const TSqlDialect::Kind kind = Kind(state);
  Shop(kind);
  const TSpan span = Span(state);
  TEverySingleDayForm w;
  w.dbdtehStart->setDate(At(span.start).date());
  w.dbdtehEnd->setDate(At(span.end).date().addDays(-1));
  for (auto _ : state) w.LoadReport();
  if (!w.DataSet()->Active() || w.DataSet()->RecordCount() == 0) state.SkipWithError("no days");
  state.counters["rows"] = w.DataSet()->Active() ? w.DataSet()->RecordCount() : 0;
}

// Each period on each database; a smoke run reads the month alone.
void Spans(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(2))->UseRealTime()->ArgNames({"span", "pg"});
  for (int kind : {0, 1})
    for (int span = 0; span <= (BenchSmokeRun() ? 0 : 2); ++span) b->Args({span, kind});
}
// The same timed by hand (the first screen's moment).
void ScreenSpans(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(2))->UseManualTime()->ArgNames({"span", "pg"});
  for (int kind : {0, 1})
    for (int span = 0; span <= (BenchSmokeRun() ? 0 : 2); ++span) b->Args({span, kind});
}
BENCHMARK(BM_ConsumeDetail)->Apply(Spans);
BENCHMARK(BM_ConsumeDetailFirstScreen)->Apply(ScreenSpans);
BENCHMARK(BM_ConsumeDetailFloor)->Apply(Spans);
BENCHMARK(BM_GoodsSaleDetail)->Apply(Spans);
BENCHMARK(BM_GoodsSaleDetailFloor)->Apply(Spans);
BENCHMARK(BM_GoodsRanking)->Apply(Spans);
BENCHMARK(BM_GoodsRankingFloor)->Apply(Spans);
BENCHMARK(BM_ConsumeAnalyse)->Apply(Spans);
BENCHMARK(BM_ConsumeAnalyseFloor)->Apply(Spans);
BENCHMARK(BM_ClientCourse)->Apply(Spans);
BENCHMARK(BM_ClientCourseFloor)->Apply(Spans);
BENCHMARK(BM_ClientMonthSettlement)->Apply(Spans);
BENCHMARK(BM_ClientMonthSettlementFloor)->Apply(Spans);
BENCHMARK(BM_EverySingleDay)->Apply(Spans);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int result = RunBenchmarks(argc, argv);
  CloseShops();
  return result;
}
