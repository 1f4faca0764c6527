// The don't-serve list of a bill: the technicians a guest does not want
// again, by the line technician row they were replaced on.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "srv/frontdesk/receive_rule.h"

namespace Reception {

// The type says what id is: a room, a line technician row, or for any other text the bill itself.
bool IsDontWorker(TDatabase& db, const QString& id, const QString& worker, const QString& type) {
  QString column = QStringLiteral("F_RECEIVEID");
  QString value = id;
  if (type == QStringLiteral("ROOMID")) column = QStringLiteral("F_ROOMID");
  // A line technician row is first traced to its bill, and the search then runs on the bill. A
  // technician refused on one line is therefore refused on all lines of that bill.
  if (type == QStringLiteral("CONSUMEWORKERID"))
    value = ScalarText(db, QStringLiteral("SELECT F_RECEIVEID FROM T_CONSUMEWORKER WHERE F_ID = ?"),
                       BoundValues(Params({id})));
  // An empty id or an unknown line ends here, so it can't match entries stored with an empty bill
  // or room.
  if (value.isEmpty()) return false;
  return ScalarText(db, QStringLiteral("SELECT COUNT(*) FROM T_DONTWORKER WHERE %1 = ? AND F_WORKERID = ?").arg(column),
                    BoundValues(Params({value, worker})))
             .toInt() > 0;
}

}  // namespace Reception

bool srv::TReceiveRule::AddDontWorkerByConsumeWorkerID(const QString& aConsumeWorkerID, const QString& aWorkerID) {
  TWriteTransaction tx(Db());
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT cw.F_RECEIVEID, r.F_ROOMID FROM T_CONSUMEWORKER cw LEFT JOIN T_RECEIVE r "
                                         "ON r.F_ID = cw.F_RECEIVEID WHERE cw.F_ID = ?"), BoundValues(Params({aConsumeWorkerID})));
  // Leaving here, before Commit, happens before anything has been written.
  if (!q.next()) return false;
  const QString bill = q.value(0).toString(), room = q.value(1).toString();
  // Both values are copied out first, because finishing the query releases its result before the
  // insert runs.
  q.finish();
  // Bill and room are stored in the entry itself, so IsDontWorker can search by either without a
  // join. Adding the same technician twice makes two entries, which its count above zero
  // tolerates.
  Db().Exec(QStringLiteral("INSERT INTO T_DONTWORKER (F_CONSUMEWORKERID, F_RECEIVEID, F_ROOMID, F_WORKERID, F_DATETIME) "
                           "VALUES (?, ?, ?, ?, ?)"),
            BoundValues({Variant(aConsumeWorkerID), Variant(bill), Variant(room), Variant(aWorkerID),
                         Variant::fromQVariant(ServerNowValue(Db()))}));
  tx.Commit();
  return true;
}

bool srv::TReceiveRule::CheckDontWorkerByReceiveID(const QString& aID, const QString& aWorkerID, const QString& aIdType) {
  return Reception::IsDontWorker(Db(), aID, aWorkerID, aIdType);
}
