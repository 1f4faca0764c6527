/*
 * Connects the base windows to the shared dataset module and to the server: the two lists are
 * looked up at each request and are null while the module is absent, and each synchronisation time
 * is asked through a fresh client.
 */
#include "foundation/shared/base_form_source.h"

#include "foundation/base_form.h"
#include "proxies/staff/worker_queue_parameter_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"

namespace {
// Reads CdsDSSM at each call, so a module installed later is seen.
class TSharedBaseFormSource : public TBaseFormSource {
 public:
  TClientDataSet* Operations() override { return CdsDSSM ? CdsDSSM->cdsOperations() : nullptr; }
  TClientDataSet* Popedom() override { return CdsDSSM ? CdsDSSM->cdsPopedom() : nullptr; }
  QString GetLastSynDateTime(const QString& aShopID) override {
    TWorkerQueueParameterRuleClient client;
    return client.GetLastSynDateTime(aShopID);
  }
};
}  // namespace

void InstallBaseFormSource() {
  static TSharedBaseFormSource source;
  TBaseFormSource::Install(&source);
}
