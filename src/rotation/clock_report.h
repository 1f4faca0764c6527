// What the clock report windows share: the quick periods "当日", "昨日" and
// "本月" of the business day, the choices an operator's rights offer, and
// the minutes of a job (actual, short of the plan, response).
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/date_time.h"
#include "rotation/queue/worker_queue_codes.h"

// The business day of the system parameters BusinessStartTime and
// BusinessEndTime.
TQueueWindow BusinessDayOfSystem();

struct TReportPeriod {
  TDateTime Start, End;
};

// The period of a choice ("当日", "昨日", "本月") of the business day of
// `day` at now; any other text counts as "当日".
TReportPeriod QuickPeriod(const QString& choice, const TQueueWindow& day, TDateTime now);
// Right 109: all three; right 222 only: "当日" and "昨日"; else none (the
// drop-down is disabled).
QStringList QuickPeriodChoices(const QString& popedom);

// The minutes of a job of plannedMinutes (>= 1) from start to end, less
// the delay; none when the plan is below 1 or a time is missing.
std::optional<int> ActualMinutes(double plannedMinutes, std::optional<TDateTime> start, std::optional<TDateTime> end,
                                 int delayMinutes = 0);
// The minutes short of the plan, for an actual count that is not negative.
std::optional<int> ShortMinutes(double plannedMinutes, std::optional<int> actual);
