// The background service's technician reads and the automatic change of
// technicians who were sent to a room and did not start in time: the
// dispatched, not started technicians, the started ones, those past their
// waiting time and their replacement by the next free technician of the
// same job title, in one transaction.
#include <QSqlQuery>
#include <set>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/roomboard/room_board_rules.h"
#include "appserver/rules/rotation/worker_states.h"
#include "appserver/rules/server_now.h"
#include "srv/staff/worker_queue_rule.h"

namespace {

// The shop's dispatched technicians whose line has not started, on open
// bills; sex wishes ("随意", ...) are no technician and stay out.
const QString NotStartedSelect = QStringLiteral(
    "SELECT cw.F_ID, cw.F_WORKERID, r.F_ROOMID, r.F_HANDBRANDID, c.F_GOODSID, r.F_ID AS F_RECEIVEID, "
    "c.F_ID AS F_CONSUMEID, cw.F_HEADSHIPID, COALESCE(cw.F_ENTERDATETIME, c.F_ENTERDATETIME) AS F_WORKERENTERDATETIME, "
    "COALESCE(s.F_QUEUESTATE, CASE WHEN cw.F_ISNAMED = 1 THEN 3 ELSE 2 END) AS F_QUEUESTATE, "
    "COALESCE(s.F_TYPE, '正常') AS F_TYPE "
    "FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
    "LEFT JOIN T_WORKERQUEUESTATISTICS s ON s.F_CONSUMEWORKERID = cw.F_ID "
    "WHERE r.F_SHOPID = ? AND (r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '') AND c.F_STARTDATETIME IS NULL "
    "AND c.F_ENDDATETIME IS NULL AND cw.F_WORKERID IN (SELECT F_ARCHIVESID FROM T_WORKER) ");

// Technicians on a started, unfinished line of an open bill of the shop.
const QString StartedSelect = QStringLiteral(
    "SELECT DISTINCT cw.F_WORKERID FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
    "JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID WHERE r.F_SHOPID = ? AND (r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '') "
    "AND c.F_STARTDATETIME IS NOT NULL AND c.F_ENDDATETIME IS NULL AND cw.F_WORKERID IS NOT NULL");

// The waiting minutes of a job title: its own setting, else the shop's.
int WaitingMinutes(TDatabase& db, const QString& shop, const QString& headShip, int shopMinutes) {
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_TIME FROM T_WAITINGTIMEFORCHANGEWORKER WHERE F_SHOPID = ? AND F_HEADSHIPID = ?"),
                        {shop, headShip});
  if (q.next() && !q.value(0).isNull() && q.value(0).toInt() > 0) return q.value(0).toInt();
  return shopMinutes;
}

int ShopWaitingMinutes(TDatabase& db, const QString& shop) {
  bool ok = false;
  const int minutes = Reception::ShopParameter(db, shop, QStringLiteral("WaitingTimeForAutoChangedWorker")).toInt(&ok);
  return ok && minutes > 0 ? minutes : 6;
}

}  // namespace

Variant srv::TWorkerQueueRule::GetNotStartedWorker(const QString& aShopID) {
  return Packets().Query(NotStartedSelect + QStringLiteral("ORDER BY 9, cw.F_ID"), {Variant(aShopID)});
}

Variant srv::TWorkerQueueRule::GetStartedWorker(const QString& aShopID) {
  return Packets().Query(StartedSelect, {Variant(aShopID)});
}

// The not started technicians past their job title's waiting time, who are
// not at work elsewhere.
Variant srv::TWorkerQueueRule::GetChangeWorker(const QString& aShopID) {
  const int shopMinutes = ShopWaitingMinutes(Db(), aShopID);
  const TDateTime now = ServerNow();
  std::set<QString> started;
  for (QSqlQuery q = Db().Exec(StartedSelect, {aShopID}); q.next();) started.insert(q.value(0).toString());
  QStringList due;
  QSqlQuery q = Db().Exec(NotStartedSelect + QStringLiteral("ORDER BY 9, cw.F_ID"), {aShopID});
  std::vector<std::pair<QString, QString>> rows;  // id, headship
  std::vector<QVariant> entered;
  while (q.next()) {
    if (started.count(q.value(1).toString())) continue;
    rows.push_back({q.value(0).toString(), q.value(7).toString()});
    entered.push_back(q.value(8));
  }
  q.finish();
  for (size_t i = 0; i < rows.size(); ++i) {
    const Variant at = Db().FromDb(entered[i], TColumnKind::DateTime);
    if (at.isEmptyOrNull()) continue;
    const int minutes = WaitingMinutes(Db(), aShopID, rows[i].second, shopMinutes);
    if (at.toDateTime().IncMinute(minutes).value() <= now.value()) due << rows[i].first;
  }
  std::vector<Variant> p{Variant(aShopID)};
  const QString in = due.isEmpty() ? QStringLiteral("1 = 0") : InCondition(QStringLiteral("cw.F_ID"), due, p);
  return Packets().Query(
      QStringLiteral("SELECT cw.F_ID, cw.F_WORKERID AS F_WorkerID, r.F_ROOMID AS F_RoomID, r.F_HANDBRANDID AS f_handbrandid, "
                     "c.F_GOODSID AS F_GoodsID, r.F_ID AS F_RECEIVEID, c.F_ID AS F_CONSUMEID "
                     "FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
                     "JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID WHERE r.F_SHOPID = ? AND ") +
          in + QStringLiteral(" ORDER BY COALESCE(cw.F_ENTERDATETIME, c.F_ENTERDATETIME), cw.F_ID"),
      p);
}

// Each listed technician row still waiting gets the first free technician
// of its job title in the queue's order (not one already sent elsewhere);
// the answer has one entry per listed row, in order, empty where none was
// free or the row had started meanwhile.
bool srv::TWorkerQueueRule::AutoChangedWorker(const QString& aShopId, const QString& aConsumeWorkerAutoIDs,
                                              const QString& aType, const QString& aReceiveID,
                                              QString& oReplaceWorkerList, QString& oErrorMessage,
                                              const QString& aReplaceSex, bool IsReplaceWithConsumeId) {
  Q_UNUSED(aReceiveID);
  Q_UNUSED(aReplaceSex);
  oReplaceWorkerList.clear();
  oErrorMessage.clear();
  const QStringList ids = UnquotedList(aConsumeWorkerAutoIDs);
  QStringList entries;
  int none = 0;
  TSaveSteps steps;
  steps.statements = [&] {
    entries.clear();
    none = 0;
    std::set<QString> taken;
    for (QSqlQuery q = Db().Exec(NotStartedSelect, {aShopId}); q.next();) taken.insert(q.value(1).toString());
    for (QSqlQuery q = Db().Exec(StartedSelect, {aShopId}); q.next();) taken.insert(q.value(0).toString());
    const QVariant now = ServerNowValue(Db());
    for (const QString& id : ids) {
      QSqlQuery row = Db().Exec(NotStartedSelect + QStringLiteral("AND cw.F_ID = ?"), {aShopId, id});
      if (!row.next()) {
        entries << QString();
        ++none;
        continue;
      }
      const QString returning = row.value(1).toString(), headShip = row.value(7).toString();
      row.finish();
      QSqlQuery free = Db().Exec(QStringLiteral("SELECT F_WORKERID FROM T_WORKERQUEUE WHERE F_SHOPID = ? AND F_HEADSHIPID = ? "
                                                "AND F_WORKERSTATE = 1 ORDER BY F_CURRENTINDEX, F_INDEX, F_WORKERID"),
                                 {aShopId, headShip});
      QString replacing;
      while (free.next()) {
        const QString w = free.value(0).toString();
        if (w != returning && !taken.count(w)) {
          replacing = w;
          break;
        }
      }
      free.finish();
      if (replacing.isEmpty()) {
        entries << QString();
        ++none;
        continue;
      }
      taken.insert(replacing);
      Db().Exec(QStringLiteral("UPDATE T_CONSUMEWORKER SET F_WORKERID = ?, F_ISNAMED = 0, F_ENTERDATETIME = ? WHERE F_ID = ?"),
                {replacing, now, id});
      Db().Exec(QStringLiteral("UPDATE T_WORKERQUEUESTATISTICS SET F_WORKERID = ?, F_QUEUESTATE = 2, "
                               "F_REMARK = COALESCE(F_REMARK, '') || ? WHERE F_CONSUMEWORKERID = ?"),
                {replacing, aType + QStringLiteral(":") + returning + QStringLiteral("->") + replacing, id});
      Db().Exec(QStringLiteral("INSERT INTO T_WORKERQUEUELOG (F_DATETIME, F_OPERATION, F_USERNAME, F_SHOPID, F_REMARK, "
                               "F_WORKERID, F_CAUSATION) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {now, aType, QStringLiteral(u"后台服务"), aShopId, returning + QStringLiteral("->") + replacing, returning,
                 aType});
      entries << (IsReplaceWithConsumeId ? replacing + u'|' + id : replacing);
    }
    SettleWorkerStates(Db(), aShopId);
  };
  steps.afterCommit = [&] { RegenerateRoomSnapshot(Db(), aShopId); };
  steps.broadcast = QStringLiteral("1");
  const TApplyResult r = SaveInTransaction(steps);
  if (r.errorCount != 0) {
    oErrorMessage = r.message;
    return false;
  }
  oReplaceWorkerList = entries.join(u',');
  oErrorMessage = none == 0 ? QStringLiteral(u"换技师成功") : QStringLiteral(u"%1个技师没有可替换的技师").arg(none);
  return true;
}
