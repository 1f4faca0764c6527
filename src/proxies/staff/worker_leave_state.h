// What leave does to a technician's rotation state, and the resigned
// worker's freed job number.
#pragma once
#include <QString>
#include <functional>

#include "platform/date_time.h"

// Technician states as they travel ("1" 待钟 ... "6" 预约).
namespace WorkerState {
inline const QString Free = QStringLiteral("1");
inline const QString OnJob = QStringLiteral("2");
inline const QString Suspended = QStringLiteral("3");
inline const QString Stopped = QStringLiteral("4");
inline const QString OverTime = QStringLiteral("5");
inline const QString Reserved = QStringLiteral("6");
}  // namespace WorkerState

// The state a begun leave sets: "4" (停牌) for the kind "请假", "3" (挂牌)
// for any other kind ("暂停"). Its end sets WorkerState::Free.
QString LeaveQueueState(const QString& leaveKind);

// One leave row as the automatic leave job reads it.
struct TLeaveRecord {
  int AutoID = 0;
  QString WorkerID;  // archive id
  QString Kind;      // F_STATE: "请假" or "暂停"
  TDateTime BeginTime;
  TDateTime EndTime;             // planned end
  bool IsStop = false;           // F_ISSTOP = 1: the state was set for this leave
  bool HasEndLeaveTime = false;  // F_ENDLEAVETIME is filled: the leave was ended
};

enum class TAutoLeaveStep { None, Apply, End };

// What the automatic leave job does with a row at now: Apply (set the leave
// state, then UpdateIsStop) for a row not yet applied whose start has come
// and whose planned end has not passed; End (set Free, then
// UpdateEedLeaveTime) for an applied row whose planned end has passed, when
// ending leave automatically is on. Ended rows are left alone.
TAutoLeaveStep AutoLeaveStep(const TLeaveRecord& leave, TDateTime now, bool autoEndLeave);

// Sets a technician's state for leave as the leave window does: reads the
// old state, sets the new one with aIsOut "0" and, in a dynamic queue
// (workerQueueType 1), lifts the stop when a "4" becomes "1" and refreshes
// the shop's states. Answers UpdateWorkerState's result.
bool SetLeaveQueueState(const QString& shopID, const QString& workerID, const QString& state,
                        int workerQueueType);

// The job number a resigned worker gets: the prefix ("L" when empty) before
// the number, once more for as long as the number is taken.
QString ResignedJobNumber(const QString& prefix, const QString& jobNumber,
                          const std::function<bool(const QString&)>& isTaken);
