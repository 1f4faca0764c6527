// The attendance rows on the server: the clock-in's reads of a shift's rows
// and counts (the boards' out and back rows too), the save of a row with
// the technician's queue state in one transaction, the check for a later
// event, the day's list, manual rows, the defers, the shifts, their time
// windows and the shift rules per job title. Every value reaches the SQL as
// a bound parameter.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/rotation/worker_states.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "srv/staff/attendance_rule.h"
#include "srv/staff/head_ship_rule.h"
#include "srv/staff/schedule_rule.h"

namespace {

TDateTime DateTimeOfText(const QString& text) {
  TDateTime dt;
  if (!TDateTime::TryStrToDateTime(text, &dt) && !TDateTime::TryStrToDate(text, &dt))
    throw std::runtime_error(("日期格式错误: " + text).toStdString());
  return dt;
}

Variant DateValue(TDatabase& db, const TDateTime& dt) {
  return Variant::fromQVariant(db.ToDb(Variant(dt), TColumnKind::DateTime));
}

Variant AttendanceDate(TDatabase& db, const QString& text) { return DateValue(db, DateTimeOfText(text)); }

// An attendance row needs its worker, time and state.
void CheckAttendanceRows(const TDataPacket& aDelta) {
  RefuseEmptyFields(aDelta, {{"F_WORKERID", u"员工编号不能为空!"}, {"F_DATETIME", u"考勤时间不能为空!"}, {"F_STATE", u"考勤状态不能为空!"}});
}

QVariantList Bound(const std::vector<Variant>& p) {
  QVariantList v;
  for (const Variant& x : p) v << x.toQVariant();
  return v;
}

// "F_SHOPID = ?" for a shop, the rows without a shop for an empty one.
QString RowShop(const QString& shop, std::vector<Variant>& p, const QString& column = QStringLiteral("F_SHOPID")) {
  if (shop.isEmpty()) return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column);
  p.push_back(Variant(shop));
  return column + QStringLiteral(" = ?");
}

// The rows of a shift: by its id; an out-type shift's rows carry none.
QString ShiftRows(TDatabase& db, const QString& schedule, std::vector<Variant>& p) {
  p.push_back(Variant(schedule));
  const QString type = db.Scalar(QStringLiteral("SELECT F_TYPE FROM T_SCHEDULE WHERE F_ID = ?"), {schedule}).toString();
  if (type != QStringLiteral("外出")) return QStringLiteral("F_SCHEDULEID = ?");
  return QStringLiteral("(F_SCHEDULEID = ? OR ((F_SCHEDULEID IS NULL OR F_SCHEDULEID = '') AND "
                        "F_REMARK LIKE '外出考勤%'))");
}

// The rows of a period: of a technician (when given), of a shift (when
// given), of a shop.
QString PeriodRows(TDatabase& db, const QString& start, const QString& end, const QString& worker,
                   const QString& schedule, const QString& shop, std::vector<Variant>& p) {
  p.push_back(AttendanceDate(db, start));
  p.push_back(AttendanceDate(db, end));
  QString c = QStringLiteral("F_DATETIME >= ? AND F_DATETIME <= ? AND ") + RowShop(shop, p);
  if (!worker.isEmpty()) {
    p.push_back(Variant(worker));
    c += QStringLiteral(" AND F_WORKERID = ?");
  }
  if (!schedule.isEmpty()) c += QStringLiteral(" AND ") + ShiftRows(db, schedule, p);
  return c;
}

// Out and back rows: F_ISOUT 1, or none (the boards write none).
const QString OutRow = QStringLiteral("COALESCE(F_ISOUT, 1) = 1");

const QString ViewColumns = QStringLiteral(
    "a.*, wk.F_ID AS F_SHOWWORKERID, wk.F_NAME AS F_WORKERNAME, s.F_NAME AS F_SCHEDULENAME, "
    "s.F_TYPE AS F_SCHEDULETYPE, s.F_TIME AS F_SCHEDULETIME, s.F_TIMEOFF AS F_SCHEDULETIMEOFF "
    "FROM T_ATTENDANCE a LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = a.F_WORKERID "
    "LEFT JOIN T_SCHEDULE s ON s.F_ID = a.F_SCHEDULEID");

}  // namespace

// ---- A shift's rows ----

void srv::TAttendanceRule::GetCountByWorkerId(const QString& aStartDate, const QString& aEndDate, const QString& aWorkerID,
                                              const QString& aScheduleID, const QString& aShopID, int& oAttendanceCount,
                                              int& oOutCount) {
  std::vector<Variant> p;
  const QString c = PeriodRows(Db(), aStartDate, aEndDate, aWorkerID, aScheduleID, aShopID, p);
  oOutCount = Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_ATTENDANCE WHERE ") + c + QStringLiteral(" AND ") + OutRow,
                          Bound(p))
                  .toInt();
  oAttendanceCount =
      Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_ATTENDANCE WHERE ") + c + QStringLiteral(" AND F_ISOUT = 0"),
                  Bound(p))
          .toInt();
}

Variant srv::TAttendanceRule::GetByDateID(const QString& aStartDate, const QString& aEndDate, const QString& aWorkerID,
                                          const QString& aScheduleID, const QString& aShopID, bool IsOut) {
  std::vector<Variant> p;
  QString c = PeriodRows(Db(), aStartDate, aEndDate, aWorkerID, aScheduleID, aShopID, p);
  if (IsOut) c += QStringLiteral(" AND ") + OutRow;
  return Packets().Query(QStringLiteral("SELECT * FROM T_ATTENDANCE WHERE ") + c + QStringLiteral(" ORDER BY F_DATETIME, F_ID"),
                         p, {QStringLiteral("T_ATTENDANCE")});
}

// The rows of a roster shift from two hours before its on time to two
// after its off time: the out and back rows first, the latest first (a
// return is measured from the last going out), then the on/off rows.
Variant srv::TAttendanceRule::GetByOnTime(const QString& aStartDate, const QString& aEndDate, const QString& aWorkerID,
                                          const QString& aScheduleID, const QString& aShopID) {
  std::vector<Variant> p;
  p.push_back(DateValue(Db(), DateTimeOfText(aStartDate).IncHour(-2)));
  p.push_back(DateValue(Db(), DateTimeOfText(aEndDate).IncHour(2)));
  QString c = QStringLiteral("F_DATETIME >= ? AND F_DATETIME <= ? AND ") + RowShop(aShopID, p);
  p.push_back(Variant(NotNullText(aWorkerID)));
  c += QStringLiteral(" AND F_WORKERID = ?");
  if (!aScheduleID.isEmpty()) c += QStringLiteral(" AND ") + ShiftRows(Db(), aScheduleID, p);
  return Packets().Query(QStringLiteral("SELECT * FROM T_ATTENDANCE WHERE ") + c +
                             QStringLiteral(" ORDER BY CASE WHEN ") + OutRow +
                             QStringLiteral(" THEN 0 ELSE 1 END, CASE WHEN ") + OutRow +
                             QStringLiteral(" THEN F_DATETIME END DESC, F_DATETIME, F_ID"),
                         p, {QStringLiteral("T_ATTENDANCE")});
}

bool srv::TAttendanceRule::CheckIsAfterAtt(const QString& aDateTime, const QString& aSysWorkerId) {
  return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_ATTENDANCE WHERE F_WORKERID = ? AND F_DATETIME > ?"),
                     {NotNullText(aSysWorkerId), AttendanceDate(Db(), aDateTime).toQVariant()})
             .toInt() > 0;
}

// ---- Lists ----

Variant srv::TAttendanceRule::GetVByDate(const QString& aDate, const QString& aShopID) {
  const TDateTime day = DateTimeOfText(aDate).DatePart();
  std::vector<Variant> p{DateValue(Db(), day), DateValue(Db(), day.IncDay(1))};
  const QString c = QStringLiteral("a.F_DATETIME >= ? AND a.F_DATETIME < ? AND ") +
                    ShopCondition(QStringLiteral("a.F_SHOPID"), aShopID, p);
  return Packets().Query(QStringLiteral("SELECT ") + ViewColumns + QStringLiteral(" WHERE ") + c +
                             QStringLiteral(" ORDER BY a.F_DATETIME DESC, a.F_ID"),
                         p, {QStringLiteral("T_ATTENDANCE")});
}

Variant srv::TAttendanceRule::GetByAutoID(const QString& autoID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_ATTENDANCE WHERE F_ID = ?"), {Variant(NotNullText(autoID))},
                         {QStringLiteral("T_ATTENDANCE")});
}

// ---- Saves ----

const TDeltaTables AttendanceRuleSaveDeltaTables({u"TAttendanceRule.Save", u"TAttendanceRule.SaveAttenDance"},
                                                 {u"T_ATTENDANCE"});

void srv::TAttendanceRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TDataPacket delta;
  TSaveSteps steps;
  steps.before = [&] { delta = DeltaOrEmpty(aDelta); };
  steps.statements = [&] {
    CheckAttendanceRows(delta);
    if (!delta.Rows.empty()) Packets().ApplyDelta(QStringLiteral("T_ATTENDANCE"), delta);
  };
  steps.deltasOnly = true;
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// The row and the technician's queue state in one transaction; every
// workstation's board is told.
void srv::TAttendanceRule::SaveAttenDance(const Variant& aDelta, const QString& pvShopId, const QString& pvWorkerID,
                                          const QString& pvState, const QString& pvIsOut, bool pvIsCheckClock,
                                          int& oErrorCount, QString& oMessage) {
  Q_UNUSED(pvShopId);
  const QString state = pvState.trimmed(), isOut = pvIsOut.trimmed();
  if ((state != u"1" && state != u"3" && state != u"4") || (isOut != u"0" && isOut != u"1")) {
    oErrorCount = 1;
    oMessage = QStringLiteral("员工状态错误: ") + pvState + u'/' + pvIsOut;
    return;
  }
  if (pvWorkerID.trimmed().isEmpty()) {
    oErrorCount = 1;
    oMessage = QStringLiteral("员工编号不能为空!");
    return;
  }
  const TDataPacket delta = DeltaOrEmpty(aDelta);
  TSaveSteps steps;
  steps.statements = [&] {
    CheckAttendanceRows(delta);
    if (!delta.Rows.empty()) Packets().ApplyDelta(QStringLiteral("T_ATTENDANCE"), delta);
    ApplyWorkerState(Db(), pvWorkerID.trimmed(), state, isOut, pvIsCheckClock);
  };
  steps.broadcast = QStringLiteral("1");
  SaveInTransaction(steps, oErrorCount, oMessage);
}

bool srv::TAttendanceRule::DeleteAttenDanceDataByID(const QString& aAutoID, QString& oMessage) {
  oMessage.clear();
  TSaveSteps steps;
  int n = 0;
  steps.statements = [&] {
    QSqlQuery q = Db().Exec(QStringLiteral("DELETE FROM T_ATTENDANCE WHERE F_ID = ?"), {NotNullText(aAutoID)});
    n = q.numRowsAffected();
  };
  const TApplyResult r = SaveInTransaction(steps);
  if (r.errorCount != 0) {
    oMessage = r.message;
    return false;
  }
  if (n == 0) oMessage = QStringLiteral("考勤记录不存在!");
  return n > 0;
}

// ---- Defers ----

Variant srv::TAttendanceRule::GetAttenDanceDeferByWorkerId(const QString& aWorkerID, const QString& aDate) {
  const TDateTime day = DateTimeOfText(aDate).DatePart();
  return Packets().Query(QStringLiteral("SELECT * FROM T_ATTENDANCEDEFER WHERE F_WORKERID = ? AND F_NEXTWROKERDATE >= ? "
                                        "AND F_NEXTWROKERDATE < ? ORDER BY F_ID"),
                         {Variant(NotNullText(aWorkerID)), DateValue(Db(), day), DateValue(Db(), day.IncDay(1))},
                         {QStringLiteral("T_ATTENDANCEDEFER")});
}

Variant srv::TAttendanceRule::GetAttenDanceDeferByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_ATTENDANCEDEFER WHERE F_ID = ?"), {Variant(NotNullText(aID))},
                         {QStringLiteral("T_ATTENDANCEDEFER")});
}

// The defers of the days from aStartDate to aEndDate, of the workers of the
// shops, of one worker number when given.
Variant srv::TAttendanceRule::GetVAttenDanceDeferByDate(const QString& aStartDate, const QString& aEndDate,
                                                        const QString& aShopID, const QString& aWorkerID) {
  std::vector<Variant> p{DateValue(Db(), DateTimeOfText(aStartDate).DatePart()),
                         DateValue(Db(), DateTimeOfText(aEndDate).DatePart().IncDay(1))};
  QString c = QStringLiteral("d.F_NEXTWROKERDATE >= ? AND d.F_NEXTWROKERDATE < ? AND ") +
              ShopCondition(QStringLiteral("wk.F_SHOPID"), aShopID, p);
  if (!aWorkerID.trimmed().isEmpty()) {
    p.push_back(Variant(aWorkerID.trimmed()));
    c += QStringLiteral(" AND wk.F_ID = ?");
  }
  return Packets().Query(
      QStringLiteral("SELECT d.*, wk.F_NAME AS F_WORKERNAME, wk.F_HEADSHIPID, h.F_NAME AS F_HEADSHIPNAME, wk.F_SHOPID "
                     "FROM T_ATTENDANCEDEFER d LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = d.F_WORKERID "
                     "LEFT JOIN T_HEADSHIP h ON h.F_ID = wk.F_HEADSHIPID WHERE ") +
          c + QStringLiteral(" ORDER BY d.F_NEXTWROKERDATE, d.F_ID"),
      p, {QStringLiteral("T_ATTENDANCEDEFER")});
}

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields AttendanceDeferOperatorFields(u"T_ATTENDANCEDEFER", {u"F_USERNAME"});
const TDeltaTables AttendanceDeferSaveDeltaTables({u"TAttendanceRule.SaveAttenDanceDefer"}, {u"T_ATTENDANCEDEFER"});

void srv::TAttendanceRule::SaveAttenDanceDefer(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_ATTENDANCEDEFER"), aDelta, oErrorCount, oMessage);
}

bool srv::TAttendanceRule::DeleteByID(const QString& aID, QString& oMessage) {
  oMessage.clear();
  int n = 0;
  TSaveSteps steps;
  steps.statements = [&] {
    QSqlQuery q = Db().Exec(QStringLiteral("DELETE FROM T_ATTENDANCEDEFER WHERE F_ID = ?"), {NotNullText(aID)});
    n = q.numRowsAffected();
  };
  const TApplyResult r = SaveInTransaction(steps);
  if (r.errorCount != 0) {
    oMessage = r.message;
    return false;
  }
  if (n == 0) oMessage = QStringLiteral("延时记录不存在!");
  return n > 0;
}

// ---- Shifts, time windows and shift rules ----

const TDeltaTables ScheduleRuleSaveDeltaTables({u"TScheduleRule.Save"}, {u"T_SCHEDULE"});
const TDeltaTables ScheduleTimeSaveDeltaTables({u"TScheduleRule.SaveTime"}, {u"T_SCHEDULETIME"});
const TDeltaTables HeadShipScheduleSaveDeltaTables({u"THeadShipRule.SaveHeadShipSchedule"}, {u"T_HEADSHIPSCHEDULE"});

void srv::TScheduleRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_SCHEDULE"), aDelta, oErrorCount, oMessage);
}

void srv::TScheduleRule::SaveTime(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_SCHEDULETIME"), aDelta, oErrorCount, oMessage);
}

Variant srv::TScheduleRule::GetByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_SCHEDULE WHERE F_ID = ?"), {Variant(NotNullText(aID))},
                         {QStringLiteral("T_SCHEDULE")});
}

// A shift the rotation queue still carries stays.
bool srv::TScheduleRule::DeleteByID(const QString& aID, QString& oMessage) {
  oMessage.clear();
  const QString id = aID.trimmed();
  if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUE WHERE F_SCHEDULEID = ?"), {id}).toInt() > 0) {
    oMessage = QStringLiteral("班次【") + id + QStringLiteral("】正在排钟中，不能删除!");
    return false;
  }
  int n = 0;
  TSaveSteps steps;
  steps.statements = [&] {
    QSqlQuery q = Db().Exec(QStringLiteral("DELETE FROM T_SCHEDULE WHERE F_ID = ?"), {id});
    n = q.numRowsAffected();
  };
  steps.broadcast = QStringLiteral("2");
  const TApplyResult r = SaveInTransaction(steps);
  if (r.errorCount != 0) {
    oMessage = r.message;
    return false;
  }
  if (n == 0) oMessage = QStringLiteral("班次不存在!");
  return n > 0;
}

Variant srv::THeadShipRule::GetHeadShipSchedule(const QString& aShopId) {
  return PlainRead(Packets(), u"SELECT * FROM T_HEADSHIPSCHEDULE WHERE {shop:F_SHOPID} ORDER BY F_ID",
                   u"T_HEADSHIPSCHEDULE", aShopId);
}

// A shift rule names its shop, job title and shift.
void srv::THeadShipRule::SaveHeadShipSchedule(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TDataPacket delta;
  TSaveSteps steps;
  steps.before = [&] { delta = DeltaOrEmpty(aDelta); };
  steps.statements = [&] {
    RefuseEmptyFields(delta, {{"F_SHOPID", u"店号不能为空!"}, {"F_HEADSHIPID", u"职务不能为空!"}, {"F_SCHEDULEID", u"班次不能为空!"}});
    if (!delta.Rows.empty()) Packets().ApplyDelta(QStringLiteral("T_HEADSHIPSCHEDULE"), delta);
  };
  steps.deltasOnly = true;
  SaveInTransaction(steps, oErrorCount, oMessage);
}

namespace {

// The whole minutes from the latest punctual time to the punch: above 0
// late, below 0 early; null without either time.
Variant MinutesPastOnTime(const Variant& aAt, const Variant& aOnTime) {
  if (aAt.isEmptyOrNull() || aOnTime.isEmptyOrNull()) return Variant();
  const qint64 ms = aAt.toDateTime().toMilliseconds() - aOnTime.toDateTime().toMilliseconds();
  return Variant(int(ms / 60000));
}

}  // namespace

// The technicians' attendance rows of a period with their numbers, names
// and shifts; aShopID is a shop id or a quoted list, aWorkerId a quoted
// list of archive ids (every technician when empty).
Variant srv::TAttendanceRule::GetVByDateID(const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                                           const QString& aWorkerId) {
  // An empty bound leaves that side of the period open.
  std::vector<Variant> p;
  QString sql = QStringLiteral(
      "SELECT a.F_ID, wk.F_ID AS F_SHOWWORKERID, wk.F_NAME AS F_WORKERNAME, a.F_DATETIME, a.F_ONTIME, a.F_STATE, "
      "a.F_SCHEDULEID, s.F_NAME AS F_SCHEDULENAME, s.F_TYPE AS F_SCHEDULETYPE, 0 AS F_MINUTES, a.F_REMARK, "
      "a.F_WORKERID, a.F_ISONDUTY, a.F_ISOUT, a.F_ISHANDCRAFT, a.F_SHOPID, wk.F_NAME, s.F_TIME AS F_SCHEDULETIME, "
      "s.F_TIMEOFF AS F_SCHEDULETIMEOFF FROM T_ATTENDANCE a "
      "LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = a.F_WORKERID LEFT JOIN T_SCHEDULE s ON s.F_ID = a.F_SCHEDULEID "
      "WHERE ");
  if (!aStartDate.trimmed().isEmpty()) {
    p.push_back(DateParam(Db(), aStartDate));
    sql += QStringLiteral("a.F_DATETIME >= ? AND ");
  }
  if (!aEndDate.trimmed().isEmpty()) {
    p.push_back(DateParam(Db(), aEndDate));
    sql += QStringLiteral("a.F_DATETIME <= ? AND ");
  }
  sql += ShopCondition(QStringLiteral("a.F_SHOPID"), aShopID, p);
  // The technicians by archive id or by job number.
  if (!UnquotedList(aWorkerId).isEmpty()) {
    sql += QStringLiteral(" AND (") + ListCondition(QStringLiteral("a.F_WORKERID"), aWorkerId, p);
    sql += QStringLiteral(" OR ") + ListCondition(QStringLiteral("wk.F_ID"), aWorkerId, p) + u')';
  }
  TDataPacket packet =
      Packets().QueryDecoded(sql + QStringLiteral(" ORDER BY a.F_DATETIME, a.F_ID"), p, {QStringLiteral("T_ATTENDANCE")});
  const int at = packet.FieldIndex(QStringLiteral("F_DATETIME")), onTime = packet.FieldIndex(QStringLiteral("F_ONTIME")),
            minutes = packet.FieldIndex(QStringLiteral("F_MINUTES"));
  packet.Fields[size_t(minutes)].DataType = ftInteger;
  // The shift's times as times of day ("hh:mm:ss").
  std::vector<int> shiftTimes;
  for (const char* name : {"F_SCHEDULETIME", "F_SCHEDULETIMEOFF"}) {
    const int i = packet.FieldIndex(QString::fromLatin1(name));
    packet.Fields[size_t(i)].DataType = ftString;
    packet.Fields[size_t(i)].Size = 8;
    shiftTimes.push_back(i);
  }
  for (TPacketRow& row : packet.Rows) {
    if (row.Values.empty()) continue;
    row.Values[size_t(minutes)] = MinutesPastOnTime(row.Values[size_t(at)], row.Values[size_t(onTime)]);
    for (int i : shiftTimes) {
      Variant& v = row.Values[size_t(i)];
      if (!v.isEmptyOrNull()) v = Variant(v.toDateTime().toTimeString());
    }
  }
  return Variant(packet.ToJson());
}
