// The report windows over a year of a busy shop (bench/reports_year.h) on
// the in-process server over loopback:
// a day's hand-over with every read of its task loaded, a month's
// technician totals (kind 2), staff performance journal, consumption
// detail, goods sales (detail and ranking) and the takings journal to the
// first screen; each beside the floor of the same queries' SQL run
// directly on the database.
#include "bench/reports_year.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

#include "appserver/database.h"
#include "appserver/demo_history.h"
#include "appserver/program/demo_shop.h"
#include "appserver/rule_registry.h"
#include "appserver/server_rule.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/rules/reports/settlement_sql.h"
#include "reports/consume_detail_report_form.h"
#include "reports/consume_worker_report_form.h"
#include "reports/goods_sale_report_form.h"
#include "reports/taking_report_form.h"
#include "reports/member_course_forms.h"
#include "reports/settlement_report_forms.h"
#include "reports/worker_sale_report_form.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "proxies/members/business_report_rule_client.h"
#include "proxies/members/supplement_rule_client.h"
#include "proxies/staff/minister_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "tests/support/proxy_fixture.h"

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

using namespace reports_year;

void Period(TWorkerSaleReporTForm& w, const char* aStart, const char* aEnd) {
  w.dbdtehStart->setDateTime(QDateTime::fromString(Q(aStart), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  w.dbdtehEnd->setDateTime(QDateTime::fromString(Q(aEnd), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

bool Idle(TWorkerSaleReporTForm& w) {
  return QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 60000);
}

// The cashier's hand-over of one business day: from 刷新 to the report
// shown (every read of the task loaded).
void BM_HandOverDay(benchmark::State& state) {
  Shop();
  TWorkerSaleReporTForm w;
  w.SetPrintModal(cHandOverReport);
  if (!Idle(w)) state.SkipWithError("the first load did not end");
  Period(w, DayStart, DayEnd);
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
BENCHMARK(BM_HandOverDay)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20))->UseRealTime();

// The floor: the statements of the hand-over's reads run directly.
void BM_HandOverDayFloor(benchmark::State& state) {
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
  int64_t rows = 0;
  for (auto _ : state) {
    rows = 0;
    for (const QString& s : statements) rows += ReadAll(s, day);
  }
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_HandOverDayFloor)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20))->UseRealTime();

// A month's technician totals (kind 2): from 刷新 to the grid with its
// footers.
void BM_WorkerTotalsMonth(benchmark::State& state) {
  Shop();
  TWorkerSaleReporTForm w;
  w.SetPrintModal(cTotalReport);
  Period(w, MonthStart, MonthEnd);
  for (auto _ : state) w.bbtnRefsh->click();
  if (w.cdsMain()->RecordCount() == 0) state.SkipWithError("no technicians");
  state.counters["rows"] = w.cdsMain()->RecordCount();
}
BENCHMARK(BM_WorkerTotalsMonth)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(5))->UseRealTime();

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

void BM_WorkerTotalsMonthFloor(benchmark::State& state) {
  Shop();
  int64_t rows = 0;
  for (auto _ : state) rows = WorkerTotalsRows(Shop().Db(), MonthStart, MonthEnd);
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_WorkerTotalsMonthFloor)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(5))->UseRealTime();


// A line journal over a month, 刷新 to the grid with its footers: the
// staff performance journal and the consumption detail.
template <class TForm>
void LineJournalMonth(benchmark::State& state, const char* aEmpty) {
  Shop();
  TForm w;
  w.dbdtehStart->setDateTime(QDateTime::fromString(Q(MonthStart), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  w.dbdtehEnd->setDateTime(QDateTime::fromString(Q(MonthEnd), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  for (auto _ : state) {
    w.bbtnSearchClick();
    if (!QTest::qWaitFor([&] { return w.bbtnSearch->isEnabled() && !w.IsBusy(); }, 120000)) {
      state.SkipWithError("the load did not end");
      break;
    }
  }
  if (w.DataSet()->RecordCount() == 0) state.SkipWithError(aEmpty);
  state.counters["rows"] = w.DataSet()->RecordCount();
}
void BM_StaffPerformanceMonth(benchmark::State& state) {
  LineJournalMonth<TConsumeWorkerReporTForm>(state, "no technician rows");
}
void BM_ConsumeDetailMonth(benchmark::State& state) { LineJournalMonth<TConsumeDetailReporTForm>(state, "no lines"); }
BENCHMARK(BM_StaffPerformanceMonth)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseRealTime();
BENCHMARK(BM_ConsumeDetailMonth)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseRealTime();

// Goods sales, 1 the detail and 2 the ranking, of a month.
void GoodsSaleMonth(benchmark::State& state, int aShowType) {
  Shop();
  TGoodsSaleReporTForm w;
  w.SetShowType(aShowType);
  const auto idle = [&] { return QTest::qWaitFor([&] { return w.bbtnSearch->isEnabled() && !w.IsBusy(); }, 120000); };
  idle();
  w.dbdtehStart->setDateTime(QDateTime::fromString(Q(MonthStart), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  w.dbdtehEnd->setDateTime(QDateTime::fromString(Q(MonthEnd), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  for (auto _ : state) {
    w.bbtnSearchClick();
    if (!idle()) {
      state.SkipWithError("the load did not end");
      break;
    }
  }
  TClientDataSet* d = aShowType == 2 ? w.cdsGoodsSaleStat() : w.cdsGoodsSaleDetail();
  if (!d->Active() || d->RecordCount() == 0) state.SkipWithError("no goods rows");
  state.counters["rows"] = d->Active() ? d->RecordCount() : 0;
}
void BM_GoodsSaleDetailMonth(benchmark::State& state) { GoodsSaleMonth(state, 1); }
void BM_GoodsRankingMonth(benchmark::State& state) { GoodsSaleMonth(state, 2); }
BENCHMARK(BM_GoodsSaleDetailMonth)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseRealTime();
BENCHMARK(BM_GoodsRankingMonth)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseRealTime();

// The floors: each read's statement run directly, every column of every
// row read.
const QString MonthLines = QStringLiteral(
    "FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID "
    "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? "
    "AND co.F_SHOPID = ?");

void BM_StaffPerformanceMonthFloor(benchmark::State& state) {
  Shop();
  const QVariantList month{Time(MonthStart), Time(MonthEnd), Q("001")};
  const QString sql = QStringLiteral(
      "SELECT co.F_CHECKOUTDATETIME, cw.F_WORKERID, c.F_ID, wk.F_NAME, h.F_NAME, cw.F_MONEYFACTOR, cw.F_DEDUCTFACTOR, "
      "cw.F_DEDUCTTYPE, cw.F_ISNAMED, cw.F_DEDUCT, cw.F_MONEY, wk.F_STATE, c.F_AMOUNT, co.F_USERID, co.F_SHOPID, "
      "wk.F_SHOPID, r.F_ID, co.F_ID, c.F_GOODSID, g.F_NAME, c.F_GATHERINGSUM, co.F_CLIENTID, co.F_TYPE, r.F_HANDBRANDID, "
      "r.F_ROOMID, cw.F_BACKDATETIME, cw.F_OUTDATETIME, co.F_HANDWORKID, cw.F_ISADDCLOCK, cw.F_ID, c.F_ENTERDATETIME, "
      "wk.F_ID, c.F_MINISTERID, c.F_STARTDATETIME, c.F_ENDDATETIME, g.F_ShowID, rm.F_SHOWID "
      "FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID "
      "JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = cw.F_WORKERID "
      "LEFT JOIN T_HEADSHIP h ON h.F_ID = wk.F_HEADSHIPID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
      "LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? "
      "AND co.F_SHOPID = ? ORDER BY 1, co.F_ID, c.F_ID, cw.F_ID");
  int64_t rows = 0;
  for (auto _ : state) rows = ReadAll(sql, month);
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_StaffPerformanceMonthFloor)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseRealTime();

void BM_ConsumeDetailMonthFloor(benchmark::State& state) {
  Shop();
  const QVariantList month{Time(MonthStart), Time(MonthEnd), Q("001")};
  const QString sql = QStringLiteral(
      "SELECT co.F_ID, co.F_CHECKOUTDATETIME, r.F_ID, c.F_ID, c.F_GOODSID, g.F_NAME, c.F_OLDPRICE, c.F_PRICE, c.F_AMOUNT, "
      "c.F_PRICE * c.F_AMOUNT, c.F_REBATE, c.F_GATHERINGSUM, c.F_COST, c.F_STARTDATETIME, c.F_ENDDATETIME, c.F_USERID, co.F_SHOPID, "
      "g.F_STARTTIMES, c.F_TICKETMONEY, (SELECT MAX(cw.F_ISNAMED) FROM T_CONSUMEWORKER cw WHERE cw.F_CONSUMEID = c.F_ID) ") +
      MonthLines + QStringLiteral(" ORDER BY co.F_CHECKOUTDATETIME, co.F_ID, c.F_ID");
  int64_t rows = 0;
  for (auto _ : state) rows = ReadAll(sql, month);
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ConsumeDetailMonthFloor)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseRealTime();

void BM_GoodsRankingMonthFloor(benchmark::State& state) {
  Shop();
  QVariantList values;
  const QString sql = QStringLiteral("SELECT s.F_GOODSID, MAX(g.F_NAME), SUM(s.F_AMOUNT), SUM(s.F_GATHERINGSUM), "
                                     "SUM(s.F_PROFIT) FROM ") +
                      report_rows::DayShares(Shop().Db(), report_rows::GoodsDaySums,
                                             {TDateTime::StrToDateTime(Q(MonthStart)), TDateTime::StrToDateTime(Q(MonthEnd))},
                                             nullptr, values) +
                      QStringLiteral(" LEFT JOIN T_GOODS g ON g.F_ID = s.F_GOODSID WHERE s.F_BILLSHOPID = ? "
                                     "GROUP BY s.F_GOODSID ORDER BY 4 DESC");
  values << Q("001");
  int64_t rows = 0;
  for (auto _ : state) rows = ReadAll(sql, values);
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_GoodsRankingMonthFloor)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseRealTime();

// The takings journal of a month, 刷新 to the grid with its footer, and the
// floor of its statement.
void BM_TakingJournalMonth(benchmark::State& state) {
  Shop();
  TTakingReporTForm w;
  w.WaitForLoad();
  w.dbdtehStart->setDateTime(QDateTime::fromString(Q(MonthStart), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  w.dbdtehEnd->setDateTime(QDateTime::fromString(Q(MonthEnd), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  for (auto _ : state) {
    w.SearchCheckOut();
    w.WaitForLoad();
  }
  if (w.cdsCheckOut()->RecordCount() == 0) state.SkipWithError("no bills");
  state.counters["rows"] = w.cdsCheckOut()->RecordCount();
}
BENCHMARK(BM_TakingJournalMonth)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseRealTime();

void BM_TakingJournalMonthFloor(benchmark::State& state) {
  Shop();
  const QVariantList month{Time(MonthStart), Time(MonthEnd), Q("001")};
  const QString sql = QStringLiteral(
      "SELECT c.F_ID, c.F_ROOMID, c.F_HANDBRANDID, c.F_CLIENTCANCOSTMONEY, c.F_GATHERINGSUM, c.F_SupplementMoney, "
      "c.F_RECEIVEID, c.F_CHECKOUTDATETIME, c.F_CONSUME, c.F_EARNEST, c.F_REBATE, c.F_CLIENTREBATE, c.F_REBATEMONEY, "
      "c.F_ODDMENT, c.F_TICKET, c.F_GATHERING, c.F_CLIENTID, c.F_TYPE, c.F_INTEGRAL, c.F_INTRODUCERID, "
      "c.F_INTRODUCERINTEGRAL, c.F_EFFECT, c.F_REMARK, c.F_SHOPID, c.F_USERID, c.F_HANDWORKID, cl.F_SHOPID, "
      "c.F_ISSTROKECARD, c.F_ISPACKAGE, (SELECT MIN(r.F_DATETIME) FROM T_RECEIVE r WHERE r.F_CHECKOUTID = c.F_ID), "
      "sh.F_NAME, p.F_TYPE, p.F_GATHERING FROM T_CHECKOUT c LEFT JOIN T_CHECKOUTPAYMENT p ON p.F_CHECKOUTID = c.F_ID "
      "LEFT JOIN T_CLIENT cl ON cl.F_ID = c.F_CLIENTID LEFT JOIN T_SHOP sh ON sh.F_ID = c.F_SHOPID "
      "WHERE c.F_CHECKOUTDATETIME >= ? AND c.F_CHECKOUTDATETIME <= ? AND c.F_SHOPID = ? "
      "ORDER BY c.F_CHECKOUTDATETIME, c.F_ID, p.F_ID");
  int64_t rows = 0;
  for (auto _ : state) rows = ReadAll(sql, month);
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_TakingJournalMonthFloor)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseRealTime();

// The members' lines of a month (会员消费历程), 刷新 to the rows shown.
void BM_ClientCourseMonth(benchmark::State& state) {
  Shop();
  TClientCourseForm w;
  w.dbdtehStart->setDateTime(QDateTime::fromString(Q(MonthStart), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  w.dbdtehEnd->setDateTime(QDateTime::fromString(Q(MonthEnd), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  const auto idle = [&] { return QTest::qWaitFor([&] { return w.bbtnRefresh->isEnabled() && !w.IsBusy(); }, 120000); };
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
BENCHMARK(BM_ClientCourseMonth)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseRealTime();

void BM_ClientCourseMonthFloor(benchmark::State& state) {
  Shop();
  int64_t rows = 0;
  for (auto _ : state)
    rows = ReadAll(QStringLiteral("SELECT * FROM V_ClientCourse WHERE F_CHECKOUTDATETIME >= ? AND F_CHECKOUTDATETIME <= ? "
                                  "ORDER BY F_CHECKOUTDATETIME, F_CHECKOUTID, F_ID"),
                   {Time(MonthStart), Time(MonthEnd)});
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ClientCourseMonthFloor)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseRealTime();

// The cards' settlement of a month (会员每月结算报表), 刷新 to the rows shown.
void BM_ClientMonthSettlement(benchmark::State& state) {
  Shop();
  TClientMonthSettlementReportForm w;
  w.dbdtehStart->setDateTime(QDateTime::fromString(Q(MonthStart), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  w.dbdtehEnd->setDateTime(QDateTime::fromString(Q(MonthEnd), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  for (auto _ : state) w.LoadReport();
  if (!w.DataSet()->Active() || w.DataSet()->RecordCount() == 0) state.SkipWithError("no cards");
  state.counters["rows"] = w.DataSet()->Active() ? w.DataSet()->RecordCount() : 0;
}
BENCHMARK(BM_ClientMonthSettlement)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseRealTime();

void BM_ClientMonthSettlementFloor(benchmark::State& state) {
  Shop();
  int64_t rows = 0;
  for (auto _ : state) {
    QVariantList values;
    const QString sql = MonthSettlementSql(Shop().Db(), Q("'001'"), Q(MonthStart), Q(MonthEnd), values);
    rows = ReadAll(sql, values);
  }
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ClientMonthSettlementFloor)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseRealTime();

// The members' daily balances of a quarter (会员每日余额), 刷新 to the rows
// shown: one index seek a card and day for the balances, one sum a day for
// the timed cards.
void BM_EverySingleDayQuarter(benchmark::State& state) {
  Shop();
  TEverySingleDayForm w;
  w.dbdtehStart->setDate(QDate(2025, 4, 1));
  w.dbdtehEnd->setDate(QDate(2025, 6, 30));
  for (auto _ : state) w.LoadReport();
  if (!w.DataSet()->Active() || w.DataSet()->RecordCount() == 0) state.SkipWithError("no days");
  state.counters["rows"] = w.DataSet()->Active() ? w.DataSet()->RecordCount() : 0;
}
BENCHMARK(BM_EverySingleDayQuarter)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseRealTime();

// The same reports over one, three and twelve months (June, the second
// quarter, the year), for their growth with the period: each beside the
// floor of its statements.
struct TSpan {
  const char *start, *end;
};
TSpan Span(int64_t aMonths) {
  if (aMonths >= 12) return {"2025-01-01 10:00:00", "2026-01-01 02:00:00"};
  if (aMonths >= 3) return {"2025-04-01 10:00:00", "2025-07-01 02:00:00"};
  return {MonthStart, MonthEnd};
}
QDateTime At(const char* aText) { return QDateTime::fromString(Q(aText), QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
// Each on SQLite (pg:0) and on PostgreSQL (pg:1).
void Periods(benchmark::internal::Benchmark* b) {
  b->ArgNames({"months", "pg"});
  // The smoke run's two days are the same in every period: the year alone.
  const std::vector<int64_t> periods = BenchSmokeRun() ? std::vector<int64_t>{12} : std::vector<int64_t>{1, 3, 12};
  for (int64_t pg : {0, 1})
    for (int64_t months : periods) b->Args({months, pg});
  b->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseRealTime();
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

// The shop of the engine, the workstation's globals pointed at its server.
TDatabase& Engine(int64_t aPg) {
  static int64_t current = -1;
  TShop& lite = Shop();
  TPgShop* pg = aPg ? &PgShop() : nullptr;
  TProxyFixture& server = aPg ? pg->server : lite.server;
  if (current != aPg) {
    current = aPg;
    SetWexoAppPath(server.Folder());
    GlobalConnectionPool = &server.Pool();
    BaseDSSM = aPg ? &pg->base : &lite.base;
    CdsDSSM = aPg ? &pg->cds : &lite.cds;
    LoadSystemParameter();
    LoadShopParameter(CurrentShopID);
    TGetLocalDataForm form;
    form.GetData();
  }
  return server.Server().Database();
}
QVariant TimeOn(TDatabase& db, const char* aText) {
  return db.ToDb(Variant(TDateTime::StrToDateTime(Q(aText))), TColumnKind::DateTime);
}
int64_t ReadOn(TDatabase& db, const QString& aSql, const QVariantList& aValues) {
  QSqlQuery q = db.Exec(aSql, aValues);
  int64_t n = 0;
  const int columns = q.record().count();
  while (q.next()) {
    for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(q.value(c));
    ++n;
  }
  return n;
}

// Technician totals (kind 2), 刷新 to the grid with its footers.
void BM_WorkerTotals(benchmark::State& state) {
  Engine(state.range(1));
  const TSpan span = Span(state.range(0));
  TWorkerSaleReporTForm w;
  w.SetPrintModal(cTotalReport);
  Period(w, span.start, span.end);
  for (auto _ : state) w.bbtnRefsh->click();
  if (w.cdsMain()->RecordCount() == 0) state.SkipWithError("no technicians");
  state.counters["rows"] = w.cdsMain()->RecordCount();
}
BENCHMARK(BM_WorkerTotals)->Apply(Periods);

void BM_WorkerTotalsFloor(benchmark::State& state) {
  TDatabase& db = Engine(state.range(1));
  const TSpan span = Span(state.range(0));
  int64_t rows = 0;
  for (auto _ : state) rows = WorkerTotalsRows(db, span.start, span.end);
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_WorkerTotalsFloor)->Apply(Periods);

// The staff performance journal, 刷新 to the grid with its footers.
void BM_StaffPerformance(benchmark::State& state) {
  Engine(state.range(1));
  const TSpan span = Span(state.range(0));
  TConsumeWorkerReporTForm w;
  w.dbdtehStart->setDateTime(At(span.start));
  w.dbdtehEnd->setDateTime(At(span.end));
  for (auto _ : state) {
    w.bbtnSearchClick();
    if (!QTest::qWaitFor([&] { return w.bbtnSearch->isEnabled() && !w.IsBusy(); }, 300000)) {
      state.SkipWithError("the load did not end");
      break;
    }
  }
  if (w.DataSet()->RecordCount() == 0) state.SkipWithError("no technician rows");
  state.counters["rows"] = w.DataSet()->RecordCount();
}
BENCHMARK(BM_StaffPerformance)->Apply(Periods);

// A journal's first screen: 刷新 to the grid showing the rows of the
// period's first day (the whole period when it is no longer) with the
// footers of the whole (the takings journal's wait for the whole), the rest
// read afterwards outside the time.
void FirstScreen(benchmark::State& state, const std::function<void()>& aSearch, const std::function<bool()>& aShown,
                 const std::function<void()>& aWhole) {
  aWhole();
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    aSearch();
    if (!QTest::qWaitFor(aShown, 300000)) {
      state.SkipWithError("the first screen did not come");
      break;
    }
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    aWhole();
  }
}
void FirstScreens(benchmark::internal::Benchmark* b) {
  b->ArgNames({"months", "pg"});
  const std::vector<int64_t> periods = BenchSmokeRun() ? std::vector<int64_t>{12} : std::vector<int64_t>{1, 3, 12};
  for (int64_t pg : {0, 1})
    for (int64_t months : periods) b->Args({months, pg});
  b->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3))->UseManualTime();
}

void BM_StaffPerformanceFirstScreen(benchmark::State& state) {
  Engine(state.range(1));
  const TSpan span = Span(state.range(0));
  TConsumeWorkerReporTForm w;
  w.dbdtehStart->setDateTime(At(span.start));
  w.dbdtehEnd->setDateTime(At(span.end));
  FirstScreen(
      state, [&] { w.bbtnSearchClick(); },
      [&] { return w.FirstScreenShown(); },
      [&] { (void)QTest::qWaitFor([&] { return w.bbtnSearch->isEnabled() && !w.IsBusy(); }, 300000); });
  if (w.DataSet()->RecordCount() == 0) state.SkipWithError("no technician rows");
  state.counters["rows"] = w.DataSet()->RecordCount();
}
BENCHMARK(BM_StaffPerformanceFirstScreen)->Apply(FirstScreens);

void BM_StaffPerformanceFloor(benchmark::State& state) {
  TDatabase& db = Engine(state.range(1));
  const TSpan span = Span(state.range(0));
  const QString sql = QStringLiteral(
      "SELECT co.F_CHECKOUTDATETIME, cw.F_WORKERID, c.F_ID, wk.F_NAME, cw.F_MONEY, cw.F_DEDUCT, c.F_AMOUNT, "
      "c.F_GATHERINGSUM, co.F_ID, r.F_ID, cw.F_ID FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID "
      "JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID "
      "LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = cw.F_WORKERID WHERE co.F_CHECKOUTDATETIME >= ? "
      "AND co.F_CHECKOUTDATETIME <= ? AND co.F_SHOPID = ?");
  int64_t rows = 0;
  for (auto _ : state) rows = ReadOn(db, sql, {TimeOn(db, span.start), TimeOn(db, span.end), Q("001")});
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_StaffPerformanceFloor)->Apply(Periods);

// The takings journal, 刷新 to the grid with its footer.
void BM_TakingJournal(benchmark::State& state) {
  Engine(state.range(1));
  const TSpan span = Span(state.range(0));
  TTakingReporTForm w;
  w.WaitForLoad();
  w.dbdtehStart->setDateTime(At(span.start));
  w.dbdtehEnd->setDateTime(At(span.end));
  for (auto _ : state) {
    w.SearchCheckOut();
    w.WaitForLoad();
  }
  if (w.cdsCheckOut()->RecordCount() == 0) state.SkipWithError("no bills");
  state.counters["rows"] = w.cdsCheckOut()->RecordCount();
}
BENCHMARK(BM_TakingJournal)->Apply(Periods);

void BM_TakingJournalFirstScreen(benchmark::State& state) {
  Engine(state.range(1));
  const TSpan span = Span(state.range(0));
  TTakingReporTForm w;
  w.dbdtehStart->setDateTime(At(span.start));
  w.dbdtehEnd->setDateTime(At(span.end));
  FirstScreen(
      state, [&] { w.SearchCheckOut(); }, [&] { return w.Loaded() != TTakingReporTForm::TLoaded::None; },
      [&] { w.WaitForLoad(); });
  if (w.cdsCheckOut()->RecordCount() == 0) state.SkipWithError("no bills");
  state.counters["rows"] = w.cdsCheckOut()->RecordCount();
}
BENCHMARK(BM_TakingJournalFirstScreen)->Apply(FirstScreens);

void BM_TakingJournalFloor(benchmark::State& state) {
  TDatabase& db = Engine(state.range(1));
  const TSpan span = Span(state.range(0));
  const QString sql = QStringLiteral(
      "SELECT c.F_ID, c.F_CHECKOUTDATETIME, c.F_CONSUME, c.F_GATHERINGSUM, c.F_REBATEMONEY, c.F_ODDMENT, c.F_TICKET, "
      "c.F_CLIENTID, c.F_TYPE, c.F_USERID, p.F_TYPE, p.F_GATHERING FROM T_CHECKOUT c "
      "LEFT JOIN T_CHECKOUTPAYMENT p ON p.F_CHECKOUTID = c.F_ID "
      "WHERE c.F_CHECKOUTDATETIME >= ? AND c.F_CHECKOUTDATETIME <= ? AND c.F_SHOPID = ?");
  int64_t rows = 0;
  for (auto _ : state) rows = ReadOn(db, sql, {TimeOn(db, span.start), TimeOn(db, span.end), Q("001")});
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_TakingJournalFloor)->Apply(Periods);

// The cards' settlement (会员每月结算报表), 刷新 to the rows shown.
void BM_ClientSettlement(benchmark::State& state) {
  Engine(state.range(1));
  const TSpan span = Span(state.range(0));
  TClientMonthSettlementReportForm w;
  w.dbdtehStart->setDateTime(At(span.start));
  w.dbdtehEnd->setDateTime(At(span.end));
  for (auto _ : state) w.LoadReport();
  if (!w.DataSet()->Active() || w.DataSet()->RecordCount() == 0) state.SkipWithError("no cards");
  state.counters["rows"] = w.DataSet()->Active() ? w.DataSet()->RecordCount() : 0;
}
BENCHMARK(BM_ClientSettlement)->Apply(Periods);

void BM_ClientSettlementFloor(benchmark::State& state) {
  TDatabase& db = Engine(state.range(1));
  const TSpan span = Span(state.range(0));
  int64_t rows = 0;
  for (auto _ : state) {
    QVariantList values;
    rows = ReadOn(db, MonthSettlementSql(db, Q("'001'"), Q(span.start), Q(span.end), values), values);
  }
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ClientSettlementFloor)->Apply(Periods);

// The staff reports' server reads without a window, over one, three and
// twelve months: the call to its packet on the workstation.
void ServerRead(benchmark::State& state, const std::function<Variant(const QString&, const QString&)>& aRead) {
  Engine(state.range(1));
  const TSpan span = Span(state.range(0));
  int64_t bytes = 0;
  for (auto _ : state) {
    const Variant v = aRead(Q(span.start), Q(span.end));
    bytes = v.isEmptyOrNull() ? 0 : v.toBytes().size();
  }
  if (bytes == 0) state.SkipWithError("no answer");
  state.counters["bytes"] = double(bytes);
}
void BM_WorkerDeductRead(benchmark::State& state) {
  ServerRead(state, [](const QString& s, const QString& e) {
    return TBusinessReportRuleClient().GetWorkerDeductReport(s.left(10), e.left(10), Q("10:00:00"), Q("02:00:00"), Q("'001'"),
                                                            QString(), true, false, false, QString(), 0, false, true, false);
  });
}
void BM_WorkerConsumesStatRead(benchmark::State& state) {
  ServerRead(state, [](const QString& s, const QString& e) {
    return TBusinessReportRuleClient().GetWorkerConsumesStata(s, e, Q("'001'"));
  });
}
void BM_WorkerExpendCollectRead(benchmark::State& state) {
  ServerRead(state, [](const QString& s, const QString& e) {
    return TWorkerRuleClient().GetWorkerExpendGoodsCollect(s, e, Q("10:00:00"), Q("02:00:00"), Q("'001'"), QString(), QString());
  });
}
void BM_WorkerDetailRead(benchmark::State& state) {
  ServerRead(state, [](const QString& s, const QString& e) {
    return TWorkerRuleClient().GetWorkerDetial(s, e, Q("10:00:00"), Q("02:00:00"), Q("'001'"), QString(), 0, false);
  });
}
void BM_MinisterStatisticsRead(benchmark::State& state) {
  ServerRead(state, [](const QString& s, const QString& e) {
    return TMinisterRuleClient().GetMinisterStatistics(s, e, Q("'001'"), QString());
  });
}
void BM_SupplementJournalRead(benchmark::State& state) {
  ServerRead(state, [](const QString& s, const QString& e) { return TSupplementRuleClient().GetVPaymentByDate(s, e, Q("001")); });
}
BENCHMARK(BM_WorkerDeductRead)->Apply(Periods);
BENCHMARK(BM_WorkerConsumesStatRead)->Apply(Periods);
BENCHMARK(BM_WorkerExpendCollectRead)->Apply(Periods);
BENCHMARK(BM_WorkerDetailRead)->Apply(Periods);

// The detail's floor: its lines (one per technician and checked-out line)
// read by the same joins on the database, in the same order.
void BM_WorkerDetailFloor(benchmark::State& state) {
  TDatabase& db = Engine(state.range(1));
  const TSpan span = Span(state.range(0));
  const QString sql = QStringLiteral(
      "SELECT co.F_ID, co.F_CHECKOUTDATETIME, g.F_NAME, c.F_AMOUNT, cw.F_MONEY, cw.F_DEDUCT, g.F_TIMEKEEPING, cw.F_ISNAMED, "
      "cw.F_ISADDCLOCK, wk.F_SHOPID, wk.F_ID, wk.F_NAME, h.F_NAME, wk.F_STATE, co.F_SHOPID, co.F_CLIENTID, co.F_TYPE, "
      "co.F_HANDWORKID, t1.F_NAME FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID "
      "JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID "
      "JOIN T_WORKER wk ON wk.F_ARCHIVESID = cw.F_WORKERID LEFT JOIN T_HEADSHIP h ON h.F_ID = wk.F_HEADSHIPID "
      "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID "
      "WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND co.F_SHOPID = ? "
      "ORDER BY co.F_CHECKOUTDATETIME, co.F_ID, c.F_ID, cw.F_ID");
  int64_t rows = 0;
  for (auto _ : state) rows = ReadOn(db, sql, {TimeOn(db, span.start), TimeOn(db, span.end), Q("001")});
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_WorkerDetailFloor)->Apply(Periods);
BENCHMARK(BM_MinisterStatisticsRead)->Apply(Periods);
BENCHMARK(BM_SupplementJournalRead)->Apply(Periods);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int result = RunBenchmarks(argc, argv);
  PgShopHolder().reset();
  CloseShops();
  return result;
}
