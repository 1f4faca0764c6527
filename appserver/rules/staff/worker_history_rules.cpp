// The server side of the staff history overview: one worker's (archives id)
// transfers, training, rewards and penalties, served lines, talks and
// income or expense items within two dates.
#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "platform/date_time.h"
#include "srv/staff/expenses_rule.h"
#include "srv/staff/hortative_rule.h"
#include "srv/staff/talk_rule.h"
#include "srv/staff/worker_redeploy_rule.h"
#include "srv/staff/worker_study_rule.h"

// Reads one worker's history from five tables, each through HistoryRead with its own SELECT. Every
// statement has its three question marks in the order worker, first date, last date, matching the
// order of the arguments, and both bounds are inclusive. Rows come oldest first, with the table's
// key deciding between equal dates. The worker is always given by archives id, whatever the
// parameter is called, and no shop filter applies, so entries from earlier shops are included.
Variant srv::TWorkerRedeployRule::GetByArchivesIdAndDate(const QString& aArchivesId, const QString& BeginDate,
                                                         const QString& EndDate) {
  return HistoryRead(Packets(), Db(),
                     QStringLiteral("SELECT * FROM T_WORKERREDEPLOY WHERE F_ARCHIVESID = ? AND F_DATE >= ? AND F_DATE <= ? "
                                    "ORDER BY F_DATE, F_AUTOID"),
                     aArchivesId, BeginDate, EndDate, QStringLiteral("T_WORKERREDEPLOY"));
}

Variant srv::TWorkerStudyRule::GetVByWorkerIDAndDate(const QString& aWorkerID, const QString& BeginDate,
                                                     const QString& EndDate) {
  // The filter uses the training's own F_WORKERID, so the rows still come, with null worker
  // columns, if the T_WORKER row isn't found. The job title and shop are those the worker has now,
  // not those at the time of the training.
  return HistoryRead(Packets(), Db(),
                     QStringLiteral("SELECT s.*, w.F_NAME, w.F_SEX, w.F_TELEPHONE, w.F_HEADSHIPID, h.F_NAME AS F_HEADSHIPNAME, "
                                    "w.F_JOINDATE, w.F_STATE, w.F_SHOPID FROM T_WORKERSTUDY s "
                                    "LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = s.F_WORKERID "
                                    "LEFT JOIN T_HEADSHIP h ON h.F_ID = w.F_HEADSHIPID "
                                    "WHERE s.F_WORKERID = ? AND s.F_DATE >= ? AND s.F_DATE <= ? ORDER BY s.F_DATE, s.F_AUTOID"),
                     aWorkerID, BeginDate, EndDate, QStringLiteral("T_WORKERSTUDY"));
}

Variant srv::THortativeRule::GetVByWorkerIDAndDate(const QString& aWorkerID, const QString& BeginDate,
                                                   const QString& EndDate) {
  // This table is dated by F_DATETIME and keyed by F_ID. The key is repeated as F_AUTOID, so the
  // result has the same key column as the other history lists.
  return HistoryRead(Packets(), Db(),
                     QStringLiteral("SELECT h.*, h.F_ID AS F_AUTOID FROM T_HORTATIVE h "
                                    "WHERE h.F_WORKERID = ? AND h.F_DATETIME >= ? AND h.F_DATETIME <= ? "
                                    "ORDER BY h.F_DATETIME, h.F_ID"),
                     aWorkerID, BeginDate, EndDate, QStringLiteral("T_HORTATIVE"));
}

// Talks held with the worker.
Variant srv::TTalkRule::GetDataByWorkerID(const QString& aWorkerID, const QString& aStartDate, const QString& aEndDate) {
  // Matches F_INTERVIEWEE, not F_WORKERID, so talks this worker held with others don't appear
  // here.
  return HistoryRead(Packets(), Db(),
                     QStringLiteral("SELECT * FROM T_TALK WHERE F_INTERVIEWEE = ? AND F_DATE >= ? AND F_DATE <= ? "
                                    "ORDER BY F_DATE, F_AUTOID"),
                     aWorkerID, aStartDate, aEndDate, QStringLiteral("T_TALK"));
}

Variant srv::TExpensesRule::GetDataByWorkerID(const QString& aWorkerID, const QString& aStartDate,
                                              const QString& aEndDate) {
  // Takes open and completed items alike, by entry date. The plain table is read without the
  // worker join, so F_WORKERNAME isn't in this result.
  return HistoryRead(Packets(), Db(),
                     QStringLiteral("SELECT * FROM T_EXPENSES WHERE F_WORKERID = ? AND F_DATE >= ? AND F_DATE <= ? "
                                    "ORDER BY F_DATE, F_AUTOID"),
                     aWorkerID, aStartDate, aEndDate, QStringLiteral("T_EXPENSES"));
}
