// The monthly attendance calendar of a shop: one row per worker, one cell per
// day and a totals cell, built from the roster, the clock rows and the leave
// rows of the month. A business day of date D runs from D at the day's start
// time to its end time (on D + 1 when the day passes midnight); a clock or
// leave belongs to it when start <= time < end.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <vector>

class TClientDataSet;

enum class TAttendanceMark { None, Normal, Late, Early, Leave };

// The state colour of a joined state text: late, early, leave ("请假" or
// "暂停"), normal, the first that the text contains.
TAttendanceMark AttendanceStateMark(const QString& aText);
// "周日" … "周六".
QString WeekdayCaption(const QDate& aDate);

struct TCalendarSlot {
  QString Time;  // "hh:mm"; empty: nothing shown
  int Flag = 0;  // 1 late, 2 early
};

struct TCalendarCell {
  bool Used = false;  // has something to show
  QString ScheduleName;
  TAttendanceMark Mark = TAttendanceMark::None;
  std::vector<TCalendarSlot> Slots;
  int AttendanceCount = 0, UpCount = 0, DownCount = 0, LaterCount = 0, EarlyCount = 0;
  double LeaveDayCount = 0;
  int NonDayCount = 0;
};

struct TCalendarWorker {
  QString Number, Name, ArchivesID, HeadShipID;
};

struct TCalendarOptions {
  QDate Month;  // any day of the month
  QTime DayStart, DayEnd;
  int ShiftCount = 0;  // N: a cell keeps N + 1 clock times
  bool HideNormal = false;
  bool HideNoDispose = true;
  QString HeadShipID;  // empty: every title
  QDateTime Now;       // days not begun by then are not missed (invalid: none)
};

class TAttendanceCalendar {
 public:
  // aWorkers: F_ID, F_NAME, F_ARCHIVESID, F_HEADSHIPID; aShifts: F_ID,
  // F_NAME, F_TIME; aClocks, aLeaves, aRoster: the month's rows.
  void Build(const TCalendarOptions& aOptions, TClientDataSet& aWorkers, TClientDataSet& aShifts,
             TClientDataSet& aClocks, TClientDataSet& aLeaves, TClientDataSet& aRoster);

  int DayCount() const { return FDayCount; }
  QDate FirstDay() const { return FFirst; }
  const std::vector<TCalendarWorker>& Workers() const { return FWorkers; }
  // Columns 1 .. DayCount are the days, DayCount + 1 the totals.
  const TCalendarCell& Cell(int aRow, int aCol) const { return FCells[size_t(aRow)][size_t(aCol)]; }
  // The business day's bounds of day aDay (1-based).
  std::pair<QDateTime, QDateTime> DayWindow(int aDay) const;
  // The detail's period of a column: a day, or the whole month.
  std::pair<QDateTime, QDateTime> DetailRange(int aCol) const;

 private:
  TCalendarOptions FOptions;
  QDate FFirst;
  int FDayCount = 0;
  std::vector<TCalendarWorker> FWorkers;
  std::vector<std::vector<TCalendarCell>> FCells;
};
