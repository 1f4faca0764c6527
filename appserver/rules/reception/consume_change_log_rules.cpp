// The operation logs' reads: the moves of consumption lines between
// reception bills.
#include <QString>
#include <QStringList>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/consume_rule.h"

using namespace report_rows;

// The moves of the days from the start to the end date, both included.
Variant srv::TConsumeRule::GetConsumeChangeLog(const QString& aShopID, const QString& aStartDate, const QString& aEndDate) {
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate).isEmpty() ? QStringLiteral("3000-01-01")
                                                                                      : NotNullText(aEndDate),
                             QString(), QString());
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
  QString sql = QStringLiteral("SELECT F_ID, F_SHOPID, F_DATETIME, F_CONSUMEID, F_OLDRECEIVEID, F_NEWRECEIVEID, F_TYPE, "
                               "F_USERNAME, F_REMARK FROM T_CONSUMECHANGELOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ");
  sql += InIds(QStringLiteral("F_SHOPID"), ShownShops(aShopID), values);
  return Packets().Query(sql + QStringLiteral(" ORDER BY F_DATETIME, F_ID"), LogParams(values));
}
