/*
 * Each function runs one UPDATE or DELETE on the handle passed in and commits nothing itself.
 */
#include "appserver/rules/members/member_points.h"

#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"

namespace MemberPoints {

void Clear(TDatabase& db, const QString& aMember) {
  const QString member = NotNullText(aMember).trimmed();
  // Text of spaces only also trims to empty and resets the whole table, and no row count is
  // checked here.
  if (member.isEmpty()) {
    db.Exec(QStringLiteral("UPDATE T_CLIENT SET F_INTEGRAL = 0"), {});
  } else if (db.Exec(QStringLiteral("UPDATE T_CLIENT SET F_INTEGRAL = 0 WHERE F_ID = ?"), {member})
                 .numRowsAffected() < 1) {
    throw ESaveRefusal(1, QStringLiteral(u"会员[%1]不存在!").arg(member));
  }
}

void DeleteIntroducerShares(TDatabase& db, const QString& aCheckoutID) {
  // The id is bound untrimmed, and deleting no rows is no error.
  db.Exec(QStringLiteral("DELETE FROM T_INTRODUCERINTEGRAL WHERE F_CHECKOUTID = ?"), {aCheckoutID});
}

}  // namespace MemberPoints
