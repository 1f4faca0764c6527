// The stock booking other rules share: a note's packet booked in the
// caller's save, lines of a note kind deleted with their amounts taken off
// their stock rows, and a shop's current month.
#pragma once
#include <QString>
#include <QVariantList>
#include <memory>

class TDatabase;
struct TDataPacket;

namespace Goods {

// A save-all packet of one note kind ("TAKEOUTDETAIL", ...): its lines,
// the stock entry the workstation computed (checked against the lines,
// never stored) and the change-log rows. Made before the caller's write
// transaction (parsed, checked, numbers of new stock rows reserved);
// Apply, inside it, stores the lines and books their amounts as
// increments of the month's stock rows. Refusals raise EApplyError.
class TStockNote {
 public:
  TStockNote(TDatabase& db, const QString& kind, const TDataPacket& all);
  ~TStockNote();
  TStockNote(const TStockNote&) = delete;
  TStockNote& operator=(const TStockNote&) = delete;
  void Apply();
  // The lines' delta; no fields and no rows when the packet held none.
  const TDataPacket& Lines() const;

 private:
  struct TState;
  std::unique_ptr<TState> F;
};

// Deletes the lines of the note kind ("TAKEOUTDETAIL", ...) that `where`
// (a condition with bound values) picks, and takes each line's base amount
// off its stock row; a row that is gone is left alone. Runs inside the
// caller's write transaction.
void DeleteStockLines(TDatabase& db, const QString& kind, const QString& where, const QVariantList& values);

// The shop's current accounting month; an empty shop id looks at the
// months of every shop.
QString CurrentStockMonth(TDatabase& db, const QString& shopID);

// The month the shop's month rows mark current, empty when none does.
QString MarkedStockMonth(TDatabase& db, const QString& shopID);
// Whether the shop has closed the month: it is before the month the shop
// keeps as its current one (false for a shop without months or no month).
bool StockMonthClosed(TDatabase& db, const QString& shopID, const QString& month);

}  // namespace Goods
