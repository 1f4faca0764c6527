/*
 * Drives the member card dialog of a bill: it finds the member, decides whether the card may be
 * used, splits the amount due over card, cash, bank and other pay types, and builds the pay rows.
 * Text ids go through edtIDExit for lookup and admission, while ReadICCard handles cards read with
 * their content. Both work on FBill.cdsClient, where the money methods keep their work fields;
 * FIsClientReLoad tells CalcRealCanCostMoney when to work these out afresh. A change of tickets,
 * member or price flags needs the bill recalculated before the split is shown. bbtnOKClick ends
 * the dialog once CheckClient has passed.
 */
#include "checkout/read_card_rules.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <cmath>

#include "cards/card_content.h"
#include "cards/icard_logic.h"
#include "cards/icard_reader.h"
#include "cards/verification_word.h"
#include "cards/card_change.h"
#include "checkout/bill_session.h"
#include "checkout/card_dialog_stored_value.h"
#include "checkout/cashier_common.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/checkout_rows.h"
#include "checkout/cloud_members.h"
#include "checkout/client_cash_screen.h"
#include "checkout/input_check_out_rules.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/camera_record.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/sync_card_balance_dialog.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "members/verify_code.h"
#include "online/quorna_client.h"
#include "platform/client_data_set.h"
#include "platform/data_packet.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_type_rule_client.h"
#include "proxies/members/arrearage_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "rights/temp_accredit.h"
#include "serverlink/cds_dssm.h"

using checkout::HasRow;
using checkout::Int;
using checkout::Money;
using checkout::Str;

const QString TReadCardRules::NoCardText = QStringLiteral(u"对不起！请先刷卡！");
const QString TReadCardRules::NoMemberText = QStringLiteral(u"您输入的会员不存在，请检查后再试！");
const QString TReadCardRules::PaidWrongText = QStringLiteral(u"客户支付的金额不正确，不能结账!");

namespace readcard {

inline QString Q(const char16_t* s) { return QString::fromUtf16(s); }
// Used as the spendable balance when FIsCredit is set, so that a due of 500 is compared with this
// amount and not with what the card holds.
const Currency CreditSpendable = Currency(9999999);

Currency Abs(Currency a) { return a < Currency() ? Currency() - a : a; }
Currency Min(Currency a, Currency b) { return a < b ? a : b; }

// Upper case of the ASCII letters only.
QString UpperAscii(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return r;
}

TClientDataSet* CheckOut(const TBillSession& aBill) { return aBill.cdsCheckOut; }

// The member row and the finger check hold enciphered passwords, the edit a plain one. Both
// directions must use the same key, because CheckClient compares the enciphered texts.
QString Decipher(const QString& aStored) { return TWexoSystem::ZarnDecry(aStored, SettingsKey()); }
QString Encipher(const QString& aPlain) { return TWexoSystem::ZarnEncry(aPlain, SettingsKey()); }

bool BillHasLines(const TBillSession& aBill) { return aBill.cdsConsume->Active() && aBill.cdsConsume->RecordCount() > 0; }

// The checkout's amount to collect, 0 without a bill.
Currency BillGathering(const TBillSession& aBill) {
  // Needs a checkout row as well as lines: a row that still shows 80 while the bill has no lines
  // counts as 0.
  return HasRow(CheckOut(aBill)) && BillHasLines(aBill) ? Money(CheckOut(aBill), QStringLiteral("F_GATHERING")) : Currency();
}
// The rebate is left out on purpose of the sum: a consumption of 200 with 50 earnest and 20 in
// tickets gives 130, whatever F_REBATEMONEY says.
Currency BillWithoutRebate(const TBillSession& aBill) {
  TClientDataSet* c = CheckOut(aBill);
  return Money(c, QStringLiteral("F_CONSUME")) - Money(c, QStringLiteral("F_EARNEST")) - Money(c, QStringLiteral("F_TICKET"));
}

// The work fields the dialog writes into the member row: present whatever
// the server's packet holds.
const char* const WorkFields[] = {"F_SUPPLEMENTARREARAGEMONEY", "F_REALLIMITMONEY", "F_REALCANCOSTMONEY",
                                  "F_CONSUMECARDMONEY"};
const char* const WorkFlags[] = {"F_IsGrantCheckOutNoRebate", "F_IsGrantCheckOutClientPrice"};

// Adds the missing work fields to the parsed packet before the set is loaded. Fields that the
// packet already has keep their place and values, so running it twice changes nothing more.
void SetMemberPacket(TClientDataSet* client, const Variant& aData) {
  TDataPacket p = TDataPacket::Parse(aData.toBytes());
  auto add = [&](const char* name, TFieldType type) {
    const QString n = QString::fromLatin1(name);
    if (p.FieldIndex(n) >= 0) return;
    TPacketField f;
    f.Name = n;
    f.DataType = type;
    p.Fields.push_back(f);
    for (TPacketRow& row : p.Rows) {
      if (row.State == TPacketRowState::Deleted) continue;
      // One value is appended for each added field, which keeps the row's values in step with the
      // field list.
      row.Values.push_back(type == ftInteger ? Variant(0) : Variant(Currency()));
      // The original image gets the same value, so the added field does not differ from it and
      // does not look like an edit.
      if (!row.Original.empty()) row.Original.push_back(row.Values.back());
    }
  };
  for (const char* f : WorkFields) add(f, ftCurrency);
  for (const char* f : WorkFlags) add(f, ftInteger);
  client->Close();
  client->SetDataPacket(p.ToJson());
}

QString Money2(Currency c) { return c.toString(); }

}  // namespace readcard


TReadCardRules::TReadCardRules(TBillSession& aBill) : FBill(aBill), FCVCode(std::make_unique<TCVCode>()) {}
// Defaulted in this file, where the included headers make TCVCode a complete type, as unique_ptr
// needs to delete it.
TReadCardRules::~TReadCardRules() = default;

qint64 TReadCardRules::Now() const {
  // Tick, when set, replaces the clock for all swipe timing.
  if (Tick) return Tick();
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  // The added 1 keeps the result above 0, because a KeydownDatetime of 0 means that no key has
  // been noted yet.
  return clock.elapsed() + 1;
}

Currency TReadCardRules::Amount(const QString& aText) const {
  bool ok = false;
  const double v = aText.trimmed().toDouble(&ok);
  return ok ? Currency::fromDouble(v) : Currency();
}

void TReadCardRules::SetAmount(QString& oEdit, Currency aValue) { oEdit = aValue.toString(); }

// Needs the system-wide switch and a member who may use gift money here; LoadClientFrom sets the
// second part from the member's shop.
bool TReadCardRules::GiftMoneyInUse() const { return SystemParameter.EnableClientPresentMoney && !TmpPresentMoneyDisabled; }

// ---- creation ----------------------------------------------------------

void TReadCardRules::FormCreate() {
  TmpPresentMoneyDisabled = false;
  FIsShouQuanOK = false;
  bbtnSupplementEnabled = HasPopedom(9);
  // The checkout time and shop of the bill.
  TClientDataSet* co = readcard::CheckOut(FBill);
  // The time and the shop can be changed only with their own rights, 276 and 23, and only where
  // the bill has a checkout row.
  CheckoutTimeEnabled = HasRow(co) && HasPopedom(276);
  ShopText = HasRow(co) ? TInputCheckOutRules::TakeCheckoutShop(co) : QString();
  ShopEnabled = !ShopText.isEmpty() && HasPopedom(23);
  IsShowCrediTForm = true;
  // Mode 1 takes the id from the chip card alone and locks the edit; modes 2 and 3 allow both
  // ways; any other value leaves typing only. SetClientID later uses edtIDEnabled to choose
  // between the edit and the reader.
  switch (SystemParameter.IsMoneySaveCard) {
    case 1:
      bbtnReadICardEnabled = bbtnReadICardVisible = true;
      edtIDEnabled = false;
      break;
    case 2:
    case 3:
      edtIDEnabled = true;
      bbtnReadICardEnabled = bbtnReadICardVisible = true;
      break;
    default:
      edtIDEnabled = true;
      bbtnReadICardEnabled = bbtnReadICardVisible = false;
  }
  bbtnChangCardVisible = SystemParameter.IsMoneySaveCard != 1;
  Caption = SystemParameter.DefaultPassWord.isEmpty()
                ? readcard::Q(u"请刷卡  会员默认密码为空")
                : readcard::Q(u"请刷卡  会员默认密码为") + SystemParameter.DefaultPassWord;
  bbtnPriorCheckoutVisible = SystemParameter.IsPriorCheckout;
  LoadOtherPayTypes();
  FIsClientReLoad = false;
  // Without ticket browsing the ticket amount is typed by hand, unless the bill has ticket rows:
  // then the field is locked, as the amount comes from them.
  if (!SystemParameter.IsWithTicketBrowse) {
    dbeTicketWritable = true;
    bbtnTicketVisible = false;
    if (HasRow(FBill.cdsTicketEdit)) dbeTicketEnabled = false;
  }
  // The evaluation starts afresh each time the dialog is created: null when evaluation takes part
  // in the deduction, otherwise the satisfied text. Sets without the column are passed over.
  if (HasRow(co) && co->FindField(QStringLiteral("F_EFFECT"))) {
    checkout::EnsureEdit(co);
    checkout::Set(co, QStringLiteral("F_EFFECT"),
                  ShopParameter.IsEvaluationCombineDeduct ? Variant::Null() : Variant(readcard::Q(u"满意")));
    co->Post();
  }
  grpPresentMoneyVisible = SystemParameter.EnableClientPresentMoney;
  // SMS code settings.
  UseVCode = ShopParameter.UseClientVCode && ShopParameter.AutoClientVCode;
  btnPWDCaption = UseVCode ? readcard::Q(u"验 证 码") : readcard::Q(u"密    码");
  btnSendVCodeVisible = UseVCode;
}

// Has to run after FormCreate, which sets bbtnPriorCheckoutVisible and grpPresentMoneyVisible from
// the parameters and would undo the locks of type 1.
void TReadCardRules::SetShowType(int aShowType) {
  FShowType = aShowType;
  if (aShowType == 1) {
    edtPasswordEnabled = bbtnChangePasswordEnabled = IsCheckOut;
    edtCashEnabled = edtBankEnabled = cbOther1Enabled = false;
    bbtnPriorCheckoutVisible = false;
    dbeTicketEnabled = dbeHandWorkIdEnabled = dbeRemarkEnabled = bbtnTicketEnabled = false;
    grpPresentMoneyVisible = false;
  }
  // On credit no password is typed and the card amount is fixed, but the id can be typed even
  // where mode 1 had locked the edit.
  if (FIsCredit) {
    edtPasswordEnabled = false;
    edtIDEnabled = true;
    edtVIPEnabled = false;
  }
}

void TReadCardRules::FormShow() {
  // Member entry (show type 1) keeps the bill's fields locked.
  bbtnTicketEnabled = FShowType != 1 && HasPopedom(294);
}

void TReadCardRules::bbtnTicketClick() {
  if (const TTicketWindow* window = ServiceOrNotice<TTicketWindow>()) {
    window->Show(FBill);
    ApplyTickets();
  }
  Focus = TFocus::Ticket;
}

void TReadCardRules::ApplyTickets() {
  TClientDataSet* co = readcard::CheckOut(FBill);
  TClientDataSet* tickets = FBill.cdsTicketEdit;
  if (!HasRow(co)) return;
  // A ticket row still being edited is posted first, otherwise its new value would be missing from
  // the sums below.
  checkout::PostIfEditing(tickets);
  checkout::EnsureEdit(co);
  TCashCalcBehavior& calc = FBill.Calc();
  // With the last ticket gone the ticket amount returns to 0 and the rebate shown to 100, so
  // nothing of the earlier tickets stays on the bill.
  if (!HasRow(tickets)) {
    checkout::SetMoney(co, QStringLiteral("F_TICKET"), Currency());
    co->Post();
    calc.CalcConsumeRebate(QStringLiteral("-1"));
    calc.CalcConsumeSumPrice(QStringLiteral("-1"), false);
    calc.CalcCheckOut(true, true);
    edtRebate = QStringLiteral("100");
  } else {
    calc.CalcConsumeRebate(QStringLiteral("-1"));
    calc.CalcConsumeSumPrice(QStringLiteral("-1"), true);
    const TBillTicketSum sum = SumBillTickets(tickets);
    // One discount ticket is the limit. With two, the method ends here, before the ticket sum is
    // written and the split is renewed.
    if (sum.Discounts > 1) {
      cashier::Info(readcard::Q(u"不能使用多个折扣券！"));
      return;
    }
    // The row is put in edit state once more, in case the calculations above have posted it.
    checkout::EnsureEdit(co);
    checkout::SetMoney(co, QStringLiteral("F_TICKET"), sum.Money);
    co->Post();
    edtRebate = sum.Rebate.toString();
    calc.CalcConsumeSumPrice(QStringLiteral("-1"), false);
    calc.CalcCheckOut(true, true);
  }
  if (HasRow(FBill.cdsClient)) {
    // The bill has just been recalculated, so false is enough here. It has to precede
    // InitPayDetail, which caps the card's part by the F_CONSUMECARDMONEY written by this call.
    CalcConsumeCardMoney(false);
    InitPayDetail();
  }
}

void TReadCardRules::dbeTicketExit() {
  TCashCalcBehavior& calc = FBill.Calc();
  // The typed ticket amount is posted first, because the calculations read the checkout row and
  // not the edit.
  checkout::PostIfEditing(readcard::CheckOut(FBill));
  calc.CalcConsumeRebate(QStringLiteral("-1"));
  calc.CalcConsumeSumPrice(QStringLiteral("-1"), true);
  calc.CalcCheckOut(true, true);
  if (HasRow(FBill.cdsClient)) InitPayDetail();
}

void TReadCardRules::LoadOtherPayTypes() {
  OtherPayTypes.clear();
  try {
    TClientDataSet types;
    types.SetData(TCheckOutTypeRuleClient().GetAll());
    for (types.First(); !types.Eof(); types.Next()) {
      if (Int(&types, QStringLiteral("F_IsStop")) != 0 || Int(&types, QStringLiteral("F_IsCheckout")) != 1) continue;
      const QString name = Str(&types, QStringLiteral("F_NAME"));
      // Cash and bank card have their own amount edits, so they are not offered a second time as
      // another pay type.
      if (name == u"现金" || name == u"挂帐" || name == u"银行卡") continue;
      OtherPayTypes << name;
    }
  } catch (const std::exception&) {
    // Without the list only the fixed pay types are offered.
  }
}

// ---- swipe timing ---------------------------------------------------------

void TReadCardRules::edtIDKeyDown(bool aEnter, bool aEmptyOrAllSelected) {
  // Notes the time of the first key only; edtIDExit compares the time since then with
  // ReadCardWaitMillisecond. With a limit of 500, a first key at 1000 and an exit at 1200 is a
  // swipe, an exit at 3000 is typing. Enter does not count on selected text, since it does not
  // replace it.
  if ((edtID.isEmpty() || (aEmptyOrAllSelected && !aEnter)) && KeydownDatetime == 0) KeydownDatetime = Now();
}

void TReadCardRules::edtIDChange() {
  // An emptied edit starts a new entry, so the next key is timed again.
  if (edtID.isEmpty()) KeydownDatetime = 0;
}

// Dated back past the limit: the time measured at the exit is at least the limit plus 10 ms, so
// pasted text counts as typed however fast it is confirmed.
void TReadCardRules::edtIDPaste() { KeydownDatetime = Now() - SystemParameter.ReadCardWaitMillisecond - 10; }

// ---- lookup ------------------------------------------------------------------

bool TReadCardRules::Refuse(const QString& aText, bool aClearID) {
  // A refused member must not stay current, so the set is closed in every case. An empty text
  // refuses without a message, for callers whose check has already shown one. The result is false
  // so that callers can return it directly.
  FBill.cdsClient->Close();
  if (!aText.isEmpty()) cashier::Info(aText);
  if (aClearID) edtID.clear();
  Focus = TFocus::ID;
  return false;
}

// Rebuilds the set from its own data when one of the work fields is absent; a complete or closed
// set is left alone. Needed for rows that did not come through SetMemberPacket, such as the
// cloud's.
void TReadCardRules::EnsureWorkFields() {
  if (!FBill.cdsClient->Active()) return;
  bool all = true;
  for (const char* f : readcard::WorkFields) all = all && FBill.cdsClient->FindField(QString::fromLatin1(f));
  for (const char* f : readcard::WorkFlags) all = all && FBill.cdsClient->FindField(QString::fromLatin1(f));
  if (!all) readcard::SetMemberPacket(FBill.cdsClient, FBill.cdsClient->Data());
}

bool TReadCardRules::LoadClient() { return LoadClientFrom(false); }

bool TReadCardRules::LoadClientOnline() { return LoadClientFrom(true); }

bool TReadCardRules::LoadClientFrom(bool aCloud) {
  lblBuXianVisible = lblInfoVisible = false;
  TClientDataSet* client = FBill.cdsClient;
  // A filter left on the shared set could hide the row about to be loaded.
  client->SetFiltered(false);
  client->SetFilter(QString());
  TClientRuleClient rule;
  // The cloud's rows go into the shop server's member columns.
  auto cloudRows = [](TClientDataSet* ds, const TJsonResult& rows) {
    LoadCloudRows(ds, rows, [] { return TClientRuleClient().GetByID(QString()); });
  };
  auto byID = [&](const QString& id) {
    if (aCloud)
      cloudRows(client, TQuornaClient().GetClientByID(id));
    else
      readcard::SetMemberPacket(FBill.cdsClient, rule.GetByID(id));
  };
  // The exact id is tried first. Without a hit the text is searched as a name or phone; one match
  // is loaded, several open the pick list. The list case also returns false, so callers look at
  // PickListVisible before they move the focus.
  byID(edtID);
  bool foundByID = true;
  if (client->RecordCount() > 0) {
    // Members of other shops need right 111. A direct hit is refused here, while the search below
    // filters such members out.
    if (!HasPopedom(111) && Str(client, QStringLiteral("F_SHOPID")) != CurrentShopID) {
      Refuse(readcard::Q(u"您无权限输入其他店会员，请检查后再试！"), false);
      return false;
    }
  } else {
    // A locked edit means the id came from a card, so an unknown number is not tried as a name or
    // phone.
    if (!edtIDEnabled) return false;
    // The search text travels as a bound parameter only.
    TClientDataSet found;
    if (aCloud)
      cloudRows(&found, TQuornaClient().GetClientFuzzy(edtID));
    else
      found.SetData(rule.GetByNameByPhoneByMoveTelByNameABCOrderByShopId(readcard::UpperAscii(edtID), CurrentShopID));
    if (!HasPopedom(111)) {
      // Applied before the hits are counted; the pick list is given the same filter, so both are
      // limited to this shop.
      found.SetFilter(QStringLiteral("F_SHOPID = ") + checkout::Quoted(CurrentShopID));
      found.SetFiltered(true);
    }
    const int hits = found.RecordCount();
    if (hits == 1) {
      found.First();
      // The search row serves only to give the id; the member is loaded through the same call as a
      // direct hit.
      byID(Str(&found, QStringLiteral("F_ID")));
      foundByID = false;
    } else if (hits >= 2) {
      // One list for every search: the dialog's grid stays on it.
      if (!cdsPick) cdsPick = std::make_unique<TClientDataSet>(QStringLiteral("cdsClient"));
      cdsPick->Close();
      cdsPick->SetFiltered(false);
      cdsPick->SetFilter(QString());
      cdsPick->SetData(found.Data());
      if (!HasPopedom(111)) {
        cdsPick->SetFilter(found.Filter());
        cdsPick->SetFiltered(true);
      }
      // Counts the searches that ended in a list, since PickListVisible alone looks the same for a
      // second list as for the first.
      ++PickSerial;
      // No earlier member may stay current while the cashier is still choosing.
      client->Close();
      PickListVisible = true;
      Focus = TFocus::PickList;
      return false;
    } else {
      Refuse(NoMemberText, false);
      return false;
    }
  }
  EnsureWorkFields();
  const QString word = Str(client, QStringLiteral("F_VerificationWord"));
  // The check value is tested against the member id and the balance together, so a balance that
  // does not fit its F_VerificationWord is not admitted. The test runs only when the shop compels
  // it.
  if (ShopParameter.IsCompelVerificationClinetCanMoney &&
      !CheckVerificationWord(Str(client, QStringLiteral("F_ID")), Money(client, QStringLiteral("F_CANCOSTMONEY")).toString(),
                             word, VerificationKey())) {
    // The cloud tells an empty check value from a wrong one.
    const QString text = !aCloud || !foundByID ? VerificationFailedText()
                         : word.isEmpty()      ? readcard::Q(u"会员余额校验出错,余额校验码为空!")
                                               : readcard::Q(u"会员余额校验未通过,请通知管理员!");
    Refuse(text, false);
    if (PickListVisible) Focus = TFocus::PickList;
    if (aCloud && !IsShowing) Focus = TFocus::None;
    ShowMemberPhoto(QString());
    return false;
  }
  // Makes the next CalcRealCanCostMoney work out the spendable amount for this member; the stored
  // work fields would otherwise be taken as current.
  FIsClientReLoad = true;
  FIsGrantCheckOutNoRebate = false;
  // The cloud keeps no photos.
  const TField* photo = aCloud ? nullptr : client->FindField(QStringLiteral("F_PHOTOPATH"));
  ShowMemberPhoto(photo ? PhotoFileIn(LocalPhotoFolder(), photo->AsString()) : QString());
  if (SystemParameter.EnableClientPresentMoney && ShopParameter.IsClientPresentMoneyOnlyUsedCurShop) {
    // Under this parameter gift money is tied to the member's own shop: a member of another shop
    // gets the group disabled, and GiftMoneyInUse then returns false.
    TmpPresentMoneyDisabled = Str(client, QStringLiteral("F_SHOPID")) != CurrentShopID;
    grpPresentMoneyEnabled = !TmpPresentMoneyDisabled;
  }
  return true;
}

void TReadCardRules::ShowMemberPhoto(const QString& aFile) {
  PhotoFile = aFile;
  // Raised even when the path is unchanged, so setting the same photo again can still be noticed.
  ++PhotoSerial;
}

bool TReadCardRules::LoadMember() {
  return ShopParameter.EnableOnlineMemberService ? LoadClientOnline() : LoadClient();
}

Currency TReadCardRules::NotCostMoney(const QString& aClientID) {
  return ShopParameter.EnableOnlineMemberService ? TQuornaClient().GetClientNotCostMoney(aClientID)
                                                 : TArrearageRuleClient().GetNotCostMoneyByClientID(aClientID);
}

bool TReadCardRules::Authorised(int aWorkerRight, const QString& aSummary) {
  return IsSuccessfulDelegating(aWorkerRight, readcard::Q(u"刷卡"), aSummary, false);
}

// Decides whether the loaded member was swiped or typed, and asks for a right in the second case.
// aTick is the time taken before the lookup.
bool TReadCardRules::HandEntryAllowed(qint64 aTick) {
  TClientDataSet* client = FBill.cdsClient;
  const QString entry = readcard::UpperAscii(edtID);
  // A text that is neither the card id nor the internal id was found by name or phone. The key
  // time is dated back so that it counts as typed, even when entered within the swipe limit.
  if (readcard::UpperAscii(Str(client, QStringLiteral("F_ID"))) != entry &&
      readcard::UpperAscii(Str(client, QStringLiteral("F_INTERNALCARDID"))) != entry)
    KeydownDatetime = aTick - SystemParameter.ReadCardWaitMillisecond - 10;
  // The id matches the content read from a card, or one placed there by EnterConfirmedMember, so
  // no right for typing is needed.
  if (ICardContentItems && !ICardContentItems->isEmpty() && readcard::UpperAscii(ICardContentItems->value(0)) == entry) {
    FIsStrokeCard = true;
    return true;
  }
  // Taken back until this entry has passed; SetClientID reads the flag to let a later entry
  // through without right 68.
  FIsShouQuanOK = false;
  const bool typed = !(SystemParameter.ReadCardWaitMillisecond >= aTick - KeydownDatetime);
  if (typed) {
    FIsStrokeCard = false;
    const bool otherShop = Str(client, QStringLiteral("F_SHOPID")) != ComputerShopID;
    // Typing an id needs right 120 for another shop's card and 68 for an own one; a temporary
    // login with that right is accepted instead.
    const int right = otherShop ? 120 : 68;
    if (!HasPopedom(right) && !IsSuccessfulTempLogin(right, readcard::Q(u"刷卡"), readcard::Q(u"会员卡号:") + edtID, false))
      return Refuse(otherShop ? readcard::Q(u"对不起！你没有手工输入其它店卡号的权限，请刷卡！")
                              : readcard::Q(u"对不起！你没有手工输入卡号的权限，请刷卡！"),
                    true);
  }
  FIsShouQuanOK = true;
  return true;
}

void TReadCardRules::edtIDExit(bool aHasSender, TExitTarget aTarget) {
  TClientDataSet* client = FBill.cdsClient;
  // With finger checks on, leaving the edit with an id other than the loaded one clears the
  // password, so that it is not carried over to the next member and VerifyFinger is asked again.
  if (aHasSender && ShopParameter.IsUseClientFingerPrints &&
      (!client->Active() || Str(client, QStringLiteral("F_ID")) != edtID))
    edtPassword.clear();
  // Moving to one of these controls does not confirm the id, so no lookup is made. SlashCode is
  // absent from the second list below: for a member already loaded, the finger check and
  // recalculation still run.
  const bool skipLoad = aTarget == TExitTarget::Cancel || aTarget == TExitTarget::PickList ||
                        aTarget == TExitTarget::ReadICard || aTarget == TExitTarget::TicketButton ||
                        aTarget == TExitTarget::CodeChoice || aTarget == TExitTarget::SlashCode;
  if (!FIsCredit && aTarget == TExitTarget::OptionBox) return;
  if (aTarget == TExitTarget::OptionField && edtID.isEmpty()) return;
  // Run at once as a lambda, so that its many returns end just the lookup and admission; the key
  // time below is reset after each of them.
  [&] {
    if (skipLoad) return;
    // Set before the lookup, so that a refusal further down can move the focus back to the id.
    if (!edtID.isEmpty() && IsShowing && SystemParameter.IsMoneySaveCard == 3)
      Focus = edtPasswordEnabled ? TFocus::Password : TFocus::OK;
    if (edtID.isEmpty()) {
      if (!ShopParameter.IsUseWeiXinPay) {
        cashier::Info(NoCardText);
        Focus = TFocus::ID;
      }
      return;
    }
    // Kept for the comparison after admission, where a changed member ends the chip card's read
    // state.
    const QString oldID = client->Active() ? Str(client, QStringLiteral("F_ID")) : QString();
    // Taken before the lookup, because the server's answer time must not count as typing time: a
    // card swiped in 100 ms stays a swipe even if the lookup takes two seconds.
    const qint64 b = Now();
    if (!LoadMember()) {
      // An open pick list keeps the focus; only a plain failure sends it back to the id.
      if (!PickListVisible) Focus = TFocus::ID;
      client->Close();
      FIsStrokeCard = false;
      return;
    }
    // Admission.
    if (ICardContentItems && readcard::UpperAscii(edtID) == readcard::UpperAscii(ICardContentItems->value(0)))
      FIsStrokeCard = true;
    else
      FIsStrokeCard = SystemParameter.ReadCardWaitMillisecond >= b - KeydownDatetime;
    const QString card = Str(client, QStringLiteral("F_ID"));
    const QString receiveID = Str(FBill.cdsReceive, QStringLiteral("F_ID"));
    // Counts whole days since the last visit: 30.5 days count as 30, which with a limit of 30
    // already asks for authorisation 8. A member without a last date counts 0 days and passes, and
    // a limit below 1 turns the rule off.
    auto absence = [&]() {
      const int limit = ShopParameter.ClientNotComeDayForAuthorized;
      const QString last = Str(client, QStringLiteral("F_LASTDATE"));
      int days = 0;
      if (!last.isEmpty())
        days = int(std::floor(TDateTime::Now().value() - checkout::When(client, QStringLiteral("F_LASTDATE")).value()));
      if (limit >= 1 && days >= limit &&
          !Authorised(8, readcard::Q(u"接待单[") + receiveID + readcard::Q(u"]会员卡号:") + card + readcard::Q(u" 超过") + QString::number(days) +
                             readcard::Q(u"天未来消费")))
        return Refuse(readcard::Q(u"对不起！你没有直接结账的权限，请刷卡！"), true);
      return true;
    };
    // With this parameter each entry needs authorisation 6, after the daily count and before the
    // absence rule, and HandEntryAllowed is not asked. Without it the absence rule comes first,
    // then the count, then the rule for typed ids, which credit entries skip.
    if (ShopParameter.IsUseAuthorizedCheckoutByTime) {
      if (!CheckClientUseCount(card)) return;
      if (!Authorised(6, readcard::Q(u"接待单[") + receiveID + readcard::Q(u"]会员卡号:") + card)) {
        Refuse(readcard::Q(u"对不起！你没有直接结账的权限，请刷卡！"), true);
        return;
      }
      if (ShopParameter.ClientNotComeDayForAuthorized >= 1 && !absence()) return;
    } else {
      if (!absence()) return;
      if (!CheckClientUseCount(card)) return;
      if (!FIsCredit && !HandEntryAllowed(b)) return;
    }
    // Entered.
    edtID = Str(client, QStringLiteral("F_ID"));
    // Comes after admission, so that a refused card opens no settlement window.
    AskCreditAndArrearage();
    // A settlement may have loaded the member again, so the set is tested once more before its
    // shop is read.
    if (!client->Active() || !CheckOtherShopCard(Str(client, QStringLiteral("F_SHOPID")))) {
      Refuse(QString(), true);
      return;
    }
    if (TClientCashScreen* screen = ClientCashScreen(); screen && IsCheckOut)
      screen->ShowAndHide(QStringLiteral(u"请您输入密码"));
    // The read state belongs to the member whose card was read and ends when another one is
    // entered.
    if (oldID != Str(client, QStringLiteral("F_ID"))) IsReadICCard = false;
    if (!FIsCredit) InitPayDetail();
    if (ShopParameter.UseClientVCode && ShopParameter.AutoClientVCode) btnSendVCodeClick();
  }();
  // Reset whatever the outcome was, or the next entry would be timed from this one's first key.
  KeydownDatetime = 0;
  if (aTarget != TExitTarget::Cancel && aTarget != TExitTarget::PickList && aTarget != TExitTarget::ReadICard &&
      aTarget != TExitTarget::TicketButton && aTarget != TExitTarget::CodeChoice && IsCheckOut &&
      IsCheckOutRequestPassWord) {
    // The finger is asked for when no password has been typed; spaces alone count as none.
    if (aHasSender && ShopParameter.IsUseClientFingerPrints && edtPassword.trimmed().isEmpty()) {
      if (!client->Active()) return;
      VerifyFinger();
    }
    if (!HasRow(client)) return;
    if (HasRow(readcard::CheckOut(FBill))) {
      // The member may make the room free: the sums and the amount due
      // follow before the split is shown.
      FBill.Calc().CalcRoomCharge(Str(client, QStringLiteral("F_ID")));
      Recalculate();
    }
    // The split is made again because the room charge may have changed the amount due since the
    // first one.
    if (!FIsCredit) InitPayDetail();
  }
}

void TReadCardRules::VerifyFinger() {
  TClientDataSet* client = FBill.cdsClient;
  if (!HasRow(client)) return;
  const QString id = Str(client, QStringLiteral("F_ID")).trimmed();
  const TMemberFingerCheck* check = ServiceOrNotice<TMemberFingerCheck>();
  if (!check || !check->Verify) return;
  QString password;
  const int result = check->Verify(id, password);
  if (result == TMemberFingerCheck::NoFinger) return;  // the password is typed
  // Locked before the result is looked at: apart from a result of 1, which fills the password, and
  // a 3 with right 291, the outcomes leave the password neither filled nor open to typing.
  edtPasswordEnabled = false;
  if (result == 1) {
    // The check returns the password enciphered; it is deciphered because bbtnOKClick enciphers
    // the edit's text again.
    edtPassword = readcard::Decipher(password);
  } else if (result == 3) {
    if (HasPopedom(291) || IsSuccessfulTempLogin(291, readcard::Q(u"刷卡"), readcard::Q(u"会员卡号:") + id, false)) {
      edtPasswordEnabled = true;
      Focus = TFocus::Password;
    } else {
      cashier::Info(readcard::Q(u"您没有在启用会员指纹验证时手工输入密码的权限."));
    }
  }
}

void TReadCardRules::SetClientID(const QString& aClientID) {
  FClientID = aClientID;
  TClientDataSet* client = FBill.cdsClient;
  const int cashType = Int(FBill.cdsReceive, QStringLiteral("F_CashType"));
  // A reception whose F_CashType is not 0 skips both right checks; MarkCardConfirmed sets it to 1
  // for members confirmed by other means.
  if (!HasPopedom(120) && HasRow(client) && Str(client, QStringLiteral("F_SHOPID")) != CurrentShopID && cashType == 0) {
    client->Close();
    return;
  }
  // FIsShouQuanOK still holds the last result of HandEntryAllowed, so an entry that was allowed
  // there is not stopped here.
  if (!HasPopedom(68) && cashType == 0 && !FIsShouQuanOK) {
    client->Close();
    return;
  }
  if (edtIDEnabled) {
    edtID = aClientID;
    // The time is set just before the exit, so the entry falls within the swipe limit. Where the
    // edit is locked, the id is not accepted as text and the card is read instead.
    KeydownDatetime = Now();
    edtIDExit(false);
  } else {
    ReadICCard();
  }
}

void TReadCardRules::SetIDAndSave(const QString& aClientID) {
  // KeydownDatetime is left as it is, so an earlier key time still decides between swiped and
  // typed.
  edtID = aClientID;
  edtIDExit(false);
  Focus = edtPasswordEnabled ? TFocus::Password : TFocus::OK;
}

void TReadCardRules::PickListExit(const QString& aClientID) {
  // Cleared first, because edtIDExit returns the focus to the id only while no list is open. The
  // chosen member then passes the same admission as a typed one.
  PickListVisible = false;
  edtID = aClientID;
  edtIDExit(true);
}

// ---- admission rules ------------------------------------------------------

bool TReadCardRules::CheckOtherShopCard(const QString& aShopID) {
  const QString w = ComputerShopID;
  const QString s = aShopID;
  // The rules below concern cards of other shops; without a checkout row there is no bill to apply
  // them to, and the card passes.
  if (s == w) return true;
  if (!HasRow(readcard::CheckOut(FBill))) return true;
  TClientDataSet* client = FBill.cdsClient;
  if (!client->Active()) return false;
  // The message is shown here, which is why callers pass Refuse an empty text.
  auto refuse = [&](const QString& text) {
    AppError(text);
    return false;
  };
  // The card type: one that is not found counts as general.
  TClientDataSet* types = CdsDSSM->cdsVCardType();
  const QString typeID = Str(client, QStringLiteral("F_CARDTYPEID"));
  if (types->Active() && checkout::LocateText(types, QStringLiteral("F_ID"), typeID) &&
      Int(types, QStringLiteral("F_ISGENERAL")) != 1)
    return refuse(s + readcard::Q(u"店的[") + typeID + u'-' + Str(types, QStringLiteral("F_NAME")) + readcard::Q(u"]卡不能在本店使用！"));
  // Closed shop groups keep their cards.
  auto groupOf = [](const QString& shop) {
    TClientDataSet* detail = CdsDSSM->cdsShopGroupDetail();
    if (!detail->Active() || !checkout::LocateText(detail, QStringLiteral("F_SHOPID"), shop)) return QString();
    return Str(detail, QStringLiteral("F_SHOPGROUPAUTOID"));
  };
  // A shop without a group, or whose group is not found, counts as not closed.
  auto closed = [](const QString& group) {
    TClientDataSet* groups = CdsDSSM->cdsShopGroup();
    return !group.isEmpty() && groups->Active() && checkout::LocateText(groups, QStringLiteral("F_AUTOID"), group) &&
           Int(groups, QStringLiteral("F_UNIVERSALLYTYPE")) == 1;
  };
  const QString gw = groupOf(w), gs = groupOf(s);
  // If this shop is in a closed group, the card's shop must be in the same one. If this shop's
  // group is open, the card passes here even when its own group is closed. If this shop has no
  // group, a card from a closed group is refused.
  const bool sameGroup = !gw.isEmpty() ? (!closed(gw) || gs == gw) : !closed(gs);
  if (!sameGroup) return refuse(s + readcard::Q(u"店的卡不能在本店使用！"));
  const bool vip = Str(readcard::CheckOut(FBill), QStringLiteral("F_TYPE")) == cashier::StoredValue;
  // The bill's type decides which permission of the shop is read, the one for stored value or the
  // one for rebates.
  const QString flag = vip ? QStringLiteral("F_CANVIP") : QStringLiteral("F_CANREBATE");
  auto shopFlag = [&](const QString& shop) {
    TClientDataSet* shops = CdsDSSM->cdsShop();
    return shops->Active() && checkout::LocateText(shops, QStringLiteral("F_ID"), shop) && Int(shops, flag) == 1;
  };
  // In a chain both shops must have the permission, otherwise the card's shop alone.
  const bool allowed = SystemParameter.IsChain ? shopFlag(w) && shopFlag(s) : shopFlag(s);
  if (!allowed) return refuse(s + readcard::Q(u"店的") + (vip ? readcard::Q(u"储值卡") : readcard::Q(u"折扣卡")) + readcard::Q(u"不能在本店使用！"));
  return true;
}

// The business day that holds aNow: a day over midnight began yesterday
// while its end time has not come yet.
std::pair<QString, QString> TReadCardRules::BusinessDay(const QDateTime& aNow, const QString& aStart,
                                                        const QString& aEnd) {
  const QDate today = aNow.date();
  const QString fmt = QStringLiteral("yyyy-MM-dd");
  const QTime start = QTime::fromString(aStart, QStringLiteral("HH:mm:ss"));
  const QTime end = QTime::fromString(aEnd, QStringLiteral("HH:mm:ss"));
  QDate from = today, to = today;
  // The times are compared as text, which gives the right order for HH:mm:ss. For 10:00:00 to
  // 02:00:00, a visit on the 5th at 01:30 belongs to the day from the 4th 10:00 to the 5th 02:00;
  // one at 15:00 to the day from the 5th to the 6th.
  if (aStart > aEnd) {
    if (end.isValid() && aNow.time() < end)
      from = today.addDays(-1);
    else
      to = today.addDays(1);
  }
  (void)start;
  return {from.toString(fmt) + u' ' + aStart, to.toString(fmt) + u' ' + aEnd};
}

bool TReadCardRules::CheckClientUseCount(const QString& aCardID) {
  const int limit = ShopParameter.ClientOneDayUseCount;
  // A limit of 0 or less turns the rule off before the server is asked.
  if (limit <= 0) return true;
  const auto [from, to] = BusinessDay(QDateTime::currentDateTime(), SystemParameter.BusinessStartTime,
                                      SystemParameter.BusinessEndTime);
  const int count = ShopParameter.EnableOnlineMemberService ? TQuornaClient().GetClientUseCount(aCardID, from, to)
                                                            : TClientRuleClient().GetClientUseCountByCurDay(aCardID, from, to);
  // The uses already made are compared, so with a limit of 3 the third use passes at a count of 2,
  // and the next one needs right 260 or an authorisation.
  if (count < limit || HasPopedom(260)) return true;
  if (ShopParameter.IsUseAuthorizedCheckoutByTime) {
    if (Authorised(7, readcard::Q(u"接待单[") + Str(FBill.cdsReceive, QStringLiteral("F_ID")) + readcard::Q(u"]会员卡号:") + edtID))
      return true;
    return Refuse(readcard::Q(u"对不起！会员卡当天刷卡次数已超过设定，请授权或换卡！"), true);
  }
  if (IsSuccessfulTempLogin(260, readcard::Q(u"刷卡"), readcard::Q(u"会员卡号:") + aCardID, false)) return true;
  return Refuse(readcard::Q(u"会员卡当天刷卡次数已超过设定,请授权或换卡."), true);
}

void TReadCardRules::AskCreditAndArrearage() {
  // IsShowCrediTForm set to false skips the questions for one call; it is turned on again here, so
  // the next entry asks as usual.
  if (!IsShowCrediTForm) {
    IsShowCrediTForm = true;
    return;
  }
  TClientDataSet* client = FBill.cdsClient;
  const Currency credit = Money(client, QStringLiteral("F_CREDITMONEY"));
  const Currency arrears = Money(client, QStringLiteral("F_ARREARAGEMONEY"));
  const QString id = Str(client, QStringLiteral("F_ID"));
  bool opened = false;
  // Credit and arrears are asked about separately; a member with both can be led through two
  // settlements, one after the other.
  if (credit > Currency() && cashier::Ask(readcard::Q(u"该会员还有挂账【") + credit.toString() + readcard::Q(u"】，是否进行还账处理？"), true)) {
    if (auto* windows = ServiceOrNotice<TCardDialogStoredValue>(); windows && windows->SettleCredit) {
      windows->SettleCredit(id);
      opened = true;
    }
  }
  if (arrears > Currency() &&
      cashier::Ask(readcard::Q(u"该会员还有欠款【") + arrears.toString() + readcard::Q(u"】，是否进行还款处理？"), true)) {
    if (auto* windows = ServiceOrNotice<TCardDialogStoredValue>(); windows && windows->RepayArrears) {
      windows->RepayArrears(id);
      opened = true;
    }
  }
  // The settlement moved the member's credit or arrears: show the member as saved.
  if (opened) readcard::SetMemberPacket(FBill.cdsClient, TClientRuleClient().GetByID(id));
}

// ---- confirmation -----------------------------------------------------------

bool TReadCardRules::CheckClient(const QString& aEncipheredPassword, QString& oMessage) {
  // A false result with an empty message means that the cashier has already been told or has
  // declined a question; bbtnOKClick then shows nothing more.
  oMessage.clear();
  TClientDataSet* client = FBill.cdsClient;
  auto fail = [&](const QString& text, TFocus focus) {
    oMessage = text;
    Focus = focus;
    return false;
  };
  const TFocus idFocus = edtIDEnabled ? TFocus::ID : TFocus::OK;
  if (edtID.isEmpty()) return fail(NoCardText, idFocus);
  if (!client->Active()) return fail(readcard::Q(u"该会员不存在！"), idFocus);
  QString password = aEncipheredPassword;
  // At a checkout the password is tested if IsCheckOutRequestPassWord is on, even when the edit is
  // empty. Outside a checkout it is tested if something was typed.
  if ((!edtPassword.isEmpty() || IsCheckOut) && (!IsCheckOut || IsCheckOutRequestPassWord)) {
    if (UseVCode && btnSendVCodeVisible) {
      QString answer;
      // On success the answer is the password to compare with the stored one, on failure the text
      // to show. The code goes in enciphered, just as a password does.
      if (!FCVCode->Verify(edtID, aEncipheredPassword, answer))
        return fail(answer, edtPasswordEnabled ? TFocus::Password : idFocus);
      password = answer;
      // Cleared once accepted, so the same code does not serve a second confirmation.
      FCVCode->Clear();
    }
    const QString stored = Str(client, QStringLiteral("F_PASSWORD"));
    if (password != stored) return fail(readcard::Q(u"密码错误！"), edtPasswordEnabled ? TFocus::Password : idFocus);
    // An empty card password protects nothing, so a typed id is refused unless the shop allows it;
    // a swiped card passes. The id is cleared to force a new entry.
    if (readcard::Decipher(stored).isEmpty() && !FIsStrokeCard && !ShopParameter.IsEmptyPasswordByHandWork) {
      edtID.clear();
      return fail(readcard::Q(u"手工输入卡号且卡内密码为空，不能进行买单操作！"), TFocus::ID);
    }
  }
  if (Str(client, QStringLiteral("F_STATE")) == u"停用") return fail(readcard::Q(u"该会员已停用,请检查！"), idFocus);
  const QDate today = QDate::currentDate();
  // Compared as calendar days, so a card is valid on its start date and through the whole of its
  // end date. A null date sets no bound.
  if (!checkout::IsNull(client, QStringLiteral("F_STARTDATE")) &&
      today < checkout::When(client, QStringLiteral("F_STARTDATE")).toQDateTime().date())
    return fail(readcard::Q(u"该会员在开始使用日期还未到,请检查！"), idFocus);
  if (!checkout::IsNull(client, QStringLiteral("F_ENDDATE")) &&
      today > checkout::When(client, QStringLiteral("F_ENDDATE")).toQDateTime().date())
    return fail(readcard::Q(u"该会员在结束使用日期已到期,请检查！"), idFocus);
  // The member's time window, tested on every reception's arrival.
  {
    auto timeOf = [&](const char* f) {
      const TField* field = client->FindField(QString::fromLatin1(f));
      if (!field || field->IsNull()) return QTime(0, 0);
      return field->AsDateTime().toQDateTime().time();
    };
    const QTime s = timeOf("F_STARTPERIODTIME"), e = timeOf("F_ENDPERIODTIME");
    TClientDataSet* receive = FBill.cdsReceive;
    // Missing times read as midnight, and midnight at both ends means no window. The rule applies
    // at a checkout to each reception of the bill, so one guest who arrived outside the window
    // stops it.
    if (!(s == QTime(0, 0) && e == QTime(0, 0)) && IsCheckOut && HasRow(receive)) {
      checkout::TRecNoKeeper keep(receive);
      for (receive->First(); !receive->Eof(); receive->Next()) {
        // The way through text drops the milliseconds: an arrival at 18:00:00.400 still fits a
        // window that ends at 18:00:00.
        const QTime t = QTime::fromString(
            checkout::When(receive, QStringLiteral("F_DATETIME")).toQDateTime().time().toString(QStringLiteral("HH:mm:ss")),
            QStringLiteral("HH:mm:ss"));
        // Both ends are included. A window of 22:00 to 02:00 runs over midnight: 23:30 passes by
        // its start, 01:00 by its end, and 12:00 fails. Equal times other than midnight admit
        // nobody.
        const bool in = s < e ? (t >= s && t <= e) : s > e ? (t >= s || t <= e) : false;
        if (!in) {
          oMessage = readcard::Q(u"该会员只能在(") + s.toString(QStringLiteral("HH:mm:ss")) + u'~' +
                     e.toString(QStringLiteral("HH:mm:ss")) + readcard::Q(u")时段内使用！");
          return false;
        }
      }
    }
  }
  TClientDataSet* co = readcard::CheckOut(FBill);
  // Deductions may not exceed the consumption: with 100 consumed, 60 in tickets, 5 oddment and 40
  // rebate make 105 and stop the checkout. A bill of 0 or less is not tested.
  if (HasRow(co) && Money(co, QStringLiteral("F_CONSUME")) > Currency() &&
      Money(co, QStringLiteral("F_TICKET")) + Money(co, QStringLiteral("F_ODDMENT")) +
              Money(co, QStringLiteral("F_REBATEMONEY")) >
          Money(co, QStringLiteral("F_CONSUME"))) {
    AppError(readcard::Q(u"消费券和零头总额不能大于收款总额！"));
    Focus = TFocus::Ticket;
    return false;
  }
  if (IsVIPCard && IsCheckOut) {
    if (FIsCredit) {
      if (!FBill.Assist().CheckAllCanGoodsType()) return false;
      // The goods check can change the bill's lines, so the sums are renewed before the due amount
      // is read.
      Recalculate();
      const Currency a = GetCardDueMoney();
      // Rounds the balance to cents by adding half a cent and cutting: 12.346 becomes 12.35 and
      // 12.344 becomes 12.34.
      const Currency b = Currency::fromDouble(
          std::trunc((Money(client, QStringLiteral("F_CANCOSTMONEY")).toDouble() + 0.005) * 100.0) / 100.0);
      const Currency c = Money(client, QStringLiteral("F_CANDEBTMONEY"));
      // With IsUseCredit the member's debt allowance is added to the limit: a due of 300 against
      // 200 is over, but with an allowance of 150 it is not.
      auto over = [&](Currency x) { return SystemParameter.IsUseCredit ? a > x + c : a > x; };
      const Currency arrears = Money(client, QStringLiteral("F_ARREARAGEMONEY"));
      const Currency notCost = NotCostMoney(Str(client, QStringLiteral("F_ID")));
      // A member with arrears is refused outright when the balance less the part that may not be
      // spent does not cover the due amount.
      if (arrears != Currency() && over(b - notCost))
        return fail((SystemParameter.IsUseCredit ? readcard::Q(u"该会员没有足够信誉度！请还清欠款") : readcard::Q(u"该会员的可消费金额将不足，请还清欠款")) +
                        arrears.toString() + readcard::Q(u"元再消费！"),
                    idFocus);
      // Running low leads to a question, not a refusal. With 200 on the card, a warning level of
      // 50, no credit and 180 due, 180 is over 150 but not over 200, so the milder text is shown;
      // from above 200 on the stronger one.
      if (over(b - SystemParameter.ClientAwokeMoney)) {
        QString question;
        if (over(b))
          question = SystemParameter.IsUseCredit ? readcard::Q(u"该会员的信用额度已达底线，确定继续挂账吗？")
                                                 : readcard::Q(u"该会员的可消费余额不足，确定继续挂账吗？");
        else
          question = (SystemParameter.IsUseCredit ? readcard::Q(u"该会员的信用额度即将到底线，请及时充值!")
                                                  : readcard::Q(u"该会员的可消费金额即将不足，请及时充值!")) +
                     readcard::Q(u"\r是否继续结账？");
        if (!cashier::Ask(question, true)) return false;
      }
      BuildCreditPayRows(a);
      return true;
    }
    QString why;
    // The rows are built after the amounts have matched the due sum, so a failed check leaves the
    // earlier pay rows untouched.
    if (!CheckPaidMoney(why)) return fail(why, edtCashEnabled ? TFocus::Cash : TFocus::None);
    BuildPayRows();
  }
  return true;
}

bool TReadCardRules::bbtnOKClick() {
  TClientDataSet* co = readcard::CheckOut(FBill);
  // A bill whose checkout time lies in a closed day report period is stopped before anything else
  // is checked.
  if (ShopParameter.IsUseDayReport && HasRow(co) && !IsInDayLockFreeTime(checkout::When(co, QStringLiteral("F_DATETIME")))) {
    cashier::Info(readcard::Q(u"结账时间不能在已日结时间范围,请确认结账时间是否正确!"));
    return false;
  }
  if (!ShopParameter.CanMinusCardConsumeCheckOut && Amount(edtVIP) < Currency()) {
    cashier::Info(readcard::Q(u"不能消费负金额,请检查"));
    return false;
  }
  // With card money first, a card with nothing spendable may not be completed by cash, bank,
  // another type or tickets. A bill with none of these goes on to the checks below.
  if (SystemParameter.IsVIPCardMoneyFirst && HasRow(FBill.cdsClient) &&
      Money(FBill.cdsClient, QStringLiteral("F_REALCANCOSTMONEY")) == Currency() &&
      (Amount(edtCash) > Currency() || Amount(edtBank) > Currency() || Amount(edtOther1) > Currency() ||
       Money(co, QStringLiteral("F_TICKET")) > Currency())) {
    cashier::Info(readcard::Q(u"该会员余额可用金额为0,不允许补现买单！"));
    return false;
  }
  // Runs before CheckClient, so attempts that are then refused are recorded too.
  CameraRecord::TakeOne();
  QString message;
  if (!CheckClient(readcard::Encipher(edtPassword), message)) {
    if (!message.isEmpty()) cashier::Info(message);
    return false;
  }
  // Asked last, so nobody has to authorise a pay type for a member or an amount that would be
  // refused anyway.
  if (!cbOther1.isEmpty() && IsCheckoutTypeNeedAuthorize(cbOther1) && !HasPopedom(303) &&
      !IsSuccessfulTempLogin(303, readcard::Q(u"多种支付方式"),
                             readcard::Q(u"接待单[") + Str(FBill.cdsReceive, QStringLiteral("F_ID")) + readcard::Q(u"]结账方式[") + cbOther1 +
                                 readcard::Q(u"]操作员[") + LoginUserName + u']',
                             true))
    return false;
  ModalResult = 1;
  return true;
}

bool TReadCardRules::bbtnPriorCheckoutClick() {
  const bool day = ShopParameter.IsUseDayReport;
  // bbtnOKClick reads this shared parameter; turning it off for the call skips the day report
  // check and keeps all the others. It is put back for a refused confirmation as well.
  ShopParameter.IsUseDayReport = false;
  const bool ok = bbtnOKClick();
  ShopParameter.IsUseDayReport = day;
  // Marks the confirmed result as a prior checkout; a refused one leaves the mark as it was.
  if (ok) cbPriorCheckout = true;
  return ok;
}

void TReadCardRules::edtPasswordEnter() {
  // Types 1 and 2 confirm at once, type 2 through whichever of the two buttons applies. Type 3
  // moves the focus and leaves the confirmation to the cashier.
  switch (FShowType) {
    case 1:
      Focus = TFocus::OK;
      bbtnOKClick();
      break;
    case 2:
      if (bbtnOKEnabled) {
        Focus = TFocus::OK;
        bbtnOKClick();
      } else {
        Focus = TFocus::PriorCheckout;
        bbtnPriorCheckoutClick();
      }
      break;
    case 3:
      Focus = bbtnOKEnabled ? TFocus::OK : TFocus::PriorCheckout;
      break;
    default:
      break;
  }
}

void TReadCardRules::nVCodeClick(bool aVCode) {
  UseVCode = aVCode;
  btnPWDCaption = aVCode ? readcard::Q(u"验 证 码") : readcard::Q(u"密    码");
  btnSendVCodeVisible = aVCode;
  // With automatic codes, switching to the code entry also sends one, within the limits that
  // btnSendVCodeClick sets.
  if (ShopParameter.AutoClientVCode && btnSendVCodeVisible) btnSendVCodeClick();
}

void TReadCardRules::btnSendVCodeClick() {
  if (!edtPasswordEnabled || !btnSendVCodeEnabled) return;
  // The caption doubles as the state: during the countdown it reads like 重新发送(39), matches neither
  // text and blocks a further message.
  if (btnSendVCodeCaption != u"发送验证码" && btnSendVCodeCaption != u"重新发送") return;
  TClientDataSet* client = FBill.cdsClient;
  if (!HasRow(client)) return;
  const QString mobile = Str(client, QStringLiteral("F_MOVETEL"));
  const QString id = Str(client, QStringLiteral("F_ID"));
  // The stored password is handed over here, so that Verify can later give it back as the answer
  // that CheckClient compares.
  FCVCode->Init(mobile, id, Str(client, QStringLiteral("F_PASSWORD")));
  QString code;
  FCVCode->NewCode(code);
  QString text = TAppInfo().ReadText(TAppInfoKey::VCode);
  text.replace(readcard::Q(u"[卡号]"), id);
  text.replace(readcard::Q(u"[操作方式]"), readcard::Q(u"结账"));
  text.replace(readcard::Q(u"[验证码]"), code);
  SendSMSByFile(mobile, text, 1);
  // Stays disabled until Timer2Timer finds that 60 seconds have passed or the code is no longer
  // valid.
  btnSendVCodeEnabled = false;
  btnSendVCodeCaption = readcard::Q(u"重新发送");
  FCountdown = true;
}

void TReadCardRules::Timer2Timer() {
  if (FCVCode->IsValid()) {
    // The times are in days, so the difference is multiplied by 86400 to get seconds.
    const double seconds = (TCVCode::Now().value() - FCVCode->DateTime.value()) * 86400.0;
    if (seconds >= 60) {
      btnSendVCodeCaption = readcard::Q(u"重新发送");
      btnSendVCodeEnabled = true;
      FCountdown = false;
    } else {
      // The remaining time is cut to whole seconds: after 20.4 seconds, 39.6 are left and 39 is
      // shown.
      btnSendVCodeCaption = readcard::Q(u"重新发送(") + QString::number(int(60 - seconds)) + u')';
    }
  } else {
    // Without a valid code, such as after CheckClient has cleared it, the button returns to its
    // first caption and can send at once.
    btnSendVCodeCaption = readcard::Q(u"发送验证码");
    btnSendVCodeEnabled = true;
    FCountdown = false;
  }
}

// ---- money -------------------------------------------------------------------

void TReadCardRules::Recalculate(bool aRegetClient) {
  // The order matters: rebates first, then the line sums built on them, then the checkout row that
  // adds up the lines. Without a checkout row nothing is calculated.
  if (!HasRow(readcard::CheckOut(FBill))) return;
  FBill.Calc().CalcConsumeRebate(QStringLiteral("-1"));
  FBill.Calc().CalcConsumeSumPrice(QStringLiteral("-1"), false);
  FBill.Calc().CalcCheckOut(true, aRegetClient);
}

// Edits and posts in one go, so the row is never left in edit state between two of these calls.
void TReadCardRules::SetClientMoney(const char* aField, Currency aValue) {
  TClientDataSet* client = FBill.cdsClient;
  checkout::EnsureEdit(client);
  checkout::SetMoney(client, QString::fromLatin1(aField), aValue);
  client->Post();
}

void TReadCardRules::SetClientInt(const char* aField, int aValue) {
  TClientDataSet* client = FBill.cdsClient;
  checkout::EnsureEdit(client);
  checkout::Set(client, QString::fromLatin1(aField), Variant(aValue));
  client->Post();
}

// The part of the balance held back for a day after a top-up. With 100 to hold, a top-up 6 hours
// ago gives 100 and one 25 hours ago gives 0.
Currency TReadCardRules::GetRealLimitMoney() {
  TClientDataSet* client = FBill.cdsClient;
  const Currency limit = Money(client, QStringLiteral("F_LIMITMONEY"));
  if (!(limit > Currency())) return Currency();
  const double now = TDateTime::Now().value();
  // A missing top-up date is read as 1900, far outside the one-day span, so nothing is held back.
  const double last = checkout::IsNull(client, QStringLiteral("F_LASTSUPPLEMENTDATETIME"))
                          ? TDateTime::fromQDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0))).value()
                          : checkout::When(client, QStringLiteral("F_LASTSUPPLEMENTDATETIME")).value();
  const int type = SystemParameter.LimitSupplementMoneyType;
  bool applies = type == 1;
  // Type 1 applies to each member; type 0 only within a day of the member's first date, where a
  // missing date counts as today. Other types hold nothing back.
  if (type == 0) {
    const double first = checkout::IsNull(client, QStringLiteral("F_FIRSTDATE"))
                             ? TDateTime::fromQDateTime(QDateTime(QDate::currentDate(), QTime(0, 0))).value()
                             : checkout::When(client, QStringLiteral("F_FIRSTDATE")).value();
    applies = now - first < 1.0;
  }
  return applies && now - last < 1.0 ? limit : Currency();
}

Currency TReadCardRules::CalcRealCanCostMoney(Currency* oStored) {
  TClientDataSet* client = FBill.cdsClient;
  // Member entry and an empty member set have nothing to spend, and oStored is set to 0 so that
  // the caller never reads an unset value.
  if (FShowType == 1 || !HasRow(client)) {
    if (oStored) *oStored = Currency();
    return Currency();
  }
  EnsureWorkFields();
  Currency r;
  // Works the amount out once for each load of the member. Later calls read F_REALCANCOSTMONEY
  // from the row, which saves the server call in NotCostMoney and keeps the notice from appearing
  // again.
  if (FIsClientReLoad) {
    const Currency b = Money(client, QStringLiteral("F_CANCOSTMONEY"));
    const Currency l = GetRealLimitMoney();
    const Currency c = Money(client, QStringLiteral("F_CANDEBTMONEY"));
    const Currency a = NotCostMoney(Str(client, QStringLiteral("F_ID")));
    const Currency g = GiftMoneyInUse() ? Money(client, QStringLiteral("F_PRESENTMONEY")) : Currency();
    // With a balance of 200, gift 50, allowance 100, 30 not spendable and 20 held back, credit
    // gives 200+50+100-30-20 = 300; without credit it is 200+50-100-30 = 120.
    r = SystemParameter.IsUseCredit ? b + g + c - readcard::Abs(a) - readcard::Abs(l) : b + g - readcard::Abs(c) - readcard::Abs(a);
    checkout::EnsureEdit(client);
    checkout::SetMoney(client, QStringLiteral("F_SUPPLEMENTARREARAGEMONEY"), a);
    checkout::SetMoney(client, QStringLiteral("F_REALLIMITMONEY"), l);
    checkout::SetMoney(client, QStringLiteral("F_REALCANCOSTMONEY"), r);
    // Posted before CalcConsumeCardMoney, which recalculates the bill and then edits this same
    // row.
    client->Post();
    const QString notPayable = CalcConsumeCardMoney(true);
    FIsClientReLoad = false;
    if (IsShowing) {
      Currency d = readcard::BillGathering(FBill);
      // A short balance loses the rebate: with 200 consumed, 160 to collect and 150 spendable, the
      // member is flagged and the amount compared becomes 200.
      if (d > r) {
        SetClientInt("F_IsGrantCheckOutNoRebate", 1);
        FIsGrantCheckOutNoRebate = true;
        d = readcard::BillWithoutRebate(FBill);
      }
      QString text;
      if (IsVIPCard && r < d) {
        if (!SystemParameter.IsUseClientPriceGrantCheckout) {
          // The member price is given up as well, unless the parameter keeps it. This changes the
          // line prices, so the bill is recalculated and the amount read again.
          if (Int(client, QStringLiteral("F_IsGrantCheckOutClientPrice")) == 0) {
            SetClientInt("F_IsGrantCheckOutClientPrice", 1);
            Recalculate();
            d = readcard::BillWithoutRebate(FBill);
          }
          lblBuXian = readcard::Q(u"补现:") + (d - r).toString();
          lblBuXianVisible = true;
        }
        text = readcard::Q(u"此卡余额不足, 余额(") + r.toString() + u')' + readcard::Q(u" 应付(") + d.toString() + readcard::Q(u")\r");
      }
      // Goods the card may not pay for are named even when the balance would be enough.
      if (IsVIPCard && !notPayable.isEmpty()) text += readcard::Q(u"此卡不能消费以下项目:\r") + notPayable;
      if (!text.isEmpty()) {
        cashier::Info(text + readcard::Q(u"请用其它方式结账"));
        if (edtCashEnabled) Focus = TFocus::Cash;
      }
    }
  } else {
    r = Money(client, QStringLiteral("F_REALCANCOSTMONEY"));
  }
  if (oStored) *oStored = Money(client, QStringLiteral("F_REALCANCOSTMONEY"));
  return r;
}

Currency TReadCardRules::GetClientRealCanCostMoney() {
  if (FShowType == 1) return Currency();
  const bool disabled = TmpPresentMoneyDisabled;
  const bool gift = SystemParameter.EnableClientPresentMoney;
  // GiftMoneyInUse reads this shared parameter, so a calculation made during the call leaves
  // F_PRESENTMONEY out. Both flags are restored afterwards.
  SystemParameter.EnableClientPresentMoney = false;
  const Currency r = CalcRealCanCostMoney();
  SystemParameter.EnableClientPresentMoney = gift;
  TmpPresentMoneyDisabled = disabled;
  return r;
}

// Adds up what the card may pay for into F_CONSUMECARDMONEY and returns the other goods as text,
// one per line. Callers that have just recalculated the bill pass false.
QString TReadCardRules::CalcConsumeCardMoney(bool aRecalculate) {
  if (aRecalculate && HasRow(readcard::CheckOut(FBill))) {
    // With automatic splitting the goods check runs first, so the recalculation already sees its
    // effect on the lines.
    if (ShopParameter.IsAutomaticSplitSingle) FBill.Assist().CheckAllCanGoodsType();
    Recalculate();
  }
  TClientDataSet* lines = FBill.cdsConsume;
  Currency sum;
  QString list;
  if (lines->Active()) {
    checkout::TControlsOff off(lines);
    checkout::TRecNoKeeper keep(lines);
    for (lines->First(); !lines->Eof(); lines->Next()) {
      // Time and prior lines are passed over: they add nothing to the card's sum and are not
      // listed as refused goods.
      if (Int(lines, QStringLiteral("F_ISTIME")) == 1 || Int(lines, QStringLiteral("F_ISPRIOR")) == 1) continue;
      if (FBill.Assist().CheckCanGoodsType(Str(lines, QStringLiteral("F_GoodsTypeName"))))
        sum = sum + Money(lines, QStringLiteral("F_GATHERINGSUM"));
      else
        list += Str(lines, QStringLiteral("F_GoodsName")) + QStringLiteral("   ") +
                Money(lines, QStringLiteral("F_AMOUNT")).toString() + u'*' +
                Money(lines, QStringLiteral("F_OLDPRICE")).toString() + u'\r';
    }
  }
  // The oddment waived on the bill reduces the card's share too: permitted lines of 120 and 80
  // with 5 oddment give 195.
  SetClientMoney("F_CONSUMECARDMONEY", sum - Money(readcard::CheckOut(FBill), QStringLiteral("F_ODDMENT")));
  return list;
}

// Keeps the card from paying for goods it is not valid for: with 300 available and 195 payable by
// card, the result is 195.
Currency TReadCardRules::LimitByConsumeCardMoney(Currency aAmount) {
  return readcard::Min(aAmount, Money(FBill.cdsClient, QStringLiteral("F_CONSUMECARDMONEY")));
}

Currency TReadCardRules::GetCardDueMoney() {
  TClientDataSet* client = FBill.cdsClient;
  // True when part of the bill is paid outside the card; an amount for another pay type counts
  // only once the type is chosen.
  const bool p = Amount(edtCash) != Currency() || Amount(edtBank) != Currency() ||
                 (!cbOther1.isEmpty() && Amount(edtOther1) != Currency());
  // The flag may stem from an earlier split. With no other payment typed it is dropped and the
  // bill recalculated, so the comparison below starts from the amount with the rebate.
  if (FIsGrantCheckOutNoRebate && !p && HasRow(client)) {
    SetClientInt("F_IsGrantCheckOutNoRebate", 0);
    Recalculate();
  }
  Currency stored;
  CalcRealCanCostMoney(&stored);
  const Currency m = FIsCredit ? readcard::CreditSpendable : stored;
  Currency d = readcard::BillGathering(FBill);
  // True if other money is used and the card does not cover all it could: with 195 payable by card
  // and 150 entered, the limit gives 150, which differs from 195.
  const bool q = p && Money(client, QStringLiteral("F_CONSUMECARDMONEY")) != LimitByConsumeCardMoney(Amount(edtVIP));
  if (!client->Active() || client->RecordCount() != 1) return Currency();
  const bool over = d > m || q;
  // For parameter value 2 a bill that is not fully paid by card loses its rebate, so the due
  // amount is taken without it. In the other case a flag left from before is cleared.
  if (SystemParameter.IsGrantCheckOut == 2 && over) {
    SetClientInt("F_IsGrantCheckOutNoRebate", 1);
    FIsGrantCheckOutNoRebate = true;
    d = readcard::BillWithoutRebate(FBill);
  } else if (Int(client, QStringLiteral("F_IsGrantCheckOutNoRebate")) == 1 || FIsGrantCheckOutNoRebate) {
    SetClientInt("F_IsGrantCheckOutNoRebate", 0);
    FIsGrantCheckOutNoRebate = false;
  }
  if (!SystemParameter.IsUseClientPriceGrantCheckout) {
    // The member price flag follows the result both ways, set when the card falls short and
    // cleared when it covers the bill again. It is written only on a change.
    const int flag = Int(client, QStringLiteral("F_IsGrantCheckOutClientPrice"));
    if (over && flag == 0) SetClientInt("F_IsGrantCheckOutClientPrice", 1);
    if (!over && flag == 1) SetClientInt("F_IsGrantCheckOutClientPrice", 0);
  }
  lblInfoVisible = over;
  // Has to follow the flag changes above, so that the bill's sums reflect them.
  Recalculate();
  return d;
}

void TReadCardRules::InitPayDetail() {
  if (FShowType == 1 || !IsVIPCard || !IsCheckOut || !HasRow(FBill.cdsClient)) return;
  // Zeroed before the due amount is asked for, because GetCardDueMoney reads these edits and would
  // otherwise still see another payment in use.
  edtCash = edtBank = edtOther1 = QStringLiteral("0");
  Currency r;
  Currency s = CalcRealCanCostMoney(&r);
  // On credit the card balance sets no bound; the part payable by card still does.
  if (FIsCredit) s = r = readcard::CreditSpendable;
  const Currency d = GetCardDueMoney();
  const Currency v = LimitByConsumeCardMoney(r);
  // The card covers everything: the whole due amount goes on it and no extra cash is shown.
  if (d <= v) {
    SetAmount(edtVIP, d);
    lblBuXianVisible = false;
    return;
  }
  SetAmount(edtVIP, v);
  Currency o;
  if (GiftMoneyInUse()) {
    if (d > s) {
      SetAmount(edtPresentMoney, s - v);
      o = d - s;
    } else {
      SetAmount(edtPresentMoney, d - v);
    }
  } else {
    // Without gift money the rest is what the card leaves open: 200 due and 150 from the card
    // leave 50.
    o = d - v;
  }
  // With card money first the rest is entered as cash straight away; otherwise it is only shown,
  // and the cashier decides how it is paid.
  if (SystemParameter.IsVIPCardMoneyFirst) {
    SetAmount(edtCash, o);
  } else {
    lblBuXianVisible = o > Currency();
    if (lblBuXianVisible) lblBuXian = readcard::Q(u"补现:") + o.toString();
  }
}

// Fits the card's part to the amounts typed for the other pay types. aChanged names the edit to
// return to when those amounts are too high.
void TReadCardRules::SplitPayment(TAmount aChanged) {
  if (!FBill.cdsClient->Active() || !IsVIPCard || !IsCheckOut) return;
  Currency r;
  Currency s = CalcRealCanCostMoney(&r);
  if (FIsCredit) {
    s = readcard::CreditSpendable;
    r = Currency();
  }
  const Currency c = Amount(edtCash), b = Amount(edtBank);
  const Currency g = GiftMoneyInUse() ? Amount(edtPresentMoney) : Currency();
  // A gift amount above its limit is set to the limit and the split runs once more. The second run
  // finds it equal to the limit, so this does not repeat.
  if (g > s - r && g != Currency() && SystemParameter.EnableClientPresentMoney) {
    SetAmount(edtPresentMoney, s - r);
    SplitPayment(TAmount::None);
    return;
  }
  const Currency o = cbOther1.isEmpty() ? Currency() : Amount(edtOther1);
  const Currency d = GetCardDueMoney();
  const Currency paid = c + b + o;
  // The other payments already exceed the due amount, so nothing is split and the cashier is sent
  // back to the edit just changed.
  if (paid > readcard::Abs(d)) {
    switch (aChanged) {
      case TAmount::Cash: Focus = TFocus::Cash; break;
      case TAmount::Bank: Focus = TFocus::Bank; break;
      case TAmount::Other: Focus = TFocus::Other; break;
      case TAmount::Present: Focus = TFocus::Present; break;
      case TAmount::None: break;
    }
    lblBuXianVisible = false;
    return;
  }
  // With 200 due, 50 in cash and 120 spendable, the card takes the smaller of 150 and 120, further
  // capped by the goods it may pay for.
  const Currency v = LimitByConsumeCardMoney(readcard::Min(d - paid, s));
  // With card money first, the amount that the cashier sees in the card edit is left alone at this
  // step.
  if (!SystemParameter.IsVIPCardMoneyFirst) SetAmount(edtVIP, v - g);
  // The card edit and the gift amount together must make up the card's part; what the card alone
  // pays is then held to its spendable amount.
  if (GiftMoneyInUse() && v != Amount(edtVIP) + g) {
    SetAmount(edtVIP, v - g);
    if (!(Amount(edtVIP) < r)) SetAmount(edtVIP, r);
  }
  // What nobody pays yet: 200 due less 50 cash and 120 by card leaves 30 to show as extra cash.
  const Currency rest = d - paid - v;
  lblBuXianVisible = rest != Currency();
  if (lblBuXianVisible) lblBuXian = readcard::Q(u"补现:") + rest.toString();
}

bool TReadCardRules::CheckPaidMoney(QString& oMessage) {
  if (!IsVIPCard || !IsCheckOut) return true;
  const Currency d = GetCardDueMoney();
  Currency paid = Amount(edtVIP) + Amount(edtCash) + Amount(edtBank);
  if (!cbOther1.isEmpty()) paid = paid + Amount(edtOther1);
  if (GiftMoneyInUse()) paid = paid + Amount(edtPresentMoney);
  // The sums must match exactly, overpaying fails as well. With 200 due, 120 by card and 50 in
  // cash, the message names 200 due and 170 paid.
  if (d == paid) return true;
  oMessage = PaidWrongText + QStringLiteral("\r\n") + readcard::Q(u"应付") + d.toString() + readcard::Q(u"  实付") + paid.toString();
  return false;
}

void TReadCardRules::ResetPayRows() {
  TClientDataSet* pay = FBill.cdsCheckOutPay;
  // The rows are rebuilt from nothing at each confirmation, so confirming again after a refusal
  // does not add the amounts twice.
  pay->Close();
  pay->FieldDefs().Clear();
  pay->FieldDefs().Add(QStringLiteral("F_TYPE"), ftWideString, 50);
  pay->FieldDefs().Add(QStringLiteral("F_GATHERING"), ftCurrency, 0);
  pay->CreateDataSet();
}

void TReadCardRules::AddPayRow(const QString& aType, Currency aAmount) {
  TClientDataSet* pay = FBill.cdsCheckOutPay;
  // Keeps one row for each pay type: if the chosen other type has the name of a row already there,
  // 100 and 20 become a single row of 120.
  if (checkout::LocateText(pay, QStringLiteral("F_TYPE"), aType)) {
    pay->Edit();
    checkout::SetMoney(pay, QStringLiteral("F_GATHERING"), Money(pay, QStringLiteral("F_GATHERING")) + aAmount);
  } else {
    pay->Append();
    checkout::Set(pay, QStringLiteral("F_TYPE"), Variant(aType));
    checkout::SetMoney(pay, QStringLiteral("F_GATHERING"), aAmount);
  }
  pay->Post();
}

void TReadCardRules::BuildPayRows() {
  ResetPayRows();
  auto add = [&](const QString& type, const QString& text) {
    const Currency a = Amount(text);
    // Zero amounts make no row, so a bill paid by card alone gets just one.
    if (a != Currency()) AddPayRow(type, a);
  };
  add(cashier::StoredValue, edtVIP);
  add(cashier::Cash, edtCash);
  add(readcard::Q(u"银行卡"), edtBank);
  if (!cbOther1.isEmpty()) add(cbOther1, edtOther1);
  add(readcard::Q(u"储值卡赠送"), edtPresentMoney);
}

void TReadCardRules::BuildCreditPayRows(Currency aAmount) {
  ResetPayRows();
  const Currency other = cbOther1.isEmpty() ? Currency() : Amount(edtOther1);
  // The credit is what the other payments leave: 300 due with 50 in cash gives 250 on credit. The
  // card edit takes no part in it.
  const Currency credit = aAmount - Amount(edtCash) - Amount(edtBank) - other;
  if (credit != Currency()) AddPayRow(readcard::Q(u"挂账"), credit);
  auto add = [&](const QString& type, Currency a) {
    if (a != Currency()) AddPayRow(type, a);
  };
  add(cashier::Cash, Amount(edtCash));
  add(readcard::Q(u"银行卡"), Amount(edtBank));
  if (!cbOther1.isEmpty()) add(cbOther1, other);
}

// ---- chip card ----------------------------------------------------------------

void TReadCardRules::MarkCardConfirmed() {
  TClientDataSet* receive = FBill.cdsReceive;
  if (!receive->Active()) return;
  // SetClientID reads F_CashType from the current reception right after this, so the walk must not
  // leave the cursor at the end of the set.
  checkout::TRecNoKeeper keep(receive);
  for (receive->First(); !receive->Eof(); receive->Next()) {
    receive->Edit();
    // Set on all receptions of the bill, whichever of them is current when the mark is read.
    checkout::Set(receive, QStringLiteral("F_CashType"), Variant(1));
    receive->Post();
  }
}

void TReadCardRules::OpenReplacement(const QString& aClientID) {
  // Replacing a card needs right 118 or a temporary login with it; without either the window does
  // not open.
  if (!HasPopedom(118) && !IsSuccessfulTempLogin(118, readcard::Q(u"换卡"), readcard::Q(u"操作员:") + LoginUserName, true)) return;
  const TCardChangeWindow* w = ServiceOrNotice<TCardChangeWindow>();
  if (!w) return;
  TCardChangeWindow::TOpen open;
  open.Caption = readcard::Q(u"换卡");
  open.ClientID = aClientID;
  open.IsCanInputMoney = true;
  open.SaveDataInCardEnabled = false;
  w->Show(open, nullptr);  // over the active window
}

void TReadCardRules::ReadICCard() {
  const int kind = SystemParameter.IsMoneySaveCard;
  // The common ending of a read: settlement questions for cards with content, then a fresh split,
  // then the focus on the password or, where that is locked, on OK.
  auto after = [&](bool aStoredValueCard) {
    if (aStoredValueCard && HasRow(FBill.cdsClient)) AskCreditAndArrearage();
    if (!FIsCredit) InitPayDetail();
    if (IsShowing) Focus = edtPasswordEnabled ? TFocus::Password : TFocus::OK;
  };
  TICardReader reader;
  // Such a card gives just a number, so no member is loaded here. The time is set now so that the
  // following exit from the edit counts as a swipe.
  if (kind == 2) {
    QString number;
    if (reader.ReadAsciiData(number)) {
      KeydownDatetime = Now();
      edtID = number.trimmed();
      FIsStrokeCard = true;
      Focus = TFocus::ID;
    }
    after(false);
    return;
  }
  if (kind != 1 && kind != 3) return;
  QStringList lines;
  bool toWrite = false, fromNumber = false;
  QString message;
  if (!ReadMemberCardContent(reader, lines, toWrite, message, &fromNumber)) {
    const bool unreadable = message == readcard::Q(u"读储值卡错误,请检查!");
    cashier::Info(unreadable ? readcard::Q(u"读卡错误,请检查!") : message);
    if (const TICardWindow* w = FindService<TICardWindow>(); w && w->ShowModal) w->ShowModal(reader);
    // An unreadable card still goes through the usual ending; other messages stop the read here.
    if (unreadable) after(true);
    return;
  }
  // A card that held only its number: the cashier compares the system's
  // balance with the old system's, else the member gets a new card.
  if (fromNumber && !ConfirmNumberCardBalance(lines)) {
    OpenReplacement(lines[0]);
    // The old card's content is dropped, so that its number typed later is not taken for a swiped
    // card.
    ICardContentItems.reset();
    return;
  }
  // The lines are read by fixed position below, up to index 18, so a different count has to stop
  // here.
  if (lines.size() != TICardContent::LineCount) {
    cashier::Info(readcard::Q(u"卡内数据格式错误,请检查!"));
    return;
  }
  ICardContentItems = lines;
  edtID = lines[0];
  FIsStrokeCard = true;
  if (!LoadMember()) {
    // A failed lookup is not the end in mode 1: the closed set leads to a new member row made from
    // the card.
    FBill.cdsClient->Close();
  }
  TClientDataSet* client = FBill.cdsClient;
  if (client->Active() && client->RecordCount() == 1) edtID = Str(client, QStringLiteral("F_ID"));
  if (kind == 1) {
    // Without a member row there is no balance to compare, so the card's content is taken over
    // without asking.
    const int answer = HasRow(client) ? SyncCardBalanceDialog(lines, client, nullptr) : SyncCardBalance::CardToSystem;
    if (answer == SyncCardBalance::Back) {
      ModalResult = 2;
      return;
    }
    if (answer == SyncCardBalance::SystemToCard) {
      // Only the balance on the card is corrected; the card itself is written at the end, after
      // the remaining checks.
      lines[6] = Money(client, QStringLiteral("F_CANCOSTMONEY")).toString();
      toWrite = true;
    } else {
      const bool appended = !HasRow(client);
      if (appended) {
        // A closed set has no columns to append to, so an id lookup opens it first.
        if (!client->Active()) readcard::SetMemberPacket(FBill.cdsClient, TClientRuleClient().GetByID(QStringLiteral("\x01")));
        client->Append();
        checkout::Set(client, QStringLiteral("F_ID"), Variant(lines[0]));
        checkout::Set(client, QStringLiteral("F_STATE"), Variant(readcard::Q(u"正常")));
        checkout::Set(client, QStringLiteral("F_ISSMSAWOKE"), Variant(1));
        checkout::Set(client, QStringLiteral("F_ISSMSMONTHFEE"), Variant(0));
        for (const char* f : {"F_SUPPLEMENTTOTALMONEY", "F_SUPPLEMENTTOTALTIME", "F_CONSUMETOTALMONEY", "F_CONSUMETOTALTIME"})
          checkout::SetIfHas(client, QString::fromLatin1(f), Variant(0));
      } else {
        client->Edit();
      }
      checkout::Set(client, QStringLiteral("F_NAME"), Variant(lines[1]));
      // The card holds the password as plain text within its content, while the member row stores
      // it enciphered.
      checkout::Set(client, QStringLiteral("F_PASSWORD"), Variant(readcard::Encipher(lines[2])));
      // Pairs each card line with its rebate column; a column that the member set does not have is
      // passed over.
      const std::pair<int, const char*> rebates[] = {{3, "F_GOODSREBATE"},   {4, "F_SERVEREBATE"},  {5, "F_REBATE"},
                                                     {11, "F_GOODSREBATE1"}, {12, "F_SERVEREBATE1"}, {13, "F_SERVEREBATE2"},
                                                     {14, "F_SERVEREBATE3"}};
      for (const auto& [line, field] : rebates) checkout::SetIfHas(client, QString::fromLatin1(field), Variant(Amount(lines[line])));
      checkout::SetMoney(client, QStringLiteral("F_CANCOSTMONEY"), Amount(lines[6]));
      const QDateTime last = QDateTime::fromString(lines[7], QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      // A date that cannot be read leaves the stored last visit unchanged.
      if (last.isValid()) checkout::SetIfHas(client, QStringLiteral("F_LASTDATE"), Variant(TDateTime::fromQDateTime(last)));
      checkout::SetIfHas(client, QStringLiteral("F_INTEGRAL"), Variant(Amount(lines[18])));
      // A card without a shop gets one by its first character: "A00123" looks for the prefix "A".
      // Failing that, the member's own shop is used, then this computer's. The line is filled too,
      // so a later write to the card includes it.
      if (lines[10].isEmpty()) {
        TClientDataSet* shops = CdsDSSM->cdsShop();
        if (shops->Active() && !lines[0].isEmpty() && checkout::LocateText(shops, QStringLiteral("F_CARDIDPREFIX"), lines[0].left(1)))
          lines[10] = Str(shops, QStringLiteral("F_ID"));
        else if (!Str(client, QStringLiteral("F_SHOPID")).isEmpty())
          lines[10] = Str(client, QStringLiteral("F_SHOPID"));
        else
          lines[10] = ComputerShopID;
      }
      checkout::Set(client, QStringLiteral("F_SHOPID"), lines[10].isEmpty() ? Variant::Null() : Variant(lines[10]));
      client->Post();
      // Comes after the post, as the rule reads the card type from the member row, and before the
      // save, so a refused card is not sent to the server.
      if (!CheckOtherShopCard(Str(client, QStringLiteral("F_SHOPID")))) {
        Refuse(QString(), true);
        return;
      }
      Recalculate(true);
      IsReadICCard = true;
      if (appended) {
        client->Edit();
        // Drawn only after the shop check, so a refused card uses up no number.
        checkout::Set(client, QStringLiteral("F_AUTOID"), Variant(TAutoIDRuleClient().GetNewAutoID(33, 1)));
        client->Post();
      }
      // An unchanged row is not sent. After a successful save the change log is merged, so the
      // next save does not send these changes again; after an error they stay pending.
      if (client->ChangeCount() > 0) {
        int errors = 0;
        QString why;
        TClientRuleClient().Save(client->Delta(), Variant::Null(), Variant::Null(), Variant::Null(), errors, why);
        if (errors > 0 || errors == -1)
          AppError(readcard::Q(u"保存信息时有错误产生，请检查！") + why);
        else
          client->MergeChangeLog();
      }
      // The balance now comes from the card, so the spendable amount must be worked out again for
      // the split in after().
      FIsClientReLoad = true;
    }
  } else {
    // Mode 3 takes the id from the card and leaves the stored member data as it is.
    if (!CheckOtherShopCard(Str(client, QStringLiteral("F_SHOPID")))) {
      Refuse(QString(), true);
      return;
    }
    Recalculate(false);
    IsReadICCard = true;
  }
  // Written last, when no check can refuse the card any more, so a refused card keeps its old
  // content.
  if (toWrite && !reader.WriteEncryptAsciiData(TICardContent::Join(lines), CardContentKey(SystemParameter.CardPassword))) {
    cashier::Info(readcard::Q(u"写储值卡错误,请检查!"));
    if (const TICardWindow* w = FindService<TICardWindow>(); w && w->ShowModal) w->ShowModal(reader);
  }
  // Kept for edtIDExit and HandEntryAllowed, which take an id equal to the first line for a swiped
  // one.
  ICardContentItems = lines;
  CardCaption = readcard::Q(u"上次:消费日期") + lines[7] + readcard::Q(u"店号  ") + lines[8] + readcard::Q(u"  金额  ") + lines[9];
  after(true);
}
