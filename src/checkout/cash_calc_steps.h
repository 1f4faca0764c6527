// Routines the units of TCashCalcBehavior share: the datasets of the bill,
// the goods lookup, rebates read with their default, the ticket money of a
// line and the member price. Not for use outside the checkout engine.
#pragma once
#include <QString>

#include "checkout/checkout_rows.h"
#include "foundation/wexo_logger.h"
#include "platform/currency.h"

class TCashCalcBehavior;
class TClientDataSet;

namespace checkout {

#define F(name) QStringLiteral(name)
// Each engine step leaves a line in the diagnostic log.
#define CHECKOUT_TRACE(name) [[maybe_unused]] const auto checkoutTrace = TWexoLogger::Enter(QStringLiteral(name))

inline const QString StoredValueCard = QStringLiteral(u"储值卡");
inline const QString NormalState = QStringLiteral(u"正常");
inline const QString CarriedOverPrefix = QStringLiteral(u"原接待单");

// The shop's lists of the bill (CdsDSSM must exist).
TClientDataSet* Goods();

// Positions cdsVGoods (or the given goods list) on the goods; false when
// it is not there.
bool FindGoods(const QString& aGoodsID, TClientDataSet* aGoods = nullptr);

// The name a new line of the goods shows (cdsVGoods, else the goods
// list); the cursors do not move.
QString GoodsNameOf(const QString& aGoodsID);

// A rebate percentage; a null or missing field counts as 100.
Currency Rebate(const TClientDataSet* ds, const QString& name);

// The ticket money M and consume type K of a line as the line steps use
// them, for rebate r, with the single-line rate s and the bill flag.
struct TLineTickets {
  Currency Money;
  int ConsumeType = 0;
  Currency Rate = 100;
  bool BillTicket = false;
};
TLineTickets LineTickets(TCashCalcBehavior& aCalc, const QString& aConsumeID, const QString& aReceiveID, Currency aRebate);

// Member price rules of the line pricing.
bool IsMemberPriceAllowed(TCashCalcBehavior& self, int K);
void ApplyMemberPrice(TCashCalcBehavior& self, TClientDataSet* ds, int K);

// The checkout record's time when it holds a row, else now.
TDateTime CheckOutTimeOrNow(TClientDataSet* aCheckOut);

// A dataset rebuilt empty with its fields (ClearCDS).
void EmptyAll(TClientDataSet* ds);

}  // namespace checkout
