// The roster window's rules without the window: one month of a shop's
// roster rows with their workers, shifts, templates and job titles; blank
// rows for workers without one, the last day of the month before, filters,
// quick rostering, copy and paste, the batch change of one day and the save
// with the local copy.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/date_time.h"

class TClientDataSet;

class TRosterMonth {
 public:
  TRosterMonth();
  ~TRosterMonth();

  // Templates and job titles; HeadIdList the quoted attendance titles.
  void LoadBaseInfo(const QString& aShopID);
  // The shop's attendance workers (placeholders dropped from Work()) and shifts.
  void LoadWorkers(const QString& aShopID);
  // The month's rows (the automatic roster first when the shop parameter is
  // on). Answers the texts to show: the automatic roster's errors
  // ("自动排班错误:" ...) and a failed save of blank rows, "" when none.
  QStringList LoadDataSource(const QString& aShopID, TDateTime aMonth);

  // The row filter: checked job-title names (none: every attendance title)
  // and a worker number ("" none).
  void SetFilter(const QStringList& aHeadShipNames, const QString& aWorkerID);
  void ApplyFilter();

  TDateTime Month() const { return FMonth; }
  int DaysInMonth() const;
  // "周一" … "周日" for a day of the shown month.
  QString WeekdayHeader(int aDay) const;

  TClientDataSet& Rows() { return *FDispose; }
  TClientDataSet& Workers() { return *FWorker; }
  TClientDataSet& Work() { return *FWork; }
  TClientDataSet& Shifts() { return *FSchedule; }
  TClientDataSet& Templates() { return *FDisposeOption; }
  TClientDataSet& HeadShips() { return *FHeadShip; }
  QString HeadIdList() const { return FHeadIdList; }

  // Display of the current row.
  QString WorkName() const;      // worker number, a blank, name
  QString TemplateName() const;  // the worker's template
  QString ShiftName(const QString& aShiftID) const;  // the id when unknown

  // A click on day aDay of the current row while 固定班次 is on: clears a
  // set day or gives it aShiftID; by week, every day of its shift week (from
  // aChangeWeekday, 1 = Monday) inside the month. False when nothing changed.
  bool QuickRoster(int aDay, const QString& aShiftID, bool aByWeek, int aChangeWeekday);
  void WholeMonth(const QString& aShiftID);  // "" clears
  // 复制排班: answers the message to show ("" when the row has no worker).
  QString CopyCurrent();
  bool CanPaste() const { return !FCopyWorkerID.isEmpty(); }
  bool PasteCurrent();
  void DeleteCurrent();
  // The hand edit of a day cell: stamps the row when the value changed.
  void SetDay(int aDay, const QString& aShiftID);

  // 保存(&S): answers "" or the message to show.
  QString SaveData();
  // The batch change of the day of aDate for the workers (numbers): refused
  // with a message when aDate is outside the shown month.
  QString ApplyBatchChange(TDateTime aDate, const QString& aShiftID, const QStringList& aWorkerIDs);

 private:
  void Stamp();
  void FillLastMonth();
  QString SyncLocalCopy();
  QString WorkerOfRow() const;

  QString FShopID, FHeadIdList, FCopyWorkerID, FCopyDisposeoptionID, FFilterWorkerID;
  QStringList FFilterHeadShips;
  TDateTime FMonth;
  std::unique_ptr<TClientDataSet> FDispose, FWorker, FWork, FSchedule, FDisposeOption, FHeadShip;
};
