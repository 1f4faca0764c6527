// Member card types as the set-up windows keep them: the rules of the card
// type editor (consumable kinds, the rebate, the commission as percent or
// amount, the daily limit) and its record of a type with its timed items.
// Widget free: the windows (card_type_forms.h) are thin above it.
#pragma once
#include <QString>
#include <array>

#include "platform/currency.h"

class TClientDataSet;

// The six system goods types, ids "1" to "6", with the card type's
// discount field, consumable-kind box and push button of each.
struct TCardGoodsType {
  const char* Id;
  const char* RebateField;
  const char* Box;
  const char* SyncButton;
};
const std::array<TCardGoodsType, 6>& CardGoodsTypes();
// The type's name and whether it is in use (system parameters; "2" always is).
QString CardGoodsTypeName(int aIndex);
bool CardGoodsTypeInUse(int aIndex);

// F_CANGOODSTYPE from the boxes, in the order 1, 3, 4, 5, 2, 6: a type counts
// when its box is ticked or hidden. Empty: nothing ticked.
QString CanGoodsTypeText(const std::array<bool, 6>& aTicked, const std::array<bool, 6>& aVisible);
// F_REBATE: price / spendable × 100 in two places, 100 for nothing spendable.
Currency CardTypeRebate(Currency aPrice, Currency aCanCost);
// F_DEDUCT of a commission amount: amount / price × 100 in four places; 0
// when the price rounds to no whole unit.
Currency DeductOfAmount(Currency aAmount, Currency aPrice);
// The commission amount shown for a percent: RoundAmount(DeductOddmentType,
// price × deduct / 100); 0 for a price or percent not above 0.
Currency AmountOfDeduct(Currency aPrice, Currency aDeduct);
// The daily limit on leaving its box: not above 0 gives 0, above the
// spendable amount gives that amount.
Currency DailyLimitLeft(Currency aLimit, Currency aCanCost);

// The push of one discount to the members of a type: FRebateType 0 to 5.
struct TRebatePush {
  const char* Field;
  const char16_t* Name;
  const char* Button;
};
const std::array<TRebatePush, 6>& RebatePushes();
// The index of a discount field among the pushes, -1 for another field.
int RebatePushOf(const QString& aField);

inline const QString CardTypeSaveFailureText = QStringLiteral(u"保存信息时有错误产生，请检查！");
inline const QString UnsavedBeforePushText = QStringLiteral(u"数据已修改,请先保存!");

// The editor's card type (cdsCardType) and its timed items (cdsCardTypeByTime).
class TCardTypeRecord {
 public:
  TCardTypeRecord(TClientDataSet* aType, TClientDataSet* aItems) : FType(aType), FItems(aItems) {}

  // Loads the type and its items; empty: a new type with the defaults and
  // one empty item row.
  void SetID(const QString& aID);
  QString ID() const { return FID; }
  // A new item row: the window counter as its number.
  void ItemAdded();
  // The item of the current row picked: its price from the goods list.
  void GoodsPicked(TClientDataSet* aGoods);

  enum class TResult { Saved, Refused, Nothing };
  // The editor's save with the consumable kinds of the boxes: the checks,
  // the rebate, the items' type and numbers (kind 18), TCardTypeRuleClient.
  // Save. A refusal keeps rows and change logs; oText its message. A good
  // save merges the change logs and resets the counter.
  TResult Save(const QString& aCanGoodsType, QString& oText);
  // Empty when a push may start, else why not.
  QString PushRefusal();

 private:
  TClientDataSet* FType;
  TClientDataSet* FItems;
  QString FID;
  int FDetailAutoID = -10000;
};
