// Report engine costs: a 40-line checkout bill prepared and written as PDF,
// a report of 1,000, 10,000 and 100,000 rows with groups prepared beside one
// pass over its rows, and the 10,000-row one written as PDF. The
// floor of each PDF figure is QPainter drawing the same texts at the same
// places straight into a QPdfWriter.
#include "bench/bench_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>

#include "reportengine/report.h"
#include "reportengine/report_fonts.h"
#include "tests/reportengine/report_test_data.h"

namespace {

QString TempPdf() {
  static QTemporaryDir dir;
  return dir.filePath(QStringLiteral("bench.pdf"));
}

// The same texts at the same places, with nothing of the engine.
void FloorPdf(const TPreparedReport& r, const QString& path) {
  QPdfWriter writer(path);
  writer.setResolution(720);
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setPageSize(QPageSize(r.Pages[0].Size, QPageSize::Millimeter));
  QPainter p(&writer);
  const double mm = 720 / 25.4;
  QFont font = ReportFont(TReportFont());
  font.setPixelSize(qRound(9 * 25.4 / 72 * mm));
  p.setFont(font);
  for (size_t i = 0; i < r.Pages.size(); ++i) {
    if (i) writer.newPage();
    for (const TPreparedObject& o : r.Pages[i].Objects)
      if (!o.Text.isEmpty())
        p.drawText(QRectF(o.Rect.x() * mm, o.Rect.y() * mm, o.Rect.width() * mm, o.Rect.height() * mm),
                   Qt::TextWordWrap, o.Text);
  }
}

void LoadBill(TReport& report) {
  // The template as the build copies it, <build>/bin/Report, from <build>/bench.
  report.LoadFromFile(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Report/CheckOut.frf"));
  TCheckOutData::FillMemos(report);
}

void BM_CheckOutBill40(benchmark::State& state) {
  TCheckOutData data(40);
  TReport report;
  LoadBill(report);
  data.BindBill(report);
  for (auto _ : state) {
    report.Prepare();
    report.ExportPdf(TempPdf());
  }
}
BENCHMARK(BM_CheckOutBill40)->Unit(benchmark::kMillisecond);

void BM_CheckOutBill40Floor(benchmark::State& state) {
  TCheckOutData data(40);
  TReport report;
  LoadBill(report);
  data.BindBill(report);
  const TPreparedReport prepared = report.Prepare();
  for (auto _ : state) FloorPdf(prepared, TempPdf());
}
BENCHMARK(BM_CheckOutBill40Floor)->Unit(benchmark::kMillisecond);

// n lines (1,000, 10,000, 100,000), 100 to a room, on A4 pages, a group per
// room with its totals. The smoke run of the test build takes at most 1,000
// (30 pages), which exercises the same paths at the sanitizers' cost.
int ReportLines(int64_t n) { return BenchSmokeRun() ? int(std::min<int64_t>(n, 1000)) : int(n); }

struct TBigReport {
  TBillData Data;
  TReport Report;
  explicit TBigReport(int lines = ReportLines(10000)) {
    TReportTemplate t = GroupedTemplate();
    t.Pages[0].Width = 210;
    t.Pages[0].Height = 297;
    Report.SetTemplate(t);
    Data.Consume.EmptyDataSet();
    Data.Worker.EmptyDataSet();
    for (int i = 0; i < lines; ++i)
      Data.Consume.AppendRecord({Variant(QStringLiteral("c%1").arg(i)), Variant(QStringLiteral("R%1").arg(i / 100, 4, 10, QChar(u'0'))),
                                 Variant(i % 3 ? QStringLiteral(u"足疗") : QStringLiteral(u"精油按摩")),
                                 Variant(Currency(50 + i % 200))});
    Data.Bind(Report);
    Report.ShowProgress = false;
  }
};

void BM_ReportPrepare(benchmark::State& state) {
  TBigReport big(ReportLines(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(big.Report.Prepare().PageCount());
  state.counters["pages"] = big.Report.Prepared()->PageCount();
}
BENCHMARK(BM_ReportPrepare)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor: one pass over the rows that sums each room's money and places
// its lines, group header and footer on pages of the same height.
void BM_ReportPrepareFloor(benchmark::State& state) {
  TBigReport big(ReportLines(state.range(0)));
  TClientDataSet& rows = big.Data.Consume;
  const TField* room = rows.FieldByName(QStringLiteral("F_ROOMID"));
  const TField* money = rows.FieldByName(QStringLiteral("F_MONEY"));
  const TField* name = rows.FieldByName(QStringLiteral("F_GOODSNAME"));
  constexpr double PageHeight = 297 - 20, LineHeight = 8;
  for (auto _ : state) {
    int pages = 1;
    double y = 0;
    QString group;
    Currency sum;
    std::vector<std::pair<QString, Currency>> totals;
    auto place = [&] {
      y += LineHeight;
      if (y > PageHeight) {
        ++pages;
        y = LineHeight;
      }
    };
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const QString r = room->AsString();
      if (r != group) {
        if (!group.isEmpty()) {
          totals.emplace_back(group, sum);
          place();
        }
        group = r;
        sum = Currency();
        place();
      }
      sum += money->AsCurrency();
      benchmark::DoNotOptimize(name->AsString());
      place();
    }
    totals.emplace_back(group, sum);
    benchmark::DoNotOptimize(pages);
    benchmark::DoNotOptimize(totals.data());
  }
}
BENCHMARK(BM_ReportPrepareFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Report10kPdf(benchmark::State& state) {
  TBigReport big;
  big.Report.Prepare();
  for (auto _ : state) big.Report.ExportPdf(TempPdf());
}
BENCHMARK(BM_Report10kPdf)->Unit(benchmark::kMillisecond);

void BM_Report10kPdfFloor(benchmark::State& state) {
  TBigReport big;
  const TPreparedReport prepared = big.Report.Prepare();
  for (auto _ : state) FloorPdf(prepared, TempPdf());
}
BENCHMARK(BM_Report10kPdfFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
