#include "staff/forms/staff_module.h"

#include "foundation/module_registry.h"
#include "staff/batch_dispose_rule.h"
#include "staff/forms/dispose_form.h"
#include "staff/forms/dispose_option_edit_form.h"
#include "staff/forms/worker_browse_form.h"
#include "staff/forms/worker_dimission_form.h"

namespace {

TDisposeForm* DisposeForm = nullptr;
TDisposeOptionEdiTForm* DisposeOptionEdiTForm = nullptr;
TWorkerDimissionForm* WorkerDimissionForm = nullptr;
TWorkerBrowseForm* WorkerBrowseForm = nullptr;

}  // namespace

void RegisterStaffModule(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("mmiDispose")},
                           {31, QString(), [](QWidget* aOwner) { ShowModalForm(DisposeForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiDisposeOptionEdiTForm")},
                           {31, QString(), [](QWidget* aOwner) { ShowModalForm(DisposeOptionEdiTForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorkerDimission"), QStringLiteral("lblWorkerDimission")},
                           {107, QString(), [](QWidget* aOwner) { ShowModalForm(WorkerDimissionForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorker")},
                           {10, QString(), [](QWidget* aOwner) { ShowModalForm(WorkerBrowseForm, aOwner); }});
  // The main window picks the dates (this month, and the next in its last
  // ten days) and ignores what the roster answers.
  aRegistry.AddJob(TMainFormPoint::AutoDisposeSchedule,
                   [](TMainFormContext& aContext) { ProcessWorkerDisposeByDate(aContext.Day); });
}
