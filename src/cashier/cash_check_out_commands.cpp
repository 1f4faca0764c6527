/*
 * Carries out the commands of the cashier window: checking out by pay type, reading member cards,
 * dealing with prior bills, and saving, merging and printing. The pay buttons go through
 * RunCheckOutButton() to FPipeline, which is given this object for its dialogs. Results travel
 * through the shared form state and the datasets of FBill rather than through return values alone.
 * The pre-checks can lock the window and show a panel; the panel's commands then process the bill
 * or cancel and unlock.
 */
#include "cashier/cash_check_out_commands.h"

#include <exception>

#include "checkout/bill_session.h"
#include "checkout/cash_form_host.h"
#include "checkout/cash_form_state.h"
#include "checkout/input_check_out_rules.h"
#include "cashier/micro_pay_wexo_form.h"
#include "checkout/cashier_common.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/checkout_rows.h"
#include "checkout/cash_behavior.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/cash_print_behavior.h"
#include "checkout/client_cash_screen.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "pay/orders/wexo_pay_rule.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/consume_save.h"
#include "proxies/members/expense_card_rule_client.h"
#include "rights/temp_accredit.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/lost_answer.h"
#include "serverlink/proxy_base.h"

using cashier::Info;
using cashier::Ask;

namespace {

const QString NoRight = QStringLiteral(u"对不起，您没有该权限！");
const QString PriorText = QStringLiteral(u"预结账单需要先处理!");
const QString ExpenseCardText = QStringLiteral(u"消费卡账单需要先处理!");

using checkout::ClearFilter;
using checkout::HasRow;
using checkout::Str;
using checkout::SetFilterOn;

// A null string clears the field to NULL, while an empty but non-null string is stored as text. A
// field the dataset lacks is skipped silently. The dataset must already be in edit or insert
// state.
void SetText(TClientDataSet* ds, const char* name, const QString& value) {
  if (TField* f = ds->FindField(QString::fromLatin1(name))) {
    if (value.isNull())
      f->Clear();
    else
      f->SetAsString(value);
  }
}
void SetInt(TClientDataSet* ds, const char* name, int value) {
  if (TField* f = ds->FindField(QString::fromLatin1(name))) f->SetAsInteger(value);
}
// One receive row open: the bill of a single receive.
bool OneReceive(const TBillSession& aBill) {
  TClientDataSet* r = aBill.cdsReceive;
  return r->Active() && r->RecordCount() == 1;
}

// The controls a pre-check locks.
const char* const LockedControls[] = {"bbtnCheckoutByBank", "pgItem",      "cxgrdDetail",       "pnlClientMsg",
                                      "bbtnCheckOut",       "bbtnCheckOutByVIPCard", "bbtnCredit", "bbtnCheckOutOther",
                                      "bbtnJoinCheckOut",   "lblDestine"};

// Enables a button again when the command ends, also on failure, unless the
// window was locked meanwhile.
struct TButtonGuard {
  TCashFormHost& Host;
  const TCashCheckOutCommands& Commands;
  QString Name;
  // The lock is read when the guard ends, not when it starts, so a pre-check that locked the
  // window during the command keeps the button disabled.
  ~TButtonGuard() {
    if (!Commands.IsLocked()) Host.SetControlEnabled(Name, true);
  }
};

// Pairs BeginCalc() with EndCalc() on every way out of a scope, which bbtnSaveClick() needs for
// its early returns. Copying is deleted because a copy would call EndCalc() a second time for one
// BeginCalc().
struct TCalcBracket {
  explicit TCalcBracket(TBillSession& aBill) : Bill(aBill) { Bill.Calc().BeginCalc(); }
  ~TCalcBracket() { Bill.Calc().EndCalc(); }
  TCalcBracket(const TCalcBracket&) = delete;
  TCalcBracket& operator=(const TCalcBracket&) = delete;
  TBillSession& Bill;
};

}  // namespace

TCashCheckOutCommands::TCashCheckOutCommands(TCashFormHost& aHost, TBillSession& aBill)
    : FHost(aHost), FBill(aBill), FPipeline(aBill, aHost, *this) {}

TCashFormState& TCashCheckOutCommands::State() { return FHost.State(); }

// ---- checkout buttons ----

void TCashCheckOutCommands::RunCheckOutButton(const QString& aButton, int aCashType, const QString& aPayType) {
  FHost.SetControlEnabled(aButton, false);
  TButtonGuard guard{FHost, *this, aButton};
  // A negative type keeps the cash type already in the state; btnMicroPayClick() passes -1 for
  // this.
  if (aCashType >= 0) State().aCashType = aCashType;
  RunSaveCheckOut(aPayType);
  FHost.ResetGoodsInput();
}

void TCashCheckOutCommands::RunSaveCheckOut(const QString& aPayType) {
  FHost.CheckOutBegins(aPayType);
  const bool stored = SaveCheckOut(aPayType);
  FHost.CheckOutEnded(stored, stored ? FPipeline.LastCheckOutID() : QString());
}

bool TCashCheckOutCommands::SaveCheckOut(const QString& aPayType) {
  // A true return from the pipeline is not enough, because it can also end with a result other
  // than Stored. LastResult() is read after the call, so the order of the two operands matters.
  return FPipeline.SaveCheckOut(aPayType) && FPipeline.LastResult() == TCashCheckOutPipeline::TResult::Stored;
}

void TCashCheckOutCommands::bbtnCheckOutClick() {
  RunCheckOutButton(QStringLiteral("bbtnCheckOut"), 2, QStringLiteral(u"现金"));
}
void TCashCheckOutCommands::bbtnCheckOutByVIPCardClick() {
  RunCheckOutButton(QStringLiteral("bbtnCheckOutByVIPCard"), 0, QStringLiteral(u"储值卡"));
}
void TCashCheckOutCommands::bbtnCheckoutByBankClick() {
  RunCheckOutButton(QStringLiteral("bbtnCheckoutByBank"), 2, QStringLiteral(u"银行卡"));
}
void TCashCheckOutCommands::bbtnCreditClick() {
  RunCheckOutButton(QStringLiteral("bbtnCredit"), 2, QStringLiteral(u"挂账"));
}
void TCashCheckOutCommands::bbtnCheckOutOtherClick() {
  State().aCashType = 2;
  // Without right 80 a temporary login for that right is asked for, with the receive and card
  // numbers in its summary. It comes before RunCheckOutButton(), so a refusal ends the command
  // with the button untouched and no checkout begun.
  if (!HasPopedom(80)) {
    const QString summary = QStringLiteral(u"接待单:") + Str(FBill.cdsReceive, "F_ID") + QStringLiteral(u"卡号:") +
                            Str(FBill.cdsReceive, "F_CLIENTID");
    if (!IsSuccessfulTempLogin(80, QStringLiteral(u"开单收银"), summary, true)) return;
  }
  RunCheckOutButton(QStringLiteral("bbtnCheckOutOther"), 2, QStringLiteral("other"));
}
void TCashCheckOutCommands::btnMicroPayClick() {
  RunCheckOutButton(QStringLiteral("btnMicroPay"), -1, QStringLiteral(u"移动支付"));
}

// Goes through the click methods so that the right check of bbtnCheckOutOtherClick() applies here
// too. A text that matches none of the five does nothing.
void TCashCheckOutCommands::ClickCheckOutOfType(const QString& aPayType) {
  if (aPayType == u"现金")
    bbtnCheckOutClick();
  else if (aPayType == u"储值卡")
    bbtnCheckOutByVIPCardClick();
  else if (aPayType == u"银行卡")
    bbtnCheckoutByBankClick();
  else if (aPayType == u"挂账")
    bbtnCreditClick();
  else if (aPayType == u"other")
    bbtnCheckOutOtherClick();
}

// ---- dialogs of the pipeline ----

int TCashCheckOutCommands::ShowInputCheckOut(QString& oGathering, QString& oChange) {
  oGathering.clear();
  oChange.clear();
  TInputCheckOutRules rules(FBill, &State());
  rules.FormCreate(Str(FBill.cdsCheckOut, "F_TYPE"));
  rules.chkIsRoomCheckoutVisible = FBill.Assist().CheckIsRoomCheckout();
  rules.SetIsOnlyPriorCheckout(ShopParameter.IsUseWorkerOnWithPriorCheckOut && State().FIsWorkerOn);
  int result = InputCheckOutNone;
  // A stored-value card needs no input window: the rules confirm the checkout directly. Other pay
  // types show the form, which works on the same rules object, so the code below reads both cases
  // alike.
  if (rules.PayType == u"储值卡") {
    TInputCheckOutRules::TFocus focus;
    result = rules.ConfirmCheckOut(focus);
  } else {
    result = FHost.ShowInputCheckOutForm(rules);
  }
  // Both flags are written on every call, so cancelling resets what an earlier checkout left. The
  // room flag is true only if the box was offered and left unticked: visible and unticked gives
  // true, hidden gives false.
  State().FIsRoomCheckOutState = result == InputCheckOutOK && rules.chkIsRoomCheckoutVisible && !rules.chkIsRoomCheckout;
  State().FIsPriorCheckOut = result == InputCheckOutOK && rules.cbPriorCheckout;
  oGathering = rules.GatheringText;
  oChange = rules.ChangeText;
  return result;
}

int TCashCheckOutCommands::ShowMobilePay() {
  const bool gateway = TWexoPayRule::WexoPayCheckIsUse();
  // The gateway's order numbers and the pending order are the reception's.
  if (gateway && State().FReceiveID.isEmpty()) {
    Info(QStringLiteral(u"请先保存接待单,再进行微支付."));
    return 0;
  }
  // The gateway's key that signs the payments is renewed by the daily check-in.
  if (gateway) TWexoPayRule::CheckInSettingsTerminal();
  // The rules start from cash here, not from the F_TYPE of the checkout row as in
  // ShowInputCheckOut().
  TInputCheckOutRules rules(FBill, &State());
  rules.FormCreate(cashier::Cash);
  rules.chkIsRoomCheckoutVisible = FBill.Assist().CheckIsRoomCheckout();
  rules.SetIsOnlyPriorCheckout(ShopParameter.IsUseWorkerOnWithPriorCheckOut && State().FIsWorkerOn);
  const int result = gateway ? ExecMicroPayWexoForm(nullptr, rules, &State().FMicroPayID)
                             : ExecMicroPayForm(nullptr, rules, &State().FMicroPayID);
  // A prior checkout through the mobile window stays a prior checkout.
  State().FIsRoomCheckOutState = result == 1 && rules.chkIsRoomCheckoutVisible && !rules.chkIsRoomCheckout;
  State().FIsPriorCheckOut = result == 1 && rules.cbPriorCheckout;
  return result;
}

// Puts the member just read on the receives of the bill. A failed or cancelled read counts as an
// empty ID and takes the present member off: with old ID "A" and no answer, F_CLIENTID and
// F_PASSWORD become NULL. The return value is true only if a member was read and the change was
// not refused.
bool TCashCheckOutCommands::ApplyMember(const TReadCardAnswer& aAnswer, const QString& aOldID) {
  TClientDataSet* receive = FBill.cdsReceive;
  TClientDataSet* consume = FBill.cdsConsume;
  const QString newID = aAnswer.OK ? aAnswer.ClientID : QString();
  FHost.CheckClientBirthday(newID);
  // Lines paid from the old member's time card block a change of member. The test stands before
  // the loop so that a refusal leaves the receive rows unchanged.
  if (newID != aOldID && !aOldID.isEmpty() && consume->Active() &&
      !consume->Lookup(QStringLiteral("F_TIMEMEMBERID"), Variant(aOldID), QStringLiteral("F_ID")).isEmptyOrNull()) {
    Info(QStringLiteral(u"原来会员[%1]已经有次卡消费,如果要更改会员的话请先删除该会员的次卡消费!").arg(aOldID));
    FBill.cdsClient->Close();
    return false;
  }
  if (receive->Active()) {
    // The loop moves the dataset's cursor, so the cashier's current receive is remembered and
    // restored afterwards.
    const TBookmark here = receive->GetBookmark();
    for (receive->First(); !receive->Eof(); receive->Next()) {
      receive->Edit();
      if (newID.isEmpty()) {
        SetText(receive, "F_CLIENTID", QString());
        SetText(receive, "F_PASSWORD", QString());
      } else {
        SetText(receive, "F_CLIENTID", newID);
      }
      SetInt(receive, "F_ISSTROKECARD", aAnswer.IsStrokeCard ? 1 : 0);
      SetInt(receive, "F_CashType", State().aCashType == 1 ? 1 : 0);
      receive->Post();
    }
    if (receive->BookmarkValid(here)) receive->GotoBookmark(here);
  }
  // Runs after the loop, when the receives already carry the new member.
  if (ShopParameter.EnableOnlineMemberService)
    FBill.Assist().GetMemberByTimeOnline();
  else
    FBill.Assist().GetMemberbyTime();
  if (newID.isEmpty()) FBill.cdsClient->Close();
  return aAnswer.OK;
}

// Collects what the card window needs to know. The known client ID is passed on for a checkout
// only, and a checkout asked for from the room replaces it with its own ID.
TReadCardRequest TCashCheckOutCommands::MemberRequest(bool aIsCheckOut, bool aIsVIPCard, int aShowType,
                                                     bool aIsCheckOutRequestPassWord, const QString& aClientID) {
  TClientDataSet* receive = FBill.cdsReceive;
  TReadCardRequest request;
  request.IsCheckOut = aIsCheckOut;
  request.IsVIPCard = aIsVIPCard;
  request.IsCheckOutRequestPassWord = aIsCheckOutRequestPassWord;
  request.ShowType = aShowType;
  request.RoomBoxVisible = FBill.Assist().CheckIsRoomCheckout();
  if (aIsCheckOut && !aClientID.isEmpty()) request.ClientID = aClientID;
  // A checkout asked for from the room brings its member and password.
  TClientDataSet* awoke = FBill.cdsAwokeCheckout;
  // HasRow() has to come before UpdateStatus(), which needs a current row. A receive that is still
  // newly inserted does not take over a room's request.
  if (ShopParameter.IsUseAwokeCheckout && HasRow(receive) && receive->UpdateStatus() != usInserted && HasRow(awoke)) {
    request.ClientID = Str(awoke, "F_ClientID");
    request.Password = Str(awoke, "F_Password");
    request.IsAwokeCheckout = true;
  }
  request.IsOnlyPriorCheckout = ShopParameter.IsUseWorkerOnWithPriorCheckOut && State().FIsWorkerOn;
  return request;
}

bool TCashCheckOutCommands::RunReadCard(const TReadCardWindow& aWindow, const TReadCardRequest& aRequest,
                                        const QString& aOldID) {
  TReadCardAnswer answer;
  answer.OK = aWindow.Show(FBill, aRequest, answer);
  // A cancelled read leaves these state flags as they were. ApplyMember() and MemberEntered()
  // below run all the same, because cancelling can take the member off the bill.
  if (answer.OK) {
    State().FIsRoomCheckOutState = aRequest.RoomBoxVisible && !answer.RoomChecked;
    State().FIsPriorCheckOut = answer.PriorCheckout;
    // A card read earlier in the bill stays read: the checkout rewrites it.
    if (answer.IsReadICCard) State().IsReadICCard = true;
  }
  const bool entered = ApplyMember(answer, aOldID);
  FHost.MemberEntered();
  return entered;
}

bool TCashCheckOutCommands::InputClient(bool aIsCheckOut, bool aIsVIPCard, int aShowType,
                                        bool aIsCheckOutRequestPassWord) {
  const TReadCardWindow* window = ServiceOrNotice<TReadCardWindow>();
  if (!window) return false;
  // Read before the window opens, so that ApplyMember() can compare the new member with the one
  // the bill had.
  const QString oldID = Str(FBill.cdsReceive, "F_CLIENTID");
  TReadCardRequest request = MemberRequest(aIsCheckOut, aIsVIPCard, aShowType, aIsCheckOutRequestPassWord, oldID);
  // Emptied first so that no order number from an earlier read remains. The request then holds a
  // pointer to the state's field, through which the window can fill it in.
  State().FPayOrderID.clear();
  request.PayOrderID = &State().FPayOrderID;
  return RunReadCard(*window, request, oldID);
}

bool TCashCheckOutCommands::InputClientByQRCode(bool aIsCheckOut, bool aIsVIPCard, const QString& aClientID,
                                                bool aIsCheckOutRequestPassWord) {
  TClientDataSet* receive = FBill.cdsReceive;
  if (receive->Active()) {
    for (receive->First(); !receive->Eof(); receive->Next()) {
      receive->Edit();
      SetInt(receive, "F_CashType", 1);
      receive->Post();
    }
  }
  const TReadCardWindow* window = ServiceOrNotice<TReadCardWindow>();
  if (!window) return false;
  TReadCardRequest request = MemberRequest(aIsCheckOut, aIsVIPCard, 3, aIsCheckOutRequestPassWord, aClientID);
  request.CardContent = aClientID;
  return RunReadCard(*window, request, aClientID);
}

// ---- pre-checks and the panel ----

void TCashCheckOutCommands::LockWindow() {
  // TButtonGuard looks at this flag; without it, the button whose click led to the lock would be
  // enabled again as the command ends.
  FLocked = true;
  for (const char* name : LockedControls) FHost.SetControlEnabled(QString::fromLatin1(name), false);
}

// Does not simply enable everything: most controls come back only with the user's right. Without
// right 34, for example, the cash, stored-value card and bank buttons stay disabled after
// unlocking. The ticket column is released too, since CheckPriorCheckOutBill() makes it read-only.
void TCashCheckOutCommands::UnlockWindow() {
  FLocked = false;
  FHost.SetControlEnabled(QStringLiteral("pnlClientMsg"), true);
  FHost.SetControlEnabled(QStringLiteral("lblDestine"), true);
  FHost.SetControlEnabled(QStringLiteral("bbtnCredit"), HasPopedom(156));
  FHost.SetControlEnabled(QStringLiteral("bbtnJoinCheckOut"), true);
  FHost.SetControlEnabled(QStringLiteral("pgItem"), HasPopedom(33));
  FHost.SetControlEnabled(QStringLiteral("cxgrdDetail"), HasPopedom(33));
  for (const char* name : {"bbtnCheckOut", "bbtnCheckOutByVIPCard", "bbtnCheckoutByBank"})
    FHost.SetControlEnabled(QString::fromLatin1(name), HasPopedom(34));
  FHost.SetControlEnabled(QStringLiteral("bbtnCheckOutOther"), HasPopedom(80));
  FHost.SetTicketColumnReadOnly(false);
}

void TCashCheckOutCommands::ClearPriorFilters() {
  ClearFilter(FBill.cdsReceive);
  ClearFilter(FBill.cdsConsume);
}

// True means that the checkout may go on. On false the panel is shown, the window is locked and
// FIsDisposeExpenseCard is set, which later sends the panel's button to ExpenseCardToCheckOut().
// The flag is reset first so that an earlier bill's finding does not linger.
bool TCashCheckOutCommands::CheckExpenseCardBill() {
  State().FIsDisposeExpenseCard = false;
  if (!ShopParameter.IsUseRURMode) return true;
  const QString card = Str(FBill.cdsReceive, "F_ExpenseCardID");
  if (card.isEmpty()) return true;
  TExpenseCardRuleClient client;
  // The client is asked last, after the mode and an empty card number have been ruled out.
  if (!client.CheckIsExpenseCardByCardId(card)) return true;
  FHost.ShowPriorPanel(true, ExpenseCardText);
  LockWindow();
  State().FIsDisposeExpenseCard = true;
  return false;
}

bool TCashCheckOutCommands::CheckPriorCheckOutBill() {
  TClientDataSet* receive = FBill.cdsReceive;
  if (!receive->Active()) return true;
  // The filter does the search itself: if no receive with a prior checkout is left, it is removed
  // and the checkout goes on. If one is left, both filters stay on, so the grid shows the prior
  // lines alone until ClearPriorFilters() runs.
  SetFilterOn(receive, QStringLiteral("F_PRIORCHECKOUTID is not null"));
  if (receive->IsEmpty()) {
    ClearFilter(receive);
    return true;
  }
  if (FBill.cdsConsume->Active()) SetFilterOn(FBill.cdsConsume, QStringLiteral("F_ISPRIOR = 1"));
  FHost.ShowPriorPanel(true, PriorText);
  LockWindow();
  FHost.SetTicketColumnReadOnly(true);
  return false;
}

void TCashCheckOutCommands::CloseOrClear() {
  if (State().cbCloseAfterSave) {
    FHost.CloseWindow();
  } else {
    FHost.SetReceiveID(QString());
    FHost.ResetGoodsInput();
  }
}

void TCashCheckOutCommands::bbtnPriorToCheckoutClick() {
  if (ShopParameter.IsUseRURMode) {
    FHost.SetPrintExpenseCardVisible(true);
    // The flag counts only in this mode; otherwise the bill goes the way of a prior checkout.
    if (State().FIsDisposeExpenseCard) {
      ExpenseCardToCheckOut();
      return;
    }
  } else {
    FHost.SetPrintExpenseCardVisible(false);
  }
  PriorToCheckOut();
}

void TCashCheckOutCommands::ExpenseCardToCheckOut() {
  TCashFormState& s = State();
  // A page count of 0 or less falls back to 2 copies, while an entered 3 stays 3.
  const int copies = s.edtPrintPages > 0 ? s.edtPrintPages : 2;
  // If this fails, the panel and the lock stay, so the cashier can try again or cancel.
  if (!FBill.Cash().HandleExpenseCardToCheckout(!s.FReceiveID.isEmpty(), s.FIsCheckOut, s.FIsSave,
                                                  !s.chkIsRoomCheckout, FHost.IsPrintExpenseCardChecked(), copies))
    return;
  FHost.ShowPriorPanel(false, PriorText);
  FLocked = false;
  TWexoBackgroundWorker::Schedule(1005);
  FHost.RefreshReceiveBrowse();
  CloseOrClear();
}

void TCashCheckOutCommands::PriorToCheckOut() {
  TCashFormState& s = State();
  if (!FBill.Cash().HandlePriorToCheckout(!s.FReceiveID.isEmpty(), s.FIsCheckOut, s.FIsSave, !s.chkIsRoomCheckout))
    return;
  TWexoBackgroundWorker::Schedule(1005);
  FHost.RefreshReceiveBrowse();
  // A split ID names the bill to go on with. The window is unlocked and the filters are cleared
  // before that bill is loaded, or it would be shown through the prior bill's filters.
  if (!s.FSplitReceiveID.isEmpty()) {
    FHost.ShowPriorPanel(false, PriorText);
    UnlockWindow();
    ClearPriorFilters();
    // The copy keeps the ID steady while SetReceiveID() runs; the state's field is emptied only
    // afterwards.
    const QString split = s.FSplitReceiveID;
    FHost.SetReceiveID(split);
    s.FSplitReceiveID.clear();
    if (s.cbCheckOutGoOn) {
      // The pending checkout is taken out of the state before the click. The click can run into
      // the pre-checks and come back here, and a flag still set would start the same checkout
      // again.
      const QString payType = s.cbCheckOutGoOnCaption;
      s.cbCheckOutGoOn = false;
      s.cbCheckOutGoOnCaption.clear();
      ClickCheckOutOfType(payType);
    }
    return;
  }
  FHost.ShowPriorPanel(false, PriorText);
  FLocked = false;
  CloseOrClear();
}

// Besides unlocking, this drops the checkout waiting to go on, so a later prior checkout does not
// start it unexpectedly.
void TCashCheckOutCommands::bbtnCancelClick() {
  FHost.ShowPriorPanel(false, PriorText);
  UnlockWindow();
  ClearPriorFilters();
  State().cbCheckOutGoOn = false;
  State().cbCheckOutGoOnCaption.clear();
}

// ---- bills ----

void TCashCheckOutCommands::AddToCheckOut(int aType, const QString& aValue, bool aIsElectronHandBrand) {
  // Opens the merge form for a room (type 1), a hand brand (type 0) or types 2 and 3. A given room
  // or hand brand is noted in the state and ends a pending checkout request from the room. A bill
  // that was never saved is dropped first.
  TCashFormState& s = State();
  if (aType == 1 && !aValue.isEmpty()) {
    s.FaRoomId = aValue;
    s.FAwokeCheckout.IsAwokeCheckout = false;
  } else if (aType == 0 && !aValue.isEmpty()) {
    s.FaHandBrandId = aValue;
    s.FAwokeCheckout.IsAwokeCheckout = false;
  }
  TClientDataSet* receive = FBill.cdsReceive;
  TClientDataSet* consume = FBill.cdsConsume;
  TClientDataSet* workers = FBill.cdsConsumeWorker;
  if (!receive->Active()) FHost.SetReceiveID(QString());
  if (HasRow(receive) && receive->UpdateStatus() == usInserted) {
    // The new bill never reached the server: it goes without a trace.
    const QString id = Str(receive, "F_ID");
    if (workers->Active()) {
      ClearFilter(workers);
      // Delete() moves on to the following row by itself, so Next() is called only for rows that
      // stay; calling it in both cases would skip a row after each deletion.
      for (workers->First(); !workers->Eof();)
        if (Str(workers, "F_RECEIVEID") == id)
          workers->Delete();
        else
          workers->Next();
      // Merging the log makes the deletions the new baseline; otherwise they would count as
      // changes still to be sent.
      workers->MergeChangeLog();
    }
    if (consume->Active()) {
      for (consume->First(); !consume->Eof();)
        if (Str(consume, "F_RECEIVEID") == id)
          consume->Delete();
        else
          consume->Next();
      consume->MergeChangeLog();
    }
    receive->Delete();
    receive->MergeChangeLog();
  }
  // A window restricted to hand brands needs right 176 to choose freely. Without it kind stays -1,
  // and the value is passed on only for an electronic hand brand: type 1 with a room number
  // reaches the merge form as -1 and an empty value.
  const bool mayChoose = !s.FIsCheckOutByHandbrand || HasPopedom(176);
  int kind = -1;
  if (mayChoose) {
    if (aType < 0 || aType > 3) return;
    kind = aType;
  }
  QString value;
  bool useHandBrand = false;
  if (mayChoose || aIsElectronHandBrand) {
    value = aValue;
    if (aIsElectronHandBrand) {
      useHandBrand = true;
      s.FIsUseHandBrand = true;
    }
  }
  // The order number is emptied before the client screen gets its address, so the screen does not
  // start with the number of an earlier payment.
  if (ShopParameter.IsClientCashWeChatCode && HasRow(consume) && ClientCashScreen()) {
    FBill.Assist().CreateQRCode();
    State().FPayOrderID.clear();
    if (TClientCashScreen* screen = ClientCashScreen()) screen->HandPayOrderID(&State().FPayOrderID);
  }
  FHost.ShowMergeForm(kind, value, useHandBrand);
  FHost.RefreshCommandState();
  // If exactly one receive is open after merging, it stays on screen; otherwise the window is
  // emptied, unless it is set to close after saving.
  if (OneReceive(FBill)) {
    FHost.ResetGoodsInput();
    return;
  }
  if (!s.cbCloseAfterSave) FHost.SetReceiveID(QString());
  FHost.ResetGoodsInput();
}

void TCashCheckOutCommands::bbtnJoinCheckOutClick() {
  TClientDataSet* receive = FBill.cdsReceive;
  TClientDataSet* consume = FBill.cdsConsume;
  // A bill without lines is not worth saving: its receive row is dropped locally. A bill with
  // lines must be saved before the merge form opens, and a failed save ends the command.
  if (!HasRow(consume)) {
    if (HasRow(receive)) {
      receive->Delete();
      receive->MergeChangeLog();
    }
  } else {
    if (!FHost.RunSaveReceiveAndConsume()) return;
    FHost.SetReceiveID(Str(receive, "F_ID"));
  }
  FHost.ShowMergeForm(-1, QString(), false);
  if (!OneReceive(FBill) && !State().cbCloseAfterSave) FHost.SetReceiveID(QString());
  if (!HasRow(receive)) FHost.SetReceiveID(QString());
  FHost.ResetGoodsInput();
}

void TCashCheckOutCommands::bbtnSaveClick() {
  TCashFormState& s = State();
  TClientDataSet* receive = FBill.cdsReceive;
  TCalcBracket bracket(FBill);
  // A bill already checked out takes a shorter way: it is saved as it stands, without the
  // recalculation, stop records, surcharges and room board steps that follow for an open bill.
  if (!Str(receive, "F_CHECKOUTID").isEmpty() || s.FIsCheckOut) {
    if (!FBill.Cash().SaveConsume(!s.FReceiveID.isEmpty(), s.FIsCheckOut, s.FIsSave)) {
      // The bill stays as edited, so that it can be saved again.
      FHost.ResetGoodsInput();
      return;
    }
    FHost.RefreshReceiveBrowse();
    FHost.SetReceiveID(QString());
    if (s.cbCloseAfterSave)
      FHost.CloseWindow();
    else
      FHost.ResetGoodsInput();
    return;
  }
  FBill.Calc().CalcRoomCharge(QString());
  FBill.Calc().CalcConsumeRebate(QStringLiteral("-1"));
  FBill.Calc().CalcConsumeSumPrice(QStringLiteral("-1"), false);
  s.FIsSave = true;
  if (!FHost.RunSaveReceiveAndConsume()) {
    FHost.ResetGoodsInput();
    return;
  }
  // Kept now because SetReceiveID() below can replace the bill, while the surcharge call and the
  // reload for printing still need its ID.
  const QString receiveID = Str(receive, "F_ID");
  bool stopSaved = true;
  if (TClientDataSet* stop = FHost.ConsumeStop(); stop && stop->Active()) {
    // A row still being edited is not part of the delta; posting it first keeps the last stop
    // entry from being left out.
    if (stop->State() == dsEdit || stop->State() == dsInsert) stop->Post();
    if (stop->ChangeCount() > 0) {
      int errors = 0;
      QString message;
      // Taken once, so that the save and the check after a lost answer look at the same records.
      const Variant delta = stop->Delta();
      try {
        // A lost answer over stored stop records goes on as stored.
        LostAnswer::Save([&] { TConsumeRuleClient().SaveConsume(delta, errors, message); },
                         [&] { return ConsumeDeltasHeld(delta, Variant::Null()); });
      } catch (const std::exception& e) {
        // An exception may arrive with the count still at 0, which would pass for success, so 0
        // becomes 1; a count of 5 stays 5.
        errors = errors == 0 ? 1 : errors;
        message = QString::fromUtf8(e.what());
      }
      // The bill itself is already stored, so a failure here is reported and the command goes on.
      // The stop changes are merged only on success, and the worker queue and surcharge steps are
      // left out after a failure.
      if (errors != 0) {
        stopSaved = false;
        Info(QStringLiteral(u"项目结束停钟保存失败:[") + QString::number(errors) + QStringLiteral("]") + message);
      } else {
        stop->MergeChangeLog();
      }
    }
  }
  if (stopSaved) {
    if (ShopParameter.IsUseWorkerQueue) TWexoBackgroundWorker::Schedule(1000);
    try {
      TConsumeRuleClient client;
      client.AsyncNotifyGenerateSurcharge(QStringLiteral("T_RECEIVE"), receiveID);
    } catch (const std::exception&) {
      // The bill is saved; the surcharges follow with the next save.
    }
  }
  if (ShopParameter.IsUseRURMode || ShopParameter.IsUseRoomStateWithFilter) {
    // The window is hidden before the board is refreshed, as it closes a few steps later anyway.
    if (FHost.IsRoomBoardOpen(true)) {
      if (s.cbCloseAfterSave) FHost.HideWindow();
      TWexoBackgroundWorker::Schedule(1005);
    }
  } else {
    TWexoBackgroundWorker::GetJsonRoomData();
    if (FHost.IsRoomBoardOpen(false)) {
      if (s.cbCloseAfterSave) FHost.HideWindow();
      FHost.ReloadRoomBoard();
    }
  }
  if (s.cbCloseAfterSave) {
    FHost.CloseWindow();
  } else {
    // When printing started the save, the stored bill is loaded again so that there is something
    // to print; otherwise the window is emptied for the next bill.
    FHost.SetReceiveID(s.FIsPrintToSave ? receiveID : QString());
  }
  FHost.ResetGoodsInput();
}

void TCashCheckOutCommands::bbtnPrintClick() {
  TCashFormState& s = State();
  // Sets FIsPrintToSave for the length of this command and resets it on every return.
  // bbtnSaveClick() reads it to keep the bill open after saving.
  struct TPrintFlag {
    bool& Flag;
    explicit TPrintFlag(bool& aFlag) : Flag(aFlag) { Flag = true; }
    ~TPrintFlag() { Flag = false; }
  } flag(s.FIsPrintToSave);
  if (!HasPopedom(89)) return;
  TCdsDSSM* m = CdsDSSM;
  // Both calculations work on the bill's lines and can change them, so unsaved changes are looked
  // for only afterwards.
  FBill.Calc().CalHandBrandLeast_Plus(FBill.cdsReceive, m->cdsVGoods(), FBill.cdsConsume, m->cdsHandBrand(),
                                            m->cdsHandBrandType(), FBill.cdsBathAmount, QString());
  TCashCalcBehavior::CalOverNight_Plus(FBill.cdsConsume, FBill.cdsReceive, m->cdsVGoods(), FBill.cdsOverNightAmount);
  if (FBill.cdsConsume->Active() && FBill.cdsConsume->ChangeCount() > 0) {
    if (!Ask(QStringLiteral(u"有数据未保存,不允许打印,现在保存吗？"))) return;
    // With cbCloseAfterSave on, the save would close the window before the bill is printed.
    const bool closeAfterSave = s.cbCloseAfterSave, inputWorker = s.cbInputWorker;
    s.cbCloseAfterSave = false;
    s.cbInputWorker = false;
    // The save returns no result; whether it worked is read from the changes left in cdsConsume.
    bbtnSaveClick();
    if (FBill.cdsConsume->Active() && FBill.cdsConsume->ChangeCount() > 0) return;
    s.cbCloseAfterSave = closeAfterSave;
    s.cbInputWorker = inputWorker;
  }
  // A page count of 0 or less prints 1 copy here, unlike the 2 of ExpenseCardToCheckOut().
  FBill.Print().PrintCheckOut(true, QString(), QString(), QStringLiteral(u"其他"),
                                    s.edtPrintPages > 0 ? s.edtPrintPages : 1, s.FSplitReceiveID);
  FHost.ResetGoodsInput();
  const QString id = Str(FBill.cdsReceive, "F_ID");
  if (!id.isEmpty()) FHost.SetReceiveID(id);
}

void TCashCheckOutCommands::bbtnReadCardClick() {
  // The first check that fails has already locked the window and shown its panel, so the second is
  // not run after it.
  if (!CheckExpenseCardBill() || !CheckPriorCheckOutBill()) return;
  // Must be set before the card is read: ApplyMember() copies it into F_CashType of the receives.
  State().aCashType = 1;
  InputClient(false, false, 1, true);
  FHost.ResetGoodsInput();
  // Runs whatever InputClient() returned, because a cancelled read can also change the bill's
  // member. Rebates are calculated before the sums, as in bbtnSaveClick().
  FBill.Calc().CalcConsumeRebate(QStringLiteral("-1"));
  FBill.Calc().CalcConsumeSumPrice(QStringLiteral("-1"), false);
}

// ---- other commands ----

void TCashCheckOutCommands::bbtnLoadClick() {
  FHost.ShowInputReceiveForm(2);
  FHost.ResetGoodsInput();
}

void TCashCheckOutCommands::bbtnChangeClick() {
  FHost.ShowInputReceiveForm(3);
  FHost.ResetGoodsInput();
}

void TCashCheckOutCommands::btnReceivePrepayClick() {
  if (!OneReceive(FBill)) return;
  const QString id = Str(FBill.cdsReceive, "F_ID");
  // An ID containing 新增 marks a bill that is new, so no prepayment is taken for it.
  if (id.contains(u"新增")) return;
  State().FCurReceiveID = id;
  FHost.ShowPrePayForm(id);
}

void TCashCheckOutCommands::bbtnClientEditClick() {
  QString message;
  // Unlike the commands below, this check supplies its own text for the refusal.
  if (!CheckPopedom(UserPopedom, 7, message)) {
    Info(message);
    return;
  }
  // The member windows are a service that may be absent; the pointer is then null and nothing
  // opens.
  if (const TCashierMemberWindows* windows = ServiceOrNotice<TCashierMemberWindows>()) windows->Edit();
}

void TCashCheckOutCommands::bbtnClientFindClick() {
  if (!HasPopedom(6)) {
    Info(NoRight);
    return;
  }
  if (const TCashierMemberWindows* windows = ServiceOrNotice<TCashierMemberWindows>()) windows->Find();
}

void TCashCheckOutCommands::bbtnMemberAmplyClick() {
  if (!HasPopedom(6)) {
    Info(NoRight);
    return;
  }
  if (const TCashierMemberWindows* windows = ServiceOrNotice<TCashierMemberWindows>()) windows->Overview();
}

void TCashCheckOutCommands::bbtnRoomStateClick() {
  if (!HasPopedom(27)) {
    Info(NoRight);
    return;
  }
  FHost.ShowRoomStateBoard();
}

void TCashCheckOutCommands::bbtnReceiveBrowseClick() {
  if (!HasPopedom(3)) {
    Info(NoRight);
    return;
  }
  FHost.ShowReceiveBrowse();
}

void TCashCheckOutCommands::bbtnReturnClick() { FHost.CloseWindow(); }
