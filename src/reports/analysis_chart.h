// The analysis windows' chart on Qt Charts: labelled values drawn as bars
// (one or more sets side by side), a pie, or lines; and its print through a
// template whose pictures get the chart ("Report/CheckOutAnalysis.frf").
#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtCharts/QChartView>
#include <vector>

// One series: its name, values in label order and colour (invalid: the theme's).
struct TChartSeriesData {
  QString name;
  QList<double> values;
  QColor color;
};

class TAnalysisChart : public QChartView {
  Q_OBJECT

 public:
  enum class TKind { Bar, Pie, Line };
  explicit TAnalysisChart(QWidget* aParent = nullptr);

  void SetTitle(const QString& aTitle);
  // Replaces what the chart shows. A pie draws the first series only;
  // bars carry their values written on them.
  void ShowSeries(TKind aKind, const QStringList& aLabels, const std::vector<TChartSeriesData>& aSeries);
  TKind Kind() const { return FKind; }
  // What is drawn, for the windows' callers: labels and series as given.
  QStringList Labels() const { return FLabels; }
  const std::vector<TChartSeriesData>& Series() const { return FSeries; }

  // The chart as a picture of its current size.
  QImage Picture();
  // Loads the template (relative to the program's folder), puts the chart
  // into each of its pictures and shows the preview; the current folder is
  // set back to the program's afterwards.
  void PrintInto(const QString& aTemplate, QWidget* aOwner);

 private:
  TKind FKind = TKind::Bar;
  QStringList FLabels;
  std::vector<TChartSeriesData> FSeries;
};
