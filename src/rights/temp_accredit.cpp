#include "rights/temp_accredit.h"

#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"

namespace {
QString& GrantedUser() {
  static QString user;
  return user;
}
}  // namespace

QString TempLoginUserName() { return GrantedUser(); }
void SetTempLoginUserName(const QString& aName) { GrantedUser() = aName; }

bool IsSuccessfulTempLogin(int aPopedom, const QString& aFromForm, const QString& aSummary, bool IsDialog) {
  GrantedUser().clear();
  if (!ShopParameter.IsTempAccredit) {
    if (IsDialog) AppInfo(QStringLiteral(u"对不起,您没有权限执行操作!"));
    return false;
  }
  const TTempAccreditService* service = ServiceOrNotice<TTempAccreditService>();
  if (!service || !service->Grant) return false;
  return service->Grant(aPopedom, aFromForm, aSummary, GrantedUser());
}

bool TryTempLogin(int aPopedom, const QString& aFromForm, const QString& aSummary) {
  GrantedUser().clear();
  const TTempAccreditService* service = FindService<TTempAccreditService>();
  return service && service->Grant && service->Grant(aPopedom, aFromForm, aSummary, GrantedUser());
}

bool IsSuccessfulDelegating(int aPopedom, const QString& aFromForm, const QString& aSummary, bool IsDialog) {
  if (!ShopParameter.IsTempAccredit) {
    if (IsDialog) AppInfo(QStringLiteral(u"对不起,您没有权限执行操作!"));
    return false;
  }
  const TTempAccreditService* service = ServiceOrNotice<TTempAccreditService>();
  if (!service || !service->Delegate) return false;
  return service->Delegate(aPopedom, aFromForm, aSummary);
}
