// TBackgroundService: the scheduler of the workstation's automatic jobs. The
// service's own jobs (TBackgroundSchedule) run in their fixed order with the
// switches and intervals of the configuration; other registered jobs run
// after them, by Order, when switched on and Interval seconds have passed
// since they last ran. A job's time is set before it runs, so a failing job
// waits for its next turn; its failure is logged and the pass goes on. The
// next pass starts one second after the previous one ended, so passes never
// overlap.
#pragma once
#include <QObject>
#include <QStringList>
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
  // One scheduler pass.
  void CheckTime();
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
  QTimer FTimer;
  bool FInPass = false;
  bool FStopped = true;
};
