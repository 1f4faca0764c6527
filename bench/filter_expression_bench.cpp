// A three-condition room filter over 10,000 rows: the compiled expression
// against the same test written out by hand. Goal: 5 ms or less, within 3x
// of the plain loop.
#include <benchmark/benchmark.h>

#include <QStringList>
#include <vector>

#include "platform/filter_expression.h"

namespace {

const QStringList Names{"F_ID", "F_State", "F_FLOORAUTOID", "F_AMOUNT"};

const std::vector<std::vector<Variant>>& Rows() {
  static const std::vector<std::vector<Variant>> rows = [] {
    const QString states[] = {QStringLiteral("空闲"), QStringLiteral("使用中"), QStringLiteral("已完成"),
                              QStringLiteral("已结账"), QStringLiteral("未点单")};
    std::vector<std::vector<Variant>> r;
    r.reserve(10000);
    for (int i = 0; i < 10000; ++i)
      r.push_back({QString::number(i), states[i % 5],
                   QStringLiteral("%1").arg(i % 7, 2, 10, QLatin1Char('0')),
                   i % 4 == 0 ? Variant::Null() : Variant(i % 9)});
    return r;
  }();
  return rows;
}

void BM_FilterExpression(benchmark::State& state) {
  const auto& rows = Rows();
  const TFilterExpression e = TFilterExpression::Compile(
      QStringLiteral("F_State='空闲' and F_FLOORAUTOID in ('01','03') and F_AMOUNT > 2"),
      [](const QString& n) { return int(Names.indexOf(n)); });
  for (auto _ : state) {
    int n = 0;
    for (const auto& row : rows)
      if (e.Matches([&row](int i) { return row[size_t(i)]; })) ++n;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_FilterExpression)->Unit(benchmark::kMillisecond);

void BM_PlainLoop(benchmark::State& state) {
  const auto& rows = Rows();
  const QString free = QStringLiteral("空闲"), f1 = QStringLiteral("01"), f3 = QStringLiteral("03");
  for (auto _ : state) {
    int n = 0;
    for (const auto& row : rows) {
      const Variant s = row[1];
      if (s.isEmptyOrNull() || s.toString() != free) continue;
      const Variant f = row[2];
      if (f.isEmptyOrNull() || (f.toString() != f1 && f.toString() != f3)) continue;
      const Variant a = row[3];
      if (a.isEmptyOrNull() || a.toInt64() <= 2) continue;
      ++n;
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
