// The history clearing's reset of the members' points, and the
// introducers' shares (T_INTRODUCERINTEGRAL) as other rules change them.
#pragma once
#include <QString>

class TDatabase;

namespace MemberPoints {

// Every member's points to 0 (an empty member), or the one member's; inside
// the caller's write transaction. Raises ESaveRefusal for an unknown member.
void Clear(TDatabase& db, const QString& aMember);
// The introducers' shares credited for a checkout, inside the caller's
// write transaction.
void DeleteIntroducerShares(TDatabase& db, const QString& aCheckoutID);

}  // namespace MemberPoints
