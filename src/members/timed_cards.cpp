/*
 * Keeps a member's prepaid uses in step with the purchases that add them and the consumptions that
 * spend them. Each editor holds one record and a TMemberCounts; Save checks the member, posts the
 * record, resets the count rows, adds or subtracts the amount and sends both deltas in a single
 * server call. After success the count changes are merged as the new baseline and a fresh record
 * is opened. The two list deletions do the reverse on rows fetched from the server at that moment.
 * Count rows are keyed by member, item and technician, where the technician may be empty.
 */
#include "members/timed_cards.h"

#include "cards/card_dataset_fields.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/member_cost_rule_client.h"
#include "proxies/members/supplement_amount_rule_client.h"
#include "serverlink/lost_answer.h"

namespace TimedCards {

using cardfields::Edit;
using cardfields::Money;
using cardfields::Put;
using cardfields::PutMoney;
using cardfields::Row;
using cardfields::Text;

namespace {

inline QString Q(const char16_t* s) { return QString::fromUtf16(s); }

// The proxies report through the count: a positive number or exactly -1 is a failure, 0 is
// success.
bool SaveFailed(int aErrorCount) { return aErrorCount > 0 || aErrorCount == -1; }

// Null tells the server call that this table has nothing to change.
Variant DeltaOrNull(const TClientDataSet& aData) { return aData.ChangeCount() > 0 ? aData.Delta() : Variant::Null(); }

// The fields a record must hold before it is posted, with their captions
// for the dataset's refusal.
void RequireFields(TClientDataSet& aData, std::initializer_list<std::pair<const char*, const char16_t*>> aFields) {
  // Names the dataset does not have are skipped without an error.
  for (const auto& [name, caption] : aFields)
    if (TField* f = aData.FindField(QLatin1String(name))) {
      f->Required = true;
      f->SetDisplayLabel(Q(caption));
    }
}

// Posts a pending edit; false with the dataset's refusal shown.
bool PostRecord(TClientDataSet& aData) {
  // A refused Post leaves the record in edit or insert with its values, so the user can correct it
  // and save again. A record that is already posted passes straight through.
  try {
    if (aData.State() == dsEdit || aData.State() == dsInsert) aData.Post();
    return true;
  } catch (const EDatabaseError& e) {
    AppInfo(e.message(), MB::ICONERROR);
    return false;
  }
}

// A new record of a timed-card table: today, the operator and the shop.
void AppendRecord(TClientDataSet& aData) {
  // The record stays in insert state for the window to fill. F_SHOPID is left unset when no shop
  // is current.
  aData.Append();
  aData.FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(TDateTime::Date());
  aData.FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(LoginUserName);
  aData.FieldByName(QStringLiteral("F_AMOUNT"))->SetAsInteger(1);
  if (!CurrentShopID.isEmpty()) aData.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
}

// The technician is written only when there is one; LocateCount finds such a row again by an empty
// technician.
void AppendCount(TClientDataSet& aCounts, int aAutoID, const QString& aMemberID, const QString& aGoodsID,
                 const QString& aWorkerID, Currency aAmount) {
  aCounts.Append();
  Put(&aCounts, "F_AUTOID", Variant(aAutoID));
  Put(&aCounts, "F_MEMBERID", Variant(aMemberID));
  Put(&aCounts, "F_GOODSID", Variant(aGoodsID));
  if (!aWorkerID.isEmpty()) Put(&aCounts, "F_WORKERID", Variant(aWorkerID));
  PutMoney(&aCounts, "F_AMOUNT", aAmount);
  aCounts.Post();
}

// Works on the row the cursor stands on, so LocateCount must have returned true just before.
// Subtraction is done by passing a negative amount.
void AddToCount(TClientDataSet& aCounts, Currency aAmount) {
  Edit(&aCounts);
  PutMoney(&aCounts, "F_AMOUNT", Money(&aCounts, "F_AMOUNT") + aAmount);
  aCounts.Post();
}

// The count row of the key in aCounts, the cursor on it.
bool LocateCount(TClientDataSet& aCounts, const QString& aMemberID, const QString& aGoodsID, const QString& aWorkerID) {
  // A plain scan over all three key parts; without a match the cursor is left at the end, and the
  // callers then append a row or give up.
  if (!aCounts.Active()) return false;
  for (aCounts.First(); !aCounts.Eof(); aCounts.Next())
    if (Text(&aCounts, "F_MEMBERID") == aMemberID && Text(&aCounts, "F_GOODSID") == aGoodsID &&
        Text(&aCounts, "F_WORKERID") == aWorkerID)
      return true;
  return false;
}

// The server's message is dropped here, so callers go on the same way whatever it says.
void DropZeroCounts() {
  QString message;
  TClientRuleClient().DeleteMemberAmountIsZero(message);
}

// The list's current row gone, without a change to send.
void DropListRow(TClientDataSet& aList) {
  // Merging the change log forgets the deletion, so the list shows one row less but holds no delta
  // for it.
  aList.Delete();
  aList.MergeChangeLog();
}

// Reads the data's current row, so it has to run before that row is deleted. Rows with an empty
// F_TRANSMITGROUP are not logged.
void LogRow(TWexoLog& aLog, const TClientDataSet& aData, const char16_t* aTable, const char16_t* aOperation) {
  if (SystemParameter.IsDataUpLoad && !Text(&aData, "F_TRANSMITGROUP").isEmpty())
    aLog.CreateDataUploadLog(Q(aTable), Text(&aData, "F_AUTOID"), Q(aOperation), QString());
}

}  // namespace

QString PeriodText(bool aTicked, const QDate& aDate, bool aEnd) {
  if (!aTicked) return aEnd ? QStringLiteral("3000-01-01") : QStringLiteral("1900-01-01");
  return aDate.toString(QStringLiteral("yyyy-MM-dd"));
}

void LoadPurchases(TClientDataSet& aList, const QString& aStart, const QString& aEnd) {
  aList.Close();
  aList.SetData(TSupplementAmountRuleClient().GetVByBetweenDate(aStart, aEnd));
}

void LoadCosts(TClientDataSet& aList, const QString& aStart, const QString& aEnd) {
  aList.Close();
  aList.SetData(TMemberCostRuleClient().GetVByBetweenDate(aStart, aEnd));
}

bool DeletePurchase(TClientDataSet& aList) {
  if (!Row(&aList) || !AppAsk(Q(u"您真的要删除吗？"), true)) return false;
  const QString member = Text(&aList, "F_MEMBERID");
  // Both rows are fetched anew instead of using the list's copy, so the new count is worked out
  // from what the server holds now.
  TClientDataSet counts, purchase;
  counts.SetData(TClientRuleClient().GetMemberAmountByID(member));
  purchase.SetData(TSupplementAmountRuleClient().GetByAutoID(aList.FieldByName(QStringLiteral("F_AUTOID"))->AsInteger()));
  TWexoLog log;
  if (SystemParameter.IsDataUpLoad) log.Start();
  // No lower bound: uses already consumed leave the count below 0.
  if (LocateCount(counts, member, Text(&aList, "F_GOODSID"), Text(&aList, "F_WORKERID"))) {
    // With 10 bought and 3 used the count is 7; deleting that purchase gives 7 - 10 = -3.
    AddToCount(counts, Currency() - Money(&aList, "F_AMOUNT"));
    LogRow(log, counts, u"T_MEMBERAMOUNT", u"删除护理购买");
  }
  if (Row(&purchase)) {
    LogRow(log, purchase, u"T_SUPPLEMENTAMOUNT", u"删除护理购买");
    purchase.Delete();
  }
  if (purchase.ChangeCount() > 0) {
    int errors = 0;
    QString message;
    // The deletion and the lowered count go in one call. If no count row matched, the second
    // argument is null and the purchase is deleted alone.
    TSupplementAmountRuleClient().Save(purchase.Delta(), DeltaOrNull(counts), errors, message);
    if (SaveFailed(errors)) {
      AppInfo(Q(DeleteErrorText) + message, MB::ICONERROR);
      return false;
    }
  }
  // A failed save has returned above, so its log rows do not get committed.
  if (SystemParameter.IsDataUpLoad) log.Commit();
  DropListRow(aList);
  DropZeroCounts();
  return true;
}

bool DeleteCost(TClientDataSet& aList) {
  if (!Row(&aList) || !AppAsk(Q(u"您真的要删除吗？"), true)) return false;
  // Copied out first because these values are needed for two lookups and possibly a new count row.
  const QString member = Text(&aList, "F_MEMBERID"), goods = Text(&aList, "F_GOODSID"),
                worker = Text(&aList, "F_WORKERID");
  const Currency amount = Money(&aList, "F_AMOUNT");
  TClientDataSet counts, cost;
  counts.SetData(TClientRuleClient().GetMemberAmountByID(member));
  TWexoLog log;
  if (SystemParameter.IsDataUpLoad) log.Start();
  // The exact technician is tried first, then the row without one: a consumption may name a
  // technician although its uses were taken from a count that fixes none (see TCostEditor::Save).
  if (LocateCount(counts, member, goods, worker) || LocateCount(counts, member, goods, QString())) {
    AddToCount(counts, amount);
    LogRow(log, counts, u"T_MEMBERAMOUNT", u"删除护理消费");
  } else {
    // No count row is left to raise, so the returned uses get a new one under a new number,
    // holding just this amount. A consumption of 2 comes back as a row with 2.
    AppendCount(counts, TAutoIDRuleClient().GetNewAutoID(6, 1), member, goods, worker, amount);
  }
  cost.SetData(TMemberCostRuleClient().GetByAutoID(aList.FieldByName(QStringLiteral("F_AUTOID"))->AsInteger()));
  if (Row(&cost)) {
    LogRow(log, cost, u"T_MEMBERCOST", u"删除护理消费");
    cost.Delete();
  }
  // Unlike DeletePurchase, the log rows travel inside the save call instead of being committed
  // afterwards. Null is sent when uploading is off or no row qualified for the log.
  const Variant logDelta = SystemParameter.IsDataUpLoad && log.Count() > 0 ? log.Delta() : Variant::Null();
  if (cost.ChangeCount() > 0) {
    int errors = 0;
    QString message;
    TMemberCostRuleClient().Save(cost.Delta(), DeltaOrNull(counts), logDelta, errors, message);
    if (SaveFailed(errors)) {
      AppInfo(Q(DeleteErrorText) + message, MB::ICONERROR);
      return false;
    }
  }
  DropListRow(aList);
  DropZeroCounts();
  return true;
}

// ---- the member and its counts ----

TMemberCounts::TMemberCounts()
    : cdsClient(std::make_unique<TClientDataSet>(QStringLiteral("cdsClient"))),
      cdsMemberAmount(std::make_unique<TClientDataSet>(QStringLiteral("cdsMemberAmount"))),
      cdsVMemberAmount(std::make_unique<TClientDataSet>(QStringLiteral("cdsVMemberAmount"))) {}
// Defined here, where TClientDataSet is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it. The editors' destructors follow the same rule.
TMemberCounts::~TMemberCounts() = default;

// All three sets are closed before the lookup, so an unknown number cannot leave the previous
// member's counts behind for a save to use.
bool TMemberCounts::Find(const QString& aID) {
  TClientRuleClient rule;
  cdsClient->Close();
  cdsMemberAmount->Close();
  cdsVMemberAmount->Close();
  cdsClient->SetData(rule.GetVByID(aID));
  if (!Row(cdsClient.get())) {
    cdsClient->Close();
    AppInfo(Q(NoMemberText));
    return false;
  }
  cdsMemberAmount->SetData(rule.GetMemberAmountByID(aID));
  // A separate set from cdsMemberAmount: the windows choose a row here, while the saves change the
  // matching row in the other one.
  cdsVMemberAmount->SetData(rule.GetVMemberAmountByID(aID));
  return true;
}

bool TMemberCounts::Locate(const QString& aMemberID, const QString& aGoodsID, const QString& aWorkerID) {
  return LocateCount(*cdsMemberAmount, aMemberID, aGoodsID, aWorkerID);
}

bool TMemberCounts::Loaded(const QString& aID) {
  // The number must match the loaded F_ID exactly; otherwise the member is fetched again. This
  // covers a save whose member text was changed without FindMember.
  if (Row(cdsClient.get()) && cdsMemberAmount->Active() && Text(cdsClient.get(), "F_ID") == aID) return true;
  return Find(aID);
}

void TMemberCounts::Restart() {
  // Goes back to the last load or the last MergeChangeLog, whichever came later, and removes
  // appended rows too.
  if (cdsMemberAmount->Active()) cdsMemberAmount->CancelUpdates();
}

// ---- purchase ----

TPurchaseEditor::TPurchaseEditor()
    : cdsSupplementAmount(std::make_unique<TClientDataSet>(QStringLiteral("cdsSupplementAmount"))) {}
TPurchaseEditor::~TPurchaseEditor() = default;

void TPurchaseEditor::SetAutoID(int aAutoID) {
  FAutoID = aAutoID;
  // A new record may concern another count key, so a number reserved for the previous one is
  // forgotten.
  FNewCountID = 0;
  TClientDataSet& d = *cdsSupplementAmount;
  d.Close();
  // Called for a new purchase too: the answer brings the fields that AppendRecord then fills.
  d.SetData(TSupplementAmountRuleClient().GetByAutoID(aAutoID));
  RequireFields(d, {{"F_DATE", u"日期"}, {"F_MEMBERID", u"会员"}, {"F_GOODSID", u"项目"}, {"F_PRICE", u"单价"},
                    {"F_AMOUNT", u"数量"}, {"F_ISPRESENT", u"赠送"}, {"F_USERNAME", u"操作员"}});
  if (aAutoID >= 0) return;
  AppendRecord(d);
  Put(&d, "F_ISPRESENT", Variant(0));
  Put(&d, "F_PRICE", Variant(0));
  Put(&d, "F_DEDUCT", Variant(0));
}

bool TPurchaseEditor::Save() {
  TClientDataSet& d = *cdsSupplementAmount;
  const QString member = Text(&d, "F_MEMBERID").trimmed();
  if (member.isEmpty()) {
    AppInfo(Q(EmptyCardText), MB::ICONERROR);
    return false;
  }
  // Only a purchase opened with -1 can be saved; another number returns false without a message.
  // Loaded shows its own message when the member does not exist.
  if (FAutoID != -1 || !FMember.Loaded(member)) return false;
  // After a failed server call the record is already posted, so a retry skips this block and keeps
  // its number.
  if (d.State() == dsInsert || d.State() == dsEdit) {
    // A present costs nothing, whatever price the window had put in.
    if (Text(&d, "F_ISPRESENT") == u"1") PutMoney(&d, "F_PRICE", Currency());
    // The number is drawn once and survives a refused Post, which lets the check below look for
    // the same record on every try.
    if (Text(&d, "F_AUTOID").isEmpty())
      Put(&d, "F_AUTOID", Variant(TAutoIDRuleClient().GetNewAutoID(5, 1)));
    if (!PostRecord(d)) return false;
  }
  if (d.ChangeCount() == 0) return false;
  // Every try counts from the rows as loaded.
  TClientDataSet& counts = FMember.Counts();
  // With 5 uses loaded and 10 bought, a refused first try leaves 15 in the row; without the reset
  // the retry would send 25.
  FMember.Restart();
  const QString goods = Text(&d, "F_GOODSID"), worker = Text(&d, "F_WORKERID");
  const Currency amount = Money(&d, "F_AMOUNT");
  if (FMember.Locate(member, goods, worker)) {
    AddToCount(counts, amount);
  } else {
    // Restart removes the row appended by a refused try, but its number is kept here and used
    // again.
    if (FNewCountID == 0) FNewCountID = TAutoIDRuleClient().GetNewAutoID(6, 1);
    AppendCount(counts, FNewCountID, member, goods, worker, amount);
  }
  int errors = 0;
  QString message;
  // A purchase the server holds under its number goes on as stored.
  const int number = d.FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  LostAnswer::Save([&] { TSupplementAmountRuleClient().Save(d.Delta(), DeltaOrNull(counts), errors, message); },
                   [&] { return LostAnswer::Stored([&] { return TSupplementAmountRuleClient().GetByAutoID(number); }); });
  if (SaveFailed(errors)) {
    AppInfo(Q(SaveErrorText) + message);
    return false;
  }
  // The member stays loaded, so the stored count must become the baseline; otherwise the next
  // Restart would take this purchase out again.
  counts.MergeChangeLog();
  DropZeroCounts();
  RunOpenDoor();
  SetAutoID(-1);
  return true;
}

// ---- consumption ----

TCostEditor::TCostEditor() : cdsMemberCost(std::make_unique<TClientDataSet>(QStringLiteral("cdsMemberCost"))) {}
TCostEditor::~TCostEditor() = default;

void TCostEditor::SetAutoID(int aAutoID) {
  FAutoID = aAutoID;
  TClientDataSet& d = *cdsMemberCost;
  d.Close();
  d.SetData(TMemberCostRuleClient().GetByAutoID(aAutoID));
  RequireFields(d, {{"F_DATE", u"日期"}, {"F_MEMBERID", u"会员"}, {"F_GOODSID", u"项目"}, {"F_AMOUNT", u"数量"},
                    {"F_USERNAME", u"操作员"}});
  if (aAutoID < 0) AppendRecord(d);
}

bool TCostEditor::FindMember(const QString& aID) {
  if (!FMember.Find(aID)) return false;
  // Puts the cursor on the first count, because SelectCount and Save both work from the view's
  // current row.
  FMember.View().First();
  return true;
}

bool TCostEditor::SelectCount() {
  TClientDataSet& d = *cdsMemberCost;
  TClientDataSet& view = FMember.View();
  // Nothing is copied without a count row or while the consumption is not being edited.
  if (!Row(&view) || (d.State() != dsEdit && d.State() != dsInsert)) return false;
  Put(&d, "F_GOODSID", Variant(Text(&view, "F_GOODSID")));
  const QString worker = Text(&view, "F_WORKERID");
  // A count without a technician clears the field, so a technician from an earlier choice does not
  // stay; the window may then fill in another.
  Put(&d, "F_WORKERID", worker.isEmpty() ? Variant::Null() : Variant(worker));
  return !worker.isEmpty();
}

QString TCostEditor::SelectedGoodsName() { return Text(&FMember.View(), "F_GOODSNAME"); }

bool TCostEditor::Save() {
  // Reset first, so that a refusal that sets no focus does not report the one from an earlier try.
  Focus = TFocus::None;
  TClientDataSet& d = *cdsMemberCost;
  TClientDataSet& view = FMember.View();
  const QString member = Text(&d, "F_MEMBERID").trimmed();
  if (member.isEmpty()) {
    AppInfo(Q(EmptyCardText), MB::ICONERROR);
    Focus = TFocus::Member;
    return false;
  }
  if (!FMember.Loaded(member)) return false;
  // With 3 uses left an amount of 3 passes and leaves 0, while 4 is refused.
  const Currency amount = Money(&d, "F_AMOUNT");
  // An empty count grid offers no uses.
  if (!Row(&view) || amount > Money(&view, "F_AMOUNT")) {
    AppInfo(Q(TooFewUsesText));
    Focus = TFocus::Amount;
    return false;
  }
  if (FAutoID != -1) return false;
  // The key comes from the chosen count row, not from the consumption: its F_WORKERID may name who
  // did the work while the count itself fixes nobody.
  const QString goods = Text(&view, "F_GOODSID"), countWorker = Text(&view, "F_WORKERID");
  // A retry after a failed server call finds the record posted; it has to be edited again before
  // the item can be written.
  Edit(&d);
  Put(&d, "F_GOODSID", Variant(goods));
  if (d.State() == dsInsert && Text(&d, "F_AUTOID").isEmpty()) Put(&d, "F_AUTOID", Variant(TAutoIDRuleClient().GetNewAutoID(4, 1)));
  if (!PostRecord(d)) return false;
  // Every try counts from the rows as loaded.
  FMember.Restart();
  // The view and the count rows are separate sets, so the chosen row is searched again by its key
  // before it is lowered.
  if (!FMember.Locate(member, goods, countWorker)) {
    AppInfo(Q(NotBoughtText));
    return false;
  }
  AddToCount(FMember.Counts(), Currency() - amount);
  if (d.ChangeCount() == 0) return false;
  int errors = 0;
  QString message;
  // A use the server holds under its number goes on as stored.
  const int number = d.FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  LostAnswer::Save(
      [&] { TMemberCostRuleClient().Save(d.Delta(), DeltaOrNull(FMember.Counts()), Variant::Null(), errors, message); },
      [&] { return LostAnswer::Stored([&] { return TMemberCostRuleClient().GetByAutoID(number); }); });
  if (SaveFailed(errors)) {
    AppInfo(Q(SaveErrorText) + message);
    return false;
  }
  // As after a purchase, the lowered count becomes the starting point for the next save of this
  // member.
  FMember.Counts().MergeChangeLog();
  DropZeroCounts();
  SetAutoID(-1);
  return true;
}

}  // namespace TimedCards
