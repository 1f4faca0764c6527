// The one rule of going out and coming back, shared by the clock-in and the
// room boards: the out window of a shift (over midnight when its end is not
// after its start), the parity of the out and back rows (an odd count is
// out), and the state an attendance row sends to the rotation queue.
// Pure functions of their arguments.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// A time of day from a dataset value: "hh:mm[:ss]" or a date-time text;
// invalid for an empty or unreadable text.
QTime ScheduleTimeOfDay(const QString& aText);

// The length of the out window from aOut to aOff in seconds; an end not
// after the start runs into the next day (equal ends: a whole day).
int OutWindowSeconds(QTime aOut, QTime aOff);
// Seconds from time of day a to b going forward over midnight.
int SecondsForwardOfDay(QTime a, QTime b);
// The latest punctual return of the window that began last at or before
// aNow: its start plus its length.
QDateTime OutWindowOnTime(QTime aOut, QTime aOff, const QDateTime& aNow);

// The out window of a shift day r: over midnight (aOutOff before aOut)
// from r + aOut to r + 1 day + aOutOff; a window starting before the
// shift's on time lies on the next day; else r + aOut to r + aOutOff.
struct TOutSpan {
  QDateTime Start, End;
  bool Contains(const QDateTime& t) const { return t >= Start && t <= End; }
};
TOutSpan ShiftDayOutWindow(QDate aShiftDay, QTime aShiftOn, QTime aOut, QTime aOutOff);

// An odd number of out and back rows: the technician is out now.
inline bool IsWorkerOut(int aOutCount) { return aOutCount % 2 != 0; }

// What a saved attendance row does to the technician's queue rows: the
// state ("1" free, "3" suspended), the is-out flag and whether a
// technician on a job keeps his state (the check of the clock).
struct TAttendanceQueueState {
  QString State, IsOut;
  bool CheckClock = false;
};
// On duty "1"/"0", off duty "3"/"0" checked, back "1"/"0", out "3"/"1"
// checked.
TAttendanceQueueState AttendanceQueueState(int aIsOnDuty, int aIsOut);
// Going out suspends and marks out, coming back frees.
inline TAttendanceQueueState OutBackQueueState(bool aGoingOut) { return AttendanceQueueState(aGoingOut ? 0 : 1, 1); }

// The out or back row of a swipe at aNow: going out is off duty and
// always "正常"; coming back is on duty, "迟到" after its due time aOnTime.
struct TOutBackRow {
  int IsOnDuty = 0;
  QString State;
};
TOutBackRow OutBackRow(bool aGoingOut, const QDateTime& aNow, const QDateTime& aOnTime);
