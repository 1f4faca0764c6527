// The rotation queue's periodic updates that the workstation's background
// jobs call: overtime, the places of each queue, off duty and reserved.
#include <QRegularExpression>
#include <QSqlQuery>
#include <stdexcept>

#include "appserver/database.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/rotation/worker_states.h"
#include "appserver/rules/server_now.h"
#include "srv/staff/worker_queue_rule.h"

// Serving technicians whose service should have ended are overtime.
bool srv::TWorkerQueueRule::UpdateWorkerOverTimeByStartDateTime(const QString& aShopID) {
  return ChangedRows(Db(),
                QStringLiteral("UPDATE T_WORKERQUEUE SET F_ISOVERTIME = 1 WHERE F_SHOPID = ? AND F_STATE = 1 "
                               "AND F_ENDDATETIME IS NOT NULL AND F_ENDDATETIME < ? AND COALESCE(F_ISOVERTIME, 0) = 0"),
                {aShopID, ServerNowValue(Db())}) > 0;
}

// Closes the gaps of each job title's queue: places 1, 2, 3 ... in the
// present order. True when a place changed.
bool srv::TWorkerQueueRule::UpdateWorkerQueue(const QString& aShopID) {
  TWriteTransaction tx(Db());
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_ID, F_HEADSHIPID, F_INDEX FROM T_WORKERQUEUE WHERE F_SHOPID = ? "
                                         "ORDER BY F_HEADSHIPID, F_INDEX, F_ID"),
                          {aShopID});
  struct TPlace {
    QString id;
    int index;
  };
  std::vector<TPlace> changes;
  QString headship;
  int next = 0;
  bool first = true;
  while (q.next()) {
    const QString h = q.value(1).toString();
    if (first || h != headship) next = 0;
    first = false;
    headship = h;
    ++next;
    if (q.value(2).isNull() || q.value(2).toInt() != next) changes.push_back({q.value(0).toString(), next});
  }
  q.finish();
  QSqlQuery u = Db().Prepare(QStringLiteral("UPDATE T_WORKERQUEUE SET F_INDEX = ? WHERE F_ID = ?"));
  for (const TPlace& p : changes) {
    u.addBindValue(p.index);
    u.addBindValue(p.id);
    TDatabase::Exec(u);
  }
  tx.Commit();
  return !changes.empty();
}

// Waiting technicians whose shift has ended by aCurTime go off duty; the
// reserved state follows the shop's reservations.
bool srv::TWorkerQueueRule::UpdateWorkerByDate(const QString& aCurTime, const QString& aShopId) {
  static const QRegularExpression time(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$"));
  if (!time.match(aCurTime).hasMatch()) throw std::runtime_error(("时间格式错误: " + aCurTime).toStdString());
  const bool offDuty = ChangedRows(Db(),
                              QStringLiteral("UPDATE T_WORKERQUEUE SET F_STATE = 3 WHERE F_SHOPID = ? AND F_STATE = 0 "
                                             "AND F_OFFDUTYTIME IS NOT NULL AND F_OFFDUTYTIME <> '' AND F_OFFDUTYTIME <= ?"),
                              {aShopId, aCurTime}) > 0;
  const bool reserved = SettleReservedWorkers(Db(), aShopId, aCurTime) > 0;
  return offDuty || reserved;
}
