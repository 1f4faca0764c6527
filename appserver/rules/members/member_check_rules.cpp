// The member checks: the find by name, telephone, mobile or spell code, the
// card password and the members' fingerprints.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/save_skeleton.h"
#include "srv/members/client_rule.h"
#include "srv/members/finger_plate_rule.h"

namespace {

QString LikeContaining(const QString& aText) {
  QString s = aText;
  s.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
  return u'%' + s + u'%';
}

}  // namespace

// The members whose card number is the text, or whose name, telephone,
// mobile or spell code contains it (case ignored); none for an empty text.
Variant srv::TClientRule::GetByNamePhoneMoveTelNameABC(const QString& aValue) {
  const QString value = NotNullText(aValue).trimmed();
  const Variant like(LikeContaining(value.toUpper()));
  return Packets().Query(
      QStringLiteral("SELECT c.*, t.F_NAME AS F_CardTypeName FROM T_CLIENT c LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
                     "WHERE ? <> '' AND (c.F_ID = ? OR UPPER(c.F_NAME) LIKE ? ESCAPE '\\' OR c.F_TELEPHONE LIKE ? ESCAPE '\\' "
                     "OR c.F_MOVETEL LIKE ? ESCAPE '\\' OR UPPER(c.F_NAMEABC) LIKE ? ESCAPE '\\') ORDER BY c.F_ID"),
      {Variant(value), Variant(value), like, like, like, like}, {QStringLiteral("T_CLIENT")});
}

// The stored (enciphered) card password of a member; false with the reason
// when there is no such member.
bool srv::TClientRule::UpdatePassword(const QString& aClientID, const QString& aNewPassword, QString& oMessage) {
  oMessage.clear();
  const QString id = NotNullText(aClientID).trimmed();
  TSaveSteps steps;
  steps.statements = [&] {
    if (Db().Exec(QStringLiteral("UPDATE T_CLIENT SET F_PASSWORD = ? WHERE F_ID = ?"), {NotNullText(aNewPassword), id})
            .numRowsAffected() < 1)
      throw ESaveRefusal(1, QStringLiteral(u"会员[%1]不存在!").arg(id));
  };
  const TApplyResult r = RunSave(Db(), steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

// The enrolled fingerprints of one member; every member's for an empty id.
Variant srv::TFingerPlateRule::GetClientFingerData(const QString& aClientID) {
  const QString id = NotNullText(aClientID).trimmed();
  return Packets().Query(
      QStringLiteral("SELECT F_ID, F_CLIENTID, F_FINGER, F_FINGERPRINT, F_ADDTIME FROM T_CLIENTFINGERPLATE "
                     "WHERE ? = '' OR F_CLIENTID = ? ORDER BY F_CLIENTID, F_ID"),
      {Variant(id), Variant(id)}, {QStringLiteral("T_CLIENTFINGERPLATE")});
}
