/*
 * Hooks this module's windows into the rest of the program through the registry: two menu commands
 * open exception lists, and two filled slots serve the reports. Each window is built when its
 * callback runs and destroyed once its modal loop ends.
 */
#include "admin/abnormal/abnormal_module.h"

#include "admin/abnormal/except_list_forms.h"
#include "admin/grid_editor_form.h"
#include "admin/history_forms.h"
#include "admin/office_setup.h"
#include "foundation/module_registry.h"
#include "reports/hand_over.h"
#include "reports/log_browse_forms.h"

namespace {

template <class TForm>
TMenuCommand ExceptList() {
  return {230, QString(), [](QWidget* aOwner) {
            RunShowingFailure([aOwner] {
              TForm form(aOwner);
              form.exec();
            });
          }};
}

}  // namespace

void RegisterAdminAbnormalModule(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("N95"), QStringLiteral("N92")}, ExceptList<TExceptCheckOuTForm>());
  aRegistry.AddMenuCommand({QStringLiteral("N94"), QStringLiteral("N91")}, ExceptList<TExceptSupplemenTForm>());
  // The hand-over report's petty cash: what the petty-cash window left.
  aRegistry.Fill<TReportPettyCash>().Amount = [] { return CurrentImprestMoney; };
  // The clearing log's Ctrl+F12; no right of its own.
  aRegistry.Fill<TResumeHistoryData>().Show = [](QWidget* aOwner) {
    RunShowingFailure([aOwner] {
      TResumeHistoryDataForm form(aOwner);
      form.exec();
    });
  };
}
