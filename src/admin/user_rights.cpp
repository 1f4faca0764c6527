#include "admin/user_rights.h"

#include "foundation/app_info.h"
#include "foundation/wexo_system.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/zarn_des.h"

QString UserRightsStored(const QString& aPlain, const QString& aName) {
  return TWexoSystem::ZarnEncry(aPlain + aName, SettingsKey());
}

QString UserRightsPlain(const QString& aStored, const QString& aName) {
  if (aStored.isEmpty()) return QString();
  try {
    const QString text = TWexoSystem::ZarnDecry(aStored, SettingsKey());
    if (!text.endsWith(aName)) return QString();
    return text.left(text.size() - aName.size());
  } catch (const EZarnDesError&) {
    return QString();
  }
}

QString EmptyRights(int aCount) { return QString(qMax(0, aCount), u'5'); }

QString SetRight(const QString& aPlain, int aPosition, bool aHeld) {
  if (aPosition < 1) return aPlain;
  QString s = aPlain;
  if (s.size() < aPosition) s += EmptyRights(aPosition - s.size());
  s[aPosition - 1] = aHeld ? u'6' : u'5';
  return s;
}

namespace {

struct TUserRow {
  bool found = false;
  QString role, own, grant;
  int state = 0;
};

TUserRow Row(TClientDataSet* users, const QString& name) {
  TUserRow r;
  if (!users || !users->Active()) return r;
  const std::vector<Variant> v = users->LookupValues(
      QStringLiteral("F_USERNAME"), {Variant(name)},
      QStringLiteral("F_USERNAME;F_ROLENAME;F_POPEDOMVALUE;F_AccreditValue;F_USEFULSTATE"));
  if (v.empty() || v[0].isEmptyOrNull()) return r;
  r.found = true;
  r.role = v[1].toString().trimmed();
  r.own = v[2].toString();
  r.grant = v[3].toString();
  r.state = v[4].toInt(true);
  return r;
}

}  // namespace

TUserRightsView ReadUserRights(TClientDataSet* aUsers, const QString& aName) {
  TUserRightsView view;
  const TUserRow row = Row(aUsers, aName);
  if (!row.found) return view;
  view.found = true;
  view.state = row.state;
  view.roleName = row.state == UserRole ? QString() : row.role;
  if (view.roleName.isEmpty()) {
    view.own = UserRightsPlain(row.own, aName);
    view.grant = UserRightsPlain(row.grant, aName);
    return view;
  }
  const TUserRow role = Row(aUsers, view.roleName);
  if (role.found && role.state == UserRole) {
    view.own = UserRightsPlain(role.own, view.roleName);
    view.grant = UserRightsPlain(role.grant, view.roleName);
  }
  return view;
}
