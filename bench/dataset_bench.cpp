// Client dataset costs: loading a 10,000-row, 30-field packet, building the
// delta after 1,000 edits, a three-condition filter over 10,000 rows,
// Locate on an indexed field at several sizes, and memory per row. Each
// figure has its floor beside it: Qt's QJsonDocument parsing the same JSON,
// or a plain loop over the same values.
#include "bench/bench_run.h"
#include <malloc.h>

#include <QJsonDocument>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/data_packet.h"

namespace {

// 30 fields: 10 texts, 8 integers, 6 money, 4 date-times, a double, a Boolean.
QByteArray makePacket(int rows) {
  TDataPacket p;
  for (int i = 0; i < 10; ++i) p.Fields.push_back({QStringLiteral("F_TEXT%1").arg(i), ftString, 20});
  for (int i = 0; i < 8; ++i) p.Fields.push_back({QStringLiteral("F_INT%1").arg(i), ftInteger});
  for (int i = 0; i < 6; ++i) p.Fields.push_back({QStringLiteral("F_MONEY%1").arg(i), ftCurrency});
  for (int i = 0; i < 4; ++i) p.Fields.push_back({QStringLiteral("F_TIME%1").arg(i), ftDateTime});
  p.Fields.push_back({QStringLiteral("F_RATE"), ftFloat});
  p.Fields.push_back({QStringLiteral("F_FLAG"), ftBoolean});
  p.Fields[0].InKey = true;
  const TDateTime base = TDateTime::EncodeDateTime(2024, 5, 1, 8, 0, 0);
  static const char* const names[] = {"张三", "李四", "王五", "赵六", "VIP-Gold", "足浴", "按摩", "茶室"};
  for (int r = 0; r < rows; ++r) {
    TPacketRow row;
    row.Values.push_back(Variant(QStringLiteral("ID%1").arg(r, 6, 10, QLatin1Char('0'))));
    for (int i = 1; i < 10; ++i) row.Values.push_back(Variant(QString::fromUtf8(names[(r + i) % 8])));
    for (int i = 0; i < 8; ++i) row.Values.push_back(Variant(int32_t((r * 7 + i * 13) % 1000)));
    for (int i = 0; i < 6; ++i) row.Values.push_back(Variant(Currency::fromRaw(int64_t(r) * 1234 + i * 50)));
    for (int i = 0; i < 4; ++i) row.Values.push_back(Variant(base.IncMinute(r + i * 60)));
    row.Values.push_back(Variant(r * 0.25));
    row.Values.push_back(Variant(r % 2 == 0));
    p.Rows.push_back(std::move(row));
  }
  return p.ToJson();
}

const QByteArray& packet10k() {
  static const QByteArray p = makePacket(10000);
  return p;
}

void BM_LoadPacket(benchmark::State& state) {
  const QByteArray& p = packet10k();
  for (auto _ : state) {
    TClientDataSet ds;
    ds.SetDataPacket(p);
    benchmark::DoNotOptimize(ds.RecordCount());
  }
  state.counters["packet_MB"] = double(p.size()) / 1e6;
}
BENCHMARK(BM_LoadPacket)->Unit(benchmark::kMillisecond);

void BM_LoadPacket_Floor_QJsonDocument(benchmark::State& state) {
  const QByteArray& p = packet10k();
  for (auto _ : state) {
    QJsonDocument d = QJsonDocument::fromJson(p);
    benchmark::DoNotOptimize(d.isObject());
  }
}
BENCHMARK(BM_LoadPacket_Floor_QJsonDocument)->Unit(benchmark::kMillisecond);

// 1,000 posted edits of two fields each, spread over the rows.
void edit1000(TClientDataSet& ds) {
  ds.DisableControls();
  for (int i = 0; i < 1000; ++i) {
    ds.SetRecNo(1 + i * 10);
    ds.Edit();
    ds.FieldByName(QStringLiteral("F_INT3"))->SetAsInteger(i);
    ds.FieldByName(QStringLiteral("F_TEXT4"))->SetAsString(QStringLiteral("改%1").arg(i));
    ds.Post();
  }
  ds.EnableControls();
}

void BM_Delta1000Edits(benchmark::State& state) {
  TClientDataSet ds;
  ds.SetDataPacket(packet10k());
  edit1000(ds);
  size_t bytes = 0;
  for (auto _ : state) {
    const QByteArray d = ds.DeltaPacket();
    bytes = size_t(d.size());
    benchmark::DoNotOptimize(d.constData());
  }
  state.counters["changes"] = ds.ChangeCount();
  state.counters["delta_KB"] = double(bytes) / 1e3;
}
BENCHMARK(BM_Delta1000Edits)->Unit(benchmark::kMillisecond);

void BM_Delta1000Edits_Floor_QJsonDocument(benchmark::State& state) {
  TClientDataSet ds;
  ds.SetDataPacket(packet10k());
  edit1000(ds);
  const QByteArray d = ds.DeltaPacket();
  for (auto _ : state) {
    QJsonDocument doc = QJsonDocument::fromJson(d);
    benchmark::DoNotOptimize(doc.isObject());
  }
}
BENCHMARK(BM_Delta1000Edits_Floor_QJsonDocument)->Unit(benchmark::kMillisecond);

const char* const filterA = "F_INT0 > 200 and F_MONEY1 < 5000 and F_TEXT3 <> '王五'";
const char* const filterB = "F_INT0 > 201 and F_MONEY1 < 5000 and F_TEXT3 <> '王五'";

void BM_Filter3Conditions(benchmark::State& state) {
  TClientDataSet ds;
  ds.SetDataPacket(packet10k());
  ds.SetFilter(QString::fromUtf8(filterA));
  ds.SetFiltered(true);
  bool flip = false;
  for (auto _ : state) {
    ds.SetFilter(QString::fromUtf8(flip ? filterA : filterB));  // a new filter: every row evaluated
    flip = !flip;
    benchmark::DoNotOptimize(ds.RecordCount());
  }
  state.counters["rows_kept"] = ds.RecordCount();
}
BENCHMARK(BM_Filter3Conditions)->Unit(benchmark::kMillisecond);

void BM_Filter3Conditions_Floor_PlainLoop(benchmark::State& state) {
  TClientDataSet ds;
  ds.SetDataPacket(packet10k());
  std::vector<int> ints;
  std::vector<Currency> money;
  std::vector<QString> texts;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    ints.push_back(ds.FieldByName(QStringLiteral("F_INT0"))->AsInteger());
    money.push_back(ds.FieldByName(QStringLiteral("F_MONEY1"))->AsCurrency());
    texts.push_back(ds.FieldByName(QStringLiteral("F_TEXT3"))->AsString());
  }
  const QString wang = QStringLiteral("王五");
  const Currency limit = Currency(5000);
  std::vector<int> kept;
  int threshold = 200;
  for (auto _ : state) {
    kept.clear();
    for (size_t i = 0; i < ints.size(); ++i)
      if (ints[i] > threshold && money[i] < limit && texts[i] != wang) kept.push_back(int(i));
    threshold ^= 1;
    benchmark::DoNotOptimize(kept.data());
  }
}
BENCHMARK(BM_Filter3Conditions_Floor_PlainLoop)->Unit(benchmark::kMillisecond);

// Locate on a dataset of the benchmark's row count, by its index or by a scan.
void Locate(benchmark::State& state, bool aIndexed) {
  const int rows = int(state.range(0));
  TClientDataSet ds;
  ds.FieldDefs().Add(QStringLiteral("F_N"), ftInteger);
  ds.CreateDataSet();
  ds.DisableControls();
  ds.LogChanges = false;
  for (int i = 0; i < rows; ++i) ds.AppendRecord({Variant(int32_t((int64_t(i) * 7919) % rows))});
  if (aIndexed) ds.SetIndexFieldNames(QStringLiteral("F_N"));
  int k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ds.Locate(QStringLiteral("F_N"), Variant(int32_t(k))));
    k = (k + 7777) % rows;
  }
  state.SetComplexityN(rows);
}
void BM_LocateIndexed(benchmark::State& state) { Locate(state, true); }
void BM_LocateScan(benchmark::State& state) { Locate(state, false); }
BENCHMARK(BM_LocateIndexed)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity();
BENCHMARK(BM_LocateScan)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

// Heap bytes held by a loaded dataset, per row, against the packet's bytes per row.
void BM_MemoryPerRow(benchmark::State& state) {
  const QByteArray& p = packet10k();
  double perRow = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    auto ds = std::make_unique<TClientDataSet>();
    ds->SetDataPacket(p);
    const size_t after = mallinfo2().uordblks;
    perRow = double(after - before) / 10000.0;
    benchmark::DoNotOptimize(ds->RecordCount());
  }
  state.counters["bytes_per_row"] = perRow;
  state.counters["packet_bytes_per_row"] = double(p.size()) / 10000.0;
  state.counters["ratio"] = perRow / (double(p.size()) / 10000.0);
}
BENCHMARK(BM_MemoryPerRow)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3));

}  // namespace
