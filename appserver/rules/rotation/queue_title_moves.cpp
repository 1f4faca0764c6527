// A technician's queue rows follow his job title when his record changes
// it (a transfer, the staff editor), and leave his old shop's queues when
// he goes to another shop or leaves.
#include <QSqlQuery>
#include <vector>

#include "appserver/database.h"
#include "appserver/rules/rotation/worker_states.h"
#include "appserver/rules/row_reader.h"

namespace {

// A place of 0 or less means the row has none in that order. Shop is empty for a NULL shop.
struct TTitleQueueRow {
  QString Id, Shop, Title;
  int Current = 0, Original = 0, Next = 0;
};

// The technician's queue rows that also match aWhere, a condition on aValue.
std::vector<TTitleQueueRow> WorkerQueueRows(TDatabase& db, const QString& aWorkerID, const QString& aWhere,
                                            const QString& aValue) {
  std::vector<TTitleQueueRow> rows;
  // aWhere goes into the SQL as it is and must hold exactly one question mark, for aValue.
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_ID, COALESCE(F_SHOPID, ''), F_HEADSHIPID, COALESCE(F_CURRENTINDEX, 0), "
                                       "COALESCE(F_ORIGINALINDEX, 0), COALESCE(F_NEXTINDEX, 0) FROM T_WORKERQUEUE "
                                       "WHERE F_WORKERID = ? AND ") + aWhere,
                        {aWorkerID, aValue});
  while (q.next())
    rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(),
                    q.value(4).toInt(), q.value(5).toInt()});
  return rows;
}

// The row's job title queue closes up behind the row that left it.
void CloseQueueGap(TDatabase& db, const TTitleQueueRow& gone) {
  const QString shop = QStringLiteral(" AND COALESCE(F_SHOPID, '') = ?");
  // Each of the three orders is closed on its own, within one title and shop, a NULL shop counting
  // as an empty one. When place 3 goes, 4 and 5 become 3 and 4.
  for (const auto& [column, place] : {std::pair{QStringLiteral("F_CURRENTINDEX"), gone.Current},
                                      std::pair{QStringLiteral("F_ORIGINALINDEX"), gone.Original},
                                      std::pair{QStringLiteral("F_NEXTINDEX"), gone.Next}}) {
    // Without this check a row that had no place would pull everyone with a place down by one.
    if (place <= 0) continue;
    db.Exec(QStringLiteral("UPDATE T_WORKERQUEUE SET %1 = %1 - 1 WHERE F_HEADSHIPID = ? AND %1 > ?").arg(column) + shop,
            {gone.Title, place, gone.Shop});
  }
}

}  // namespace

// Returns the number of old rows handled, whether moved or deleted. No transaction is opened here,
// so the steps hold together only inside one of the caller's.
int MoveQueueRowsToTitle(TDatabase& aDb, const QString& aWorkerID, const QString& aOldTitle, const QString& aNewTitle) {
  if (aWorkerID.isEmpty() || aOldTitle.isEmpty() || aOldTitle == aNewTitle) return 0;
  const std::vector<TTitleQueueRow> rows =
      WorkerQueueRows(aDb, aWorkerID, QStringLiteral("F_HEADSHIPID = ?"), aOldTitle);
  if (rows.empty()) return 0;
  // An empty new title, or one not marked F_ISQUEUE, has no queue to move to, and the old rows are
  // deleted.
  const bool queued =
      !aNewTitle.isEmpty() &&
      aDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_HEADSHIP WHERE F_ID = ? AND COALESCE(F_ISQUEUE, 0) = 1"), {aNewTitle})
              .toInt() > 0;
  for (const TTitleQueueRow& row : rows) {
    // If he already has a row in the new title's queue of that shop, the old one is deleted;
    // moving it would list him twice.
    const bool there =
        queued && aDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUE WHERE F_WORKERID = ? AND F_HEADSHIPID = ? "
                                            "AND COALESCE(F_SHOPID, '') = ?"),
                             {aWorkerID, aNewTitle, row.Shop})
                         .toInt() > 0;
    if (!queued || there) {
      aDb.Exec(QStringLiteral("DELETE FROM T_WORKERQUEUE WHERE F_ID = ?"), {row.Id});
    } else {
      // Behind the last technician of the new queue, without the old
      // title's turns; state, clock state and shift stay.
      QSqlQuery last = aDb.Exec(QStringLiteral("SELECT COALESCE(MAX(F_CURRENTINDEX), 0), COALESCE(MAX(F_ORIGINALINDEX), 0), "
                                               "COALESCE(MAX(F_NEXTINDEX), 0) FROM T_WORKERQUEUE WHERE F_HEADSHIPID = ? "
                                               "AND COALESCE(F_SHOPID, '') = ?"),
                                {aNewTitle, row.Shop});
      // Aggregates without GROUP BY give exactly one row, so the result needs no check; an empty
      // queue gives zeros and he gets place 1.
      last.next();
      // A row without a next place stays without one. With maxima 7, 7 and 4 he gets 8, 8 and 5,
      // or 8, 8 and 0.
      const QVariantList places{last.value(0).toInt() + 1, last.value(1).toInt() + 1,
                                row.Next > 0 ? QVariant(last.value(2).toInt() + 1) : QVariant(0)};
      last.finish();
      aDb.Exec(QStringLiteral("UPDATE T_WORKERQUEUE SET F_HEADSHIPID = ?, F_CURRENTINDEX = ?, F_ORIGINALINDEX = ?, "
                              "F_NEXTINDEX = ?, F_LASTINDEX = 0, F_BEFORESPELLINDEX = 0, F_TRUNTIMES = 0, "
                              "F_LASTTURNTIME = 0 WHERE F_ID = ?"),
               {aNewTitle, places[0], places[1], places[2], row.Id});
    }
    // The row still holds the title and places read before the move, so this closes the old queue.
    CloseQueueGap(aDb, row);
  }
  return int(rows.size());
}

// Gives a condition without bound values, so it fits into a statement without shifting its
// parameters; aTable is inserted as text and must be a name from the code. It is true when the
// technician has left, or when the row names a shop other than his. A row without a shop is judged
// by his state alone, and one without a technician record never matches.
QString QueueRowLeftBehind(const QString& aTable) {
  return QStringLiteral("EXISTS (SELECT 1 FROM T_WORKER lb WHERE lb.F_ARCHIVESID = %1.F_WORKERID AND "
                        "(TRIM(COALESCE(lb.F_STATE, '')) = '%2' OR (COALESCE(%1.F_SHOPID, '') <> '' AND "
                        "COALESCE(lb.F_SHOPID, '') <> %1.F_SHOPID)))")
      .arg(aTable, QStringLiteral(u"离职"));
}

// All his rows of the shop go, whatever their title, and each title's queue is closed up. As
// above, the transaction is the caller's.
int RemoveQueueRowsOfShop(TDatabase& aDb, const QString& aWorkerID, const QString& aShopID) {
  if (aWorkerID.isEmpty()) return 0;
  const std::vector<TTitleQueueRow> rows =
      WorkerQueueRows(aDb, aWorkerID, QStringLiteral("COALESCE(F_SHOPID, '') = ?"), aShopID);
  for (const TTitleQueueRow& row : rows) {
    aDb.Exec(QStringLiteral("DELETE FROM T_WORKERQUEUE WHERE F_ID = ?"), {row.Id});
    CloseQueueGap(aDb, row);
  }
  return int(rows.size());
}
