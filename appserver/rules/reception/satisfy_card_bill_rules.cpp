// The satisfaction cards of the open bill: whether the card's item was
// added for a line technician, and the bill of a line technician.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/foundation/satisfy_cards.h"
#include "appserver/rules/plain_read.h"
#include "srv/frontdesk/receive_rule.h"

// The satisfaction item was already added for the line technician.
bool srv::TReceiveRule::CheckIsAddSatisfyCardGoodsID(const QString& aConsumeWorkerID, const QString& aWorkerId,
                                                     const QString& aGoodsId) {
  (void)aWorkerId;
  if (NotNullText(aGoodsId).isEmpty() || NotNullText(aConsumeWorkerID).isEmpty()) return false;
  return SatisfyRowExists(Db(), QStringLiteral("SELECT 1 FROM T_CONSUME WHERE F_SATISFYCOMSUMEWORKERID = ? AND F_GOODSID = ?"),
                          {QVariant(aConsumeWorkerID), QVariant(aGoodsId)});
}

// The open bill of the line technician, empty when none.
QString srv::TReceiveRule::GetReceiveIDByConsumeWorkerID(const QString& aShopID, const QString& aConsumeWorkerID) {
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT r.F_ID FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = "
                                         "cw.F_CONSUMEID JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID WHERE cw.F_ID = ? "
                                         "AND (? = '' OR r.F_SHOPID = ?) AND COALESCE(r.F_CHECKOUTID, '') = ''"),
                          {QVariant(NotNullText(aConsumeWorkerID)), QVariant(NotNullText(aShopID)),
                           QVariant(NotNullText(aShopID))});
  return q.next() ? q.value(0).toString() : QString();
}
