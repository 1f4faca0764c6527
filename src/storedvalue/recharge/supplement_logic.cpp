/*
 * Books a new recharge, a cash-back and a later edit of a recharge's shares, each sent as one
 * packet of dataset deltas through SaveAll. A new recharge passes through PrepareAdd, which fills
 * the recharge and its dependent rows, then UpdateMember, which reloads the member and raises
 * balance, discounts and points. The steps share the datasets of TSupplementDataSets, so rows
 * posted and cursors left by one step are what the next one reads. Change logs are merged only
 * after a save went through, so a failed one keeps its deltas for another try.
 */
#include "storedvalue/recharge/supplement_logic.h"

#include "storedvalue/recharge/member_balance.h"

#include <set>

#include "cards/card_dataset_fields.h"
#include "cards/money_log.h"
#include "cards/verification_word.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/camera_record.h"
#include "foundation/popedom.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/json_converter.h"
#include "online/quorna_client.h"
#include "online/wexo_log.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/save_all_packet.h"
#include "proxies/members/arrearage_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/supplement_rule_client.h"

using namespace cardfields;
using namespace storedvalue;

namespace {

// This text is stored in F_SUPPLEMENTTYPE, and SupplementCompletion::SmsText compares against its
// own copy of it to stay silent on top-ups, so the two must change together.
const QString kSupplementTypeTopUp = QStringLiteral(u"补充");
const QString kSupplementTypeCashBack = QStringLiteral(u"退卡返现");
// The numbering of arrears rows (T_ARREARAGE), whoever writes them.
constexpr int ArrearageIDKind = 35;

// The camera files its next snapshots under the recharge.
void FileSnapshotsUnder(const QString& aSupplementID) { CameraRecord::SetKeyID(aSupplementID, QStringLiteral(u"充值")); }

bool Editing(const TClientDataSet* ds) { return ds->State() == dsEdit || ds->State() == dsInsert; }

// Text that cannot be parsed counts as zero and raises no error, so a caller cannot tell it from a
// typed 0.
Currency MoneyText(const QString& aText) {
  Currency c;
  return Currency::tryParse(aText.trimmed(), &c) ? c : Currency();
}

// A null dataset, a closed one and a missing field all count as null, so callers may ask without
// checking first. Int and Time follow the same rule with 0 and a default time.
bool IsNull(const TClientDataSet* ds, const char* f) {
  const TField* field = ds && ds->Active() ? ds->FindField(QString::fromLatin1(f)) : nullptr;
  return !field || field->IsNull();
}

int Int(const TClientDataSet* ds, const char* f) {
  const TField* field = ds && ds->Active() ? ds->FindField(QString::fromLatin1(f)) : nullptr;
  return field && !field->IsNull() ? field->AsInteger() : 0;
}

TDateTime Time(const TClientDataSet* ds, const char* f) {
  const TField* field = ds && ds->Active() ? ds->FindField(QString::fromLatin1(f)) : nullptr;
  return field && !field->IsNull() ? field->AsDateTime() : TDateTime();
}

// A shop that is not listed, a null flag and a zero flag all answer false: a permission holds only
// where it is explicitly set.
bool ShopFlag(TClientDataSet* aShops, const QString& aShopID, const char* aField) {
  if (!Row(aShops)) return false;
  const Variant v = aShops->Lookup(QStringLiteral("F_ID"), Variant(aShopID), QString::fromLatin1(aField));
  return !v.isEmptyOrNull() && v.toInt() != 0;
}
bool IsShopCanVIP(TClientDataSet* aShops, const QString& aShopID) { return ShopFlag(aShops, aShopID, "F_CANVIP"); }
bool IsShopCanRebate(TClientDataSet* aShops, const QString& aShopID) {
  return ShopFlag(aShops, aShopID, "F_CANREBATE");
}

QString NewSupplementID() { return GetNewStringIDByShop(1); }

// Rows left by an earlier attempt are dropped here, so the caller can append one arrears row and
// know it is the only one.
void OpenArrearageStructure(TClientDataSet* aArrearage) {
  aArrearage->Close();
  aArrearage->SetData(TArrearageRuleClient().GetByAutoID(QString()));
}

void EmptyRows(TClientDataSet* ds) {
  if (!ds->Active()) return;
  // A pending edit is settled first; then the rows are deleted one by one instead of closing the
  // dataset, which keeps its structure open for the appends that follow.
  ds->CheckBrowseMode();
  ds->First();
  while (ds->RecordCount() > 0) ds->Delete();
}

// Drops the share row being entered when it names no worker or share, and
// posts a pending edit.
void DropUnfinishedShare(TClientDataSet* aShares) {
  if (!aShares->Active()) return;
  if (Editing(aShares) && (Text(aShares, "F_WORKERID").isEmpty() || IsNull(aShares, "F_MONEYFACTOR"))) {
    // A row never posted disappears with Cancel. A posted row under edit has to be deleted,
    // because Cancel would only bring back its former values.
    if (aShares->State() == dsInsert)
      aShares->Cancel();
    else
      aShares->Delete();
    return;
  }
  aShares->CheckBrowseMode();
}

// Walks the dataset to its end, so the cursor is not kept and no edit may be pending. Both callers
// run DropUnfinishedShare before it.
Currency TotalShare(TClientDataSet* aShares) {
  Currency total;
  aShares->First();
  while (!aShares->Eof()) {
    total += Money(aShares, "F_MONEYFACTOR");
    aShares->Next();
  }
  return total;
}

// The commission of every share row; false with the message on a repeated
// worker. aPostEach and aAddStored: the variant of a saved recharge.
bool ComputeShares(const TSupplementDataSets& d, const TUIValue& ui, bool aAddStored, QString& aMessage) {
  TClientDataSet* shares = d.cdsSupplementWorker;
  TClientDataSet* sup = d.cdsSupplement;
  // Commission is reckoned on the money paid, and only when a card type is chosen in the window;
  // without one the base is zero and so is each commission.
  const Currency base = ui.CardType.isEmpty() ? Currency() : Money(sup, "F_MONEY");
  const QString cardTypeID = Text(sup, "F_CARDTYPEID");
  const bool haveCardType =
      !cardTypeID.isEmpty() && Row(d.cdsVCardType) && d.cdsVCardType->Locate(QStringLiteral("F_ID"), Variant(cardTypeID));
  const Currency cardDeduct = haveCardType ? Money(d.cdsVCardType, "F_DEDUCT") : Currency();
  Currency total;
  QStringList summary;
  std::set<QString> workers;
  // The empty rows go first: deleting the last row steps back onto a row
  // already counted, whose worker would then seem repeated.
  for (shares->First(); !shares->Eof();) {
    if (Text(shares, "F_WORKERID").isEmpty() || IsNull(shares, "F_DEDUCTFACTOR"))
      shares->Delete();
    else
      shares->Next();
  }
  shares->First();
  while (!shares->Eof()) {
    const QString worker = Text(shares, "F_WORKERID");
    // On a repeated worker the rows before this one are already posted with their commissions,
    // while the recharge row has not yet received a total or summary.
    if (!workers.insert(worker).second) {
      aMessage = QStringLiteral(u"请确认销售人员没有重复");
      return false;
    }
    Edit(shares);
    // The percent of the recharge's card type overrides the one in the share row, so both formulas
    // below then use the same rate. When the type is not found, cardDeduct is zero and only
    // CardDeductType 1, which reads the row's own percent, can give a commission.
    if (haveCardType) PutMoney(shares, "F_DEDUCTFACTOR", cardDeduct);
    Put(shares, "F_SUPPLEMENTIID", Variant(Text(sup, "F_ID")));
    Put(shares, "F_SUPPLEMENTID", Variant(Text(sup, "F_ID")));
    const Currency factor = Money(shares, "F_MONEYFACTOR");
    // For 1000 paid, a rate of 5 percent and a share of 60 percent, the first form gives 1000 * 5
    // / 100 = 50 and then 30, the second 1000 * 60 / 100 = 600 and then 30. The result is rounded
    // by DeductOddmentType before it is stored.
    Currency deduct = SystemParameter.CardDeductType == 1
                          ? base * Money(shares, "F_DEDUCTFACTOR") / 100 * factor / 100
                          : base * factor / 100 * cardDeduct / 100;
    deduct = RoundAmount(SystemParameter.DeductOddmentType, deduct);
    PutMoney(shares, "F_DEDUCT", deduct);
    shares->Post();
    // For a saved recharge the total adds what the posted row holds, for a new one the value just
    // computed.
    total += aAddStored ? Money(shares, "F_DEDUCT") : deduct;
    // One part per worker, such as "A01:业绩60%提成30元" for a worker numbered A01; the parts are
    // joined with a vertical bar in F_WORKERDEDUCT.
    summary << GetWorkerIDByArchivesID(worker) + u':' + QStringLiteral(u"业绩") + factor.toString() + u'%' +
                   QStringLiteral(u"提成") + deduct.toString() + QStringLiteral(u"元");
    shares->Next();
  }
  if (shares->RecordCount() > 0) {
    Edit(sup);
    PutMoney(sup, "F_DEDUCT", total);
    Put(sup, "F_WORKERDEDUCT", Variant(summary.join(u'|')));
    sup->Post();
  }
  return true;
}

// Gives new rows temporary numbers counting up from -10000 (-10000, -9999 and so on), unique
// within the set until AssignAutoIDsByShop runs in step 7. Rows loaded from the server keep their
// numbers.
void NumberShareRows(TClientDataSet* aShares) {
  int n = -10000;
  aShares->First();
  while (!aShares->Eof()) {
    if (aShares->UpdateStatus() == usInserted) {
      aShares->Edit();
      Put(aShares, "F_ID", Variant(QString::number(n++)));
      aShares->Post();
    }
    aShares->Next();
  }
}

// The pay rows of a recharge without a mixed payment: its type and money.
void SinglePayRow(const TSupplementDataSets& d) {
  // Recreating the dataset guarantees exactly one row, which sends BuildSupplementPayment into its
  // single-payment branch.
  TSupplementLogic::CreatePayRows(d.cdsSupplementPay);
  d.cdsSupplementPay->Append();
  Put(d.cdsSupplementPay, "F_TYPE", Variant(Text(d.cdsSupplement, "F_TYPE")));
  PutMoney(d.cdsSupplementPay, "F_MONEY", Money(d.cdsSupplement, "F_MONEY"));
  d.cdsSupplementPay->Post();
}

// Merging makes the current values the new baseline, so a later delta holds only later changes.
// Null and closed datasets are passed over.
void MergeAll(std::initializer_list<TClientDataSet*> aSets) {
  for (TClientDataSet* ds : aSets)
    if (ds && ds->Active()) ds->MergeChangeLog();
}

// An error count of -1 is a failure of its own, next to the positive counts; 0 means the save went
// through.
bool SaveFailed(int aErrorCount) { return aErrorCount > 0 || aErrorCount == -1; }

TResultValue Result(TErrorType aType, const QString& aMessage = QString()) { return {aMessage, aType}; }

// The packet sent as one save; the failure's text, none when it went through.
std::optional<QString> SaveAll(const Variant& aPacket) {
  int errors = 0;
  QString message;
  TSupplementRuleClient().SaveByAllDelta(aPacket, errors, message);
  if (SaveFailed(errors)) return QStringLiteral(u"保存失败:") + message;
  return std::nullopt;
}

}  // namespace

// Builds the pay rows as a dataset in memory with just a type and an amount. Rows it held before
// are lost, so it must run before a mixed payment is entered, not after.
void TSupplementLogic::CreatePayRows(TClientDataSet* cdsSupplementPay) {
  cdsSupplementPay->Close();
  cdsSupplementPay->FieldDefs().Clear();
  cdsSupplementPay->FieldDefs().Add(QStringLiteral("F_TYPE"), ftString, 50);
  cdsSupplementPay->FieldDefs().Add(QStringLiteral("F_MONEY"), ftCurrency);
  cdsSupplementPay->CreateDataSet();
}

// Replaces the contents of the six datasets that belong to one recharge. The member, card types,
// shops and the member's timed items are not touched and have to be loaded separately.
void TSupplementLogic::OpenSupplementStructures(const TSupplementDataSets& d) {
  TSupplementRuleClient rule;
  d.cdsSupplement->SetData(rule.GetByAutoID(QString()));
  d.cdsSupplementByTime->SetData(rule.GetSupplementByTimeByAutoID(QString()));
  d.cdsSupplementWorker->SetData(rule.GetSupplementWorkerByAutoID(QString()));
  d.cdsSupplementPayment->SetData(rule.GetSupplementPaymentDataBySupplenmentAutoID(QString()));
  OpenArrearageStructure(d.cdsArrearage);
  CreatePayRows(d.cdsSupplementPay);
}

// Checks the card type's minimum payment. An added cost, a missing or unknown card type and a type
// whose F_ISLEASTMONEY is not 1 all pass, so false means only that a minimum exists and was not
// reached.
bool TSupplementLogic::CheckLeastMoney(TClientDataSet* cdsVCardType, TClientDataSet* cdsSupplement,
                                       bool IsAddedCosts) {
  if (IsAddedCosts) return true;
  const QString id = Text(cdsSupplement, "F_CARDTYPEID");
  if (id.isEmpty() || !Row(cdsVCardType) || !cdsVCardType->Locate(QStringLiteral("F_ID"), Variant(id))) return true;
  if (Int(cdsVCardType, "F_ISLEASTMONEY") != 1) return true;
  // The minimum itself is enough: with 500 required, 500 passes and 499 does not.
  return Money(cdsVCardType, "F_LEASTMONEY") <= Money(cdsSupplement, "F_MONEY");
}

// Tells whether the current member may be recharged at all. The checks run from missing member to
// stopped card to the member's shop, and the first that applies decides the result.
TResultValue TSupplementLogic::CheckClientIsUsed(TClientDataSet* cdsVClient, TClientDataSet* cdsShop) {
  if (!Row(cdsVClient)) return Result(TErrorType::etCheckUsedNoClient);
  if (Text(cdsVClient, "F_STATE") == u"停用") return Result(TErrorType::etCheckUsedIsStop);
  const QString shop = Text(cdsVClient, "F_SHOPID");
  // Only an explicit 0 in F_ALLOWRECHARGED refuses. A shop that is not in the list, or whose flag
  // is null, allows the recharge.
  if (Row(cdsShop) && cdsShop->Locate(QStringLiteral("F_ID"), Variant(shop)) &&
      !IsNull(cdsShop, "F_ALLOWRECHARGED") && Int(cdsShop, "F_ALLOWRECHARGED") == 0)
    return Result(TErrorType::etCheckUsedNoSupplent);
  return Result(TErrorType::etCheckUsedSuccess);
}

// Puts the member's number on the recharge and, when money earns points, makes sure the
// introducer's row is in cdsClient too, so that SaveAdd can raise his points within the same
// T_CLIENT delta. The cursor ends on the member; the recharge row stays in edit and is posted by a
// later step.
void TSupplementLogic::ProcessClient(TClientDataSet* cdsClient, TClientDataSet* cdsSupplement,
                                     Currency IntegralSupplementMoney) {
  if (!Row(cdsClient)) return;
  Edit(cdsSupplement);
  Put(cdsSupplement, "F_CLIENTID", Variant(Text(cdsClient, "F_ID")));
  const QString introducer = Text(cdsClient, "F_INTRODUCERID");
  if (IntegralSupplementMoney.isZero() || introducer.isEmpty()) return;
  const QString member = Text(cdsClient, "F_ID");
  // Finding the introducer moves the cursor onto his row, so the member has to be located again
  // before returning.
  if (cdsClient->Locate(QStringLiteral("F_ID"), Variant(introducer))) {
    cdsClient->Locate(QStringLiteral("F_ID"), Variant(member));
    return;
  }
  TClientDataSet found;
  found.SetData(TClientRuleClient().GetByID(introducer));
  // Added as a read row: the member's save must not insert it again.
  if (Row(&found)) AppendUnchanged(*cdsClient, found);
  cdsClient->Locate(QStringLiteral("F_ID"), Variant(member));
}

// Rebuilds the payment rows from the pay rows, writes the payment summary into the recharge's
// F_TYPE and checks that the amounts add up to F_MONEY. Old payment rows are removed first, so it
// can be run again after the user corrects the amounts.
TResultValue TSupplementLogic::BuildSupplementPayment(TClientDataSet* cdsSupplement, TClientDataSet* cdsSupplementPay,
                                                      TClientDataSet* cdsSupplementPayment) {
  if (!cdsSupplement->Active()) return Result(TErrorType::etBuildSupplement, QStringLiteral("cdsSupplement未打开"));
  if (!Row(cdsSupplementPay))
    return Result(TErrorType::etBuildSupplement, QStringLiteral("cdsSupplementPay未打开或没有数据"));
  EmptyRows(cdsSupplementPayment);
  const QString id = Text(cdsSupplement, "F_ID");
  QString payText;
  Currency sum;
  // A single payment takes its money from the recharge, not from the pay row, and F_TYPE stays the
  // bare pay-type name. The sum check below can therefore fail only for a mixed payment.
  if (cdsSupplementPay->RecordCount() == 1) {
    cdsSupplementPay->First();
    cdsSupplementPayment->Append();
    Put(cdsSupplementPayment, "F_ID", Variant(QStringLiteral("-10000")));
    Put(cdsSupplementPayment, "F_SupplementID", Variant(id));
    Put(cdsSupplementPayment, "F_TYPE", Variant(Text(cdsSupplementPay, "F_TYPE")));
    PutMoney(cdsSupplementPayment, "F_Money", Money(cdsSupplement, "F_MONEY"));
    cdsSupplementPayment->Post();
    payText = Text(cdsSupplementPay, "F_TYPE");
    sum = Money(cdsSupplement, "F_MONEY");
  } else {
    QStringList parts;
    int n = -10000;
    cdsSupplementPay->First();
    while (!cdsSupplementPay->Eof()) {
      cdsSupplementPayment->Append();
      Put(cdsSupplementPayment, "F_ID", Variant(QString::number(n++)));
      Put(cdsSupplementPayment, "F_SupplementID", Variant(id));
      Put(cdsSupplementPayment, "F_TYPE", Variant(Text(cdsSupplementPay, "F_TYPE")));
      PutMoney(cdsSupplementPayment, "F_Money", Money(cdsSupplementPay, "F_MONEY"));
      cdsSupplementPayment->Post();
      // Payments of 300 and 200 give the summary "现金:300|银行卡:200", the form of names with amounts
      // that OtherPayTypeOfSummary is meant for.
      parts << Text(cdsSupplementPay, "F_TYPE") + u':' + Money(cdsSupplementPay, "F_MONEY").toString();
      sum += Money(cdsSupplementPay, "F_MONEY");
      cdsSupplementPay->Next();
    }
    payText = parts.join(u'|');
  }
  Edit(cdsSupplement);
  Put(cdsSupplement, "F_TYPE", Variant(payText));
  cdsSupplement->Post();
  // Pay rows of 300 and 150 for a recharge of 500 sum to 450 and are refused. F_TYPE is already
  // rewritten by then and the payment rows still carry their temporary numbers, which the next run
  // replaces.
  if (Money(cdsSupplement, "F_MONEY") != sum)
    return Result(TErrorType::etBuildSupplement, QStringLiteral(u"充值金额与实收金额不符，请检查！") + u'\r' +
                                                     QStringLiteral(u"充值金额：") +
                                                     Money(cdsSupplement, "F_MONEY").toString() + u'\r' +
                                                     QStringLiteral(u"实收金额：") + sum.toString());
  AssignAutoIDsByShop(cdsSupplementPayment, 119, 1, CurrentShopID);
  return Result(TErrorType::etBuildSupplementSuccess);
}

// Copies the window's discounts into the new values of f and returns one part for each kind that
// changed, such as "折扣变更[90]->[85];" after the kind's label. The empty string means no change.
QString TSupplementLogic::DescribeRebateChange(const TUIValue& ui, TFullValue& f) {
  f.NewGoods = ui.GoodsRebate;
  f.NewGoods1 = ui.GoodsRebate1;
  f.NewServe = ui.ServerRebate;
  f.NewServe1 = ui.ServerRebate1;
  f.NewServe2 = ui.ServerRebate2;
  f.NewServe3 = ui.ServerRebate3;
  // The entries are references into ui and f, so the table costs no copies but must not outlive
  // this call.
  const struct {
    const QString& label;
    const QString& oldText;
    const QString& newText;
  } kinds[] = {{ui.lblServe, f.OldServe, f.NewServe},       {ui.lblGoods, f.OldGoods, f.NewGoods},
               {ui.lblGoods1, f.OldGoods1, f.NewGoods1},    {ui.lblService1, f.OldServe1, f.NewServe1},
               {ui.lblService2, f.OldServe2, f.NewServe2},  {ui.lblService3, f.OldServe3, f.NewServe3}};
  QString text;
  // A kind without an old text is left out, since there is nothing to compare it with. The
  // comparison is of text, not of numbers, so "90" and "90.0" count as a change.
  for (const auto& k : kinds)
    if (!k.oldText.isEmpty() && k.newText != k.oldText)
      text += k.label + QStringLiteral(u"折扣变更[") + k.oldText + QStringLiteral(u"]->[") + k.newText +
              QStringLiteral(u"];");
  return text;
}

// Runs steps 1 to 7, all on the datasets in memory, and returns no value when the recharge may go
// on. The order matters: step 2 settles the recharge number that the timed items, arrears, shares
// and payments all refer to. arrears is handed on to UpdateMember, and aArrearsRow decides whether
// a debt also gets a row of its own.
std::optional<TResultValue> TSupplementLogic::PrepareAdd(const TSupplementDataSets& d, const TUIValue& ui,
                                                       const TSupplementAddValues& v, bool aArrearsRow,
                                                       Currency& arrears) {
  TClientDataSet* client = d.cdsClient;
  TClientDataSet* sup = d.cdsSupplement;
  // A negative recharge would take money off the card as a payment in.
  if (Money(sup, "F_MONEY") < Currency() || Money(sup, "F_CANCOSTMONEY") < Currency() ||
      Money(sup, "F_PRESENTMONEY") < Currency())
    return Result(TErrorType::etExitProcs, QStringLiteral(u"请确认您输入的数据大于0!"));
  // 1. The card's shop.
  const QString memberShop = Text(client, "F_SHOPID");
  // A member without a shop, or of the workstation's own shop, needs none of the checks below.
  if (!memberShop.isEmpty() && memberShop != ComputerShopID) {
    if (!HasPopedom(110)) return Result(TErrorType::etClose, QStringLiteral(u"您不能对其他店的卡进行充值，请检查!"));
    // A card with no balance that receives no stored value is treated as a discount card and
    // checked by F_CANREBATE; any other is checked by F_CANVIP. The flag must be set for both
    // shops, the workstation's and the member's.
    const bool discountCard = Money(client, "F_CANCOSTMONEY").isZero() && Money(sup, "F_CANCOSTMONEY").isZero();
    const auto allows = discountCard ? IsShopCanRebate : IsShopCanVIP;
    if (!allows(d.cdsShop, ComputerShopID) || !allows(d.cdsShop, memberShop))
      return Result(TErrorType::etClose, memberShop + QStringLiteral(u"店的") +
                                             (discountCard ? QStringLiteral(u"折扣卡") : QStringLiteral(u"储值卡")) +
                                             QStringLiteral(u"不能在本店进行此操作!"));
  }
  // 2. The recharge row.
  if (Editing(sup)) {
    const QString id = Text(sup, "F_ID");
    // A number is drawn only for a new row, an empty number or a temporary negative one. A retry
    // keeps its real number, and that is what lets SaveAdd recognise a recharge the server already
    // holds.
    if (sup->State() == dsInsert || id.isEmpty() || id.startsWith(u'-')) Put(sup, "F_ID", Variant(NewSupplementID()));
    if (v.IsTmpAddSupplement) {
      Put(sup, "F_REMARK", Variant(QStringLiteral(u"结帐时余额不足自动补充")));
      Put(sup, "F_SUPPLEMENTTYPE", Variant(kSupplementTypeTopUp));
    } else {
      QString remark = Text(sup, "F_REMARK");
      // The box in the window only decides whether the date is mentioned; the date itself is read
      // from the member's row.
      if (!ui.StartDate.trimmed().isEmpty()) remark += QStringLiteral(u"开始:") + Text(client, "F_STARTDATE");
      if (!ui.EndDate.trimmed().isEmpty()) remark += QStringLiteral(u" 结束:") + Text(client, "F_ENDDATE");
      const struct {
        const QString& text;
        const QString& name;
      } kinds[] = {{ui.GoodsRebate, SystemParameter.GTGoods},   {ui.ServerRebate, SystemParameter.GTServe},
                   {ui.GoodsRebate1, SystemParameter.GTGoods1}, {ui.ServerRebate1, SystemParameter.GTServe1},
                   {ui.ServerRebate2, SystemParameter.GTServe2}, {ui.ServerRebate3, SystemParameter.GTServe3}};
      // Only discounts whose text differs from "100" are listed, so a card at full price adds
      // nothing. A value of 85 appends the kind's name followed by ":85%".
      for (const auto& k : kinds)
        if (k.text != u"100") remark += u' ' + k.name + u':' + k.text + u'%';
      // The remark is cut after 250 characters, so the discounts, appended last, are the first to
      // be lost behind a long typed remark.
      Put(sup, "F_REMARK", Variant(remark.left(250)));
    }
    // The money received starts equal to the money due; step 4 lowers it by the arrears.
    PutMoney(sup, "F_FACTMONEY", Money(sup, "F_MONEY"));
    if (!SystemParameter.EnableClientPresentMoney) PutMoney(sup, "F_PRESENTMONEY", Currency());
    sup->Post();
  }
  const QString supID = Text(sup, "F_ID");
  // 3. Timed items.
  EmptyRows(d.cdsSupplementByTime);
  if (Row(d.cdsVCardTypeByTime)) {
    // The two counters serve two tables, the recharge's timed items and the member's holdings, so
    // each only has to be unique within its own dataset.
    int byTimeID = -10000, memberID = -10000;
    d.cdsVCardTypeByTime->First();
    while (!d.cdsVCardTypeByTime->Eof()) {
      TClientDataSet* item = d.cdsVCardTypeByTime;
      const QString goods = Text(item, "F_GOODSID");
      if (!goods.isEmpty()) {
        d.cdsSupplementByTime->Append();
        Put(d.cdsSupplementByTime, "F_ID", Variant(QString::number(byTimeID++)));
        Put(d.cdsSupplementByTime, "F_SUPPLEMENTID", Variant(supID));
        Put(d.cdsSupplementByTime, "F_GOODSID", Variant(goods));
        PutMoney(d.cdsSupplementByTime, "F_PRICE", Money(item, "F_PRICE"));
        PutMoney(d.cdsSupplementByTime, "F_AMOUNT", Money(item, "F_AMOUNT"));
        Put(d.cdsSupplementByTime, "F_REMARK", Variant(Text(item, "F_REMARK")));
        d.cdsSupplementByTime->Post();
        TClientDataSet* held = d.cdsMemberByTime;
        // One row is kept per goods: with 3 held and 10 bought the row becomes 13. Two items with
        // the same goods also end in one row, because the first is posted before the second is
        // looked up.
        if (held->Locate(QStringLiteral("F_GOODSID"), Variant(goods))) {
          held->Edit();
          PutMoney(held, "F_AMOUNT", Money(held, "F_AMOUNT") + Money(item, "F_AMOUNT"));
        } else {
          held->Append();
          Put(held, "F_ID", Variant(QString::number(memberID++)));
          Put(held, "F_MEMBERID", Variant(Text(sup, "F_CLIENTID")));
          Put(held, "F_GOODSID", Variant(goods));
          PutMoney(held, "F_PRICE", Money(item, "F_PRICE"));
          PutMoney(held, "F_AMOUNT", Money(item, "F_AMOUNT"));
        }
        // A holding that comes to zero is not kept, for example 10 held and an item of -10. A row
        // just appended is cancelled, while an existing one is posted and then deleted.
        if (!Money(held, "F_AMOUNT").isZero()) {
          Put(held, "F_REMARK", Variant(Text(item, "F_REMARK")));
          held->Post();
        } else if (held->State() == dsInsert) {
          held->Cancel();
        } else {
          held->Post();
          held->Delete();
        }
      }
      d.cdsVCardTypeByTime->Next();
    }
  }
  // 4. Arrears.
  arrears = Currency();
  if (!ui.ArrearageMoney.trimmed().isEmpty()) {
    arrears = MoneyText(ui.ArrearageMoney);
    // Arrears equal to the whole amount are accepted: for 500 with 500 owed the money received
    // becomes 0. Only a larger debt is refused.
    if (arrears > Money(sup, "F_MONEY"))
      return Result(TErrorType::etArrearageMoney, QStringLiteral(u"请确认欠款金额小于充值金额"));
    // Without an arrears row the debt shows here only as a smaller F_FACTMONEY; UpdateMember still
    // adds it to the member's arrears.
    if (!aArrearsRow) {
      Edit(sup);
      PutMoney(sup, "F_FACTMONEY", Money(sup, "F_MONEY") - arrears);
      sup->Post();
    } else if (arrears > Currency()) {
      OpenArrearageStructure(d.cdsArrearage);
      TClientDataSet* a = d.cdsArrearage;
      a->Append();
      // Numbered as the editor's and the reversal's arrears rows: the
      // recharges' own numbers would meet theirs in the one table.
      Put(a, "F_ID", Variant(GetNewStringIDByShop(ArrearageIDKind)));
      Put(a, "F_TYPE", Variant(QStringLiteral(u"欠款")));
      Put(a, "F_State", Variant(QStringLiteral(u"未还清")));
      Put(a, "F_DATE", Variant(TDateTime::Now()));
      Put(a, "F_USERNAME", Variant(LoginUserName));
      if (!CurrentShopID.isEmpty()) Put(a, "F_SHOPID", Variant(CurrentShopID));
      Put(a, "F_CLIENTID", Variant(Text(sup, "F_CLIENTID")));
      // F_MONEY is this debt alone, F_ARREARAGEMONEY the running total: a member who owed 100 and
      // now leaves 200 unpaid gets a row with 200 and 300.
      PutMoney(a, "F_MONEY", arrears);
      Put(a, "F_SUPPLEMENTID", Variant(supID));
      // The member's arrears with this one (the member row itself is
      // raised once, in step 12).
      PutMoney(a, "F_ARREARAGEMONEY", Money(client, "F_ARREARAGEMONEY") + arrears);
      a->Post();
      Edit(sup);
      PutMoney(sup, "F_FACTMONEY", Money(sup, "F_MONEY") - arrears);
      sup->Post();
    }
  }
  // 5. Shares.
  TClientDataSet* shares = d.cdsSupplementWorker;
  // The half-entered row has to go before the count and the total, or it would be taken for a
  // share.
  DropUnfinishedShare(shares);
  if (shares->RecordCount() > 0) {
    // The total must be exactly 100: 60 and 40 pass, three times 33.3 gives 99.9 and is refused. A
    // recharge with no share rows skips this step.
    if (TotalShare(shares) != Currency::fromInt64(100))
      return Result(TErrorType::etFactor, QStringLiteral(u"请确认提成比例总和是100"));
    QString message;
    if (!ComputeShares(d, ui, false, message)) return Result(TErrorType::etSalesDouble, message);
    NumberShareRows(shares);
  }
  // 6. Payments.
  if (!ui.MorePayVisible) SinglePayRow(d);
  // This needs the recharge posted with its final number and money, since both are copied into the
  // payment rows and the sum is compared with F_MONEY.
  const TResultValue built = BuildSupplementPayment(sup, d.cdsSupplementPay, d.cdsSupplementPayment);
  if (built.ErrorType != TErrorType::etBuildSupplementSuccess) return Result(TErrorType::etExitProcs, built.ErrorMsg);
  // 7. Ids.
  AssignAutoIDsByShop(d.cdsSupplementByTime, 19, 2, CurrentShopID);
  AssignAutoIDsByShop(d.cdsMemberByTime, 20, 2, CurrentShopID);
  AssignAutoIDsByShop(shares, 38, 2, CurrentShopID);
  return std::nullopt;
}

// Runs steps 9 to 22: reloads the member, applies the recharge to him and completes the recharge
// row from his new state. It expects the recharge row as PrepareAdd left it. No value means both
// rows are posted and ready for the packet; aCloud picks where the member is read from, and aLog
// may be null when no balance row is wanted.
std::optional<TResultValue> TSupplementLogic::UpdateMember(const TSupplementDataSets& d, const TUIValue& ui,
                                                         const TSupplementAddValues& v, Currency arrears, bool aCloud,
                                                         TMoneyLog* aLog, QString& oFirstDate) {
  TClientDataSet* client = d.cdsClient;
  TClientDataSet* sup = d.cdsSupplement;
  // 9.
  const QString cardTypeID = Text(sup, "F_CARDTYPEID");
  const bool cardTypeFound = !cardTypeID.isEmpty() && Row(d.cdsVCardType) &&
                             d.cdsVCardType->Locate(QStringLiteral("F_ID"), Variant(cardTypeID));
  const bool isTime = cardTypeFound && Int(d.cdsVCardType, "F_ISTIME") == 1;
  // 10. The member afresh from the server or the cloud.
  const QString memberID = Text(sup, "F_CLIENTID");
  // The start and end dates set in the window exist only in the member's row, which the reload
  // below replaces. They are held here and written back after it, and a null date leaves the
  // stored one as it is.
  const Variant startDate = IsNull(client, "F_STARTDATE") ? Variant::Null() : client->FieldByName(QStringLiteral("F_STARTDATE"))->AsVariant();
  const Variant endDate = IsNull(client, "F_ENDDATE") ? Variant::Null() : client->FieldByName(QStringLiteral("F_ENDDATE"))->AsVariant();
  if (aCloud) {
    ClearCDS(client);
    const auto found = TQuornaClient().GetClientByID(memberID);
    LoadDataSetFromJSONArray(client, found ? &*found : nullptr);
  } else {
    client->SetData(TClientRuleClient().GetByID(memberID));
  }
  if (!Row(client) || !client->Locate(QStringLiteral("F_ID"), Variant(memberID)))
    return Result(TErrorType::etClientNotFound, QStringLiteral(u"该会员记录不存在，请检查!"));
  // The word is tested on the row as loaded, before any edit. RenewMemberWord makes a new one
  // further down, after the balance has changed.
  if (!MemberWordChecks(client)) return Result(TErrorType::etVerificationWord, VerificationFailedText());
  // A stopped card takes no money, whatever the window let through.
  if (Text(client, "F_STATE") == u"停用")
    return Result(TErrorType::etCheckUsedIsStop, QStringLiteral(u"该会员已停用，不能进行充值操作！"));
  if (!aCloud) ProcessClient(client, sup, v.IntegralSupplementMoney);
  // ProcessClient may have appended the introducer to the same dataset, so the cursor is set on
  // the member again before his row is edited.
  client->Locate(QStringLiteral("F_ID"), Variant(memberID));
  // Taken before the first change: the averaged discount, the new balance, the check in step 16
  // and the money log all start from this value.
  const Currency oldBalance = Money(client, "F_CANCOSTMONEY");
  // SaveAdd needs this date to choose the introducer's rate, and passes it on from the freshly
  // loaded row.
  oFirstDate = Text(client, "F_FIRSTDATE");
  client->Edit();
  if (!startDate.isEmptyOrNull()) Put(client, "F_STARTDATE", startDate);
  if (!endDate.isEmptyOrNull()) Put(client, "F_ENDDATE", endDate);
  // 11. Discounts.
  if (!v.IsTmpAddSupplement) {
    // A timed card type sells items, not stored value, and so leaves the member's discounts alone.
    if (!isTime) {
      PutMoney(client, "F_GOODSREBATE", MoneyText(ui.GoodsRebate));
      PutMoney(client, "F_SERVEREBATE", MoneyText(ui.ServerRebate));
      PutMoney(client, "F_GOODSREBATE1", MoneyText(ui.GoodsRebate1));
      PutMoney(client, "F_SERVEREBATE1", MoneyText(ui.ServerRebate1));
      PutMoney(client, "F_SERVEREBATE2", MoneyText(ui.ServerRebate2));
      PutMoney(client, "F_SERVEREBATE3", MoneyText(ui.ServerRebate3));
      // F_REBATE is the money paid per 100 of stored value, averaged over the whole balance. A
      // balance of 200 at 90 stands for 180 paid; paying 400 for 600 more gives (180 + 400) * 100
      // / 800 = 72.5. An empty total is set to 100, which also avoids a division by zero.
      const Currency actual = oldBalance * Money(client, "F_REBATE") / 100;
      const Currency balances = oldBalance + Money(sup, "F_CANCOSTMONEY");
      PutMoney(client, "F_REBATE",
               balances.isZero() ? Currency::fromInt64(100) : (actual + Money(sup, "F_MONEY")) * 100 / balances);
    }
    // This range check also covers timed card types, whose stored discount was not recomputed.
    // Paying 600 for 500 of stored value on an empty card gives 120 and asks the user, with No as
    // the default button.
    const Currency rebate = Money(client, "F_REBATE");
    if (rebate < Currency() || rebate > Currency::fromInt64(100)) {
      const QString q = QStringLiteral(u"【会员:") + memberID + QStringLiteral(u"】的实际折扣为:") + rebate.toString() +
                        u'\r' + QStringLiteral(u" 已出现异常(小于0或大于100)！") + u'\r' + QStringLiteral(u"是否继续保存。");
      if (AppMessageBox(q, AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES) {
        client->Cancel();
        return Result(TErrorType::etRebate, QStringLiteral(u"会员实际折扣出现异常(小于0或大于100)"));
      }
    }
  }
  // 12 to 15.
  if (arrears > Currency()) PutMoney(client, "F_ARREARAGEMONEY", Money(client, "F_ARREARAGEMONEY") + arrears);
  // Computed from oldBalance and not from the current field, so the result does not depend on what
  // was edited in between.
  PutMoney(client, "F_CANCOSTMONEY", oldBalance + Money(sup, "F_CANCOSTMONEY"));
  if (SystemParameter.EnableClientPresentMoney && Money(sup, "F_PRESENTMONEY") > Currency())
    PutMoney(client, "F_PRESENTMONEY", Money(client, "F_PRESENTMONEY") + Money(sup, "F_PRESENTMONEY"));
  RenewMemberWord(client);
  // Read back from the row, so that step 16 compares the recharge's stored value with the
  // difference the balance field really shows, not with the sum as computed.
  const Currency newBalance = Money(client, "F_CANCOSTMONEY");
  // 16.
  if (Money(sup, "F_CANCOSTMONEY") != newBalance - oldBalance) {
    client->Cancel();
    return Result(TErrorType::etUnknown, QStringLiteral(u"充值时出现未指定错误, 请重新充值!"));
  }
  // 17. The balance row (the cloud books its own).
  if (aLog) AppendMoneyLog(*aLog, QStringLiteral(u"会员充值"), client, oldBalance, newBalance, Text(sup, "F_ID"), QString());
  FileSnapshotsUnder(Text(sup, "F_ID"));
  // 18 to 21.
  const bool topUp = Text(sup, "F_SUPPLEMENTTYPE") == kSupplementTypeTopUp;
  Edit(sup);
  if (!topUp) {
    // An ordinary recharge sets the member's credit to the one on the recharge. A top-up goes the
    // other way further down: it leaves the member's credit alone and records it on the recharge.
    PutMoney(client, "F_CANDEBTMONEY", Money(sup, "F_CREDITMONEY"));
    if (!ui.CardType.isEmpty()) {
      // A member never recharged before counts from 1900, so the difference cannot be 0 and his
      // limit is set afresh.
      const TDateTime last = IsNull(client, "F_LASTSUPPLEMENTDATETIME") ? TDateTime::EncodeDate(1900, 1, 1)
                                                                        : Time(client, "F_LASTSUPPLEMENTDATETIME");
      const TDateTime at = Time(sup, "F_DATETIME");
      // The cast drops the fraction, so this counts full 24-hour spans and not calendar days: from
      // 23:00 to 09:00 the next morning is 0.
      const int64_t days = int64_t(at.value() - last.value());
      const Currency first = cardTypeFound ? Money(d.cdsVCardType, "F_FIRSTLIMITMONEY") : Currency();
      if (cardTypeFound && Money(sup, "F_CANCOSTMONEY") == Money(d.cdsVCardType, "F_CANCOSTMONEY")) {
        // A recharge of exactly the card type's stored value earns its F_FIRSTLIMITMONEY. With 100
        // per recharge, a second one within 24 hours raises the limit to 200, while a later one
        // sets it back to 100.
        PutMoney(client, "F_LIMITMONEY", days == 0 ? Money(client, "F_LIMITMONEY") + first : first);
      } else if (days != 0) {
        // A recharge of any other amount ends the limit once a full day has passed; within the
        // same day the limit already earned stays.
        PutMoney(client, "F_LIMITMONEY", Currency());
      }
      // The next recharge measures its days from this moment. Top-ups and recharges without a
      // chosen card type do not move it.
      Put(client, "F_LASTSUPPLEMENTDATETIME", Variant(at));
    }
  }
  // Top-ups count towards the total money recharged, but not towards the number of recharges
  // raised next.
  PutMoney(client, "F_SUPPLEMENTTOTALMONEY", Money(client, "F_SUPPLEMENTTOTALMONEY") + Money(sup, "F_CANCOSTMONEY"));
  if (!topUp) Put(client, "F_SUPPLEMENTTOTALTIME", Variant(Int(client, "F_SUPPLEMENTTOTALTIME") + 1));
  // The balance after the recharge is kept on the recharge row itself; the WeChat notice reads it
  // from there.
  PutMoney(sup, "F_CLIENTCANCOSTMONEY", newBalance);
  if (topUp) PutMoney(sup, "F_CREDITMONEY", Money(client, "F_CANDEBTMONEY"));
  if (!ui.CardType.isEmpty() && cardTypeFound) {
    // The card type's price and stored value are copied, so the recharge keeps those of the day
    // even if the type is changed later.
    PutMoney(sup, "F_CARDMONEY", Money(d.cdsVCardType, "F_PRICE"));
    PutMoney(sup, "F_CARDCANCOSTMONEY", Money(d.cdsVCardType, "F_CANCOSTMONEY"));
  }
  if (!ui.CardType.isEmpty()) {
    // An ordinary type replaces the member's card type. A timed one only fills an empty field, so
    // buying timed items does not turn a stored-value card into a timed card.
    if (!isTime)
      Put(client, "F_CARDTYPEID", Variant(cardTypeID));
    else if (Text(client, "F_CARDTYPEID").isEmpty())
      Put(client, "F_CARDTYPEID", Variant(cardTypeID));
  }
  // 22. Points.
  if (Money(sup, "F_INTEGRAL") > Currency()) {
    // Points entered on the recharge are credited as they are, except with an added cost, where
    // they are cleared from the recharge and the member gets none.
    if (v.IsAddedCosts)
      PutMoney(sup, "F_INTEGRAL", Currency());
    else
      PutMoney(client, "F_INTEGRAL", Money(client, "F_INTEGRAL") + Money(sup, "F_INTEGRAL"));
  } else if (!v.IntegralSupplementMoney.isZero() && !Money(sup, "F_MONEY").isZero()) {
    // Typed points, even those an added cost drops, stand in for the money rule.
    Currency points = Money(sup, "F_MONEY") / v.IntegralSupplementMoney;
    // IntegralSupplementMoney is the money that earns one point: 255 paid at 10 a point gives
    // 25.5, or 25 when only whole points are wanted. Member and recharge receive the same figure.
    if (v.IsIntegralMod) points = Currency::fromInt64(points.trunc());
    PutMoney(client, "F_INTEGRAL", Money(client, "F_INTEGRAL") + points);
    PutMoney(sup, "F_INTEGRAL", points);
  }
  // Both rows are posted only here. The refusals that come after the member's edit began cancel
  // that edit, so a refused recharge leaves no raised balance behind.
  sup->Post();
  client->Post();
  return std::nullopt;
}

// Saves a new recharge from start to end. It first looks for one already stored under the kept
// number, then runs PrepareAdd and UpdateMember, adds the log rows and the introducer's points,
// and sends everything at once. A filled AutoID is refused, because this path is only for new
// recharges.
TResultValue TSupplementLogic::SaveAdd(const TSupplementDataSets& d, const TUIValue& ui, const TSupplementAddValues& v,
                                       TFullValue& aFullValue) {
  TClientDataSet* client = d.cdsClient;
  TClientDataSet* sup = d.cdsSupplement;
  TClientDataSet* shares = d.cdsSupplementWorker;
  // A second press after a save whose answer was lost: the recharge kept
  // its number and the server holds it; the window takes it and the member
  // as stored, so the receipt and the card show what was booked.
  if (const QString kept = Text(sup, "F_ID");
      v.AutoID.isEmpty() && sup->State() != dsInsert && !kept.isEmpty() && !kept.startsWith(u'-')) {
    TSupplementRuleClient rule;
    const Variant stored = rule.GetByAutoID(kept);
    TClientDataSet probe;
    probe.SetData(stored);
    // When the server does not know the number, the code falls through to a normal save, and
    // PrepareAdd keeps that same number.
    if (probe.RecordCount() > 0) {
      // The member's number is read from the stored row, since the recharge in the window is about
      // to be replaced.
      const QString member = Text(&probe, "F_CLIENTID");
      // The pending edit is given up first, so nothing typed since can mix with the stored values.
      sup->Cancel();
      sup->SetData(stored);
      d.cdsSupplementByTime->SetData(rule.GetSupplementByTimeByAutoID(kept));
      d.cdsSupplementWorker->SetData(rule.GetSupplementWorkerByAutoID(kept));
      d.cdsSupplementPayment->SetData(rule.GetSupplementPaymentDataBySupplenmentAutoID(kept));
      client->SetData(TClientRuleClient().GetByID(member));
      client->Locate(QStringLiteral("F_ID"), Variant(member));
      CameraRecord::EndNew(true);
      return Result(TErrorType::etSuccessAndClose, QStringLiteral(u"保存成功"));
    }
  }
  Currency arrears;
  if (const auto refused = PrepareAdd(d, ui, v, true, arrears)) return *refused;
  // 8.
  if (!v.AutoID.isEmpty()) return Result(TErrorType::etUnknown, QStringLiteral(u"充值时出现未指定错误, 请重新充值!"));
  TMoneyLog moneyLog;
  QString memberFirstDate;
  // The member is read from the server here, not the cloud, so the balance row is written locally
  // and goes into the packet.
  if (const auto refused = UpdateMember(d, ui, v, arrears, false, &moneyLog, memberFirstDate)) return *refused;
  const QString memberID = Text(sup, "F_CLIENTID");
  // 23, 24. Data-upload rows and the introducer's points.
  TWexoLog upload;
  if (SystemParameter.IsDataUpLoad) upload.Start();
  if (client->ChangeCount() > 0) {
    if (SystemParameter.IsDataUpLoad && !IsNull(client, "F_TRANSMITGROUP"))
      upload.CreateDataUploadLog(QStringLiteral("T_CLIENT"), memberID, QStringLiteral(u"充值"), QString(), QString(),
                                 QString(), {});
    const QString introducer = Text(client, "F_INTRODUCERID");
    // The introducer's row is in the dataset because ProcessClient put it there. Locate both tests
    // for it and moves onto it, so the edit below changes the introducer and not the member.
    if (!v.IntegralSupplementMoney.isZero() && !Money(sup, "F_MONEY").isZero() && !introducer.isEmpty() &&
        client->Locate(QStringLiteral("F_ID"), Variant(introducer))) {
      // The rate follows the introduced member's first visit.
      const Currency rate = memberFirstDate.isEmpty() ? v.IntroducerFirstBonusRate : v.IntroducerBonusRate;
      // With 1000 paid, 10 for a point and a rate of 5 percent this is 100 * 5 / 100 = 5 points.
      // Whole points are cut after the rate is applied: 550 paid gives 2.75 and credits 2.
      Currency points = Money(sup, "F_MONEY") / v.IntegralSupplementMoney * rate / 100;
      if (v.IsIntegralMod) points = Currency::fromInt64(points.trunc());
      client->Edit();
      PutMoney(client, "F_INTEGRAL", Money(client, "F_INTEGRAL") + points);
      client->Post();
      if (SystemParameter.IsDataUpLoad && !IsNull(client, "F_TRANSMITGROUP"))
        upload.CreateDataUploadLog(QStringLiteral("T_CLIENT"), introducer, QStringLiteral(u"充值"), QString(),
                                   QString(), QString(), {});
      // The member is made current again, for the rows read after the save as well as for the log
      // text.
      client->Locate(QStringLiteral("F_ID"), Variant(memberID));
    }
    if (SystemParameter.IsDataUpLoad) {
      QString text, operation;
      if (!v.OldCardType.isEmpty() && v.OldCardType != v.NewCardType) {
        text = QStringLiteral(u"卡号:") + ui.ID + QStringLiteral(u" 卡类型[") + v.OldCardType +
               QStringLiteral(u"]充值变动为[") + v.NewCardType + QStringLiteral(u"];  ");
        operation = QStringLiteral(u"卡类型变动");
      }
      // A card type change and a discount change share one log row; with both, the operation reads
      // "卡类型变动|折扣变动".
      const QString rebates = DescribeRebateChange(ui, aFullValue);
      if (!rebates.isEmpty()) {
        if (text.isEmpty()) {
          text = QStringLiteral(u"卡号:") + ui.ID + u' ' + rebates;
          operation = QStringLiteral(u"折扣变动");
        } else {
          text += rebates;
          operation += QStringLiteral(u"|折扣变动");
        }
      }
      if (!text.isEmpty())
        upload.CreateDataUploadLog(QStringLiteral("T_SUPPLEMENT"), ui.ID, operation, text, QString(), QString(), {});
    }
  }
  // 25. The save.
  if (SystemParameter.IsMoneySaveCard == 1) return Result(TErrorType::etSuccessAndClose, QStringLiteral(u"保存成功"));
  // The mobile-pay order rides on the recharge: the server marks it used in
  // the recharge's own transaction.
  if (!v.MicroPayID.isEmpty()) {
    Edit(sup);
    Put(sup, "F_TRADENO", Variant(v.MicroPayID));
    sup->Post();
  }
  // All tables go in one packet, so a single answer decides over the recharge, the balance, its
  // log row, the debt and the shares together. The introducer's points travel in the T_CLIENT
  // delta with the member's changes.
  const Variant packet = BuildSaveAllPacketOfDeltas({{QStringLiteral("T_SUPPLEMENT"), DeltaOf(sup)},
                                                     {QStringLiteral("T_SUPPLEMENTPAYMENT"), DeltaOf(d.cdsSupplementPayment)},
                                                     {QStringLiteral("T_CLIENT"), DeltaOf(client)},
                                                     {QStringLiteral("T_SUPPLEMENTBYTIME"), DeltaOf(d.cdsSupplementByTime)},
                                                     {QStringLiteral("T_MEMBERBYTIME"), DeltaOf(d.cdsMemberByTime)},
                                                     {QStringLiteral("T_DATAUPLOADLOG"),
                                                      SystemParameter.IsDataUpLoad ? upload.Delta() : Variant::Null()},
                                                     {QStringLiteral("T_SUPPLEMENTWORKER"), DeltaOf(shares)},
                                                     {QStringLiteral("T_ARREARAGE"), DeltaOf(d.cdsArrearage)},
                                                     {QStringLiteral("T_MONEYLOG"), moneyLog.Delta()}});
  if (const std::optional<QString> failure = SaveAll(packet)) {
    // The datasets are left unmerged, so the recharge keeps its number and its deltas for the next
    // press.
    CameraRecord::EndNew(false);
    return Result(TErrorType::SaveWrong, *failure);
  }
  // Without this the next delta would carry the same rows again.
  MergeAll({sup, d.cdsSupplementPayment, d.cdsSupplementByTime, client, d.cdsMemberByTime, shares, d.cdsArrearage});
  CameraRecord::EndNew(true);
  return Result(TErrorType::etSuccessAndClose, QStringLiteral(u"保存成功"));
}

// Books a cash-back that closes out a card. The caller fills F_MONEY and F_CANCOSTMONEY with their
// signs, since the balance is changed by adding the amount. No shares, arrears or timed items take
// part.
TResultValue TSupplementLogic::SaveDataByDiscount(const TSupplementDataSets& d, const TUIValue& ui) {
  TClientDataSet* sup = d.cdsSupplement;
  TClientDataSet* client = d.cdsClient;
  if (Editing(sup)) {
    // The number is drawn only while the row is still open. After a failed save the row is already
    // posted, so a retry goes on with the same number.
    Put(sup, "F_ID", Variant(NewSupplementID()));
    Put(sup, "F_SUPPLEMENTTYPE", Variant(kSupplementTypeCashBack));
    // The averaged discount is noted before the loop below resets it to 100, as the member's row
    // no longer shows it afterwards.
    Put(sup, "F_REMARK", Variant(QStringLiteral(u"会员实际折扣[") + Money(client, "F_REBATE").toString() + u']'));
    PutMoney(sup, "F_PRESENTMONEY", Currency());
    // The money paid back is the money this record moved, as its payment
    // rows say (a reversal records its negative money alike).
    PutMoney(sup, "F_FACTMONEY", Money(sup, "F_MONEY"));
    sup->Post();
  }
  // A cash-back without its member would pay money out of no balance.
  if (!Row(client) || !client->Locate(QStringLiteral("F_ID"), Variant(Text(sup, "F_CLIENTID"))))
    return Result(TErrorType::etSaveDiscountError, QStringLiteral(u"该会员记录不存在，请检查!"));
  const Currency oldBalance = Money(client, "F_CANCOSTMONEY");
  client->Edit();
  // With the stored value paid back, the card returns to full price in each kind and in the
  // averaged discount.
  for (const char* f : {"F_GOODSREBATE", "F_SERVEREBATE", "F_GOODSREBATE1", "F_SERVEREBATE1", "F_SERVEREBATE2",
                        "F_SERVEREBATE3", "F_REBATE"})
    PutMoney(client, f, Currency::fromInt64(100));
  // The amount taken off must be negative: a balance of 300 with an F_CANCOSTMONEY of -300 ends at
  // 0.
  PutMoney(client, "F_CANCOSTMONEY", oldBalance + Money(sup, "F_CANCOSTMONEY"));
  RenewMemberWord(client);
  CameraRecord::TakeOne();
  TMoneyLog moneyLog;
  // The recharge number goes into the last argument and the one before it stays empty, the reverse
  // of the log row UpdateMember writes.
  AppendMoneyLog(moneyLog, kSupplementTypeCashBack, client, oldBalance, Money(client, "F_CANCOSTMONEY"), QString(),
                 Text(sup, "F_ID"));
  FileSnapshotsUnder(Text(sup, "F_ID"));
  Put(client, "F_REMARK", Variant(Text(client, "F_REMARK") + QStringLiteral(u" 退卡返现")));
  client->Post();
  if (!ui.MorePayVisible) SinglePayRow(d);
  const TResultValue built = BuildSupplementPayment(sup, d.cdsSupplementPay, d.cdsSupplementPayment);
  // Pay rows that do not add up to the money paid back stop the save.
  if (built.ErrorType != TErrorType::etBuildSupplementSuccess)
    return Result(TErrorType::etSaveDiscountError, built.ErrorMsg);
  const Variant packet = BuildSaveAllPacketOfDeltas({{QStringLiteral("T_SUPPLEMENT"), DeltaOf(sup)},
                                                     {QStringLiteral("T_SUPPLEMENTPAYMENT"), DeltaOf(d.cdsSupplementPayment)},
                                                     {QStringLiteral("T_CLIENT"), DeltaOf(client)},
                                                     {QStringLiteral("T_MONEYLOG"), moneyLog.Delta()}});
  if (const std::optional<QString> failure = SaveAll(packet)) {
    CameraRecord::EndNew(false);
    return Result(TErrorType::etSaveDiscountError, *failure);
  }
  MergeAll({sup, d.cdsSupplementPayment, client});
  // A second snapshot is taken once the save went through, in addition to the one taken when the
  // balance was changed; both come before EndNew closes the series.
  CameraRecord::TakeOne();
  CameraRecord::EndNew(true);
  return Result(TErrorType::etSaveDiscountSuccess, QStringLiteral(u"保存成功!"));
}

// Checks and completes the edited shares of a saved recharge and describes what changed. Both
// outputs are reset first, so they are valid on a refusal too. The member's row is not touched
// here.
std::optional<TResultValue> TSupplementLogic::PrepareEdit(const TSupplementDataSets& d, const TUIValue& ui,
                                                        bool& oSharesChanged, QString& oChangeText) {
  TClientDataSet* shares = d.cdsSupplementWorker;
  TClientDataSet* sup = d.cdsSupplement;
  oSharesChanged = false;
  oChangeText.clear();
  DropUnfinishedShare(shares);
  // No shares at all is allowed; as soon as one exists the total has to be exactly 100.
  if (shares->RecordCount() > 0) {
    const Currency total = TotalShare(shares);
    if (total != Currency::fromInt64(100))
      return Result(TErrorType::etFactor, QStringLiteral(u"请确认提成比例总和是100,当前为") + total.toString());
  }
  QString message;
  // Commissions are computed again for each remaining row, so a changed share also updates the
  // total and the summary on the recharge row.
  if (!ComputeShares(d, ui, true, message)) return Result(TErrorType::etSaveEditWrong, message);
  AssignAutoIDsByShop(shares, 38, 2, CurrentShopID);
  // With a single payment, a pay type changed on the recharge is carried over to its payment row;
  // the amount stays. A mixed payment keeps its own types.
  if (d.cdsSupplementPayment->Active() && !ui.MorePayVisible && d.cdsSupplementPayment->RecordCount() > 0) {
    d.cdsSupplementPayment->Edit();
    Put(d.cdsSupplementPayment, "F_TYPE", Variant(Text(sup, "F_TYPE")));
    d.cdsSupplementPayment->Post();
  }
  if (shares->ChangeCount() > 0) {
    oSharesChanged = true;
    QString& text = oChangeText;
    // The delta holds the original and the new values of each changed row, so the text covers just
    // the changes since the rows were loaded.
    TDataPacket delta = TDataPacket::Parse(shares->DeltaPacket());
    const int fWorker = delta.FieldIndex(QStringLiteral("F_WORKERID"));
    const int fFactor = delta.FieldIndex(QStringLiteral("F_MONEYFACTOR"));
    // A field missing from the packet has index -1, and a row may be shorter than the field list;
    // both read as null instead of going out of range.
    auto at = [](const std::vector<Variant>& v, int i) { return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : Variant::Null(); };
    auto job = [&](const Variant& w) { return w.isEmptyOrNull() ? QString() : GetWorkerIDByArchivesID(w.toString()); };
    auto share = [](const Variant& f) { return f.isEmptyOrNull() ? QString() : f.toCurrency().toString(); };
    // Separate passes over the rows fix the order of the text: deletions first, then additions,
    // then changes.
    for (const TPacketRow& r : delta.Rows)
      if (r.State == TPacketRowState::Deleted)
        text += QStringLiteral(u" /删除员工:") + job(at(r.Original, fWorker)) + QStringLiteral(u" 其提成为:") +
                share(at(r.Original, fFactor));
    for (const TPacketRow& r : delta.Rows)
      if (r.State == TPacketRowState::Inserted)
        text += QStringLiteral(u" /新增员工:") + job(at(r.Values, fWorker)) + QStringLiteral(u" 其提成为:") +
                share(at(r.Values, fFactor));
    for (const TPacketRow& r : delta.Rows) {
      if (r.State != TPacketRowState::Modified) continue;
      // An empty new value in a changed row is read as unchanged and falls back to the original.
      // If only the share went from 60 to 50 for worker A01, the text reads "A01->A01" and
      // "60->50".
      const Variant ow = at(r.Original, fWorker), nw = at(r.Values, fWorker).isEmptyOrNull() ? ow : at(r.Values, fWorker);
      const Variant of = at(r.Original, fFactor), nf = at(r.Values, fFactor).isEmptyOrNull() ? of : at(r.Values, fFactor);
      // Rows where only other fields changed, such as a recomputed commission, are not described.
      // oSharesChanged can therefore be true while the text is empty.
      if (job(ow) == job(nw) && share(of) == share(nf)) continue;
      text += QStringLiteral(u" /修改员工:") + job(ow) + QStringLiteral("->") + job(nw) + QStringLiteral(u" 其提成为:") +
              share(of) + QStringLiteral("->") + share(nf);
    }
  }
  return std::nullopt;
}

// Saves changes to a recharge already booked: its own row, the payment type and the shares. The
// member and the money log are not part of the packet, so an edit here cannot move a balance.
TResultValue TSupplementLogic::SaveDataByEdit(const TSupplementDataSets& d, const TUIValue& ui) {
  TClientDataSet* shares = d.cdsSupplementWorker;
  TClientDataSet* sup = d.cdsSupplement;
  bool changed = false;
  QString text;
  if (const auto refused = PrepareEdit(d, ui, changed, text)) return *refused;
  // The change of the shares travels in the save's own packet.
  TWexoLog upload;
  // The log is started without asking for IsDataUpLoad, unlike in SaveAdd, so a change of shares
  // is recorded in either case.
  upload.Start();
  if (!text.isEmpty())
    upload.CreateDataUploadLog(QStringLiteral("T_SupplementWorker"), ui.SupplementAutoID,
                               QStringLiteral(u"充值员工修改"), text, QString(), QString(), {});
  const Variant packet = BuildSaveAllPacketOfDeltas({{QStringLiteral("T_SUPPLEMENT"), DeltaOf(sup)},
                                                     {QStringLiteral("T_SUPPLEMENTPAYMENT"), DeltaOf(d.cdsSupplementPayment)},
                                                     {QStringLiteral("T_SUPPLEMENTWORKER"), DeltaOf(shares)},
                                                     {QStringLiteral("T_DATAUPLOADLOG"), upload.Delta()}});
  // An empty packet means nothing was changed; that counts as success and the server is not
  // called.
  if (packet.isEmptyOrNull()) return Result(TErrorType::etSaveEditSuccess);
  if (const std::optional<QString> failure = SaveAll(packet))
    return Result(TErrorType::etSaveEditWrong, *failure);
  // Only the datasets that took part in the packet are merged, which makes the saved shares the
  // baseline for the next change text.
  MergeAll({sup, d.cdsSupplementPayment, shares});
  return Result(TErrorType::etSaveEditSuccess);
}
