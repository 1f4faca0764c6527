#include "members/forms/members_module.h"

#include <QApplication>

#include "admin/grid_editor_form.h"
#include "cashier/cash_check_out_commands.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "members/forms/change_primary_key_form.h"
#include "members/forms/client_edit_form.h"

void OpenClientAdd(QWidget* aOwner) {
  TClientEdiTForm form(aOwner);
  form.SetCanChangeID(false);
  form.SetID(QString());
  form.exec();
}

void RegisterMembersModule(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("mmiClientAdd"), QStringLiteral("pmmiClientAdd")},
                           {7, QString(), [](QWidget* aOwner) { OpenClientAdd(aOwner); }});
  aRegistry.Fill<TChangePrimaryKeyService>().Show = [](QWidget* aOwner, const QString& aTableName,
                                                      const QString& aPrimaryName, const QString& aOldKey,
                                                      const QString& aFormName) {
    TChangePrimaryKeyForm form(aOwner);
    form.SetTableName(aTableName);
    form.SetPrimaryName(aPrimaryName);
    form.SetOldKey(aOldKey);
    form.SetFormName(aFormName);
    form.exec();
  };
  TCashierMemberWindows& cashier = aRegistry.Fill<TCashierMemberWindows>();
  cashier.Edit = [] { OpenClientAdd(QApplication::activeWindow()); };
  // The member browser and the overview are not built yet.
  cashier.Find = [] { AppInfo(QStringLiteral(u"该功能暂未开放!")); };
  cashier.Overview = [] { AppInfo(QStringLiteral(u"该功能暂未开放!")); };
}
