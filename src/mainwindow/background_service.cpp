#include "mainwindow/background_service.h"

#include <QStringList>
#include <cmath>
#include <exception>

#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_logger.h"

TBackgroundService::TBackgroundService(const TModuleRegistry& aRegistry, QObject* aParent,
                                       std::function<TDateTime()> aNow)
    : QObject(aParent), FNow(aNow ? std::move(aNow) : std::function<TDateTime()>(&RoutineNow)) {
  const TDateTime now = FNow();
  for (TBackgroundServiceJob& job : aRegistry.BackgroundJobs()) {
    if (!job.Run) continue;
    FJobs.push_back({std::move(job), now});
    TWexoLogger::Info(FJobs.back().Job.Name + QStringLiteral(u": 启动"));
  }
  FTimer.setSingleShot(true);
  FTimer.setInterval(1000);
  connect(&FTimer, &QTimer::timeout, this, [this] {
    CheckTime();
    if (!FStopped) FTimer.start();
  });
}

void TBackgroundService::Start() {
  FStopped = false;
  FTimer.start();
}

void TBackgroundService::Stop() {
  FStopped = true;
  FTimer.stop();
}

void TBackgroundService::CheckTime() {
  if (FInPass) return;
  FInPass = true;
  for (TEntry& e : FJobs) {
    const TDateTime now = FNow();
    if (e.Job.Enabled && !e.Job.Enabled()) continue;
    // Due when the whole seconds since the last run reach the interval.
    const double seconds = std::floor((now.value() - e.LastUpdateTime.value()) * 86400.0 + 1e-6);
    if (seconds < e.Job.Interval) continue;
    e.LastUpdateTime = now;
    try {
      e.Job.Run();
    } catch (const std::exception& ex) {
      TWexoLogger::Error(e.Job.Name + QStringLiteral(u": 方法错误 ") + QString::fromUtf8(ex.what()));
    } catch (...) {
      TWexoLogger::Error(e.Job.Name + QStringLiteral(u": 方法错误"));
    }
  }
  FInPass = false;
}

QStringList TBackgroundService::JobNames() const {
  QStringList names;
  for (const TEntry& e : FJobs) names << e.Job.Name;
  return names;
}
