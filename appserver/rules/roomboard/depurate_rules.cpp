// The cleaning list of the rooms freed by checkouts (T_DEPURATE): the jobs
// a checkout adds with the receptions' clock counts, the wall screens'
// open list and the period's cleanings and cleaners for the reports.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/rules/roomboard/room_cleaning.h"
#include "appserver/rules/server_now.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/depurate_rule.h"

// Keeps at most one open cleaning job per room when jobs are added, and reports on the jobs
// stored. Both ways of adding a job end in this function, which either updates the technicians of
// the waiting job or inserts a new one, and returns 0 on success or 1 for a blank room or id. The
// callers broadcast only after a 0, thus after the commit. The reading methods share the table:
// one lists open jobs by state, the others select by the time of registration.
int AddRoomCleaning(TDatabase& db, const QString& room, const QString& shop, const QString& id, const QString& workers,
                    const QString& receptions, int received, int named, int normal, int added) {
  // Checked before the transaction is opened, so a refused call writes nothing.
  if (room.trimmed().isEmpty() || id.trimmed().isEmpty()) return 1;
  const QStringList list = UnquotedList(workers);
  // The first technician is stored alone in F_WORKERID, the one the efficiency report groups by,
  // while the whole list goes to F_WORKERIDS.
  const QString first = list.isEmpty() ? QString() : list.first();
  // Opened before the lookup, so that the search for a waiting job and the write that depends on
  // it belong to one transaction.
  TWriteTransaction tx(db);
  // A room already waiting for cleaning gets no second job; the new technicians take it over.
  const QVariant waiting =
      db.Scalar(QStringLiteral("SELECT F_ID FROM T_DEPURATE WHERE F_ROOMID = ? AND COALESCE(F_STATE, 0) = 0"), {room});
  // A null state counts as waiting. With an empty technician list the job keeps its present ones.
  // The id, receptions and counts of this call are not stored in this case, yet the result is
  // still 0.
  if (!waiting.isNull()) {
    if (!list.isEmpty())
      db.Exec(QStringLiteral("UPDATE T_DEPURATE SET F_WORKERID = ?, F_WORKERIDS = ? WHERE F_ID = ?"),
              {first, list.join(u','), waiting});
  } else {
    // Start and end are not set here. The efficiency report requires a start time, so a new job
    // does not appear there until one is stored.
    db.Exec(QStringLiteral("INSERT INTO T_DEPURATE (F_ID, F_SHOPID, F_ROOMID, F_STATE, F_DATETIME, F_WORKERID, F_WORKERIDS, "
                           "F_RECEIVEIDS, F_RECEIVEAMOUNT, F_NAMEDAMOUNT, F_NORMALAMOUNT, F_ADDAMOUNT) "
                           "VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, NotNullText(shop), room, ServerNowValue(db), NotNullText(first), NotNullText(list.join(u',')),
             NotNullText(receptions), received, named, normal, added});
  }
  tx.Commit();
  return 0;
}

int srv::TDepurateRule::AddRoom(const QString& aRoomID, const QString& aShopID, const QString& aAutoID,
                                const QString& WorkerIDs) {
  // No receptions are known on this path, so their list is empty and all four counts are 0.
  const int r = AddRoomCleaning(Db(), aRoomID, aShopID, aAutoID, WorkerIDs, QString(), 0, 0, 0, 0);
  // Also sent when the call only met a waiting job, since that gives 0 as well.
  if (r == 0) BroadcastToChannel(QStringLiteral("1"));
  return r;
}

int srv::TDepurateRule::AddRoomWithReceive(const QString& aRoomID, const QString& aShopID, const QString& aAutoID,
                                           const QString& WorkerIDs, const QString& ReceiveIds, int aReceiveAmount,
                                           int aNamedAmount, int aNormalAmount, int aAddAmount) {
  // The reception ids are split and joined again, so they are stored as a plain comma-separated
  // list.
  const int r = AddRoomCleaning(Db(), aRoomID, aShopID, aAutoID, WorkerIDs, UnquotedList(ReceiveIds).join(u','),
                            aReceiveAmount, aNamedAmount, aNormalAmount, aAddAmount);
  if (r == 0) BroadcastToChannel(QStringLiteral("1"));
  return r;
}

// The open cleanings, for the wall screens.
Variant srv::TDepurateRule::GetDepurateDataToMonitor(const QString& aShopID) {
  // F_STARTTIME is the registration time here, whereas the list by date takes it from
  // F_STARTDATETIME.
  return PlainRead(Packets(),
                   u"SELECT F_ID, F_DATETIME, F_ROOMID, F_WORKERID, F_DATETIME AS F_STARTTIME, F_ENDDATETIME AS F_ENDTIME, "
                   u"F_SHOPID, F_WORKERIDS FROM T_DEPURATE WHERE {shop:F_SHOPID} AND F_STATE = 0 ORDER BY F_DATETIME, F_ID",
                   u"", aShopID);
}

// The cleanings registered in the period, with their start and end.
Variant srv::TDepurateRule::GetDepurateDataByDate(const QString& aStart, const QString& aEnd, const QString& aShopID) {
  // The period supplies the first two values and InIds appends the shops, matching the order of
  // the question marks.
  QVariantList values = report_rows::BusinessPeriod(Db(), aStart, aEnd);
  const QString where = QStringLiteral("FROM T_DEPURATE WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ") +
                        report_rows::InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values) +
                        QStringLiteral(" ORDER BY F_DATETIME, F_ID");
  // Each entry gives the result column and the expression it is read from. Counts that are null in
  // the table are returned as 0.
  return report_rows::ReadRows(Db(),
                  {{"F_ID", 'T', 50, "F_ID"}, {"F_DATETIME", 'D', 0, "F_DATETIME"}, {"F_ROOMID", 'T', 10, "F_ROOMID"},
                   {"F_WORKERID", 'T', 10, "F_WORKERID"}, {"F_STARTTIME", 'D', 0, "F_STARTDATETIME"},
                   {"F_ENDTIME", 'D', 0, "F_ENDDATETIME"}, {"F_SHOPID", 'T', 10, "F_SHOPID"},
                   {"F_RECEIVEIDS", 'T', 1000, "F_RECEIVEIDS"}, {"F_RECEIVEAMOUNT", 'I', 0, "COALESCE(F_RECEIVEAMOUNT, 0)"},
                   {"F_NAMEDAMOUNT", 'I', 0, "COALESCE(F_NAMEDAMOUNT, 0)"}, {"F_NORMALAMOUNT", 'I', 0, "COALESCE(F_NORMALAMOUNT, 0)"},
                   {"F_ADDAMOUNT", 'I', 0, "COALESCE(F_ADDAMOUNT, 0)"}},
                  where, values);
}

// Per cleaner: the cleanings he started in the period, the minutes of
// those he ended and the minutes per ended cleaning.
Variant srv::TDepurateRule::GetDepurateEfficiency(const QString& aStart, const QString& aEnd, const QString& aShopID,
                                                  const QString& aWorkerID) {
  // The period is tested against F_DATETIME, the registration. The start time only has to be
  // present, so a job registered in the period but started after it still counts.
  QVariantList values = report_rows::BusinessPeriod(Db(), aStart, aEnd);
  const QString seconds = report_rows::SecondsBetween(Db(), QStringLiteral("F_STARTDATETIME"), QStringLiteral("F_ENDDATETIME"));
  // The count includes cleanings not yet ended, but the average divides by the ended ones only.
  // With 3 started, 2 of them ended, and 50 minutes in total, the row shows 3, 50 and 25. NULLIF
  // turns a divisor of 0 into null, so a cleaner who has ended none gets no average instead of a
  // division error.
  QString sql = QStringLiteral("SELECT F_WORKERID, %2, COUNT(*), %1, %1 / NULLIF(SUM(CASE WHEN F_ENDDATETIME IS NULL THEN 0 "
                               "ELSE 1 END), 0) FROM T_DEPURATE WHERE F_STARTDATETIME IS NOT NULL AND F_WORKERID <> '' AND "
                               "F_DATETIME >= ? AND F_DATETIME <= ? AND ")
                    .arg(report_rows::Minutes(QStringLiteral("COALESCE(SUM(%1), 0)").arg(seconds)), report_rows::WorkerName("T_DEPURATE"));
  // Shops first, then the technician: both append to the text and to the values, after the two of
  // the period.
  sql += report_rows::InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  sql += report_rows::WorkerIs(QStringLiteral("F_WORKERID"), aWorkerID, values);
  // The columns are matched to the select list by position, so both must be changed together.
  return report_rows::ReadStatement(Db(),
                       {{"F_WORKERID", 'T', 10, ""}, {"F_LINKNAME", 'T', 30, ""}, {"F_COUNT", 'I', 0, ""},
                        {"F_TIMECOUNT", 'M', 0, ""}, {"F_EFFICIENCY", 'M', 0, ""}},
                       sql + QStringLiteral(" GROUP BY F_WORKERID ORDER BY F_WORKERID"), values);
}
