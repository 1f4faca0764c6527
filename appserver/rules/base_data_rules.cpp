// The base tables and business lists that the workstation downloads into
// its shared datasets, and the shop links of the goods made at download.
//
// Most methods are plain reads: one SELECT per method, written once in the
// table below. The statement text may hold these conditions, filled in per
// call with bound values only:
//   {shop:COL}   COL matches the shop argument: a plain shop id, or a comma
//                list of shop ids in single quotes; the empty text matches
//                every shop.
//   {goods:COL}  the item COL is linked to the shop argument (T_SHOPGOODS);
//                every item when the argument is empty.
//   {avail:COND} COND unless the aIfAll argument is true.
#include <QRegularExpression>
#include <QStringList>
#include <vector>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rule_registry.h"
#include "appserver/rules/base_data_rules.h"
#include "appserver/rules/rule_groups.h"
#include "platform/date_time.h"
#include "platform/dbx_error.h"
#include "signatures/method_signature.h"

namespace {

// One row of the table below. PlainReadMethod turns it into a registered method, so a new plain
// read needs a row here and a matching signature, but no code.
struct TPlainRead {
  // Class and method are the names a caller uses; together they find the signature that gives the
  // parameters.
  const char16_t* serverClass;
  const char16_t* method;
  // Holds no placeholders of its own: Expand adds them together with their values, so a bare
  // question mark here would have no value to go with it.
  const char16_t* sql;
  const char16_t* keyTable;  // the table whose key the rows carry
};

// The item view: goods with their unit, category and subcategory.
#define WEXO_GOODS_VIEW                                                                                           \
  u"SELECT g.*, u.F_NAME AS F_UNITNAME, t.F_NAME AS F_GOODSTYPENAME, t1.F_NAME AS F_GOODSTYPE1NAME, "             \
  u"t1.F_STATE AS F_STATE, t1.F_ISSALE AS F_ISSALE, t1.F_ISSTORAGE AS F_ISSTORAGE, t1.F_INTEGRAL AS F_INTEGRAL "   \
  u"FROM T_GOODS g LEFT JOIN T_UNIT u ON u.F_ID = g.F_UNITID LEFT JOIN T_GOODSTYPE t ON t.F_ID = g.F_GOODSTYPEID " \
  u"LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID "

// The inner join drops deductions whose goods row is gone, while a missing job title only leaves
// its name NULL. T_GOODSTYPE1 is joined without giving a column, so that a WHERE added behind can
// test t1. The trailing space lets the next literal follow directly.
#define WEXO_DEDUCT_VIEW                                                                                      \
  u"SELECT d.*, g.F_NAME AS F_GOODSNAME, g.F_ShowID AS F_GOODSSHOWID, g.F_PRICE AS F_PRICE, "                 \
  u"h.F_NAME AS F_HEADSHIPNAME FROM T_GOODSDEDUCTDETAIL d JOIN T_GOODS g ON g.F_ID = d.F_GOODSID "             \
  u"LEFT JOIN T_HEADSHIP h ON h.F_ID = d.F_HEADSHIPID LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID "

// Both joins are LEFT, so workers without a job title or a room stay in the list with NULL names.
#define WEXO_WORKER_VIEW                                                                                     \
  u"SELECT w.*, h.F_NAME AS F_HEADSHIPNAME, r.F_NAME AS F_WORKERROOMNAME FROM T_WORKER w "                   \
  u"LEFT JOIN T_HEADSHIP h ON h.F_ID = w.F_HEADSHIPID LEFT JOIN T_WORKERROOM r ON r.F_ID = w.F_WORKERROOMID "

// The rows follow some shared rules. A statement sorts its rows itself, since nothing later does.
// In the goods reads, a test such as t1.F_ISSALE = 1 also drops goods without a subcategory,
// because the LEFT JOIN leaves NULL there. A plain F_AVAILABLE = 1 likewise passes over rows where
// that column is NULL.
const TPlainRead PlainReads[] = {
    {u"TCardTypeRule", u"GetVAll", u"SELECT * FROM T_CARDTYPE ORDER BY F_ID", u"T_CARDTYPE"},
    {u"TCardTypeRule", u"GetVCardTypeByTimeAll",
     u"SELECT c.*, g.F_NAME AS F_GOODSNAME, t.F_NAME AS F_CARDTYPENAME FROM T_CARDTYPEBYTIME c "
     u"LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
     u"ORDER BY c.F_CARDTYPEID, c.F_AUTOID",
     u"T_CARDTYPEBYTIME"},
    {u"TSystemRule", u"GetOperations", u"SELECT * FROM T_OPERATIONS ORDER BY F_ID", u"T_OPERATIONS"},
    {u"TCheckOutTypeRule", u"GetSupplentCheckoutType",
     u"SELECT * FROM T_CHECKOUTTYPE WHERE F_IsSupplent = 1 AND F_IsStop = 0 ORDER BY F_ORDERINDEX, F_ID",
     u"T_CHECKOUTTYPE"},
    {u"TCheckOutTypeRule", u"GetCheckoutCheckoutType",
     u"SELECT * FROM T_CHECKOUTTYPE WHERE F_IsCheckout = 1 AND F_IsStop = 0 ORDER BY F_ORDERINDEX, F_ID",
     u"T_CHECKOUTTYPE"},
    {u"TRoomRule", u"GetRoomArea", u"SELECT * FROM T_ROOMAREA WHERE {shop:F_SHOPID} ORDER BY F_SHOPID, F_ID",
     u"T_ROOMAREA"},
    {u"TRoomRule", u"GetByShopID",
     u"SELECT r.*, f.F_NAME AS F_FLOORNAME, t.F_NAME AS F_ROOMTYPENAME FROM T_ROOM r "
     u"LEFT JOIN T_FLOOR f ON f.F_AUTOID = r.F_FLOORAUTOID LEFT JOIN T_ROOMTYPE t ON t.F_ID = r.F_ROOMTYPEID "
     u"WHERE {shop:r.F_SHOPID} ORDER BY r.F_SHOPID, r.F_SHOWID",
     u"T_ROOM"},
    {u"TRoomRule", u"GetRoomCostType",
     u"SELECT c.*, g.F_NAME AS F_GOODSNAME FROM T_ROOMCOSTTYPE c LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
     u"WHERE {shop:c.F_SHOPID} ORDER BY c.F_ROOMTYPEID, c.F_STARTMINUTE",
     u"T_ROOMCOSTTYPE"},
    {u"TRoomRule", u"GetAllCall", u"SELECT * FROM T_CALL WHERE {shop:F_SHOPID} ORDER BY F_AUTOID", u"T_CALL"},
    {u"TClientRule", u"GetAllCabinetByShopId",
     u"SELECT * FROM T_CABINET WHERE {shop:F_SHOPID} ORDER BY F_SHOPID, F_ID", u"T_CABINET"},
    // Never the password column.
    {u"TUserRule", u"GetAll",
     u"SELECT u.F_ID, u.F_USERNAME, u.F_POPEDOMVALUE, u.F_TYPE, u.F_SHOPID, u.F_MOVETEL, u.F_CHECKOUTREBATEMAX, "
     u"u.F_DAYSTARTDATETIME, u.F_DAYENDDATETIME, u.F_ISOBSOLETE, u.F_REMARK FROM T_USER u ORDER BY u.F_ID",
     u"T_USER"},
    {u"TGoodsRule", u"GetVAllDeduct", WEXO_DEDUCT_VIEW u"ORDER BY d.F_GOODSID, d.F_AUTOID", u"T_GOODSDEDUCTDETAIL"},
    {u"TGoodsRule", u"GetAllGoodsTime", u"SELECT * FROM T_GOODSTIME ORDER BY F_GOODSID, F_AUTOID", u"T_GOODSTIME"},
    {u"TGoodsRule", u"GetVAll", WEXO_GOODS_VIEW u"WHERE {avail:g.F_AVAILABLE = 1} ORDER BY g.F_ShowID, g.F_ID",
     u"T_GOODS"},
    {u"TGoodsRule", u"GetVByShop",
     WEXO_GOODS_VIEW u"WHERE {avail:g.F_AVAILABLE = 1} AND {goods:g.F_ID} ORDER BY g.F_ShowID, g.F_ID", u"T_GOODS"},
    {u"TGoodsRule", u"GetVByIsSale",
     WEXO_GOODS_VIEW u"WHERE t1.F_ISSALE = 1 AND {avail:g.F_AVAILABLE = 1} AND {goods:g.F_ID} "
                     u"ORDER BY g.F_ShowID, g.F_ID",
     u"T_GOODS"},
    {u"TGoodsRule", u"GetVByIsStorage",
     WEXO_GOODS_VIEW u"WHERE t1.F_ISSTORAGE = 1 AND {avail:g.F_AVAILABLE = 1} AND {goods:g.F_ID} "
                     u"ORDER BY g.F_ShowID, g.F_ID",
     u"T_GOODS"},
    {u"TGoodsRule", u"GetVTeaByIsSale",
     WEXO_GOODS_VIEW u"WHERE t1.F_ISSALE = 1 AND t1.F_ISTEA = 1 AND {avail:g.F_AVAILABLE = 1} AND {goods:g.F_ID} "
                     u"ORDER BY g.F_ShowID, g.F_ID",
     u"T_GOODS"},
    {u"TGoodsRule", u"GetVGoodsDeductDetailByIsSale",
     WEXO_DEDUCT_VIEW u"WHERE t1.F_ISSALE = 1 AND g.F_AVAILABLE = 1 AND {goods:g.F_ID} ORDER BY d.F_GOODSID, d.F_AUTOID",
     u"T_GOODSDEDUCTDETAIL"},
    {u"TGoodsRule", u"GetGoodsPlusByShopID",
     u"SELECT p.*, g.F_NAME AS F_GOODSNAME, pg.F_NAME AS F_GOODSPLUSNAME FROM T_GOODSPLUS p "
     u"LEFT JOIN T_GOODS g ON g.F_ID = p.F_GOODSID LEFT JOIN T_GOODS pg ON pg.F_ID = p.F_GOODSPLUSID "
     u"WHERE {shop:p.F_SHOPID} ORDER BY p.F_GOODSID, p.F_AUTOID",
     u"T_GOODSPLUS"},
    {u"TGoodsRule", u"GetNormalPacketDetailByShopID",
     u"SELECT d.F_ID, d.F_PACKETID, p.F_NAME AS F_PACKETNAME, d.F_GOODSID, g.F_NAME AS F_GOODSNAME, "
     u"g.F_PRICE AS F_GOODSPRICE, d.F_PREFERENTIAL, p.F_TOTALPREFERENTIAL, p.F_ISDISABLE, p.F_SHOPID, d.F_REMARK "
     u"FROM T_GOODSPACKETDETAIL d JOIN T_GOODSPACKET p ON p.F_ID = d.F_PACKETID "
     u"LEFT JOIN T_GOODS g ON g.F_ID = d.F_GOODSID WHERE p.F_ISNORMAL = 1 AND {shop:p.F_SHOPID} "
     u"ORDER BY d.F_PACKETID, d.F_ID",
     u"T_GOODSPACKETDETAIL"},
    {u"TClientPriceRule", u"GetVClientPrice",
     u"SELECT c.*, g.F_NAME AS F_GOODSNAME, t.F_NAME AS F_CARDTYPENAME FROM T_CLIENTPRICE c "
     u"LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
     u"WHERE {shop:c.F_SHOPID} ORDER BY c.F_GOODSID, c.F_AUTOID",
     u"T_CLIENTPRICE"},
    {u"TGoodsType1Rule", u"GetAll",
     u"SELECT * FROM T_GOODSTYPE1 WHERE {avail:F_AVAILABLE = 1} ORDER BY F_ORDERINDEX, F_ID", u"T_GOODSTYPE1"},
    {u"THandBrandTypeRule", u"GetByShopID",
     u"SELECT * FROM T_HANDBRANDTYPE WHERE {shop:F_SHOPID} ORDER BY F_ID", u"T_HANDBRANDTYPE"},
    {u"THandBrandRule", u"GetByShopIDForSearch",
     u"SELECT h.*, t.F_NAME AS F_HANDBRANDTYPENAME FROM T_HANDBRAND h "
     u"LEFT JOIN T_HANDBRANDTYPE t ON t.F_ID = h.F_HANDBRANDTYPEID WHERE {shop:h.F_SHOPID} "
     u"ORDER BY h.F_SHOPID, h.F_SHOWID",
     u"T_HANDBRAND"},
    {u"THandBrandRule", u"GetByShopIDForShow",
     u"SELECT h.*, t.F_NAME AS F_HANDBRANDTYPENAME FROM T_HANDBRAND h "
     u"LEFT JOIN T_HANDBRANDTYPE t ON t.F_ID = h.F_HANDBRANDTYPEID "
     u"WHERE {shop:h.F_SHOPID} AND COALESCE(h.F_ISHIDE, 0) = 0 ORDER BY h.F_SHOPID, h.F_SHOWID",
     u"T_HANDBRAND"},
    {u"TWorkerRoomRule", u"GetWorkerRoomData",
     u"SELECT * FROM T_WORKERROOM WHERE {shop:F_SHOPID} ORDER BY F_SHOPID, F_ID", u"T_WORKERROOM"},
    {u"TPromotionRule", u"GetByShopID", u"SELECT * FROM T_PROMOTION WHERE {shop:F_SHOPID} ORDER BY F_ID",
     u"T_PROMOTION"},
    {u"TDayLockRule", u"GetWorkablenessDateTime",
     u"SELECT * FROM T_DAYLOCK WHERE F_ISLOCKED = 0 AND {shop:F_SHOPID} ORDER BY F_DAYSTARTDATETIME", u"T_DAYLOCK"},
    {u"TDayLockRule", u"GetDayLockDateTime",
     u"SELECT * FROM T_DAYLOCK WHERE F_ISLOCKED = 1 AND {shop:F_SHOPID} ORDER BY F_DAYSTARTDATETIME", u"T_DAYLOCK"},
    {u"TShopRule", u"GetAll", u"SELECT * FROM T_SHOP ORDER BY F_ID", u"T_SHOP"},
    {u"TShopRule", u"GetByShopID", u"SELECT * FROM T_SHOP WHERE {shop:F_ID} ORDER BY F_ID", u"T_SHOP"},
    {u"TWorkerRule", u"GetAllNatural", u"SELECT w.* FROM T_WORKER w ORDER BY w.F_SHOPID, w.F_ID",
     u"T_WORKER"},
    {u"TWorkerRule", u"GetNaturalByShopID",
     u"SELECT w.* FROM T_WORKER w WHERE {shop:w.F_SHOPID} ORDER BY w.F_SHOPID, w.F_ID", u"T_WORKER"},
    {u"TWorkerRule", u"GetVAllNatural", WEXO_WORKER_VIEW u"ORDER BY w.F_SHOPID, w.F_ID", u"T_WORKER"},
    {u"TWorkerRule", u"GetVNaturalByShopID", WEXO_WORKER_VIEW u"WHERE {shop:w.F_SHOPID} ORDER BY w.F_SHOPID, w.F_ID",
     u"T_WORKER"},
    {u"TWorkerRule", u"GetWorkerList",
     u"SELECT w.F_ID, w.F_ARCHIVESID, w.F_NAME, w.F_PETNAME, w.F_SEX, w.F_HEADSHIPID, h.F_NAME AS F_HEADSHIPNAME, "
     u"w.F_HEADSHIPTRAIT, w.F_STATE, w.F_CARDID, w.F_WORKERROOMID, w.F_TEAMID, w.F_TELEPHONE, w.F_SHOPID "
     u"FROM T_WORKER w LEFT JOIN T_HEADSHIP h ON h.F_ID = w.F_HEADSHIPID ORDER BY w.F_SHOPID, w.F_ID",
     u"T_WORKER"},
    {u"TScheduleRule", u"GetAllTime", u"SELECT * FROM T_SCHEDULETIME WHERE {shop:F_SHOPID} ORDER BY F_AUTOID",
     u"T_SCHEDULETIME"},
    {u"TScheduleRule", u"GetAll", u"SELECT * FROM T_SCHEDULE WHERE {shop:F_SHOPID} ORDER BY F_QUEUEINDEX, F_ID",
     u"T_SCHEDULE"},
    {u"TRemindSchemeRule", u"GetByShopID",
     u"SELECT * FROM T_REMINDSCHEME WHERE {shop:F_SHOPID} ORDER BY F_AUTOID", u"T_REMINDSCHEME"},
    {u"THeadShipRule", u"GetTraitAll", u"SELECT * FROM T_HEADSHIPTRAIT ORDER BY F_ID", u"T_HEADSHIPTRAIT"},
    {u"THeadShipRule", u"GetHeadShipMixedAll",
     u"SELECT m.*, g.F_NAME AS F_GOODSNAME FROM T_HEADSHIPMIXED m LEFT JOIN T_GOODS g ON g.F_ID = m.F_GOODSID "
     u"WHERE {shop:m.F_SHOPID} ORDER BY m.F_AUTOID",
     u"T_HEADSHIPMIXED"},
    {u"THeadShipRule", u"GetAllMinisterHeadShip",
     u"SELECT m.*, h.F_NAME AS F_HEADSHIPNAME, mh.F_NAME AS F_MINISTERHEADSHIPNAME FROM T_MINISTERHEADSHIP m "
     u"LEFT JOIN T_HEADSHIP h ON h.F_ID = m.F_HEADSHIPID LEFT JOIN T_HEADSHIP mh ON mh.F_ID = m.F_MINISTERHEADSHIPID "
     u"WHERE {shop:m.F_SHOPID} ORDER BY m.F_AUTOID",
     u"T_MINISTERHEADSHIP"},
    {u"THeadShipRule", u"GetPlusAll",
     u"SELECT p.*, h.F_NAME AS F_HEADSHIPNAME, g.F_NAME AS F_GOODSNAME FROM T_HEADSHIPPLUS p "
     u"LEFT JOIN T_HEADSHIP h ON h.F_ID = p.F_HEADSHIPID LEFT JOIN T_GOODS g ON g.F_ID = p.F_GOODSID "
     u"WHERE {shop:p.F_SHOPID} ORDER BY p.F_AUTOID",
     u"T_HEADSHIPPLUS"},
    {u"THeadShipRule", u"GetByQueue",
     u"SELECT * FROM T_HEADSHIP WHERE F_ISQUEUE = 1 AND {avail:F_AVAILABLE = 1} "
     u"ORDER BY F_ORDERINDEX, F_ID",
     u"T_HEADSHIP"},
    {u"TSoundRule", u"GetAll", u"SELECT * FROM T_SOUND WHERE {shop:F_SHOPID} ORDER BY F_AUTOID", u"T_SOUND"},
    {u"TSoundRule", u"GetAllPlaySound", u"SELECT * FROM T_PLAYSOUND WHERE {shop:F_SHOPID} ORDER BY F_AUTOID",
     u"T_PLAYSOUND"},
    {u"TPrinterRule", u"GetAll", u"SELECT * FROM T_PRINTER WHERE {shop:F_SHOPID} ORDER BY F_AUTOID", u"T_PRINTER"},
    {u"TPrinterRule", u"GetAllPrinterSetUp",
     u"SELECT * FROM T_PRINTERSETUP WHERE {shop:F_SHOPID} ORDER BY F_AUTOID", u"T_PRINTERSETUP"},
    {u"TFloorRule", u"GetByShopID", u"SELECT * FROM T_FLOOR WHERE {shop:F_SHOPID} ORDER BY F_AUTOID", u"T_FLOOR"},
    {u"TShopGroupRule", u"GetAll", u"SELECT * FROM T_SHOPGROUP ORDER BY F_AUTOID", u"T_SHOPGROUP"},
    {u"TShopGroupRule", u"GetAllDetail", u"SELECT * FROM T_SHOPGROUPDETAIL ORDER BY F_SHOPGROUPAUTOID, F_AUTOID",
     u"T_SHOPGROUPDETAIL"},
    {u"TSearchConditionRule", u"GetAll", u"SELECT * FROM T_SEARCHCONDITION ORDER BY F_ORDERINDEX, F_AUTOID",
     u"T_SEARCHCONDITION"},
    {u"TDepotRule", u"GetAll", u"SELECT * FROM T_DEPOT ORDER BY F_ORDERINDEX, F_ID", u"T_DEPOT"},
    {u"TPopedom", u"GetAll", u"SELECT * FROM T_POPEDOM ORDER BY F_ID", u"T_POPEDOM"},
    {u"TPopedom", u"GetAllByWorker", u"SELECT * FROM T_WORKERPOPEDOM ORDER BY F_ID", u"T_WORKERPOPEDOM"},
    {u"TSmartListRule", u"GetAll", u"SELECT * FROM T_SMARTLIST WHERE {shop:F_SHOPID} ORDER BY F_ID",
     u"T_SMARTLIST"},
    {u"TSatisfyCardRule", u"GetByShopID",
     u"SELECT * FROM T_SATISFYCARD WHERE {shop:F_SHOPID} ORDER BY F_ORDERINDEX, F_ID", u"T_SATISFYCARD"},
    {u"TSwitchRule", u"GetAllPlaySwitch", u"SELECT * FROM T_PLAYSWITCH WHERE {shop:F_SHOPID} ORDER BY F_AUTOID",
     u"T_PLAYSWITCH"},
    {u"TSwitchRule", u"GetAll", u"SELECT * FROM T_SWITCH WHERE {shop:F_SHOPID} ORDER BY F_SwitchIndex, F_AUTOID",
     u"T_SWITCH"},
    {u"TSwitchRule", u"GetAllSwitchState",
     u"SELECT * FROM T_SWITCHSTATE WHERE {shop:F_SHOPID} ORDER BY F_ADDRESS", u"T_SWITCHSTATE"},
    {u"TExpenseCardRule", u"GetAll", u"SELECT * FROM T_ExpenseCard WHERE {shop:F_SHOPID} ORDER BY F_ID",
     u"T_ExpenseCard"},
    {u"TMasterSlaveRelationRule", u"GetAll",
     u"SELECT * FROM T_MASTERSLAVERELATION WHERE {shop:F_SHOPID} ORDER BY F_ID", u"T_MASTERSLAVERELATION"},
};

// The arguments of one call that the conditions use.
struct TReadArgs {
  QStringList shops;  // empty: every shop
  // Stays false for methods without an aIfAll parameter, so their {avail:...} conditions apply.
  bool ifAll = false;
};

// Expands the conditions of a statement; bound values are appended to
// params in the order of their placeholders.
QString Expand(const QString& sql, const TReadArgs& args, std::vector<Variant>& params) {
  // The body of a condition runs to the first closing brace, so it cannot contain one. A kind
  // other than these three does not match and would stay in the statement as written.
  static const QRegularExpression macro(QStringLiteral("\\{(shop|goods|avail):([^}]*)\\}"));
  QString out;
  qsizetype pos = 0;
  // Each round copies the text between the last match and this one, then adds the expanded
  // condition. Matches come from left to right, which keeps params in the order of the
  // placeholders.
  auto it = macro.globalMatch(sql);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    out += sql.mid(pos, m.capturedStart() - pos);
    const QString kind = m.captured(1);
    const QString body = m.captured(2);
    // A condition that does not apply becomes 1 = 1, so the WHERE and AND around it stay valid:
    // with no shops, "WHERE {shop:F_ID} ORDER BY F_ID" turns into "WHERE 1 = 1 ORDER BY F_ID". The
    // brackets around an {avail:...} body keep an OR inside it together. For {goods:g.F_ID} with
    // shops the result is an EXISTS on T_SHOPGOODS, so goods linked to two of the shops still
    // appear once.
    if (kind == QLatin1String("avail"))
      out += args.ifAll ? QStringLiteral("1 = 1") : QStringLiteral("(%1)").arg(body);
    else if (args.shops.isEmpty())
      out += QStringLiteral("1 = 1");
    else if (kind == QLatin1String("shop"))
      out += InCondition(body, args.shops, params);
    else
      out += QStringLiteral("EXISTS (SELECT 1 FROM T_SHOPGOODS sg WHERE sg.F_GOODSID = %1 AND %2)")
                 .arg(body, InCondition(QStringLiteral("sg.F_SHOPID"), args.shops, params));
    // Moves past the whole condition with its braces, so none of it is copied again.
    pos = m.capturedEnd();
  }
  // Adds the text behind the last condition, or the whole statement when it has none.
  out += sql.mid(pos);
  return out;
}

// Looks up the signature once, at registration, and notes which parameters matter. The method it
// returns expands the statement afresh on every call, because the number of placeholders depends
// on the shops given.
TRuleMethod PlainReadMethod(const TPlainRead& read) {
  const QString cls = QString::fromUtf16(read.serverClass);
  const QString name = QString::fromUtf16(read.method);
  const TMethodSignature* sig = Signatures::Find(cls, name);
  // A row without a signature raises here, while the rules are being registered, and not at the
  // first call.
  if (!sig) throw std::logic_error(("no signature for " + cls + "." + name).toStdString());
  TRuleMethod m;
  m.className = cls;
  m.methodName = name;
  m.result = TDBXKind::Packet;
  // -1 means that the method has no such parameter; the call then reads for every shop or with the
  // {avail:...} conditions in force.
  int shopIndex = -1;
  int ifAllIndex = -1;
  // All parameters are declared in signature order, also those the statement does not use, because
  // the call finds its values by these same positions.
  for (std::size_t i = 0; i < sig->paramCount; ++i) {
    const TParamSignature& p = sig->params[i];
    TRuleParamInfo info;
    info.name = QString::fromUtf16(p.name);
    info.kind = p.kind;
    m.params.push_back(info);
    // The first text parameter is taken as the shop argument whatever its name, so a method whose
    // first text means something else does not belong in the table. The aIfAll flag, in contrast,
    // is found by its name, in any letter case, and its Bool kind.
    if (p.kind == TDBXKind::Text && shopIndex < 0) shopIndex = int(i);
    if (p.kind == TDBXKind::Bool && info.name.compare(QLatin1String("aIfAll"), Qt::CaseInsensitive) == 0)
      ifAllIndex = int(i);
  }
  // The texts become QStrings here so that the method keeps its own copies for later calls.
  const QString sql = QString::fromUtf16(read.sql);
  const QString keyTable = QString::fromUtf16(read.keyTable);
  // Everything is captured by value because the method is called long after this function has
  // returned. The database comes from the context of the call, so nothing is kept from one call to
  // the next.
  m.invoke = [sql, keyTable, shopIndex, ifAllIndex](TRuleContext& ctx, std::vector<TDBXValue>& values) {
    TReadArgs args;
    // The text may be one plain shop id or a quoted list; an empty list stands for every shop.
    if (shopIndex >= 0) args.shops = UnquotedList(values[size_t(shopIndex)].GetWideString());
    if (ifAllIndex >= 0) args.ifAll = values[size_t(ifAllIndex)].GetBoolean();
    std::vector<Variant> params;
    // Expand must run before the query, since it fills params along with the text.
    const QString text = Expand(sql, args, params);
    TPacketService::TQueryOptions options;
    options.keyTable = keyTable;
    // The result goes into the last of the values, behind those read above by index.
    values.back().SetAsVariant(TPacketService(ctx.db).Query(text, params, options));
  };
  return m;
}

}  // namespace

// The base tables by kind: the name of the kind is the table's name.
namespace {

// The position in this list is the kind that callers send: 0 is T_DEPOT, 3 is T_UNIT, 9 is
// T_CHECKOUTTYPE. A name put in the middle would shift all later kinds, so new tables go at the
// end.
const char16_t* const BaseTableNames[] = {
    u"T_DEPOT",       u"T_GOODSTYPE",        u"T_HEADSHIP",         u"T_UNIT",         u"T_ROOMTYPE",
    u"T_EFFECT",      u"T_SOURCE",           u"T_AREA",             u"T_GOODSREMARK",  u"T_CHECKOUTTYPE",
    u"T_POINT",       u"T_DIMISSIONTYPE",    u"T_STOCKINTYPE",      u"T_LEVEL",        u"T_TICKETTYPE",
    u"T_EXPENSESTYPE", u"T_TALKTYPE",        u"T_CONTACTTYPE",      u"T_SHOWGOODSTYPE", u"T_SHOWWORKERTYPE",
    u"T_FLOWAWAYTYPE", u"T_ROOMCHECKTYPE",   u"T_HORTATIVETYPE",    u"T_MUSICLIST",    u"T_BODYPARTS",
    u"T_MERIDIAN",    u"T_HEALTHSOUPS",      u"T_ACUPUNCTUREPOINT", u"T_CONSUMECASEVOICE", u"T_TEAM",
    u"T_RoomState",   u"T_TICKETTYPESTYLE"};
// Taken from the array itself, so it grows with the list; the 32 names now give the kinds 0 to 31.
constexpr int BaseTableCount = int(sizeof(BaseTableNames) / sizeof(BaseTableNames[0]));

// The table of a base-table kind (the TBaseInfoType ordinal); empty when
// the kind is unknown.
QString BaseTableName(int type) {
  // Both ends are tested because the kind comes straight from the call and may be negative.
  return type >= 0 && type < BaseTableCount ? QString::fromUtf16(BaseTableNames[type]) : QString();
}

}  // namespace

// Builds the SELECT from the columns the catalog knows for the table, so one method serves tables
// with and without shop, order and availability columns. Only names from the fixed list and the
// catalog enter the statement text; shop ids are passed along as values.
Variant TBaseInfoReadRule::Read(int aType, bool aIfAll, bool byShop, const QString& aShopID) {
  const QString name = BaseTableName(aType);
  // An unknown kind and a listed table that the catalog does not have end in the same error, which
  // names the kind.
  const TTableInfo* table = name.isEmpty() ? nullptr : Db().Catalog().Table(name);
  if (!table) throw TDBXError(QStringLiteral("未知的基础表类型: %1").arg(aType));
  QStringList where;
  std::vector<Variant> params;
  if (!aIfAll) {
    // Only one of the two columns is used, F_AVAILABLE first; a table with neither is returned
    // whole. NULL counts as available or as not stopped, so such rows stay in the list.
    if (table->Column(QStringLiteral("F_AVAILABLE")))
      where << QStringLiteral("COALESCE(F_AVAILABLE, 1) = 1");
    else if (table->Column(QStringLiteral("F_IsStop")))
      where << QStringLiteral("COALESCE(F_IsStop, 0) = 0");
  }
  // A table without F_SHOPID is common to all shops and comes back unfiltered even when a shop was
  // asked for. An empty shop text also adds no condition.
  if (byShop && table->Column(QStringLiteral("F_SHOPID"))) {
    const QStringList shops = UnquotedList(aShopID);
    if (!shops.isEmpty()) where << InCondition(QStringLiteral("F_SHOPID"), shops, params);
  }
  // The name is taken from the catalog entry and not from the list above. WHERE is added only if
  // there is a condition, since both the availability and the shop test may be absent.
  QString sql = QStringLiteral("SELECT * FROM %1").arg(table->name);
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  // F_ID settles the order of rows with the same F_ORDERINDEX, so repeated downloads come in the
  // same order. Every table in the list must have an F_ID for this.
  sql += table->Column(QStringLiteral("F_ORDERINDEX")) ? QStringLiteral(" ORDER BY F_ORDERINDEX, F_ID")
                                                       : QStringLiteral(" ORDER BY F_ID");
  TPacketService::TQueryOptions options;
  options.keyTable = table->name;
  return Packets().Query(sql, params, options);
}

// The unnamed second argument belongs to the signature but has no effect here. Passing false for
// byShop returns the rows of all shops.
Variant TBaseInfoReadRule::GetAll(int aType, bool, bool aIfAll) { return Read(aType, aIfAll, false, QString()); }

// The same read with the shop filter switched on; here too the second argument is not used.
Variant TBaseInfoReadRule::GetAllByShopID(int aType, bool, bool aIfAll, const QString& aShopID) {
  return Read(aType, aIfAll, true, aShopID);
}

namespace {

// Notice kinds as F_TYPE stores them.
int NoticeTypeOfName(const QString& name) {
  // The kind arrives as its Chinese name and must match exactly, so the caller trims it first. -1
  // stands for any other text and is never stored.
  if (name == QStringLiteral("客户广告")) return 0;
  if (name == QStringLiteral("店内通知")) return 1;
  if (name == QStringLiteral("前台通知")) return 2;
  return -1;
}

}  // namespace

// Gives the texts of all matching notices as one line. An empty result may mean no current notice
// or an unknown kind; the caller cannot tell which.
QString TNoticeShowRule::GetAwokeShowData(const QString& aShopId, const QString& aNowTime, const QString& aType) {
  const int type = NoticeTypeOfName(aType.trimmed());
  // Returns before the database is asked, as no notice can match an unknown kind.
  if (type < 0) return QString();
  TDateTime now;
  // A time that cannot be read, an empty one included, is replaced by the server's clock instead
  // of raising an error.
  if (!TDateTime::TryStrToDateTime(aNowTime.trimmed(), &now)) now = TDateTime::Now();
  // Notices of the shop and those without a shop, published and current.
  QString sql = QStringLiteral(
      "SELECT F_CONTENT FROM T_NOTICE WHERE F_TYPE = ? AND F_ISSHOW = 1 AND F_BEGINTIME <= ? AND F_ENDTIME >= ? "
      "AND (F_SHOPID IS NULL OR F_SHOPID = '' OR F_SHOPID = ?) ORDER BY F_BEGINTIME, F_AUTOID");
  // The placeholders are filled in the order kind, time, time, shop. The same moment is bound
  // twice, against the begin and the end, and both ends count: a notice from 09:00 to 18:00 is
  // still shown at exactly 18:00.
  QSqlQuery q = Db().Prepare(sql);
  q.addBindValue(type);
  // ToDb turns the time into the form that the database uses for DateTime columns, so the
  // comparison is made on like values.
  q.addBindValue(Db().ToDb(Variant(now), TColumnKind::DateTime));
  q.addBindValue(Db().ToDb(Variant(now), TColumnKind::DateTime));
  q.addBindValue(aShopId.trimmed());
  TDatabase::Exec(q);
  QStringList texts;
  while (q.next()) {
    const QString t = q.value(0).toString().trimmed();
    // Blank notices are skipped; otherwise the joined line would hold separators with nothing
    // between them.
    if (!t.isEmpty()) texts << t;
  }
  // Four spaces part the notices, so "A" and "B" read "A    B".
  return texts.join(QStringLiteral("    "));
}

// Lists the goods that still lack a link to the shop. If the shop has F_GENERALGOODS = 1, every
// goods row is a candidate, otherwise only those whose own F_SHOPID is this shop. Goods already
// linked are left out, so once the links are saved a further call returns nothing new.
Variant TGoodsShopLinkRule::GetGoodsDataByShopGoodsMode(const QString& aShopID) {
  const QString shop = aShopID.trimmed();
  // No links for a workstation without a shop, nor for a shop the server
  // does not know.
  const QString sql = QStringLiteral(
      "SELECT g.F_ID FROM T_GOODS g JOIN T_SHOP s ON s.F_ID = ? "
      "WHERE (COALESCE(s.F_GENERALGOODS, 0) = 1 OR g.F_SHOPID = s.F_ID) "
      "AND NOT EXISTS (SELECT 1 FROM T_SHOPGOODS sg WHERE sg.F_GOODSID = g.F_ID AND sg.F_SHOPID = s.F_ID) "
      "ORDER BY g.F_ID");
  // One value is enough: the join fixes the shop row, and the other conditions refer to s.F_ID.
  return Packets().Query(sql, {Variant(shop)});
}

// Stores the links in T_SHOPGOODS, the table that the {goods:...} conditions test. A link saved
// here makes the item appear in reads such as GetVByShop for that shop.
void TGoodsShopLinkRule::SaveShopGoodsMode(const Variant& aDelta, int& oErrorCount, QString& oErrorMsg) {
  SaveDelta(QStringLiteral("T_SHOPGOODS"), aDelta, oErrorCount, oErrorMsg);
}

// Callers see one set of class names, whichever way a method is made. TGoodsRule gets its list
// reads from the table and its two shop-link methods from TGoodsShopLinkRule, so a method name
// must not be used in both places.
void RegisterBaseDataRules(TRuleRegistry& registry) {
  // An exception for one row ends the loop, and nothing after it is registered.
  for (const TPlainRead& read : PlainReads) registry.Add(PlainReadMethod(read));
  registry.Class<TBaseInfoReadRule>(QStringLiteral("TBaseInfoRule"))
      .Method(u"GetAll", &TBaseInfoReadRule::GetAll)
      .Method(u"GetAllByShopID", &TBaseInfoReadRule::GetAllByShopID);
  registry.Class<TNoticeShowRule>(QStringLiteral("TNoticeRule"))
      .Method(u"GetAwokeShowData", &TNoticeShowRule::GetAwokeShowData);
  registry.Class<TGoodsShopLinkRule>(QStringLiteral("TGoodsRule"))
      .Method(u"GetGoodsDataByShopGoodsMode", &TGoodsShopLinkRule::GetGoodsDataByShopGoodsMode)
      .Method(u"SaveShopGoodsMode", &TGoodsShopLinkRule::SaveShopGoodsMode);
}
