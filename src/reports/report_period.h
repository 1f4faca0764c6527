// The period controls of the report windows: the business day of a moment
// (the day before while a day that runs past midnight has not ended), the
// default period of that day and the quick periods "当日", "昨日", "本月".
#pragma once
#include <QString>

#include "platform/date_time.h"

class QDateTimeEdit;

namespace report_period {

// Equal start and end times count as running past midnight.
bool Crossing(const QString& aStartTime, const QString& aEndTime);
TDateTime BusinessDate(const QString& aStartTime, const QString& aEndTime, TDateTime aNow);
// 0 当日 (also the default period), 1 昨日, 2 本月, at the clock aNow.
void Apply(QDateTimeEdit* aStart, QDateTimeEdit* aEnd, int aIndex, const QString& aStartTime, const QString& aEndTime,
           TDateTime aNow);

}  // namespace report_period
