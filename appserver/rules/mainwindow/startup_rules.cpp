// What a workstation asks at start-up and from its main window: its entry
// in the computer list, the server's time and version, the shop's month
// and group, the operator fingerprints, the last checkout and recharge
// times, closing and reopening business days, and the parameter broadcast
// with the update state of the shop's running programs.
#include <QSqlQuery>
#include <QStringList>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/goods/stock_booking.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "srv/members/auto_update_parameters_rule.h"
#include "srv/members/day_lock_rule.h"
#include "srv/members/finger_plate_rule.h"
#include "srv/members/month_rule.h"
#include "srv/members/shop_group_rule.h"
#include "srv/members/supplement_rule.h"
#include "srv/members/system_rule.h"

namespace {

// Times as the callers send them, to the second.
bool ParseTime(const QString& text, TDateTime* out) { return TDateTime::TryStrToDateTime(text.trimmed(), out); }
bool SameSecond(TDateTime a, TDateTime b) { return TDateTime::SecondsBetween(a, b) == 0; }

// column is one of the fixed columns of the computer list.
QString ComputerValue(TDatabase& db, const char16_t* column, const QString& serial) {
  return NotNullText(ScalarText(
      db, QStringLiteral("SELECT %1 FROM T_COMPUTERLIST WHERE F_SERIALNUMBER = ?").arg(QString::fromUtf16(column)),
      {NotNullText(serial)}));
}

}  // namespace

// ---- TSystemRule ------------------------------------------------------

QString srv::TSystemRule::SynchDateTime() { return ServerNowText(); }
TDateTime srv::TSystemRule::GetServerDateTime() { return ServerNow(); }

QString srv::TSystemRule::GetShopIDFromComputerList(const QString& aSerialNumber) {
  return ComputerValue(Db(), u"F_SHOPID", aSerialNumber);
}

QString srv::TSystemRule::GetOperationsValueFromComputerList(const QString& aSerialNumber) {
  return ComputerValue(Db(), u"F_OPERATIONSVALUE", aSerialNumber);
}

Variant srv::TSystemRule::GetOneComputerBySever(const QString& aSerialNumber) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_COMPUTERLIST WHERE F_SERIALNUMBER = ?"),
                         {Variant(NotNullText(aSerialNumber))}, {QStringLiteral("T_COMPUTERLIST")});
}

void srv::TSystemRule::UpdateVersion(const QString& aVersion) {
  TWriteTransaction tx(Db());
  Db().Exec(QStringLiteral("INSERT INTO T_PROGRAMVERSION (F_VERSION, F_USERNAME, F_DATETIME) VALUES (?, ?, ?)"),
            {NotNullText(aVersion).left(100), NotNullText(Context().user).left(50), ServerNowValue(Db())});
  tx.Commit();
}

// This program's version as four numbers ("1.2.0" gives "1.2.0.0").
QString srv::TSystemRule::GetServeVersion() {
  QStringList parts = QStringLiteral(WEXO_VERSION).split(u'.');
  QStringList out;
  for (const QString& p : parts) {
    bool ok = false;
    const int n = p.trimmed().toInt(&ok);
    out << QString::number(ok && n >= 0 ? n : 0);
    if (out.size() == 4) break;
  }
  while (out.size() < 4) out << QStringLiteral("0");
  return out.join(u'.');
}

QString srv::TSystemRule::GetCurMonthByShopId(const QString& aShopId) { return Goods::CurrentStockMonth(Db(), aShopId); }
QString srv::TSystemRule::GetCurMonth() { return Goods::CurrentStockMonth(Db(), QString()); }

// ---- TMonthRule -------------------------------------------------------

QString srv::TMonthRule::GetCurMonth(const QString& aShopID) { return Goods::CurrentStockMonth(Db(), aShopID); }

// ---- TShopGroupRule ---------------------------------------------------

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

// ---- TFingerPlateRule -------------------------------------------------

// The operator fingerprints of the kinds asked (one, or a quoted comma
// list; only the two kinds a workstation matches itself) of one shop and of
// no shop. Templates of other kinds, or of every shop, are not sent.
Variant srv::TFingerPlateRule::GetLocalAll(const QString& aType, const QString& aShopID) {
  static const QStringList matchedKinds{QStringLiteral("用户授权"), QStringLiteral("管理授权")};
  QStringList types;
  for (const QString& t : UnquotedList(aType))
    if (matchedKinds.contains(t)) types << t;
  std::vector<Variant> params;
  QString sql = QStringLiteral(
      "SELECT F_ID, F_TYPE, F_IDENTITYID, F_FINGER, F_FINGERPRINT, F_ADDTIME, F_SHOPID FROM T_FINGERPLATE WHERE ");
  const QString shop = aShopID.trimmed();
  sql += types.isEmpty() || shop.isEmpty() ? QStringLiteral("1 = 0")
                                           : InCondition(QStringLiteral("F_TYPE"), types, params);
  sql += QStringLiteral(" AND (F_SHOPID = ? OR F_SHOPID IS NULL OR F_SHOPID = '')");
  params.emplace_back(shop);
  sql += QStringLiteral(" ORDER BY F_ID");
  return Packets().Query(sql, params, {QStringLiteral("T_FINGERPLATE")});
}

// ---- TSupplementRule ------------------------------------------------

TDateTime srv::TSupplementRule::GetLastSupplementDateTime(const QString& aShopID) {
  return LatestTime(Db(), QStringLiteral("SELECT MAX(F_DATETIME) FROM T_SUPPLEMENT WHERE F_SHOPID = ?"), aShopID);
}

// ---- TDayLockRule -----------------------------------------------------
// Business days of a shop (T_DAYLOCK): closing one sets its end, marks it
// locked and, for the day in progress, opens the next day at that end.

namespace {

struct TDay {
  bool found = false;
  qlonglong autoID = 0;
  TDateTime start, end;
  bool hasEnd = false;
};

QVariant Time(TDatabase& db, TDateTime t) { return db.ToDb(Variant(t), TColumnKind::DateTime); }

std::vector<TDay> Days(TDatabase& db, const QString& shopID, bool locked) {
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_AUTOID, F_DAYSTARTDATETIME, F_DAYENDDATETIME FROM T_DAYLOCK "
                                       "WHERE F_SHOPID = ? AND COALESCE(F_ISLOCKED, 0) = ? ORDER BY F_DAYSTARTDATETIME"),
                        {shopID, locked ? 1 : 0});
  std::vector<TDay> days;
  while (q.next()) {
    const Variant s = db.FromDb(q.value(1), TColumnKind::DateTime);
    const Variant e = db.FromDb(q.value(2), TColumnKind::DateTime);
    if (s.isEmptyOrNull()) continue;
    TDay d;
    d.found = true;
    d.autoID = q.value(0).toLongLong();
    d.start = s.toDateTime();
    d.hasEnd = !e.isEmptyOrNull();
    if (d.hasEnd) d.end = e.toDateTime();
    days.push_back(d);
  }
  return days;
}

TDay FindDay(TDatabase& db, const QString& shopID, bool locked, TDateTime start) {
  for (const TDay& d : Days(db, shopID, locked))
    if (SameSecond(d.start, start)) return d;
  return TDay();
}

bool InLockedDay(TDatabase& db, const QString& shopID, const QString& timeSql, const QString& id) {
  const Variant t = db.FromDb(db.Scalar(timeSql, {NotNullText(id)}), TColumnKind::DateTime);
  if (t.isEmptyOrNull()) return false;
  const TDateTime when = t.toDateTime();
  for (const TDay& d : Days(db, NotNullText(shopID), true))
    if (d.hasEnd && !(when < d.start) && when < d.end) return true;
  return false;
}

}  // namespace

bool srv::TDayLockRule::LockData(const QString& aShopID, const QString& aStartTime, const QString& aEndTime,
                                 const QString& aUserID) {
  TDateTime start, end;
  if (aShopID.isEmpty() || !ParseTime(aStartTime, &start) || !ParseTime(aEndTime, &end) || !(start < end))
    return false;
  TWriteTransaction tx(Db());
  const TDay day = FindDay(Db(), aShopID, false, start);
  if (!day.found || (day.hasEnd && !SameSecond(day.end, end))) return false;
  Db().Exec(QStringLiteral("UPDATE T_DAYLOCK SET F_DAYENDDATETIME = ?, F_ISLOCKED = 1, F_USERNAME = ? WHERE F_AUTOID = ?"),
            {day.hasEnd ? Time(Db(), day.end) : Time(Db(), end), NotNullText(aUserID), day.autoID});
  if (!day.hasEnd) {
    const QVariant next = Db().Scalar(QStringLiteral("SELECT COALESCE(MAX(F_AUTOID), 0) + 1 FROM T_DAYLOCK"));
    Db().Exec(QStringLiteral(
                  "INSERT INTO T_DAYLOCK (F_AUTOID, F_DAYSTARTDATETIME, F_ISLOCKED, F_SHOPID) VALUES (?, ?, 0, ?)"),
              {next.toLongLong(), Time(Db(), end), aShopID});
  }
  tx.Commit();
  return true;
}

bool srv::TDayLockRule::UnlockData(const QString& aShopID, const QString& aStartTime, const QString& aEndTime,
                                   const QString& aUserID) {
  TDateTime start, end;
  if (aShopID.isEmpty() || !ParseTime(aStartTime, &start) || !ParseTime(aEndTime, &end)) return false;
  TWriteTransaction tx(Db());
  const TDay day = FindDay(Db(), aShopID, true, start);
  if (!day.found || !day.hasEnd || !SameSecond(day.end, end)) return false;
  Db().Exec(QStringLiteral("UPDATE T_DAYLOCK SET F_ISLOCKED = 0, F_USERNAME = ? WHERE F_AUTOID = ?"),
            {NotNullText(aUserID), day.autoID});
  tx.Commit();
  return true;
}

bool srv::TDayLockRule::GetCheckoutIdIsLock(const QString& aShopID, const QString& aCheckoutId) {
  return InLockedDay(Db(), aShopID, QStringLiteral("SELECT F_CHECKOUTDATETIME FROM T_CHECKOUT WHERE F_ID = ?"),
                     aCheckoutId);
}

bool srv::TDayLockRule::GetSupplentIdIsLock(const QString& aShopID, const QString& aSupplentId) {
  return InLockedDay(Db(), aShopID, QStringLiteral("SELECT F_DATETIME FROM T_SUPPLEMENT WHERE F_ID = ?"), aSupplentId);
}

// ---- TAutoUpdateParametersRule ----------------------------------------
// The programs of a shop that reload base data and parameters on "2".

// Marks every program of the shop as to update under a new update value
// and calls every workstation back with "2".
bool srv::TAutoUpdateParametersRule::SetUpdateParameter(const QString& aShopID) {
  const QString value = ServerNow().FormatDateTime(QStringLiteral("yyyymmddhhnnsszzz"));
  {
    TWriteTransaction tx(Db());
    Db().Exec(QStringLiteral("UPDATE T_AUTOUPDATEPARAMETER SET F_IsUpdate = 0, F_VALUE = ? WHERE F_SHOPID = ?"),
              {value, NotNullText(aShopID)});
    tx.Commit();
  }
  BroadcastToChannel(QStringLiteral("2"));
  return true;
}

// Records that the program has (or has not) updated, with the time; a
// program seen for the first time gets a row.
QString srv::TAutoUpdateParametersRule::SetParameterIsUpdate(const QString& aShopID, const QString& aProjectName,
                                                             bool aIsUpdate) {
  const QString project = aProjectName.trimmed();
  if (project.isEmpty()) return QStringLiteral("程序名称不能为空!");
  const QString shop = NotNullText(aShopID);
  TWriteTransaction tx(Db());
  const QVariant last =
      Db().Scalar(QStringLiteral("SELECT MAX(F_VALUE) FROM T_AUTOUPDATEPARAMETER WHERE F_SHOPID = ?"), {shop});
  Db().Exec(QStringLiteral("INSERT INTO T_AUTOUPDATEPARAMETER (F_LASTTIME, F_PROJECTNAME, F_SHOPID, F_VALUE, F_IsUpdate) "
                           "VALUES (?, ?, ?, ?, ?) ON CONFLICT (F_SHOPID, F_PROJECTNAME) DO UPDATE SET "
                           "F_LASTTIME = excluded.F_LASTTIME, F_IsUpdate = excluded.F_IsUpdate"),
            {ServerNowValue(Db()), project.left(50), shop, last.isNull() ? QStringLiteral("") : last.toString(),
             aIsUpdate ? 1 : 0});
  tx.Commit();
  return QStringLiteral("更新成功!");
}

Variant srv::TAutoUpdateParametersRule::GetParameterUpdateData(const QString& aShopID) {
  return Packets().Query(QStringLiteral("SELECT F_AUTOID, F_LASTTIME, F_PROJECTNAME, F_SHOPID, F_VALUE, F_IsUpdate "
                                        "FROM T_AUTOUPDATEPARAMETER WHERE F_SHOPID = ? ORDER BY F_AUTOID"),
                         {Variant(NotNullText(aShopID))}, {QStringLiteral("T_AUTOUPDATEPARAMETER")});
}
