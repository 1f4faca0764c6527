// Technicians' leave without a window: the half-day count, the default
// period, one request being entered, edited or ended (TWorkerLeaveEdit) and
// the list of a period with delete and end of leave (TWorkerLeaveList).
#pragma once
#include <QString>
#include <memory>

#include "platform/date_time.h"

class TClientDataSet;

// A span of days counted in half days: 1.2 gives 1.5, 1.5 gives 2, 2 gives 2.
double LeaveHalfDays(double days);

// A technician typed by job number.
struct TLeaveWorker {
  enum TFound { NotFound, Resigned, Found } State = NotFound;
  QString ArchivesID, Name;
};
// Looks the job number up in the shared technician list.
TLeaveWorker FindLeaveWorker(const QString& jobNumber);

// One request in the edit window.
class TWorkerLeaveEdit {
 public:
  TWorkerLeaveEdit();
  ~TWorkerLeaveEdit();

  bool IsCal = false;       // F_ISLEAVE of a new request
  bool IsEndLeave = false;  // end-of-leave mode
  QString ShopID;           // the shop box's text at the save

  // Loads the request; below 0 starts a new one with the day's defaults.
  void Load(int autoID);
  int AutoID() const { return FAutoID; }
  bool IsNew() const { return FAutoID < 0; }
  TClientDataSet& Row() { return *FRow; }
  void SetWorker(const QString& archivesID);

  // F_DAYCOUNT from the start and the (end-of-leave) end.
  void DayCountFromDates();
  // The (end-of-leave) end from F_DAYCOUNT: start + whole hours - 1 second.
  void EndFromDayCount();
  // The end box is earlier than the start.
  bool EndBeforeStart() const;

  enum class TFocus { None, Kind, Worker, Start, End };
  struct TSaveResult {
    bool Saved = false;
    QString Message;  // the refusal or failure; empty on success
    TFocus Focus = TFocus::None;
  };
  // Checks, saves and switches the technician's state; a new request
  // saved starts the next one.
  TSaveResult Save();

 private:
  std::unique_ptr<TClientDataSet> FRow;
  int FAutoID = -1;
};

// The list of the leave window.
class TWorkerLeaveList {
 public:
  TWorkerLeaveList();
  ~TWorkerLeaveList();
  TClientDataSet& Rows() { return *FRows; }

  struct TPeriod {
    bool UseStart = true, UseEnd = true;
    TDateTime Start, End;
    bool DueOnly = false;       // "到假提醒"
    bool CountedOnly = false;   // "过滤不计算请假的记录"
    QString ShopID;
  };
  void Load(const TPeriod& period);
  // "您真的要删除吗？", then the delete of the current row; a begun request
  // not ended sets the technician free.
  void DeleteCurrent();
  // False with "该请假单已销假！" for an ended request.
  bool CanEndLeave();

 private:
  std::unique_ptr<TClientDataSet> FRows;
};
