// The goods sub-types the shop's reports show.
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "srv/staff/goods_type1_rule.h"

namespace {

// The save method is listed under TGoodsType1Rule although TGoodsType1ReportRule implements it.
// The table here is the one SaveReportUseType1Data hands to SaveDelta, so change both together.
const TDeltaTables ReportType1Tables({u"TGoodsType1Rule.SaveReportUseType1Data"}, {u"T_REPORTUSEGOODSTYPE1"});

}  // namespace

Variant srv::TGoodsType1ReportRule::GetReportUseType1Data(const QString& aShopID, bool) {
  // COALESCE makes a NULL F_SHOPID equal to the empty text, so an empty aShopID returns the rows
  // of no shop.
  return Packets().Query(QStringLiteral("SELECT * FROM T_REPORTUSEGOODSTYPE1 WHERE COALESCE(F_SHOPID, '') = ? "
                                        "ORDER BY F_ID"),
                         {NotNullText(aShopID)}, {QStringLiteral("T_REPORTUSEGOODSTYPE1")});
}

void srv::TGoodsType1ReportRule::SaveReportUseType1Data(const Variant& aDelta, int& oErrorCount,
                                                        QString& oMessage) {
  SaveDelta(QStringLiteral("T_REPORTUSEGOODSTYPE1"), aDelta, oErrorCount, oMessage);
}

// The sub-types of the shop's goods (and of the goods of no shop), with
// the number of goods each holds.
Variant srv::TGoodsType1ReportRule::GetGoodsType1UsedData(const QString& aShopID, bool) {
  // The first placeholder only repeats the asked shop in each row; the second filters. With 3
  // goods of the shop and 2 of no shop in one sub-type, COUNT is 5. Goods without a matching
  // sub-type drop out through the inner join.
  return Packets().Query(QStringLiteral("SELECT t.F_NAME, g.F_GOODSTYPE1ID, ? AS F_SHOPID, COUNT(*) AS COUNT "
                                        "FROM T_GOODS g JOIN T_GOODSTYPE1 t ON t.F_ID = g.F_GOODSTYPE1ID "
                                        "WHERE COALESCE(g.F_SHOPID, '') IN ('', ?) GROUP BY t.F_NAME, g.F_GOODSTYPE1ID "
                                        "ORDER BY g.F_GOODSTYPE1ID"),
                         {NotNullText(aShopID), NotNullText(aShopID)}, {});
}
