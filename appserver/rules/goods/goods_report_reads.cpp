// The goods reads of the report windows (TGoodsRule): the prices of the
// timed services and the materials of the services.
#include "appserver/database.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/staff/goods_rule.h"

using namespace report_rows;

Variant srv::TGoodsRule::GetGoodsPrice() {
  return ReadRows(Db(), {{"F_PRICE", 'M', 0, "F_PRICE"}},
                  QStringLiteral(" FROM (SELECT DISTINCT F_PRICE FROM T_GOODS WHERE ") + PriceGoods +
                      QStringLiteral(") p ORDER BY F_PRICE"),
                  {});
}

// The materials of the shop's services with their subcategories.
Variant srv::TGoodsRule::GetExpendGoodsDetail(const QString& aShopID) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT d.F_GOODSID, d.F_GOODSDetailID AS F_GOODSDETAILID, m.F_NAME, "
                                  "m.F_GOODSTYPE1ID, t1.F_NAME AS F_GOODSTYPE1NAME FROM T_GOODSDETAIL d "
                                  "JOIN T_GOODS m ON m.F_ID = d.F_GOODSDetailID LEFT JOIN T_GOODSTYPE1 t1 "
                                  "ON t1.F_ID = m.F_GOODSTYPE1ID WHERE {goods:d.F_GOODSID} ORDER BY d.F_AUTOID"),
                   QStringLiteral("T_GOODSDETAIL"), NotNullText(aShopID), {});
}
