// Custom goods categories with their items, saved together, and the goods
// sub-types the shop's reports show.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/staff/goods_rule.h"
#include "srv/staff/goods_type1_rule.h"

namespace {

// Names the same two tables that SaveGoodsCustomTypeData passes to ApplyDelta below.
const TDeltaTables CustomTypeTables({u"TGoodsRule.SaveGoodsCustomTypeData"},
                                    {u"T_GOODSCUSTOMTYPE", u"T_GOODSCUSTOMTYPEDETAIL"});
const TDeltaTables ReportType1Tables({u"TGoodsType1Rule.SaveReportUseType1Data"}, {u"T_REPORTUSEGOODSTYPE1"});

}  // namespace

// The empty text: the categories of every shop.
Variant srv::TGoodsRule::GetAllGoodsCustomTypes(const QString& aShopID) {
  // Trimmed first, so a text of blanks counts as empty too. The value is bound twice, once for the
  // test for empty and once for the comparison.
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

// Saves both deltas in one call of SaveInTransaction. The packets are declared outside the steps
// because the before step fills them and the statements step reads them, both by reference.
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
    // Either delta may be empty, when only categories or only items changed, and is then left out.
    if (!items.Rows.empty()) service.ApplyDelta(QStringLiteral("T_GOODSCUSTOMTYPEDETAIL"), items);
    if (!types.Rows.empty()) service.ApplyDelta(QStringLiteral("T_GOODSCUSTOMTYPE"), types);
    // Looks for items without a category once both deltas are applied, so a new category and its
    // items can arrive together, and deleting a category while its items remain is refused. The
    // count covers the whole table, not just the rows of this save.
    if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_GOODSCUSTOMTYPEDETAIL d WHERE NOT EXISTS "
                                   "(SELECT 1 FROM T_GOODSCUSTOMTYPE c WHERE c.F_ID = d.F_CUSTOMTYPEID)"))
            .toInt() > 0)
      throw ESaveRefusal(1, QStringLiteral(u"分类明细的分类编号不存在!"));
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
  return oErrorCount == 0;
}

Variant srv::TGoodsType1Rule::GetReportUseType1Data(const QString& aShopID, bool) {
  // COALESCE treats a NULL shop as the empty text, so an empty aShopID reads the rows that belong
  // to no shop, not those of every shop as in GetAllGoodsCustomTypes. The unnamed flag has no
  // effect.
  return Packets().Query(QStringLiteral("SELECT * FROM T_REPORTUSEGOODSTYPE1 WHERE COALESCE(F_SHOPID, '') = ? "
                                        "ORDER BY F_ID"),
                         {NotNullText(aShopID)}, {QStringLiteral("T_REPORTUSEGOODSTYPE1")});
}

void srv::TGoodsType1Rule::SaveReportUseType1Data(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_REPORTUSEGOODSTYPE1"), aDelta, oErrorCount, oMessage);
}

// The sub-types of the shop's goods (and of the goods of no shop), with
// the number of goods each holds.
Variant srv::TGoodsType1Rule::GetGoodsType1UsedData(const QString& aShopID, bool) {
  // The first value only fills the F_SHOPID column and the second selects the goods. With 3 goods
  // of the shop and 2 of no shop under one sub-type, the row shows the asked shop and a COUNT of
  // 5. The inner join leaves out sub-types that no such goods use.
  return Packets().Query(QStringLiteral("SELECT t.F_NAME, g.F_GOODSTYPE1ID, ? AS F_SHOPID, COUNT(*) AS COUNT "
                                        "FROM T_GOODS g JOIN T_GOODSTYPE1 t ON t.F_ID = g.F_GOODSTYPE1ID "
                                        "WHERE COALESCE(g.F_SHOPID, '') IN ('', ?) GROUP BY t.F_NAME, g.F_GOODSTYPE1ID "
                                        "ORDER BY g.F_GOODSTYPE1ID"),
                         {NotNullText(aShopID), NotNullText(aShopID)}, {});
}
