// The decisions of a clock event, pure functions of their arguments: the
// business date, the roster day nearest to a swipe, the attendance time
// window's kind, the on/off decision and the decision with going out and
// coming back. The engine (clock_in.h) gathers their inputs from the server.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <functional>
#include <vector>

// A shift (T_SCHEDULE).
struct TShift {
  QString ID, Name, Type;  // Type: "上班", "下班", "上下班", "外出"
  QTime On, Off, Out, OutOff;
  int DistanceMinute = 0, OutDistanceMinute = 0;
  int TimeWindowID = 0;  // 0: none
};

// An attendance time window (T_SCHEDULETIME).
struct TTimeWindow {
  int AutoID = 0;
  QString Name;
  QTime OnStart, OnEnd, OffStart, OffEnd;
  int OnCostMinute = 0, OffCostMinute = 0;
};

// An attendance row (T_ATTENDANCE).
struct TAttendanceEvent {
  QString ID, WorkerID, ScheduleID, State, Remark, ShopID;
  QDateTime Time, OnTime;
  int IsOnDuty = 1, IsOut = 0;
};

enum class TClockCaller { CardField, Program };

inline const QString NormalState = QStringLiteral("正常");
inline const QString LateState = QStringLiteral("迟到");
inline const QString EarlyState = QStringLiteral("早退");

// Whole minutes between two times, in either order.
int WholeMinutesBetween(const QDateTime& a, const QDateTime& b);
// The date a swipe belongs to: the attendance date, or the day before when
// the swipe's time of day is earlier than the business-day start.
QDate BusinessDate(QDate aAttendanceDate, QTime aSwipeTime, QTime aDayStart);
// The due off time of a shift on a day (next day when before its on time).
QDateTime ShiftOffTime(QDate aDay, const TShift& aShift);
// The chosen-shift on time of day D (next day for an on time before the
// business-day start when the swipe is not).
QDateTime ChosenShiftOnTime(QDate aDay, const TShift& aShift, QTime aSwipeTime, QTime aDayStart);
// Of D-2 .. D+2 the day whose shift's on or off time lies nearest to the
// swipe (ties to the earlier day; D when none has a shift). aCell answers
// a day's roster cell, aShift a shift by id (null when unknown).
QDate FindNearestRosterDay(QDate aDay, const QDateTime& aSwipe, const std::function<QString(QDate)>& aCell,
                           const std::function<const TShift*(const QString&)>& aShift);
// 1 in the on span (both ends in), 2 in the off span, 0 in neither.
int TimeWindowKind(QDate aShiftDay, const TTimeWindow& aWindow, const QDateTime& aSwipe);
// A time nearer the on time (ties count as nearer it).
bool NearerOnTime(const QDateTime& aTime, const QDateTime& aOnTime, const QDateTime& aOffTime);

// What a decision works on.
struct TClockInput {
  TShift Shift;
  QString WorkerID;  // trimmed
  QDateTime Swipe;
  QDateTime OnTime, OffTime;  // the due times of the shift day
  int Kind = 0;               // 0 decide, 1 on duty, 2 off duty
  int OnCostMinute = 0, OffCostMinute = 0;
  std::vector<TAttendanceEvent> Rows;  // the shift's loaded rows, in time order
  // The deferred minutes of the shift day's first defer row, -1 without one;
  // asked only for an on-duty row.
  std::function<int()> DeferMinutes;
  TClockCaller Caller = TClockCaller::CardField;
  // Going out and coming back only.
  bool Roster = false;
  QDate ShiftDay;
  int AttendanceCount = 0, OutCount = 0;
  bool AllowOutOnNoAttendance = false;
  QDateTime Now;  // the present time (the out window's test)
};

// A refusal (Accepted false) with its message, or the new row with its
// summary ("早班:上班签到,正常"); the row's id, shift id and shop are the
// engine's to fill.
struct TClockDecision {
  bool Accepted = false;
  QString Message;
  TAttendanceEvent Row;
  QString Summary;
  bool OutTypeRow = false;  // a row of an out-type shift: no shift id
};

// The on/off decision after the shift and its due times are known.
TClockDecision DecideOnOff(const TClockInput& aInput);
// The decision when going out and coming back are clocked too.
TClockDecision DecideWithOut(const TClockInput& aInput);
