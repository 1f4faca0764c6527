/*
 * Reaches the working context through the bound bill and recognises temporary ids: "-12" is one, a
 * lone "-" is not.
 */
#include "checkout/cash_base_behavior.h"

#include "checkout/bill_session.h"

TCashContext& TCashBaseBehavior::Context() const { return FBill.Context(); }

bool IsTemporaryID(const QString& aID) {
  if (aID.size() < 2 || aID.at(0) != QLatin1Char('-')) return false;
  for (qsizetype i = 1; i < aID.size(); ++i)
    if (!aID.at(i).isDigit()) return false;
  return true;
}
