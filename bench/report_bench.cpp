// Report engine costs: a 40-line checkout bill prepared and written as PDF,
// and a 10,000-row report with groups prepared, then written as PDF. The
// floor of each PDF figure is QPainter drawing the same texts at the same
// places straight into a QPdfWriter.
#include "bench/bench_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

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

// 10,000 lines in 100 rooms on A4 pages, a group per room with its totals;
// the smoke run of the test build takes 1,000 (30 pages), which exercises
// the same paths at a tenth of the sanitizers' cost.
int BigReportLines() { return BenchSmokeRun() ? 1000 : 10000; }

struct TBigReport {
  TBillData Data;
  TReport Report;
  TBigReport() {
    TReportTemplate t = GroupedTemplate();
    t.Pages[0].Width = 210;
    t.Pages[0].Height = 297;
    Report.SetTemplate(t);
    Data.Consume.EmptyDataSet();
    Data.Worker.EmptyDataSet();
    for (int i = 0; i < BigReportLines(); ++i)
      Data.Consume.AppendRecord({Variant(QStringLiteral("c%1").arg(i)), Variant(QStringLiteral("R%1").arg(i / 100, 3, 10, QChar(u'0'))),
                                 Variant(i % 3 ? QStringLiteral(u"足疗") : QStringLiteral(u"精油按摩")),
                                 Variant(Currency(50 + i % 200))});
    Data.Bind(Report);
    Report.ShowProgress = false;
  }
};

void BM_Report10kPrepare(benchmark::State& state) {
  TBigReport big;
  for (auto _ : state) benchmark::DoNotOptimize(big.Report.Prepare().PageCount());
  state.counters["pages"] = big.Report.Prepared()->PageCount();
}
BENCHMARK(BM_Report10kPrepare)->Unit(benchmark::kMillisecond);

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
