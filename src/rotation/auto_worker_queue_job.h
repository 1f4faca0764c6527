// The timed job "自动整理排钟": once a second the background service asks
// it whether an arrangement time is due, and it runs the due row's
// arrangement at most once a day after its first success. The rows and the
// time of their last successful run are kept in AutoWorkerQueueTime.Dat
// beside the program.
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "platform/date_time.h"
#include "rotation/worker_queue_arrange.h"

class TClientDataSet;

class TAutoWorkerQueueJob {
 public:
  explicit TAutoWorkerQueueJob(const QString& programFolder);
  ~TAutoWorkerQueueJob();

  // The shop's arrangement-time rows from the server, each keeping the last
  // run the local list held for it.
  void LoadTimes(const QString& shopID);
  // The local list as stored beside the program (empty when there is none).
  void LoadLocalTimes();
  QString DataFile() const;
  TClientDataSet& Times() { return *FTimes; }

  // One round at now: the first row whose time of day lies within the last
  // 60 minutes runs when it has not run successfully today. True when a row
  // was run.
  bool CheckTime(TDateTime now);

  // One arrangement of the current row of the list; by default a run on a
  // module of the process-wide values.
  std::function<TArrangeResult(TClientDataSet& row)> Runner;
  // The server update after every run ("hh:nn:ss" of now); by default
  // UpdateWorkerByDate for the current shop.
  std::function<void(const QString& time)> AfterRun;
  // Log lines: a subject and its text.
  std::function<void(const QString& subject, const QString& text)> Log;

 private:
  QString FProgramFolder;
  std::unique_ptr<TClientDataSet> FTimes;
};
