// The shop's showcase list of goods, one saved delta.
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "srv/staff/goods_rule.h"

namespace {

// Reads one shop's showcase rows in F_AUTOID order and stores edits to them as a delta on the same
// table. The method name registered here has to stay in step with SaveShowGoods below.
const TDeltaTables ShowGoodsTables({u"TGoodsRule.SaveShowGoods"}, {u"T_SHOWGOODS"});

}  // namespace

Variant srv::TGoodsRule::GetShowGoods(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_SHOWGOODS WHERE {shop:F_SHOPID} ORDER BY F_AUTOID", u"T_SHOWGOODS",
                   aShopID);
}

void srv::TGoodsRule::SaveShowGoods(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_SHOWGOODS"), aDelta, oErrorCount, oMessage);
}
