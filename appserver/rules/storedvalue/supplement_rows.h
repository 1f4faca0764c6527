// The recharges (T_SUPPLEMENT) as other rules change them.
#pragma once
#include <QString>

class TDatabase;

namespace Supplements {

// One recharge with its payment and seller rows, inside the caller's write
// transaction.
void DeleteWithRows(TDatabase& db, const QString& aSupplementID);

}  // namespace Supplements
