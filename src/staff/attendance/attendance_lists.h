// What the attendance lists compute: the minutes late or early of a row,
// the printed period, the shift and due time of a manual row from the
// roster day of its date, and the checks of a defer. Widget free.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <vector>

#include "staff/attendance/clock_in_rules.h"

// The minutes late or early shown in the attendance report: between the
// swipe and its due time in either order; without a due time, from the
// shift's time (or, early in roster mode, its off time) over midnight;
// -1 for no value.
int LateEarlyMinutes(const QDateTime& aAt, const QDateTime& aOnTime, const QString& aState, QTime aShiftTime,
                     QTime aShiftTimeOff, bool aRoster);

// "start~end" of the printed report, each side left out when unchecked;
// empty when neither is.
QString AttendancePrintRange(bool aHasStart, QDate aStart, bool aHasEnd, QDate aEnd);

// The shift of a worker's roster day and its due on time (invalid when the
// day has none or the shift is unknown).
struct TRosterShiftOfDay {
  QString ScheduleID;
  QDateTime OnTime;
};
TRosterShiftOfDay RosterShiftOfDate(const QString& aWorkerID, QDate aDate, const std::vector<TShift>& aShifts);
