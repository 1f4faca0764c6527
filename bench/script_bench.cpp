// The ladder commission over a month's commission report of 150
// technicians: the parameter list filled from each row, the shop's tiered
// script run, its results written back into the row. Goal: 100 ms or less
// for the report, beside the same arithmetic written out in C++.
#include <benchmark/benchmark.h>

#include <QStringList>

#include "admin/scripts/cal_cyc_money_rule.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "tests/scripts/ladder_script.h"

namespace {

// Each name is the tail of a column name: MakeReport joins it to a goods type with '|', so N|业绩
// under 足浴 becomes 足浴|N|业绩. The tails that the parameter links and the C++ floor rely on must stay
// in this list.
const QStringList TypeColumns = {"次数", "业绩", "提成", "现金业绩", "储值卡业绩", "推荐数量", "推荐业绩", "推荐提成",
                                 "阶梯提成", "阶梯点钟", "N|次数", "N|业绩", "N|提成", "R|次数", "R|业绩", "R|提成",
                                 "加钟|次数", "加钟|业绩", "加钟|提成", "N&加钟|次数", "N&加钟|业绩", "N&加钟|提成",
                                 "R&加钟|次数", "R&加钟|业绩", "R&加钟|提成", "加班|N", "加班|R", "加班|加钟",
                                 "选钟|次数", "选钟|业绩", "选钟|提成"};
const QStringList Types = {"足浴", "按摩", "房费"};

// The report: 150 technicians, 31 columns for each of three goods types
// and the totals.
void MakeReport(TClientDataSet& ds) {
  ds.FieldDefs().Add(QStringLiteral("工号"), ftString, 10);
  ds.FieldDefs().Add(QStringLiteral("性别"), ftString, 4);
  ds.FieldDefs().Add(QStringLiteral("工龄"), ftInteger);
  // Three types times 31 names give 93 currency columns; with the three fields before and the two
  // after, a row has 98. All of them must be defined before CreateDataSet.
  for (const QString& t : Types)
    for (const QString& c : TypeColumns) ds.FieldDefs().Add(t + u'|' + c, ftCurrency);
  ds.FieldDefs().Add(QStringLiteral("点钟|阶梯提成"), ftCurrency);
  ds.FieldDefs().Add(QStringLiteral("阶梯总提成"), ftCurrency);
  ds.CreateDataSet();
  for (int k = 0; k < 150; ++k) {
    ds.Append();
    ds.FieldByName(QStringLiteral("工号"))->SetAsString(QString::number(1000 + k));
    ds.FieldByName(QStringLiteral("性别"))->SetAsString(k % 2 ? QStringLiteral("男") : QStringLiteral("女"));
    ds.FieldByName(QStringLiteral("工龄"))->SetAsInteger(k % 30);
    // Sales rise by 200 a row so that the rows reach every tier: rows 0 to 50 stay at 10000 or
    // less, rows 51 to 100 at 20000 or less, and the last row has 29800.
    ds.FieldByName(QStringLiteral("足浴|业绩"))->SetAsCurrency(Currency(200 * k));
    ds.FieldByName(QStringLiteral("足浴|N|业绩"))->SetAsCurrency(Currency(50 * k));
    ds.Post();
  }
}

void MakeParams(TClientDataSet& ds) {
  ds.FieldDefs().Add(QStringLiteral("F_AUTOID"), ftInteger);
  ds.FieldDefs().Add(QStringLiteral("F_FIELDDISPLAYNAME"), ftWideString, 40);
  ds.FieldDefs().Add(QStringLiteral("F_VALUECHAR"), ftWideString, 200);
  ds.FieldDefs().Add(QStringLiteral("F_VALUEDEC"), ftCurrency);
  ds.FieldDefs().Add(QStringLiteral("F_LINKFIELDNAME"), ftWideString, 50);
  ds.FieldDefs().Add(QStringLiteral("F_ISRESULT"), ftInteger);
  ds.CreateDataSet();
  // A link with a leading '|' has the form of a report column without its goods type: |N|业绩 behind
  // 足浴 names 足浴|N|业绩. Two rows carry the result mark 1, the ladder's named part and its total.
  const struct {
    const char16_t* name;
    const char16_t* link;
    int result;
  } rows[] = {{u"业绩", u"|业绩", 0},         {u"点钟业绩", u"|N|业绩", 0}, {u"阶梯点钟提成", u"|阶梯点钟", 1},
              {u"阶梯总提成", u"|阶梯提成", 1}, {u"性别", u"性别", 0},       {u"工龄", u"", 0},
              {u"小类名称", u"小类名称", 0},   {u"最大提成", u"最大提成", 0}};
  int n = 0;
  for (const auto& r : rows) {
    ds.Append();
    ds.FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(++n);
    ds.FieldByName(QStringLiteral("F_FIELDDISPLAYNAME"))->SetAsString(QString::fromUtf16(r.name));
    ds.FieldByName(QStringLiteral("F_LINKFIELDNAME"))->SetAsString(QString::fromUtf16(r.link));
    ds.FieldByName(QStringLiteral("F_ISRESULT"))->SetAsInteger(r.result);
    ds.Post();
  }
}

void BM_LadderOver150Technicians(benchmark::State& state) {
  ClockNamedText = QStringLiteral("点钟");
  TModuleRegistry registry;
  // Registration must come before Find, which looks the script runner up in this registry.
  RegisterScriptHostModule(registry);
  TCalMoneyScript* runner = registry.Find<TCalMoneyScript>();
  TClientDataSet report, params;
  MakeReport(report);
  MakeParams(params);
  const QString script = QString::fromUtf8(LadderScript);
  for (auto _ : state) {
    for (report.First(); !report.Eof(); report.Next()) {
      // One parameter dataset serves all rows, so the order matters: fill it from the current row,
      // run the script on it, then write the results back before Next moves on. The 3000 equals
      // the cap in the C++ floor.
      runner->FillCalMoneyParams(&report, &params, QStringLiteral("足浴"), 0, Currency(3000));
      QString error;
      runner->RunCalMoneyScript(script, &params, &report, error);
      // A script error ends the whole case at once, so a broken script is reported as an error and
      // not as a fast run.
      if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
      }
      runner->ApplyCalMoneyResults(&params, &report, QStringLiteral("足浴"));
    }
  }
  report.Last();
  benchmark::DoNotOptimize(report.FieldByName(QStringLiteral("阶梯总提成"))->AsCurrency());
}
BENCHMARK(BM_LadderOver150Technicians)->Unit(benchmark::kMillisecond);

// The floor: the same reads, tiers and writes in C++.
void BM_LadderInCpp(benchmark::State& state) {
  TClientDataSet report;
  MakeReport(report);
  // The fields are looked up once, before the timed loop, so the floor's time holds no search by
  // column name.
  TField* sales = report.FieldByName(QStringLiteral("足浴|业绩"));
  TField* named = report.FieldByName(QStringLiteral("足浴|N|业绩"));
  TField* part = report.FieldByName(QStringLiteral("足浴|阶梯点钟"));
  TField* clock = report.FieldByName(QStringLiteral("点钟|阶梯提成"));
  TField* typeTotal = report.FieldByName(QStringLiteral("足浴|阶梯提成"));
  TField* total = report.FieldByName(QStringLiteral("阶梯总提成"));
  const Currency cap(3000);
  for (auto _ : state) {
    for (report.First(); !report.Eof(); report.Next()) {
      const Currency yj = sales->AsCurrency(), dz = named->AsCurrency();
      // The rate applies to the whole sum, not to the slice above a limit, and the limit itself
      // belongs to the lower tier: 10000 gives 800, 10200 gives 1020.
      Currency tc = yj > Currency(20000) ? yj * 0.12 : yj > Currency(10000) ? yj * 0.1 : yj * 0.08;
      // The cap comes before the named part is added, so a total can pass it: in the last row
      // 29800 * 0.12 = 3576 is cut to 3000, and 7450 * 0.02 = 149 then makes 3149.
      if (tc > cap) tc = cap;
      const Currency extra = dz * 0.02;
      // The written columns are not among those read, so each pass over the report repeats the
      // same arithmetic.
      report.Edit();
      part->SetAsCurrency(extra);
      clock->SetAsCurrency(extra);
      typeTotal->SetAsCurrency(tc + extra);
      total->SetAsCurrency(tc + extra);
      report.Post();
    }
  }
}
BENCHMARK(BM_LadderInCpp)->Unit(benchmark::kMillisecond);

}  // namespace
