// The clock-in engine: a technician's card (or typed number) clocks him on
// or off duty, out or back. It finds the worker, checks him, finds the
// shift (roster day nearest to the swipe, or the chosen shift), its time
// window and defer, decides (clock_in_rules.h), writes a defer after
// overtime and saves the row with the rotation state through the server.
// No widgets: the window "考勤" is thin above it.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "staff/attendance/clock_in_rules.h"

class TClientDataSet;

// A worker as the clock-in reads him (TWorkerRuleClient.GetByID).
struct TClockWorker {
  QString ArchivesID, Number, Name, State, PhotoPath;
};

class TClockIn {
 public:
  TClockIn();
  ~TClockIn();

  // The clock of the engine: the swipe time and "now" (RoutineNow unless
  // replaced).
  std::function<QDateTime()> Clock;
  // The business-day start; a swipe before it belongs to the day before.
  QTime DayStart;

  // The shifts and time windows of the current shop and the worker list.
  void LoadBaseLists();
  std::vector<TShift> Shifts;
  std::vector<TTimeWindow> Windows;
  const TShift* ShiftByID(const QString& aID) const;
  const TTimeWindow* WindowByID(int aAutoID) const;
  TClientDataSet& WorkerList() { return *FWorkers; }
  // The shift chosen in the shift box (not roster mode).
  QString ChosenShiftID;

  // The worker id of a card text: the worker whose card number it is;
  // else, when the text may be a typed number, the worker of that number;
  // empty when neither is known.
  QString WorkerIdOfText(const QString& aText, bool aTypedNumber) const;

  // A clock event of a card or typed text: the worker found, checked and
  // clocked. oMessage: the refusal, or "恭喜，考勤成功！".
  bool Swipe(const QString& aText, bool aTypedNumber, QString& oMessage);
  // A worker clocked without the card field: aAttType 0 any, 1 on duty,
  // 2 off duty (ignored when going out is clocked); the short messages,
  // and the summary on success.
  bool UpdateExByWorkerId(const QString& aWorkerId, QString& oMessage, int aAttType, const QDateTime& aDateTime,
                          const QDate& aDate);

  // The steps, for the window and the tests.
  bool CheckWorker(const QString& aWorkerID, TClockCaller aCaller, QString& oMessage);
  bool AttendanceOnOff(const QString& aWorkerID, int aType, TClockCaller aCaller, QString& oMessage);
  bool AttendanceWithOut(const QString& aWorkerID, TClockCaller aCaller, QString& oMessage);
  // Saves a decided row: the overtime defer first, then the row and the
  // queue state, then the queue's refresh.
  bool SaveAttendance(TAttendanceEvent aRow, QString& oMessage);
  bool AutoDeferByOvertime(const TAttendanceEvent& aRow);

  // The event in progress.
  TClockWorker Worker;
  QDateTime SwipeTime;
  QDate AttendanceDate;
  QString RosterScheduleID;  // glbScheduleID
  QDate DeferDate;           // the day after the roster's shift day
  int DeferDateCount = 0;    // its day of the month
  QString ScheduleLabel;     // name, on time "--" off time of the roster's shift
  // After a saved row (the window reloads its day list).
  std::function<void()> Saved;

 private:
  // Step A: the shift, the shift day and the due times; false with the
  // refusal.
  struct TShiftDay {
    const TShift* Shift = nullptr;
    QDate Day;
    QDateTime On, Off;
  };
  bool FindShift(const QString& aWorkerID, TShiftDay& oDay, QString& oMessage);
  std::vector<TAttendanceEvent> LoadShiftAttendance(const QString& aWorkerID, const TShiftDay& aDay);
  int DeferMinutes(const QString& aWorkerID, QDate aDay);
  bool Complete(TClockDecision& aDecision, const TShiftDay& aDay, TClockCaller aCaller, QString& oMessage);
  QString RosterCell(const QString& aWorkerID, QDate aDay);

  std::unique_ptr<TClientDataSet> FWorkers;
  // Roster month rows read in this event, by worker and month.
  std::vector<std::pair<QString, std::vector<QString>>> FRosterMonths;
};

// The attendance rows as a client dataset's fields (F_ID ... F_ISOUT).
void MakeAttendanceDataSet(TClientDataSet& aData);
void AppendAttendanceRow(TClientDataSet& aData, const TAttendanceEvent& aRow);
// The shifts and windows of datasets read from the server.
std::vector<TShift> ShiftsOf(TClientDataSet& aData);
std::vector<TTimeWindow> TimeWindowsOf(TClientDataSet& aData);
// The rows of a dataset of attendance rows.
std::vector<TAttendanceEvent> AttendanceEventsOf(TClientDataSet& aData);
// A time field's time of day (a date-time or a text).
QTime FieldTimeOfDay(TClientDataSet& aData, const QString& aField);
