// The item check sheets of the background service: the technicians' lines
// of open bills that have ended and have no sheet yet, and the log of the
// sheets printed.
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "srv/frontdesk/consume_rule.h"

// A line of work stays in the read's result until the save stores a log row for it, so the two
// methods depend on each other only through T_WORKERGOODSPRINTLOG.
const TDeltaTables WorkerGoodsPrintLogDeltaTables({u"TConsumeRule.SaveWorkerGoodsPrintLog"}, {u"T_WORKERGOODSPRINTLOG"});

// The log is matched on T_WORKER.F_ID, returned as F_SHOWWORKERID, and not on F_WORKERID, which
// holds the worker's F_ARCHIVESID; a log row saved with the latter would not stop the line from
// coming back. One log row covers a worker's every entry on the same F_CONSUMEID. F_ISADDCLOCK is
// tested first, so a line with both flags at 1 reads 加钟. A missing item, room or hand brand leaves
// nulls, but a missing T_WORKER row drops the line.
Variant srv::TConsumeRule::GetWorkerGoodsPrintData(const QString& aShopID) {
  return Packets().Query(
      QStringLiteral(
          "SELECT c.F_ID AS F_CONSUMEID, w.F_ID AS F_SHOWWORKERID, cw.F_ID AS F_CONSUMEWORKERID, cw.F_WORKERID, "
          "g.F_GOODSTYPE1ID AS F_GOODTYPE1ID, c.F_GOODSID, g.F_NAME AS F_GOODNAME, c.F_AMOUNT, "
          "COALESCE(cw.F_DEDUCT, 0) AS F_DEDUCT, "
          "CASE WHEN cw.F_ISADDCLOCK = 1 THEN '加钟' WHEN cw.F_ISNAMED = 1 THEN '点钟' ELSE '排钟' END AS F_CLOCKTYPE, "
          "COALESCE(c.F_ENTERDATETIME, c.F_STARTDATETIME) AS F_ENTERDATETIME, c.F_STARTDATETIME AS f_startdatetime, c.F_ENDDATETIME AS f_enddatetime, "
          "rm.F_SHOWID AS F_ROOMSHOWID, hb.F_SHOWID AS F_HANDBRANDSHOWID, r.F_ID AS F_RECEIVEID "
          "FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
          "JOIN T_WORKER w ON w.F_ARCHIVESID = cw.F_WORKERID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
          "LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID LEFT JOIN T_HANDBRAND hb ON hb.F_ID = r.F_HANDBRANDID "
          "WHERE r.F_SHOPID = ? AND (r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '') AND c.F_STARTDATETIME IS NOT NULL "
          "AND c.F_ENDDATETIME IS NOT NULL AND NOT EXISTS (SELECT 1 FROM T_WORKERGOODSPRINTLOG l "
          "WHERE l.F_CONSUMEID = c.F_ID AND l.F_Worker = w.F_ID) ORDER BY c.F_ENDDATETIME, c.F_ID, cw.F_ID"),
      {Variant(aShopID)});
}

void srv::TConsumeRule::SaveWorkerGoodsPrintLog(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_WORKERGOODSPRINTLOG"), aDelta, oErrorCount, oMessage);
}
