// What a workstation asks at start-up and from its main window: its entry
// in the computer list, the server's time and version, the shop's month,
// and the parameter broadcast with the update state of the shop's running
// programs. The business days, shop groups and operator fingerprints are
// the foundation's; the last recharge time is the stored-value folder's.
#include <QSqlQuery>
#include <QStringList>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/goods/stock_booking.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "srv/members/auto_update_parameters_rule.h"
#include "srv/members/system_rule.h"

namespace {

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

// Statement text from a workstation is refused.
int srv::TSystemRule::ExecSQLByRUR(const QString&, const QString&, const QString&) { return -1; }
int srv::TSystemRule::ExecSQLByZPM(const QString&, const QString&, const QString&) { return -1; }

// This server keeps no link to a middleware.
bool srv::TSystemRule::CheckConnectToMiddleWare() { return false; }

Variant srv::TSystemRule::GetOperations() {
  return PlainRead(Packets(), u"SELECT * FROM T_OPERATIONS ORDER BY F_ID", u"T_OPERATIONS");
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
