// The WeChat member-code browser: the records of the shops and period.
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "srv/frontdesk/pay_order_rule.h"

// AShopID: a quoted comma list of shops (empty: every shop); the dates
// from the start of AStart to the start of AEnd.
Variant srv::TPayOrderRule::GetClientDataByWeiXin(const QString& AShopID, const QString& AStart, const QString& AEnd) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT F_ID, F_SHOPID, F_OPENID, F_CLIENTID, F_SOURCE, F_NONCESTR, F_DATETIME, "
                                  "F_ENDTIME, F_USER, F_REMARK FROM T_WEIXINGETCLIENTID WHERE {shop:F_SHOPID} "
                                  "AND F_DATETIME >= ? AND F_DATETIME < ? ORDER BY F_DATETIME, F_ID"),
                   QStringLiteral("T_WEIXINGETCLIENTID"), AShopID, {Variant(AStart), Variant(AEnd)});
}
