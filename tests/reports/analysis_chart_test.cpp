// The chart analyses over the in-process server: the labels, the default
// periods and the months of the trend; visits, takings and members grouped
// by the server and drawn as bars, a pie or lines; the weekly comparison
// padded to seven bars, the monthly trend to 31 days; the chart printed
// into its template; the menu items.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QTimer>

#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "reports/analysis_chart.h"
#include "reports/check_out_analysis_form.h"
#include "reports/engines/chart_rules.h"
#include "reports/reports_module.h"
#include "reports/visit_analysis_form.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

namespace {

using chart_rules::TDatePeriod;

TEST(ChartRules, LabelsByType) {
  // The keys arrive as text. WeekDay runs from 0 for Sunday to 6 for Saturday, so 7 lies past the
  // range and x is no number; both give an empty label and not an error. Hour, Day, Month, Year
  // and Age add their unit to the number, while F_SEX and Effect hand the key back as it is.
  const struct {
    const char *type, *key, *label;
  } cases[] = {{"WeekDay", "0", "星期天"}, {"WeekDay", "6", "星期六"}, {"WeekDay", "7", ""},   {"WeekDay", "x", ""},
               {"Hour", "13", "13点"},     {"Day", "31", "31日"},      {"Month", "2", "2月"},  {"Year", "2024", "2024年"},
               {"Age", "34", "34岁"},      {"F_SEX", "女", "女"},      {"Effect", "好", "好"}};
  // The type names are plain ASCII, but keys and labels hold Chinese text, so those two go through
  // fromUtf8.
  for (const auto& c : cases)
    EXPECT_EQ(chart_rules::PartLabel(QString::fromLatin1(c.type), QString::fromUtf8(c.key)), QString::fromUtf8(c.label))
        << c.type << " " << c.key;
}

TEST(ChartRules, WeekAndMonthPeriods) {
  // This week is the Sunday-to-Saturday week of today, also on a Saturday;
  // the last one the seven days before.
  const struct {
    // The three days pin both edges of the week: Saturday 4 May still belongs to the week begun on
    // 28 April, and Sunday 5 May begins its own.
    QDate today, start;
  } weeks[] = {{QDate(2024, 5, 4), QDate(2024, 4, 28)},  // Saturday
               {QDate(2024, 5, 5), QDate(2024, 5, 5)},   // Sunday
               {QDate(2024, 5, 1), QDate(2024, 4, 28)}};
  for (const auto& w : weeks) {
    // Both periods include their end day. For Wednesday 1 May 2024 this gives 28 April to 4 May
    // and, for the last week, 21 to 27 April, so the two touch without a gap or a shared day.
    const auto [current, last] = chart_rules::WeekPeriods(w.today);
    EXPECT_EQ(current, (TDatePeriod{w.start, w.start.addDays(6)})) << w.today.toString().toStdString();
    EXPECT_EQ(last, (TDatePeriod{w.start.addDays(-7), w.start.addDays(-1)}));
  }
  // The month before ends on its own last day: seen from 15 March 2024 it is 1 to 29 February, a
  // leap year, and not a period as long as March.
  const auto [month, before] = chart_rules::MonthPeriods(QDate(2024, 3, 15));
  EXPECT_EQ(month, (TDatePeriod{QDate(2024, 3, 1), QDate(2024, 3, 31)}));
  EXPECT_EQ(before, (TDatePeriod{QDate(2024, 2, 1), QDate(2024, 2, 29)}));
}

TEST(ChartRules, TrendMonthsByMonthNumber) {
  // March to May against February to April of the year before: six lines.
  const QList<QDate> months = chart_rules::TrendMonths({QDate(2024, 3, 1), QDate(2024, 5, 31)},
                                                       {QDate(2023, 2, 1), QDate(2023, 4, 30)});
  // A month of the first period is followed by the month of the same number in the second, if
  // there is one: March 2024 then March 2023, April 2024 then April 2023. May 2024 has no partner
  // and stands alone; February 2023, which the first period lacks, comes last.
  const QList<QDate> expected{QDate(2024, 3, 1), QDate(2023, 3, 1), QDate(2024, 4, 1),
                              QDate(2023, 4, 1), QDate(2024, 5, 1), QDate(2023, 2, 1)};
  EXPECT_EQ(months, expected);
  // PadKeys gives one value for each key from 1 to 3. Key 2 keeps its 5, the absent keys 1 and 3
  // become 0, and key 9 lies outside the range and is dropped.
  EXPECT_EQ(chart_rules::PadKeys({{2, 5.0}, {9, 1.0}}, 1, 3), (QList<double>{0, 5, 0}));
}

// The test bodies are member functions, so that the SQLite and the PostgreSQL fixture run the same
// steps. They share the data of their suite, and a body that changes rows has to put them back.
class AnalysisCharts : public ReportWorkstationTest {
 protected:
  static void SetUpSuiteOn(TSqlDialect::Kind aKind) {
    ReportServerTest::SetUpTestSuiteOn(aKind);
    // The member and sex groupings below need a member with a sex and a birth date, and the pie of
    // card sales needs a bill paid by 储值卡. The base has to fill the database first, since these
    // statements change existing rows.
    Sql("UPDATE T_CLIENT SET F_SEX = '男', F_BORNDATE = ? WHERE F_ID = 'M001'", {Time("1990-06-01 00:00:00")});
    Sql("UPDATE T_CHECKOUT SET F_TYPE = '储值卡' WHERE F_ID = 'CB1'");
  }
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::SQLite); }
  void VisitsTakingsAndMembers();
  void WeeksAndMonths();
  // The values drawn, by label.
  static QMap<QString, double> Drawn(const TAnalysisChart& aChart, int aSeries = 0) {
    // The map compares labels with values and leaves their order unchecked. value(i) gives 0 where
    // a series is shorter than the labels, and the series asked for must exist.
    QMap<QString, double> r;
    const auto& series = aChart.Series().at(aSeries);
    for (int i = 0; i < aChart.Labels().size(); ++i) r[aChart.Labels()[i]] = series.values.value(i);
    return r;
  }
};

// One window goes through all the groupings, so later steps build on the dates, the measure and
// the drawing chosen before them. Moving a step changes what the following ones read.
void AnalysisCharts::VisitsTakingsAndMembers() {
  TVisitAnalysisForm w;
  // Unticked pickers send no bound.
  EXPECT_FALSE(w.chkStartDate->isChecked());
  // An empty text stands for a missing bound, which differs from a bound at some early or late
  // date.
  EXPECT_EQ(w.StartText(), QString());
  w.chkStartDate->setChecked(true);
  w.chkEndDate->setChecked(true);
  w.dtpStartDate->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
  w.dtpEndDate->setDateTime(QDateTime(QDate(2024, 5, 3), QTime(23, 59, 59)));
  // The start is sent as a bare date and the end with its time of day, so the period reaches to
  // the last second of 3 May.
  EXPECT_EQ(w.StartText(), QStringLiteral("2024-05-01"));
  EXPECT_EQ(w.EndText(), QStringLiteral("2024-05-03 23:59:59"));

  // SetShowType also loads the chart: the bars are checked below without a click on the search
  // button.
  w.SetShowType(QStringLiteral("Hour"));
  EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("小时流量分析")));
  // The window is not shown yet, so isVisible would be false whatever the form decided;
  // isVisibleTo tells whether the box would appear with the window.
  EXPECT_TRUE(w.cbType->isVisibleTo(&w));
  // The workstation's shop: the visits of 001 only.
  EXPECT_EQ(Drawn(*w.dbchtPart), (QMap<QString, double>{{QStringLiteral("1点"), 1}, {QStringLiteral("12点"), 1},
                                                         {QStringLiteral("15点"), 1}, {QStringLiteral("16点"), 1}}));
  w.resize(1024, 768);
  w.show();
  Screenshot(&w, QStringLiteral("visit_analysis_bar"));

  // Takings per day drawn as a line, card sales per weekday as a pie.
  w.cbShowType->setCurrentIndex(2);
  // Index 1 of cbType measures takings and index 2 card sales, while index 0 counts visits. In
  // cbShowType 0 is bars, 1 the pie and 2 lines.
  w.cbType->setCurrentIndex(1);
  w.SetShowType(QStringLiteral("Day"));
  w.bbtnSearchClick();
  EXPECT_EQ(w.dbchtPart->Kind(), TAnalysisChart::TKind::Line);
  EXPECT_EQ(Drawn(*w.dbchtPart), (QMap<QString, double>{{QStringLiteral("1日"), 140}, {QStringLiteral("2日"), 300}}));
  Screenshot(&w, QStringLiteral("visit_analysis_line"));
  w.cbShowType->setCurrentIndex(1);
  w.cbType->setCurrentIndex(2);
  w.SetShowType(QStringLiteral("WeekDay"));
  w.bbtnSearchClick();
  EXPECT_EQ(w.dbchtPart->Kind(), TAnalysisChart::TKind::Pie);
  // CB1 is the one bill the suite turned into a 储值卡 payment. Its 140 were taken on 1 May 2024, a
  // Wednesday, so the 300 of 2 May are missing here.
  EXPECT_EQ(Drawn(*w.dbchtPart), (QMap<QString, double>{{QStringLiteral("星期三"), 140}}));
  Screenshot(&w, QStringLiteral("visit_analysis_pie"));

  // The members by attribute and by age; the measure box is hidden.
  w.SetShowType(QStringLiteral("F_CARDTYPENAME"));
  EXPECT_FALSE(w.cbType->isVisibleTo(&w));
  EXPECT_EQ(Drawn(*w.dbchtPart), (QMap<QString, double>{{QStringLiteral("储值卡"), 1}}));
  w.SetShowType(QStringLiteral("Age"));
  // The age is the difference of the calendar years, whatever the birthday: born on 1 June 1990,
  // the member counts as 34 from January 2024 on. The expected label follows the clock for that
  // reason.
  const QString age = QString::number(QDate::currentDate().year() - 1990) + QStringLiteral("岁");
  EXPECT_EQ(Drawn(*w.dbchtPart), (QMap<QString, double>{{age, 1}}));
  w.SetShowType(QStringLiteral("F_SEX"));
  EXPECT_EQ(Drawn(*w.dbchtPart), (QMap<QString, double>{{QStringLiteral("男"), 1}}));
  // The guests' feedback kept with the checkout; bills without one are left out.
  Sql("UPDATE T_CHECKOUT SET F_EFFECT = '满意' WHERE F_ID = 'CB1'");
  w.SetShowType(QStringLiteral("Effect"));
  EXPECT_EQ(Drawn(*w.dbchtPart), (QMap<QString, double>{{QStringLiteral("满意"), 1}}));
  // The feedback is taken back because the other test of the suite reads the same checkout.
  Sql("UPDATE T_CHECKOUT SET F_EFFECT = NULL WHERE F_ID = 'CB1'");

  // A bill another workstation checks out shows after 查询.
  w.cbShowType->setCurrentIndex(0);
  w.cbType->setCurrentIndex(0);
  w.dtpStartDate->setDateTime(QDateTime(QDate(2024, 4, 20), QTime(0, 0)));
  w.dtpEndDate->setDateTime(QDateTime(QDate(2024, 4, 20), QTime(23, 59, 59)));
  w.SetShowType(QStringLiteral("Hour"));
  // The day must be empty before the bill is written; otherwise the bar at 18点 would not prove
  // that the search read the server again.
  EXPECT_TRUE(w.dbchtPart->Labels().isEmpty());
  Bill("B9", "001", "2024-04-20 18:10:00", {{"G1", 1, 20, "", false, 0}});
  // The destructor removes the three rows on leaving the function by whatever way. A local struct
  // has no fixture object, so it can call Sql because that is static.
  struct TCleanUp {
    ~TCleanUp() {
      for (const char* sql : {"DELETE FROM T_CONSUME WHERE F_RECEIVEID = 'B9'", "DELETE FROM T_RECEIVE WHERE F_ID = 'B9'",
                              "DELETE FROM T_CHECKOUT WHERE F_ID = 'CB9'"})
        Sql(QString::fromLatin1(sql));
    }
  } cleanUp;
  w.bbtnSearchClick();
  EXPECT_EQ(Drawn(*w.dbchtPart), (QMap<QString, double>{{QStringLiteral("18点"), 1}}));
}

void AnalysisCharts::WeeksAndMonths() {
  TCheckOutAnalysisForm w;
  w.SetShowType(QStringLiteral("WeekDay"));
  EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("营业收入分析---每周七天对比图")));
  // In Qt day 7 of the week is Sunday, the first day of the default period. The comparison period
  // ends the day before it.
  EXPECT_EQ(w.dtehStartDate->date().dayOfWeek(), 7);
  EXPECT_EQ(w.dtehEndDate2->date(), w.dtehStartDate->date().addDays(-1));
  // The defaults move with today, so fixed dates are set before the values are compared.
  w.dtehStartDate->setDate(QDate(2024, 4, 28));
  w.dtehEndDate->setDate(QDate(2024, 5, 4));
  w.dtehStartDate2->setDate(QDate(2024, 4, 21));
  w.dtehEndDate2->setDate(QDate(2024, 4, 27));
  w.LoadChartData();
  // In hundreds of yuan: Wednesday 140, Thursday 300 (001 only).
  ASSERT_EQ(w.dbchtPart->Series().size(), 2u);
  EXPECT_EQ(w.dbchtPart->Labels().front(), QStringLiteral("星期天"));
  // Whole hundreds are drawn: 140 becomes 1 and not 1.4, and 300 becomes 3. Index 0 is Sunday,
  // which puts Wednesday at 3 and Thursday at 4.
  EXPECT_EQ(w.dbchtPart->Series()[0].values, (QList<double>{0, 0, 0, 1, 3, 0, 0}));
  // A week without takings still gives seven bars of zero. The round brackets matter:
  // QList<double>(7, 0) is seven zeros, while braces would make a list of the two numbers 7 and 0.
  EXPECT_EQ(w.dbchtPart->Series()[1].values, (QList<double>(7, 0)));
  // The padding is in the data sets as well as in the drawn series.
  EXPECT_EQ(w.cdsAnalysis1()->RecordCount(), 7);
  EXPECT_EQ(w.cdsAnalysis2()->RecordCount(), 7);
  w.resize(1024, 768);
  w.show();
  Screenshot(&w, QStringLiteral("check_out_analysis_week"));

  w.SetShowType(QStringLiteral("Day"));
  w.dtehStartDate->setDate(QDate(2024, 5, 1));
  w.dtehEndDate->setDate(QDate(2024, 5, 31));
  w.dtehStartDate2->setDate(QDate(2024, 2, 1));
  w.dtehEndDate2->setDate(QDate(2024, 2, 29));
  w.LoadChartData();
  const auto& lines = w.dbchtPart->Series();
  ASSERT_EQ(lines.size(), 2u);
  // The two lines are named after the year and month of their own period, not after the order of
  // the pickers.
  EXPECT_EQ(lines[0].name, QStringLiteral("2024年 5月"));
  EXPECT_EQ(lines[1].name, QStringLiteral("2024年 2月"));
  EXPECT_EQ(w.dbchtPart->Labels().size(), 31);
  EXPECT_EQ(w.dbchtPart->Labels().back(), QStringLiteral("31日"));
  for (const auto& l : lines) EXPECT_EQ(l.values.size(), 31);
  EXPECT_EQ(lines[0].values.mid(0, 3), (QList<double>{1, 3, 0}));
  // Index 28 is the 29th. February 2024 ends there without takings, and the 30th and 31st are
  // padding, so the last three values are 0.
  EXPECT_EQ(lines[1].values.mid(28), (QList<double>{0, 0, 0}));
  Screenshot(&w, QStringLiteral("check_out_analysis_month"));

  // The print puts the chart into the template's picture.
  bool pictured = false;
  {
    // The watch has to exist before PrintReport, which stays inside the modal preview until that
    // is closed. If no preview opens, or it holds no Chart1, pictured stays false and the test
    // fails.
    TModalWatch<TReportPreviewForm> watch([&](TReportPreviewForm* preview) {
      for (const TPreparedObject* o : preview->Preview()->Report()->Prepared()->Find(QStringLiteral("Chart1")))
        pictured = !o->Source->Picture.isNull();
    });
    w.PrintReport();
  }
  EXPECT_TRUE(pictured);
}

TEST_F(AnalysisCharts, VisitsTakingsAndMembersByTheirGroup) { VisitsTakingsAndMembers(); }
TEST_F(AnalysisCharts, WeeksPaddedToSevenBarsAndMonthsToThirtyOneDays) { WeeksAndMonths(); }

// The same groupings on PostgreSQL, whose statements take the time units their own way.
class AnalysisChartsOnPostgres : public AnalysisCharts {
 protected:
  // GoogleTest finds this static function by name in the fixture class, so it hides the SQLite one
  // and the suite starts on PostgreSQL alone.
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(AnalysisChartsOnPostgres, VisitsTakingsAndMembersByTheirGroup) { VisitsTakingsAndMembers(); }
TEST_F(AnalysisChartsOnPostgres, WeeksPaddedToSevenBarsAndMonthsToThirtyOneDays) { WeeksAndMonths(); }

TEST_F(AnalysisCharts, MenuItemsOpenTheirKind) {
  TModuleRegistry registry;
  RegisterReportsModule(registry);
  const struct {
    const char *item, *caption;
  } items[] = {{"N11", "小时流量分析"}, {"mmiVisitAnalysisByArea", "会员分析按地区"}, {"N40", "营业收入分析---每周七天对比图"}};
  for (const auto& i : items) {
    const QString caption = OpenedCaption(registry, QString::fromLatin1(i.item));
    // The caption is compared by its beginning, which leaves room for text the window adds after
    // the name of the analysis.
    EXPECT_TRUE(caption.startsWith(QString::fromUtf8(i.caption))) << i.item << " " << caption.toStdString();
  }
}

}  // namespace
