// The technicians' running timed jobs of a shop (open bills, started, not
// ended, not a stop-clock line) and what the rotation panel reads of them:
// the seconds left of each technician's jobs and the jobs run past their
// planned length.
#pragma once
#include <QString>
#include <vector>

#include "platform/date_time.h"
#include "platform/variant.h"

class TDatabase;

struct TRunningJob {
  QString WorkerID, HeadShipID;
  TDateTime Start;
  double PlanMinutes = 0;  // the item's length times the amount, plus the delay
};

std::vector<TRunningJob> RunningJobs(TDatabase& aDb, const QString& aShopID);

// Seconds from aNow to the job's planned end; negative once it ran over.
qint64 JobSecondsLeft(const TRunningJob& aJob, TDateTime aNow);

// The queue view's packet with F_REMAINSECOND filled per technician: the
// seconds until the last of his running jobs ends, at least 1 while he has
// one (so a technician past his time still follows the free ones), 0
// without one.
Variant WithRemainSeconds(TDatabase& aDb, const Variant& aQueue, const QString& aShopID, TDateTime aNow);

// The same packet with what the reservation window's technician board
// draws: per technician on an open line not ended, F_STARTDATETIME (the
// start of the job that ends last), F_Awoke (its whole minutes left,
// negative once it ran over; 0 while not started) and F_IsWorker (1
// started, 0 not yet); empty for the others.
Variant WithJobStarts(TDatabase& aDb, const Variant& aQueue, const QString& aShopID, TDateTime aNow);
