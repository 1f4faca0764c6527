// The cashier's line menu: whether a line was paid by a voucher of an issued
// package (consumption-card mode).
#include <QSqlQuery>

#include "appserver/database.h"
#include "srv/members/expense_card_rule.h"

bool srv::TExpenseCardCheckoutRule::CheckIsPackageTicket(const QString& pvConsumeId) {
  if (pvConsumeId.trimmed().isEmpty()) return false;
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT COUNT(*) FROM T_TICKET WHERE F_CONSUMEID = ? AND F_STATE <> 2 AND "
                                         "COALESCE(F_PackageTicketIssuingID, '') <> ''"),
                          {pvConsumeId.trimmed()});
  return q.next() && q.value(0).toInt() > 0;
}
