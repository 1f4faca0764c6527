// The reserved state (6) of the rotation queue, settled from the shop's
// open reservations when the shop combines reservations with the queue.
// Every value is bound.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/rotation/worker_states.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "appserver/server_rule.h"
#include "platform/date_time.h"

namespace {

// aCurTime on the server's day, taken as the nearest such moment (a time
// just before midnight read just after it is yesterday's).
TDateTime ReservationNow(const QString& curTime) {
  // With the server at 00:01, "23:59" first lands almost a day ahead and is moved back to
  // yesterday; at 23:59, "00:01" is moved on to tomorrow. A text that is no time gives the
  // server's own time.
  const TDateTime server = ServerNow();
  TDateTime time;
  if (!TDateTime::TryStrToTime(curTime, &time)) return server;
  TDateTime at(server.DatePart().value() + time.TimePart().value());
  if (at.value() - server.value() > 0.5) at = at.IncDay(-1);
  if (server.value() - at.value() > 0.5) at = at.IncDay(1);
  return at;
}

}  // namespace

// Works out who is reserved now, then frees the others and marks these. With the parameter off the
// list stays empty, so every row of the shop in state 6 is freed. Returns the number of rows
// updated.
int SettleReservedWorkers(TDatabase& db, const QString& shopID, const QString& curTime) {
  TWriteTransaction tx(db);
  QStringList reserved;
  if (Reception::ShopParameterOn(db, shopID, QStringLiteral("IsDestineCombineWorkerQueue"))) {
    const TDateTime now = ReservationNow(curTime);
    const int preset = Reception::ShopParameter(db, shopID, QStringLiteral("DestinePresetMinutes")).toInt();
    const int delay = Reception::ShopParameter(db, shopID, QStringLiteral("DestineDelayMinutes")).toInt();
    // A reservation starts to count preset minutes before its start: for 14:00 and 30 minutes,
    // from 13:30.
    QSqlQuery q = db.Exec(QStringLiteral("SELECT w.F_WORKERID, d.F_STARTDATETIME, d.F_ENDDATETIME FROM T_DESTINE d "
                                         "JOIN T_DESTINEWORKER w ON w.F_DESTINEID = d.F_ID WHERE d.F_SHOPID = ? AND "
                                         "d.F_STATE = '正常' AND d.F_STARTDATETIME IS NOT NULL AND d.F_STARTDATETIME <= ?"),
                          {NotNullText(shopID), db.ToDb(Variant(now.IncMinute(preset)), TColumnKind::DateTime)});
    while (q.next()) {
      const TDateTime start = db.FromDb(q.value(1), TColumnKind::DateTime).toDateTime();
      const Variant end = db.FromDb(q.value(2), TColumnKind::DateTime);
      // Without an end it holds for the delay after the start: 14:00 and 15 minutes last until
      // 14:15 inclusive. A technician with several reservations is listed once.
      const TDateTime holds = end.isNull() ? start.IncMinute(delay) : end.toDateTime();
      if (holds.value() >= now.value() && !reserved.contains(q.value(0).toString())) reserved << q.value(0).toString();
    }
  }
  const QString shop = shopID.isEmpty() ? QStringLiteral("(F_SHOPID IS NULL OR F_SHOPID = '')") : QStringLiteral("F_SHOPID = ?");
  std::vector<Variant> p;
  if (!shopID.isEmpty()) p.push_back(Variant(shopID));
  // Those still reserved are left out of the release, so they keep state 6 and are not counted as
  // changed.
  QString release = QStringLiteral("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 1 WHERE F_WORKERSTATE = 6 AND ") + shop;
  std::vector<Variant> releaseParams = p;
  if (!reserved.isEmpty()) release += QStringLiteral(" AND NOT ") + InCondition(QStringLiteral("F_WORKERID"), reserved, releaseParams);
  int n = db.Exec(release, BoundValues(releaseParams)).numRowsAffected();
  if (!reserved.isEmpty()) {
    std::vector<Variant> reserveParams = p;
    const QString in = InCondition(QStringLiteral("F_WORKERID"), reserved, reserveParams);
    // Only state 1 turns into 6. A technician in another state keeps it and is reserved by a later
    // run, once he is back at 1 and the reservation still holds.
    n += db.Exec(QStringLiteral("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 6 WHERE F_WORKERSTATE = 1 AND ") + shop +
                     QStringLiteral(" AND ") + in,
                 BoundValues(reserveParams))
             .numRowsAffected();
  }
  tx.Commit();
  return n;
}
