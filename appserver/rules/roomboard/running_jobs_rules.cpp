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
