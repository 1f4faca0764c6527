// A member's timed-card counts (T_MEMBERAMOUNT) as other rules move them.
#pragma once
#include <QString>

class TDatabase;

namespace TimedCardCounts {

// Every count of aFrom becomes aTo's (a card replaced by a new one), inside
// the caller's write transaction.
void MoveToMember(TDatabase& db, const QString& aFrom, const QString& aTo);

}  // namespace TimedCardCounts
