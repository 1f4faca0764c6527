// TCashBehavior: the engine's operations that save and complete a bill on
// the shared datasets of CdsDSSM.
#pragma once
#include <functional>

#include "checkout/cash_base_behavior.h"

class TReport;

class TCashBehavior : public TCashBaseBehavior {
 public:
  // ---- Prior checkout and consumption-card conversion ----
  // Turns the prior-checked-out receptions into a checkout; lines added
  // after the prior checkout move to a new open reception. True when
  // converted.
  static bool HandlePriorToCheckout(bool aIsModifyReceive, bool aIsCheckout, bool aIsBroadcastBySave,
                                    bool aIsRoomCheckOutState);
  // Checks a bill booked on consumption cards out against the cards and
  // prints the card checkout receipt (aPrintCount copies).
  static bool HandleExpenseCardToCheckout(bool aIsModifyReceive, bool aIsCheckout, bool aIsBroadcastBySave,
                                          bool aIsRoomCheckOutState, bool aIsPrint, int aPrintCount);
  // Prints the prepared card checkout receipt; by default on the report's
  // printer, collated. Tests put their own here.
  static std::function<void(TReport& aReport, int aCopies)>& ExpenseCardPrinter();
};
