// The log browsers' reads: the members' card stops and resumptions.
#include <QString>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/members/client_rule.h"

using namespace report_rows;

// The card stop log of the ticked shops, or of one member in every shop.
Variant srv::TClientRule::GetcClientStateChangeLog(const QString& aStartDate, const QString& aEndDate,
                                                   const QString& aShopID, const QString& aClientID) {
  QVariantList values{LogTime(Db(), aStartDate, false), LogTime(Db(), aEndDate, true)};
  QString sql = QStringLiteral("SELECT F_AUTOID, F_CLIENTID, F_DATETIME, F_USERID, F_CONTENT, F_SHOPID "
                               "FROM T_CLIENTSTATECHANGELOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ");
  sql += InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  const QString client = NotNullText(aClientID).trimmed();
  if (!client.isEmpty()) {
    sql += QStringLiteral(" AND F_CLIENTID = ?");
    values << client;
  }
  return Packets().Query(sql + QStringLiteral(" ORDER BY F_DATETIME, F_AUTOID"), LogParams(values));
}
