/*
 * Draws labelled series as bars, a pie or lines and can put the drawing into a printed report.
 * ShowSeries builds a new QChart on each call and keeps its inputs for Labels and Series.
 * PrintInto takes the drawing from Picture as an image and sets it into the loaded template, so
 * the paper shows what the last ShowSeries drew.
 */
#include "reports/analysis_chart.h"

#include <QDir>
#include <QPainter>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

#include "foundation/app_path.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"

TAnalysisChart::TAnalysisChart(QWidget* aParent) : QChartView(aParent) {
  setRenderHint(QPainter::Antialiasing);
  chart()->setFont(QFont(QStringLiteral("宋体"), 9));
  chart()->legend()->setAlignment(Qt::AlignBottom);
}

void TAnalysisChart::SetTitle(const QString& aTitle) { chart()->setTitle(aTitle); }

void TAnalysisChart::ShowSeries(TKind aKind, const QStringList& aLabels, const std::vector<TChartSeriesData>& aSeries) {
  FKind = aKind;
  FLabels = aLabels;
  FSeries = aSeries;
  // A new chart each time, so that no axis or grid of the last kind stays.
  QChart* previous = chart();
  auto* c = new QChart;
  // Title and fonts belong to the QChart, so they are copied over; a SetTitle made before
  // ShowSeries would otherwise be lost.
  c->setTitle(previous->title());
  c->setFont(previous->font());
  c->setTitleFont(previous->titleFont());
  c->legend()->setAlignment(Qt::AlignBottom);
  setChart(c);
  // setChart hands the replaced chart back to the caller, who has to delete it. This comes after
  // its title and fonts are read.
  delete previous;
  // Leaves an empty chart with its title. The pie branch below relies on this when it takes the
  // first series.
  if (aSeries.empty()) return;
  // Values below zero (a balance in debt) get room below the axis.
  double top = 0, bottom = 0;
  for (const TChartSeriesData& s : aSeries)
    for (double v : s.values) {
      top = std::max(top, v);
      bottom = std::min(bottom, v);
    }
  auto addAxes = [&](QAbstractSeries* aSeriesOnAxes) {
    auto* x = new QBarCategoryAxis(c);
    x->append(aLabels);
    auto* y = new QValueAxis(c);
    // A tenth of room at each end: values from -200 to 1000 give -220 to 1100 before the rounding
    // to nice numbers. With nothing above zero the upper end is 1, so all-zero data still has a
    // range.
    y->setRange(bottom * 1.1, top > 0 ? top * 1.1 : 1);
    y->applyNiceNumbers();
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    // A series attaches only to axes of its own chart, so addSeries and addAxis both have to come
    // first.
    aSeriesOnAxes->attachAxis(x);
    aSeriesOnAxes->attachAxis(y);
  };
  switch (aKind) {
    case TKind::Bar: {
      auto* bars = new QBarSeries(c);
      for (const TChartSeriesData& s : aSeries) {
        auto* set = new QBarSet(s.name);
        for (double v : s.values) *set << v;
        if (s.color.isValid()) set->setColor(s.color);
        bars->append(set);
      }
      bars->setLabelsVisible(true);
      bars->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
      for (QBarSet* set : bars->barSets()) set->setLabelColor(Qt::white);
      c->addSeries(bars);
      addAxes(bars);
      break;
    }
    case TKind::Pie: {
      auto* pie = new QPieSeries(c);
      const TChartSeriesData& s = aSeries.front();
      // The shorter of labels and values ends the loop, and values of zero or below get no slice:
      // A, B, C with 30, 0, 10 give "A 30" and "C 10".
      for (int i = 0; i < s.values.size() && i < aLabels.size(); ++i)
        if (s.values[i] > 0) pie->append(aLabels[i] + QStringLiteral(" ") + QString::number(s.values[i]), s.values[i]);
      pie->setLabelsVisible(true);
      c->addSeries(pie);
      break;
    }
    case TKind::Line: {
      for (const TChartSeriesData& s : aSeries) {
        auto* line = new QLineSeries(c);
        line->setName(s.name);
        // The index is the x position, and the category axis counts from 0 too, so the first value
        // stands over the first label.
        for (int i = 0; i < s.values.size(); ++i) line->append(i, s.values[i]);
        if (s.color.isValid()) line->setColor(s.color);
        c->addSeries(line);
      }
      auto* x = new QBarCategoryAxis(c);
      x->append(aLabels);
      // The 31 days of the trend fit under the lines standing.
      if (aLabels.size() > 12) x->setLabelsAngle(-90);
      auto* y = new QValueAxis(c);
      y->setRange(bottom * 1.1, top > 0 ? top * 1.1 : 1);
      y->applyNiceNumbers();
      c->addAxis(x, Qt::AlignBottom);
      c->addAxis(y, Qt::AlignLeft);
      for (QAbstractSeries* line : c->series()) {
        line->attachAxis(x);
        line->attachAxis(y);
      }
      break;
    }
  }
}

QImage TAnalysisChart::Picture() {
  const QSize size = width() > 50 && height() > 50 ? this->size() : QSize(800, 500);
  // render draws the view at its own size, so a chart of 50 pixels or less in either direction is
  // itself resized to 800 by 500 first.
  if (size != this->size()) resize(size);
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  render(&p);
  return image;
}

void TAnalysisChart::PrintInto(const QString& aTemplate, QWidget* aOwner) {
  TReport report;
  report.LoadFromFile(WexoAppFile(aTemplate));
  const QImage picture = Picture();
  // Only the template in memory gets the image; nothing here writes the template file.
  for (TReportPage& page : report.Template().Pages)
    for (TReportBand& band : page.Bands)
      for (TReportObject& o : band.Objects)
        if (o.Kind == TObjectKind::Picture) o.Picture = picture;
  TReportPreviewForm::ShowReport(report, aOwner);
  QDir::setCurrent(WexoAppPath());
}
