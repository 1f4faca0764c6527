// The reads of the room devices' operation log (by room and period, of
// technicians) and of the technicians' messages.
#include "appserver/database.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/smart_message_rule.h"

using namespace report_rows;

Variant srv::TSmartMessageRule::GetDataByRoomIDAndDate(const QString& aShopID, const QString& aRoomID,
                                                       const QString& aStartDate, const QString& aEndDate) {
  QVariantList values{LogTime(Db(), aStartDate, false), LogTime(Db(), aEndDate, true)};
  QString from =
      QStringLiteral("FROM T_SMARTCONTROLLOG s LEFT JOIN T_ROOM rm ON rm.F_ID = s.F_ROOMID LEFT JOIN T_HANDBRAND h ON "
                     "h.F_ID = s.F_HANDBRANDID LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = s.F_WORKERID WHERE "
                     "s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND ") +
      InIds(QStringLiteral("s.F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  // Its own statement: the values follow the marks in the text's order.
  from += RoomIs(QStringLiteral("s.F_ROOMID"), aRoomID, values) + QStringLiteral(" ORDER BY s.F_DATETIME, s.F_ID");
  return ReadRows(Db(),
                  {{"F_RECEIVEID", 'T', 200, "s.F_RECEIVEID"}, {"F_CHECKOUTID", 'T', 200, "s.F_CHECKOUTID"},
                   {"F_CONSUMEID", 'T', 200, "s.F_CONSUMEID"}, {"F_CONSUMEWORKERID", 'T', 200, "s.F_CONSUMEWORKERID"},
                   {"F_DATETIME", 'D', 0, "s.F_DATETIME"}, {"F_RoomShowID", 'T', 10, "rm.F_SHOWID"},
                   {"F_HandBrandShowID", 'T', 10, "h.F_SHOWID"}, {"F_WorkerShowID", 'T', 10, "w.F_ID"},
                   {"F_TYPE", 'T', 50, "s.F_TYPE"}, {"F_Remark", 'T', 200, "s.F_REMARK"}, {"F_ID", 'T', 50, "s.F_ID"}},
                  from, values);
}

// The technicians' messages written in the window.
Variant srv::TSmartMessageRule::GetDataByDateTime(const QString& AShopID, const QString& AStartDateTime,
                                                  const QString& AEndDateTime) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT * FROM T_SMARTMESSAGE WHERE {shop:F_SHOPID} AND F_DATETIME >= ? AND "
                                  "F_DATETIME <= ? ORDER BY F_DATETIME, F_ID"),
                   QStringLiteral("T_SMARTMESSAGE"), AShopID, {DestineTime(AStartDateTime), DestineTime(AEndDateTime)});
}

// The room devices' control log of a period for the technicians of a
// quoted list of job numbers (every technician when empty), with the
// numbers of rooms, hand tags and technicians shown.
Variant srv::TSmartMessageRule::GetSmartLogByWorkerAndDate(const QString& aStartDate, const QString& aEndDate,
                                                           const QString& aShopID, const QString& aWorkerId) {
  std::vector<Variant> p{DateParam(Db(), aStartDate), DateParam(Db(), aEndDate)};
  QString sql = QStringLiteral(
      "SELECT l.F_ID, wk.F_ID AS F_WorkerShowID, l.F_DATETIME, rm.F_SHOWID AS F_RoomShowID, "
      "hb.F_SHOWID AS F_HandBrandShowID, l.F_TYPE, l.F_REMARK AS F_Remark, l.F_CHECKOUTID, l.F_CONSUMEID, "
      "l.F_CONSUMEWORKERID, l.F_RECEIVEID, l.F_WORKERID, l.F_ROOMID, l.F_HANDBRANDID, l.F_SHOPID "
      "FROM T_SMARTCONTROLLOG l LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = l.F_WORKERID "
      "LEFT JOIN T_ROOM rm ON rm.F_ID = l.F_ROOMID LEFT JOIN T_HANDBRAND hb ON hb.F_ID = l.F_HANDBRANDID "
      "WHERE l.F_DATETIME >= ? AND l.F_DATETIME <= ? AND ");
  sql += ShopCondition(QStringLiteral("l.F_SHOPID"), aShopID, p);
  if (!UnquotedList(aWorkerId).isEmpty()) sql += QStringLiteral(" AND ") + ListCondition(QStringLiteral("wk.F_ID"), aWorkerId, p);
  return Packets().Query(sql + QStringLiteral(" ORDER BY l.F_DATETIME, l.F_ID"), p, {QStringLiteral("T_SMARTCONTROLLOG")});
}
