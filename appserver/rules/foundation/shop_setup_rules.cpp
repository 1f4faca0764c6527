// The shops, floors and hand tag types as the set-up windows save them.
#include "appserver/delta_tables.h"
#include "srv/frontdesk/floor_rule.h"
#include "srv/frontdesk/hand_brand_type_rule.h"
#include "srv/members/shop_rule.h"

namespace {

const TDeltaTables FloorTables({u"TFloorRule.Save"}, {u"T_FLOOR"});
const TDeltaTables ShopTables({u"TShopRule.Save"}, {u"T_SHOP"});
const TDeltaTables HandBrandTypeTables({u"THandBrandTypeRule.Save"}, {u"T_HANDBRANDTYPE"});

}  // namespace

void srv::TFloorRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_FLOOR"), aDelta, oErrorCount, oMessage);
}

void srv::TShopRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_SHOP"), aDelta, oErrorCount, oMessage);
}

void srv::THandBrandTypeRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_HANDBRANDTYPE"), aDelta, oErrorCount, oMessage);
}
