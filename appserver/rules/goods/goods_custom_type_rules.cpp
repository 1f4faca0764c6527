// Custom goods categories with their items, saved together.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/staff/goods_rule.h"

namespace {

const TDeltaTables CustomTypeTables({u"TGoodsRule.SaveGoodsCustomTypeData"},
                                    {u"T_GOODSCUSTOMTYPE", u"T_GOODSCUSTOMTYPEDETAIL"});

}  // namespace

// The empty text: the categories of every shop.
Variant srv::TGoodsRule::GetAllGoodsCustomTypes(const QString& aShopID) {
  // The id is bound twice. An empty text makes the first test true for every row; "S1" leaves the
  // rows whose F_SHOPID is "S1". A NULL would make both tests unknown and match nothing, so the
  // text must not be null.
  const QString shop = NotNullText(aShopID).trimmed();
  return Packets().Query(QStringLiteral("SELECT * FROM T_GOODSCUSTOMTYPE WHERE (? = '' OR F_SHOPID = ?) "
                                        "ORDER BY F_SHOPID, F_ID"),
                         {shop, shop}, {QStringLiteral("T_GOODSCUSTOMTYPE")});
}

Variant srv::TGoodsRule::GetGoodsCustomTypesByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_GOODSCUSTOMTYPE WHERE F_ID = ?"), {NotNullText(aID)},
                         {QStringLiteral("T_GOODSCUSTOMTYPE")});
}

Variant srv::TGoodsRule::GetGoodsCustomTypeDetailsByTypeID(const QString& aTypeID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_GOODSCUSTOMTYPEDETAIL WHERE F_CUSTOMTYPEID = ? ORDER BY F_ID"),
                         {NotNullText(aTypeID)}, {QStringLiteral("T_GOODSCUSTOMTYPEDETAIL")});
}

// Applies both deltas first and then tests the stored rows, so that one check covers inserted,
// changed and deleted rows alike.
bool srv::TGoodsRule::SaveGoodsCustomTypeData(const Variant& aGoodsCustomTypeData,
                                              const Variant& aGoodsCustomTypeDetailData, int& oErrorCount,
                                              QString& oMessage) {
  TDataPacket types, items;
  TSaveSteps steps;
  steps.before = [&] {
    types = DeltaOrEmpty(aGoodsCustomTypeData);
    items = DeltaOrEmpty(aGoodsCustomTypeDetailData);
  };
  steps.statements = [&] {
    TPacketService service(Db());
    // Items go in ahead of their categories. The check below runs after both, so an item of a
    // category added in the same save passes, while an item left behind by a category deleted in
    // it is refused.
    if (!items.Rows.empty()) service.ApplyDelta(QStringLiteral("T_GOODSCUSTOMTYPEDETAIL"), items);
    if (!types.Rows.empty()) service.ApplyDelta(QStringLiteral("T_GOODSCUSTOMTYPE"), types);
    // Counts over the whole table, not just this save's rows. An item with a NULL F_CUSTOMTYPEID
    // counts too, as it equals no category's id.
    if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_GOODSCUSTOMTYPEDETAIL d WHERE NOT EXISTS "
                                   "(SELECT 1 FROM T_GOODSCUSTOMTYPE c WHERE c.F_ID = d.F_CUSTOMTYPEID)"))
            .toInt() > 0)
      throw ESaveRefusal(1, QStringLiteral(u"分类明细的分类编号不存在!"));
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
  return oErrorCount == 0;
}
