// The base tables and business lists that the workstation downloads into
// its shared datasets, and the shop links of the goods made at download.
//
// Most methods are plain reads: one SELECT each, through PlainRead
// (rules/plain_read.h, its {shop:}, {goods:} and {avail:} conditions).
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <vector>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/foundation/head_ships.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "platform/dbx_error.h"
#include "srv/frontdesk/check_out_type_rule.h"
#include "srv/frontdesk/floor_rule.h"
#include "srv/frontdesk/hand_brand_type_rule.h"
#include "srv/frontdesk/promotion_rule.h"
#include "srv/frontdesk/smart_list_rule.h"
#include "srv/frontdesk/switch_rule.h"
#include "srv/members/base_info_rule.h"
#include "srv/members/card_type_rule.h"
#include "srv/members/day_lock_rule.h"
#include "srv/members/notice_rule.h"
#include "srv/members/popedom.h"
#include "srv/members/printer_rule.h"
#include "srv/members/satisfy_card_rule.h"
#include "srv/members/search_condition_rule.h"
#include "srv/members/shop_group_rule.h"
#include "srv/members/shop_rule.h"
#include "srv/members/sound_rule.h"
#include "srv/members/user_rule.h"
#include "srv/staff/depot_rule.h"

Variant srv::TCardTypeRule::GetVAll(bool) {
  return PlainRead(Packets(), u"SELECT * FROM T_CARDTYPE ORDER BY F_ID", u"T_CARDTYPE");
}

// 0: the card types in use (an empty state counts as in use); 1: stopped.
Variant srv::TCardTypeRule::GetByState(int aState) {
  return PlainRead(Packets(), QStringLiteral("SELECT * FROM T_CARDTYPE WHERE COALESCE(F_STATE, 0) = ? ORDER BY F_ID"),
                   QStringLiteral("T_CARDTYPE"), QString(), {Variant(aState)});
}

Variant srv::TCardTypeRule::GetVCardTypeByTimeAll(bool) {
  return PlainRead(
      Packets(),
      u"SELECT c.*, g.F_NAME AS F_GOODSNAME, t.F_NAME AS F_CARDTYPENAME FROM T_CARDTYPEBYTIME c "
      u"LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
      u"ORDER BY c.F_CARDTYPEID, c.F_AUTOID",
      u"T_CARDTYPEBYTIME");
}

Variant srv::TCheckOutTypeRule::GetSupplentCheckoutType() {
  return PlainRead(
      Packets(),
      u"SELECT * FROM T_CHECKOUTTYPE WHERE F_IsSupplent = 1 AND F_IsStop = 0 ORDER BY F_ORDERINDEX, F_ID",
      u"T_CHECKOUTTYPE");
}

Variant srv::TCheckOutTypeRule::GetCheckoutCheckoutType() {
  return PlainRead(
      Packets(),
      u"SELECT * FROM T_CHECKOUTTYPE WHERE F_IsCheckout = 1 AND F_IsStop = 0 ORDER BY F_ORDERINDEX, F_ID",
      u"T_CHECKOUTTYPE");
}

// Never the password column; F_NEWPASSWORD, always empty, carries a new
// operator's password to TUserRule.Save.
Variant srv::TUserRule::GetAll(bool) {
  return PlainRead(
      Packets(),
      u"SELECT u.F_ID, u.F_USERNAME, u.F_POPEDOMVALUE, u.F_TYPE, u.F_SHOPID, u.F_MOVETEL, "
      u"u.F_CHECKOUTREBATEMAX, "
      u"u.F_DAYSTARTDATETIME, u.F_DAYENDDATETIME, u.F_ISOBSOLETE, u.F_REMARK, u.F_USEFULSTATE, u.F_ROLENAME, "
      u"u.F_AccreditValue, CAST(NULL AS VARCHAR(50)) AS F_NEWPASSWORD FROM T_USER u ORDER BY u.F_ID",
      u"T_USER");
}

Variant srv::THandBrandTypeRule::GetByShopID(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_HANDBRANDTYPE WHERE {shop:F_SHOPID} ORDER BY F_ID",
                   u"T_HANDBRANDTYPE", aShopID);
}

Variant srv::TPromotionRule::GetByShopID(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_PROMOTION WHERE {shop:F_SHOPID} ORDER BY F_ID",
                   u"T_PROMOTION", aShopID);
}

Variant srv::TDayLockRule::GetWorkablenessDateTime(const QString& aShopID) {
  return PlainRead(
      Packets(),
      u"SELECT * FROM T_DAYLOCK WHERE F_ISLOCKED = 0 AND {shop:F_SHOPID} ORDER BY F_DAYSTARTDATETIME",
      u"T_DAYLOCK", aShopID);
}

// The closed days, the latest first: the lists of closed days choose their
// first entry.
Variant srv::TDayLockRule::GetDayLockDateTime(const QString& aShopID) {
  return PlainRead(
      Packets(),
      u"SELECT * FROM T_DAYLOCK WHERE F_ISLOCKED = 1 AND {shop:F_SHOPID} ORDER BY F_DAYSTARTDATETIME DESC",
      u"T_DAYLOCK", aShopID);
}

Variant srv::TShopRule::GetAll(bool) {
  return PlainRead(Packets(), u"SELECT * FROM T_SHOP ORDER BY F_ID", u"T_SHOP");
}

Variant srv::TShopRule::GetByShopID(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_SHOP WHERE {shop:F_ID} ORDER BY F_ID", u"T_SHOP", aShopID);
}

Variant srv::TSoundRule::GetAll(const QString& aShopId) {
  return PlainRead(Packets(), u"SELECT * FROM T_SOUND WHERE {shop:F_SHOPID} ORDER BY F_AUTOID", u"T_SOUND",
                   aShopId);
}

Variant srv::TSoundRule::GetAllPlaySound(const QString& aShopId) {
  return PlainRead(Packets(), u"SELECT * FROM T_PLAYSOUND WHERE {shop:F_SHOPID} ORDER BY F_AUTOID",
                   u"T_PLAYSOUND", aShopId);
}

Variant srv::TPrinterRule::GetAll(const QString& aShopId) {
  return PlainRead(Packets(), u"SELECT * FROM T_PRINTER WHERE {shop:F_SHOPID} ORDER BY F_AUTOID",
                   u"T_PRINTER", aShopId);
}

Variant srv::TPrinterRule::GetAllPrinterSetUp(const QString& aShopId) {
  return PlainRead(Packets(), u"SELECT * FROM T_PRINTERSETUP WHERE {shop:F_SHOPID} ORDER BY F_AUTOID",
                   u"T_PRINTERSETUP", aShopId);
}

Variant srv::TFloorRule::GetByShopID(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_FLOOR WHERE {shop:F_SHOPID} ORDER BY F_AUTOID", u"T_FLOOR",
                   aShopID);
}

Variant srv::TShopGroupRule::GetAll(bool) {
  return PlainRead(Packets(), u"SELECT * FROM T_SHOPGROUP ORDER BY F_AUTOID", u"T_SHOPGROUP");
}

Variant srv::TShopGroupRule::GetAllDetail(bool) {
  return PlainRead(Packets(), u"SELECT * FROM T_SHOPGROUPDETAIL ORDER BY F_SHOPGROUPAUTOID, F_AUTOID",
                   u"T_SHOPGROUPDETAIL");
}

Variant srv::TSearchConditionRule::GetAll(bool) {
  return PlainRead(Packets(), u"SELECT * FROM T_SEARCHCONDITION ORDER BY F_ORDERINDEX, F_AUTOID",
                   u"T_SEARCHCONDITION");
}

// The distinct values of a search condition's value list. Only a column a
// stored condition names as its list (F_BASETABLE, F_BASEFIELD) is read,
// and only when the database has it: the names never reach the statement
// unchecked.
Variant srv::TSearchConditionRule::GetBase(const QString& aField, const QString& aTable) {
  const int named = Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_SEARCHCONDITION WHERE UPPER(F_BASEFIELD) = UPPER(?) "
                                               "AND UPPER(F_BASETABLE) = UPPER(?)"),
                                {aField.trimmed(), aTable.trimmed()})
                        .toInt();
  const TTableInfo* table = named > 0 ? Db().Catalog().Table(aTable.trimmed()) : nullptr;
  const TColumnInfo* column = table ? table->Column(aField.trimmed()) : nullptr;
  if (!column)
    throw TDBXError(QStringLiteral("没有查询条件的取值列表: %1.%2").arg(aTable, aField));
  return Packets().Query(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %1")
                             .arg(column->name, table->name));
}

Variant srv::TDepotRule::GetAll() {
  return PlainRead(Packets(), u"SELECT * FROM T_DEPOT ORDER BY F_ORDERINDEX, F_ID", u"T_DEPOT");
}

Variant srv::TPopedom::GetAll(bool) {
  return PlainRead(Packets(), u"SELECT * FROM T_POPEDOM ORDER BY F_ID", u"T_POPEDOM");
}

Variant srv::TPopedom::GetAllByWorker(bool) {
  return PlainRead(Packets(), u"SELECT * FROM T_WORKERPOPEDOM ORDER BY F_ID", u"T_WORKERPOPEDOM");
}

Variant srv::TSmartListRule::GetAll(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_SMARTLIST WHERE {shop:F_SHOPID} ORDER BY F_ID",
                   u"T_SMARTLIST", aShopID);
}

Variant srv::TSatisfyCardRule::GetByShopID(const QString& aShopID) {
  return PlainRead(Packets(),
                   u"SELECT * FROM T_SATISFYCARD WHERE {shop:F_SHOPID} ORDER BY F_ORDERINDEX, F_ID",
                   u"T_SATISFYCARD", aShopID);
}

Variant srv::TSwitchRule::GetAllPlaySwitch(const QString& aShopId) {
  return PlainRead(Packets(), u"SELECT * FROM T_PLAYSWITCH WHERE {shop:F_SHOPID} ORDER BY F_AUTOID",
                   u"T_PLAYSWITCH", aShopId);
}

Variant srv::TSwitchRule::GetAll(const QString& aShopId) {
  return PlainRead(Packets(),
                   u"SELECT * FROM T_SWITCH WHERE {shop:F_SHOPID} ORDER BY F_SwitchIndex, F_AUTOID",
                   u"T_SWITCH", aShopId);
}

Variant srv::TSwitchRule::GetAllSwitchState(const QString& aShopId) {
  return PlainRead(Packets(), u"SELECT * FROM T_SWITCHSTATE WHERE {shop:F_SHOPID} ORDER BY F_ADDRESS",
                   u"T_SWITCHSTATE", aShopId);
}

// The base tables by kind: the name of the kind is the table's name. The
// same list is what the editor's save may write.
namespace {

const TDeltaTables BaseInfoTables({u"TBaseInfoRule.Save"}, {u"T_DEPOT",
                                          u"T_GOODSTYPE",
                                          u"T_HEADSHIP",
                                          u"T_UNIT",
                                          u"T_ROOMTYPE",
                                          u"T_EFFECT",
                                          u"T_SOURCE",
                                          u"T_AREA",
                                          u"T_GOODSREMARK",
                                          u"T_CHECKOUTTYPE",
                                          u"T_POINT",
                                          u"T_DIMISSIONTYPE",
                                          u"T_STOCKINTYPE",
                                          u"T_LEVEL",
                                          u"T_TICKETTYPE",
                                          u"T_EXPENSESTYPE",
                                          u"T_TALKTYPE",
                                          u"T_CONTACTTYPE",
                                          u"T_SHOWGOODSTYPE",
                                          u"T_SHOWWORKERTYPE",
                                          u"T_FLOWAWAYTYPE",
                                          u"T_ROOMCHECKTYPE",
                                          u"T_HORTATIVETYPE",
                                          u"T_MUSICLIST",
                                          u"T_BODYPARTS",
                                          u"T_MERIDIAN",
                                          u"T_HEALTHSOUPS",
                                          u"T_ACUPUNCTUREPOINT",
                                          u"T_CONSUMECASEVOICE",
                                          u"T_TEAM",
                                          u"T_RoomState",
                                          u"T_TICKETTYPESTYLE"});

// The table of a base-table kind (the TBaseInfoType ordinal); empty when
// the kind is unknown.
QString BaseTableName(int type) {
  return BaseInfoTables.Tables().value(type);
}

// TBaseInfoRule's reads: the rows of the base table of a kind. aIfAll
// false leaves out rows not in use (F_AVAILABLE 0, or F_IsStop 1 where the
// table has no F_AVAILABLE); ordered by F_ORDERINDEX where the table has it.
Variant ReadBaseTable(TDatabase& db, int aType, bool aIfAll, bool byShop, const QString& aShopID) {
  const QString name = BaseTableName(aType);
  const TTableInfo* table = name.isEmpty() ? nullptr : db.Catalog().Table(name);
  if (!table) throw TDBXError(QStringLiteral("未知的基础表类型: %1").arg(aType));
  QStringList where;
  std::vector<Variant> params;
  if (!aIfAll) {
    if (table->Column(QStringLiteral("F_AVAILABLE")))
      where << QStringLiteral("COALESCE(F_AVAILABLE, 1) = 1");
    else if (table->Column(QStringLiteral("F_IsStop")))
      where << QStringLiteral("COALESCE(F_IsStop, 0) = 0");
  }
  if (byShop && table->Column(QStringLiteral("F_SHOPID"))) {
    const QStringList shops = UnquotedList(aShopID);
    if (!shops.isEmpty()) where << InCondition(QStringLiteral("F_SHOPID"), shops, params);
  }
  QString sql = QStringLiteral("SELECT * FROM %1").arg(table->name);
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  sql += table->Column(QStringLiteral("F_ORDERINDEX")) ? QStringLiteral(" ORDER BY F_ORDERINDEX, F_ID")
                                                       : QStringLiteral(" ORDER BY F_ID");
  TPacketService::TQueryOptions options;
  options.keyTable = table->name;
  return TPacketService(db).Query(sql, params, options);
}

}  // namespace

Variant srv::TBaseInfoRule::GetAll(int aType, bool, bool aIfAll) {
  return ReadBaseTable(Db(), aType, aIfAll, false, QString());
}

Variant srv::TBaseInfoRule::GetAllByShopID(int aType, bool, bool aIfAll, const QString& aShopID) {
  return ReadBaseTable(Db(), aType, aIfAll, true, aShopID);
}

// A title needs its number and name, and a new title's number is free:
// told in our words, before the table's constraints answer in SQL's.
void HeadShips::ApplyDelta(TDatabase& aDb, const TDataPacket& aDelta) {
  // A number the same save deletes may be given again.
  QStringList deleted;
  for (const TPacketRow& row : aDelta.Rows)
    if (row.State == TPacketRowState::Deleted) deleted << PacketRowText(aDelta, row, "F_ID").trimmed();
  for (const TPacketRow& row : aDelta.Rows) {
    RefuseEmptyFields(aDelta, row, {{"F_ID", u"职务编号不能为空!"}, {"F_NAME", u"职务名称不能为空!"}});
    if (row.State != TPacketRowState::Inserted) continue;
    const QString number = PacketRowText(aDelta, row, "F_ID").trimmed();
    if (!deleted.contains(number) && aDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_HEADSHIP WHERE F_ID = ?"), {number}).toInt() > 0)
      throw ESaveRefusal(1, QStringLiteral(u"职务编号[%1]已经存在!").arg(number));
  }
  TPacketService(aDb).ApplyDelta(QStringLiteral("T_HEADSHIP"), aDelta);
}

void HeadShips::DeleteRecommending(TDatabase& aDb, const QString& aID) {
  aDb.Exec(QStringLiteral("DELETE FROM T_HEADSHIP WHERE F_ID = ? AND F_TYPE = 1"), {aID});
}

// The delta of one kind's table; an unknown kind saves nothing.
void srv::TBaseInfoRule::Save(int aType, const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  const QString name = BaseTableName(aType);
  if (name.isEmpty()) {
    oErrorCount = 1;
    oMessage = QStringLiteral("未知的基础表类型: %1").arg(aType);
    return;
  }
  if (name.compare(QString::fromUtf16(HeadShips::Table), Qt::CaseInsensitive) == 0) {
    TDataPacket titles;
    TSaveSteps steps;
    steps.before = [&] { titles = DeltaOrEmpty(aDelta); };
    steps.statements = [&] { HeadShips::ApplyDelta(Db(), titles); };
    SaveInTransaction(steps, oErrorCount, oMessage);
    return;
  }
  SaveDelta(name, aDelta, oErrorCount, oMessage);
}

namespace {

// Notice kinds as F_TYPE stores them.
int NoticeTypeOfName(const QString& name) {
  if (name == QStringLiteral("客户广告")) return 0;
  if (name == QStringLiteral("店内通知")) return 1;
  if (name == QStringLiteral("前台通知")) return 2;
  return -1;
}

}  // namespace

// The published notices of a kind ("店内通知", "前台通知", "客户广告") that
// are current at aNowTime, for the shop and for all shops, their contents
// joined by four blanks in order of their start.
QString srv::TNoticeRule::GetAwokeShowData(const QString& aShopId, const QString& aNowTime,
                                           const QString& aType) {
  const int type = NoticeTypeOfName(aType.trimmed());
  if (type < 0) return QString();
  TDateTime now;
  if (!TDateTime::TryStrToDateTime(aNowTime.trimmed(), &now)) now = TDateTime::Now();
  // Notices of the shop and those without a shop, published and current.
  const QVariant at = Db().ToDb(Variant(now), TColumnKind::DateTime);
  QSqlQuery q =
      Db().Exec(QStringLiteral(
                    "SELECT F_CONTENT FROM T_NOTICE WHERE F_TYPE = ? AND F_ISSHOW = 1 AND F_BEGINTIME <= ? "
                    "AND F_ENDTIME >= ? "
                    "AND (F_SHOPID IS NULL OR F_SHOPID = '' OR F_SHOPID = ?) ORDER BY F_BEGINTIME, F_AUTOID"),
                {type, at, at, aShopId.trimmed()});
  QStringList texts;
  while (q.next()) {
    const QString t = q.value(0).toString().trimmed();
    if (!t.isEmpty()) texts << t;
  }
  return texts.join(QStringLiteral("    "));
}
