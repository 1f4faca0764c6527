/*
 * Works out values for the attendance lists: minutes late or early, the printed period, and the
 * shift a worker's roster gives for a date. The first two are plain calculations;
 * RosterShiftOfDate asks the server for the roster and matches the day's cell against the shifts
 * passed in.
 */
#include "staff/attendance/attendance_lists.h"

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/dispose_rule_client.h"

namespace {

int MinutesOfDay(QTime t) { return t.hour() * 60 + t.minute(); }

// Whole minutes from a to b of the day, the other way round over midnight.
int MinutesTo(QTime a, QTime b) { return std::abs(MinutesOfDay(b) - MinutesOfDay(a)); }

}  // namespace

int LateEarlyMinutes(const QDateTime& aAt, const QDateTime& aOnTime, const QString& aState, QTime aShiftTime,
                     QTime aShiftTimeOff, bool aRoster) {
  if (aOnTime.isValid()) return WholeMinutesBetween(aAt, aOnTime);
  const QTime t = aAt.time();
  if (aState == LateState && aShiftTime.isValid())
    return aShiftTime > t ? 1440 - MinutesTo(t, aShiftTime) : MinutesTo(t, aShiftTime);
  if (aState == EarlyState) {
    const QTime due = aRoster && aShiftTimeOff.isValid() ? aShiftTimeOff : aShiftTime;
    if (!due.isValid()) return -1;
    // Counts forward to the due time: swipe 23:30 and due 00:10 give 40 as well.
    return !(due < t) ? MinutesTo(t, due) : 1440 - MinutesTo(t, due);
  }
  return -1;
}

QString AttendancePrintRange(bool aHasStart, QDate aStart, bool aHasEnd, QDate aEnd) {
  if (!aHasStart && !aHasEnd) return QString();
  const QString f = QStringLiteral("yyyy-MM-dd");
  return (aHasStart ? aStart.toString(f) : QString()) + u'~' + (aHasEnd ? aEnd.toString(f) : QString());
}

TRosterShiftOfDay RosterShiftOfDate(const QString& aWorkerID, QDate aDate, const std::vector<TShift>& aShifts) {
  TRosterShiftOfDay out;
  if (aWorkerID.isEmpty() || !aDate.isValid()) return out;
  TClientDataSet d;
  d.SetData(TDisposeRuleClient().GetByIDDate(aWorkerID, TDateTime::fromQDate(aDate)));
  if (!d.Active() || d.IsEmpty()) return out;
  d.First();
  // The roster has a column for each day of the month: the 5th is F_5.
  TField* cell = d.FindField(QStringLiteral("F_%1").arg(aDate.day()));
  out.ScheduleID = cell && !cell->IsNull() ? cell->AsString().trimmed() : QString();
  for (const TShift& s : aShifts)
    if (s.ID == out.ScheduleID && !out.ScheduleID.isEmpty()) out.OnTime = QDateTime(aDate, s.On);
  return out;
}
