#include "admin/admin_module.h"

#include "admin/temp_login_form.h"
#include "admin/user_form.h"
#include "foundation/module_registry.h"
#include "rights/temp_accredit.h"

void FillAdminApprovals(TModuleRegistry& aRegistry) {
  TTempAccreditService& approvals = aRegistry.Fill<TTempAccreditService>();
  approvals.Grant = [](int aPopedom, const QString& aFromForm, const QString& aSummary, QString& oGrantedUser) {
    if (!TTempLoginForm::Run(aPopedom, aFromForm, aSummary)) return false;
    oGrantedUser = TempAccreditUserName();
    return true;
  };
  approvals.Delegate = [](int aPopedom, const QString& aFromForm, const QString& aSummary) {
    return TAccreditWorkerForm::IsSuccessfulDelegating(aPopedom, aFromForm, aSummary, false);
  };
}

void RegisterAdminModule(TModuleRegistry& aRegistry) {
  FillAdminApprovals(aRegistry);
  aRegistry.AddMenuCommand({QStringLiteral("mmiUser")}, {12, QString(), [](QWidget* aOwner) {
                             TUserForm form(aOwner);
                             form.showMaximized();
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiCheckoutRebate")}, {12, QString(), [](QWidget* aOwner) {
                             TCheckoutRebateForm form(aOwner);
                             form.exec();
                           }});
}
