// The members' enrolled fingerprints (T_CLIENTFINGERPLATE) as other rules
// change them.
#pragma once
#include <QString>

class TDatabase;

namespace FingerPlates {

// Every fingerprint of the member, inside the caller's write transaction.
void DeleteOfMember(TDatabase& aDb, const QString& aClientID);

}  // namespace FingerPlates
