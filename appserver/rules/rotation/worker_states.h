// What the rotation rules share on the server: the technicians' states
// settled from the open bills' lines and from the reservations.
#pragma once
#include <QString>
#include <set>

#include "platform/date_time.h"
#include "platform/variant.h"

class TDatabase;

// A line technician cw of a line c that holds its technician: the line is
// not finished, and it is no request from the room bell that still waits
// for the front desk's confirmation (named, entered by the bell's
// operator). Started or not: a technician sent to a room is on his way.
constexpr const char16_t* DispatchedLineCondition =
    u"c.F_ENDDATETIME IS NULL AND cw.F_WORKERID IS NOT NULL "
    u"AND NOT (COALESCE(cw.F_ISNAMED, 0) = 1 AND COALESCE(c.F_USERID, '') = '沐铃匣1')";

// Within the caller's write transaction: a free, suspended, overtime or
// reserved technician on a dispatched line of an open bill (above) is on a
// job (2); one on a job without such a line is free again (1). While on a
// named line his clock state 排钟 (2) becomes 点钟 (3), and back after it,
// or to 优钟 (1) where the title gives priority after a named job; a
// priority (1) is over with the job it was used on.
// Each row's turns (F_TRUNTIMES) become the sum of its statistics rows and
// of the mixed job-title rows of the clocks among them.
// An empty shop: the rows without a shop. Answers the rows changed.
// A technician sent to a job of his job title goes behind the last of
// that title's queue, unless the title keeps the place of a named job (点钟
// 不动牌) or of overtime (加班不动牌), or his clock is a priority one that
// counts no turn; only while the shop keeps the queue.
int SettleWorkerStates(TDatabase& aDb, const QString& aShopID);

// Within the caller's write transaction: the technician takes the first
// place of the job title's queue of the shop, which closes up behind him
// (a technician taken off a job through no fault of his own, who went to
// the end when he was sent); only while the shop keeps the queue. Answers
// the rows moved.
int QueueAtTheHead(TDatabase& aDb, const QString& aShopID, const QString& aWorkerID, const QString& aHeadShipID);

// Within the caller's write transaction: each job title's queue of the
// shop closes its gaps, the placed rows (place above 0) taking 1, 2, 3 ...
// in their present order; only while the shop keeps the queue. Answers the
// rows moved.
int CloseQueueGaps(TDatabase& aDb, const QString& aShopID);

// Within the caller's write transaction: the state and out flag of every
// queue row of the technician (aKeepOnJob: a row on a job, state 2, keeps
// its state). Answers the rows changed.
int ApplyWorkerState(TDatabase& aDb, const QString& aWorkerID, const QString& aState, const QString& aIsOut,
                     bool aKeepOnJob);

// Within the caller's write transaction: the technician (archive id) whose
// record changed his job title from aOldTitle to aNewTitle takes his queue
// rows of the old title behind the last technician of the new title's
// queue of their shop, without the old title's turns; where he already
// stands in that queue, or the new title has no queue, the row leaves the
// queue. The old queue closes up. Answers the rows moved or removed.
int MoveQueueRowsToTitle(TDatabase& aDb, const QString& aWorkerID, const QString& aOldTitle, const QString& aNewTitle);

// Within the caller's write transaction: the technician (archive id) leaves
// every queue of the shop (aShopID, '' for the rows without a shop), which
// close up behind him. Answers the rows removed.
int RemoveQueueRowsOfShop(TDatabase& aDb, const QString& aWorkerID, const QString& aShopID);

// The condition on a queue row (of aTable, a table or its alias) whose
// technician has left or now belongs to another shop: rows left behind by
// transfers made before a transfer took the technician's rows along. The
// queue's reads drop them; a save of the shop's queue removes them.
QString QueueRowLeftBehind(const QString& aTable);

// Within a write transaction of its own: with the shop parameter
// IsDestineCombineWorkerQueue on, a free technician (1) with an open
// reservation due at aCurTime ("hh:nn:ss" of today on the server's clock)
// becomes reserved (6); a reserved one without such a reservation, and
// every reserved one while the parameter is off, is free again. Answers
// the rows changed.
int SettleReservedWorkers(TDatabase& aDb, const QString& aShopID, const QString& aCurTime);

// The technicians of a shop's queue rows (empty shop: every shop) by the shift times their rows carry, at aNow: those within the
// shift's out window (F_OUTTIME to F_OUTOFFTIME, the mid-shift break) and
// those whose shift ends (F_ENDTIME) within aNearMinutes; windows may run
// over midnight.
struct TShiftMoments {
  std::set<QString> InBreak, NearOffDuty;
};
TShiftMoments ShiftMoments(TDatabase& aDb, const QString& aShopID, TDateTime aNow, int aNearMinutes);
// The queue view's packet with F_ISBREAKTIME 1 for the technicians in
// their break.
Variant WithBreakTimes(TDatabase& aDb, const Variant& aQueue, const QString& aShopID, TDateTime aNow);
// The shop's queue technicians on leave now: a begun request not ended.
int TechniciansOnLeave(TDatabase& aDb, const QString& aShopID);
