// The server side of the monthly roster and its templates: the rows of a
// month, of a worker and of the month before, the saves (one row per
// worker and month), the templates of a shop and the workers still to be
// rostered.
#include <QSqlQuery>
#include <QStringList>
#include <map>
#include <set>
#include <vector>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/generation_cache.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "srv/staff/batch_dispose_option_rule.h"
#include "srv/staff/dispose_rule.h"
#include "srv/staff/schedule_rule.h"
#include "srv/staff/worker_rule.h"

namespace {

TDateTime FirstOfMonth(TDateTime d) { return TDateTime::EncodeDate(d.Year(), d.Month(), 1); }

// A month given as text ("yyyy-MM-dd", any day of it) as its first day.
TDateTime MonthOfText(const QString& text) {
  TDateTime d;
  if (!TDateTime::TryStrToDate(text.trimmed(), &d) && !TDateTime::TryStrToDateTime(text.trimmed(), &d))
    throw std::runtime_error(("日期格式错误: " + text).toStdString());
  return FirstOfMonth(d);
}

Variant MonthValue(TDatabase& db, TDateTime month) {
  return Variant::fromQVariant(db.ToDb(Variant(FirstOfMonth(month)), TColumnKind::DateTime));
}

const QString RosterTable = QStringLiteral("T_DISPOSE");

Variant RosterRows(TPacketService packets, const QString& where, std::vector<Variant> params, const QString& shop,
                   const QString& order = QStringLiteral("d.F_WORKERID, d.F_WORKID")) {
  QString sql = QStringLiteral("SELECT d.* FROM T_DISPOSE d WHERE ") + where;
  if (!shop.isNull()) sql += QStringLiteral(" AND ") + ShopCondition(QStringLiteral("d.F_SHOPID"), shop, params);
  return packets.Query(sql + QStringLiteral(" ORDER BY ") + order, params, {RosterTable});
}

// The inserted rows of a roster delta must name a worker and month that has
// no row yet (another workstation may have rostered the month meanwhile):
// the whole save is refused, so the first run's rows stay the only ones.
void CheckNewRosterRows(TDatabase& db, const TDataPacket& delta) {
  const int work = delta.FieldIndex(QStringLiteral("F_WORKID"));
  const int month = delta.FieldIndex(QStringLiteral("F_MONTH"));
  if (work < 0 || month < 0) return;
  // The workers' rows locked first, in one order: a save beside this one
  // waits, then sees the rows this one stored.
  std::set<QString> workers;
  for (const TPacketRow& row : delta.Rows)
    if (row.State == TPacketRowState::Inserted) workers.insert(TextOf(row.Values[size_t(work)]));
  for (const QString& worker : workers)
    if (!worker.isEmpty())
      db.Exec(QStringLiteral("SELECT F_ARCHIVESID FROM T_WORKER WHERE F_ARCHIVESID = ?") + db.Dialect().LockRowSuffix(), {worker});
  std::set<std::pair<QString, double>> seen;
  for (const TPacketRow& row : delta.Rows) {
    if (row.State != TPacketRowState::Inserted) continue;
    const QString worker = TextOf(row.Values[size_t(work)]);
    const Variant m = row.Values[size_t(month)];
    if (worker.isEmpty() || m.isEmptyOrNull()) continue;
    const TDateTime first = FirstOfMonth(m.toDateTime());
    const bool twice = !seen.insert({worker, first.value()}).second;
    if (twice || db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_DISPOSE WHERE F_WORKID = ? AND F_MONTH = ?"),
                           {worker, db.ToDb(Variant(first), TColumnKind::DateTime)})
                         .toInt() > 0)
      throw ESaveRefusal(1, QStringLiteral("员工档案号【%1】%2的排班已存在,请刷新后再排班!")
                                .arg(worker, first.FormatDateTime(QStringLiteral("yyyy-mm"))));
  }
}

}  // namespace

// ---- Roster rows ----

// The shifts of a shop (the attendance calendar's clock slots).
Variant srv::TScheduleRule::GetByShopId(const QString& aShopId) {
  return PlainRead(Packets(), u"SELECT * FROM T_SCHEDULE WHERE {shop:F_SHOPID} ORDER BY F_QUEUEINDEX, F_ID", u"T_SCHEDULE",
                   aShopId);
}

Variant srv::TDisposeRule::GetDispose() {
  return Packets().Query(QStringLiteral("SELECT * FROM T_DISPOSE WHERE 1 = 0"), {}, {RosterTable});
}

Variant srv::TDisposeRule::GetServerByMonth(TDateTime aMonth, const QString& aShopId) {
  return RosterRows(Packets(), QStringLiteral("d.F_MONTH = ?"), {MonthValue(Db(), aMonth)}, aShopId);
}

// The rows of the month that aMonth lies in; aDay, its number of days, only
// tells the caller which day column is the last.
Variant srv::TDisposeRule::GetByLastMonthAndDay(const QString& aMonth, const QString&, const QString& aShopID) {
  return RosterRows(Packets(), QStringLiteral("d.F_MONTH = ?"), {MonthValue(Db(), MonthOfText(aMonth))}, aShopID);
}

Variant srv::TDisposeRule::GetByWorkerIDAndLastMonthAndDay(const QString& aWorkerID, const QString& aMonth,
                                                           const QString&, const QString& aShopID) {
  return RosterRows(Packets(), QStringLiteral("d.F_MONTH = ? AND d.F_WORKID = ?"),
                    {MonthValue(Db(), MonthOfText(aMonth)), Variant(aWorkerID)}, aShopID);
}

Variant srv::TDisposeRule::GetByIDDate(const QString& aWorkID, TDateTime aDate) {
  return RosterRows(Packets(), QStringLiteral("d.F_WORKID = ? AND d.F_MONTH = ?"),
                    {Variant(aWorkID), MonthValue(Db(), aDate)}, QString());
}

Variant srv::TDisposeRule::GetServerByIDDate(const QString& aWorkID, TDateTime aDate) {
  return GetByIDDate(aWorkID, aDate);
}

// The rows of the months with F_TYPE1 .. F_TYPE31, the type of each day's
// shift (empty on a rest day).
Variant srv::TDisposeRule::GetByBetweenMonth(TDateTime aStartMonth, TDateTime aEndMonth) {
  const Variant rows = RosterRows(Packets(), QStringLiteral("d.F_MONTH >= ? AND d.F_MONTH <= ?"),
                                  {MonthValue(Db(), aStartMonth), MonthValue(Db(), aEndMonth)}, QString(),
                                  QStringLiteral("d.F_MONTH, d.F_WORKERID, d.F_WORKID"));
  if (rows.isEmptyOrNull()) return rows;
  std::map<QString, QString> types;
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_ID, F_TYPE FROM T_SCHEDULE"), QVariantList());
  while (q.next()) types[q.value(0).toString()] = q.value(1).toString();
  TDataPacket p = TDataPacket::Parse(rows.toBytes());
  std::vector<int> days;
  for (int n = 1; n <= 31; ++n) {
    days.push_back(p.FieldIndex(QStringLiteral("F_%1").arg(n)));
    TPacketField f;
    f.Name = QStringLiteral("F_TYPE%1").arg(n);
    f.DataType = ftString;
    f.Size = 10;
    p.Fields.push_back(f);
  }
  for (TPacketRow& r : p.Rows) {
    if (r.Values.empty()) continue;
    for (int n = 0; n < 31; ++n) {
      const Variant& id = r.Values[size_t(days[size_t(n)])];
      const auto it = id.isEmptyOrNull() ? types.end() : types.find(id.toString());
      r.Values.push_back(it == types.end() ? Variant() : Variant(it->second));
    }
  }
  return Variant(p.ToJson());
}

Variant srv::TDisposeRule::GetAll() {
  return RosterRows(Packets(), QStringLiteral("1 = 1"), {}, QString(), QStringLiteral("d.F_MONTH, d.F_WORKERID, d.F_WORKID"));
}

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields DisposeOperatorFields(u"T_DISPOSE", {u"F_USER"});
const TDeltaTables DisposeRuleSaveDeltaTables({u"TDisposeRule.Save", u"TDisposeRule.SaveToLocal"}, {u"T_DISPOSE"});

void srv::TDisposeRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TDataPacket delta;
  TSaveSteps steps;
  steps.before = [&] { delta = TDataPacket::Parse(aDelta.toBytes()); };
  steps.statements = [&] {
    CheckNewRosterRows(Db(), delta);
    Packets().ApplyDelta(RosterTable, delta);
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// The shop's local copy is the server's own roster: the same rows.
void srv::TDisposeRule::SaveToLocal(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  Save(aDelta, oErrorCount, oMessage);
}

// ---- Templates ----

Variant srv::TBatchDisposeOptionRule::GetByShopID(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_BATCHDISPOSEOPTION WHERE {shop:F_SHOPID} ORDER BY F_ID",
                   u"T_BATCHDISPOSEOPTION", aShopID);
}

const TDeltaTables BatchDisposeOptionRuleSaveDeltaTables({u"TBatchDisposeOptionRule.Save"}, {u"T_BATCHDISPOSEOPTION"});

void srv::TBatchDisposeOptionRule::Save(const Variant& aDelta, int& oErrorCount, QString& oErrorMsg) {
  SaveDelta(QStringLiteral("T_BATCHDISPOSEOPTION"), aDelta, oErrorCount, oErrorMsg);
}

// ---- Workers of the roster ----

namespace {

// Workers of the shop who take part in attendance: not a placeholder, not
// left, of a job title marked for attendance (every title when none is).
const QString AttendanceWorkers = QStringLiteral(
    "SELECT w.F_ARCHIVESID, w.F_ID, w.F_NAME, w.F_SEX, w.F_HEADSHIPID, w.F_STATE, w.F_SHOPID, w.F_DISPOSEOPTIONID "
    "FROM T_WORKER w WHERE w.F_ID NOT IN ('男', '女', '随意') AND COALESCE(w.F_STATE, '') <> '离职' "
    "AND (w.F_HEADSHIPID IN (SELECT h.F_ID FROM T_HEADSHIP h WHERE h.F_ATTENDANCE = 1) "
    "OR NOT EXISTS (SELECT 1 FROM T_HEADSHIP h WHERE h.F_ATTENDANCE = 1)) AND {shop:w.F_SHOPID} ");

}  // namespace

Variant srv::TWorkerRule::GetNeedAttendanceDataByShopID(const QString& aShopID) {
  return PlainRead(Packets(), AttendanceWorkers + QStringLiteral("ORDER BY w.F_ID"), QStringLiteral("T_WORKER"), aShopID,
                   {});
}

// The attendance workers of the shop without a roster row for the month of
// aDate.
Variant srv::TWorkerRule::GetNotDisposeWorker(const QString& aShopID, const QString& aDate) {
  return PlainRead(Packets(),
                   AttendanceWorkers +
                       QStringLiteral("AND NOT EXISTS (SELECT 1 FROM T_DISPOSE d WHERE d.F_WORKID = w.F_ARCHIVESID "
                                      "AND d.F_MONTH = ?) ORDER BY w.F_ID"),
                   QStringLiteral("T_WORKER"), aShopID, {MonthValue(Db(), MonthOfText(aDate))});
}

QString srv::TWorkerRule::GetDisposeByWorker(const QString& aWorkerID) {
  return ScalarText(Db(), QStringLiteral("SELECT F_DISPOSEOPTIONID FROM T_WORKER WHERE F_ARCHIVESID = ?"), {aWorkerID});
}

Variant srv::TScheduleRule::GetAllTime(const QString& aShopId) {
  return PlainRead(Packets(), u"SELECT * FROM T_SCHEDULETIME WHERE {shop:F_SHOPID} ORDER BY F_AUTOID",
                   u"T_SCHEDULETIME", aShopId);
}

Variant srv::TScheduleRule::GetAll(const QString& aShopId) {
  return PlainRead(Packets(), u"SELECT * FROM T_SCHEDULE WHERE {shop:F_SHOPID} ORDER BY F_QUEUEINDEX, F_ID",
                   u"T_SCHEDULE", aShopId);
}

Variant srv::TDisposeRule::GetByMonth(TDateTime aMonth, const QString& aShopId) {
  const TDateTime first = TDateTime::EncodeDate(aMonth.Year(), aMonth.Month(), 1);
  std::vector<Variant> p{Variant::fromQVariant(Db().ToDb(Variant(first), TColumnKind::DateTime))};
  const QString c = ShopOrUnassigned(QStringLiteral("F_SHOPID"), aShopId, p);
  return Packets().Query(QStringLiteral("SELECT * FROM T_DISPOSE WHERE F_MONTH = ? AND ") + c + QStringLiteral(" ORDER BY F_WORKID"),
                         p, {QStringLiteral("T_DISPOSE")});
}


// The technicians of the shop's rotation queue without a shift on the
// business date: no roster row for its month, or an empty day column.
Variant srv::TDisposeRule::GetCurDayNOScheduleData(const QString& aShopID) {
  const TDateTime day = BusinessDate(Db(), ServerNow());
  const TDateTime month = TDateTime::EncodeDate(day.Year(), day.Month(), 1);
  // The day column is one of F_1 .. F_31, named from the date alone.
  const QString column = QStringLiteral("d.F_%1").arg(day.Day());
  static TGenerationCache<Variant> cache(
      {QStringLiteral("T_WORKER"), QStringLiteral("T_WORKERQUEUE"), QStringLiteral("T_DISPOSE")});
  const QString key = aShopID + QLatin1Char('\n') + day.toDateString();
  return cache.Read(Db(), key, [&] { return PlainRead(
      Packets(),
      QStringLiteral("SELECT w.F_ARCHIVESID, w.F_ARCHIVESID AS F_WORKERID, w.F_ID, w.F_NAME FROM T_WORKER w "
                     "WHERE w.F_ARCHIVESID IN (SELECT q.F_WORKERID FROM T_WORKERQUEUE q WHERE {shop:q.F_SHOPID}) "
                     "AND NOT EXISTS (SELECT 1 FROM T_DISPOSE d WHERE d.F_WORKID = w.F_ARCHIVESID AND d.F_MONTH = ? "
                     "AND ") +
          column + QStringLiteral(" IS NOT NULL AND ") + column + QStringLiteral(" <> '') ORDER BY w.F_ID"),
      QString(), aShopID, {Variant::fromQVariant(Db().ToDb(Variant(month), TColumnKind::DateTime))}); });
}
