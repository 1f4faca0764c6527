/*
 * Carries a checkout from the opening of the payment entry to the confirmed list of payments,
 * working on the bill's cdsCheckOut row. FormCreate loads rights, pay types and the saved boxes,
 * then hooks the money fields, so that a change to one of them moves the new amount due onto the
 * current pay type. The edits feed GatheringText, PayTypeDict and the record, and the change is
 * recomputed from these. The confirm actions run their guards, check the money, rebuild
 * cdsCheckOutPay and ask the cashier. FormCreate has to come first, because the later calls rely
 * on PayType, PayTypeDict, the limits and Controls.
 */
#include "checkout/input_check_out_rules.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

#include "checkout/bill_session.h"
#include "checkout/cash_form_state.h"
#include "checkout/cashier_common.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_behavior.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/base_form.h"
#include "foundation/camera_record.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "rights/temp_accredit.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"

using cashier::Cash;
using cashier::Info;
using cashier::StoredValue;
using cashier::Error;
using cashier::Ask;
using checkout::EnsureEdit;
using checkout::HasRow;
using checkout::SetIfHas;
using checkout::Str;

namespace {

const QString Bank = QStringLiteral(u"银行卡");
const QString FormName = QStringLiteral(u"结帐信息");
// The five operands of Due(). HookFields watches exactly these, so a field that joins the formula
// has to be listed here too, or the pay type keeps an outdated amount.
const char* const MoneyFields[] = {"F_CONSUME", "F_EARNEST", "F_REBATEMONEY", "F_ODDMENT", "F_TICKET"};


// A null dataset, a missing field and a null value all read as zero, which lets the sums below run
// on a record that lacks some of the money fields.
Currency MoneyOf(TClientDataSet* ds, const char* name) {
  TField* f = ds ? ds->FindField(QString::fromLatin1(name)) : nullptr;
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}
// Puts the row into edit and writes the field, when the dataset has it.
void EditField(TClientDataSet* ds, const char* name, const Variant& value) {
  if (!ds->FindField(QString::fromLatin1(name))) return;
  EnsureEdit(ds);
  SetIfHas(ds, QString::fromLatin1(name), value);
}
// A text that is a number (blanks around allowed).
bool ParseMoney(const QString& aText, Currency& oValue) {
  // Blank text is refused before parsing, so each caller decides what an empty edit counts as;
  // those here take zero.
  const QString t = aText.trimmed();
  return !t.isEmpty() && Currency::tryParse(t, &oValue);
}
QString ReceiveIDText(const TBillSession& aBill) {
  return HasRow(aBill.cdsReceive) ? Str(aBill.cdsReceive, "F_ID") : QString();
}
QString IniFile() { return WexoAppFile(QStringLiteral("GridIni/InputCheckOutForm.ini")); }

}  // namespace

TInputCheckOutRules::TInputCheckOutRules(TBillSession& aBill, TCashFormState* aCashForm)
    : FBill(aBill), FCashForm(aCashForm) {}

// The hooked handlers capture this object. Without the unhooking, the next change of a money field
// would call into a destroyed object, so the bill has to outlive the rules.
TInputCheckOutRules::~TInputCheckOutRules() { UnhookFields(); }

TClientDataSet* TInputCheckOutRules::CheckOut() const { return FBill.cdsCheckOut; }

TField* TInputCheckOutRules::CheckOutField(const char* aName) const {
  TClientDataSet* co = FBill.cdsCheckOut;
  return co && co->Active() && !co->IsEmpty() ? co->FindField(QString::fromLatin1(aName)) : nullptr;
}

QString TInputCheckOutRules::CheckOutText(const char* aName) const {
  TField* f = CheckOutField(aName);
  return f ? f->AsString() : QString();
}

QStringList TInputCheckOutRules::ColumnTexts(TClientDataSet* aTable, const char* aField) {
  QStringList texts;
  if (!aTable || !aTable->Active() || !aTable->FindField(QString::fromLatin1(aField))) return texts;
  TClientDataSet walk;
  walk.CloneCursor(aTable);
  for (walk.First(); !walk.Eof(); walk.Next()) texts << walk.FieldByName(QString::fromLatin1(aField))->AsString();
  return texts;
}

QList<QPair<QString, QString>> TInputCheckOutRules::ShopItems(const QString& aShop) {
  QList<QPair<QString, QString>> items;
  const QStringList ids = ColumnTexts(CdsDSSM->cdsShop(), "F_ID");
  const QStringList names = ColumnTexts(CdsDSSM->cdsShop(), "F_NAME");
  // Names and ids are paired by row position. A missing F_NAME column gives an empty list, hence
  // the size test; ids 01 and 02 with the names Main and blank become (Main, 01) and (02, 02).
  for (int i = 0; i < ids.size(); ++i) items.append({i < names.size() && !names[i].isEmpty() ? names[i] : ids[i], ids[i]});
  if (!aShop.isEmpty() && !ids.contains(aShop)) items.append({aShop, aShop});
  return items;
}

QString TInputCheckOutRules::TakeCheckoutShop(TClientDataSet* aCheckOut) {
  if (CurrentShopID.isEmpty()) return QString();
  // Only an empty F_SHOPID is filled, so a shop already recorded on the checkout is kept.
  if (HasRow(aCheckOut) && aCheckOut->FindField(QStringLiteral("F_SHOPID")) && Str(aCheckOut, "F_SHOPID").isEmpty()) {
    EditField(aCheckOut, "F_SHOPID", CurrentShopID);
    aCheckOut->Post();
  }
  return CurrentShopID;
}

void TInputCheckOutRules::WriteCheckOutField(TClientDataSet* aCheckOut, const char* aName, const QString& aText) {
  TField* f = HasRow(aCheckOut) ? aCheckOut->FindField(QString::fromLatin1(aName)) : nullptr;
  // Unchanged text leaves at once, so merely passing through an edit does not put the record into
  // edit state. After a real change the row stays in edit and is not posted here.
  if (!f || f->AsString() == aText) return;
  try {
    if (aCheckOut->State() != dsEdit && aCheckOut->State() != dsInsert) aCheckOut->Edit();
    // A number or date field cannot hold blank text, so it is set to null; a text field takes the
    // empty string.
    if (aText.trimmed().isEmpty() && f->DataType() != ftWideString && f->DataType() != ftString)
      f->Clear();
    else
      f->SetAsString(aText.trimmed());
  } catch (const std::exception&) {
    // Text the field cannot take: the record keeps its value.
  }
}

TBillTicketSum SumBillTickets(TClientDataSet* aTickets) {
  TBillTicketSum sum;
  if (!HasRow(aTickets)) return sum;
  TClientDataSet walk;
  walk.CloneCursor(aTickets);
  for (walk.First(); !walk.Eof(); walk.Next()) {
    // Tickets without a factor type count as type 0, that is as money.
    const int factor = walk.FindField(QStringLiteral("F_FACTORTYPE")) ? walk.FieldByName(QStringLiteral("F_FACTORTYPE"))->AsInteger() : 0;
    if (factor == 1) {
      ++sum.Discounts;
      // Assigned, not added: discounts do not accumulate, and the counter lets ApplyTickets refuse
      // a second one. Rows of type 0 with 50, type 1 with 80 and type 2 with 30 give Money 50,
      // Rebate 80 and Discounts 1.
      sum.Rebate = MoneyOf(&walk, "F_MONEY");
    } else if (factor != 2) {
      sum.Money += MoneyOf(&walk, "F_MONEY");
    }
  }
  return sum;
}

void TInputCheckOutRules::FormCreate(const QString& aPayType) {
  PayType = aPayType;
  PayTypeDict.clear();
  Controls.CheckoutTimeEnabled = HasPopedom(276);
  Controls.PrintPagesEnabled = HasPopedom(20);
  Controls.TicketButtonEnabled = HasPopedom(294);
  // Checkout shop: the workstation's shop, another one only with right 23.
  ShopText = TakeCheckoutShop(CheckOut());
  Controls.ShopEnabled = !ShopText.isEmpty() && HasPopedom(23);
  // With a cashier window its print box and copies are the starting values; without one the
  // defaults of this object stay.
  if (FCashForm) {
    chkCheckOutPrint = FCashForm->cbCheckOutPrint;
    edtPrintPages = QString::number(FCashForm->edtPrintPages);
  }
  OddmentMax = SystemParameter.OddmentMax;
  Controls.ConsumeEnabled = !SystemParameter.IsCheckOutMustCheckIn;
  // The three fixed types come first and the table's types follow in table order, which is also
  // the order of the pay text.
  PayTypeDict.push_back({Cash, Currency(), QStringLiteral("0"), true});
  PayTypeDict.push_back({cashier::StoredValue, Currency(), QStringLiteral("0"), false});
  PayTypeDict.push_back({Bank, Currency(), QStringLiteral("0"), true});
  if (TClientDataSet* types = CdsDSSM->cdsCheckoutTypeCheckout(); types && types->Active()) {
    TClientDataSet walk;
    walk.CloneCursor(types);
    for (walk.First(); !walk.Eof(); walk.Next()) {
      const QString name = Str(&walk, "F_NAME");
      // Names already listed are dropped. FindPayType returns the first match, so a second record
      // of the same name could not be reached by it.
      if (name == u"储值卡赠送" || Str(&walk, "F_ID") == u"W23" || name.isEmpty() || FindPayType(name)) continue;
      PayTypeDict.push_back({name, Currency(), QStringLiteral("0"), true});
    }
  }
  // The saved boxes are read before the parameters are applied, because the clean-worker box may
  // be switched off again below and OkEnabled is derived from its final value.
  LoadCheckBoxes();
  InitCheckoutType();
  // Right 228 can only tighten what InitCheckoutType decided: an edit already locked for a member
  // or for stored value stays locked whatever the operator's rights.
  if (!Controls.RebateReadOnly) {
    Controls.RebateReadOnly = !HasPopedom(228);
    Controls.RebateHint = Controls.RebateReadOnly;
  }
  RebateMax = GetCheckoutRebateMax(LoginUserName);
  Controls.PriorButtonVisible = SystemParameter.IsPriorCheckout;
  Controls.DispatchCleanVisible = ShopParameter.IsAutoDispatchCleanWorker;
  if (!Controls.DispatchCleanVisible) cbDispatchCleanWorker = false;
  // InitCheckoutType has just preset F_EFFECT with the first effect name, so the clearing has to
  // come after it.
  if (ShopParameter.IsEvaluationCombineDeduct) {
    Controls.EffectEnabled = false;
    if (HasRow(CheckOut())) {
      EditField(CheckOut(), "F_EFFECT", Variant::Null());
      CheckOut()->Post();
    }
  }
  // Sets the value it already has; the call is there to recompute OkEnabled from the final state
  // of the clean-worker box.
  SetIsOnlyPriorCheckout(FIsOnlyPriorCheckout);
}

// The hint is raised exactly when the right is missing. UnlockOddment reads it as the sign that a
// temporary grant of right 194 may open the edit.
void TInputCheckOutRules::SetOddmentByPopedom() {
  Controls.OddmentReadOnly = !HasPopedom(194);
  Controls.OddmentHint = Controls.OddmentReadOnly;
}

// Sets the controls for one of three cases: cash or bank card, stored value, or a type picked from
// the list. It then seeds the pay types with the record's received amount and hooks the fields. In
// the third case PayType itself is replaced by the first listed name.
void TInputCheckOutRules::InitCheckoutType() {
  TClientDataSet* co = CheckOut();
  if (!SystemParameter.IsWithTicketBrowse) {
    Controls.TicketWritable = true;
    Controls.TicketButtonVisible = false;
    // An amount may be typed only while the bill has no voucher rows, since ApplyTickets computes
    // F_TICKET from those rows.
    Controls.TicketEnabled = !HasRow(FBill.cdsTicketEdit);
  }
  CheckoutTypeNames.clear();
  if (BaseDSSM && BaseDSSM->cdsT_CHECKOUTTYPE && BaseDSSM->cdsT_CHECKOUTTYPE->Active()) {
    // A cursor of its own: the shared base table keeps its filter.
    TClientDataSet types;
    types.CloneCursor(BaseDSSM->cdsT_CHECKOUTTYPE);
    types.SetFilter(QStringLiteral("F_IsStop = 0 and F_IsCheckout = 1"));
    types.SetFiltered(true);
    for (types.First(); !types.Eof(); types.Next()) CheckoutTypeNames << Str(&types, "F_NAME");
  }
  // A checkout with a client id counts as a member's; its discount is locked here, and
  // UnlockRebate refuses it as well.
  const bool member = HasRow(co) && !Str(co, "F_CLIENTID").isEmpty();
  if (PayType == Cash || PayType == Bank) {
    Controls.CheckoutTypeListEnabled = false;
    Controls.PayTypeEditEnabled = false;
    Controls.GatheringEnabled = true;
    Controls.RebateReadOnly = member;
    Controls.RebateHint = member;
    SetOddmentByPopedom();
  } else if (PayType == cashier::StoredValue) {
    Controls.CheckoutTypeListEnabled = false;
    Controls.PayTypeEditEnabled = false;
    Controls.GatheringEnabled = false;
    Controls.RebateReadOnly = true;
    Controls.RebateHint = true;
    if (SystemParameter.IsCardOddment && SystemParameter.OddmentType == 0) {
      SetOddmentByPopedom();
    } else {
      Controls.OddmentReadOnly = true;
      // Read-only without the hint: UnlockOddment then returns at once, so no temporary grant can
      // open the oddment.
      Controls.OddmentHint = false;
    }
    for (TPayTypeRec& r : PayTypeDict) r.EditEnabled = false;
    Controls.SplitButtonEnabled = false;
  } else {
    Controls.CheckoutTypeListVisible = true;
    Controls.CheckoutTypeListEnabled = true;
    Controls.PayTypeEditVisible = false;
    Controls.GatheringEnabled = false;
    SetOddmentByPopedom();
    Controls.RebateReadOnly = member;
    Controls.RebateHint = member;
    if (!CheckoutTypeNames.isEmpty() && HasRow(co)) {
      EditField(co, "F_TYPE", CheckoutTypeNames.first());
      co->Post();
      PayType = CheckoutTypeNames.first();
    }
  }
  if (HasRow(co) && BaseDSSM && BaseDSSM->cdsT_EFFECT && HasRow(BaseDSSM->cdsT_EFFECT)) {
    TClientDataSet effects;
    effects.CloneCursor(BaseDSSM->cdsT_EFFECT);
    effects.First();
    EditField(co, "F_EFFECT", Str(&effects, "F_NAME"));
    co->Post();
  }
  if (HasRow(co)) {
    GatheringText = Str(co, "F_Gatheringed");
    // A pay type that is not in the list gets a record of its own; otherwise SetPayTypeMoney would
    // clear all amounts and have nowhere to put the new one.
    if (!FindPayType(PayType)) PayTypeDict.push_back({PayType, Currency(), QStringLiteral("0"), false});
    SetPayTypeMoney(PayType, MoneyOf(co, "F_Gatheringed"));
    RecomputeChange();
  }
  HookFields();
}

void TInputCheckOutRules::HookFields() {
  // Hooking twice would save this object's own handler as the old one. UnhookFields would then put
  // that handler back last and leave it on the field.
  if (FHooked || !CheckOut()->Active()) return;
  FHooked = true;
  for (const char* name : MoneyFields) {
    TField* f = CheckOut()->FindField(QString::fromLatin1(name));
    if (!f) continue;
    FHooks.push_back({f, f->OnChange});
    // The previous handler is kept and runs first, so whatever it does to the record is done
    // before Due() is read.
    auto old = f->OnChange;
    f->OnChange = [this, old](TField* s) {
      if (old) old(s);
      CheckOutMoneyFieldChange();
    };
  }
}

// Puts the saved handlers back. A saved field pointer is only compared with the dataset's present
// fields and is not dereferenced itself, since the field may be gone.
void TInputCheckOutRules::UnhookFields() {
  if (!FHooked) return;
  // The dataset may have been reopened since: only fields still present.
  for (const THook& h : FHooks)
    for (TField* f : CheckOut()->FieldList())
      if (f == h.Field) f->OnChange = h.Old;
  FHooks.clear();
  FHooked = false;
}

void TInputCheckOutRules::SetIsOnlyPriorCheckout(bool aValue) {
  FIsOnlyPriorCheckout = aValue;
  // Either condition leaves the prior checkout as the way on and disables the normal confirm
  // button. Both setters pass through here, so the two flags and the button stay in step.
  Controls.OkEnabled = !FIsOnlyPriorCheckout && !cbDispatchCleanWorker;
}

void TInputCheckOutRules::SetDispatchCleanWorker(bool aValue) {
  cbDispatchCleanWorker = aValue;
  SetIsOnlyPriorCheckout(FIsOnlyPriorCheckout);
}

void TInputCheckOutRules::SetCheckOutPrint(bool aValue) {
  chkCheckOutPrint = aValue;
  if (FCashForm) FCashForm->cbCheckOutPrint = aValue;
}

void TInputCheckOutRules::SetPrintPages(const QString& aText) {
  edtPrintPages = aText;
  bool ok = false;
  const int pages = aText.trimmed().toInt(&ok);
  // Text that is not a whole number stays in this edit alone; the cashier window keeps its last
  // valid count.
  if (FCashForm && ok) FCashForm->edtPrintPages = pages;
}

// The pointer leads into the PayTypeDict vector. Adding a record may move the vector's contents,
// so do not hold the pointer across a push_back.
TPayTypeRec* TInputCheckOutRules::FindPayType(const QString& aPayType) {
  for (TPayTypeRec& r : PayTypeDict)
    if (r.PayType == aPayType) return &r;
  return nullptr;
}

// ---- money rules ----

Currency TInputCheckOutRules::Due() const {
  TClientDataSet* co = CheckOut();
  if (!HasRow(co)) return Currency();
  // Example: consumption 200, earnest 50, discount 20, oddment 0 and vouchers 30 leave 100 due. A
  // negative oddment raises the amount due.
  return MoneyOf(co, "F_CONSUME") - MoneyOf(co, "F_EARNEST") - MoneyOf(co, "F_REBATEMONEY") - MoneyOf(co, "F_ODDMENT") -
         MoneyOf(co, "F_TICKET");
}

void TInputCheckOutRules::SetPayTypeMoney(const QString& aPayType, Currency aAmount) {
  // All records are reset first, so the amount rests on one type. An unknown type leaves every
  // record at zero.
  for (TPayTypeRec& r : PayTypeDict) {
    r.PayMoney = Currency();
    r.EditText = QStringLiteral("0");
  }
  if (TPayTypeRec* r = FindPayType(aPayType)) {
    r->PayMoney = aAmount;
    r->EditText = aAmount.toString();
  }
}

void TInputCheckOutRules::CheckOutMoneyFieldChange() {
  if (OnDueChanged) OnDueChanged();
  // While the split panel is shown the division belongs to the cashier and must not be
  // overwritten. OnDueChanged has already been called, so the window still learns of the new
  // amount.
  if (Controls.SplitShown) return;
  SetPayTypeMoney(Str(CheckOut(), "F_TYPE"), Due());
}

void TInputCheckOutRules::RecomputeChange() {
  Currency received;
  if (!ParseMoney(GatheringText, received)) received = Currency();
  // Received 100 against 88 due gives 12. Received 80 gives -8, and CheckInputMoney refuses a
  // negative change.
  ChangeText = (received - Due()).toString();
}

void TInputCheckOutRules::SetGatheringText(const QString& aText) {
  GatheringText = aText;
  RecomputeChange();
}

void TInputCheckOutRules::SetPayTypeText(const QString& aPayType, const QString& aText) {
  if (!Controls.SplitShown) return;
  TPayTypeRec* r = FindPayType(aPayType);
  if (!r) return;
  Currency value;
  if (ParseMoney(aText, value)) {
    r->PayMoney = value;
    // The typed text is kept as it stands rather than replaced by the formatted amount, so the
    // edit is not rewritten under the cashier's hands.
    r->EditText = aText;
  } else {
    r->PayMoney = Currency();
    r->EditText.clear();
  }
  // In split mode the received amount is derived, not typed: cash 60 and bank card 40 make it 100,
  // and the change follows from that.
  GatheringText = SumPayTypeMoney().toString();
  RecomputeChange();
}

Currency TInputCheckOutRules::SumPayTypeMoney() const {
  Currency sum;
  for (const TPayTypeRec& r : PayTypeDict) sum += r.PayMoney;
  return sum;
}

void TInputCheckOutRules::ToggleSplit() {
  Controls.SplitShown = !Controls.SplitShown;
  // The received edit is closed while the parts determine its value. The amounts in PayTypeDict
  // are not touched here; after the panel is closed, CheckInputMoney puts the whole amount due on
  // one type.
  Controls.GatheringEnabled = !Controls.SplitShown;
}

// ---- discount, oddment, vouchers ----

void TInputCheckOutRules::AmountEditChanged(TAmountEdit aEdit) { IsChanged = aEdit != TAmountEdit::Consume; }

bool TInputCheckOutRules::AmountEditExit(TAmountEdit aEdit) {
  // Leaving an untouched edit costs no recalculation. The consumption edit does not raise the
  // flag, so it does not start one either.
  if (!IsChanged) return true;
  TClientDataSet* co = CheckOut();
  if (!HasRow(co)) return true;
  // The limit is a floor, because a lower figure means a larger discount. With a floor of 80 an
  // entry of 70 is refused and the field is set to 80; IsChanged stays true, so the next exit
  // recalculates with the corrected value.
  if (aEdit == TAmountEdit::Rebate && MoneyOf(co, "F_REBATE") < RebateMax) {
    Info(QStringLiteral(u"更改的折扣超过权限,当前最低折扣权限为:") + RebateMax.toString() + QStringLiteral("!"));
    EditField(co, "F_REBATE", Variant(RebateMax));
    return false;
  }
  // The typed value is posted before the bill is recalculated. The order is line discounts, line
  // sums, then the checkout totals, as in ApplyTickets.
  if (co->State() == dsEdit || co->State() == dsInsert) co->Post();
  FBill.Calc().CalcConsumeRebate(QStringLiteral("-1"));
  FBill.Calc().CalcConsumeSumPrice(QStringLiteral("-1"), true);
  FBill.Calc().CalcCheckOut(aEdit != TAmountEdit::Oddment, true);
  // A negative oddment on a stored-value payment changes the amount due while the received edit is
  // closed, so the received amount is taken from the record again before the change is computed.
  if (aEdit == TAmountEdit::Oddment && Str(co, "F_TYPE") == cashier::StoredValue && MoneyOf(co, "F_ODDMENT") < Currency())
    GatheringText = Str(co, "F_Gatheringed");
  RecomputeChange();
  IsChanged = false;
  return true;
}

bool TInputCheckOutRules::UnlockRebate() {
  TClientDataSet* co = CheckOut();
  // These locks come from the client or the pay type and not from a missing right, so a temporary
  // grant must not lift them.
  if (!HasRow(co) || !Str(co, "F_CLIENTID").isEmpty() || PayType == cashier::StoredValue) return false;
  if (!IsSuccessfulTempLogin(228, FormName, QStringLiteral(u"接待单号:") + ReceiveIDText(FBill), true))
    return false;
  // The floor of the operator who granted it; a grant window that names
  // nobody leaves the operator's own.
  const QString granted = TempLoginUserName();
  // The floor moves together with the grant: unlocking the edit alone would still hold the cashier
  // to the operator's own limit.
  if (!granted.isEmpty()) RebateMax = GetCheckoutRebateMax(granted);
  Controls.RebateReadOnly = false;
  Controls.RebateHint = false;
  return true;
}

bool TInputCheckOutRules::UnlockOddment() {
  if (!Controls.OddmentHint) return false;
  if (!IsSuccessfulTempLogin(194, FormName, QStringLiteral(u"接待单号:") + ReceiveIDText(FBill), true))
    return false;
  Controls.OddmentReadOnly = false;
  return true;
}

void TInputCheckOutRules::TicketClick() {
  // Without a registered voucher window there is nothing to show, and the bill stays as it is.
  const TTicketWindow* window = ServiceOrNotice<TTicketWindow>();
  if (!window) return;
  window->Show(FBill);
  ApplyTickets();
}

void TInputCheckOutRules::ApplyTickets() {
  TClientDataSet* co = CheckOut();
  TClientDataSet* tickets = FBill.cdsTicketEdit;
  if (!HasRow(co)) return;
  // A voucher row still in edit is posted first, because the sum below walks a clone of the table.
  if (tickets && (tickets->State() == dsEdit || tickets->State() == dsInsert)) tickets->Post();
  EnsureEdit(co);
  // With the last voucher removed, F_TICKET has to be set back to zero explicitly, or the old
  // amount would go on reducing the amount due.
  if (!HasRow(tickets)) {
    EditField(co, "F_TICKET", Variant(Currency()));
    co->Post();
    FBill.Calc().CalcConsumeRebate(QStringLiteral("-1"));
    FBill.Calc().CalcConsumeSumPrice(QStringLiteral("-1"), false);
    FBill.Calc().CalcCheckOut(true, true);
    TicketRebateText = QStringLiteral("100");
  } else {
    FBill.Calc().CalcConsumeRebate(QStringLiteral("-1"));
    FBill.Calc().CalcConsumeSumPrice(QStringLiteral("-1"), true);
    const TBillTicketSum sum = SumBillTickets(tickets);
    if (sum.Discounts >= 2) {
      Info(QStringLiteral(u"不能使用多个折扣券！"));
      return;
    }
    // The voucher amount is written and posted before CalcCheckOut runs, so the totals are
    // computed with the new value already in the record.
    EditField(co, "F_TICKET", Variant(sum.Money));
    co->Post();
    TicketRebateText = sum.Rebate.toString();
    FBill.Calc().CalcCheckOut(true, true);
  }
  RecomputeChange();
  // The received amount is replaced by the record's, so the change has to be computed once more
  // from the new text.
  GatheringText = Str(co, "F_Gatheringed");
  RecomputeChange();
}

bool TInputCheckOutRules::HandWorkIdExit(const QString& aText) {
  const QString id = aText.trimmed();
  if (id.isEmpty()) return true;
  TCheckOutRuleClient client;
  if (client.CheckHandWorkId(id)) return true;
  // The server check failed, so the cashier decides. No is the preset button, so a careless Enter
  // does not accept a duplicate number.
  return AppMessageBox(QStringLiteral(u"手工单号已经存在。 是否继续操作？"), AppCaption,
                       MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) == ID::YES;
}

// ---- confirming ----

bool TInputCheckOutRules::CheckInputMoney(TFocus& oFocus) {
  oFocus = TFocus::None;
  TClientDataSet* co = CheckOut();
  Currency change;
  if (!ParseMoney(ChangeText, change)) change = Currency();
  if (change < Currency()) {
    Error(QStringLiteral(u"收款金额不能小于应收金额！"));
    // While the split panel is shown the received edit is disabled and could not take the focus,
    // so it goes to the cash edit.
    oFocus = Controls.GatheringEnabled ? TFocus::Gathering : TFocus::Cash;
    return false;
  }
  const Currency oddment = MoneyOf(co, "F_ODDMENT");
  // Only the upper side is limited; a negative oddment passes. When the edit is read-only no focus
  // is set, since the cashier could not correct it there.
  if (oddment > OddmentMax) {
    Error(QStringLiteral(u"零头不能大于") + OddmentMax.toString());
    if (!Controls.OddmentReadOnly) oFocus = TFocus::Oddment;
    return false;
  }
  Currency consume = MoneyOf(co, "F_CONSUME");
  if (SystemParameter.OddmentType != 0) consume = RoundAmount(SystemParameter.OddmentType, consume);
  // Compared with the consumption after rounding, when a rounding type is set. Consumption 100
  // with vouchers 100 and oddment 1 makes 101 and is refused. A bill of zero consumption skips
  // this rule.
  if (consume > Currency() && oddment + MoneyOf(co, "F_TICKET") > consume) {
    Error(QStringLiteral(u"消费券和零头总额不能大于收款总额！"));
    oFocus = !Controls.OddmentReadOnly ? TFocus::Oddment : TFocus::Ticket;
    return false;
  }
  const Currency due = Due();
  if (Controls.SplitShown) {
    const Currency sum = SumPayTypeMoney();
    // A split must not exceed the amount due: 60 and 50 against 100 is refused. Too little already
    // shows as a negative change above, because typing a part sets the received amount to the sum.
    if (sum > due) {
      Error(QStringLiteral(u"客户支付的金额不平，不能结账！应付") + due.toString() + QStringLiteral(u"实付") + sum.toString());
      oFocus = TFocus::Cash;
      return false;
    }
  } else {
    // The amount due is booked, not the cash handed over: 200 received for 188 due records 188,
    // and the 12 change does not enter the payments.
    SetPayTypeMoney(Str(co, "F_TYPE"), due);
  }
  return true;
}

// Rebuilds the payment table from PayTypeDict, so a repeated confirm after a refusal leaves no
// rows of the earlier attempt.
void TInputCheckOutRules::BuildCheckoutPay() {
  TClientDataSet* pay = FBill.cdsCheckOutPay;
  pay->Close();
  pay->FieldDefs().Clear();
  pay->FieldDefs().Add(QStringLiteral("F_TYPE"), ftWideString, 50);
  pay->FieldDefs().Add(QStringLiteral("F_GATHERING"), ftCurrency);
  pay->CreateDataSet();
  for (const TPayTypeRec& r : PayTypeDict) {
    // Types without an amount are left out, which keeps them from showing in the question and from
    // demanding an authorization.
    if (r.PayMoney.isZero()) continue;
    pay->Append();
    pay->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(r.PayType);
    pay->FieldByName(QStringLiteral("F_GATHERING"))->SetAsCurrency(r.PayMoney);
    pay->Post();
  }
}

QString TInputCheckOutRules::PayText(bool* oNeedAuthorize) const {
  QString text;
  bool need = false;
  TClientDataSet* pay = FBill.cdsCheckOutPay;
  if (pay->Active()) {
    TClientDataSet walk;
    walk.CloneCursor(pay);
    for (walk.First(); !walk.Eof(); walk.Next()) {
      const QString type = Str(&walk, "F_TYPE");
      text += type + Str(&walk, "F_GATHERING");
      // One type that needs authorization is enough for the whole payment, however small its
      // share.
      if (IsCheckoutTypeNeedAuthorize(type)) need = true;
    }
  }
  if (oNeedAuthorize) *oNeedAuthorize = need;
  // Without payment rows, for example when nothing is due, the pay type stands in, so that the
  // question still names a way of paying.
  return text.isEmpty() ? PayType : text;
}

int TInputCheckOutRules::Confirm(bool aPrior, TFocus& oFocus) {
  // Has to run before PayText, which reads both the text and the need for authorization from
  // cdsCheckOutPay.
  BuildCheckoutPay();
  bool needAuthorize = false;
  const QString payText = PayText(&needAuthorize);
  // An operator without right 303 needs a temporary grant. A refused grant keeps the window open,
  // with the payment table already filled but no door opened.
  if (needAuthorize && !HasPopedom(303)) {
    const QString summary = QStringLiteral(u"接待单[") + ReceiveIDText(FBill) + QStringLiteral(u"]结账方式[") + PayType +
                            QStringLiteral(u"]操作员[") + LoginUserName + QStringLiteral(u"]");
    if (!IsSuccessfulTempLogin(303, aPrior ? QStringLiteral(u"多种支付方式") : QStringLiteral(u"结账"),
                               summary, true))
      return InputCheckOutNone;
  }
  oFocus = TFocus::None;
  const QString question = aPrior ? QStringLiteral(u"确定用【 %1 】预结帐吗？") : QStringLiteral(u"确定用【 %1 】结帐吗？");
  // A stored-value payment skips this question and goes straight on.
  if (PayType != cashier::StoredValue && !Ask(question.arg(payText))) return InputCheckOutNone;
  // The door opens only for a payment the cashier confirmed.
  RunOpenDoor();
  return InputCheckOutOK;
}

bool TInputCheckOutRules::CheckShopAndTime(bool aShopFirst) { return CheckShopAndDay(aShopFirst) && CheckTime(); }

// Both guards run either way; aShopFirst only decides which message appears when the shop is
// missing and the day is locked as well.
bool TInputCheckOutRules::CheckShopAndDay(bool aShopFirst) {
  TClientDataSet* co = CheckOut();
  if (!HasRow(co)) return false;
  const TDateTime when = co->FieldByName(QStringLiteral("F_DATETIME"))->AsDateTime();
  const bool noShop = ShopText.trimmed().isEmpty();
  if (aShopFirst && noShop) {
    Info(QStringLiteral(u"结帐店号不允许为空!"));
    return false;
  }
  if (ShopParameter.IsUseDayReport && !IsInDayLockFreeTime(when)) {
    Info(QStringLiteral(u"结账时间不能在已日结时间范围,请确认结账时间是否正确!"));
    return false;
  }
  if (!aShopFirst && noShop) {
    Info(QStringLiteral(u"结帐店号不允许为空!"));
    return false;
  }
  return true;
}

bool TInputCheckOutRules::CheckTime() {
  // A checkout time equal to the current one passes; only a later one is refused.
  if (CheckOut()->FieldByName(QStringLiteral("F_DATETIME"))->AsDateTime() > RoutineNow()) {
    Info(QStringLiteral(u"结帐时间不允许比当前时间更晚!"));
    return false;
  }
  return true;
}

int TInputCheckOutRules::ConfirmCheckOut(TFocus& oFocus) {
  oFocus = TFocus::None;
  if (!CheckShopAndDay(false)) return InputCheckOutNone;
  // The picture is taken between the two guards, so a checkout refused for its time has already
  // been recorded, while one refused for its shop or a locked day has not.
  CameraRecord::TakeOne();
  if (!CheckTime()) return InputCheckOutNone;
  // The box may still be ticked from the ini file or an earlier attempt, so each path sets it to
  // match the kind of checkout.
  cbPriorCheckout = false;
  if (!CheckInputMoney(oFocus)) return InputCheckOutNone;
  return Confirm(false, oFocus);
}

int TInputCheckOutRules::ConfirmPriorCheckout(TFocus& oFocus) {
  oFocus = TFocus::None;
  if (!HasRow(CheckOut())) return InputCheckOutNone;
  // The clean worker is dispatched before the money check, and not for stored value. Of the guards
  // of a normal checkout, this path runs the money check alone.
  if (cbDispatchCleanWorker && PayType != cashier::StoredValue) FBill.Assist().AutoDispatchCleanWorker();
  cbPriorCheckout = true;
  chkIsRoomCheckout = false;
  if (!CheckInputMoney(oFocus)) return InputCheckOutNone;
  return Confirm(true, oFocus);
}

int TInputCheckOutRules::Cancel() {
  cbPriorCheckout = false;
  return InputCheckOutClose;
}

// ---- settings ----

void TInputCheckOutRules::LoadCheckBoxes() {
  const TIniFile ini(IniFile());
  const QString s = QStringLiteral("CheckBox");
  // The present value serves as the default, so a missing file or key leaves a box as it was
  // initialised.
  auto read = [&](const char* name, bool& value) { value = ini.ReadBool(s, QString::fromLatin1(name), value); };
  read("cbCheckOutType", cbCheckOutType);
  read("cbRebate", cbRebate);
  read("cbOddment", cbOddment);
  read("cbTicket", cbTicket);
  read("cbEffect", cbEffect);
  read("cbOtherInfo", cbOtherInfo);
  read("cbRemark", cbRemark);
  read("cbHandWorkID", cbHandWorkID);
  read("cbDispatchCleanWorker", cbDispatchCleanWorker);
  read("cbPriorCheckout", cbPriorCheckout);
  read("chkIsRoomCheckout", chkIsRoomCheckout);
}

void TInputCheckOutRules::SaveCheckBoxes() const {
  try {
    // The folder is created first, since it may not exist before the first save.
    QDir().mkpath(QFileInfo(IniFile()).absolutePath());
    TIniFile ini(IniFile());
    const QString s = QStringLiteral("CheckBox");
    auto write = [&](const char* name, bool value) { ini.WriteBool(s, QString::fromLatin1(name), value); };
    write("cbCheckOutType", cbCheckOutType);
    write("cbRebate", cbRebate);
    write("cbOddment", cbOddment);
    write("cbTicket", cbTicket);
    write("cbEffect", cbEffect);
    write("cbOtherInfo", cbOtherInfo);
    write("cbRemark", cbRemark);
    write("cbHandWorkID", cbHandWorkID);
    write("cbDispatchCleanWorker", cbDispatchCleanWorker);
    write("cbPriorCheckout", cbPriorCheckout);
    write("chkIsRoomCheckout", chkIsRoomCheckout);
  } catch (const std::exception&) {
    // A settings file that cannot be written keeps the boxes of last time.
  }
}

// ---- class operations ----

Currency TInputCheckOutRules::GetCheckoutRebateMax(const QString& aUserName) {
  TClientDataSet* users = CdsDSSM ? CdsDSSM->cdsUser() : nullptr;
  if (!users || !users->Active() || !users->FindField(QStringLiteral("F_CHECKOUTREBATEMAX"))) return Currency(100);
  // Lookup returns the value by user name, so the shared user table need not be walked here.
  const Variant v = users->Lookup(QStringLiteral("F_USERNAME"), Variant(aUserName), QStringLiteral("F_CHECKOUTREBATEMAX"));
  if (v.isEmptyOrNull()) return Currency(100);
  const Currency max = v.toCurrency();
  // A floor of 100 refuses every figure below 100, so an unknown user or a negative setting gets
  // the strictest limit. Zero is a valid setting and sets practically no floor.
  return max < Currency() ? Currency(100) : max;
}

