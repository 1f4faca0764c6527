// The mobile payment journal of a period in the listed shops.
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
