/*
 * Connects the checkout to slots and job lists that other code can use without holding a bill
 * itself. The bill slots get functions that look up the current session each time they run, so
 * they follow a change of bill instead of keeping a pointer to an old one.
 */
#include "checkout/checkout_module.h"

#include "checkout/bill_session.h"
#include "checkout/checkout_messages.h"
#include "checkout/cloud_members.h"
#include "checkout/open_bill.h"
#include "checkout/prior_checkout_job.h"
#include "checkout/wexo_log_analysis.h"
#include "checkout/worker_goods_print_job.h"
#include "foundation/module_registry.h"
#include "foundation/shared/wexo_background_worker.h"
#include "platform/client_data_set.h"
#include "serverlink/cds_dssm.h"

void RegisterCheckoutModule(TModuleRegistry& aRegistry) {
  aRegistry.Fill<TOpenBill>({[] { return CurrentBillSession(); }});
  aRegistry.Fill<TOpenBillReception>({[] {
    const TBillSession* bill = CurrentBillSession();
    const TClientDataSet* r = bill ? bill->cdsReceive : nullptr;
    // A closed or empty reception dataset and a missing F_ID all give the same empty text as no
    // open bill.
    const TField* id = r && r->Active() && !r->IsEmpty() ? r->FindField(QStringLiteral("F_ID")) : nullptr;
    return id ? id->AsString() : QString();
  }});
  aRegistry.Fill<TOpenBillLines>({[] {
    TBillSession* bill = CurrentBillSession();
    // Hands out the bill's own dataset, so a caller that moves its cursor or filter does so for
    // the bill too.
    return bill ? bill->cdsConsume : nullptr;
  }});
  TWexoBackgroundWorker::SetJobHandler(1001, &TWexoLogAnalysis::RunCheckoutLogJob);
  aRegistry.Fill<TCheckoutMessageOutlets>(DefaultCheckoutMessageOutlets());
  aRegistry.Fill<TOnlineMemberService>(CloudMemberService());
  // The background service's prior checkouts, on its schedule.
  aRegistry.AddBackgroundJob({QStringLiteral(u"自动预结完成转结账"), 0, 0, nullptr, nullptr, &checkout::RunPriorCheckoutJob});
  aRegistry.AddBackgroundJob({QStringLiteral(u"自动打印技师核对单"), 0, 0, nullptr, nullptr, &checkout::RunWorkerGoodsPrintJob});
}
