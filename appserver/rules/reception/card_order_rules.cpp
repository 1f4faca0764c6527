// Whether a consumption card still has open orders in a shop
// (TReceiveRule.CheckIsAllCheckoutByCardId): open receptions opened on the
// card or holding a line booked on it.
#include "appserver/database.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "srv/frontdesk/receive_rule.h"

bool srv::TReceiveRule::CheckIsAllCheckoutByCardId(const QString& pvCardId, const QString& pvShopId) {
  const QString card = pvCardId.trimmed();
  if (card.isEmpty()) return true;
  QString sql =
      QStringLiteral(
          "SELECT COUNT(*) FROM T_RECEIVE r WHERE %1 AND (r.F_ExpenseCardID = ? OR EXISTS (SELECT 1 FROM "
          "T_CONSUME c WHERE c.F_RECEIVEID = r.F_ID AND c.F_ExpenseCardID = ?))")
          .arg(QString::fromUtf16(WEXO_OPEN_BILL));
  QVariantList values{card, card};
  if (!pvShopId.trimmed().isEmpty()) {
    sql += QStringLiteral(" AND r.F_SHOPID = ?");
    values << pvShopId.trimmed();
  }
  return ScalarText(Db(), sql, values).toInt() == 0;
}
