// The goods reads the workstation downloads into its shared datasets and
// the goods editor's reads of one item: items, units, commissions, period
// rows, shop links, add-ons, compositions and member prices.
//
// Plain reads (rules/plain_read.h): one SELECT each, every value bound.
#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/goods/goods_views.h"
#include "appserver/rules/plain_read.h"
#include "srv/members/client_price_rule.h"
#include "srv/members/time_quan_tum_rule.h"
#include "srv/staff/goods_rule.h"

// The flag has no name and no effect. The view macro is a literal that the compiler joins to the
// text after it, so that text may use the view's aliases, and the macro has to end in a blank or
// the next keyword would run into it.
Variant srv::TGoodsRule::GetVAllDeduct(bool) {
  return PlainRead(Packets(), WEXO_DEDUCT_VIEW u"ORDER BY d.F_GOODSID, d.F_AUTOID", u"T_GOODSDEDUCTDETAIL");
}

// The flag is ignored here too: every item's period rows come, whatever the caller passes.
Variant srv::TGoodsRule::GetAllGoodsTime(bool) {
  return PlainRead(Packets(), u"SELECT * FROM T_GOODSTIME ORDER BY F_GOODSID, F_AUTOID", u"T_GOODSTIME");
}

// The first flag is ignored. The condition inside {avail:...} holds only while aIfAll is false;
// with true the stopped items come as well. The text has no shop marker, hence the empty shop.
Variant srv::TGoodsRule::GetVAll(bool, bool aIfAll) {
  return PlainRead(Packets(), WEXO_GOODS_VIEW u"WHERE {avail:g.F_AVAILABLE = 1} ORDER BY g.F_ShowID, g.F_ID",
                   u"T_GOODS", QString(), aIfAll);
}

// Has the same SELECT and arguments as GetVByShopID, so a change to one belongs in the other too.
// {goods:...} narrows the list to the shop's items by the item id.
Variant srv::TGoodsRule::GetVByShop(const QString& aShopID, bool aIfAll) {
  return PlainRead(
      Packets(),
      WEXO_GOODS_VIEW u"WHERE {avail:g.F_AVAILABLE = 1} AND {goods:g.F_ID} ORDER BY g.F_ShowID, g.F_ID",
      u"T_GOODS", aShopID, aIfAll);
}

// The class flag t1.F_ISSTORAGE is a fixed condition: aIfAll brings in stopped items, but never
// items of a class that is not kept in stock. The shop text goes through GoodsShopList first, as
// in GetVByIsSale.
Variant srv::TGoodsRule::GetVByIsStorage(const QString& aShopID, bool aIfAll) {
  return PlainRead(Packets(), WEXO_GOODS_VIEW u"WHERE t1.F_ISSTORAGE = 1 AND {avail:g.F_AVAILABLE = 1} AND {goods:g.F_ID} "
                                       u"ORDER BY g.F_ShowID, g.F_ID",
                   u"T_GOODS", GoodsShopList(aShopID), aIfAll);
}

// Both class flags must be 1, so a tea that is not for sale stays out even with aIfAll. The shop
// text is passed on as it came, without GoodsShopList.
Variant srv::TGoodsRule::GetVTeaByIsSale(const QString& aShopID, bool aIfAll) {
  return PlainRead(Packets(), WEXO_GOODS_VIEW u"WHERE t1.F_ISSALE = 1 AND t1.F_ISTEA = 1 AND {avail:g.F_AVAILABLE = 1} AND {goods:g.F_ID} "
                                       u"ORDER BY g.F_ShowID, g.F_ID",
                   u"T_GOODS", aShopID, aIfAll);
}

// Availability is written as a plain condition, not inside {avail:...}, and there is no aIfAll:
// commissions of stopped items never come from here. GetGoodsDeductDetailByShopID gives those too.
Variant srv::TGoodsRule::GetVGoodsDeductDetailByIsSale(const QString& aShopID) {
  return PlainRead(Packets(), WEXO_DEDUCT_VIEW u"WHERE t1.F_ISSALE = 1 AND g.F_AVAILABLE = 1 AND {goods:g.F_ID} ORDER BY d.F_GOODSID, d.F_AUTOID",
                   u"T_GOODSDEDUCTDETAIL", aShopID);
}

// Only packages with F_ISNORMAL = 1 are listed. Stopped ones are among them, marked by
// F_ISDISABLE, so a caller that wants just the active packages has to filter. An item whose goods
// row is gone still comes, with a null name and price.
Variant srv::TGoodsRule::GetNormalPacketDetailByShopID(const QString& aShopID) {
  return PlainRead(
      Packets(),
      u"SELECT d.F_ID, d.F_PACKETID, p.F_NAME AS F_PACKETNAME, d.F_GOODSID, g.F_NAME AS F_GOODSNAME, "
      u"g.F_PRICE AS F_GOODSPRICE, d.F_PREFERENTIAL, p.F_TOTALPREFERENTIAL, p.F_ISDISABLE, p.F_SHOPID, "
      u"d.F_REMARK "
      u"FROM T_GOODSPACKETDETAIL d JOIN T_GOODSPACKET p ON p.F_ID = d.F_PACKETID "
      u"LEFT JOIN T_GOODS g ON g.F_ID = d.F_GOODSID WHERE p.F_ISNORMAL = 1 AND {shop:p.F_SHOPID} "
      u"ORDER BY d.F_PACKETID, d.F_ID",
      u"T_GOODSPACKETDETAIL", aShopID);
}


// A shop selector's text: ids joined by ";" or a quoted comma list.
Variant srv::TGoodsRule::GetVByIsSale(const QString& aShopID, bool aIfAll) {
  // The same read as GetVTeaByIsSale without the tea condition, but with the shop text put through
  // GoodsShopList, which the selector's two forms need.
  return PlainRead(Packets(), WEXO_GOODS_VIEW u"WHERE t1.F_ISSALE = 1 AND {avail:g.F_AVAILABLE = 1} AND {goods:g.F_ID} "
                                       u"ORDER BY g.F_ShowID, g.F_ID",
                   u"T_GOODS", GoodsShopList(aShopID), aIfAll);
}

// Reads the bare T_GOODS row without a test of F_AVAILABLE, so a stopped item is found as well.
// This form of PlainRead takes its bound values as the last argument; the shop stays empty because
// the text has no marker for it.
Variant srv::TGoodsRule::GetByID(const QString& aID) {
  return PlainRead(Packets(), QStringLiteral("SELECT * FROM T_GOODS WHERE F_ID = ?"), QStringLiteral("T_GOODS"), QString(),
                   {Variant(NotNullText(aID))});
}

// The shop's items (every item for an empty shop), stopped ones with aIfAll.
Variant srv::TGoodsRule::GetVByShopID(const QString& aID, bool aIfAll) {
  return PlainRead(Packets(), WEXO_GOODS_VIEW u"WHERE {avail:g.F_AVAILABLE = 1} AND {goods:g.F_ID} ORDER BY g.F_ShowID, g.F_ID",
                   u"T_GOODS", aID, aIfAll);
}

// The rows come as stored, so the main unit's rate is empty here, where GetVAllGoodUnit reports 1
// for it.
Variant srv::TGoodsRule::GetUnitByGoodsID(const QString& aGoodsID) {
  return PlainRead(Packets(), QStringLiteral("SELECT * FROM T_GOODUNIT WHERE F_GOODID = ? ORDER BY F_AUTOID"),
                   QStringLiteral("T_GOODUNIT"), QString(), {Variant(NotNullText(aGoodsID))});
}

// The LEFT JOIN keeps a commission row whose job title no longer exists, with a null
// F_HEADSHIPNAME; an inner join would hide it from the editor.
Variant srv::TGoodsRule::GetGoodsDeductDetailByGoodsID(const QString& aGoodsID) {
  return PlainRead(Packets(), QStringLiteral("SELECT d.*, h.F_NAME AS F_HEADSHIPNAME FROM T_GOODSDEDUCTDETAIL d "
                                             "LEFT JOIN T_HEADSHIP h ON h.F_ID = d.F_HEADSHIPID WHERE d.F_GOODSID = ? "
                                             "ORDER BY d.F_AUTOID"),
                   QStringLiteral("T_GOODSDEDUCTDETAIL"), QString(), {Variant(NotNullText(aGoodsID))});
}

// Tests neither F_ISSALE nor F_AVAILABLE, so commissions of stopped and unsold items are included,
// unlike in GetVGoodsDeductDetailByIsSale.
Variant srv::TGoodsRule::GetGoodsDeductDetailByShopID(const QString& aShopID) {
  return PlainRead(Packets(), WEXO_DEDUCT_VIEW u"WHERE {goods:g.F_ID} ORDER BY d.F_GOODSID, d.F_AUTOID",
                   u"T_GOODSDEDUCTDETAIL", GoodsShopList(aShopID));
}

Variant srv::TGoodsRule::GetGoodsTimeByGoodsID(const QString& aGoodsID) {
  return PlainRead(Packets(), QStringLiteral("SELECT * FROM T_GOODSTIME WHERE F_GOODSID = ? ORDER BY F_AUTOID"),
                   QStringLiteral("T_GOODSTIME"), QString(), {Variant(NotNullText(aGoodsID))});
}

// Gives the item's links to every shop; F_ID settles the order when a shop has more than one row.
Variant srv::TGoodsRule::GetShopGoodsByGoodsID(const QString& aGoodsID) {
  return PlainRead(Packets(), QStringLiteral("SELECT * FROM T_SHOPGOODS WHERE F_GOODSID = ? ORDER BY F_SHOPID, F_ID"),
                   QStringLiteral("T_SHOPGOODS"), QString(), {Variant(NotNullText(aGoodsID))});
}

Variant srv::TGoodsRule::GetAllShopGoodsData() {
  return PlainRead(Packets(), u"SELECT * FROM T_SHOPGOODS ORDER BY F_GOODSID, F_SHOPID, F_ID", u"T_SHOPGOODS");
}

// F_SHOPID is not part of the order: when the text names several shops, an item's rows come by
// F_ID and the shops may be mixed. GetAllShopGoodsData sorts by shop within the item.
Variant srv::TGoodsRule::GetShopGoodsData(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_SHOPGOODS WHERE {shop:F_SHOPID} ORDER BY F_GOODSID, F_ID", u"T_SHOPGOODS",
                   aShopID);
}

// Every unit row of the shop's items with the item: the main unit's row
// reports the rate 1 (its stored rate is empty), an item's units come
// largest first, and F_UNITPRICE is the price of one such unit.
Variant srv::TGoodsRule::GetVAllGoodUnit(const QString& aShopID, bool aIfAll) {
  // The inner SELECT works out F_RATE so that the outer one can sort by it under its name. For an
  // item priced 2 with a carton of rate 12, the carton comes first with F_UNITPRICE 24, then the
  // main unit with rate 1 and price 2. A unit row without its item is dropped by the inner join; a
  // missing unit only leaves F_UNITNAME null, and a missing class gives F_ISSTORAGE 0.
  return PlainRead(
      Packets(),
      u"SELECT x.* FROM (SELECT gu.F_AUTOID, gu.F_GOODID, g.F_NAME AS F_GOODNAME, g.F_NAMEABC AS F_GOODNAMEABC, "
      u"gu.F_UNITID, u.F_NAME AS F_UNITNAME, gu.F_BARCODE, "
      WEXO_GOODS_UNIT_RATE(u"gu", u"g") u" AS F_RATE, "
      u"g.F_PRICE * " WEXO_GOODS_UNIT_RATE(u"gu", u"g") u" AS F_UNITPRICE, COALESCE(t1.F_ISSTORAGE, 0) AS F_ISSTORAGE, g.F_SHOPID "
      u"FROM T_GOODUNIT gu JOIN T_GOODS g ON g.F_ID = gu.F_GOODID LEFT JOIN T_UNIT u ON u.F_ID = gu.F_UNITID "
      u"LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID "
      u"WHERE {avail:g.F_AVAILABLE = 1} AND {goods:g.F_ID}) x ORDER BY x.F_GOODID, x.F_RATE DESC, x.F_AUTOID",
      u"T_GOODUNIT", aShopID, aIfAll);
}

// Compositions: each row with its component's name and the unit row it
// was entered in (rate 1 for a main-unit row, as GetVAllGoodUnit).
#define WEXO_GOODS_DETAIL_VIEW                                                                                     \
  u"SELECT d.*, p.F_NAME AS F_GOODSNAME, uu.F_NAME AS F_GOODSUNITNAME, gu.F_UNITID AS F_GOODUNIT, "                  \
  u"gu.F_GOODID AS F_GOODUNITGOODID, "                                                                               \
  u"CASE WHEN gu.F_AUTOID IS NULL THEN NULL ELSE " WEXO_GOODS_UNIT_RATE(u"gu", u"p") u" END AS F_GOODUNITRATE, "    \
  u"p.F_PRICE * " WEXO_GOODS_UNIT_RATE(u"gu", u"p") u" AS F_UNITPRICE FROM T_GOODSDETAIL d LEFT JOIN T_GOODS p ON p.F_ID = d.F_GOODSDetailID "                          \
  u"LEFT JOIN T_GOODUNIT gu ON gu.F_AUTOID = d.F_GOODUNITAUTOID LEFT JOIN T_UNIT uu ON uu.F_ID = gu.F_UNITID "

// The view is a UTF-16 literal and this form of PlainRead takes a QString, hence the conversion. A
// component entered without a unit row has a null F_GOODUNITRATE, where GetVDetailAll reports 1,
// so a caller cannot swap one read for the other unchecked.
Variant srv::TGoodsRule::GetDetailByGoodsID(const QString& aGoodsID) {
  return PlainRead(Packets(), QString::fromUtf16(WEXO_GOODS_DETAIL_VIEW u"WHERE d.F_GOODSID = ? ORDER BY d.F_AUTOID"),
                   QStringLiteral("T_GOODSDETAIL"), QString(), {Variant(NotNullText(aGoodsID))});
}

// The composition rows of every item with their product's name, price,
// unit, stock flag and classes, and the unit the amount was entered in.
Variant srv::TGoodsRule::GetVDetailAll(bool) {
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_GOODSDETAIL");
  // Without a unit row, or with an empty stored rate, the rate counts as 1. A component priced 3
  // and entered as 2 units of rate 10 gives F_GOODUNITRATE 10, F_GOODUNITPRICE 30 and
  // F_GOODUNITAMOUNT 2. When F_UNITAMOUNT is null, F_AMOUNT is reported in its place. The LEFT
  // JOINs keep a row whose component is gone, with a null name and price.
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

// Add-on rows with the names of item, job title, level and add-on, and the
// add-on's price.
#define WEXO_GOODS_PLUS_VIEW                                                                                   \
  u"SELECT p.*, g.F_NAME AS F_GOODSNAME, h.F_NAME AS F_HEADSHIPNAME, tr.F_NAME AS F_LEVELNAME, "                 \
  u"pg.F_NAME AS F_GOODSPLUSNAME, pg.F_PRICE AS F_GoodsPLUSPRICE FROM T_GOODSPLUS p "                            \
  u"LEFT JOIN T_GOODS g ON g.F_ID = p.F_GOODSID LEFT JOIN T_GOODS pg ON pg.F_ID = p.F_GOODSPLUSID "              \
  u"LEFT JOIN T_HEADSHIP h ON h.F_ID = p.F_HEADSHIPID LEFT JOIN T_HEADSHIPTRAIT tr ON tr.F_ID = p.F_LEVELID "

// The view joins T_GOODS twice, as g for the item and as pg for its add-on, so F_GoodsPLUSPRICE is
// the add-on's price and not the item's. Rows without a job title or level are kept, with null
// names.
Variant srv::TGoodsRule::GetGoodsPlusByShopID(const QString& aShopID) {
  return PlainRead(Packets(), WEXO_GOODS_PLUS_VIEW u"WHERE {shop:p.F_SHOPID} ORDER BY p.F_GOODSID, p.F_ID",
                   u"T_GOODSPLUS", aShopID);
}

// Has no shop condition: the item's add-on rows of every shop come together, and F_SHOPID tells
// them apart.
Variant srv::TGoodsRule::GetGoodsPlusByGoodsID(const QString& aGoodsId) {
  return PlainRead(Packets(), QString::fromUtf16(WEXO_GOODS_PLUS_VIEW u"WHERE p.F_GOODSID = ? ORDER BY p.F_ID"),
                   QStringLiteral("T_GOODSPLUS"), QString(), {Variant(NotNullText(aGoodsId))});
}

// Member prices with the names of item, card type and time slot, and the
// slot's times as F_STARTTIME and F_ENDTIME (both null for a whole-day row).
#define WEXO_CLIENT_PRICE_VIEW                                                                                   \
  u"SELECT c.*, g.F_NAME AS F_GOODSNAME, t.F_NAME AS F_CARDTYPENAME, q.F_NAME AS F_TIMEQUANTUMNAME, "              \
  u"q.F_STARTTIME AS F_STARTTIME, q.F_ENDTIME AS F_ENDTIME FROM T_CLIENTPRICE c "                                  \
  u"LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "                \
  u"LEFT JOIN T_TIMEQUANTUM q ON q.F_AUTOID = c.F_TIMEQUANTUMAUTOID "

// The slot has to stay a LEFT JOIN: a whole-day price has no row in T_TIMEQUANTUM and would vanish
// with an inner one.
Variant srv::TClientPriceRule::GetVClientPrice(const QString& aShopID) {
  return PlainRead(Packets(), WEXO_CLIENT_PRICE_VIEW u"WHERE {shop:c.F_SHOPID} ORDER BY c.F_GOODSID, c.F_AUTOID",
                   u"T_CLIENTPRICE", aShopID);
}

// Gives the item's member prices in every shop; only the item id narrows the rows.
Variant srv::TClientPriceRule::GetVClientPriceByGoodsID(const QString& aGoodsID) {
  return PlainRead(Packets(), QString::fromUtf16(WEXO_CLIENT_PRICE_VIEW u"WHERE c.F_GOODSID = ? ORDER BY c.F_AUTOID"),
                   QStringLiteral("T_CLIENTPRICE"), QString(), {Variant(NotNullText(aGoodsID))});
}

// The id comes as text, while F_AUTOID is compared as a number: " 12 " finds row 12. Text that is
// no number, the empty one included, turns into 0 and so looks for a row numbered 0.
Variant srv::TClientPriceRule::GetClientPriceByID(const QString& aID) {
  return PlainRead(Packets(), QStringLiteral("SELECT * FROM T_CLIENTPRICE WHERE F_AUTOID = ?"), QStringLiteral("T_CLIENTPRICE"),
                   QString(), {Variant(aID.trimmed().toLongLong())});
}

// Slots come by their start time; F_AUTOID keeps the order fixed for slots that start together.
Variant srv::TTimeQuanTumRule::GetAll(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_TIMEQUANTUM WHERE {shop:F_SHOPID} ORDER BY F_STARTTIME, F_AUTOID",
                   u"T_TIMEQUANTUM", aShopID);
}

// One row per item of a custom category of the shops (a plain id or a
// quoted comma list; every shop for the empty text).
Variant srv::TGoodsRule::GetAllGoodsCustomTypeInfos(const QString& aShopID) {
  // The inner join means that a category without items gives no row at all, so this read cannot
  // serve as the list of categories; GetAllGoodsCustomTypes does that. The item is answered by its
  // id alone, without its name.
  return PlainRead(Packets(),
                   u"SELECT c.F_NAME AS F_GOODSCUSTOMTYPENAME, c.F_REMARK AS F_GOODSCUSTOMTYPEREMARK, "
                   u"c.F_SHOPID AS F_GOODSCUSTOMTYPESHOPID, d.F_GOODSID AS F_GOODSCUSTOMTYPEGOODSID "
                   u"FROM T_GOODSCUSTOMTYPEDETAIL d JOIN T_GOODSCUSTOMTYPE c ON c.F_ID = d.F_CUSTOMTYPEID "
                   u"WHERE {shop:c.F_SHOPID} ORDER BY c.F_SHOPID, c.F_ID, d.F_ID",
                   u"T_GOODSCUSTOMTYPEDETAIL", GoodsShopList(aShopID));
}

// Gives the commission rows just as stored, with no join. GetGoodsDeductDetailByGoodsID reads the
// same rows in the same order and adds the job title's name.
Variant srv::TGoodsRule::GetVGoodsDeductDetailByGoodsID(const QString& aGoodsID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_GOODSDEDUCTDETAIL WHERE F_GOODSID = ? ORDER BY F_AUTOID"),
                         {Variant(NotNullText(aGoodsID))}, {QStringLiteral("T_GOODSDEDUCTDETAIL")});
}

// The items sold in the shop, one row per item and job title with its
// commission.
Variant srv::TGoodsRule::GetVGoodsHeadShipDeductByIsSale(const QString& aShopID) {
  // F_ID is the item's id and repeats for each of its commission rows, so it does not identify a
  // row; the table name is left empty in this call. The test of t1.F_ISSALE also drops items
  // without a class, although the class is a LEFT JOIN, since a null flag is never equal to 1. An
  // item without commission rows does not appear, because the read starts from
  // T_GOODSDEDUCTDETAIL.
  return PlainRead(
      Packets(),
      QStringLiteral("SELECT g.F_ID, g.F_NAME, d.F_HEADSHIPID, h.F_NAME AS F_HeadShipNAME, d.F_DEDUCT, d.F_DEDUCTTYPE, "
                     "h.F_TYPE AS F_HeadShipType, t1.F_ISSALE, g.F_SHOPID FROM T_GOODSDEDUCTDETAIL d "
                     "JOIN T_GOODS g ON g.F_ID = d.F_GOODSID LEFT JOIN T_HEADSHIP h ON h.F_ID = d.F_HEADSHIPID "
                     "LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID "
                     "WHERE t1.F_ISSALE = 1 AND g.F_AVAILABLE = 1 AND {goods:g.F_ID} ORDER BY g.F_ShowID, g.F_ID, d.F_AUTOID"),
      QString(), aShopID, {});
}
