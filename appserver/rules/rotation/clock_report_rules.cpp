// The server side of the clock reports: the statistics rows with their
// jobs for the detail window, the mixed job-title rows, the persons served,
// the hand end and type change of a clock, the jobs of the clock detail and
// the clock totals. Shops and technicians come as quoted lists and reach
// the SQL as bound values only.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "platform/date_time.h"
#include "srv/staff/worker_queue_rule.h"

namespace {

// " AND column IN (...)" for a non-empty quoted list, else nothing.
QString ListFilter(const QString& column, const QString& list, std::vector<Variant>& params) {
  // The values are appended in the order of their question marks, so a caller must add the
  // returned text to its SQL right away; an empty list leaves params untouched.
  const QStringList values = UnquotedList(list);
  return values.isEmpty() ? QString() : QStringLiteral(" AND ") + InCondition(column, values, params);
}

// The statistics rows of both tables (the checked-out ones may have moved
// to the history).
const QString StatisticsRows = QStringLiteral(
    "(SELECT F_ID, F_WORKERID, F_HEADSHIPID, F_DATETIME, F_TYPE, F_QUEUESTATE, F_TURNTIME, F_GOODSFULLTIME, "
    "F_CONSUMEWORKERID, F_SHOPID, F_USERID, F_REMARK, F_GOODSID, F_STARTTIMEBYPLAN, F_STARTTIMEBYGOODS, F_ENDDATETIME "
    "FROM T_WORKERQUEUESTATISTICS UNION ALL "
    "SELECT F_ID, F_WORKERID, F_HEADSHIPID, F_DATETIME, F_TYPE, F_QUEUESTATE, F_TURNTIME, F_GOODSFULLTIME, "
    "F_CONSUMEWORKERID, F_SHOPID, F_USERID, F_REMARK, F_GOODSID, F_STARTTIMEBYPLAN, F_STARTTIMEBYGOODS, F_ENDDATETIME "
    "FROM T_WORKERQUEUESTATISTICS_H) s ");

// A code outside 1 to 7, or NULL, gives an empty text. The expression needs the statistics rows
// under the alias s.
const QString ClockStateLabel = QStringLiteral(
    "CASE s.F_QUEUESTATE WHEN 1 THEN '优钟' WHEN 2 THEN '排钟' WHEN 3 THEN '点钟' WHEN 4 THEN '奖钟' "
    "WHEN 5 THEN '罚钟' WHEN 6 THEN '加钟' WHEN 7 THEN '选钟' ELSE '' END");

// True when at least one row changed. Qt reports -1 when it cannot tell the count, and that is
// taken as no change.
bool Update(TDatabase& db, const QString& sql, const std::vector<Variant>& params) {
  QSqlQuery q = db.Exec(sql, BoundValues(params));
  const int n = q.numRowsAffected();
  q.finish();
  return n > 0;
}

}  // namespace

// Each statistics row is followed through its line technician to the line, the bill and the
// checkout. The LEFT joins keep a row that has no line technician, with those columns empty; the
// penalty copy that ChangeWorker writes has a NULL F_CONSUMEWORKERID and shows up only because of
// this. The last flag is ignored.
Variant srv::TWorkerQueueRule::GetWorkerQueueStatisticsDetail(const QString& aStartDate, const QString& aEndDate,
                                                              const QString& aStartTime, const QString& aEndTime,
                                                              const QString& aShopId, const QString& aWorkerId, bool) {
  // The period's question marks come first in the WHERE, so its values do too; both ends are
  // inclusive. Shop and technician values must follow in that order.
  std::vector<Variant> p{DayTimeBound(Db(), aStartDate, aStartTime), DayTimeBound(Db(), aEndDate, aEndTime)};
  // F_QUEUESTATE goes out as the label, not the code. The statistics row's own end is named
  // f_enddateTime1 because F_ENDDATETIME is the line's end, and the two can differ:
  // ModifyWorkerQueueEndDateTimeByID overwrites the first but fills the second only when it is
  // NULL.
  QString sql = QStringLiteral(
      "SELECT s.F_ID, s.F_WORKERID, w.F_ID AS F_SHOWWORKERID, s.F_HEADSHIPID, h.F_NAME AS F_HEADSHIPNAME, s.F_DATETIME, "
      "s.F_TURNTIME, s.F_GOODSFULLTIME, s.F_SHOPID, s.F_USERID, s.F_REMARK, s.F_TYPE, ") + ClockStateLabel + QStringLiteral(
      " AS F_QUEUESTATE, r.F_CHECKOUTID, ck.F_CHECKOUTDATETIME, r.F_ID AS F_RECEIVEID, r.F_DATETIME AS F_RECEIVEDATETIME, "
      "s.F_GOODSID, g.F_NAME AS F_GOODSNAME, g.F_STARTTIMES, g.F_FALLTIME, c.F_STARTDATETIME, c.F_ENDDATETIME, "
      "s.F_STARTTIMEBYPLAN, s.F_STARTTIMEBYGOODS, s.F_ENDDATETIME AS f_enddateTime1, r.F_ROOMID, rm.F_SHOWID AS F_ROOMSHOWID, "
      "r.F_HANDBRANDID, hb.F_SHOWID AS F_HANDBRANDSHOWID, cw.F_OUTDATETIME, cw.F_BACKDATETIME, c.F_AMOUNT, "
      "c.F_MINISTERID AS f_ministerid, mw.F_ID AS F_MINISTERSHOWID, c.F_DELAY FROM ") + StatisticsRows + QStringLiteral(
      "LEFT JOIN T_CONSUMEWORKER cw ON cw.F_ID = s.F_CONSUMEWORKERID LEFT JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
      "LEFT JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID LEFT JOIN T_CHECKOUT ck ON ck.F_ID = r.F_CHECKOUTID "
      "LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = s.F_WORKERID LEFT JOIN T_HEADSHIP h ON h.F_ID = s.F_HEADSHIPID "
      "LEFT JOIN T_GOODS g ON g.F_ID = s.F_GOODSID LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID "
      "LEFT JOIN T_HANDBRAND hb ON hb.F_ID = r.F_HANDBRANDID LEFT JOIN T_WORKER mw ON mw.F_ARCHIVESID = c.F_MINISTERID "
      "WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND ");
  // The text so far ends in AND, so a condition must follow here whatever the shop is, while
  // ListFilter brings its own AND and may add nothing.
  sql += ShopCondition(QStringLiteral("s.F_SHOPID"), aShopId, p);
  sql += ListFilter(QStringLiteral("s.F_WORKERID"), aWorkerId, p);
  return Packets().Query(sql + QStringLiteral(" ORDER BY s.F_DATETIME, s.F_ID"), p);
}

// The same walk from row to bill as in the detail above, but over T_VIRTUALSTATISTICS alone, with
// no history table and no clock state in the result.
Variant srv::TWorkerQueueRule::GetVIRTUALSTATISTICS(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aStartTime, const QString& aEndTime,
                                                    const QString& aShopId, const QString& aWorkerId, bool) {
  std::vector<Variant> p{DayTimeBound(Db(), aStartDate, aStartTime), DayTimeBound(Db(), aEndDate, aEndTime)};
  QString sql = QStringLiteral(
      "SELECT v.F_ID, v.F_DATETIME, w.F_ID AS F_SHOWWORKERID, v.F_WORKERID, h.F_NAME AS F_HEADSHIPNAME, v.F_TYPE, "
      "v.F_TURNTIME, v.F_USERID, r.F_CHECKOUTID, ck.F_CHECKOUTDATETIME, r.F_ID AS F_RECEIVEID, "
      "r.F_DATETIME AS F_RECEIVEDATETIME, g.F_NAME AS F_GOODSNAME, v.F_REMARK FROM T_VIRTUALSTATISTICS v "
      "LEFT JOIN T_CONSUMEWORKER cw ON cw.F_ID = v.F_CONSUMEWORKERID LEFT JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
      "LEFT JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID LEFT JOIN T_CHECKOUT ck ON ck.F_ID = r.F_CHECKOUTID "
      "LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = v.F_WORKERID LEFT JOIN T_HEADSHIP h ON h.F_ID = v.F_HEADSHIPID "
      "LEFT JOIN T_GOODS g ON g.F_ID = v.F_GOODSID WHERE v.F_DATETIME >= ? AND v.F_DATETIME <= ? AND ");
  sql += ShopCondition(QStringLiteral("v.F_SHOPID"), aShopId, p);
  sql += ListFilter(QStringLiteral("v.F_WORKERID"), aWorkerId, p);
  return Packets().Query(sql + QStringLiteral(" ORDER BY v.F_DATETIME, v.F_ID"), p);
}

// The guests of the bills whose technicians have statistics rows in the
// period, leaving out rows of the recommending job titles.
int srv::TWorkerQueueRule::GetOneDayHumanaAmount(const QString& aStartDate, const QString& aEndDate,
                                                 const QString& aStartTime, const QString& aEndTime,
                                                 const QString& aShopId, const QString& aMinisterHeadShipID, bool) {
  std::vector<Variant> p{DayTimeBound(Db(), aStartDate, aStartTime), DayTimeBound(Db(), aEndDate, aEndTime)};
  // Inner joins here, as a statistics row without a line technician leads to no bill. The outer
  // SELECT adds no question mark, so wrapping this text keeps the order of the values.
  QString inner = QStringLiteral("SELECT DISTINCT c.F_RECEIVEID FROM ") + StatisticsRows + QStringLiteral(
      "JOIN T_CONSUMEWORKER cw ON cw.F_ID = s.F_CONSUMEWORKERID JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
      "WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND ");
  inner += ShopCondition(QStringLiteral("s.F_SHOPID"), aShopId, p);
  const QStringList ministers = UnquotedList(aMinisterHeadShipID);
  if (!ministers.isEmpty())
    inner += QStringLiteral(" AND NOT ") + InCondition(QStringLiteral("s.F_HEADSHIPID"), ministers, p);
  // A bill counts its guests once however many technicians served it, and one without a guest
  // number counts as 1. A bill of 4 guests with three statistics rows and a bill with NULL give 4
  // + 1 = 5. The outer COALESCE turns the NULL sum of no bills into 0.
  return Db().Scalar(QStringLiteral("SELECT COALESCE(SUM(COALESCE(F_PERSONAMOUNT, 1)), 0) FROM T_RECEIVE WHERE F_ID IN (") +
                         inner + u')', BoundValues(p)).toInt();
}

// Ends the clock now: the statistics row and its line, when still running.
bool srv::TWorkerQueueRule::ModifyWorkerQueueEndDateTimeByID(const QString& AID, const QString& ADateTime) {
  TWriteTransaction tx(Db());
  const Variant at = DateParam(Db(), ADateTime);
  bool done = false;
  // The row may be in either table, so both are tried: |= does not short-circuit. An end that the
  // row already has is overwritten.
  for (const char* table : {"T_WORKERQUEUESTATISTICS", "T_WORKERQUEUESTATISTICS_H"})
    done |= Update(Db(), QStringLiteral("UPDATE %1 SET F_ENDDATETIME = ? WHERE F_ID = ?").arg(QLatin1String(table)),
                   {at, Variant(NotNullText(AID))});
  // The line is reached through the statistics row, hence the second walk over both tables. A line
  // that already has an end keeps it, and the result stays true, since done speaks for the
  // statistics row only.
  if (done)
    for (const char* table : {"T_WORKERQUEUESTATISTICS", "T_WORKERQUEUESTATISTICS_H"})
      Update(Db(), QStringLiteral("UPDATE T_CONSUME SET F_ENDDATETIME = ? WHERE F_ENDDATETIME IS NULL AND F_ID IN "
                                  "(SELECT cw.F_CONSUMEID FROM T_CONSUMEWORKER cw JOIN %1 s ON s.F_CONSUMEWORKERID = cw.F_ID "
                                  "WHERE s.F_ID = ?)").arg(QLatin1String(table)),
             {at, Variant(NotNullText(AID))});
  tx.Commit();
  return done;
}

namespace {
// The table name enters the SQL as text, so it must be a constant from the code; the rest is
// bound. Each call commits its own transaction, and an id that is not in the table gives false.
bool ModifyType(TDatabase& db, const char* table, const QString& id, const QString& type, int turns) {
  TWriteTransaction tx(db);
  const bool done = Update(db, QStringLiteral("UPDATE %1 SET F_TYPE = ?, F_TYPE_REPORT = ?, F_TURNTIME = ? WHERE F_ID = ?")
                                   .arg(QLatin1String(table)),
                           {Variant(type), Variant(type), Variant(turns), Variant(NotNullText(id))});
  tx.Commit();
  return done;
}
}  // namespace

bool srv::TWorkerQueueRule::ModifyWorkerQueueTypeByIDAndType(const QString& AID, const QString& AType, int ATurntime) {
  return ModifyType(Db(), "T_WORKERQUEUESTATISTICS", AID, AType, ATurntime);
}

// A checked-out row: in the history once the statistics moved there.
bool srv::TWorkerQueueRule::ModifyWorkerQueueTypeByIDAndTypeByServe(const QString& AID, const QString& AType,
                                                                    int ATurntime) {
  // The second call runs only when the history had no such row, so one table at most is changed. A
  // row that has not moved yet fails the first call and is changed by the second.
  return ModifyType(Db(), "T_WORKERQUEUESTATISTICS_H", AID, AType, ATurntime) ||
         ModifyType(Db(), "T_WORKERQUEUESTATISTICS", AID, AType, ATurntime);
}

// Started jobs of real technicians in the period, by checkout.
void srv::TWorkerQueueRule::GetTotalAmountByShopAndDate(const QString& aShopID, const QString& aStartDate,
                                                        const QString& aEndDate, int& oCheckAount, int& oNoCheckAmount) {
  const std::vector<Variant> period{DateParam(Db(), aStartDate), DateParam(Db(), aEndDate)};
  // This counts line technicians, not lines: a line with two of them adds 2. A line without a
  // start fails the date comparisons and drops out. The three words are what ChangeWorker stores
  // in F_WORKERID in place of a technician. The text ends in AND for the bill condition added
  // below.
  const QString base = QStringLiteral(
      "SELECT COUNT(*) FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID JOIN T_RECEIVE r ON "
      "r.F_ID = c.F_RECEIVEID WHERE {shop:r.F_SHOPID} AND c.F_STARTDATETIME >= ? AND c.F_STARTDATETIME <= ? "
      "AND cw.F_WORKERID IS NOT NULL AND cw.F_WORKERID NOT IN ('男', '女', '随意') AND ");
  const QString open = QString::fromUtf16(WEXO_OPEN_BILL);
  // NOT stands directly before the open-bill text, which must therefore be a single bracketed
  // condition.
  oCheckAount = PlainCount(Packets(), base + QStringLiteral("NOT ") + open, aShopID, period);
  oNoCheckAmount = PlainCount(Packets(), base + open, aShopID, period);
}
