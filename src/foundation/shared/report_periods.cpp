#include "foundation/shared/report_periods.h"

#include <cmath>

#include "foundation/popedom.h"

bool BusinessDayCrossing(const QString& aStartTime, const QString& aEndTime) { return !(aStartTime < aEndTime); }

TDateTime BusinessDayDate(const QString& aStartTime, const QString& aEndTime, TDateTime aNow) {
  const TDateTime today(std::floor(aNow.value()));
  if (!BusinessDayCrossing(aStartTime, aEndTime)) return today;
  TDateTime end;
  TDateTime::TryStrToTime(aEndTime, &end);
  return aNow.value() - today.value() > end.value() ? today : today.IncDay(-1);
}

TQuickPeriod QuickReportPeriod(int aIndex, const QString& aStartTime, const QString& aEndTime, TDateTime aNow) {
  const TDateTime d = BusinessDayDate(aStartTime, aEndTime, aNow);
  const bool crossing = BusinessDayCrossing(aStartTime, aEndTime);
  TDateTime start = d, end = crossing ? d.IncDay(1) : d;
  if (aIndex == 1) {
    start = d.IncDay(-1);
    end = crossing ? d : d.IncDay(-1);
  } else if (aIndex == 2) {
    int y = 0, m = 0, day = 0;
    aNow.DecodeDate(&y, &m, &day);
    if (day == 1) {
      end = d.IncDay(1);
    } else {
      // Up to the end of the business day in progress: a day that runs past
      // midnight ends the next morning (at its end time on d itself the
      // month would stop before today's takings, and be empty on the 2nd
      // before the first day has ended).
      start = TDateTime::EncodeDate(y, m, 1);
      end = crossing ? d.IncDay(1) : d;
    }
  }
  return {TDateTime::StrToDateTime(start.toDateString() + u' ' + aStartTime),
          TDateTime::StrToDateTime(end.toDateString() + u' ' + aEndTime)};
}

QStringList QuickReportPeriodChoices(const QString& aPopedom) {
  if (HasPopedomIn(aPopedom, 109)) return {QStringLiteral("当日"), QStringLiteral("昨日"), QStringLiteral("本月")};
  if (HasPopedomIn(aPopedom, 222)) return {QStringLiteral("当日"), QStringLiteral("昨日")};
  return {};
}
