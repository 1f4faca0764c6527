#include "rotation/clock_report.h"

#include "foundation/base_form.h"
#include "foundation/shared/report_periods.h"
#include "foundation/system_parameter.h"

TQueueWindow BusinessDayOfSystem() {
  TQueueWindow w;
  w.StartTime = SystemParameter.BusinessStartTime;
  w.EndTime = SystemParameter.BusinessEndTime;
  return w;
}

TReportPeriod QuickPeriod(const QString& choice, const TQueueWindow& day, TDateTime now) {
  const int index = choice == QStringLiteral("昨日") ? 1 : choice == QStringLiteral("本月") ? 2 : 0;
  const TQuickPeriod p = QuickReportPeriod(index, day.StartTime, day.EndTime, now);
  return {p.Start, p.End};
}

QStringList QuickPeriodChoices(const QString& popedom) { return QuickReportPeriodChoices(popedom); }

std::optional<int> ActualMinutes(double plannedMinutes, std::optional<TDateTime> start, std::optional<TDateTime> end,
                                 int delayMinutes) {
  if (plannedMinutes < 1 || !start || !end) return std::nullopt;
  const int64_t m = TDateTime::MinutesBetween(*start, *end);
  return int(end->value() < start->value() ? -m : m) - delayMinutes;
}

std::optional<int> ShortMinutes(double plannedMinutes, std::optional<int> actual) {
  if (!actual || *actual < 0) return std::nullopt;
  return int(plannedMinutes) - *actual;
}
