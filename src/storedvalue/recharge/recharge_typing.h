// Rules of the recharge window's boxes that need no window: the money box
// of a hundred-rule card type, the averaged discount of a recharge onto a
// balance, and a seller's commission percent by the card type's goods
// category.
#pragma once
#include <QString>
#include <optional>

#include "platform/currency.h"

class TClientDataSet;

// The money box of a card type with F_ISHUNDRED 1: digits typed one after
// another make a number shown times 100; a digit 600 ms or more after the
// previous one starts a new number; a collected 0 or any other key shows
// "0". The cloud window waits 1000 ms and empties the box instead.
class THundredRule {
 public:
  explicit THundredRule(qint64 aPauseMsecs = 600, const QString& aClearedText = QStringLiteral("0"))
      : FPause(aPauseMsecs), FCleared(aClearedText) {}
  // A key released at aMsecs (a monotonic clock): aDigit is its digit, or
  // -1 for any other key; Enter leaves the box alone (no value).
  std::optional<QString> KeyReleased(int aDigit, bool aEnter, qint64 aMsecs);
  void Clear() { FDigits.clear(); }

 private:
  qint64 FPause;
  QString FCleared;
  QString FDigits;
  qint64 FLast = -1;
};

// One discount kind of a recharge when discounts are averaged over the
// balance: the box's text, or no value when the box keeps its own.
// aMember*: the member's balance and discount of the kind; aType*: the
// card-type row's own stored value and discount of the kind; aStored: the
// recharge's stored value; aTypeChosen: a card type is chosen.
std::optional<QString> AveragedRebate(Currency aMemberBalance, Currency aMemberRebate, Currency aTypeStored,
                                      Currency aTypeRebate, Currency aStored, bool aTypeChosen);

// The seller's commission percent from his own rates (aWorker's current
// row) by the card type's goods category ("2" goods, "6" goods 1, "1"
// service, "3" to "5" services 1 to 3, any other the mixed rate); 0 for an
// empty category.
Currency WorkerDeductByCategory(const TClientDataSet* aWorker, const QString& aCategory);

// The other pay type of a mixed payment's summary (pay-type names, each
// followed by its amount): the first name that is neither "现金" nor
// "银行卡"; empty when there is none.
QString OtherPayTypeOfSummary(const QString& aSummary);

// Whether the shop groups let workstation shop aOwn recharge a member of
// aOther: aOwn in a group allows aOther unless the group is closed
// (F_UNIVERSALLYTYPE 1) and aOther is outside it; aOwn in none allows
// aOther unless aOther's group is closed. aGroups: F_AUTOID,
// F_UNIVERSALLYTYPE; aDetail: F_SHOPGROUPAUTOID, F_SHOPID.
bool ShopGroupAllows(TClientDataSet* aGroups, TClientDataSet* aDetail, const QString& aOwn, const QString& aOther);
