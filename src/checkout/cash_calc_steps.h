// Routines the units of TCashCalcBehavior share: the datasets of the bill,
// the goods lookup, rebates read with their default, the ticket money of a
// line and the member price. Not for use outside the checkout engine.
#pragma once
#include <QString>

#include "checkout/checkout_rows.h"
#include "foundation/wexo_logger.h"
#include "platform/currency.h"

class TClientDataSet;

namespace checkout {

#define F(name) QStringLiteral(name)
// Each engine step leaves a line in the diagnostic log.
#define CHECKOUT_TRACE(name) [[maybe_unused]] const auto checkoutTrace = TWexoLogger::Enter(QStringLiteral(name))

inline const QString StoredValueCard = QStringLiteral(u"储值卡");
inline const QString NormalState = QStringLiteral(u"正常");
inline const QString CarriedOverPrefix = QStringLiteral(u"原接待单");

// The shared bill datasets (CdsDSSM must exist).
TClientDataSet* Consume();
TClientDataSet* ConsumeClone();
TClientDataSet* Receive();
TClientDataSet* CheckOut();
TClientDataSet* Client();
TClientDataSet* Goods();

// Makes the working copy a fresh cursor over every line of cdsConsume
// (no filter, no index); edits through it are the lines' edits.
TClientDataSet* FillClone();

// Positions cdsVGoods (or the given goods list) on the goods; false when
// it is not there.
bool FindGoods(const QString& aGoodsID, TClientDataSet* aGoods = nullptr);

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
TLineTickets LineTickets(const QString& aConsumeID, const QString& aReceiveID, Currency aRebate);

// Member price rules of the line pricing.
bool IsMemberPriceAllowed(int K);
void ApplyMemberPrice(TClientDataSet* ds, int K);

// The cdsCheckOut time when it holds a row, else now.
TDateTime CheckOutTimeOrNow();

// A dataset rebuilt empty with its fields (ClearCDS).
void EmptyAll(TClientDataSet* ds);

}  // namespace checkout
