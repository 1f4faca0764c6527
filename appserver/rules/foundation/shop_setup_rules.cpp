// The shops, floors, hand tag types and shop groups as the set-up windows
// save them, and the shop list of the start-up.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "appserver/rules/delta_rows.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/floor_rule.h"
#include "srv/frontdesk/hand_brand_type_rule.h"
#include "srv/members/shop_group_rule.h"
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

// The quoted list of the shops of every group the shop belongs to; the
// shop alone when it is in no group; every shop for an empty id.
void srv::TShopGroupRule::GetShopList(const QString& aShopID, QString& oShopList) {
  const QString shop = aShopID.trimmed();
  QSqlQuery q = Db().Exec(
      shop.isEmpty()
          ? QStringLiteral("SELECT F_ID FROM T_SHOP WHERE ? = '' ORDER BY F_ID")
          : QStringLiteral("SELECT DISTINCT d.F_SHOPID FROM T_SHOPGROUPDETAIL d WHERE d.F_SHOPGROUPAUTOID IN "
                           "(SELECT g.F_SHOPGROUPAUTOID FROM T_SHOPGROUPDETAIL g WHERE g.F_SHOPID = ?) "
                           "ORDER BY d.F_SHOPID"),
      {shop});
  QStringList list;
  while (q.next()) list << QuotedItem(q.value(0).toString());
  if (list.isEmpty() && !shop.isEmpty()) list << QuotedItem(shop);
  oShopList = list.join(u',');
}

const TDeltaTables ShopGroupTables({u"TShopGroupRule.Save"}, {u"T_SHOPGROUP", u"T_SHOPGROUPDETAIL"});

// A shop belongs to one group at most; the rows of a deleted group go
// with it.
void srv::TShopGroupRule::Save(const Variant& aDelta, const Variant& aDetailDelta, int& oErrorCount,
                               QString& oMessage) {
  TDataPacket groups, members;
  TSaveSteps steps;
  steps.before = [&] {
    groups = DeltaOrEmpty(aDelta);
    members = DeltaOrEmpty(aDetailDelta);
  };
  steps.statements = [&] {
    Apply(Db(), QStringLiteral("T_SHOPGROUP"), groups);
    Apply(Db(), QStringLiteral("T_SHOPGROUPDETAIL"), members);
    Db().Exec(QStringLiteral("DELETE FROM T_SHOPGROUPDETAIL WHERE F_SHOPGROUPAUTOID NOT IN "
                             "(SELECT F_AUTOID FROM T_SHOPGROUP)"),
              {});
    const QString twice = ScalarText(
        Db(), QStringLiteral("SELECT F_SHOPID FROM T_SHOPGROUPDETAIL GROUP BY F_SHOPID HAVING COUNT(*) > 1"));
    if (!twice.isEmpty()) throw ESaveRefusal(1, QStringLiteral(u"分店[%1]只能属于一个店组!").arg(twice));
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}
