// Reservations of rooms and technicians: the reservation rows by state
// name, their technician rows, the technicians' messages about them, the
// list and history reads, and the online reservations with their goods.
#include <QDateTime>
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/roomboard/running_jobs.h"
#include "appserver/rules/server_now.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/destine_rule.h"
#include "srv/frontdesk/boss_rest_rule.h"

namespace {

// The list row of a reservation: its columns, one row per reserved
// technician (none: one row with empty technician columns), the room's and
// the technician's shown numbers.
const char16_t* const DestineListSelect =
    u"SELECT d.F_ID, COALESCE(wk.F_ID, '') AS F_ShowWORKERID, d.F_CLIENTID, d.F_NAME, d.F_SURETEL AS F_SureTel, "
    u"d.F_STARTDATETIME, d.F_ENDDATETIME, rm.F_SHOWID AS F_ROOMSHOWID, d.F_REMARK, d.F_STATE, d.F_TELEPHONE, "
    u"d.F_DATETIME, d.F_COMEDATETIME, d.F_USERID, d.F_SHOPID, d.F_ROOMID, d.F_ISCHECKED, d.F_RECEIVEID, "
    u"COALESCE(dw.F_WORKERID, '') AS F_WORKERID, COALESCE(wk.F_NAME, '') AS F_WORKERNAME FROM T_DESTINE d "
    u"LEFT JOIN T_DESTINEWORKER dw ON dw.F_DESTINEID = d.F_ID LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = "
    u"dw.F_WORKERID LEFT JOIN T_ROOM rm ON rm.F_ID = d.F_ROOMID ";

// The online reservation columns under the names the windows use.
const char16_t* const HttpDestineSelect =
    u"SELECT TRADENO AS \"tradeNo\", CODE AS \"code\", SHOPID AS \"shopId\", ORDERDATETIME AS \"datetime\", "
    u"DESTINETIME AS \"destinetime\", WEXOUSERID AS \"wexoUserId\", CLIENTID AS \"clientID\", CLIENTNAME AS "
    u"\"clientName\", MOVETEL AS \"moveTel\", STATE AS \"state\", AMOUNT AS \"amount\", PAYMENTTYPE AS "
    u"\"paymentType\", PAYMONEY AS \"payMoney\", REDUCEMONEY AS \"reduceMoney\", REMARK AS \"remark\" "
    u"FROM T_HTTPDESTINE ";

// The match is exact, without trimming. An empty state is not among the names, so Save tests for
// empty before it asks here.
bool IsDestineState(const QString& s) {
  return s == QStringLiteral(u"正常") || s == QStringLiteral(u"完成") || s == QStringLiteral(u"取消") ||
         s == QStringLiteral(u"作废");
}

}  // namespace

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields DestineOperatorFields(u"T_DESTINE", {u"F_USERID"});
// These are the three tables to which Save applies its deltas; a table added there has to be
// considered here too.
const TDeltaTables DestineRuleSaveDeltaTables({u"TDestineRule.Save"},
                                              {u"T_DESTINE", u"T_DESTINEWORKER", u"T_SMARTMESSAGE"});

// The reservation, its technician rows and their messages in one
// transaction; a state other than the four names is refused.
void srv::TDestineRule::Save(const Variant& aDelta, const Variant& aDestineWorkerDelta,
                             const Variant& aSmartMessageDelta, int& oErrorCount, QString& oMessage) {
  TSaveSteps steps;
  // The lambda captures the arguments by reference, which holds because SaveInTransaction is
  // called before Save returns.
  steps.statements = [&] {
    // Each of the three deltas may be empty and is then skipped, so a caller can send technician
    // rows or messages without touching the reservation itself.
    if (!aDelta.isEmptyOrNull()) {
      const TDataPacket rows = TDataPacket::Parse(aDelta.toBytes());
      const int state = rows.FieldIndex(QStringLiteral("F_STATE"));
      // All rows are checked before the first one is applied. A delta without an F_STATE column, a
      // row too short to reach it and an empty state pass unchecked; only a filled-in unknown name
      // is refused.
      if (state >= 0)
        for (const auto& r : rows.Rows)
          if (r.Values.size() > size_t(state) && !r.Values[state].isEmptyOrNull() && !IsDestineState(r.Values[state].toString()))
            throw ESaveRefusal(1, QStringLiteral(u"预约状态[%1]无效").arg(r.Values[state].toString()));
      // The reservation goes in ahead of its technician rows and messages, so on a new booking the
      // row they belong to is already there.
      Packets().ApplyDelta(QStringLiteral("T_DESTINE"), rows);
    }
    if (!aDestineWorkerDelta.isEmptyOrNull())
      Packets().ApplyDelta(QStringLiteral("T_DESTINEWORKER"), TDataPacket::Parse(aDestineWorkerDelta.toBytes()));
    if (!aSmartMessageDelta.isEmptyOrNull())
      Packets().ApplyDelta(QStringLiteral("T_SMARTMESSAGE"), TDataPacket::Parse(aSmartMessageDelta.toBytes()));
  };
  steps.broadcast = QStringLiteral("1");
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// The id is the only condition: neither shop nor state limits the read, and an unknown id gives no
// rows.
Variant srv::TDestineRule::GetByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT F_ID, F_NAME, F_TELEPHONE, F_SURETEL AS F_SureTel, F_DATETIME, "
                                        "F_COMEDATETIME, F_USERID, F_STATE, F_SHOPID, F_CLIENTID, F_ROOMID, "
                                        "F_STARTDATETIME, F_ENDDATETIME, F_REMARK, F_ISCHECKED, F_RECEIVEID "
                                        "FROM T_DESTINE WHERE F_ID = ?"),
                         {Variant(NotNullText(aID))}, {QStringLiteral("T_DESTINE")});
}

// These are the bare link rows, without the technician's name or shown number; the list reads
// below join those in.
Variant srv::TDestineRule::GetWorkerIDByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT F_AUTOID, F_DESTINEID, F_WORKERID FROM T_DESTINEWORKER WHERE "
                                        "F_DESTINEID = ? ORDER BY F_AUTOID"),
                         {Variant(NotNullText(aID))}, {QStringLiteral("T_DESTINEWORKER")});
}

// "正常": the reservation waits again, no longer held by a bill; "取消":
// cancelled. Another state name or an unknown reservation is refused.
bool srv::TDestineRule::UpdateState(const QString& aID, const QString& aState, QString& oMessage) {
  oMessage.clear();
  const QString id = NotNullText(aID).trimmed();
  // Only two of the four names that Save accepts can be set here. A reservation becomes completed
  // or void by another way, and the refusal comes before any transaction is started.
  if (aState != QStringLiteral(u"正常") && aState != QStringLiteral(u"取消")) {
    oMessage = QStringLiteral(u"预约状态[%1]无效").arg(aState);
    return false;
  }
  TSaveSteps steps;
  steps.statements = [&] {
    // Setting it back to "正常" has no condition on the present state, so a cancelled or completed
    // reservation can be reopened. F_RECEIVEID is cleared in the same statement, as otherwise the
    // reopened reservation would still point to its former bill.
    QSqlQuery q = aState == QStringLiteral(u"正常")
                      ? Db().Exec(QStringLiteral("UPDATE T_DESTINE SET F_STATE = ?, F_RECEIVEID = NULL WHERE F_ID = ?"),
                                  {QVariant(aState), QVariant(id)})
                      // Only an open reservation is cancelled: a completed one keeps its bill.
                      : Db().Exec(QStringLiteral("UPDATE T_DESTINE SET F_STATE = ? WHERE F_ID = ? AND F_STATE = ?"),
                                  {QVariant(aState), QVariant(id), QVariant(QStringLiteral(u"正常"))});
    // The row count is the only sign that the id or the state did not fit. Cancelling twice shows
    // it: the first call changes one row, the second finds no "正常" row and is refused. The test is
    // <= 0 because Qt reports -1 when the count can't be determined.
    if (q.numRowsAffected() <= 0)
      throw ESaveRefusal(1, aState == QStringLiteral(u"正常") ? QStringLiteral(u"预约[%1]不存在").arg(id)
                                                             : QStringLiteral(u"预约[%1]不存在或已不是正常状态").arg(id));
  };
  steps.broadcast = QStringLiteral("1");
  int errors = 0;
  SaveInTransaction(steps, errors, oMessage);
  // The refusal thrown in the lambda reaches the caller through the error count and oMessage, not
  // as an exception the caller has to catch.
  return errors == 0;
}

// A new start and hold time of an open reservation.
bool srv::TDestineRule::UpdateStartDateTime(const QString& aID, const QString& aStartDateTime,
                                            const QString& aEndDateTime, QString& oMessage) {
  oMessage.clear();
  const QString id = NotNullText(aID).trimmed();
  // A text that can't be read as a time comes back as some type other than DateTime. Both times
  // must be readable, as the update sets both columns together.
  const Variant start = DestineTime(aStartDateTime), end = DestineTime(aEndDateTime);
  if (start.type() != TVarType::DateTime || end.type() != TVarType::DateTime) {
    oMessage = QStringLiteral(u"时间格式不正确");
    return false;
  }
  TSaveSteps steps;
  steps.statements = [&] {
    // The state is tested in the UPDATE itself, not by a read beforehand, so a reservation
    // cancelled or completed in the meantime is not moved.
    QSqlQuery q = Db().Exec(QStringLiteral("UPDATE T_DESTINE SET F_STARTDATETIME = ?, F_ENDDATETIME = ? WHERE "
                                           "F_ID = ? AND F_STATE = ?"),
                            {Db().ToDb(start, TColumnKind::DateTime), Db().ToDb(end, TColumnKind::DateTime), QVariant(id),
                             QVariant(QStringLiteral(u"正常"))});
    // One message covers both causes, since a count of zero doesn't tell an unknown id from a
    // reservation that is no longer open.
    if (q.numRowsAffected() <= 0) throw ESaveRefusal(1, QStringLiteral(u"预约[%1]不存在或已不是正常状态").arg(id));
  };
  steps.broadcast = QStringLiteral("1");
  int errors = 0;
  SaveInTransaction(steps, errors, oMessage);
  return errors == 0;
}

// Reservations of all states are listed, and both ends of the period count. Sorting by F_ID after
// the start time keeps the technician rows of one reservation together when several start at the
// same moment.
Variant srv::TDestineRule::GetOneDayAllDestineData(const QString& aStartDateTime, const QString& aEndDateTime,
                                                   const QString& aShopID) {
  return PlainRead(Packets(),
                   QString::fromUtf16(DestineListSelect) +
                       QStringLiteral("WHERE {shop:d.F_SHOPID} AND d.F_STARTDATETIME >= ? AND d.F_STARTDATETIME <= ? "
                                      "ORDER BY d.F_STARTDATETIME, d.F_ID, dw.F_AUTOID"),
                   QString(), aShopID, {DestineTime(aStartDateTime), DestineTime(aEndDateTime)});
}

namespace {
// aCondition is a column name put straight into the SQL, so callers may pass only fixed names,
// never input; the key itself is bound. It is bound twice: the second test turns an empty key into
// an empty result, where it would otherwise match the reservations whose column is empty.
Variant DestineHistory(TPacketService aPackets, const QString& aCondition, const QString& aKey, const QString& aShop,
                       int aCount) {
  // The limit counts joined rows, not reservations: one with three technicians uses three of a
  // limit of ten. A negative count becomes 0 and returns nothing, as some databases take a
  // negative LIMIT as no limit.
  return PlainRead(aPackets,
                   QString::fromUtf16(DestineListSelect) + QStringLiteral("WHERE {shop:d.F_SHOPID} AND ") + aCondition +
                       QStringLiteral(" = ? AND ? <> '' ORDER BY d.F_DATETIME DESC, d.F_ID DESC LIMIT %1")
                           .arg(std::max(aCount, 0)),
                   QString(), aShop, {Variant(NotNullText(aKey)), Variant(NotNullText(aKey))});
}
}  // namespace

Variant srv::TDestineRule::GetDestineByClientID(const QString& aClientID, const QString& aShopId, int aRecordCount) {
  return DestineHistory(Packets(), QStringLiteral("d.F_CLIENTID"), aClientID, aShopId, aRecordCount);
}

// The number must equal F_TELEPHONE in full; F_SURETEL is returned by the list but not searched.
Variant srv::TDestineRule::GetDestineByTelephone(const QString& aTelephone, const QString& aShopId, int aRecordCount) {
  return DestineHistory(Packets(), QStringLiteral("d.F_TELEPHONE"), aTelephone, aShopId, aRecordCount);
}

// ---- online reservations ----------------------------------------------

// Of the state, those whose code or mobile number is the code (all of the
// state for an empty code).
Variant srv::TDestineRule::GetHttpDestineInfoByShop(const QString& aShopID, const QString& aCode, int aState) {
  // Trimmed first, so a code of blanks counts as empty. The code is bound three times: for the
  // empty test, which switches the filter off, and for the two columns. Both comparisons are for
  // equality, so part of a mobile number finds nothing.
  const QString code = NotNullText(aCode).trimmed();
  return PlainRead(Packets(),
                   QString::fromUtf16(HttpDestineSelect) +
                       QStringLiteral("WHERE {shop:SHOPID} AND STATE = ? AND (? = '' OR CODE = ? OR MOVETEL = ?) "
                                      "ORDER BY ORDERDATETIME, TRADENO"),
                   QStringLiteral("T_HTTPDESTINE"), aShopID, {Variant(aState), Variant(code), Variant(code), Variant(code)});
}

// The period applies to the time the guest is booked for, DESTINETIME, both ends included, while
// the rows are sorted by the time the order was placed.
Variant srv::TDestineRule::GetHttpDestineInfoByDate(const QString& aShopID, const QString& aStartDate,
                                                    const QString& aEndDate, int aState) {
  return PlainRead(Packets(),
                   QString::fromUtf16(HttpDestineSelect) +
                       QStringLiteral("WHERE {shop:SHOPID} AND STATE = ? AND DESTINETIME >= ? AND DESTINETIME <= ? "
                                      "ORDER BY ORDERDATETIME, TRADENO"),
                   QStringLiteral("T_HTTPDESTINE"), aShopID, {Variant(aState), DestineTime(aStartDate), DestineTime(aEndDate)});
}

// The goods rows are joined to their reservation because the shop and the state are tested there.
// Reservations without goods don't appear.
Variant srv::TDestineRule::GetHttpDestineGoods(const QString& aShopID, int aState) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT g.TRADENO AS \"tradeNo\", g.GOODSID AS \"goodsId\", g.GOODSNAME AS "
                                  "\"goodsName\", g.GOODSAMOUNT AS \"goodsAmount\" FROM T_HTTPDESTINEGOODS g JOIN "
                                  "T_HTTPDESTINE h ON h.TRADENO = g.TRADENO WHERE {shop:h.SHOPID} AND h.STATE = ? "
                                  "ORDER BY g.TRADENO, g.F_AUTOID"),
                   QString(), aShopID, {Variant(aState)});
}

// A pending online reservation becomes processed (1) or void (-1); any
// other change is refused.
bool srv::TDestineRule::UpdateDestineState(const QString& tradeNo, int aState, QString& oMessage) {
  oMessage.clear();
  // Pending is state 0, which can't be set here, so a processed or void reservation is not put
  // back by this method.
  if (aState != 1 && aState != -1) {
    oMessage = QStringLiteral(u"预约状态[%1]无效").arg(aState);
    return false;
  }
  TSaveSteps steps;
  steps.statements = [&] {
    // STATE = 0 in the condition lets the change happen once. If two windows handle the same
    // order, the first update changes the row and the second changes none and is refused, so a
    // processed order can't be turned into a void one.
    QSqlQuery q = Db().Exec(QStringLiteral("UPDATE T_HTTPDESTINE SET STATE = ? WHERE TRADENO = ? AND STATE = 0"),
                            {QVariant(aState), QVariant(NotNullText(tradeNo))});
    if (q.numRowsAffected() <= 0) throw ESaveRefusal(1, QStringLiteral(u"预约[%1]不存在或已处理").arg(tradeNo));
  };
  int errors = 0;
  SaveInTransaction(steps, errors, oMessage);
  return errors == 0;
}

// ---- the reservation window's technician table ---------------------------

// The queue's technicians with the room and the end of the job they are
// on; ordered by job title name and current order.
Variant srv::TBossRestRule::GetWorkerState(const QString& aShopId, bool pvShowWithHeadShip) {
  (void)pvShowWithHeadShip;
  // A running job is a line that has started and not ended, on a bill that is still open. MAX
  // reduces several such jobs to one value, which a subquery in the select list needs. A room
  // without a T_ROOM row shows its internal id, and a technician without a job gets null.
  const QString room =
      QStringLiteral("(SELECT MAX(COALESCE(rm.F_SHOWID, r.F_ROOMID)) FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = "
                     "cw.F_CONSUMEID JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID "
                     "WHERE cw.F_WORKERID = q.F_WORKERID AND c.F_STARTDATETIME IS NOT NULL AND c.F_ENDDATETIME IS NULL AND ") +
      QString::fromUtf16(WEXO_OPEN_BILL) + QStringLiteral(")");
  // F_REMAINSECOND and F_CURENDDATETIME only hold their places here: the constant 0 and the
  // queue's start time are replaced below. A technician without a recorded state is read as state
  // 1.
  const Variant rows = PlainRead(
      Packets(),
      QStringLiteral("SELECT q.F_WORKERID, w.F_ID AS F_ShowWORKERID, w.F_NAME AS F_WORKERNAME, q.F_HEADSHIPID, "
                     "h.F_NAME AS F_HEADSHIPNAME, w.F_SEX, COALESCE(q.F_WORKERSTATE, 1) AS F_WORKERSTATE, q.F_SCHEDULEID, ") +
          room +
          QStringLiteral(" AS F_ROOMSHOWID, 0 AS F_REMAINSECOND, q.F_STARTDATETIME AS F_CURENDDATETIME, q.F_CURRENTINDEX "
                         "FROM T_WORKERQUEUE q JOIN T_WORKER w ON w.F_ARCHIVESID = q.F_WORKERID LEFT JOIN T_HEADSHIP h ON "
                         "h.F_ID = q.F_HEADSHIPID WHERE {shop:q.F_SHOPID} ORDER BY h.F_NAME, q.F_CURRENTINDEX, q.F_WORKERID"),
      QString(), aShopId, {});
  // The time is taken once and used both for the remaining seconds and for the end computed from
  // them. Two readings of the clock would shift the end by the time spent in between.
  const TDateTime now = ServerNow();
  TDataPacket p = TDataPacket::Parse(WithRemainSeconds(Db(), rows, aShopId, now).toBytes());
  const int fRemain = p.FieldIndex(QStringLiteral("F_REMAINSECOND")), fEnd = p.FieldIndex(QStringLiteral("F_CURENDDATETIME"));
  // If either column is absent there is nothing to fill in, and the rows go out as read.
  if (fRemain < 0 || fEnd < 0) return rows;
  // The column's declared type has to fit the date-time values written into it below.
  p.Fields[size_t(fEnd)].DataType = ftDateTime;
  for (TPacketRow& row : p.Rows) {
    if (row.Values.empty()) continue;
    const int left = row.Values[size_t(fRemain)].toInt();
    // With now at 14:00:00 and 1500 seconds left, the end is 14:25:00. With nothing left the end
    // is null, so the queue's start time selected above never goes out as an end.
    row.Values[size_t(fEnd)] = left > 0 ? Variant(now.IncSecond(left)) : Variant::Null();
  }
  return Variant(p.ToJson());
}

// The open reservations of the period, one row per reserved technician.
Variant srv::TDestineRule::GetOneDayDataByCurTime(const QString& aStartDateTime, const QString& aEndDateTime,
                                                  const QString& aShopID) {
  // Unlike GetOneDayAllDestineData this keeps only the "正常" state and returns the reservation's
  // own columns without room or technician names. The left join keeps a reservation without
  // technicians, as one row whose F_WORKERID is null.
  return PlainRead(Packets(),
                   QStringLiteral("SELECT d.*, w.F_WORKERID FROM T_DESTINE d LEFT JOIN T_DESTINEWORKER w ON "
                                  "w.F_DESTINEID = d.F_ID WHERE {shop:d.F_SHOPID} AND d.F_STARTDATETIME >= ? AND "
                                  "d.F_STARTDATETIME <= ? AND d.F_STATE = '正常' ORDER BY d.F_STARTDATETIME, d.F_ID"),
                   QString(), aShopID, {TimeParam(aStartDateTime), TimeParam(aEndDateTime)});
}

// Uses the same shop and state conditions as the online list reads, but without their code or
// period.
int srv::TDestineRule::GetHttpDestineCount(const QString& aShopID, int aState) {
  return PlainCount(Packets(), QStringLiteral("SELECT COUNT(*) FROM T_HTTPDESTINE WHERE {shop:SHOPID} AND STATE = ?"),
                    aShopID, {Variant(aState)});
}

namespace {
// The reservations of the period whose technician (by internal id) or room
// (by the number shown), aCondition, is aKey.
Variant Destines(TPacketService aPackets, const QString& aStart, const QString& aEnd, const QString& aCondition,
                 const QString& aKey, const QString& aShopID) {
  // aCondition must be fixed text with exactly one placeholder, since the key is bound last, after
  // the two times. It filters joined rows: by technician, a reservation for two technicians gives
  // only the row of the one asked for; by room, it gives a row for each of them.
  return PlainRead(aPackets,
                   QStringLiteral("SELECT d.F_ID, d.F_NAME, d.F_TELEPHONE, wk.F_ID AS F_ShowWorkerID, dw.F_WORKERID, "
                                  "rm.F_SHOWID AS F_ROOMSHOWID, d.F_STARTDATETIME FROM T_DESTINE d "
                                  "LEFT JOIN T_DESTINEWORKER dw ON dw.F_DESTINEID = d.F_ID "
                                  "LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = dw.F_WORKERID LEFT JOIN T_ROOM rm ON "
                                  "rm.F_ID = d.F_ROOMID WHERE {shop:d.F_SHOPID} AND d.F_STARTDATETIME >= ? AND "
                                  "d.F_STARTDATETIME <= ? AND d.F_STATE = '正常' AND ") +
                       aCondition + QStringLiteral(" ORDER BY d.F_STARTDATETIME"),
                   QString(), aShopID, {TimeParam(aStart), TimeParam(aEnd), Variant(NotNullText(aKey))});
}
}  // namespace

Variant srv::TDestineRule::GetWorkerDestineInfoByDate(const QString& aStartDateTime, const QString& aEndDateTime,
                                                      const QString& aWorkerID, const QString& aShopID) {
  return Destines(Packets(), aStartDateTime, aEndDateTime, QStringLiteral("dw.F_WORKERID = ?"), aWorkerID, aShopID);
}

// Despite its name, aRoomID is compared with F_SHOWID, so the caller passes the number shown on
// the room and not its internal id.
Variant srv::TDestineRule::GetRoomDestineInfoByDate(const QString& aStartDateTime, const QString& aEndDateTime,
                                                    const QString& aRoomID, const QString& aShopID) {
  return Destines(Packets(), aStartDateTime, aEndDateTime, QStringLiteral("rm.F_SHOWID = ?"), aRoomID, aShopID);
}
