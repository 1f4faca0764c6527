// The server-held parameters: the system parameters of the installation
// (TSystemParametersRule, table T_SYSTEMPARAMETER) and the parameters of
// each shop (TWorkerQueueParameterRule, T_WORKERQUEUEPARAMETER, made from
// the defaults in T_WORKERQUEUEPARAMETERDEFAULT). One row per parameter,
// the value as text. A successful save calls every workstation back with
// "2", so that they reload base data and parameters.
#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/foundation/parameter_rules.h"
#include "srv/members/system_parameters_rule.h"
#include "srv/staff/worker_queue_parameter_rule.h"

namespace {

const QString SystemTable = QStringLiteral("T_SYSTEMPARAMETER");
const QString ShopTable = QStringLiteral("T_WORKERQUEUEPARAMETER");

bool Refuse(QString& oMessage, const QString& text) {
  oMessage = text;
  return false;
}

// column is one of the fixed state columns.
QString StateValue(TDatabase& db, const QString& aShopID, const char16_t* column) {
  const QVariant v = db.Scalar(
      QStringLiteral("SELECT %1 FROM T_SHOPPARAMETERSTATE WHERE F_SHOPID = ?").arg(QString::fromUtf16(column)),
      {NotNullText(aShopID)});
  return NotNullText(v.toString());
}

}  // namespace

// ---- TSystemParametersRule ----------------------------------------------

Variant srv::TSystemParametersRule::GetAll(bool) {
  TPacketService::TQueryOptions o;
  o.keyTable = SystemTable;
  return Packets().Query(
      QStringLiteral("SELECT F_ID, F_VALUE, F_REMARK, F_TYPE, F_VERSION, F_ADDDATE FROM T_SYSTEMPARAMETER ORDER BY F_ID"),
      {}, o);
}

// One row per group; rows without a group give one empty F_TYPE.
Variant srv::TSystemParametersRule::GetType() {
  return Packets().Query(QStringLiteral(
      "SELECT DISTINCT COALESCE(F_TYPE, '') AS F_TYPE FROM T_SYSTEMPARAMETER ORDER BY F_TYPE"));
}

const TDeltaTables SystemParametersRuleSaveDeltaTables({u"TSystemParametersRule.Save"},
                                                       {u"T_SYSTEMPARAMETER"});

void srv::TSystemParametersRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(SystemTable, aDelta, oErrorCount, oMessage);
  if (oErrorCount == 0 && !aDelta.isEmptyOrNull()) BroadcastToChannel(QStringLiteral("2"));
}

// ---- TWorkerQueueParameterRule ------------------------------------------

Variant srv::TWorkerQueueParameterRule::GetByShopID(const QString& aShopID) {
  TPacketService::TQueryOptions o;
  o.keyTable = ShopTable;
  return Packets().Query(QStringLiteral("SELECT F_ID, F_VALUE, F_REMARK, F_SHOPID, F_ISHIDE, F_TYPE, F_VERSION, "
                                        "F_ADDDATE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = ? ORDER BY F_ID"),
                         {Variant(NotNullText(aShopID))}, o);
}

const TDeltaTables WorkerQueueParameterRuleSaveDeltaTables({u"TWorkerQueueParameterRule.Save"},
                                                           {u"T_WORKERQUEUEPARAMETER"});

void srv::TWorkerQueueParameterRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(ShopTable, aDelta, oErrorCount, oMessage);
  if (oErrorCount == 0 && !aDelta.isEmptyOrNull()) BroadcastToChannel(QStringLiteral("2"));
}

// Gives the shop every default parameter it does not have yet; values
// already there stay as they are. Nothing for an empty shop id.
void srv::TWorkerQueueParameterRule::InitWorkerQueueByShopID(const QString& aShopID) {
  if (aShopID.isEmpty()) return;
  TWriteTransaction tx(Db());
  AddDefaultShopParameters(Db(), aShopID);
  tx.Commit();
}

// The categories other than "其它" (rows without one fall under it).
Variant srv::TWorkerQueueParameterRule::GetType() {
  return Packets().Query(QStringLiteral(
      "SELECT F_TYPE FROM T_WORKERQUEUEPARAMETER WHERE F_TYPE IS NOT NULL AND F_TYPE <> '' AND F_TYPE <> ? "
      "UNION SELECT F_TYPE FROM T_WORKERQUEUEPARAMETERDEFAULT WHERE F_TYPE IS NOT NULL AND F_TYPE <> '' "
      "AND F_TYPE <> ? ORDER BY F_TYPE"),
      {Variant(QStringLiteral("其它")), Variant(QStringLiteral("其它"))});
}

// Sets one parameter of one shop. A parameter the shop does not have yet
// is created from its default with the new value; an id that is not a
// parameter changes nothing and answers false.
bool srv::TWorkerQueueParameterRule::UpdateValueByID(const QString& aID, const QString& aValue,
                                                     const QString& aShopID) {
  if (aID.isEmpty() || aShopID.isEmpty()) return false;
  TWriteTransaction tx(Db());
  if (Db().Exec(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = ? WHERE F_ID = ? AND F_SHOPID = ?"),
                {NotNullText(aValue), aID, aShopID})
          .numRowsAffected() > 0) {
    tx.Commit();
    return true;
  }
  const bool done =
      Db().Exec(QStringLiteral(
                    "INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE, F_REMARK, F_ISHIDE, F_TYPE, "
                    "F_VERSION, F_ADDDATE) SELECT F_ID, ?, ?, F_REMARK, F_ISHIDE, F_TYPE, F_VERSION, F_ADDDATE "
                    "FROM T_WORKERQUEUEPARAMETERDEFAULT WHERE F_ID = ?"),
                {aShopID, NotNullText(aValue), aID})
          .numRowsAffected() > 0;
  tx.Commit();
  return done;
}

// The time the shop's local data was last synchronised, as it was
// recorded ("yyyy-MM-dd HH:mm:ss"); empty when never.
QString srv::TWorkerQueueParameterRule::GetLastSynDateTime(const QString& aShopID) {
  return StateValue(Db(), aShopID, u"F_LASTSYNDATETIME");
}

// A new restart value for the shop's workstations, kept for the shop.
QString srv::TWorkerQueueParameterRule::SaveRebootValue(const QString& aShopID) {
  if (aShopID.isEmpty()) return QString();
  const QString value = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
  TWriteTransaction tx(Db());
  Db().Exec(QStringLiteral("INSERT INTO T_SHOPPARAMETERSTATE (F_SHOPID, F_REBOOTVALUE) VALUES (?, ?) "
                           "ON CONFLICT (F_SHOPID) DO UPDATE SET F_REBOOTVALUE = excluded.F_REBOOTVALUE"),
            {aShopID, value});
  tx.Commit();
  return value;
}

QString srv::TWorkerQueueParameterRule::GetRebootValue(const QString& aShopID) {
  return StateValue(Db(), aShopID, u"F_REBOOTVALUE");
}

// Copies every parameter of the source shop over the target shop's
// (values, remarks, categories, hidden marks); the target's parameters
// that the source lacks stay. oMessage lists what changed.
bool srv::TWorkerQueueParameterRule::CopyParameterBetweenShops(const QString& pvFromShop, const QString& pvToShop,
                                                               QString& oMessage) {
  if (pvFromShop.isEmpty()) return Refuse(oMessage, QStringLiteral("选择要复制的店号"));
  if (pvToShop.isEmpty()) return Refuse(oMessage, QStringLiteral("选择要目标店号"));
  if (pvFromShop == pvToShop) return Refuse(oMessage, QStringLiteral("复制的店号和目标的店号不能相同！"));
  TWriteTransaction tx(Db());
  QSqlQuery s = Db().Exec(QStringLiteral(
      "SELECT s.F_ID, s.F_VALUE, t.F_ID, t.F_VALUE FROM T_WORKERQUEUEPARAMETER s LEFT JOIN T_WORKERQUEUEPARAMETER t "
      "ON t.F_ID = s.F_ID AND t.F_SHOPID = ? WHERE s.F_SHOPID = ? ORDER BY s.F_ID"),
      {pvToShop, pvFromShop});
  QStringList lines;
  int total = 0, added = 0, changed = 0;
  while (s.next()) {
    ++total;
    const QString id = s.value(0).toString();
    const QString value = s.value(1).toString();
    if (s.value(2).isNull()) {
      ++added;
      lines << QStringLiteral("新增 %1 = %2").arg(id, value);
    } else if (s.value(3).toString() != value) {
      ++changed;
      lines << QStringLiteral("修改 %1: %2 -> %3").arg(id, s.value(3).toString(), value);
    }
  }
  s.finish();
  if (total == 0) return Refuse(oMessage, QStringLiteral("【店号:%1】没有店内参数").arg(pvFromShop));
  Db().Exec(QStringLiteral(
      "INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE, F_REMARK, F_ISHIDE, F_TYPE, F_VERSION, "
      "F_ADDDATE) SELECT F_ID, ?, F_VALUE, F_REMARK, F_ISHIDE, F_TYPE, F_VERSION, F_ADDDATE "
      "FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = ? ON CONFLICT (F_ID, F_SHOPID) DO UPDATE SET "
      "F_VALUE = excluded.F_VALUE, F_REMARK = excluded.F_REMARK, F_ISHIDE = excluded.F_ISHIDE, "
      "F_TYPE = excluded.F_TYPE, F_VERSION = excluded.F_VERSION, F_ADDDATE = excluded.F_ADDDATE"),
      {pvToShop, pvFromShop});
  tx.Commit();
  lines.prepend(QStringLiteral("【店号:%1】参数复制到【店号:%2】: 共%3个参数, 新增%4个, 修改%5个")
                    .arg(pvFromShop, pvToShop)
                    .arg(total)
                    .arg(added)
                    .arg(changed));
  oMessage = lines.join(QStringLiteral("\r\n"));
  return true;
}

void AddDefaultShopParameters(TDatabase& db, const QString& shopID) {
  db.Exec(QStringLiteral(
      "INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE, F_REMARK, F_ISHIDE, F_TYPE, F_VERSION, "
      "F_ADDDATE) SELECT d.F_ID, ?, d.F_VALUE, d.F_REMARK, d.F_ISHIDE, d.F_TYPE, d.F_VERSION, d.F_ADDDATE "
      "FROM T_WORKERQUEUEPARAMETERDEFAULT d WHERE NOT EXISTS (SELECT 1 FROM T_WORKERQUEUEPARAMETER p "
      "WHERE p.F_SHOPID = ? AND p.F_ID = d.F_ID) ON CONFLICT (F_ID, F_SHOPID) DO NOTHING"),
      {shopID, shopID});
}
