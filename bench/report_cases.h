// The bodies the report benchmarks share, one a shape, each report a row of
// its file's table: a window's 刷新 to the rows shown, a journal's first
// screen, and the floor of a statement read on the database.
#pragma once
#include <QDateTime>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "appserver/database.h"
#include "appserver/rules/members/settlement_sql.h"
#include "appserver/rules/reports/report_rows.h"
#include "bench/reports_year.h"
#include "platform/client_data_set.h"
#include "reports/consume_detail_report_form.h"
#include "reports/consume_worker_report_form.h"
#include "reports/goods_sale_report_form.h"
#include "reports/member_course_forms.h"
#include "reports/settlement_report_forms.h"
#include "reports/taking_report_form.h"

namespace report_cases {

struct TSpan {
  const char *start, *end;
};

inline QDateTime At(const char* aText) {
  return QDateTime::fromString(QString::fromUtf8(aText), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

template <class TForm>
void SetPeriod(TForm& w, const TSpan& aSpan) {
  w.dbdtehStart->setDateTime(At(aSpan.start));
  w.dbdtehEnd->setDateTime(At(aSpan.end));
}

// The line journals and goods sales: 刷新 is 查询, done when it is enabled again.
template <class TForm>
bool SearchIdle(TForm& w) {
  return QTest::qWaitFor([&] { return w.bbtnSearch->isEnabled() && !w.IsBusy(); }, 300000);
}

// A report window: opened on the period (by default its two times set),
// 刷新, the wait for the load's end (none where 刷新 returns with the rows),
// the first screen shown (for the first-screen cases), the rows counted and
// the error when there are none.
template <class TForm>
struct TWindow {
  void (*load)(TForm&);
  bool (*idle)(TForm&);
  TClientDataSet* (*rows)(TForm&);
  const char* empty;
  void (*open)(TForm&, const TSpan&) = SetPeriod<TForm>;
  bool (*shown)(TForm&) = nullptr;
};

template <class TForm>
void CountRows(benchmark::State& state, TForm& w, const TWindow<TForm>& aWindow) {
  TClientDataSet* d = aWindow.rows(w);
  if (!d->Active() || d->RecordCount() == 0) state.SkipWithError(aWindow.empty);
  state.counters["rows"] = d->Active() ? d->RecordCount() : 0;
}

// 刷新 to the rows shown, every iteration.
template <class TForm>
void Refresh(benchmark::State& state, const TSpan& aSpan, const TWindow<TForm>& aWindow) {
  TForm w;
  aWindow.open(w, aSpan);
  for (auto _ : state) {
    aWindow.load(w);
    if (aWindow.idle && !aWindow.idle(w)) {
      state.SkipWithError("the load did not end");
      break;
    }
  }
  CountRows(state, w, aWindow);
}

// A journal's first screen: 刷新 to the grid showing the rows of the
// period's first day (the whole period when it is no longer) with the
// footers of the whole, timed by hand; the rest read afterwards outside the
// time.
template <class TForm>
void FirstScreen(benchmark::State& state, const TSpan& aSpan, const TWindow<TForm>& aWindow) {
  TForm w;
  aWindow.open(w, aSpan);
  aWindow.idle(w);
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    aWindow.load(w);
    if (!QTest::qWaitFor([&] { return aWindow.shown(w); }, 300000)) {
      state.SkipWithError("the first screen did not come");
      break;
    }
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    aWindow.idle(w);
  }
  CountRows(state, w, aWindow);
}

// A floor: the rows of one read (one or more statements), every iteration.
inline void Floor(benchmark::State& state, const std::function<int64_t()>& aRead) {
  int64_t rows = 0;
  for (auto _ : state) rows = aRead();
  state.counters["rows"] = double(rows);
}

using TRun = std::function<void(benchmark::State&)>;

// Where a case runs: the shop's database by the benchmark's arguments (its
// call points the workstation at it) and the period.
struct TPlace {
  TDatabase& (*db)(const benchmark::State&);
  TSpan (*span)(const benchmark::State&);
};

// A window's case: 刷新 each iteration, or the first screen.
template <class TForm>
TRun Window(const TPlace& aPlace, const TWindow<TForm>& aWindow, bool aFirstScreen = false) {
  return [aPlace, aWindow, aFirstScreen](benchmark::State& state) {
    aPlace.db(state);
    if (aFirstScreen)
      FirstScreen(state, aPlace.span(state), aWindow);
    else
      Refresh(state, aPlace.span(state), aWindow);
  };
}

// A floor's statement of a database and period, its values filled in.
using TStatement = std::function<QString(TDatabase&, const TSpan&, QVariantList&)>;

// A floor's case: the statement made once, then read each iteration.
inline TRun Statement(const TPlace& aPlace, const TStatement& aStatement) {
  return [aPlace, aStatement](benchmark::State& state) {
    TDatabase& db = aPlace.db(state);
    QVariantList values;
    const QString sql = aStatement(db, aPlace.span(state), values);
    Floor(state, [&] { return ReadRows(db, sql, values); });
  };
}

inline QVariant TimeOn(TDatabase& aDb, const char* aText) {
  return aDb.ToDb(Variant(TDateTime::StrToDateTime(QString::fromUtf8(aText))), TColumnKind::DateTime);
}

// A statement over the period's two times and the shop 001, in this order.
inline TStatement OfShop(const QString& aSql) {
  return [aSql](TDatabase& db, const TSpan& span, QVariantList& values) {
    values = {TimeOn(db, span.start), TimeOn(db, span.end), QStringLiteral("001")};
    return aSql;
  };
}

// The period's bills' lines of the shop.
inline const QString Lines = QStringLiteral(
    "FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID "
    "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? "
    "AND co.F_SHOPID = ?");

// The goods' day sums and the lines of the period's ends
// (report_rows::DayShares) of the shop 001, selected and grouped; by
// business day or not.
inline TStatement GoodsDayShares(const QString& aSelect, const QString& aRest, bool aBusinessDay) {
  return [aSelect, aRest, aBusinessDay](TDatabase& db, const TSpan& span, QVariantList& values) {
    const report_rows::TBusinessDay day(QStringLiteral("10:00:00"), QStringLiteral("02:00:00"));
    const QString sql =
        aSelect +
        report_rows::DayShares(db, report_rows::GoodsDaySums,
                               {TDateTime::StrToDateTime(QString::fromUtf8(span.start)),
                                TDateTime::StrToDateTime(QString::fromUtf8(span.end))},
                               aBusinessDay ? &day : nullptr, values) +
        aRest;
    values << QStringLiteral("001");
    return sql;
  };
}

// The floors both report files read.
inline const TStatement ConsumeDetailLines = OfShop(
    QStringLiteral("SELECT co.F_ID, co.F_CHECKOUTDATETIME, r.F_ID, c.F_ID, c.F_GOODSID, g.F_NAME, c.F_OLDPRICE, c.F_PRICE, "
                   "c.F_AMOUNT, c.F_PRICE * c.F_AMOUNT, c.F_REBATE, c.F_GATHERINGSUM, c.F_COST, c.F_STARTDATETIME, "
                   "c.F_ENDDATETIME, c.F_USERID, co.F_SHOPID, g.F_STARTTIMES, c.F_TICKETMONEY, (SELECT "
                   "MAX(cw.F_ISNAMED) FROM T_CONSUMEWORKER cw WHERE cw.F_CONSUMEID = c.F_ID) ") +
    Lines + QStringLiteral(" ORDER BY co.F_CHECKOUTDATETIME, co.F_ID, c.F_ID"));
inline const TStatement GoodsRankingSums =
    GoodsDayShares(QStringLiteral("SELECT s.F_GOODSID, MAX(g.F_NAME), SUM(s.F_AMOUNT), SUM(s.F_GATHERINGSUM), "
                                  "SUM(s.F_PROFIT) FROM "),
                   QStringLiteral(" LEFT JOIN T_GOODS g ON g.F_ID = s.F_GOODSID WHERE s.F_BILLSHOPID = ? "
                                  "GROUP BY s.F_GOODSID ORDER BY 4 DESC"),
                   false);
inline const TStatement ClientSettlementSql = [](TDatabase& db, const TSpan& span, QVariantList& values) {
  return MonthSettlementSql(db, QStringLiteral("'001'"), QString::fromUtf8(span.start), QString::fromUtf8(span.end),
                            values);
};

// The windows both report files open.
inline const TWindow<TConsumeDetailReporTForm> ConsumeDetail{
    [](TConsumeDetailReporTForm& w) { w.bbtnSearchClick(); }, SearchIdle<TConsumeDetailReporTForm>,
    [](TConsumeDetailReporTForm& w) { return w.DataSet(); }, "no lines", SetPeriod<TConsumeDetailReporTForm>,
    [](TConsumeDetailReporTForm& w) { return w.FirstScreenShown(); }};
inline const TWindow<TConsumeWorkerReporTForm> StaffPerformance{
    [](TConsumeWorkerReporTForm& w) { w.bbtnSearchClick(); }, SearchIdle<TConsumeWorkerReporTForm>,
    [](TConsumeWorkerReporTForm& w) { return w.DataSet(); }, "no technician rows", SetPeriod<TConsumeWorkerReporTForm>,
    [](TConsumeWorkerReporTForm& w) { return w.FirstScreenShown(); }};
// Goods sales, 1 the detail and 2 the ranking.
template <int ShowType>
inline const TWindow<TGoodsSaleReporTForm> GoodsSale{
    [](TGoodsSaleReporTForm& w) { w.bbtnSearchClick(); }, SearchIdle<TGoodsSaleReporTForm>,
    [](TGoodsSaleReporTForm& w) { return ShowType == 2 ? w.cdsGoodsSaleStat() : w.cdsGoodsSaleDetail(); },
    "no goods rows",
    [](TGoodsSaleReporTForm& w, const TSpan& span) {
      w.SetShowType(ShowType);
      SearchIdle(w);
      SetPeriod(w, span);
    },
    [](TGoodsSaleReporTForm& w) { return w.FirstScreenShown(); }};
// The takings journal: 刷新 after the window's own first load; its first
// screen on the window just opened.
inline const TWindow<TTakingReporTForm> TakingJournalScreen{
    [](TTakingReporTForm& w) { w.SearchCheckOut(); },
    [](TTakingReporTForm& w) {
      w.WaitForLoad();
      return true;
    },
    [](TTakingReporTForm& w) { return w.cdsCheckOut(); }, "no bills", SetPeriod<TTakingReporTForm>,
    [](TTakingReporTForm& w) { return w.Loaded() != TTakingReporTForm::TLoaded::None; }};
inline const TWindow<TTakingReporTForm> TakingJournal{
    TakingJournalScreen.load, TakingJournalScreen.idle, TakingJournalScreen.rows, TakingJournalScreen.empty,
    [](TTakingReporTForm& w, const TSpan& span) {
      w.WaitForLoad();
      SetPeriod(w, span);
    }};
inline bool CourseIdle(TClientCourseForm& w) {
  return QTest::qWaitFor([&] { return w.bbtnRefresh->isEnabled() && !w.IsBusy(); }, 300000);
}
inline const TWindow<TClientCourseForm> ClientCourse{[](TClientCourseForm& w) { w.LoadReport(); }, CourseIdle,
                                                     [](TClientCourseForm& w) { return w.DataSet(); }, "no member lines",
                                                     [](TClientCourseForm& w, const TSpan& span) {
                                                       SetPeriod(w, span);
                                                       CourseIdle(w);
                                                     },
                                                     [](TClientCourseForm& w) { return w.FirstScreenShown(); }};
inline const TWindow<TClientMonthSettlementReportForm> ClientSettlement{
    [](TClientMonthSettlementReportForm& w) { w.LoadReport(); }, nullptr,
    [](TClientMonthSettlementReportForm& w) { return w.DataSet(); }, "no cards"};
// The members' daily balances: the days of the period's business days.
inline const TWindow<TEverySingleDayForm> EverySingleDay{
    [](TEverySingleDayForm& w) { w.LoadReport(); }, nullptr, [](TEverySingleDayForm& w) { return w.DataSet(); },
    "no days", [](TEverySingleDayForm& w, const TSpan& span) {
      w.dbdtehStart->setDate(At(span.start).date());
      w.dbdtehEnd->setDate(At(span.end).date().addDays(-1));
    }};

// A row of a file's table: the benchmark's name, its run and its arguments.
struct TCase {
  const char* name;
  std::function<void(benchmark::State&)> run;
  void (*apply)(benchmark::internal::Benchmark*);
};

// Registers the rows in their order.
inline bool Register(const std::vector<TCase>& aCases) {
  for (const TCase& c : aCases) benchmark::RegisterBenchmark(c.name, c.run)->Apply(c.apply);
  return true;
}

}  // namespace report_cases
