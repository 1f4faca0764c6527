// The composition rows of every item with their product's name, price,
// unit, stock flag and classes, and the unit the amount was entered in.
#include "appserver/database.h"
#include "srv/staff/goods_rule.h"

// aIsReGet only tells a fresh read from a cached one: this server reads
// the table each time.
Variant srv::TGoodsRule::GetVDetailAll(bool) {
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_GOODSDETAIL");
  return Packets().Query(
      QStringLiteral("SELECT d.F_AUTOID, d.F_GOODSID, d.F_GOODSDetailID AS F_GOODSDETAILID, d.F_AMOUNT, "
                     "d.F_GOODUNITAUTOID, d.F_UNITAMOUNT, d.F_REMARK, p.F_NAME, p.F_PRICE, pu.F_NAME AS F_UNITNAME, "
                     "COALESCE(t1.F_ISSTORAGE, 0) AS F_ISSTORAGE, p.F_GOODSTYPEID, t.F_NAME AS F_GOODSTYPENAME, "
                     "p.F_GOODSTYPE1ID, t1.F_NAME AS F_GOODSTYPE1NAME, uu.F_NAME AS F_GOODUNITNAME, "
                     "p.F_PRICE * COALESCE(gu.F_RATE, 1) AS F_GOODUNITPRICE, COALESCE(gu.F_RATE, 1) AS F_GOODUNITRATE, "
                     "COALESCE(d.F_UNITAMOUNT, d.F_AMOUNT) AS F_GOODUNITAMOUNT "
                     "FROM T_GOODSDETAIL d LEFT JOIN T_GOODS p ON p.F_ID = d.F_GOODSDetailID "
                     "LEFT JOIN T_UNIT pu ON pu.F_ID = p.F_UNITID LEFT JOIN T_GOODSTYPE t ON t.F_ID = p.F_GOODSTYPEID "
                     "LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = p.F_GOODSTYPE1ID "
                     "LEFT JOIN T_GOODUNIT gu ON gu.F_AUTOID = d.F_GOODUNITAUTOID LEFT JOIN T_UNIT uu ON uu.F_ID = gu.F_UNITID "
                     "ORDER BY d.F_GOODSID, d.F_AUTOID"),
      {}, o);
}
