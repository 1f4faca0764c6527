// What the chart analyses compute themselves: the shown text of a group
// key, the default periods of the weekly comparison and the monthly trend,
// the months the trend draws, and the padding of missing keys with 0.
#pragma once
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <utility>

namespace chart_rules {

// A key as the chart labels it by the analysis type: "WeekDay" 0-6 as
// "星期天" to "星期六" (anything else empty); "Hour" "点", "Day" "日",
// "Month" "月", "Year" "年", "Age" "岁" appended; other types unchanged.
QString PartLabel(const QString& aShowType, const QString& aKey);

struct TDatePeriod {
  QDate start, end;
  bool operator==(const TDatePeriod&) const = default;
};
// The weekly comparison: this period the Sunday-to-Saturday week holding
// aToday, the last period the seven days before.
std::pair<TDatePeriod, TDatePeriod> WeekPeriods(QDate aToday);
// The monthly trend: this month and the month before, first to last day.
std::pair<TDatePeriod, TDatePeriod> MonthPeriods(QDate aToday);

// The first days of the months whose lines the trend draws, in drawing
// order: each month of this period, followed (when its month number lies
// within the last period's month numbers) by that month of the last
// period's start year; then the months of the last period whose numbers lie
// outside this period's. Month numbers are compared whatever the years.
QList<QDate> TrendMonths(const TDatePeriod& aThis, const TDatePeriod& aLast);

// The values of the keys aFirst..aLast in order, a missing key as 0.
QList<double> PadKeys(const QMap<int, double>& aValues, int aFirst, int aLast);

}  // namespace chart_rules
