// The mobile payment journal of a period in the listed shops, and whether a
// checkout still holds a payment not refunded.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/foundation/micro_pay_orders.h"
#include "appserver/rules/plain_read.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/micro_pay_rule.h"

Variant srv::TMicroPayRule::GetData(const QString& aShopID, const QString& aStartDate, const QString& aEndDate) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT * FROM T_MICROPAY WHERE F_DATETIME >= ? AND F_DATETIME <= ? "
                                  "AND {shop:F_SHOPID} ORDER BY F_DATETIME, F_ID"),
                   QStringLiteral("T_MICROPAY"), aShopID, {PeriodBound(aStartDate, false), PeriodBound(aEndDate, true)});
}

bool CheckoutHoldsUnrefundedMicroPay(TDatabase& db, const QString& aCheckoutID, const QString& aShopID) {
  const QString shop = NotNullText(aShopID);
  return !db.Scalar(QStringLiteral("SELECT 1 FROM T_MICROPAY WHERE F_CHECKOUTID = ? AND (? = '' OR F_SHOPID = ?) "
                                   "AND COALESCE(F_ISREFUND, 0) = 0 AND COALESCE(F_STATE, '') <> ?"),
                    {NotNullText(aCheckoutID), shop, shop, QStringLiteral(u"退款成功")})
              .isNull();
}

// False while the checkout holds a mobile payment not refunded.
bool srv::TMicroPayRule::CheckCheckoutIDIsRefund(const QString& aCheckOutID, const QString& aShopID) {
  return !CheckoutHoldsUnrefundedMicroPay(Db(), aCheckOutID, aShopID);
}
