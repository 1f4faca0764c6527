// The member checks: the find by name, telephone, mobile or spell code and
// the card password (the members' fingerprints are the foundation's,
// finger_plate_rules.cpp).
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/members/member_search.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "srv/members/client_rule.h"

namespace {

QString LikeContaining(const QString& aText) {
  QString s = aText;
  s.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
  return u'%' + s + u'%';
}

}  // namespace

// The members whose card number is the text, or whose name, telephone,
// mobile or spell code contains it (case ignored); none for an empty text.
// The search indexes narrow the members read; the conditions decide.
Variant srv::TClientRule::GetByNamePhoneMoveTelNameABC(const QString& aValue) {
  const QString value = NotNullText(aValue).trimmed();
  const Variant like(LikeContaining(value.toUpper()));
  std::vector<Variant> params{Variant(value), Variant(value), like, like, like, like};
  const MemberSearch::TNarrowing narrow = MemberSearch::Candidates(Db(), {value.toUpper()}, value);
  params.insert(params.end(), narrow.params.begin(), narrow.params.end());
  return Packets().Query(
      QStringLiteral("SELECT c.*, t.F_NAME AS F_CardTypeName FROM T_CLIENT c LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
                     "WHERE ? <> '' AND (c.F_ID = ? OR UPPER(c.F_NAME) LIKE ? ESCAPE '\\' OR c.F_TELEPHONE LIKE ? ESCAPE '\\' "
                     "OR c.F_MOVETEL LIKE ? ESCAPE '\\' OR UPPER(c.F_NAMEABC) LIKE ? ESCAPE '\\') ") +
          (narrow.condition.isEmpty() ? QString() : QStringLiteral("AND ") + narrow.condition + u' ') +
          QStringLiteral("ORDER BY c.F_ID"),
      params, {QStringLiteral("T_CLIENT")});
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
