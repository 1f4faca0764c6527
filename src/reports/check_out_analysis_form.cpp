/*
 * Compares the takings of two date ranges on one chart, by weekday or by day of the month.
 * SetShowType is the entry: it stores the mode, sets the default dates and loads, while the
 * constructor loads nothing. LoadChartData picks the loader by FShowType. Both loaders take the
 * same path: a server packet goes into a dataset, KeyedSums makes it a map by number, PadKeys
 * makes that a list over a fixed range, and ShowSeries draws it.
 */
#include "reports/check_out_analysis_form.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "reports/analysis_chart.h"
#include "reports/engines/chart_rules.h"

namespace {
// Used for the editors, whose texts LoadWeekDays sends as they stand, and for the month bounds of
// LoadMonthLines, so both modes send dates in one form.
const QString CheckOutDateFormat = QStringLiteral("yyyy-MM-dd");

// F_NAME to F_SUM of a packet's rows (the month rows name them F_Name/F_Sum).
QMap<int, double> KeyedSums(TClientDataSet& aData) {
  QMap<int, double> r;
  TField* name = aData.FindField(QStringLiteral("F_NAME"));
  TField* sum = aData.FindField(QStringLiteral("F_SUM"));
  // A packet without one of the two fields gives an empty map, not a failure.
  if (!name || !sum) return r;
  // Rows with the same number add up: two rows for 3 with 100 and 50 give 150. The loop leaves the
  // dataset at its end.
  for (aData.First(); !aData.Eof(); aData.Next()) r[name->AsInteger()] += sum->AsFloat();
  return r;
}
}  // namespace

TCheckOutAnalysisForm::TCheckOutAnalysisForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FThis(std::make_unique<TClientDataSet>(QStringLiteral("cdsAnalysis1"))),
      FLast(std::make_unique<TClientDataSet>(QStringLiteral("cdsAnalysis2"))),
      FMonth(std::make_unique<TClientDataSet>(QStringLiteral("cdsData"))) {
  setObjectName(QStringLiteral("CheckOutAnalysisForm"));
  setFont(QFont(QStringLiteral("宋体"), 9));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  root->addLayout(bar);
  dtehStartDate = new QDateEdit(this);
  dtehEndDate = new QDateEdit(this);
  dtehStartDate2 = new QDateEdit(this);
  dtehEndDate2 = new QDateEdit(this);
  for (QDateEdit* e : {dtehStartDate, dtehEndDate, dtehStartDate2, dtehEndDate2}) {
    e->setDisplayFormat(CheckOutDateFormat);
    e->setCalendarPopup(true);
    e->setMinimumWidth(110);
  }
  cxccbShop = new TCheckComboBox(this);
  bbtnRefresh = new QPushButton(QStringLiteral("刷新(&F)"), this);
  bbtnPrint = new QPushButton(QStringLiteral("打印(&P)"), this);
  bbtnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  bar->addWidget(new QLabel(QStringLiteral("本期"), this));
  bar->addWidget(dtehStartDate);
  bar->addWidget(new QLabel(QStringLiteral("-->"), this));
  bar->addWidget(dtehEndDate);
  bar->addWidget(new QLabel(QStringLiteral("店号"), this));
  bar->addWidget(cxccbShop);
  bar->addStretch();
  // The earlier period and the commands on a second row: one row is wider
  // than the screen.
  auto* before = new QHBoxLayout;
  root->addLayout(before);
  before->addWidget(new QLabel(QStringLiteral("上期"), this));
  before->addWidget(dtehStartDate2);
  before->addWidget(new QLabel(QStringLiteral("-->"), this));
  before->addWidget(dtehEndDate2);
  before->addStretch();
  for (QPushButton* b : {bbtnRefresh, bbtnPrint, bbtnReturn}) before->addWidget(b);
  dbchtPart = new TAnalysisChart(this);
  root->addWidget(dbchtPart, 1);
  connect(bbtnRefresh, &QPushButton::clicked, this, &TCheckOutAnalysisForm::LoadChartData);
  connect(bbtnPrint, &QPushButton::clicked, this, &TCheckOutAnalysisForm::PrintReport);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  cxccbShop->setEnabled(HasPopedom(23));
  FillShopCheckCombo(cxccbShop);
  UpdateCaption();
}

// Defined here because the header only declares TClientDataSet, and unique_ptr needs the whole
// type to delete it.
TCheckOutAnalysisForm::~TCheckOutAnalysisForm() = default;

void TCheckOutAnalysisForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  // Added to the other state bits on each show, so a window hidden and shown again opens maximized
  // again.
  setWindowState(windowState() | Qt::WindowMaximized);
}

void TCheckOutAnalysisForm::SetShowType(const QString& aValue) {
  FShowType = aValue;
  const QDate today = QDate::currentDate();
  std::pair<chart_rules::TDatePeriod, chart_rules::TDatePeriod> periods;
  if (aValue == QLatin1String("WeekDay")) {
    setWindowTitle(QStringLiteral("营业收入分析---每周七天对比图"));
    dbchtPart->SetTitle(QStringLiteral("营业收入分析---每周七天对比图(单位:百元)"));
    periods = chart_rules::WeekPeriods(today);
  } else if (aValue == QLatin1String("Day")) {
    setWindowTitle(QStringLiteral("营业收入分析---每月走趋图"));
    dbchtPart->SetTitle(QStringLiteral("营业收入分析---每月走趋图(单位:百元)"));
    periods = chart_rules::MonthPeriods(today);
  }
  // For a value other than "WeekDay" and "Day" the periods stay unset and the editors keep their
  // dates; LoadChartData still runs and takes the weekday branch. Otherwise the first period goes
  // to the 本期 editors and the second to the 上期 ones.
  if (periods.first.start.isValid()) {
    dtehStartDate->setDate(periods.first.start);
    dtehEndDate->setDate(periods.first.end);
    dtehStartDate2->setDate(periods.second.start);
    dtehEndDate2->setDate(periods.second.end);
    UpdateCaption();
  }
  // Comes last because the loaders read their dates from the editors.
  LoadChartData();
}

void TCheckOutAnalysisForm::LoadChartData() {
  // Failures of both loaders end here as a message. Each loader calls ShowSeries as its last step,
  // so a failed read leaves the former chart on display.
  try {
    if (FShowType == QLatin1String("Day")) LoadMonthLines();
    else LoadWeekDays();
  } catch (const std::exception& e) {
    AppError(QString::fromUtf8(e.what()));
  }
}

void TCheckOutAnalysisForm::LoadWeekDays() {
  const QString shops = TAppInfo::GetShopID(cxccbShop);
  TCheckOutRuleClient rule;
  // Editors and datasets are paired by index: 0 is the current period, 1 the earlier one.
  const std::pair<QDateEdit*, QDateEdit*> edits[] = {{dtehStartDate, dtehEndDate}, {dtehStartDate2, dtehEndDate2}};
  TClientDataSet* sets[] = {FThis.get(), FLast.get()};
  for (int i = 0; i < 2; ++i) {
    sets[i]->Close();
    sets[i]->SetData(rule.GetConsumeByPart(edits[i].first->text(), edits[i].second->text(), QStringLiteral("WeekDay"), shops));
    // Seven bars in each series, a missing weekday at 0.
    const QMap<int, double> given = KeyedSums(*sets[i]);
    // The map was taken before the rows are added. If the server returns only 1 and 5, rows for 0,
    // 2, 3, 4 and 6 are appended with a sum of 0.
    for (int n = 0; n <= 6; ++n)
      if (!given.contains(n)) {
        sets[i]->Append();
        sets[i]->FieldByName(QStringLiteral("F_NAME"))->SetAsInteger(n);
        sets[i]->FieldByName(QStringLiteral("F_SUM"))->SetAsInteger(0);
        sets[i]->Post();
      }
    // The appended days stand after the server's rows; the index on F_NAME puts them in order from
    // 0 to 6.
    sets[i]->SetIndexFieldNames(QStringLiteral("F_NAME"));
  }
  QStringList labels;
  for (int n = 0; n <= 6; ++n) labels << chart_rules::PartLabel(QStringLiteral("WeekDay"), QString::number(n));
  // The chart takes its values by weekday number, not by row position, so position 0 in the list
  // belongs to weekday 0 like the first label.
  const QList<double> current = chart_rules::PadKeys(KeyedSums(*FThis), 0, 6);
  const QList<double> last = chart_rules::PadKeys(KeyedSums(*FLast), 0, 6);
  dbchtPart->ShowSeries(TAnalysisChart::TKind::Bar, labels,
                        {{QStringLiteral("本期"), current, QColor()}, {QStringLiteral("上期"), last, QColor(0, 0, 139)}});
}

void TCheckOutAnalysisForm::LoadMonthLines() {
  const QString shops = TAppInfo::GetShopID(cxccbShop);
  const QList<QDate> months =
      chart_rules::TrendMonths({dtehStartDate->date(), dtehEndDate->date()}, {dtehStartDate2->date(), dtehEndDate2->date()});
  TCheckOutRuleClient rule;
  std::vector<TChartSeriesData> lines;
  for (const QDate& m : months) {
    // One dataset serves all months in turn. Its sums are copied into lines before the next pass
    // closes it, so afterwards it holds the last month only.
    FMonth->Close();
    // m is taken as the first day of its month. A month forward and a day back gives the last day:
    // 1 February ends on the 28th, or the 29th in a leap year.
    FMonth->SetData(rule.GetConsumeByPart(m.toString(CheckOutDateFormat), m.addMonths(1).addDays(-1).toString(CheckOutDateFormat),
                                          QStringLiteral("Day"), shops));
    // Every line has the days 1 to 31, short months too.
    lines.push_back({QStringLiteral("%1年 %2月").arg(m.year()).arg(m.month()), chart_rules::PadKeys(KeyedSums(*FMonth), 1, 31),
                     QColor()});
  }
  QStringList labels;
  // 31 labels to match the 31 values of each line: day d stands at position d - 1 in both.
  for (int d = 1; d <= 31; ++d) labels << QString::number(d) + QStringLiteral("日");
  dbchtPart->ShowSeries(TAnalysisChart::TKind::Line, labels, lines);
}

void TCheckOutAnalysisForm::PrintReport() { dbchtPart->PrintInto(QStringLiteral("Report/CheckOutAnalysis.frf"), this); }
