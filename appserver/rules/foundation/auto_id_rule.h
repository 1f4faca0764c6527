// The numbering service (TAutoIDRule): hands out new keys by numbering kind
// and shop from counters in T_AUTOID; each reservation is one atomic
// update of one counter row, so that blocks handed to concurrent callers
// never overlap.
//
// One sequence per kind and shop serves every method of that kind and
// shop: integer keys (GetNewAutoID, never bound to a shop) and text keys
// without a shop share the kind's sequence of the empty shop, so a number
// is never handed out twice for a kind in either form; text keys of a shop
// come from the kind's sequence of that shop and read "<shop>-000123".
#pragma once
#include <QString>
#include <stdexcept>

#include "srv/members/auto_id_rule.h"

class TDatabase;

class EAutoIDError : public std::runtime_error {
 public:
  explicit EAutoIDError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The number format the service uses for the keys of a kind.
inline const QString AutoIDServerFormat = QStringLiteral("%.6d");

namespace AutoID {

// Reserves count consecutive numbers of the kind in the shop ('' for
// none) in a write transaction of its own and returns the last of them;
// for other rules that number rows on the server (not inside a
// transaction of theirs). Raises EAutoIDError or EStorageError.
int ReserveBlock(TDatabase& db, int kind, const QString& shopID, int count);
// The same inside the caller's write transaction, so the numbers commit or
// roll back with its rows (the counter row stays locked until then).
int ReserveBlockInTransaction(TDatabase& db, int kind, const QString& shopID, int count);

// The text key of a number as the service builds it: six digits with
// leading zeros and, with a shop, the shop id and "-" in front.
QString KeyText(int number, const QString& shopID);

}  // namespace AutoID
