// The rotation queue as the room boards read it: the queue rows with the
// technicians' states, the finished and abnormal jobs, and the counts of
// the board's counters. The states are the queue rows' own, the ones the
// tiles show (the saves of lines settle them from the running jobs); the
// break flag
// and the counts of leave and of the near end of duty come from the shift
// times of the queue rows and the leave requests.
#include <QSqlQuery>
#include <map>
#include <set>

#include "appserver/rules/generation_cache.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/roomboard/running_jobs.h"
#include "appserver/rules/rotation/worker_states.h"
#include "appserver/rules/server_now.h"
#include "platform/data_packet.h"
#include "srv/staff/worker_queue_rule.h"

namespace {

// The shop's queue rows ({shop} filled by the read), without the rows left
// behind by old transfers.
QString QueueRows() {
  return QStringLiteral("SELECT q.F_ID, q.F_WORKERID, wk.F_ID AS F_SHOWWORKERID, wk.F_NAME, wk.F_SEX, q.F_HEADSHIPID, "
                        "q.F_CURRENTINDEX AS F_INDEX, q.F_CURRENTINDEX, q.F_ISOVERTIME, 0 AS F_ISBREAKTIME, "
                        "CAST(COALESCE(q.F_WORKERSTATE, 1) AS VARCHAR(2)) AS F_WORKERSTATE, "
                        "CAST(NULL AS VARCHAR(10)) AS F_ISDRAWQUEUESTATE, CAST(NULL AS VARCHAR(10)) AS F_AWOKE, "
                        "CAST(NULL AS VARCHAR(10)) AS F_ISNOCHECKOUT "
                        "FROM T_WORKERQUEUE q LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = q.F_WORKERID "
                        "WHERE {shop:q.F_SHOPID} AND NOT ") +
         QueueRowLeftBehind(QStringLiteral("q")) + QStringLiteral(" ORDER BY q.F_HEADSHIPID, q.F_CURRENTINDEX, q.F_ID");
}

// Technicians by state, each counted once; kept until a table the queue
// rows are read from is written.
std::map<QString, int> StateCounts(TDatabase& aDb, TPacketService aPackets, const QString& aShop) {
  static TGenerationCache<std::map<QString, int>> cache({QStringLiteral("T_WORKERQUEUE"), QStringLiteral("T_WORKER")});
  return cache.Read(aDb, aShop, [&] {
    QSqlQuery q = PlainRows(aPackets, QueueRows(), aShop);
    std::map<QString, int> n;
    std::set<QString> seen;
    while (q.next())
      if (seen.insert(q.value(1).toString()).second) ++n[q.value(QStringLiteral("F_WORKERSTATE")).toString()];
    return n;
  });
}

// The technicians of the queue (or every working technician without one)
// with the fields the technician board reads; F_REMAINSECOND from the
// running jobs. A technician on a line of an open bill not ended (started
// or called) is on a job (2).
Variant MonitorWorkers(TDatabase& aDb, TPacketService aPackets, const QString& aShop, bool aQueue) {
  const QString named =
      QStringLiteral("(SELECT COUNT(*) FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID JOIN T_RECEIVE r "
                     "ON r.F_ID = c.F_RECEIVEID WHERE cw.F_WORKERID = w.F_ARCHIVESID AND cw.F_ISNAMED = 1 AND ") +
      QString::fromUtf16(WEXO_OPEN_BILL) + QStringLiteral(")");
  const QString sql =
      aQueue ? QStringLiteral("SELECT q.F_WORKERID, w.F_NAME AS F_WORKERNAME, w.F_HEADSHIPID AS f_headshipid, "
                              "h.F_NAME AS F_HEADSHIPNAME, w.F_SEX, CASE WHEN EXISTS (SELECT 1 FROM T_CONSUMEWORKER cw "
                              "JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
                              "WHERE cw.F_WORKERID = q.F_WORKERID AND ") +
                   QString::fromUtf16(DispatchedLineCondition) + QStringLiteral(" AND ") + QString::fromUtf16(WEXO_OPEN_BILL) +
                   QStringLiteral(") THEN 2 ELSE COALESCE(q.F_WORKERSTATE, 1) END AS F_WORKERSTATE, "
                              "q.F_CURRENTINDEX, q.F_ORIGINALINDEX, 0 AS F_REMAINSECOND, q.F_ISTHEWATCH, q.F_SCHEDULEID, "
                              "w.F_WORKERROOMID AS f_workerroomid, ") +
                   named +
                   QStringLiteral(" AS F_NAMEDAMOUNT, COALESCE(q.F_TRUNTIMES, 0) AS F_NONAMEDAMOUNT, 0 AS F_ADDCLOCKAMOUNT, "
                                  "0 AS F_ADDWORKERAMOUNT, 0 AS F_ADDCLOCK_AND_NAMED_AMOUNT, 0 AS F_AMERCEAMOUNT, "
                                  "w.F_ID AS F_ShowWORKERID, q.F_HEADSHIPID AS F_QUEUEHEADSHIPID, w.F_HEADSHIPFLAG "
                                  "FROM T_WORKERQUEUE q JOIN T_WORKER w ON w.F_ARCHIVESID = q.F_WORKERID "
                                  "LEFT JOIN T_HEADSHIP h ON h.F_ID = q.F_HEADSHIPID WHERE {shop:q.F_SHOPID} AND NOT ") +
                   QueueRowLeftBehind(QStringLiteral("q")) +
                   QStringLiteral(" ORDER BY h.F_ORDERINDEX, q.F_HEADSHIPID, q.F_CURRENTINDEX")
             : QStringLiteral("SELECT w.F_ARCHIVESID AS F_WORKERID, w.F_NAME AS F_WORKERNAME, w.F_HEADSHIPID AS f_headshipid, "
                              "h.F_NAME AS F_HEADSHIPNAME, w.F_SEX, CASE WHEN EXISTS (SELECT 1 FROM T_CONSUMEWORKER cw "
                              "JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
                              "WHERE cw.F_WORKERID = w.F_ARCHIVESID AND ") +
                   QString::fromUtf16(DispatchedLineCondition) + QStringLiteral(" AND ") + QString::fromUtf16(WEXO_OPEN_BILL) +
                   QStringLiteral(") THEN 2 ELSE 1 END AS F_WORKERSTATE, w.F_INDEX AS F_CURRENTINDEX, w.F_INDEX AS "
                                  "F_ORIGINALINDEX, 0 AS F_REMAINSECOND, 0 AS F_ISTHEWATCH, '' AS F_SCHEDULEID, "
                                  "w.F_WORKERROOMID AS f_workerroomid, ") +
                   named +
                   QStringLiteral(" AS F_NAMEDAMOUNT, 0 AS F_NONAMEDAMOUNT, 0 AS F_ADDCLOCKAMOUNT, 0 AS F_ADDWORKERAMOUNT, "
                                  "0 AS F_ADDCLOCK_AND_NAMED_AMOUNT, 0 AS F_AMERCEAMOUNT, w.F_ID AS F_ShowWORKERID, "
                                  "w.F_HEADSHIPID AS F_QUEUEHEADSHIPID, w.F_HEADSHIPFLAG FROM T_WORKER w "
                                  "JOIN T_HEADSHIP h ON h.F_ID = w.F_HEADSHIPID WHERE {shop:w.F_SHOPID} AND h.F_ISQUEUE = 1 "
                                  "AND (w.F_STATE IS NULL OR w.F_STATE = '正常') ORDER BY h.F_ORDERINDEX, w.F_INDEX, w.F_ID");
  return WithRemainSeconds(aDb, PlainRead(aPackets, sql, QString(), aShop, {}), aShop, ServerNow());
}

}  // namespace

Variant srv::TWorkerQueueRule::GetWorkerQueueByDynamic(const QString& aShopID) {
  return WithBreakTimes(Db(), PlainRead(Packets(), QueueRows(), QString(), aShopID, {}), aShopID, ServerNow());
}

Variant srv::TWorkerQueueRule::GetWQSNotCheckOutFinished(const QString& aShopID, const QString&) {
  static TGenerationCache<Variant> cache(
      {QStringLiteral("T_CONSUMEWORKER"), QStringLiteral("T_CONSUME"), QStringLiteral("T_RECEIVE")});
  return cache.Read(Db(), aShopID, [&] { return PlainRead(Packets(),
                   u"SELECT cw.F_ID, cw.F_WORKERID, cw.F_HEADSHIPID, c.F_RECEIVEID, c.F_STARTDATETIME, c.F_ENDDATETIME "
                   u"FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID JOIN T_RECEIVE r ON "
                   u"r.F_ID = c.F_RECEIVEID WHERE {shop:r.F_SHOPID} AND " WEXO_OPEN_BILL
                   u" AND c.F_ENDDATETIME IS NOT NULL ORDER BY cw.F_ID",
                   u"", aShopID); });
}

void srv::TWorkerQueueRule::GetWorkerCount(const QString& aShopID, QString& oFreeCount, QString& oWorkCount,
                                           QString& oRestCount, QString& oLeaveCount, QString& oStopCount,
                                           QString& oDestineCount, QString& oApproachingTheOffDutyTimeCount) {
  const std::map<QString, int> n = StateCounts(Db(), Packets(), aShopID);
  const auto get = [&](const char* aState) {
    const auto it = n.find(QString::fromLatin1(aState));
    return QString::number(it == n.end() ? 0 : it->second);
  };
  oFreeCount = get("1");
  oWorkCount = get("2");
  oRestCount = get("3");
  oLeaveCount = QString::number(TechniciansOnLeave(Db(), aShopID));
  oStopCount = get("4");
  oDestineCount = get("6");
  const int near = Reception::ShopParameter(Db(), aShopID, QStringLiteral("MinitesByApproachingTheOffDutyTime")).toInt();
  oApproachingTheOffDutyTimeCount =
      QString::number(near > 0 ? ShiftMoments(Db(), aShopID, ServerNow(), near).NearOffDuty.size() : 0);
}

void srv::TWorkerQueueRule::GetNOQueueWorkerCount(const QString& aShopID, QString& oFreeCount, QString& oWorkCount,
                                                  QString& oRestCount) {
  QString leave, stop, destine, approaching;
  GetWorkerCount(aShopID, oFreeCount, oWorkCount, oRestCount, leave, stop, destine, approaching);
}


// Started jobs of the business day, checked out or not, and the open jobs
// of every day; kept per shop and day until a line, its technicians or its
// bill is written (the day's checked-out jobs are a pass over every bill).
void srv::TWorkerQueueRule::GetOneDayTotalAmountByShop(const QString& aShopID, int& oOneDayCheckAount,
                                                       int& oOneDayNoCheckAmount, int& oNoCheckAmount) {
  struct TCounts {
    int checkedOut = 0, open = 0, all = 0;
  };
  static TGenerationCache<TCounts> cache(
      {QStringLiteral("T_CONSUMEWORKER"), QStringLiteral("T_CONSUME"), QStringLiteral("T_RECEIVE")});
  const TDateTime day = BusinessDayStart(Db(), ServerNow());
  const auto counts = cache.Current(Db(), aShopID + QLatin1Char('\n') + day.toString(), [&](const TCounts*) {
    const Variant today(day);
    const QString base = QStringLiteral(
        "SELECT COUNT(*) FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID JOIN T_RECEIVE r ON "
        "r.F_ID = c.F_RECEIVEID WHERE {shop:r.F_SHOPID} AND c.F_STARTDATETIME IS NOT NULL AND ");
    const QString open = QString::fromUtf16(WEXO_OPEN_BILL);
    TCounts n;
    n.checkedOut = PlainCount(Packets(), base + QStringLiteral("NOT ") + open + QStringLiteral(" AND c.F_STARTDATETIME >= ?"),
                              aShopID, {today});
    n.open = PlainCount(Packets(), base + open + QStringLiteral(" AND c.F_STARTDATETIME >= ?"), aShopID, {today});
    n.all = PlainCount(Packets(), base + open, aShopID, {});
    return n;
  });
  oOneDayCheckAount = counts->checkedOut;
  oOneDayNoCheckAmount = counts->open;
  oNoCheckAmount = counts->all;
}

Variant srv::TWorkerQueueRule::GetWorkerQueueDataForRoomStateMonitor(const QString& aShopID, bool, bool) {
  return WithJobStarts(Db(), MonitorWorkers(Db(), Packets(), aShopID, true), aShopID, ServerNow());
}

Variant srv::TWorkerQueueRule::GetNoWorkerQueueStateData(const QString& aShopId) {
  return MonitorWorkers(Db(), Packets(), aShopId, false);
}

Variant srv::TWorkerQueueRule::GetWorkerQueueById(const QString& aShopId, const QString& aID) {
  std::vector<Variant> p{Variant(aID)};
  QString sql = QStringLiteral("SELECT * FROM T_WORKERQUEUE WHERE F_WORKERID = ?");
  if (!aShopId.isEmpty()) {
    sql += QStringLiteral(" AND F_SHOPID = ?");
    p.push_back(Variant(aShopId));
  }
  return Packets().Query(sql, p, {QStringLiteral("T_WORKERQUEUE")});
}

// The satisfaction card of a technician row: its goods name, named flag
// ("0" when not named), the bill's hand tag (its shown number when the tag
// is known) and the row's id. The row is the one given, else the
// technician's latest row on an open bill; false when there is none on a
// bill of the shop.
bool srv::TWorkerQueueRule::GetSatisfyCardDataByConsumeWorkerID(const QString& aShopID, const QString& aWorkerID,
                                                                 const QString& aConsumeWorkerID, bool,
                                                                 QString& oGoodsName, QString& oIsNamed,
                                                                 QString& oHandbrandID, QString& oConsumeWorkerID) {
  if (aConsumeWorkerID.isEmpty() && aWorkerID.isEmpty()) return false;
  QString sql = QStringLiteral(
      "SELECT g.F_NAME, cw.F_ISNAMED, r.F_HANDBRANDID, h.F_SHOWID, cw.F_ID FROM T_CONSUMEWORKER cw "
      "JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
      "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_HANDBRAND h ON h.F_ID = r.F_HANDBRANDID WHERE ");
  QVariantList values;
  if (!aConsumeWorkerID.isEmpty()) {
    sql += QStringLiteral("cw.F_ID = ?");
    values << aConsumeWorkerID;
  } else {
    sql += QStringLiteral("cw.F_WORKERID = ? AND ") + QString::fromUtf16(WEXO_OPEN_BILL);
    values << aWorkerID;
  }
  if (!aShopID.isEmpty()) {
    sql += QStringLiteral(" AND r.F_SHOPID = ?");
    values << aShopID;
  }
  sql += QStringLiteral(" ORDER BY cw.F_ENTERDATETIME DESC, cw.F_ID DESC");
  QSqlQuery q = Db().Exec(sql, values);
  if (!q.next()) return false;
  oGoodsName = q.value(0).toString();
  oIsNamed = q.value(1).isNull() ? QStringLiteral("0") : q.value(1).toString();
  oHandbrandID = q.value(3).toString().isEmpty() ? q.value(2).toString() : q.value(3).toString();
  oConsumeWorkerID = q.value(4).toString();
  return true;
}
