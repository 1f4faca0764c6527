// A member's open credits and arrears as other rules move them.
#pragma once
#include <QString>

class TDatabase;

namespace MemberDebts {

// The open credits (挂账) and arrears (欠款, with their repayments) of aFrom
// become aTo's, with aFrom's credit total (a card replaced by a new one),
// inside the caller's write transaction.
void MoveOpenToMember(TDatabase& db, const QString& aFrom, const QString& aTo);

}  // namespace MemberDebts
