// Renumbering a member: the card number in T_CLIENT and in every row that
// names the member.
#pragma once
#include <QString>

class TDatabase;

namespace MemberKeys {

// Inside the caller's write transaction. Raises ESaveRefusal when the old
// number has no member or the new one is taken.
void Renumber(TDatabase& db, const QString& aOldID, const QString& aNewID);

}  // namespace MemberKeys
