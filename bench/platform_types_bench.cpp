// Costs of the value types that every dataset row is made of.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/variant.h"

namespace {
// Times single operations of Currency, TDateTime and Variant, then a bulk fill that mixes all
// three. Inputs are built ahead of the state loop, so their construction stays out of the figures,
// and results go through DoNotOptimize so that the compiler cannot drop the work.
void BM_CurrencyParse(benchmark::State& state) {
  const QString text = QStringLiteral("1234.5600");
  for (auto _ : state) benchmark::DoNotOptimize(Currency::parse(text));
}
BENCHMARK(BM_CurrencyParse);

void BM_CurrencyFromDouble(benchmark::State& state) {
  double v = 1234.56;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Currency::fromDouble(v));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CurrencyFromDouble);

void BM_CurrencyFromDoubleInexact(benchmark::State& state) {
  // In binary doubles this sum is 0.30000000000000004 rather than 0.3, so the conversion gets a
  // value with a long decimal tail, unlike 1234.56 above.
  double v = 0.1 + 0.2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Currency::fromDouble(v));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CurrencyFromDoubleInexact);

void BM_CurrencyMultiply(benchmark::State& state) {
  const Currency price = Currency::parse(QStringLiteral("25.5")),
                 rebate = Currency::parse(QStringLiteral("0.85"));
  for (auto _ : state) benchmark::DoNotOptimize(price * rebate);
}
BENCHMARK(BM_CurrencyMultiply);

void BM_CurrencyToFixed(benchmark::State& state) {
  const Currency c = Currency::parse(QStringLiteral("1234.5678"));
  for (auto _ : state) benchmark::DoNotOptimize(c.toFixed(2));
}
BENCHMARK(BM_CurrencyToFixed);

void BM_DateTimeParse(benchmark::State& state) {
  const QString text = QStringLiteral("2024-01-05 10:30:00");
  for (auto _ : state) benchmark::DoNotOptimize(TDateTime::StrToDateTime(text));
}
BENCHMARK(BM_DateTimeParse);

void BM_DateTimeToText(benchmark::State& state) {
  const TDateTime t = TDateTime::EncodeDateTime(2024, 1, 5, 10, 30, 0);
  for (auto _ : state) benchmark::DoNotOptimize(t.toDateTimeString());
}
BENCHMARK(BM_DateTimeToText);

void BM_DateTimeFormat(benchmark::State& state) {
  const TDateTime t = TDateTime::EncodeDateTime(2024, 1, 5, 10, 30, 0);
  const QString f = QStringLiteral("yyyy-MM-dd HH:mm:ss");
  for (auto _ : state) benchmark::DoNotOptimize(t.FormatDateTime(f));
}
BENCHMARK(BM_DateTimeFormat);

void BM_DateTimeDecode(benchmark::State& state) {
  const TDateTime t = TDateTime::EncodeDateTime(2024, 1, 5, 10, 30, 0);
  for (auto _ : state) {
    int y, m, d, h, n, s, z;
    t.DecodeDateTime(&y, &m, &d, &h, &n, &s, &z);
    // Summing all seven outputs uses each of them, so no part of the decode can be discarded as
    // dead.
    benchmark::DoNotOptimize(y + m + d + h + n + s + z);
  }
}
BENCHMARK(BM_DateTimeDecode);

void BM_VariantCopy(benchmark::State& state) {
  const Variant v(QStringLiteral("一段文字"));
  for (auto _ : state) {
    // The copy lives for one iteration, so its destruction is timed along with its construction.
    Variant c = v;
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_VariantCopy);

// A packet of 10,000 rows of ten fields read from their text forms.
void BM_TenThousandRowsFromText(benchmark::State& state) {
  const QString id = QStringLiteral("000123"), name = QStringLiteral("足浴A套餐"),
                money = QStringLiteral("168.5000"), when = QStringLiteral("2024-01-05 10:30:00");
  std::vector<Variant> rows;
  // 10,000 rows of ten fields need 100,000 slots; reserving them here keeps reallocation out of
  // the timed loop.
  rows.reserve(100000);
  for (auto _ : state) {
    // Keeps the capacity, but from the second iteration on the time includes destroying the
    // previous 100,000 values.
    rows.clear();
    for (int r = 0; r < 10000; ++r) {
      rows.emplace_back(id);
      rows.emplace_back(name);
      rows.emplace_back(Currency::parse(money));
      rows.emplace_back(Currency::parse(money));
      // The amount changes with the row, from 0 up to about 8499.15 at r = 9999.
      rows.emplace_back(Currency::fromDouble(0.85 * r));
      rows.emplace_back(TDateTime::StrToDateTime(when));
      // The fraction 0.4375 of a day is 10:30, and adding r moves each row one day on without
      // parsing any text.
      rows.emplace_back(TDateTime(45296.4375 + r));
      rows.emplace_back(int32_t(r));
      rows.emplace_back(r % 2 == 0);
      rows.emplace_back(Variant::Null());
    }
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_TenThousandRowsFromText)->Unit(benchmark::kMillisecond);
}  // namespace
