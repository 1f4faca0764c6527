// The background service's technician jobs: the automatic change of
// technicians who did not start in time ("自动退钟"), the reminder of those
// who have not started ("自动播报") and the start and end of leave
// ("自动请假", "自动销假"). Each reaches the server through its own proxies.
#pragma once
#include <QString>

#include "rotation/queue/service_job_announcer.h"

struct TBackgroundJobContext;

namespace rotation {

void RunAutoChangedWorker(TBackgroundJobContext& aContext);
void RunAutoSpeak(TBackgroundJobContext& aContext);
void RunAutomaticLeave(TBackgroundJobContext& aContext);

// The clock-type text of a not started technician from F_TYPE and
// F_QUEUESTATE.
QString NotStartedClockText(const QString& aType, const QString& aQueueState);

}  // namespace rotation
