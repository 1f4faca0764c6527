#include "rotation/rotation_module.h"

#include <memory>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "rotation/auto_worker_queue_job.h"
#include "rotation/worker_queue_form.h"

namespace {

TWorkerQueueForm* WorkerQueueForm = nullptr;

// The arrangement job of the background service: its times are read from
// the server on its first pass, then each pass runs a due time once.
void RunAutoWorkerQueue() {
  static std::unique_ptr<TAutoWorkerQueueJob> job;
  if (!job) {
    auto fresh = std::make_unique<TAutoWorkerQueueJob>(WexoAppPath());
    fresh->LoadTimes(CurrentShopID);
    job = std::move(fresh);
  }
  job->CheckTime(RoutineNow());
}

}  // namespace

void RegisterRotationModule(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorkerQueue")},
                           {31, QString(), [](QWidget* aOwner) { ShowModalForm(WorkerQueueForm, aOwner); }});
  aRegistry.AddBackgroundJob({QStringLiteral("AutoWorkerQueue"), 0, 1, [] { return ShopParameter.IsUseWorkerQueue; },
                              RunAutoWorkerQueue});
}
