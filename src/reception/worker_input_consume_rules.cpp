/*
 * Turns one technician's entry into dataset rows held in memory: a bill line in FLines and one row
 * per technician slot in FSlots. BuildSlots comes first and makes the slots from the item's
 * commission rules. EnterWorker then fills the slot under the cursor, and MakeLine drops the
 * unfilled slots, prices the line and ties the two datasets together through F_CONSUMEID. The
 * cursor of FSlots is shared state, since its position decides which slot the next typed number
 * goes to.
 */
#include "reception/worker_input_consume_rules.h"

#include <QStringList>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/dssm_fields.h"

namespace {

// Declares the columns and then creates the dataset, which opens it empty. String columns get a
// size of 250, the other types need none and pass 0.
void AddFields(TClientDataSet* aData, const std::vector<std::pair<const char*, TFieldType>>& aFields) {
  for (const auto& [name, type] : aFields) aData->FieldDefs().Add(QString::fromLatin1(name), type, type == ftString ? 250 : 0);
  aData->CreateDataSet();
}

TField* ConsumeF(TClientDataSet* aData, const char* aName) { return aData->FieldByName(QString::fromLatin1(aName)); }

}  // namespace

// Matches the type name against the fixed table and reads the paired column of the promotion's
// current row. False means that no promotion applies, either because the dataset is closed or
// empty, the name is not in the table, or the column does not exist; aPercent is then left
// untouched.
bool PromotionPercent(TClientDataSet* aPromotion, const QString& aTypeName, Currency& aPercent) {
  if (!aPromotion || !aPromotion->Active() || aPromotion->IsEmpty()) return false;
  static const std::vector<std::pair<QString, QString>> columns = {
      {QStringLiteral(u"产品"), QStringLiteral("F_GOODSREBATE")},
      {QStringLiteral(u"服务项目"), QStringLiteral("F_SERVEREBATE")},
      {QStringLiteral(u"产品1"), QStringLiteral("F_GOODSREBATE1")},
      {QStringLiteral(u"服务项目1"), QStringLiteral("F_SERVEREBATE1")},
      {QStringLiteral(u"服务项目2"), QStringLiteral("F_SERVEREBATE2")},
      {QStringLiteral(u"服务项目3"), QStringLiteral("F_SERVEREBATE3")}};
  for (const auto& [type, column] : columns) {
    if (type != aTypeName) continue;
    TField* f = aPromotion->FindField(column);
    if (!f) return false;
    // A null column still counts as a match, at 100 percent, so the price stays the same.
    aPercent = f->IsNull() ? Currency(100) : f->AsCurrency();
    return true;
  }
  return false;
}

// Both datasets are open from here on, so the other methods use them without testing Active.
TWorkerInputConsumeEntry::TWorkerInputConsumeEntry()
    : FLines(std::make_unique<TClientDataSet>(QStringLiteral("cdsConsume"))),
      FSlots(std::make_unique<TClientDataSet>(QStringLiteral("cdsConsumeWorker"))) {
  AddFields(FLines.get(), {{"F_ID", ftString},               {"F_RECEIVEID", ftString},      {"F_GOODSID", ftString},
                           {"F_STATE", ftString},           {"F_STARTDATETIME", ftDateTime}, {"F_ENDDATETIME", ftDateTime},
                           {"F_ENTERDATETIME", ftDateTime}, {"F_OLDPRICE", ftCurrency},     {"F_PRICE", ftCurrency},
                           {"F_AMOUNT", ftCurrency},        {"F_REBATE", ftCurrency},       {"F_OLDSUM", ftCurrency},
                           {"F_RECEIVABLESUM", ftCurrency}, {"F_GATHERINGSUM", ftCurrency}, {"F_COST", ftCurrency},
                           {"F_ISPRESENT", ftInteger},      {"F_CANREBATE", ftInteger},     {"F_ISSTORAGE", ftInteger},
                           {"F_WORKERDEDUCT", ftString},    {"F_USERID", ftString},         {"F_REMARK", ftString}});
  AddFields(FSlots.get(), {{"F_ID", ftString},               {"F_CONSUMEID", ftString},      {"F_RECEIVEID", ftString},
                           {"F_HEADSHIPID", ftString},      {"F_WORKERID", ftString},       {"F_ISNAMED", ftInteger},
                           {"F_MONEYFACTOR", ftCurrency},   {"F_DEDUCTFACTOR", ftCurrency}, {"F_DEDUCTTYPE", ftString},
                           {"F_GOODSDEDUCTAUTOID", ftInteger}, {"F_DEDUCT", ftCurrency},    {"F_MONEY", ftCurrency},
                           {"F_ISADDCLOCK", ftInteger},     {"F_ENTERDATETIME", ftDateTime}});
}

TWorkerInputConsumeEntry::~TWorkerInputConsumeEntry() = default;

// Merging the change log after emptying makes the empty state the base, so the removed rows do not
// linger in the log as deletions.
void TWorkerInputConsumeEntry::Clear() {
  FLines->EmptyDataSet();
  FLines->MergeChangeLog();
  FSlots->EmptyDataSet();
  FSlots->MergeChangeLog();
}

// Rebuilds the slots from nothing, so technicians typed for an earlier item are lost. With closed
// or null rules the item simply has no slots.
void TWorkerInputConsumeEntry::BuildSlots(TClientDataSet* aRules, const QString& aGoodsID, TDateTime aNow) {
  FSlots->EmptyDataSet();
  FSlots->MergeChangeLog();
  if (!aRules || !aRules->Active()) return;
  TClientDataSet rules;
  // A cursor of its own over the same records, so that the walk below does not move the cursor of
  // aRules.
  rules.CloneCursor(aRules, true);
  int id = -10000;
  for (rules.First(); !rules.Eof(); rules.Next()) {
    if (rules.FieldByName(QStringLiteral("F_GOODSID"))->AsString() != aGoodsID) continue;
    FSlots->Append();
    ConsumeF(FSlots.get(), "F_ID")->SetAsString(QString::number(id++));
    ConsumeF(FSlots.get(), "F_CONSUMEID")->SetAsString(QStringLiteral("-10000"));
    ConsumeF(FSlots.get(), "F_HEADSHIPID")->SetAsString(rules.FieldByName(QStringLiteral("F_HEADSHIPID"))->AsString());
    ConsumeF(FSlots.get(), "F_MONEYFACTOR")->SetAsCurrency(rules.FieldByName(QStringLiteral("F_MONEYFACTOR"))->AsCurrency());
    // The rule's F_DEDUCT goes to F_DEDUCTFACTOR. The slot has an F_DEDUCT of its own, which
    // starts at zero.
    ConsumeF(FSlots.get(), "F_DEDUCTFACTOR")->SetAsCurrency(rules.FieldByName(QStringLiteral("F_DEDUCT"))->AsCurrency());
    ConsumeF(FSlots.get(), "F_DEDUCTTYPE")->SetAsString(rules.FieldByName(QStringLiteral("F_DEDUCTTYPE"))->AsString());
    ConsumeF(FSlots.get(), "F_GOODSDEDUCTAUTOID")->SetAsInteger(rules.FieldByName(QStringLiteral("F_AUTOID"))->AsInteger());
    ConsumeF(FSlots.get(), "F_DEDUCT")->SetAsCurrency(Currency());
    ConsumeF(FSlots.get(), "F_MONEY")->SetAsCurrency(Currency());
    ConsumeF(FSlots.get(), "F_ISNAMED")->SetAsInteger(0);
    ConsumeF(FSlots.get(), "F_ISADDCLOCK")->SetAsInteger(0);
    ConsumeF(FSlots.get(), "F_ENTERDATETIME")->SetAsDateTime(aNow);
    FSlots->Post();
  }
  // Appending left the cursor on the last slot; entry starts at the first.
  FSlots->First();
}

// Works on the slot under the cursor. "12+" looks up 12 and marks the slot as named, and the slot
// stores the archive id found, not the typed number. Without any slot the result is false and
// aMessage keeps its old text.
bool TWorkerInputConsumeEntry::EnterWorker(const QString& aTyped, TClientDataSet* aWorkers, QString& aMessage) {
  if (FSlots->IsEmpty()) return false;
  QString number = aTyped.trimmed();
  const bool named = number.endsWith(u'+');
  if (named) number.chop(1);
  const Variant archive = aWorkers && aWorkers->Active()
                              ? aWorkers->Lookup(QStringLiteral("F_ID"), Variant(number), QStringLiteral("F_ARCHIVESID"))
                              : Variant();
  FSlots->Edit();
  // An emptied box takes the same path as an unknown number: the technician and the mark are
  // cleared, and the result is false with a message.
  if (number.isEmpty() || archive.isEmptyOrNull()) {
    ConsumeF(FSlots.get(), "F_WORKERID")->Clear();
    ConsumeF(FSlots.get(), "F_ISNAMED")->SetAsInteger(0);
    FSlots->Post();
    aMessage = QStringLiteral(u"您输入的[") + number + QStringLiteral(u"]员工编号不存在，请检查！");
    return false;
  }
  ConsumeF(FSlots.get(), "F_WORKERID")->SetAsString(archive.toString());
  if (named) ConsumeF(FSlots.get(), "F_ISNAMED")->SetAsInteger(1);
  FSlots->Post();
  aMessage.clear();
  return true;
}

// Reads by row index and so leaves the cursor, and with it the slot being typed into, alone. An
// item without slots has no empty one.
bool TWorkerInputConsumeEntry::HasEmptySlot() const {
  const int w = FSlots->FieldDefs().IndexOf(QStringLiteral("F_WORKERID"));
  for (int r = 0, n = FSlots->RecordCount(); r < n; ++r)
    if (FSlots->ValueAt(r, w).toString().isEmpty()) return true;
  return false;
}

// Tests the same condition as the deletion in MakeLine, so this is the number of slot rows that
// MakeLine will keep and give ids to.
int TWorkerInputConsumeEntry::FilledSlots() const {
  const int w = FSlots->FieldDefs().IndexOf(QStringLiteral("F_WORKERID"));
  int count = 0;
  for (int r = 0, n = FSlots->RecordCount(); r < n; ++r)
    if (!FSlots->ValueAt(r, w).toString().isEmpty()) ++count;
  return count;
}

// An item price of 200 at 80 percent gives 200 * 80 / 100 = 160. Items that take no rebate, and
// types without a percentage, keep the item price.
Currency TWorkerInputConsumeEntry::LinePrice(Currency aItemPrice, bool aCanRebate, TClientDataSet* aPromotion,
                                             const QString& aTypeName) {
  Currency percent;
  if (!aCanRebate || !PromotionPercent(aPromotion, aTypeName, percent)) return aItemPrice;
  return aItemPrice * percent / Currency(100);
}

// Work number 12, named, with title A and factor 50 gives "12+A50%".
QString TWorkerInputConsumeEntry::WorkerPart(const QString& aShowWorkerID, bool aNamed, const QString& aHeadShipName,
                                             Currency aMoneyFactor) {
  return aShowWorkerID + (aNamed ? QStringLiteral("+") : QString()) + aHeadShipName + aMoneyFactor.toString() +
         QStringLiteral("%");
}

// Rewrites the slots in place and appends the line. Existing rows of FLines are not removed, so a
// second call without Clear adds a second line. The caller must supply an aLastSlotID that ends a
// range as long as the number of filled slots.
void TWorkerInputConsumeEntry::MakeLine(const QString& aReceiveID, const TItem& aItem, TClientDataSet* aPromotion,
                                        const QString& aOperator, int aLineID, int aLastSlotID, TDateTime aNow,
                                        const std::function<QString(const QString&)>& aShowWorkerID,
                                        const std::function<QString(const QString&)>& aHeadShipName) {
  // Slots without a technician go first.
  for (FSlots->First(); !FSlots->Eof();) {
    // Delete already brings the next row under the cursor, so Next is called in the other case
    // alone; calling it after both would skip a row.
    if (ConsumeF(FSlots.get(), "F_WORKERID")->AsString().isEmpty())
      FSlots->Delete();
    else
      FSlots->Next();
  }
  const Currency price = LinePrice(aItem.Price, aItem.CanRebate, aPromotion, aItem.TypeName);
  const Currency amount(1);
  // A cost type of 元 takes the cost as an amount. Any other type takes it as a percentage of the
  // price charged: price 160 and cost 30 give 48.
  const Currency cost = aItem.CostType == QStringLiteral(u"元") ? aItem.Cost : price * aItem.Cost / Currency(100);

  QStringList parts;
  // Counts back from the last id: with aLastSlotID 105 and three slots left, they get 103, 104 and
  // 105. This relies on the empty slots being gone already.
  int slotID = aLastSlotID - FSlots->RecordCount() + 1;
  for (FSlots->First(); !FSlots->Eof(); FSlots->Next()) {
    FSlots->Edit();
    const QString worker = ConsumeF(FSlots.get(), "F_WORKERID")->AsString();
    const bool named = ConsumeF(FSlots.get(), "F_ISNAMED")->AsInteger() == 1;
    // Either callback may be unset, and its piece of the display text is then empty.
    parts << WorkerPart(aShowWorkerID ? aShowWorkerID(worker) : QString(), named,
                        aHeadShipName ? aHeadShipName(ConsumeF(FSlots.get(), "F_HEADSHIPID")->AsString()) : QString(),
                        ConsumeF(FSlots.get(), "F_MONEYFACTOR")->AsCurrency());
    ConsumeF(FSlots.get(), "F_ID")->SetAsString(QString::number(slotID++));
    ConsumeF(FSlots.get(), "F_CONSUMEID")->SetAsString(QString::number(aLineID));
    ConsumeF(FSlots.get(), "F_RECEIVEID")->SetAsString(aReceiveID);
    FSlots->Post();
  }

  FLines->Append();
  ConsumeF(FLines.get(), "F_ID")->SetAsString(QString::number(aLineID));
  ConsumeF(FLines.get(), "F_RECEIVEID")->SetAsString(aReceiveID);
  ConsumeF(FLines.get(), "F_GOODSID")->SetAsString(aItem.GoodsID);
  ConsumeF(FLines.get(), "F_STATE")->SetAsString(aItem.State);
  ConsumeF(FLines.get(), "F_ENTERDATETIME")->SetAsDateTime(aNow);
  ConsumeF(FLines.get(), "F_STARTDATETIME")->SetAsDateTime(aNow);
  ConsumeF(FLines.get(), "F_OLDPRICE")->SetAsCurrency(aItem.Price);
  ConsumeF(FLines.get(), "F_PRICE")->SetAsCurrency(price);
  ConsumeF(FLines.get(), "F_AMOUNT")->SetAsCurrency(amount);
  // The promotion is already contained in F_PRICE, with the list price kept in F_OLDPRICE, so the
  // rebate column stays at 100 and does not apply it twice.
  ConsumeF(FLines.get(), "F_REBATE")->SetAsCurrency(Currency(100));
  ConsumeF(FLines.get(), "F_OLDSUM")->SetAsCurrency(aItem.Price * amount);
  ConsumeF(FLines.get(), "F_RECEIVABLESUM")->SetAsCurrency(price * amount);
  ConsumeF(FLines.get(), "F_GATHERINGSUM")->SetAsCurrency(price * amount);
  ConsumeF(FLines.get(), "F_COST")->SetAsCurrency(cost);
  ConsumeF(FLines.get(), "F_ISPRESENT")->SetAsInteger(0);
  ConsumeF(FLines.get(), "F_CANREBATE")->SetAsInteger(aItem.CanRebate ? 1 : 0);
  ConsumeF(FLines.get(), "F_ISSTORAGE")->SetAsInteger(aItem.IsStorage ? 1 : 0);
  ConsumeF(FLines.get(), "F_WORKERDEDUCT")->SetAsString(parts.join(u'|'));
  ConsumeF(FLines.get(), "F_USERID")->SetAsString(aOperator);
  FLines->Post();
}

// The typed text "ab" with sub-type X gives (F_ID = 'ab*' or F_NAME = 'ab*' or F_NAMEABC = 'AB*')
// and (F_GOODSTYPE1NAME = 'X'). The trailing star makes the comparison a prefix match, and the
// brackets keep each "or" group whole when the two are joined by "and".
QString TWorkerInputConsumeEntry::GoodsFilter(const QString& aTyped, const QStringList& aSubTypeNames) {
  QStringList parts;
  const QString t = aTyped.trimmed();
  if (!t.isEmpty())
    parts << QStringLiteral("(F_ID = ") + QuotedFilterText(t + u'*') + QStringLiteral(" or F_NAME = ") +
                 QuotedFilterText(t + u'*') + QStringLiteral(" or F_NAMEABC = ") + QuotedFilterText(t.toUpper() + u'*') +
                 u')';
  QStringList types;
  for (const QString& name : aSubTypeNames)
    types << QStringLiteral("F_GOODSTYPE1NAME = ") + QuotedFilterText(name);
  if (!types.isEmpty()) parts << u'(' + types.join(QStringLiteral(" or ")) + u')';
  return parts.join(QStringLiteral(" and "));
}
