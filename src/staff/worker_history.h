// The staff history overview without the window: one worker's row and
// seven histories in a date range, and the seniority in months.
#pragma once
#include <QDate>
#include <QString>
#include <memory>

class TClientDataSet;

// Whole months of 30.4375 days from aStart to the wage cut-off date of
// aEnd (less aLeaveDays, rounded up, when the shop counts leave days), as
// the shop parameters give it; 0 without a start or before 1900.
int WorkerSeniorityMonths(const QDate& aStart, const QDate& aEnd, double aLeaveDays);

class TWorkerHistory {
 public:
  enum THistory { Leave, Redeploy, Study, Hortative, Consume, Expenses, Talk, HistoryCount };

  TWorkerHistory();
  ~TWorkerHistory();

  // The worker by number or by archives id: false when there is none (the
  // histories keep what they held).
  bool LoadByNumber(const QString& aNumber);
  bool LoadByArchives(const QString& aArchivesID);
  // The histories of the loaded worker between the two date texts: all
  // seven, or the five the staff browser shows at once.
  void LoadHistories(const QString& aStart, const QString& aEnd, bool aAll);
  // Leave rows limited to those counted as leave, or all.
  void FilterLeave(bool aCountedOnly);
  // Leave days of the worker in the shared leave list (0 when none).
  double LeaveDays() const;
  TClientDataSet& Worker() { return *FWorker; }
  TClientDataSet& History(THistory aWhich) { return *FHistories[aWhich]; }

 private:
  std::unique_ptr<TClientDataSet> FWorker;
  std::unique_ptr<TClientDataSet> FHistories[HistoryCount];
};
