#include "members/forms/members_module.h"

#include <QApplication>

#include "admin/grid_editor_form.h"
#include "cashier/cash_check_out_commands.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "admin/member_checks.h"
#include "members/forms/change_primary_key_form.h"
#include "members/forms/client_browse_form.h"
#include "members/forms/client_visit_forms.h"
#include "members/forms/client_edit_form.h"
#include "members/forms/client_used_stat_form.h"

void OpenClientAdd(QWidget* aOwner) {
  TClientEdiTForm form(aOwner);
  form.SetCanChangeID(false);
  form.SetID(QString());
  form.exec();
}

void OpenClientFind(QWidget* aOwner) {
  TClientBrowseForm* browse = ShowClientBrowseForm(aOwner, QStringLiteral("-1"));
  TClientFindForm find(browse);
  if (find.exec() == QDialog::Accepted) browse->SetFindValue(find.edtID->text().trimmed());
}

void RegisterMembersModule(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("mmiClientBrowse"), QStringLiteral("pmmiClientBrowse")},
                           {167, QString(), [](QWidget* aOwner) { ShowClientBrowseForm(aOwner, QString()); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiClientFind"), QStringLiteral("pmmiClientFind")},
                           {6, QString(), [](QWidget* aOwner) { OpenClientFind(aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiClientAdd"), QStringLiteral("pmmiClientAdd")},
                           {7, QString(), [](QWidget* aOwner) { OpenClientAdd(aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmAddClientVisit")}, {123, QString(), [](QWidget* aOwner) {
                             TClientVisitEdiTForm form(aOwner);
                             form.SetAutoID(-1);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmClientVisitBrowse")}, {122, QString(), [](QWidget* aOwner) {
                             ShowClientVisitBrowseForm(aOwner, QString());
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiClientUsedStat")}, {20, QString(), [](QWidget* aOwner) {
                             TClientUsedStaTForm form(aOwner);
                             form.exec();
                           }});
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
  cashier.Find = [] { OpenClientFind(QApplication::activeWindow()); };
  // The overview is not built yet.
  cashier.Overview = [] { AppInfo(QStringLiteral(u"该功能暂未开放!")); };
}
