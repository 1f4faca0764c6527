// The rotation queue's periodic updates that the workstation's background
// jobs call: overtime by the jobs' start times, the places of each queue,
// off duty by the shifts and the reserved state.
#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>
#include <map>
#include <stdexcept>

#include "appserver/database.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/rotation/worker_states.h"
#include "srv/staff/worker_queue_rule.h"

namespace {

constexpr int Day = 24 * 60 * 60;

// Seconds since midnight of a stored time or date-time, -1 for none.
int SecondOfDay(TDatabase& db, const QVariant& value) {
  const Variant v = db.FromDb(value, TColumnKind::DateTime);
  if (v.isEmptyOrNull()) return -1;
  const double days = v.toDateTime().value();
  return int(std::lround((days - std::floor(days)) * Day)) % Day;
}

// Whether a moment of the day lies in the shift from start to end; a shift
// may run over midnight.
bool WithinShift(int at, int start, int end) { return start < end ? at >= start && at < end : at >= start || at < end; }

// Whether the shift is over at a moment of the day: from its end until the
// next start, so the hours before a day shift begins are not counted.
bool ShiftOver(int at, int start, int end) { return start < end ? at >= end : at >= end && at < start; }

// The queue rows of the shop in a worker state, not on overtime, with the
// times of a shift: id, technician, shift start and end in seconds.
struct TShiftRow {
  QString Id, Worker;
  int Start, End;
};
std::vector<TShiftRow> ShiftRows(TDatabase& db, const QString& shop, int state) {
  std::vector<Variant> p{Variant(state)};
  const QString c = ShopOrUnassigned(QStringLiteral("F_SHOPID"), shop, p);
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_ID, F_WORKERID, F_STARTTIME, F_ENDTIME FROM T_WORKERQUEUE WHERE "
                                       "F_WORKERSTATE = ? AND COALESCE(F_ISOVERTIME, 0) = 0 AND F_STARTTIME IS NOT NULL "
                                       "AND F_ENDTIME IS NOT NULL AND ") + c,
                        BoundValues(p));
  std::vector<TShiftRow> rows;
  while (q.next()) {
    const int start = SecondOfDay(db, q.value(2)), end = SecondOfDay(db, q.value(3));
    if (start >= 0 && end >= 0 && start != end) rows.push_back({q.value(0).toString(), q.value(1).toString(), start, end});
  }
  return rows;
}

int SetOnRows(TDatabase& db, const QString& assignment, const std::vector<QString>& ids) {
  int n = 0;
  for (const QString& id : ids) n += ChangedRows(db, QStringLiteral("UPDATE T_WORKERQUEUE SET ") + assignment + " WHERE F_ID = ?", {id});
  return n;
}

}  // namespace

// With the shop counting overtime from the start time: a technician on a
// job that started outside his shift works overtime.
bool srv::TWorkerQueueRule::UpdateWorkerOverTimeByStartDateTime(const QString& aShopID) {
  if (!Reception::ShopParameterOn(Db(), aShopID, QStringLiteral("IsOverTimeByStartDateTime"))) return false;
  TWriteTransaction tx(Db());
  const std::vector<TShiftRow> rows = ShiftRows(Db(), aShopID, 2);
  if (rows.empty()) return false;
  // The start of each technician's earliest running job.
  std::map<QString, int> started;
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT cw.F_WORKERID, MIN(c.F_STARTDATETIME) ") + QString::fromUtf16(OpenLineJoin) +
                          QStringLiteral("AND c.F_STARTDATETIME IS NOT NULL AND c.F_ENDDATETIME IS NULL AND "
                                         "cw.F_WORKERID IS NOT NULL GROUP BY cw.F_WORKERID"),
                          {});
  while (q.next()) started[q.value(0).toString()] = SecondOfDay(Db(), q.value(1));
  q.finish();
  std::vector<QString> overtime;
  for (const TShiftRow& row : rows) {
    const auto at = started.find(row.Worker);
    if (at != started.end() && at->second >= 0 && !WithinShift(at->second, row.Start, row.End)) overtime.push_back(row.Id);
  }
  const int n = SetOnRows(Db(), QStringLiteral("F_ISOVERTIME = 1"), overtime);
  tx.Commit();
  return n > 0;
}

// Closes the gaps of each job title's queue. True when a place changed.
bool srv::TWorkerQueueRule::UpdateWorkerQueue(const QString& aShopID) {
  TWriteTransaction tx(Db());
  const int n = CloseQueueGaps(Db(), aShopID);
  tx.Commit();
  return n > 0;
}

// With the shop suspending technicians off duty: a free one whose shift is
// over by aCurTime is suspended (挂牌), unless he works overtime. The
// reserved state follows the shop's reservations.
bool srv::TWorkerQueueRule::UpdateWorkerByDate(const QString& aCurTime, const QString& aShopId) {
  static const QRegularExpression time(QStringLiteral("^([01]\\d|2[0-3]):([0-5]\\d):([0-5]\\d)$"));
  const QRegularExpressionMatch m = time.match(aCurTime);
  if (!m.hasMatch()) throw std::runtime_error(("时间格式错误: " + aCurTime).toStdString());
  int offDuty = 0;
  if (Reception::ShopParameterOn(Db(), aShopId, QStringLiteral("IsSuspendOffDutyWorker"))) {
    const int now = m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
    TWriteTransaction tx(Db());
    std::vector<QString> over;
    for (const TShiftRow& row : ShiftRows(Db(), aShopId, 1))
      if (ShiftOver(now, row.Start, row.End)) over.push_back(row.Id);
    offDuty = SetOnRows(Db(), QStringLiteral("F_WORKERSTATE = 3"), over);
    tx.Commit();
  }
  const bool reserved = SettleReservedWorkers(Db(), aShopId, aCurTime) > 0;
  return offDuty > 0 || reserved;
}
