#include "rotation/clock_report.h"

#include "foundation/base_form.h"
#include "foundation/system_parameter.h"

namespace {
TDateTime At(TDateTime date, const QString& time) {
  TDateTime t;
  if (!TDateTime::TryStrToTime(time, &t)) t = TDateTime();
  return TDateTime(date.DatePart().value() + t.TimePart().value());
}
}  // namespace

TQueueWindow BusinessDayOfSystem() {
  TQueueWindow w;
  w.StartTime = SystemParameter.BusinessStartTime;
  w.EndTime = SystemParameter.BusinessEndTime;
  return w;
}

TReportPeriod QuickPeriod(const QString& choice, const TQueueWindow& day, TDateTime now) {
  const TDateTime b = day.BusinessDate(now);
  const bool crosses = !day.WithinOneDay();
  if (choice == QStringLiteral("昨日"))
    return {At(b.IncDay(-1), day.StartTime), At(crosses ? b : b.IncDay(-1), day.EndTime)};
  if (choice == QStringLiteral("本月")) {
    if (b.Day() == 1) return {At(b, day.StartTime), At(b.IncDay(1), day.EndTime)};
    return {At(TDateTime::EncodeDate(b.Year(), b.Month(), 1), day.StartTime), At(b, day.EndTime)};
  }
  return {At(b, day.StartTime), At(crosses ? b.IncDay(1) : b, day.EndTime)};
}

QStringList QuickPeriodChoices(const QString& popedom) {
  if (HasPopedomIn(popedom, 109)) return {QStringLiteral("当日"), QStringLiteral("昨日"), QStringLiteral("本月")};
  if (HasPopedomIn(popedom, 222)) return {QStringLiteral("当日"), QStringLiteral("昨日")};
  return {};
}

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
