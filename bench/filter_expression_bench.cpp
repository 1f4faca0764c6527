// A three-condition room filter over 10,000 rows held column by column as a
// dataset's store holds them: the compiled expression reading the columns in
// their own types, the same expression reading Variants, and the same test
// written out by hand over the columns. Goal: within 3x of the plain loop.
#include <benchmark/benchmark.h>

#include <QStringList>
#include <vector>

#include "platform/filter_expression.h"

namespace {

// The position in this list is the field number used everywhere below: it indexes the cells of
// TColumns::rows, the branches of TColumnRow and the entries of TStoreColumns::columns, and KindOf
// counts on F_AMOUNT being 3. A change of order has to be made in all of them.
const QStringList Names{"F_ID", "F_State", "F_FLOORAUTOID", "F_AMOUNT"};
const QString Filter = QStringLiteral("F_State='空闲' and F_FLOORAUTOID in ('01','03') and F_AMOUNT > 2");

struct TColumns {
  std::vector<QString> ids, states, floors;
  std::vector<int64_t> amounts;
  std::vector<bool> amountNull;
  std::vector<std::vector<Variant>> rows;  // the same rows as Variants
};

// Built once, on the first call, and shared by the four benchmarks, each of which calls it before
// its timed loop. The moduli 4, 5, 7 and 9 share no factor, so the combinations repeat only after
// 1,260 rows, of which 36 match. Row 15 is one of them: state 空闲, floor "01", amount 6 and not
// null.
const TColumns& Rows() {
  static const TColumns c = [] {
    const QString states[] = {QStringLiteral("空闲"), QStringLiteral("使用中"), QStringLiteral("已完成"),
                              QStringLiteral("已结账"), QStringLiteral("未点单")};
    TColumns r;
    for (int i = 0; i < 10000; ++i) {
      r.ids.push_back(QString::number(i));
      r.states.push_back(states[i % 5]);
      r.floors.push_back(QStringLiteral("%1").arg(i % 7, 2, 10, QLatin1Char('0')));
      r.amountNull.push_back(i % 4 == 0);
      // A null row still gets a number here: row 8 holds 8 but is null, so a reader must look at
      // the null flag before the amount.
      r.amounts.push_back(i % 9);
      r.rows.push_back({r.ids.back(), r.states.back(), r.floors.back(),
                        r.amountNull.back() ? Variant::Null() : Variant(int(i % 9))});
    }
    return r;
  }();
  return c;
}

class TColumnRow final : public TFilterExpression::TRow {
 public:
  TColumnRow(const TColumns& aColumns, size_t aRow) : c(aColumns), r(aRow) {}
  bool Text(int f, QStringView& oText) const override {
    oText = f == 0 ? c.ids[r] : f == 1 ? c.states[r] : c.floors[r];
    return true;
  }
  // The field number is ignored because F_AMOUNT is the only field KindOf calls an integer. False
  // stands for null and leaves oValue as it was.
  bool Int(int, int64_t& oValue) const override {
    if (c.amountNull[r]) return false;
    oValue = c.amounts[r];
    return true;
  }
  bool Double(int, double&) const override { return false; }
  Variant Value(int f) const override { return c.rows[r][size_t(f)]; }

 private:
  const TColumns& c;
  size_t r;
};

TFilterExpression::TKind KindOf(int f) {
  return f == 3 ? TFilterExpression::TKind::Integer : TFilterExpression::TKind::Text;
}

void BM_FilterExpression(benchmark::State& state) {
  const TColumns& c = Rows();
  const TFilterExpression e = TFilterExpression::Compile(
      Filter, [](const QString& n) { return int(Names.indexOf(n)); }, {}, KindOf);
  for (auto _ : state) {
    int n = 0;
    for (size_t r = 0; r < c.ids.size(); ++r)
      if (e.Matches(TColumnRow(c, r))) ++n;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_FilterExpression)->Unit(benchmark::kMillisecond);

// The same rows laid open as the dataset's store keeps them: a null bit
// per row, the numbers unboxed, the texts in one buffer per column.
struct TStoreColumns {
  std::vector<uint64_t> nulls[4];
  std::vector<int64_t> ints;
  std::vector<TFilterExpression::TTextRef> refs[3];
  std::vector<char16_t> pool[3];
  // These entries are raw pointers into the vectors above, so they are taken last and the vectors
  // must not grow afterwards. A copy of the struct would still point into the buffers of its
  // source.
  std::vector<TFilterExpression::TColumn> columns;
  explicit TStoreColumns(const TColumns& c) {
    const size_t n = c.ids.size();
    for (auto& v : nulls) v.assign((n + 63) / 64, 0);
    const std::vector<QString>* texts[] = {&c.ids, &c.states, &c.floors};
    for (size_t f = 0; f < 3; ++f)
      for (const QString& t : *texts[f]) {
        // The pool's size before the insert is where this text starts, so the reference has to be
        // taken first: the floor of row 3 gets offset 6 and length 2.
        refs[f].push_back({uint32_t(pool[f].size()), uint32_t(t.size())});
        pool[f].insert(pool[f].end(), t.utf16(), t.utf16() + t.size());
      }
    for (size_t r = 0; r < n; ++r) {
      ints.push_back(c.amounts[r]);
      // One bit per row in 64-bit words: row 100, which is null, sets bit 36 of word 1.
      if (c.amountNull[r]) nulls[3][r >> 6] |= uint64_t(1) << (r & 63);
    }
    for (size_t f = 0; f < 3; ++f) columns.push_back({nulls[f].data(), nullptr, nullptr, refs[f].data(), pool[f].data()});
    columns.push_back({nulls[3].data(), ints.data(), nullptr, nullptr, nullptr});
  }
};

void BM_FilterExpressionColumns(benchmark::State& state) {
  const TColumns& c = Rows();
  const TStoreColumns store(c);
  const TFilterExpression e = TFilterExpression::Compile(
      Filter, [](const QString& n) { return int(Names.indexOf(n)); }, {}, KindOf);
  for (auto _ : state) {
    int n = 0;
    TColumnRow row(c, 0);
    row.columns = store.columns.data();
    for (size_t r = 0; r < c.ids.size(); ++r) {
      // Only index moves with the loop. The r inside row stays 0, so the overrides of TColumnRow
      // would answer for row 0 whichever row is current.
      row.index = int32_t(r);
      if (e.Matches(row)) ++n;
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_FilterExpressionColumns)->Unit(benchmark::kMillisecond);

void BM_FilterExpressionVariants(benchmark::State& state) {
  const TColumns& c = Rows();
  const TFilterExpression e =
      TFilterExpression::Compile(Filter, [](const QString& n) { return int(Names.indexOf(n)); });
  for (auto _ : state) {
    int n = 0;
    // The lambda returns each cell by value, so copying the Variant is part of the measured time.
    for (const auto& row : c.rows)
      if (e.Matches([&row](int i) { return row[size_t(i)]; })) ++n;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_FilterExpressionVariants)->Unit(benchmark::kMillisecond);

void BM_PlainLoop(benchmark::State& state) {
  const TColumns& c = Rows();
  const QString free = QStringLiteral("空闲"), f1 = QStringLiteral("01"), f3 = QStringLiteral("03");
  for (auto _ : state) {
    int n = 0;
    for (size_t r = 0; r < c.ids.size(); ++r) {
      if (QStringView(c.states[r]) != free) continue;
      const QStringView f = c.floors[r];
      if (f != f1 && f != f3) continue;
      if (c.amountNull[r] || c.amounts[r] <= 2) continue;
      ++n;
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
