// The server side of technicians' leave: the requests of a period or a
// technician, one request, its save and delete, the overlap test and
// whether a technician is on leave now. LeaveValues are always bound.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "platform/date_time.h"
#include "srv/staff/worker_leave_rule.h"

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields WorkerLeaveOperatorFields(u"T_WORKERLEAVE", {u"F_USERID"});

namespace {

// The request rows with the technician's job number and name.
const QString LeaveSelect = QStringLiteral(
    "SELECT l.*, w.F_ID AS F_SHOWWORKERID, w.F_NAME AS F_LINKWORKERNAME FROM T_WORKERLEAVE l "
    "LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = l.F_WORKERID WHERE ");

Variant LeaveWhen(TDatabase& db, const QString& text) {
  TDateTime dt;
  if (!TDateTime::TryStrToDateTime(text, &dt) && !TDateTime::TryStrToDate(text, &dt))
    throw std::runtime_error(("日期格式错误: " + text).toStdString());
  return Variant::fromQVariant(db.ToDb(Variant(dt), TColumnKind::DateTime));
}

Variant Now(TDatabase& db) { return Variant::fromQVariant(ServerNowValue(db)); }

bool Exists(TDatabase& db, const QString& where, const std::vector<Variant>& params) {
  return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_WORKERLEAVE WHERE ") + where, BoundValues(params)).toInt() > 0;
}

}  // namespace

// Requests that overlap the period, of the shop (all shops for an empty one).
Variant srv::TWorkerLeaveRule::GetBetweenDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  std::vector<Variant> p{LeaveWhen(Db(), aEndDate), LeaveWhen(Db(), aStartDate)};
  const QString shop = ShopCondition(QStringLiteral("l.F_SHOPID"), aShopID, p);
  return Packets().Query(LeaveSelect + QStringLiteral("l.F_BEGINTIME <= ? AND l.F_ENDTIME >= ? AND ") + shop +
                             QStringLiteral(" ORDER BY l.F_BEGINTIME, l.F_AUTOID"),
                         p, {QStringLiteral("T_WORKERLEAVE")});
}

Variant srv::TWorkerLeaveRule::GetByAutoID(int aAutoID) {
  return Packets().Query(LeaveSelect + QStringLiteral("l.F_AUTOID = ?"), {Variant(aAutoID)},
                         {QStringLiteral("T_WORKERLEAVE")});
}

Variant srv::TWorkerLeaveRule::GetByWorkerID(const QString& aWorkerID) {
  return Packets().Query(LeaveSelect + QStringLiteral("l.F_WORKERID = ? ORDER BY l.F_BEGINTIME"),
                         {Variant(NotNullText(aWorkerID))}, {QStringLiteral("T_WORKERLEAVE")});
}

bool srv::TWorkerLeaveRule::DeleteByAutoID(int aAutoID, QString& oMessage) {
  oMessage.clear();
  TWriteTransaction tx(Db());
  QSqlQuery q = Db().Exec(QStringLiteral("DELETE FROM T_WORKERLEAVE WHERE F_AUTOID = ?"), {aAutoID});
  const int n = q.numRowsAffected();
  q.finish();
  tx.Commit();
  if (n <= 0) oMessage = QStringLiteral("请假记录不存在!");
  return n > 0;
}

const TDeltaTables WorkerLeaveRuleSaveDeltaTables({u"TWorkerLeaveRule.Save"}, {u"T_WORKERLEAVE"});

void srv::TWorkerLeaveRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_WORKERLEAVE"), aDelta, oErrorCount, oMessage);
}

// Another request of the technician covers part of the period (an ended one
// up to its actual end).
bool srv::TWorkerLeaveRule::CheckIsCorssed(const QString& aStartDate, const QString& aEndDate, const QString& aWorkerID) {
  return Exists(Db(), QStringLiteral("F_WORKERID = ? AND F_BEGINTIME <= ? AND COALESCE(F_ENDLEAVETIME, F_ENDTIME) >= ?"),
                {Variant(NotNullText(aWorkerID)), LeaveWhen(Db(), aEndDate), LeaveWhen(Db(), aStartDate)});
}

Variant srv::TWorkerLeaveRule::GetUnLeaveByWorkerId(const QString& aWorkerId, const QString& aShopId) {
  std::vector<Variant> p{Variant(NotNullText(aWorkerId))};
  const QString shop = ShopCondition(QStringLiteral("l.F_SHOPID"), aShopId, p);
  return Packets().Query(LeaveSelect + QStringLiteral("l.F_WORKERID = ? AND l.F_ENDLEAVETIME IS NULL AND ") + shop +
                             QStringLiteral(" ORDER BY l.F_BEGINTIME"),
                         p, {QStringLiteral("T_WORKERLEAVE")});
}

// Requests not ended whose planned end comes within aDay days.
Variant srv::TWorkerLeaveRule::GetLeaveAwokeByDay(int aDay, const QString& aShopID) {
  const TDateTime limit = ServerNow().IncDay(aDay);
  std::vector<Variant> p{Variant::fromQVariant(Db().ToDb(Variant(limit), TColumnKind::DateTime))};
  const QString shop = ShopCondition(QStringLiteral("l.F_SHOPID"), aShopID, p);
  return Packets().Query(LeaveSelect + QStringLiteral("l.F_ENDLEAVETIME IS NULL AND l.F_ENDTIME <= ? AND ") + shop +
                             QStringLiteral(" ORDER BY l.F_ENDTIME"),
                         p, {QStringLiteral("T_WORKERLEAVE")});
}

Variant srv::TWorkerLeaveRule::GetAwokeLeaveAwokeByDay(int aDay, const QString& aShopID) {
  return GetLeaveAwokeByDay(aDay, aShopID);
}

// A begun request that is not ended.
bool srv::TWorkerLeaveRule::GetIsWorkerInLeave(const QString& aWorkerID) {
  return Exists(Db(), QStringLiteral("F_WORKERID = ? AND F_BEGINTIME <= ? AND F_ENDLEAVETIME IS NULL"),
                {Variant(NotNullText(aWorkerID)), Now(Db())});
}

// Requests of the technician that overlap the period.
Variant srv::TWorkerLeaveRule::GetByWorkerIDAndDate(const QString& aWorkerID, const QString& StartDate,
                                                    const QString& EndDate) {
  return Packets().Query(
      LeaveSelect + QStringLiteral("l.F_WORKERID = ? AND l.F_BEGINTIME <= ? AND l.F_ENDTIME >= ? ORDER BY l.F_BEGINTIME"),
      {Variant(NotNullText(aWorkerID)), LeaveWhen(Db(), EndDate), LeaveWhen(Db(), StartDate)}, {QStringLiteral("T_WORKERLEAVE")});
}

namespace {

// Runs one update of one request; false when there is no such request.
bool UpdateLeave(TDatabase& db, const QString& assignment, QVariantList values, int aAutoID) {
  values << aAutoID;
  TWriteTransaction tx(db);
  QSqlQuery q = db.Exec(QStringLiteral("UPDATE T_WORKERLEAVE SET ") + assignment + QStringLiteral(" WHERE F_AUTOID = ?"),
                        values);
  const int n = q.numRowsAffected();
  q.finish();
  tx.Commit();
  return n > 0;
}

}  // namespace

// The automatic leave job has switched the technician's state for the request.
bool srv::TWorkerLeaveRule::UpdateIsStop(int aAutoID) {
  return UpdateLeave(Db(), QStringLiteral("F_ISSTOP = 1"), {}, aAutoID);
}

// The automatic end of leave: the request ends now.
bool srv::TWorkerLeaveRule::UpdateEedLeaveTime(int aAutoID) {
  return UpdateLeave(Db(), QStringLiteral("F_ENDLEAVETIME = ?"), {ServerNowValue(Db())}, aAutoID);
}

// A begun request of the technician in the shop that is not ended.
bool srv::TWorkerLeaveRule::CheckWorkerDontLeave(const QString& aWorkerId, const QString& aShopId) {
  std::vector<Variant> p{Variant(NotNullText(aWorkerId)), Now(Db())};
  const QString shop = ShopCondition(QStringLiteral("F_SHOPID"), aShopId, p);
  return Exists(Db(), QStringLiteral("F_WORKERID = ? AND F_BEGINTIME <= ? AND F_ENDLEAVETIME IS NULL AND ") + shop, p);
}

// Requests of the shop begun by the time given and not ended (the automatic
// leave job's list).
Variant srv::TWorkerLeaveRule::GetNotEndLeave(const QString& aDateTime, const QString& aShopID) {
  std::vector<Variant> p{LeaveWhen(Db(), aDateTime)};
  const QString shop = ShopCondition(QStringLiteral("l.F_SHOPID"), aShopID, p);
  return Packets().Query(LeaveSelect + QStringLiteral("l.F_BEGINTIME <= ? AND l.F_ENDLEAVETIME IS NULL AND ") + shop +
                             QStringLiteral(" ORDER BY l.F_BEGINTIME, l.F_AUTOID"),
                         p, {QStringLiteral("T_WORKERLEAVE")});
}
