// The staff's return visits to rooms.
#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/room_rule.h"

using namespace report_rows;

// The return visits to rooms started in the period, with the room's shown
// number, the staff member and the kind's name.
Variant srv::TRoomRule::GetAllRoomCheckLog(const QString& aStartDateTime, const QString& aEndDateTime,
                                           const QString& aShopId) {
  // The values follow the order of the question marks: the two times first, then the shop ids that
  // InIds is given this same list for. A condition added before the shop filter must put its
  // values in between.
  QVariantList values{LogTime(Db(), aStartDateTime, false), LogTime(Db(), aEndDateTime, true)};
  // A visit belongs to the period by its start alone, so one that ends after it still counts. The
  // LEFT JOINs keep visits whose room, technician or kind has no row.
  const QString from =
      QStringLiteral("FROM T_ROOMCHECKLOG l LEFT JOIN T_ROOM rm ON rm.F_ID = l.F_ROOMID LEFT JOIN T_WORKER w ON "
                     "w.F_ARCHIVESID = l.F_WORKERID LEFT JOIN T_ROOMCHECKTYPE t ON t.F_ID = l.F_TYPE WHERE "
                     "l.F_STARTDATETIME >= ? AND l.F_STARTDATETIME <= ? AND ") +
      InIds(QStringLiteral("l.F_SHOPID"), UnquotedList(NotNullText(aShopId)), values) +
      QStringLiteral(" ORDER BY l.F_STARTDATETIME, l.F_ID");
  // A kind without a name shows its stored code.
  return ReadRows(Db(),
                  {{"F_TYPE", 'T', 50, "COALESCE(t.F_NAME, l.F_TYPE)"}, {"F_ROOMSHOWID", 'T', 10, "rm.F_SHOWID"},
                   {"F_WORKERSHOWID", 'T', 10, "w.F_ID"}, {"F_WORKERNAME", 'T', 30, "w.F_NAME"},
                   {"F_STARTDATETIME", 'D', 0, "l.F_STARTDATETIME"}, {"F_ENDDATETIME", 'D', 0, "l.F_ENDDATETIME"},
                   {"F_ROOMID", 'T', 10, "l.F_ROOMID"}, {"F_WORKERID", 'T', 10, "l.F_WORKERID"},
                   {"F_SHOPID", 'T', 10, "l.F_SHOPID"}},
                  from, values);
}
