// What a workstation asks at start-up and from its main window: its entry
// in the computer list, the server's time and version, the shop's month
// and group, the operator fingerprints, the last checkout and recharge
// times, closing and reopening business days, and the parameter broadcast
// with the update state of the shop's running programs.
#include <QSqlQuery>
#include <QStringList>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rule_registry.h"
#include "appserver/rules/rule_groups.h"
#include "appserver/rules/server_now.h"

namespace {

QString ServerMonthText(TDateTime t) { return t.FormatDateTime(QStringLiteral("yyyy-mm")); }

// The first column of the first row; a null QVariant when there is none.
QVariant Scalar(TDatabase& db, const QString& sql, const std::vector<QVariant>& params) {
  QSqlQuery q = db.Prepare(sql);
  for (const QVariant& p : params) q.addBindValue(p);
  TDatabase::Exec(q);
  return q.next() ? q.value(0) : QVariant();
}

QString Quoted(const QString& id) { return u'\'' + QString(id).replace(u'\'', QStringLiteral("''")) + u'\''; }

// Times as the callers send them, to the second.
bool ParseTime(const QString& text, TDateTime* out) { return TDateTime::TryStrToDateTime(text.trimmed(), out); }
bool SameSecond(TDateTime a, TDateTime b) { return TDateTime::SecondsBetween(a, b) == 0; }

class TSystemStartRule : public TServerRule {
 public:
  using TServerRule::TServerRule;

  QString SynchDateTime() { return ServerNowText(); }
  TDateTime GetServerDateTime() { return ServerNow(); }

  QString GetShopIDFromComputerList(const QString& aSerialNumber) {
    return ComputerValue(u"F_SHOPID", aSerialNumber);
  }
  QString GetOperationsValueFromComputerList(const QString& aSerialNumber) {
    return ComputerValue(u"F_OPERATIONSVALUE", aSerialNumber);
  }
  Variant GetOneComputerBySever(const QString& aSerialNumber) {
    return Packets().Query(QStringLiteral("SELECT * FROM T_COMPUTERLIST WHERE F_SERIALNUMBER = ?"),
                           {Variant(NotNullText(aSerialNumber))}, {QStringLiteral("T_COMPUTERLIST")});
  }

  void UpdateVersion(const QString& aVersion) {
    TWriteTransaction tx(Db());
    QSqlQuery q = Db().Prepare(
        QStringLiteral("INSERT INTO T_PROGRAMVERSION (F_VERSION, F_USERNAME, F_DATETIME) VALUES (?, ?, ?)"));
    q.addBindValue(NotNullText(aVersion).left(100));
    q.addBindValue(NotNullText(Context().user).left(50));
    q.addBindValue(ServerNowValue(Db()));
    TDatabase::Exec(q);
    tx.Commit();
  }

  // This program's version as four numbers ("1.2.0" gives "1.2.0.0").
  QString GetServeVersion() {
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

  QString GetCurMonthByShopId(const QString& aShopId) { return CurrentMonth(Db(), aShopId); }
  QString GetCurMonth() { return CurrentMonth(Db(), QString()); }

  // The earliest month of the shop not closed; after the last closed month
  // the one that follows it; without months the server's calendar month.
  // An empty shop id looks at the months of every shop.
  static QString CurrentMonth(TDatabase& db, const QString& shopID) {
    const QString shop = NotNullText(shopID);
    const QVariant open = Scalar(db, QStringLiteral("SELECT MIN(F_NAME) FROM T_MONTH WHERE (? = '' OR F_SHOPID = ?) "
                                                    "AND COALESCE(F_ISFINISHED, 0) = 0"),
                                 {shop, shop});
    if (!open.isNull() && !open.toString().isEmpty()) return open.toString();
    const QVariant closed =
        Scalar(db, QStringLiteral("SELECT MAX(F_NAME) FROM T_MONTH WHERE (? = '' OR F_SHOPID = ?) AND F_ISFINISHED = 1"),
               {shop, shop});
    TDateTime first;
    if (!closed.isNull() && TDateTime::TryStrToDate(closed.toString() + QStringLiteral("-01"), &first))
      return ServerMonthText(first.IncMonth(1));
    return ServerMonthText(ServerNow());
  }

 private:
  // column is one of the fixed columns of the list.
  QString ComputerValue(const char16_t* column, const QString& serial) {
    const QVariant v = Scalar(
        Db(), QStringLiteral("SELECT %1 FROM T_COMPUTERLIST WHERE F_SERIALNUMBER = ?").arg(QString::fromUtf16(column)),
        {NotNullText(serial)});
    return v.isNull() ? QStringLiteral("") : v.toString();
  }
};

class TMonthStartRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  QString GetCurMonth(const QString& aShopID) { return TSystemStartRule::CurrentMonth(Db(), aShopID); }
};

class TShopGroupListRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  // The quoted list of the shops of every group the shop belongs to; the
  // shop alone when it is in no group; every shop for an empty id.
  void GetShopList(const QString& aShopID, QString& oShopList) {
    const QString shop = aShopID.trimmed();
    QSqlQuery q = Db().Prepare(
        shop.isEmpty()
            ? QStringLiteral("SELECT F_ID FROM T_SHOP WHERE ? = '' ORDER BY F_ID")
            : QStringLiteral("SELECT DISTINCT d.F_SHOPID FROM T_SHOPGROUPDETAIL d WHERE d.F_SHOPGROUPAUTOID IN "
                             "(SELECT g.F_SHOPGROUPAUTOID FROM T_SHOPGROUPDETAIL g WHERE g.F_SHOPID = ?) "
                             "ORDER BY d.F_SHOPID"));
    q.addBindValue(shop);
    TDatabase::Exec(q);
    QStringList list;
    while (q.next()) list << Quoted(q.value(0).toString());
    if (list.isEmpty() && !shop.isEmpty()) list << Quoted(shop);
    oShopList = list.join(u',');
  }
};

class TFingerPlateLocalRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  // The operator fingerprints of the kinds asked (one, or a quoted comma
  // list; only the two kinds a workstation matches itself) of one shop and
  // of no shop. Templates of other kinds, or of every shop, are not sent.
  Variant GetLocalAll(const QString& aType, const QString& aShopID) {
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
};

// The latest time of a shop in a table; day 0 (1899-12-30) when there is
// none, which never lies ahead of a local clock.
TDateTime LatestTime(TDatabase& db, const QString& sql, const QString& shopID) {
  const Variant v = db.FromDb(Scalar(db, sql, {NotNullText(shopID)}), TColumnKind::DateTime);
  return v.isEmptyOrNull() ? TDateTime(0) : v.toDateTime();
}

class TCheckOutTimeRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  TDateTime GetLastCheckOutDateTime(const QString& aShopID) {
    return LatestTime(Db(), QStringLiteral("SELECT MAX(F_CHECKOUTDATETIME) FROM T_CHECKOUT WHERE F_SHOPID = ?"),
                      aShopID);
  }
};

class TSupplementTimeRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  TDateTime GetLastSupplementDateTime(const QString& aShopID) {
    return LatestTime(Db(), QStringLiteral("SELECT MAX(F_DATETIME) FROM T_SUPPLEMENT WHERE F_SHOPID = ?"), aShopID);
  }
};

// Business days of a shop (T_DAYLOCK): closing one sets its end, marks it
// locked and, for the day in progress, opens the next day at that end.
class TDayLockWriteRule : public TServerRule {
 public:
  using TServerRule::TServerRule;

  bool LockData(const QString& aShopID, const QString& aStartTime, const QString& aEndTime, const QString& aUserID) {
    TDateTime start, end;
    if (aShopID.isEmpty() || !ParseTime(aStartTime, &start) || !ParseTime(aEndTime, &end) || !(start < end))
      return false;
    TWriteTransaction tx(Db());
    const TDay day = FindDay(aShopID, false, start);
    if (!day.found || (day.hasEnd && !SameSecond(day.end, end))) return false;
    QSqlQuery u = Db().Prepare(QStringLiteral(
        "UPDATE T_DAYLOCK SET F_DAYENDDATETIME = ?, F_ISLOCKED = 1, F_USERNAME = ? WHERE F_AUTOID = ?"));
    u.addBindValue(day.hasEnd ? Time(day.end) : Time(end));
    u.addBindValue(NotNullText(aUserID));
    u.addBindValue(day.autoID);
    TDatabase::Exec(u);
    if (!day.hasEnd) {
      const QVariant next = Scalar(Db(), QStringLiteral("SELECT COALESCE(MAX(F_AUTOID), 0) + 1 FROM T_DAYLOCK"), {});
      QSqlQuery i = Db().Prepare(QStringLiteral(
          "INSERT INTO T_DAYLOCK (F_AUTOID, F_DAYSTARTDATETIME, F_ISLOCKED, F_SHOPID) VALUES (?, ?, 0, ?)"));
      i.addBindValue(next.toLongLong());
      i.addBindValue(Time(end));
      i.addBindValue(aShopID);
      TDatabase::Exec(i);
    }
    tx.Commit();
    return true;
  }

  bool UnlockData(const QString& aShopID, const QString& aStartTime, const QString& aEndTime, const QString& aUserID) {
    TDateTime start, end;
    if (aShopID.isEmpty() || !ParseTime(aStartTime, &start) || !ParseTime(aEndTime, &end)) return false;
    TWriteTransaction tx(Db());
    const TDay day = FindDay(aShopID, true, start);
    if (!day.found || !day.hasEnd || !SameSecond(day.end, end)) return false;
    QSqlQuery u = Db().Prepare(QStringLiteral("UPDATE T_DAYLOCK SET F_ISLOCKED = 0, F_USERNAME = ? WHERE F_AUTOID = ?"));
    u.addBindValue(NotNullText(aUserID));
    u.addBindValue(day.autoID);
    TDatabase::Exec(u);
    tx.Commit();
    return true;
  }

  bool GetCheckoutIdIsLock(const QString& aShopID, const QString& aCheckoutId) {
    return InLockedDay(aShopID, QStringLiteral("SELECT F_CHECKOUTDATETIME FROM T_CHECKOUT WHERE F_ID = ?"), aCheckoutId);
  }
  bool GetSupplentIdIsLock(const QString& aShopID, const QString& aSupplentId) {
    return InLockedDay(aShopID, QStringLiteral("SELECT F_DATETIME FROM T_SUPPLEMENT WHERE F_ID = ?"), aSupplentId);
  }

 private:
  struct TDay {
    bool found = false;
    qlonglong autoID = 0;
    TDateTime start, end;
    bool hasEnd = false;
  };

  QVariant Time(TDateTime t) { return Db().ToDb(Variant(t), TColumnKind::DateTime); }

  std::vector<TDay> Days(const QString& shopID, bool locked) {
    QSqlQuery q = Db().Prepare(QStringLiteral(
        "SELECT F_AUTOID, F_DAYSTARTDATETIME, F_DAYENDDATETIME FROM T_DAYLOCK WHERE F_SHOPID = ? "
        "AND COALESCE(F_ISLOCKED, 0) = ? ORDER BY F_DAYSTARTDATETIME"));
    q.addBindValue(shopID);
    q.addBindValue(locked ? 1 : 0);
    TDatabase::Exec(q);
    std::vector<TDay> days;
    while (q.next()) {
      const Variant s = Db().FromDb(q.value(1), TColumnKind::DateTime);
      const Variant e = Db().FromDb(q.value(2), TColumnKind::DateTime);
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

  TDay FindDay(const QString& shopID, bool locked, TDateTime start) {
    for (const TDay& d : Days(shopID, locked))
      if (SameSecond(d.start, start)) return d;
    return TDay();
  }

  bool InLockedDay(const QString& shopID, const QString& timeSql, const QString& id) {
    const Variant t = Db().FromDb(Scalar(Db(), timeSql, {NotNullText(id)}), TColumnKind::DateTime);
    if (t.isEmptyOrNull()) return false;
    const TDateTime when = t.toDateTime();
    for (const TDay& d : Days(NotNullText(shopID), true))
      if (d.hasEnd && !(when < d.start) && when < d.end) return true;
    return false;
  }
};

// The programs of a shop that reload base data and parameters on "2".
class TAutoUpdateParametersStartRule : public TServerRule {
 public:
  using TServerRule::TServerRule;

  // Marks every program of the shop as to update under a new update value
  // and calls every workstation back with "2".
  bool SetUpdateParameter(const QString& aShopID) {
    const QString value = ServerNow().FormatDateTime(QStringLiteral("yyyymmddhhnnsszzz"));
    {
      TWriteTransaction tx(Db());
      QSqlQuery q = Db().Prepare(
          QStringLiteral("UPDATE T_AUTOUPDATEPARAMETER SET F_IsUpdate = 0, F_VALUE = ? WHERE F_SHOPID = ?"));
      q.addBindValue(value);
      q.addBindValue(NotNullText(aShopID));
      TDatabase::Exec(q);
      tx.Commit();
    }
    BroadcastToChannel(QStringLiteral("2"));
    return true;
  }

  // Records that the program has (or has not) updated, with the time; a
  // program seen for the first time gets a row.
  QString SetParameterIsUpdate(const QString& aShopID, const QString& aProjectName, bool aIsUpdate) {
    const QString project = aProjectName.trimmed();
    if (project.isEmpty()) return QStringLiteral("程序名称不能为空!");
    const QString shop = NotNullText(aShopID);
    TWriteTransaction tx(Db());
    const QVariant last = Scalar(
        Db(), QStringLiteral("SELECT MAX(F_VALUE) FROM T_AUTOUPDATEPARAMETER WHERE F_SHOPID = ?"), {shop});
    QSqlQuery q = Db().Prepare(QStringLiteral(
        "INSERT INTO T_AUTOUPDATEPARAMETER (F_LASTTIME, F_PROJECTNAME, F_SHOPID, F_VALUE, F_IsUpdate) "
        "VALUES (?, ?, ?, ?, ?) ON CONFLICT (F_SHOPID, F_PROJECTNAME) DO UPDATE SET "
        "F_LASTTIME = excluded.F_LASTTIME, F_IsUpdate = excluded.F_IsUpdate"));
    q.addBindValue(ServerNowValue(Db()));
    q.addBindValue(project.left(50));
    q.addBindValue(shop);
    q.addBindValue(last.isNull() ? QStringLiteral("") : last.toString());
    q.addBindValue(aIsUpdate ? 1 : 0);
    TDatabase::Exec(q);
    tx.Commit();
    return QStringLiteral("更新成功!");
  }

  Variant GetParameterUpdateData(const QString& aShopID) {
    return Packets().Query(QStringLiteral("SELECT F_AUTOID, F_LASTTIME, F_PROJECTNAME, F_SHOPID, F_VALUE, F_IsUpdate "
                                          "FROM T_AUTOUPDATEPARAMETER WHERE F_SHOPID = ? ORDER BY F_AUTOID"),
                           {Variant(NotNullText(aShopID))}, {QStringLiteral("T_AUTOUPDATEPARAMETER")});
  }
};

}  // namespace

void RegisterStartupRules(TRuleRegistry& r) {
  r.Class<TSystemStartRule>(QStringLiteral("TSystemRule"))
      .Method(u"SynchDateTime", &TSystemStartRule::SynchDateTime)
      .Method(u"GetServerDateTime", &TSystemStartRule::GetServerDateTime)
      .Method(u"GetShopIDFromComputerList", &TSystemStartRule::GetShopIDFromComputerList)
      .Method(u"GetOperationsValueFromComputerList", &TSystemStartRule::GetOperationsValueFromComputerList)
      .Method(u"GetOneComputerBySever", &TSystemStartRule::GetOneComputerBySever)
      .Method(u"UpdateVersion", &TSystemStartRule::UpdateVersion)
      .Method(u"GetServeVersion", &TSystemStartRule::GetServeVersion)
      .Method(u"GetCurMonthByShopId", &TSystemStartRule::GetCurMonthByShopId)
      .Method(u"GetCurMonth", &TSystemStartRule::GetCurMonth);
  r.Class<TMonthStartRule>(QStringLiteral("TMonthRule")).Method(u"GetCurMonth", &TMonthStartRule::GetCurMonth);
  r.Class<TShopGroupListRule>(QStringLiteral("TShopGroupRule"))
      .Method(u"GetShopList", &TShopGroupListRule::GetShopList);
  r.Class<TFingerPlateLocalRule>(QStringLiteral("TFingerPlateRule"))
      .Method(u"GetLocalAll", &TFingerPlateLocalRule::GetLocalAll);
  r.Class<TCheckOutTimeRule>(QStringLiteral("TCheckOutRule"))
      .Method(u"GetLastCheckOutDateTime", &TCheckOutTimeRule::GetLastCheckOutDateTime);
  r.Class<TSupplementTimeRule>(QStringLiteral("TSupplementRule"))
      .Method(u"GetLastSupplementDateTime", &TSupplementTimeRule::GetLastSupplementDateTime);
  r.Class<TDayLockWriteRule>(QStringLiteral("TDayLockRule"))
      .Method(u"LockData", &TDayLockWriteRule::LockData)
      .Method(u"UnlockData", &TDayLockWriteRule::UnlockData)
      .Method(u"GetCheckoutIdIsLock", &TDayLockWriteRule::GetCheckoutIdIsLock)
      .Method(u"GetSupplentIdIsLock", &TDayLockWriteRule::GetSupplentIdIsLock);
  r.Class<TAutoUpdateParametersStartRule>(QStringLiteral("TAutoUpdateParametersRule"))
      .Method(u"SetUpdateParameter", &TAutoUpdateParametersStartRule::SetUpdateParameter)
      .Method(u"SetParameterIsUpdate", &TAutoUpdateParametersStartRule::SetParameterIsUpdate)
      .Method(u"GetParameterUpdateData", &TAutoUpdateParametersStartRule::GetParameterUpdateData);
}
