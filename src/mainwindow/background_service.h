// TBackgroundService: the scheduler of the workstation's automatic jobs. The
// service's own jobs (TBackgroundSchedule) run in their fixed order with the
// switches and intervals of the configuration; other registered jobs run
// after them, by Order, when switched on and Interval seconds have passed
// since they last ran. A job's time is set before it runs, so a failing job
// waits for its next turn; its failure is logged and the pass goes on. The
// next pass starts one second after the previous one ended, so passes never
// overlap. Started, the service runs its own jobs on a thread of its own:
// the user-interface thread makes copies of the shared lists the jobs look
// names up in, the pass runs on the service's thread, and its log lines and
// its end come back to the user-interface thread as queued events; the
// other registered jobs then run there. A configuration asked for during a
// pass waits for its end.
#pragma once
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/module_registry.h"
#include "mainwindow/background_schedule.h"
#include "platform/date_time.h"

class TBackgroundService : public QObject {
 public:
  // The jobs are taken from aRegistry now; each is due one interval later.
  // The clock's empty members are the program's (aNow: the local time);
  // without its ServerTime the local clock is not kept.
  explicit TBackgroundService(const TModuleRegistry& aRegistry, QObject* aParent = nullptr,
                              std::function<TDateTime()> aNow = {}, TBackgroundClock aClock = {},
                              QString aSystemIni = {});
  ~TBackgroundService() override;
  // Starts the passes (the first one second from now).
  void Start();
  void Stop();
  bool Running() const { return FTimer.isActive() || FInPass; }
  // One scheduler pass on this thread.
  void CheckTime();
  // One pass on the service's thread; false while one runs. OnPassEnd is
  // told on this thread when it has ended.
  bool BeginPass();
  bool InPass() const { return FInPass; }
  int Passes() const { return FPasses; }
  std::function<void()> OnPassEnd;
  // Copies of the shared lists a pass looks names up in.
  static std::shared_ptr<TBackgroundLookups> CurrentLookups();
  // The registered jobs outside the service's own.
  QStringList JobNames() const;

  // The configuration from the options file and the shop's parameters.
  void LoadServiceSettings();
  void Configure(const TBackgroundServiceOptions& aOptions, const TBackgroundShopValues& aShop);
  TBackgroundSchedule& Schedule() { return *FSchedule; }
  const TBackgroundServiceOptions& Options() const { return FOptions; }

  // The log memo's lines (trimmed), and who is told of each new one.
  const QStringList& LogLines() const { return FLog; }
  std::function<void(const QString& aLine)> OnLog;
  void AddLog(const QString& aJob, const QString& aMessage);

  // The shop's values of the process-wide parameters and datasets.
  static TBackgroundShopValues CurrentShopValues(bool aWithShifts);
  // The program's clocks: a monotonic count, the server's time, the local setter.
  static TBackgroundClock ProgramClock();

 private:
  struct TEntry {
    TBackgroundServiceJob Job;
    TDateTime LastUpdateTime;
  };
  std::function<TDateTime()> FNow;
  std::vector<TEntry> FJobs;
  std::unique_ptr<TBackgroundSchedule> FSchedule;
  TBackgroundServiceOptions FOptions;
  QStringList FLog;
  void EndPass();
  // The schedule's time check; a failure outside the jobs' own handling is
  // logged.
  void CheckScheduleTime();
  void RunOtherJobs();
  void AppendLog(const QString& aLine);

  QTimer FTimer;
  bool FInPass = false;
  bool FStopped = true;
  int FPasses = 0;
  bool FConfigurePending = false;
  TBackgroundShopValues FPendingShop;
  QThread FThread;
  QObject* FWorker = nullptr;
};
