// The mobile payment journal of a period in the listed shops, and whether a
// checkout still holds a payment not refunded.
#include <QSqlQuery>

#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/micro_pay_rule.h"

Variant srv::TMicroPayRule::GetData(const QString& aShopID, const QString& aStartDate, const QString& aEndDate) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT * FROM T_MICROPAY WHERE F_DATETIME >= ? AND F_DATETIME <= ? "
                                  "AND {shop:F_SHOPID} ORDER BY F_DATETIME, F_ID"),
                   QStringLiteral("T_MICROPAY"), aShopID, {PeriodBound(aStartDate, false), PeriodBound(aEndDate, true)});
}

// False while the checkout holds a mobile payment not refunded.
bool srv::TMicroPayRule::CheckCheckoutIDIsRefund(const QString& aCheckOutID, const QString& aShopID) {
  QSqlQuery q = Packets().Rows(
                    QStringLiteral("SELECT COUNT(*) FROM T_MICROPAY WHERE F_CHECKOUTID = ? AND (? = '' OR F_SHOPID = ?) "
                                   "AND COALESCE(F_ISREFUND, 0) = 0"),
                    {Variant(NotNullText(aCheckOutID)), Variant(NotNullText(aShopID)), Variant(NotNullText(aShopID))});
  return !(q.next() && q.value(0).toInt() > 0);
}
