// The periods of the report windows: the business day of a moment (the day
// before while a day that runs past midnight has not ended) and the quick
// periods "当日", "昨日", "本月" of that day, with the choices the
// operator's rights offer.
#pragma once
#include <QString>
#include <QStringList>

#include "platform/date_time.h"

struct TQuickPeriod {
  TDateTime Start, End;
};

// Equal start and end times ("HH:mm:ss") count as running past midnight.
bool BusinessDayCrossing(const QString& aStartTime, const QString& aEndTime);
TDateTime BusinessDayDate(const QString& aStartTime, const QString& aEndTime, TDateTime aNow);
// 0 当日 (the default period), 1 昨日, 2 本月 (on the 1st of the month the
// business day alone), at the clock aNow.
TQuickPeriod QuickReportPeriod(int aIndex, const QString& aStartTime, const QString& aEndTime, TDateTime aNow);
// Right 109: all three; right 222 only: "当日" and "昨日"; else none.
QStringList QuickReportPeriodChoices(const QString& aPopedom);
