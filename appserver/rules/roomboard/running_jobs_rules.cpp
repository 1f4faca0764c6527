// The running jobs of the rotation panel: the seconds left of each
// technician (the "即将下钟" order), the technicians past their planned
// length (the abnormal list), and the technicians without a shift on the
// business day (from the month's roster).
#include <QSqlQuery>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

#include "appserver/database.h"
#include "appserver/rules/generation_cache.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/roomboard/room_board_rules.h"
#include "appserver/rules/roomboard/running_jobs.h"
#include "appserver/rules/server_now.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "srv/staff/dispose_rule.h"

namespace RunningJobRows {

// The business date: with a day that passes midnight (start not before
// end) the day before until the end time has passed.
TDateTime BusinessDate(TDatabase& db, TDateTime now) {
  const auto time = [&](const char* id) {
    const QTime t = QTime::fromString(SystemParameterValue(db, QString::fromLatin1(id)).trimmed(), QStringLiteral("HH:mm:ss"));
    return t.isValid() ? t : QTime(0, 0);
  };
  const QTime start = time("BusinessStartTime"), end = time("BusinessEndTime");
  const TDateTime today = now.DatePart();
  if (start >= end && now.toQDateTime().time() <= end) return today.IncDay(-1);
  return today;
}

}  // namespace RunningJobRows

std::vector<TRunningJob> RunningJobs(TDatabase& aDb, const QString& aShopID) {
  std::vector<TRunningJob> out;
  for (const TOpenLine& l : LoadOpenLines(aDb, aShopID)) {
    const bool technician = !l.worker.isEmpty() && l.worker != u"男" && l.worker != u"女" && l.worker != u"随意";
    if (!technician || !l.start || l.end || l.startTimes <= 0 || l.goods == u"StopClock") continue;
    out.push_back({l.worker, l.headship, *l.start, l.startTimes * l.amount + l.delay});
  }
  return out;
}

qint64 JobSecondsLeft(const TRunningJob& aJob, TDateTime aNow) {
  const qint64 planned = qint64(std::llround(aJob.PlanMinutes * 60.0));
  return planned - (aNow.toMilliseconds() - aJob.Start.toMilliseconds()) / 1000;
}

Variant WithRemainSeconds(TDatabase& aDb, const Variant& aQueue, const QString& aShopID, TDateTime aNow) {
  if (aQueue.isEmptyOrNull()) return aQueue;
  TDataPacket p = TDataPacket::Parse(aQueue.toBytes());
  const int fWorker = p.FieldIndex(QStringLiteral("F_WORKERID")), fRemain = p.FieldIndex(QStringLiteral("F_REMAINSECOND"));
  if (fWorker < 0 || fRemain < 0) return aQueue;
  std::map<QString, qint64> left;
  for (const TRunningJob& j : RunningJobs(aDb, aShopID)) {
    const qint64 s = std::max<qint64>(1, JobSecondsLeft(j, aNow));
    auto [it, added] = left.emplace(j.WorkerID, s);
    if (!added) it->second = std::max(it->second, s);
  }
  TPacketField& f = p.Fields[size_t(fRemain)];
  f.DataType = ftInteger;
  for (TPacketRow& row : p.Rows) {
    if (row.Values.empty()) continue;
    const auto it = left.find(row.Values[size_t(fWorker)].toString());
    row.Values[size_t(fRemain)] = Variant(int(it == left.end() ? 0 : std::min<qint64>(it->second, INT32_MAX)));
  }
  return Variant(p.ToJson());
}

// The technicians of the shop's rotation queue without a shift on the
// business date: no roster row for its month, or an empty day column.
Variant srv::TDisposeRule::GetCurDayNOScheduleData(const QString& aShopID) {
  const TDateTime day = RunningJobRows::BusinessDate(Db(), ServerNow());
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
