/*
 * Decides what a technician's leave does to the rotation state and carries that state to the
 * server. AutoLeaveStep only judges a record; SetLeaveQueueState makes the calls.
 */
#include "proxies/staff/worker_leave_state.h"

#include "proxies/staff/worker_queue_rule_client.h"
#include "serverlink/proxy_base.h"

QString LeaveQueueState(const QString& leaveKind) {
  return leaveKind == QStringLiteral("请假") ? WorkerState::Stopped : WorkerState::Suspended;
}

// A leave from 10:00 to 12:00 gives Apply from 10:00 up to and including 12:00. One not applied by
// then stays None; an applied one gives End only after 12:00.
TAutoLeaveStep AutoLeaveStep(const TLeaveRecord& l, TDateTime now, bool autoEndLeave) {
  if (l.HasEndLeaveTime) return TAutoLeaveStep::None;
  const bool begun = l.BeginTime.value() <= now.value();
  const bool over = l.EndTime.value() < now.value();
  if (!l.IsStop) return begun && !over ? TAutoLeaveStep::Apply : TAutoLeaveStep::None;
  return autoEndLeave && over ? TAutoLeaveStep::End : TAutoLeaveStep::None;
}

bool SetLeaveQueueState(const QString& shopID, const QString& workerID, const QString& state,
                        int workerQueueType) {
  // The old state is read before the update, which would otherwise hide that a stop is being
  // lifted.
  TWorkerQueueRuleClient q;
  const QString old = q.GetWorkerStateById(shopID, workerID);
  const bool ok = q.UpdateWorkerState(workerID, state, QStringLiteral("0"));
  if (workerQueueType == 1) {
    if (state == WorkerState::Free && old == WorkerState::Stopped)
      q.CannelStopStateByDynamicQueue(shopID, workerID);
    q.UpdateState(shopID);
  }
  return ok;
}

QString ResignedJobNumber(const QString& prefix, const QString& jobNumber,
                          const std::function<bool(const QString&)>& isTaken) {
  const QString p = prefix.isEmpty() ? QStringLiteral("L") : prefix;
  // With "L" and number 12, a taken L12 leads to LL12.
  QString n = p + jobNumber;
  while (isTaken && isTaken(n)) n = p + n;
  return n;
}
