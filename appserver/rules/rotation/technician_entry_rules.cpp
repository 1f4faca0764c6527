// The automatic start of begun leave requests.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "srv/staff/worker_leave_rule.h"

// Every begun request of the shop that is neither ended, over nor applied
// yet puts its technician's queue rows into the leave state ("请假" stops
// him, any other kind hangs him up) and is marked applied, all in one
// transaction.
bool srv::TWorkerLeaveRule::AutoLeave(const QString& aShopID) {
  TDatabase& db = Db();
  const QVariant now = ServerNowValue(db);
  std::vector<Variant> p{Variant::fromQVariant(now), Variant::fromQVariant(now)};
  const QString shop = ShopCondition(QStringLiteral("F_SHOPID"), aShopID, p);
  const QVariantList values = BoundValues(p);
  TWriteTransaction tx(db);
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_AUTOID, F_WORKERID, F_STATE, F_SHOPID FROM T_WORKERLEAVE "
                                       "WHERE F_BEGINTIME <= ? AND F_ENDTIME >= ? AND F_ENDLEAVETIME IS NULL "
                                       "AND COALESCE(F_ISSTOP, 0) = 0 AND ") +
                            shop + QStringLiteral(" ORDER BY F_BEGINTIME, F_AUTOID"),
                        values);
  struct TBegun {
    int AutoID;
    QString Worker, Kind, Shop;
  };
  std::vector<TBegun> begun;
  while (q.next())
    begun.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
  q.finish();
  for (const TBegun& b : begun) {
    const int state = b.Kind == QStringLiteral(u"请假") ? 4 : 3;
    db.Exec(QStringLiteral("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = ? WHERE F_WORKERID = ? AND COALESCE(F_SHOPID, '') = ?"),
            {state, b.Worker, b.Shop});
    db.Exec(QStringLiteral("UPDATE T_WORKERLEAVE SET F_ISSTOP = 1 WHERE F_AUTOID = ?"), {b.AutoID});
  }
  tx.Commit();
  return true;
}
