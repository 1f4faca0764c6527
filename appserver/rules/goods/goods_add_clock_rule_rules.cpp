// The shops' add-clock rules: the list, one rule, the saved delta.
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "srv/staff/goods_rule.h"

namespace {

const TDeltaTables AddClockRuleTables({u"TGoodsRule.SaveGoodsAddClockRule"}, {u"T_GOODSADDCLOCKRULE"});

}  // namespace

Variant srv::TGoodsRule::GetAllGoodsAddClockRule(const QString& aShopID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_GOODSADDCLOCKRULE WHERE F_SHOPID = ? ORDER BY F_ID"),
                         {NotNullText(aShopID)}, {QStringLiteral("T_GOODSADDCLOCKRULE")});
}

// "-1": no row, the fields of a new rule.
Variant srv::TGoodsRule::GetGoodsAddClockRuleByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_GOODSADDCLOCKRULE WHERE F_ID = ?"), {NotNullText(aID)},
                         {QStringLiteral("T_GOODSADDCLOCKRULE")});
}

void srv::TGoodsRule::SaveGoodsAddClockRule(const Variant& aDelta, int& oErrorCount, QString& oErrorMsg) {
  SaveDelta(QStringLiteral("T_GOODSADDCLOCKRULE"), aDelta, oErrorCount, oErrorMsg);
}
