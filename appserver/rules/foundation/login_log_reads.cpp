// The login log's read by period and shops.
#include <QString>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/members/login_log_rule.h"

using namespace report_rows;

// Reads the logins of a period in the listed shops, oldest first, with F_AUTOID ordering those of
// the same moment. The values stand in the order of the ? marks: start, end, then the shop ids
// InIds adds, so LogParams must come after it.
Variant srv::TLoginLogRule::GetAllByTime(const QString& aStartDateTime, const QString& aEndDateTime,
                                         const QString& aShopID) {
  QVariantList values{LogTime(Db(), aStartDateTime, false), LogTime(Db(), aEndDateTime, true)};
  QString sql = QStringLiteral("SELECT F_USERNAME, F_OPERATION, F_DATETIME, F_SHOPID, F_REMARK FROM T_LOGINLOG "
                               "WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ");
  sql += InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  return Packets().Query(sql + QStringLiteral(" ORDER BY F_DATETIME, F_AUTOID"), LogParams(values));
}
