// TBackgroundService: the scheduler of the workstation's automatic jobs. The
// modules register their jobs (TBackgroundServiceJob); each pass runs, by
// Order, every job that is switched on and whose interval has passed since
// it last ran. A job's time is set before it runs, so a failing job waits for
// its next turn; its failure is logged and the pass goes on. The next pass
// starts one second after the previous one ended, so passes never overlap.
#pragma once
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

#include "foundation/module_registry.h"
#include "platform/date_time.h"

class TBackgroundService : public QObject {
 public:
  // The jobs are taken from aRegistry now; each is due one interval later.
  explicit TBackgroundService(const TModuleRegistry& aRegistry, QObject* aParent = nullptr,
                              std::function<TDateTime()> aNow = {});
  // Starts the passes (the first one second from now).
  void Start();
  void Stop();
  bool Running() const { return FTimer.isActive() || FInPass; }
  // One scheduler pass.
  void CheckTime();
  QStringList JobNames() const;

 private:
  struct TEntry {
    TBackgroundServiceJob Job;
    TDateTime LastUpdateTime;
  };
  std::function<TDateTime()> FNow;
  std::vector<TEntry> FJobs;
  QTimer FTimer;
  bool FInPass = false;
  bool FStopped = true;
};
