#include "checkout/checkout_module.h"

#include "checkout/wexo_log_analysis.h"
#include "foundation/module_registry.h"
#include "foundation/shared/wexo_background_worker.h"

void RegisterCheckoutModule(TModuleRegistry&) {
  TWexoBackgroundWorker::SetJobHandler(1001, &TWexoLogAnalysis::RunCheckoutLogJob);
}
