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
    // A line without a positive length has no planned end to count down to, so it is left out like
    // one not started.
    if (!technician || !l.start || l.end || l.startTimes <= 0 || l.goods == u"StopClock") continue;
    // A length of 60 taken twice with a delay of 10 gives 60 * 2 + 10 = 130 planned minutes.
    out.push_back({l.worker, l.headship, *l.start, l.startTimes * l.amount + l.delay});
  }
  return out;
}

qint64 JobSecondsLeft(const TRunningJob& aJob, TDateTime aNow) {
  const qint64 planned = qint64(std::llround(aJob.PlanMinutes * 60.0));
  // The clock difference is in milliseconds and its fraction of a second is dropped. A 45 minute
  // job begun 50 minutes ago gives 2700 - 3000 = -300.
  return planned - (aNow.toMilliseconds() - aJob.Start.toMilliseconds()) / 1000;
}

Variant WithRemainSeconds(TDatabase& aDb, const Variant& aQueue, const QString& aShopID, TDateTime aNow) {
  if (aQueue.isEmptyOrNull()) return aQueue;
  TDataPacket p = TDataPacket::Parse(aQueue.toBytes());
  const int fWorker = p.FieldIndex(QStringLiteral("F_WORKERID")), fRemain = p.FieldIndex(QStringLiteral("F_REMAINSECOND"));
  // Without both columns the queue goes back unchanged; F_REMAINSECOND is filled here, never
  // added.
  if (fWorker < 0 || fRemain < 0) return aQueue;
  std::map<QString, qint64> left;
  for (const TRunningJob& j : RunningJobs(aDb, aShopID)) {
    // The floor of 1 keeps an overrun job apart from the 0 given below to a technician without a
    // job.
    const qint64 s = std::max<qint64>(1, JobSecondsLeft(j, aNow));
    auto [it, added] = left.emplace(j.WorkerID, s);
    // Jobs with 300 and 900 seconds left give 900, whatever order the lines come in.
    if (!added) it->second = std::max(it->second, s);
  }
  TPacketField& f = p.Fields[size_t(fRemain)];
  // The declared type must match the integers written into the rows below.
  f.DataType = ftInteger;
  for (TPacketRow& row : p.Rows) {
    if (row.Values.empty()) continue;
    const auto it = left.find(row.Values[size_t(fWorker)].toString());
    row.Values[size_t(fRemain)] = Variant(int(it == left.end() ? 0 : std::min<qint64>(it->second, INT32_MAX)));
  }
  return Variant(p.ToJson());
}

Variant WithJobStarts(TDatabase& aDb, const Variant& aQueue, const QString& aShopID, TDateTime aNow) {
  if (aQueue.isEmptyOrNull()) return aQueue;
  TDataPacket p = TDataPacket::Parse(aQueue.toBytes());
  const int fWorker = p.FieldIndex(QStringLiteral("F_WORKERID"));
  if (fWorker < 0) return aQueue;
  struct TJob {
    std::optional<TDateTime> start;
    qint64 left = 0;
  };
  std::map<QString, TJob> jobs;
  for (const TOpenLine& l : LoadOpenLines(aDb, aShopID)) {
    const bool technician = !l.worker.isEmpty() && l.worker != u"男" && l.worker != u"女" && l.worker != u"随意";
    if (!technician || l.end || l.goods == u"StopClock") continue;
    TJob j;
    // A line not started keeps an empty start and 0 left, but still enters the map, so its
    // technician gets F_IsWorker 0 rather than null.
    if (l.start && l.startTimes > 0) {
      j.start = *l.start;
      j.left = JobSecondsLeft({l.worker, l.headship, *l.start, l.startTimes * l.amount + l.delay}, aNow);
    }
    auto [it, added] = jobs.emplace(l.worker, j);
    // A started job outweighs one waiting; of two started, the later end.
    if (!added && j.start && (!it->second.start || j.left > it->second.left)) it->second = j;
  }
  // New fields go at the end, so fWorker stays valid. Each filled row must then get three values
  // in the order of the add calls.
  const auto add = [&](const char* aName, TFieldType aType) {
    TPacketField f;
    f.Name = QString::fromLatin1(aName);
    f.DataType = aType;
    p.Fields.push_back(f);
  };
  add("F_STARTDATETIME", ftDateTime);
  add("F_Awoke", ftInteger);
  add("F_IsWorker", ftInteger);
  for (TPacketRow& row : p.Rows) {
    if (row.Values.empty()) continue;
    const auto it = jobs.find(row.Values[size_t(fWorker)].toString());
    if (it == jobs.end()) {
      // The three nulls keep the row as wide as the field list.
      row.Values.insert(row.Values.end(), {Variant::Null(), Variant::Null(), Variant::Null()});
      continue;
    }
    const TJob& j = it->second;
    // Whole minutes left, rounded up while some remain.
    const qint64 minutes = j.left > 0 ? (j.left + 59) / 60 : j.left / 60;
    row.Values.push_back(j.start ? Variant(*j.start) : Variant::Null());
    // 61 seconds left give (61 + 59) / 60 = 2 minutes. An overrun is cut toward zero: -61 gives
    // -1, and -59 gives 0.
    row.Values.push_back(Variant(int(std::clamp<qint64>(j.start ? minutes : 0, INT32_MIN, INT32_MAX))));
    row.Values.push_back(Variant(j.start ? 1 : 0));
  }
  return Variant(p.ToJson());
}
