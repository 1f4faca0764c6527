/*
 * Keeps the rules of the card type editor and its record of one type with its timed items, on two
 * data sets that the caller owns. SetID fills both sets, from the server or with the defaults of a
 * new type, and ItemAdded and GoodsPicked complete item rows while they are edited. Save checks
 * the type, derives its rebate, numbers the items and sends both change logs in one call, merging
 * them only once the server accepts. The free functions hold the arithmetic and two tables of the
 * six discounts in different orders, so an index into one must not be used in the other.
 */
#include "admin/card_type_setup.h"

#include "admin/detail_rows.h"
#include "foundation/app_info.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/card_type_rule_client.h"

namespace {

TField* CardField(TClientDataSet* aData, const char* aName) { return aData->FieldByName(QString::fromLatin1(aName)); }

const Currency CardHundred = Currency::fromInt64(100);

}  // namespace

const std::array<TCardGoodsType, 6>& CardGoodsTypes() {
  static const std::array<TCardGoodsType, 6> types = {{{"1", "F_SERVEREBATE", "cbSever", "btnSyncSERVEREBATE"},
                                                       {"2", "F_GOODSREBATE", "cbGoods", "btnSyncGOODSREBATE"},
                                                       {"3", "F_SERVEREBATE1", "cbSever1", "btnSyncSERVEREBATE1"},
                                                       {"4", "F_SERVEREBATE2", "cbSever2", "btnSyncSERVEREBATE2"},
                                                       {"5", "F_SERVEREBATE3", "cbSever3", "btnSyncSERVEREBATE3"},
                                                       {"6", "F_GOODSREBATE1", "cbGoods1", "btnSyncGOODSREBATE1"}}};
  return types;
}

QString CardGoodsTypeName(int aIndex) {
  const TSystemParameter& p = SystemParameter;
  // The names follow the order of CardGoodsTypes(), as do the flags in CardGoodsTypeInUse; a
  // reordering there must be repeated in both. An index outside 0 to 5 gives an empty name and
  // "not in use".
  const QString names[] = {p.GTServe, p.GTGoods, p.GTServe1, p.GTServe2, p.GTServe3, p.GTGoods1};
  return aIndex >= 0 && aIndex < 6 ? names[aIndex] : QString();
}

bool CardGoodsTypeInUse(int aIndex) {
  const TSystemParameter& p = SystemParameter;
  const bool used[] = {p.ShowGTServe, true, p.ShowGTServe1, p.ShowGTServe2, p.ShowGTServe3, p.ShowGTGoods1};
  return aIndex >= 0 && aIndex < 6 && used[aIndex];
}

QString CanGoodsTypeText(const std::array<bool, 6>& aTicked, const std::array<bool, 6>& aVisible) {
  QString out;
  // The order shows in the stored text: all six give "134526", not "123456". A hidden box counts
  // as ticked, so with only box "2" ticked and only box "4" hidden the result is "42".
  for (int i : {0, 2, 3, 4, 1, 5})
    if (aTicked[size_t(i)] || !aVisible[size_t(i)]) out += QString::fromLatin1(CardGoodsTypes()[size_t(i)].Id);
  return out;
}

Currency CardTypeRebate(Currency aPrice, Currency aCanCost) {
  // Guards the division. Otherwise a price of 800 with 1000 to spend gives 800 × 100 / 1000 = 80.
  if (aCanCost == Currency()) return CardHundred;
  return (aPrice * CardHundred / aCanCost).roundTo(2);
}

Currency DeductOfAmount(Currency aAmount, Currency aPrice) {
  // The rounded price is tested, so a price of 0.4 gives 0 instead of a huge percent. An amount of
  // 30 on a price of 200 gives 15.
  if (aPrice.round() <= 0) return Currency();
  return aAmount * CardHundred / aPrice;
}

Currency AmountOfDeduct(Currency aPrice, Currency aDeduct) {
  if (aPrice <= Currency() || aDeduct <= Currency()) return Currency();
  // The reverse of DeductOfAmount except for the rounding: 200 at 15 percent is 30 before
  // RoundAmount, so a percent turned into an amount and back may differ a little.
  return RoundAmount(SystemParameter.DeductOddmentType, aPrice * aDeduct / CardHundred);
}

Currency DailyLimitLeft(Currency aLimit, Currency aCanCost) {
  if (aLimit <= Currency()) return Currency();
  // A limit of 500 with 300 to spend becomes 300. Save treats the same case differently and sets
  // such a limit to 0.
  return aLimit > aCanCost ? aCanCost : aLimit;
}

const std::array<TRebatePush, 6>& RebatePushes() {
  // The position in this table is the rebate type of the push, so the order is fixed. It is not
  // the order of CardGoodsTypes(): index 1 is F_SERVEREBATE2 here and F_GOODSREBATE there.
  static const std::array<TRebatePush, 6> pushes = {{{"F_SERVEREBATE", u"服务折扣", "btnSyncSERVEREBATE"},
                                                     {"F_SERVEREBATE2", u"服务折扣2", "btnSyncSERVEREBATE2"},
                                                     {"F_GOODSREBATE", u"产品折扣", "btnSyncGOODSREBATE"},
                                                     {"F_SERVEREBATE1", u"服务折扣1", "btnSyncSERVEREBATE1"},
                                                     {"F_SERVEREBATE3", u"服务折扣3", "btnSyncSERVEREBATE3"},
                                                     {"F_GOODSREBATE1", u"产品折扣1", "btnSyncGOODSREBATE1"}}};
  return pushes;
}

int RebatePushOf(const QString& aField) {
  for (size_t i = 0; i < RebatePushes().size(); ++i)
    if (aField.compare(QString::fromLatin1(RebatePushes()[i].Field), Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

// ---- TCardTypeRecord ----

void TCardTypeRecord::SetID(const QString& aID) {
  FID = aID;
  TCardTypeRuleClient client;
  FType->Close();
  FType->SetData(client.GetByID(aID));
  FItems->Close();
  // Set before the Append below, so that the first row of a new type gets its number and defaults
  // too. The handler holds this record's address, so the record must outlive any append to the
  // items.
  FItems->OnNewRecord = [this](TClientDataSet*) { ItemAdded(); };
  FItems->SetData(client.GetCardTypeByTimeByID(aID));
  // An existing type is complete here. A new one relies on the answer for the empty id still
  // bringing the columns, and leaves both sets with an unposted row.
  if (!aID.isEmpty()) return;
  FType->Append();
  for (const char* money : {"F_PRICE", "F_CANCOSTMONEY", "F_DEDUCT", "F_CREDITMONEY", "F_INTEGRAL", "F_FIRSTLIMITMONEY",
                            "F_LEASTMONEY"})
    CardField(FType, money)->SetAsCurrency(Currency());
  CardField(FType, "F_REBATE")->SetAsCurrency(CardHundred);
  for (const TCardGoodsType& t : CardGoodsTypes()) CardField(FType, t.RebateField)->SetAsCurrency(CardHundred);
  for (const char* flag : {"F_CANCHANGEMONEY", "F_STATE", "F_ISTIME", "F_INTEGRALTYPE", "F_ISLEASTMONEY",
                           "F_ISVIPPRICEBYNOCASH", "F_ISVIPPRICE", "F_ISFIXED", "F_ISCOPYMONEY"})
    CardField(FType, flag)->SetAsInteger(0);
  CardField(FType, "F_ISGENERAL")->SetAsInteger(1);
  CardField(FType, "F_STARTPERIODTIME")->SetAsDateTime(TDateTime::EncodeTime(0, 0, 0));
  CardField(FType, "F_ENDPERIODTIME")->SetAsDateTime(TDateTime::EncodeTime(23, 59, 59));
  CardField(FType, "F_CANGOODSTYPE")->SetAsString(QStringLiteral("123456"));
  if (!CurrentShopID.isEmpty()) CardField(FType, "f_shopid")->SetAsString(CurrentShopID);
  FItems->Append();
}

void TCardTypeRecord::ItemAdded() {
  // Counts up from -10000, so rows added in one window get -10000, -9999 and so on and stay
  // distinct until Save has them numbered.
  CardField(FItems, "F_AUTOID")->SetAsInteger(FDetailAutoID++);
  CardField(FItems, "F_AMOUNT")->SetAsCurrency(Currency::fromInt64(1));
  CardField(FItems, "F_PRICE")->SetAsCurrency(Currency());
}

void TCardTypeRecord::GoodsPicked(TClientDataSet* aGoods) {
  const Variant price = aGoods->Lookup(QStringLiteral("F_ID"), CardField(FItems, "F_GOODSID")->AsVariant(),
                                       QStringLiteral("F_PRICE"));
  // Goods not found in the list, or without a price, leave the row's price as it was.
  if (price.isEmptyOrNull()) return;
  if (FItems->State() == dsBrowse) FItems->Edit();
  CardField(FItems, "F_PRICE")->SetAsVariant(price);
}

TCardTypeRecord::TResult TCardTypeRecord::Save(const QString& aCanGoodsType, QString& oText) {
  oText.clear();
  if (FType->IsEmpty()) return TResult::Nothing;
  const Currency canCost = CardField(FType, "F_CANCOSTMONEY")->AsCurrency();
  TField* limit = CardField(FType, "F_FIRSTLIMITMONEY");
  // A limit outside 0 to the spendable amount is cleared without a message, and this stays so even
  // if a check below refuses the save.
  if (limit->AsCurrency() < Currency() || limit->AsCurrency() > canCost) {
    if (FType->State() == dsBrowse) FType->Edit();
    limit->SetAsCurrency(Currency());
  }
  const QString id = CardField(FType, "F_ID")->AsString().trimmed();
  if (id.isEmpty()) {
    oText = QStringLiteral(u"编号不能为空！");
    return TResult::Refused;
  }
  if (aCanGoodsType.isEmpty()) {
    oText = QStringLiteral(u"请至少勾选一项可消费类型！");
    return TResult::Refused;
  }
  // Written only when different, so that saving an untouched type opens no edit and can end in
  // Nothing.
  if (CardField(FType, "F_CANGOODSTYPE")->AsString() != aCanGoodsType) {
    if (FType->State() == dsBrowse) FType->Edit();
    CardField(FType, "F_CANGOODSTYPE")->SetAsString(aCanGoodsType);
  }
  if (FType->State() != dsBrowse) {
    // Both recharge copies ticked: the one by ratio wins.
    if (CardField(FType, "F_ISCOPYMONEY")->AsInteger() == 1 && CardField(FType, "F_ISCOPYMONEYWITHSCALE")->AsInteger() == 1)
      CardField(FType, "F_ISCOPYMONEY")->SetAsInteger(0);
    // Derived from the price and spendable amount of this moment, before Post puts the row into
    // the change log.
    CardField(FType, "F_REBATE")->SetAsCurrency(CardTypeRebate(CardField(FType, "F_PRICE")->AsCurrency(), canCost));
    FType->Post();
  }
  // An item row left without a goods item is dropped.
  DropBlankDetailRow(FItems, QStringLiteral("F_GOODSID"));
  // Posts an item row still being edited; without it the change count and the delta would miss
  // that row.
  FItems->CheckBrowseMode();
  if (FItems->Active() && FItems->ChangeCount() > 0) {
    // The items get the type's id only now, as the id of a new type can be typed or changed up to
    // the save.
    StampDetailKey(FItems, QStringLiteral("F_CARDTYPEID"), id);
    AssignAutoIDs(FItems, 18, 1);
  }
  const bool types = FType->ChangeCount() > 0;
  const bool items = FItems->Active() && FItems->ChangeCount() > 0;
  if (!types && !items) return TResult::Nothing;
  int errors = 0;
  QString message;
  // A set without changes is sent as Null, so a change to the items alone does not send the type
  // again.
  TCardTypeRuleClient().Save(types ? FType->Delta() : Variant::Null(), items ? FItems->Delta() : Variant::Null(), errors,
                             message);
  if (errors > 0 || errors == -1) {
    oText = CardTypeSaveFailureText + message;
    return TResult::Refused;
  }
  // Merged only after success: a refused save keeps both logs, and the next try sends the same
  // changes again.
  FType->MergeChangeLog();
  FItems->MergeChangeLog();
  FDetailAutoID = -10000;
  FID = id;
  return TResult::Saved;
}

QString TCardTypeRecord::PushRefusal() {
  // Posts the open edit first so that it counts as a change. Only the type's own log is looked at;
  // unsaved items do not hold back a push.
  if (FType->State() != dsBrowse) FType->Post();
  return FType->ChangeCount() > 0 ? UnsavedBeforePushText : QString();
}
