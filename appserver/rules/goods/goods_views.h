// The goods views the goods rules share, and the shop lists they take.
#pragma once
#include <QString>

// The item view: goods with their unit, category and subcategory.
#define WEXO_GOODS_VIEW                                                                                           \
  u"SELECT g.*, u.F_NAME AS F_UNITNAME, t.F_NAME AS F_GOODSTYPENAME, t1.F_NAME AS F_GOODSTYPE1NAME, "             \
  u"t1.F_STATE AS F_STATE, t1.F_ISSALE AS F_ISSALE, t1.F_ISSTORAGE AS F_ISSTORAGE, t1.F_INTEGRAL AS F_INTEGRAL "   \
  u"FROM T_GOODS g LEFT JOIN T_UNIT u ON u.F_ID = g.F_UNITID LEFT JOIN T_GOODSTYPE t ON t.F_ID = g.F_GOODSTYPEID " \
  u"LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID "

// Commission rows with their item and job title.
#define WEXO_DEDUCT_VIEW                                                                                      \
  u"SELECT d.*, g.F_NAME AS F_GOODSNAME, g.F_ShowID AS F_GOODSSHOWID, g.F_PRICE AS F_PRICE, "                 \
  u"h.F_NAME AS F_HEADSHIPNAME FROM T_GOODSDEDUCTDETAIL d JOIN T_GOODS g ON g.F_ID = d.F_GOODSID "             \
  u"LEFT JOIN T_HEADSHIP h ON h.F_ID = d.F_HEADSHIPID LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID "

// The rate of unit row U of goods G as the unit lists give it: 1 for the
// goods' own unit and for a unit stored without a rate (or with 0).
#define WEXO_GOODS_UNIT_RATE(U, G) \
  u"CASE WHEN " U u".F_UNITID = " G u".F_UNITID OR " U u".F_RATE IS NULL OR " U u".F_RATE = 0 THEN 1 ELSE " U u".F_RATE END"

// A shop selector's ";"-joined ids as the comma list the plain reads take.
inline QString GoodsShopList(const QString& aShops) { return QString(aShops).replace(u';', u','); }
