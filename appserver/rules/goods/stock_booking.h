// The stock booking other rules share: lines of a note kind deleted with
// their amounts taken off their stock rows, and a shop's current month.
#pragma once
#include <QString>
#include <QVariantList>

class TDatabase;

namespace Goods {

// Deletes the lines of the note kind ("TAKEOUTDETAIL", ...) that `where`
// (a condition with bound values) picks, and takes each line's base amount
// off its stock row; a row that is gone is left alone. Runs inside the
// caller's write transaction.
void DeleteStockLines(TDatabase& db, const QString& kind, const QString& where, const QVariantList& values);

// The shop's current accounting month; an empty shop id looks at the
// months of every shop.
QString CurrentStockMonth(TDatabase& db, const QString& shopID);

}  // namespace Goods
