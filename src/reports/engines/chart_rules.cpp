/*
 * Labels chart keys and works out date periods and month lists from the arguments alone, without
 * datasets or kept state. The period functions produce the TDatePeriod pairs that TrendMonths can
 * turn into the months to draw.
 */
#include "reports/engines/chart_rules.h"

namespace chart_rules {

QString PartLabel(const QString& aShowType, const QString& aKey) {
  if (aShowType == QLatin1String("WeekDay")) {
    static const char16_t* const days[] = {u"星期天", u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六"};
    bool ok = false;
    const int n = aKey.trimmed().toInt(&ok);
    // The range test guards the array index; text that is no number, or a number such as 7, ends
    // as an empty label.
    return ok && n >= 0 && n <= 6 ? QString::fromUtf16(days[n]) : QString();
  }
  const struct {
    const char* type;
    const char16_t* suffix;
  } suffixes[] = {{"Hour", u"点"}, {"Day", u"日"}, {"Month", u"月"}, {"Year", u"年"}, {"Age", u"岁"}};
  for (const auto& s : suffixes)
    if (aShowType == QLatin1String(s.type)) return aKey + QString::fromUtf16(s.suffix);
  return aKey;
}

std::pair<TDatePeriod, TDatePeriod> WeekPeriods(QDate aToday) {
  // Qt counts Monday as 1 and Sunday as 7, so the modulo steps a Wednesday back 3 days and a
  // Sunday 0.
  const QDate sunday = aToday.addDays(-(aToday.dayOfWeek() % 7));
  return {{sunday, sunday.addDays(6)}, {sunday.addDays(-7), sunday.addDays(-1)}};
}

std::pair<TDatePeriod, TDatePeriod> MonthPeriods(QDate aToday) {
  const QDate first(aToday.year(), aToday.month(), 1);
  const QDate last = first.addMonths(-1);
  // A month's last day is the day before the next first, which gets month lengths and leap years
  // right.
  return {{first, first.addMonths(1).addDays(-1)}, {last, first.addDays(-1)}};
}

QList<QDate> TrendMonths(const TDatePeriod& aThis, const TDatePeriod& aLast) {
  QList<QDate> months;
  auto within = [](int m, int from, int to) { return m >= from && m <= to; };
  for (QDate s(aThis.start.year(), aThis.start.month(), 1); s <= aThis.end; s = s.addMonths(1)) {
    months << s;
    if (within(s.month(), aLast.start.month(), aLast.end.month())) months << QDate(aLast.start.year(), s.month(), 1);
  }
  // Months with a shared number were already added above. January-March 2024 against
  // February-April 2023 gives 2024-01, 2024-02, 2023-02, 2024-03, 2023-03, and this loop adds
  // 2023-04.
  for (QDate s(aLast.start.year(), aLast.start.month(), 1); s <= aLast.end; s = s.addMonths(1))
    if (s.month() < aThis.start.month() || s.month() > aThis.end.month()) months << s;
  return months;
}

QList<double> PadKeys(const QMap<int, double>& aValues, int aFirst, int aLast) {
  QList<double> r;
  for (int k = aFirst; k <= aLast; ++k) r << aValues.value(k, 0.0);
  return r;
}

}  // namespace chart_rules
