/*
 * Replaces a member's card by a new number (换卡) or moves money, points and counted-use items to
 * another member's card (转卡). FormCreate opens the change record, leaving the two number edits
 * loads the members, btnSaveClick checks the entries, and SaveCardChange alters the rows and sends
 * them in one save. The methods share the editor's client data sets: cdsClient holds the outgoing
 * member and, during a save, the receiving one too. The physical card is checked before the save
 * and written only after it has succeeded.
 */
#include "cards/card_change.h"

#include <QDateTime>
#include <QTime>
#include <cmath>

#include "cards/card_content.h"
#include "cards/card_dataset_fields.h"
#include "cards/icard_logic.h"
#include "cards/icard_reader.h"
#include "cards/money_log.h"
#include "cards/verification_word.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/camera_record.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "platform/client_data_set.h"
#include "platform/data_packet.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/card_change_rule_client.h"
#include "proxies/members/card_manger_rule_client.h"
#include "proxies/members/card_type_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/lost_answer.h"

namespace cardchange {

inline QString Q(const char16_t* s) { return QString::fromUtf16(s); }

using namespace cardfields;

Currency Amount(const QString& t, bool* ok) {
  bool good = false;
  const double v = t.trimmed().toDouble(&good);
  if (ok) *ok = good;
  return good ? Currency::fromDouble(v) : Currency();
}

// The zero-padded 24-hour text lets IsSamePeriodCardType compare times as strings: "08:00:00" <
// "18:00:00". A missing list, type or value gives an empty text. Locate moves the cursor of the
// list passed in.
QString TimeOfType(TClientDataSet* aTypes, const QString& aType, const char* aField) {
  if (!aTypes || !aTypes->Active() || !aTypes->Locate(QStringLiteral("F_ID"), Variant(aType))) return QString();
  const TField* f = aTypes->FindField(QString::fromLatin1(aField));
  if (!f || f->IsNull()) return QString();
  return f->AsDateTime().toQDateTime().time().toString(QStringLiteral("HH:mm:ss"));
}

// The cloud's side with EnableOnlineMemberService, else none.
const TCardChangeCloud* Cloud() {
  return ShopParameter.EnableOnlineMemberService ? &RequireService<TCardChangeCloud>() : nullptr;
}

// The member rows of a card id from the server, or from the cloud in the
// shop server's member columns.
void ReadMembers(TClientDataSet* oRows, const QString& aCardID) {
  if (const TCardChangeCloud* cloud = Cloud()) {
    // The server's answer gives oRows its member columns, and the cloud then fills the same data
    // set, so the two calls must keep this order.
    oRows->SetData(TClientRuleClient().GetByID(QStringLiteral("\x01")));
    cloud->GetClientByID(oRows, aCardID);
  } else {
    oRows->SetData(TClientRuleClient().GetByID(aCardID));
  }
}

void ReadTimedItems(TClientDataSet* oRows, const QString& aCardID) {
  if (const TCardChangeCloud* cloud = Cloud()) {
    oRows->SetData(TClientRuleClient().GetMemberByTimeByID(QStringLiteral("\x01")));
    cloud->GetClientByTimeByID(oRows, aCardID);
  } else {
    oRows->SetData(TClientRuleClient().GetMemberByTimeByID(aCardID));
  }
}

int NewAutoID(int aKind, const char* aTableName) {
  // The cloud numbers by table name, the server by kind, so both arguments of a call must mean the
  // same table, as 32 and "T_CARDCHANGELOG" do.
  if (const TCardChangeCloud* cloud = Cloud()) return cloud->GetNewAutoId(QString::fromLatin1(aTableName));
  return TAutoIDRuleClient().GetNewAutoID(aKind, 1);
}

}  // namespace cardchange

using namespace cardchange;

TCardChangeEditor::TCardChangeEditor()
    : cdsCardChangeLog(std::make_unique<TClientDataSet>(QStringLiteral("cdsCardChangeLog"))),
      cdsClient(std::make_unique<TClientDataSet>(QStringLiteral("cdsClient"))),
      cdsClient1(std::make_unique<TClientDataSet>(QStringLiteral("cdsClient1"))),
      cdsMemberByTime(std::make_unique<TClientDataSet>(QStringLiteral("cdsMemberByTime"))),
      cdsMemberByTime1(std::make_unique<TClientDataSet>(QStringLiteral("cdsMemberByTime1"))),
      cdsVCardType(std::make_unique<TClientDataSet>(QStringLiteral("cdsVCardType"))),
      cdsCardManger(std::make_unique<TClientDataSet>(QStringLiteral("cdsCardManger"))),
      cdsClientStateChangelog(std::make_unique<TClientDataSet>(QStringLiteral("cdsClientStateChangelog"))),
      cdsExpenseCardInfo(std::make_unique<TClientDataSet>(QStringLiteral("cdsExpenseCardInfo"))),
      cdsExpenseCard(std::make_unique<TClientDataSet>(QStringLiteral("cdsExpenseCard"))),
      cdsHandBrand(std::make_unique<TClientDataSet>(QStringLiteral("cdsHandBrand"))) {}

// Defined here, where TClientDataSet is a complete type, as the deletion by unique_ptr requires.
TCardChangeEditor::~TCardChangeEditor() = default;

// The caption is the mode switch: exactly "转卡" is a transfer, and any other text is treated as a
// replacement. It also goes into messages and into F_TYPE, so rewording it changes the logic as
// well as the display.
bool TCardChangeEditor::IsTransfer() const { return Caption == u"转卡"; }

// Returns false in every case, so that a check can report and leave in one statement. An empty
// text shows no message and only sets the focus.
bool TCardChangeEditor::Fail(const QString& aText, TFocus aFocus, bool aError) {
  if (!aText.isEmpty()) aError ? AppError(aText) : AppInfo(aText);
  Focus = aFocus;
  return false;
}

void TCardChangeEditor::FormCreate() {
  IsCanInputMoney = false;
  cbIsOldStopEnabled = HasPopedom(168);
  IsSaveDataInCardVisible = SystemParameter.IsMoneySaveCard == 3;
  cbViewCardVisible = ShopParameter.IsUseViewCard;
  cdsVCardType->SetData(TCardTypeRuleClient().GetVAll(false));
  // Without right 151 the type list is cut to the current shop's types and those that belong to no
  // shop.
  if (!HasPopedom(151)) {
    cdsVCardType->SetFilter(QStringLiteral("F_SHOPID = '%1' or F_SHOPID = null").arg(CurrentShopID));
    cdsVCardType->SetFiltered(true);
  }
  // The answer for number 0 supplies the record's columns. The single row appended here is the one
  // the lookups, btnSaveClick and SaveCardChange go on editing; it gets its F_AUTOID only when it
  // is saved.
  cdsCardChangeLog->SetData(TCardChangeRuleClient().GetByAutoID(0));
  cdsCardChangeLog->Append();
  Put(cdsCardChangeLog.get(), "F_DATETIME", Variant(TDateTime::Now()));
  Put(cdsCardChangeLog.get(), "F_USERID", Variant(LoginUserName));
  cdsCardChangeLog->Post();
}

// ---- lookups ------------------------------------------------------------------

bool TCardChangeEditor::MemberExists(const QString& aCardID) {
  // Uses a data set of its own, because in a replacement cdsClient1 may already hold the new
  // card's internal code.
  TClientDataSet found;
  ReadMembers(&found, aCardID);
  return found.RecordCount() > 0;
}

// Loads the outgoing member and presets the change record from it. False means the card can't be
// used. For a stopped member cdsClient is closed as well, and btnSaveClick goes no further while
// it is closed.
bool TCardChangeEditor::LoadOldClient(const QString& aCardID) {
  ReadMembers(cdsClient.get(), aCardID);
  if (!Row(cdsClient.get())) {
    cdsClient->Close();
    return false;
  }
  // The cloud keeps no consumption cards: its lookup has no hand-tag branch.
  const bool handTags = ShopParameter.IsUseRURMode && !ShopParameter.EnableOnlineMemberService;
  if (handTags) cdsExpenseCardInfo->SetData(TExpenseCardRuleClient().GetExpenseCardInfoByCardID(Text(cdsClient.get(), "F_ID")));
  if (!MemberWordHolds(cdsClient.get())) {
    AppInfo(VerificationFailedText());
    Focus = TFocus::ClientId;
    return false;
  }
  TClientDataSet* log = cdsCardChangeLog.get();
  Edit(log);
  Put(log, "F_CLIENTID", Variant(Text(cdsClient.get(), "F_ID")));
  if (!Text(cdsClient.get(), "F_LASTDATE").isEmpty())
    Put(log, "F_LastDATE", cdsClient->FieldByName(QStringLiteral("F_LASTDATE"))->AsVariant());
  PutMoney(log, "F_Integral", Money(cdsClient.get(), "F_INTEGRAL"));
  const Currency balance = Money(cdsClient.get(), "F_CANCOSTMONEY");
  lblInfoVisible = false;
  if (handTags) {
    // Nothing moves unless the operator says so; the card stays usable.
    PutMoney(log, "F_MONEY", Currency());
    Put(log, "F_ISOLDSTOP", Variant(0));
    // The consumption card's balance can be lower than the member's, the difference being
    // withheld. With a balance of 500 and 420 held, the text shows 80 as 预扣款 and 420 as 剩余. A 子卡
    // shows only what remains.
    const Currency held = Money(cdsExpenseCardInfo.get(), "F_CANCOSTMONEY");
    if (balance != held) {
      const QString name = Text(cdsExpenseCardInfo.get(), "F_NAME");
      lblInfo = name.contains(Q(u"子卡")) ? name + Q(u" - 剩余[") + held.toString() + Q(u"]元")
                                          : Text(cdsClient.get(), "F_ID") + Q(u"预扣款[") + (balance - held).toString() +
                                                Q(u"]元\r剩余[") + held.toString() + Q(u"]元");
      lblInfoVisible = true;
    }
  } else {
    // The default without hand tags: the whole balance moves and the old card is stopped.
    PutMoney(log, "F_MONEY", balance);
    Put(log, "F_ISOLDSTOP", Variant(1));
  }
  log->Post();
  dbeMoney = Money(log, "F_MONEY").toString();
  dbedtIntegral = Money(cdsClient.get(), "F_INTEGRAL").toString();
  cbIsOldStop = !handTags;
  if (Text(cdsClient.get(), "F_STATE") == u"停用") {
    cdsClient->Close();
    return false;
  }
  return true;
}

bool TCardChangeEditor::LoadNewClient(const QString& aCardID) {
  ReadMembers(cdsClient1.get(), aCardID);
  if (!Row(cdsClient1.get())) return false;
  // The stored word is checked against the member's id and the balance as text, so it holds only
  // if it was made from the same toString form; SaveCardChange makes it that way.
  if (ShopParameter.IsCompelVerificationClinetCanMoney &&
      !CheckVerificationWord(Text(cdsClient1.get(), "F_ID"), Money(cdsClient1.get(), "F_CANCOSTMONEY").toString(),
                             Text(cdsClient1.get(), "F_VerificationWord"), VerificationKey())) {
    AppInfo(VerificationFailedText());
    Focus = TFocus::NewClientId;
    return false;
  }
  Edit(cdsCardChangeLog.get());
  Put(cdsCardChangeLog.get(), "F_NEWCLIENTID", Variant(Text(cdsClient1.get(), "F_ID")));
  cdsCardChangeLog->Post();
  return IsTransfer() ? Text(cdsClient1.get(), "F_STATE") != u"停用" : true;
}

// Only an explicit 0 in F_ALLOWRECHARGED stops the shop. A member without a shop, an unknown shop,
// a closed list or an empty field all count as allowed. The shared shop list's cursor is moved.
bool TCardChangeEditor::ShopStopsRecharge(const TClientDataSet& aMember) {
  const QString shop = Text(&aMember, "F_SHOPID");
  TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr;
  if (shop.isEmpty() || !shops || !shops->Active() || !shops->Locate(QStringLiteral("F_ID"), Variant(shop))) return false;
  const TField* f = shops->FindField(QStringLiteral("F_ALLOWRECHARGED"));
  return f && !f->IsNull() && f->AsInteger() == 0;
}

// Both amounts are read before any window opens. The result says that something was owed at that
// moment, whether or not the operator settled it, and the caller reloads the member because the
// settling may have changed the row.
bool TCardChangeEditor::CheckCreditAndArrears() {
  const Currency credit = Money(cdsClient.get(), "F_CREDITMONEY");
  const Currency arrears = Money(cdsClient.get(), "F_ARREARAGEMONEY");
  const QString member = Text(cdsClient.get(), "F_ID");
  if (credit > Currency() && AppAsk(Q(u"该会员还有挂账【") + credit.toString() + Q(u"】，是否进行还账处理？"), true))
    if (const auto* windows = ServiceOrNotice<TCardChangeRepayment>(); windows && windows->SettleCredit)
      windows->SettleCredit(member);
  if (arrears > Currency() && AppAsk(Q(u"该会员还有欠款【") + arrears.toString() + Q(u"】，是否进行还款处理？"), true))
    if (const auto* windows = ServiceOrNotice<TCardChangeRepayment>(); windows && windows->RepayArrears)
      windows->RepayArrears(member);
  return credit > Currency() || arrears > Currency();
}

void TCardChangeEditor::dbeClientIdExit() {
  if (dbeClientId.trimmed().isEmpty()) return;
  // Run a second time after CheckCreditAndArrears, so that the balance and the preset change
  // record come from the row as it stands after a repayment.
  auto lookup = [&] {
    if (LoadOldClient(dbeClientId.trimmed())) return true;
    dbeMoneyEnabled = dbedtIntegralEnabled = false;
    return Fail(Q(u"您输入的会员卡号不存在或已停用,请检查!"), TFocus::ClientId);
  };
  if (!lookup()) return;
  if (CheckCreditAndArrears() && !lookup()) return;
  ReadTimedItems(cdsMemberByTime.get(), Text(cdsClient.get(), "F_ID"));
  const Currency balance = Money(cdsClient.get(), "F_CANCOSTMONEY");
  if (!IsTransfer()) {
    // A debt may go to a replacement card, but only unaltered. With a balance of -30 preset in the
    // amount, the locked edit keeps -30, btnSaveClick skips its test for negative amounts, and the
    // new card takes the -30.
    if (balance < Currency()) {
      dbeMoneyEnabled = dbedtIntegralEnabled = false;
      return;
    }
  } else {
    if (balance < Currency()) {
      // Closing the data set is what blocks the save: btnSaveClick returns as soon as it finds
      // cdsClient closed.
      cdsClient->Close();
      Fail(Q(u"金额小于0的卡！不能进行转卡"), TFocus::ClientId);
      return;
    }
    if (ShopStopsRecharge(*cdsClient)) {
      const QString shop = Text(cdsClient.get(), "F_SHOPID");
      cdsClient->Close();
      Fail(shop + Q(u"店会员已暂停充值，不能进行转卡操作！"), TFocus::ClientId);
      return;
    }
  }
  dbeMoneyEnabled = IsCanInputMoney || HasPopedom(168);
  dbedtIntegralEnabled = !(Money(cdsClient.get(), "F_INTEGRAL") < Currency());
}

// Asks for the new card's internal code until one is given that no other card has, and keeps it in
// cdsClient1. In a replacement that data set holds no member, only this code on its way to the new
// row. False when the setting is off, no new number is entered or the operator cancels.
bool TCardChangeEditor::InputInternalCardID() {
  if (!SystemParameter.IsUseInternalCard || dbeNewClientId.trimmed().isEmpty()) return false;
  QString code;
  QString caption = Q(u"请刷卡");
  for (;;) {
    code.clear();
    if (!TMessageBoxHost::Current().InputQuery(nullptr, caption, Q(u"卡内码"), &code)) return false;
    QString holder;
    if (const TCardChangeCloud* cloud = Cloud()) {
      // The two sides answer differently: the cloud returns the holder, empty when the code is
      // free, while the server returns true for a free code and names the holder through the
      // second argument.
      holder = cloud->CheckInternalCardId(code);
      if (holder.isEmpty()) break;
    } else if (TClientRuleClient().CheckInternalCardID(code, holder)) {
      break;
    }
    caption = Q(u"卡内码和卡号【") + holder + Q(u"】重复，请重新刷卡");
  }
  if (!cdsClient1->Active()) cdsClient1->SetData(TClientRuleClient().GetByID(QStringLiteral("\x01")));
  if (cdsClient1->RecordCount() == 0) cdsClient1->Append(); else Edit(cdsClient1.get());
  // A confirmed but empty entry is stored as null, and the method still returns true.
  Put(cdsClient1.get(), "F_INTERNALCARDID", code.isEmpty() ? Variant::Null() : Variant(code));
  cdsClient1->Post();
  return true;
}

void TCardChangeEditor::dbeNewClientIdExit() {
  const QString id = dbeNewClientId.trimmed();
  if (id.isEmpty()) return;
  if (id == dbeClientId.trimmed()) {
    Fail(Caption + Q(u"卡号不能相同,请检查!"), TFocus::NewClientId);
    return;
  }
  if (!IsTransfer()) {
    // Any member row with the id refuses it, its check value aside.
    if (MemberExists(id)) {
      Fail(Q(u"会员卡号已存在,请检查!"), TFocus::NewClientId);
      return;
    }
    // Drops an internal code that was taken for a number typed earlier; it must not reach this
    // card.
    cdsClient1->Close();
    // With 0 the card stock is not consulted and the internal code is asked for. With 1 the card
    // must be found in the stock. With other values a card that is not found may still be used,
    // its internal code being asked for instead.
    if (ShopParameter.IsUseCardManger != 0) {
      if (const TCardChangeCloud* cloud = Cloud()) {
        cdsCardManger->SetData(TCardMangerRuleClient().GetCardDataByID(QStringLiteral("\x01")));
        cloud->GetCardManagerData(cdsCardManger.get(), id);
      } else {
        cdsCardManger->SetData(TCardMangerRuleClient().GetCardDataByID(id));
      }
      if (Row(cdsCardManger.get())) {
        // The stock record's own spelling of the number replaces the typed one, and later steps
        // use that.
        dbeNewClientId = Text(cdsCardManger.get(), "F_ID");
      } else if (ShopParameter.IsUseCardManger == 1) {
        Fail(Q(u"该卡未进行发卡或已被其他会员使用,请检查！"), TFocus::NewClientId);
      } else {
        InputInternalCardID();
      }
    } else {
      InputInternalCardID();
    }
    return;
  }
  if (LoadNewClient(id)) {
    if (ShopStopsRecharge(*cdsClient1)) {
      const QString shop = Text(cdsClient1.get(), "F_SHOPID");
      cdsClient1->Close();
      Fail(shop + Q(u"店会员已暂停充值，不能进行转卡操作！"), TFocus::NewClientId);
      return;
    }
    grpInVisible = true;
    ReadTimedItems(cdsMemberByTime1.get(), Text(cdsClient1.get(), "F_ID"));
  } else {
    Fail(Q(u"您输入的会员卡号不存在或已停用,请检查!"), TFocus::NewClientId);
  }
}

// ---- checks --------------------------------------------------------------------

bool TCardChangeEditor::IsSamePeriodCardType(const QString& aStartA, const QString& aEndA, const QString& aStartB,
                                              const QString& aEndB) {
  // Tells whether period A contains period B, equal bounds included; an end earlier than its start
  // means the period runs past midnight. 08:00-18:00 contains 10:00-16:00 but not 10:00-20:00, and
  // 20:00-04:00 contains 22:00-02:00. The order of the arguments matters: btnSaveClick passes the
  // outgoing card's type as A.
  const bool acrossA = aEndA < aStartA, acrossB = aEndB < aStartB;
  if (!acrossA && !acrossB) return aStartA <= aStartB && aEndB <= aEndA;
  if (!acrossA && acrossB) return false;
  if (acrossA && !acrossB) return aStartB >= aStartA;
  return aStartB >= aStartA && aEndB <= aEndA;
}

bool TCardChangeEditor::SamePeriod(const QString& aTypeA, const QString& aTypeB) {
  // Equal ids pass without a lookup, two empty ones too. If the shared type list is missing, all
  // four times come back empty, both comparisons hold, and the periods count as the same.
  if (aTypeA == aTypeB) return true;
  TClientDataSet* types = CdsDSSM ? CdsDSSM->cdsVCardType() : nullptr;
  return IsSamePeriodCardType(TimeOfType(types, aTypeA, "F_STARTPERIODTIME"), TimeOfType(types, aTypeA, "F_ENDPERIODTIME"),
                              TimeOfType(types, aTypeB, "F_STARTPERIODTIME"), TimeOfType(types, aTypeB, "F_ENDPERIODTIME"));
}

bool TCardChangeEditor::CheckPassword() {
  const QString stored = Text(cdsClient.get(), "F_PASSWORD");
  // A member without a password passes unasked.
  if (stored.isEmpty()) return true;
  QString typed;
  NextInputConfirmCancel();
  if (!TMessageBoxHost::Current().InputQuery(nullptr, Q(u"密码验证"), Q(u"请输入密码"), &typed, true)) typed.clear();
  // The stored password is enciphered, so the entry is enciphered with the same key and the two
  // cipher texts are compared.
  return TWexoSystem::ZarnEncry(typed, SettingsKey()) == stored;
}

bool TCardChangeEditor::btnSaveClick() {
  if (dbeClientId.trimmed().isEmpty()) return Fail(Q(u"原卡号不能为空！"), TFocus::ClientId, true);
  if (dbeNewClientId.trimmed().isEmpty())
    return Fail(IsTransfer() ? Q(u"转入卡号不能为空！") : Q(u"新卡号不能为空！"), TFocus::NewClientId, true);
  if (!cdsClient->Active()) return false;
  // The number may have been altered since the lookup; the loaded member must still be the one
  // shown in the edit.
  if (Text(cdsClient.get(), "F_ID") != dbeClientId.trimmed()) {
    dbeMoneyEnabled = dbedtIntegralEnabled = false;
    return Fail(Q(u"您输入的会员卡号不存在或已停用,请检查!"), TFocus::ClientId);
  }
  if (dbeClientId.trimmed() == dbeNewClientId.trimmed())
    return Fail(Caption + Q(u"卡号不能相同,请检查!"), TFocus::NewClientId);
  bool ok = false;
  const Currency money = Amount(dbeMoney, &ok);
  if (!ok) return Fail(Q(u"金额错误！请重新输入"), TFocus::Money);
  // A negative amount passes only while the edit is locked, when it is the member's own debt
  // preset by the lookup.
  if (dbeMoneyEnabled && money < Currency()) return Fail(Q(u"金额不能小于0，请重新输入！"), TFocus::Money);
  if (money > Money(cdsClient.get(), "F_CANCOSTMONEY")) return Fail(Q(u"金额不能大于原卡金额，请重新输入！"), TFocus::Money);
  const Currency points = Amount(dbedtIntegral, &ok);
  if (!ok) return Fail(Q(u"积分错误！请重新输入"), TFocus::Integral);
  if (dbedtIntegralEnabled && points < Currency()) return Fail(Q(u"积分不能小于0，请重新输入！"), TFocus::Integral);
  if (points > Money(cdsClient.get(), "F_INTEGRAL")) return Fail(Q(u"积分不能大于原卡积分，请重新输入！"), TFocus::Integral);
  if (!IsTransfer()) {
    const QString held = cdsClient1->Active() ? Text(cdsClient1.get(), "F_INTERNALCARDID") : QString();
    // Asked again at saving, since the number may have been taken after the edit was left.
    if (MemberExists(dbeNewClientId.trimmed())) return Fail(Q(u"会员卡号已存在,请检查!"), TFocus::NewClientId);
    if (!HasPopedom(267) && Text(cdsClient.get(), "F_SHOPID") != CurrentShopID)
      return Fail(Q(u"对不起!您没有对其它店会员换卡的权限，请检查!"), TFocus::None);
    // In this mode a replacement needs the member's balance and the consumption card's to be
    // equal, that is, nothing withheld.
    if (ShopParameter.IsUseRURMode &&
        Money(cdsClient.get(), "F_CANCOSTMONEY") != Money(cdsExpenseCardInfo.get(), "F_CANCOSTMONEY"))
      return Fail(Q(u"会员卡有预扣款,不允许换卡!"), TFocus::None);
    if (ShopParameter.IsUseCardManger != 0 && Row(cdsCardManger.get())) {
      if (!cdsClient1->Active()) cdsClient1->SetData(TClientRuleClient().GetByID(QStringLiteral("\x01")));
      if (cdsClient1->RecordCount() == 0) cdsClient1->Append(); else Edit(cdsClient1.get());
      // A card from the stock brings its internal code with it, so the operator is not asked to
      // swipe it.
      Put(cdsClient1.get(), "F_INTERNALCARDID", Variant(Text(cdsCardManger.get(), "F_INTERNALCARDID")));
      cdsClient1->Post();
    } else if (SystemParameter.IsUseInternalCard && held.isEmpty() && !InputInternalCardID() &&
               !AppAsk(Q(u"新卡内码为空， 是否继续换卡？"))) {
      // Reached only when internal codes are in use, none was held, the request was cancelled, and
      // the operator then declined to go on without one. The conditions are tested in that order,
      // so the question appears last.
      return false;
    }
  } else {
    if (Text(cdsClient1.get(), "F_ID") != dbeNewClientId.trimmed())
      return Fail(Q(u"您输入的会员卡号不存在或已停用,请检查!"), TFocus::NewClientId);
    const QString outType = Text(cdsClient.get(), "F_CARDTYPEID"), inType = Text(cdsClient1.get(), "F_CARDTYPEID");
    if (!ShopParameter.IsChangedCardByConsumptionPeriod && !SamePeriod(outType, inType))
      return Fail(Q(u"对不起!您不能对不同时段卡进行转卡操作!"), TFocus::None);
    if (!HasPopedom(143) && Text(cdsClient.get(), "F_SHOPID") != Text(cdsClient1.get(), "F_SHOPID"))
      return Fail(Q(u"对不起!您没有对其它店会员转卡的权限，请检查!"), TFocus::None);
    // A receiving card of another type is refused if that type is fixed, or if it is not in the
    // list FormCreate loaded while the outgoing card has a type. A card without a type passes and
    // takes over the outgoing card's type when saving.
    if (!inType.isEmpty() && inType != outType) {
      const bool known = cdsVCardType->Locate(QStringLiteral("F_ID"), Variant(inType));
      if (known && Text(cdsVCardType.get(), "F_ISFIXED") == u"1")
        return Fail(Q(u"您输入的新卡是固定卡型，不能进行转卡！"), TFocus::None);
      if (!known && !outType.isEmpty()) return Fail(Q(u"您输入的新卡所属卡类型已停用，不能进行转卡！"), TFocus::None);
    }
    const Currency held = Money(cdsExpenseCardInfo.get(), "F_CANCOSTMONEY");
    // Withheld money can't be transferred: with a balance of 500 and 420 held, at most 420 may go.
    if (ShopParameter.IsUseRURMode && held < money)
      return Fail(Q(u"金额不能大于") + held.toString() + Q(u"，请重新输入！"), TFocus::Money);
  }
  // The SMS code takes the place of the password. VerifyCode must return 1, the accepted result of
  // the dialog; if no such function is set, the password is asked for even with the setting on.
  if (ShopParameter.UseClientVCode && VerifyCode) {
    if (VerifyCode(Text(cdsClient.get(), "F_ID"), Text(cdsClient.get(), "F_NAME"), Caption,
                   Text(cdsClient.get(), "F_MOVETEL")) != 1)
      return Fail(Q(u"验证码验证未通过"), TFocus::None);
  } else if (!CheckPassword()) {
    return Fail(Q(u"密码错误"), TFocus::None);
  }
  // The entries reach the change record only here, after the checks have passed. SaveCardChange
  // reads the money, the points and the stop mark from the record, not from the edits.
  Edit(cdsCardChangeLog.get());
  PutMoney(cdsCardChangeLog.get(), "F_MONEY", money);
  PutMoney(cdsCardChangeLog.get(), "F_Integral", points);
  PutMoney(cdsCardChangeLog.get(), "F_EXPENSE", Amount(dbeExpense, nullptr));
  Put(cdsCardChangeLog.get(), "F_REMARK", Variant(dbeRemark));
  Put(cdsCardChangeLog.get(), "F_ISOLDSTOP", Variant(cbIsOldStop ? 1 : 0));
  Put(cdsCardChangeLog.get(), "F_NEWCLIENTID", Variant(dbeNewClientId.trimmed()));
  cdsCardChangeLog->Post();
  return SaveCardChange();
}

// ---- save ----------------------------------------------------------------------

Currency TCardChangeEditor::BlendedRebate(Currency aMoney, Currency aOutRebate, Currency aInBalance, Currency aInRebate) {
  // The average of the two rebates, weighted by money: 100 at 80 joining 300 at 90 gives (8000 +
  // 27000) / 400 = 87.5. A total that rounds to zero, such as 0.4, gives 100 and so avoids
  // dividing by nothing.
  const Currency total = aMoney + aInBalance;
  if (std::llround(total.toDouble()) == 0) return Currency(100);
  return Currency::fromDouble((aMoney.toDouble() * aOutRebate.toDouble() + aInBalance.toDouble() * aInRebate.toDouble()) /
                              total.toDouble());
}

QStringList TCardChangeEditor::NewCardContent(Currency aMoney) const {
  const TClientDataSet* c = cdsClient.get();
  // Line 2 is the plain password, as every card read takes it.
  QString plain;
  // RewriteCard calls this after the change has been stored, so a password that can't be
  // deciphered leaves its line empty rather than breaking off with the card unwritten.
  try {
    plain = TWexoSystem::ZarnDecry(Text(c, "F_PASSWORD"), SettingsKey());
  } catch (const std::exception&) {
  }
  // A line's position is its meaning, and the empty strings keep the later ones in place. The
  // balance is at index 6, the line RewriteCard replaces in a transfer.
  return {dbeNewClientId.trimmed(), Text(c, "F_NAME"), plain, Text(c, "F_GOODSREBATE"), Text(c, "F_SERVEREBATE"),
          Text(c, "F_REBATE"), aMoney.toString(), QString(), QString(), QString(), Text(c, "F_SHOPID"),
          Text(c, "F_GOODSREBATE1"), Text(c, "F_SERVEREBATE1"), Text(c, "F_SERVEREBATE2"), Text(c, "F_SERVEREBATE3"),
          QString(), QString(), QString(), Text(c, "F_INTEGRAL")};
}

bool TCardChangeEditor::SaveCardChange() {
  if (!AppAsk(Q(u"您真的要") + Caption + Q(u"吗？"), true)) return false;
  // Must come before the save: once the change is stored, an unsuitable card can no longer prevent
  // it.
  if (!CardFitsTheRewrite()) return false;
  CameraRecord::TakeOne();
  TClientDataSet* log = cdsCardChangeLog.get();
  TClientDataSet* out = cdsClient.get();
  const bool transfer = IsTransfer();
  const Currency money = Money(log, "F_MONEY"), points = Money(log, "F_Integral");
  const bool stop = Text(log, "F_ISOLDSTOP") == u"1";
  const QString oldID = Text(log, "F_CLIENTID"), newID = dbeNewClientId.trimmed();
  // The state row of a stopped card.
  TClientDataSet* state = cdsClientStateChangelog.get();
  // Built anew from its own columns, and left without a row when the old card stays in use; the
  // row count of its changes later decides whether it is sent.
  state->Close();
  state->FieldDefs().Clear();
  state->FieldDefs().Add(QStringLiteral("F_AUTOID"), ftInteger);
  for (const char* f : {"F_CLIENTID", "F_USERID", "F_SHOPID"}) state->FieldDefs().Add(QString::fromLatin1(f), ftWideString, 20);
  state->FieldDefs().Add(QStringLiteral("F_CONTENT"), ftWideString, 100);
  state->FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime);
  state->CreateDataSet();
  TAutoIDRuleClient ids;
  if (stop) {
    state->Append();
    Put(state, "F_AUTOID", Variant(NewAutoID(66, "T_CLIENTSTATECHANGELOG")));
    Put(state, "F_CLIENTID", Variant(oldID));
    Put(state, "F_USERID", Variant(LoginUserName));
    Put(state, "F_CONTENT", Variant(Q(u"由于[") + Caption + Q(u"]停卡")));
    Put(state, "F_DATETIME", Variant(TDateTime::Now()));
    Put(state, "F_SHOPID", Variant(CurrentShopID));
    state->Post();
  }
  // A window saves once.
  if (FSaveTried) return false;
  // Set before the rows are altered and not reset here, so a failed save can't be repeated with
  // the same editor.
  FSaveTried = true;
  TClientDataSet* items1 = cdsMemberByTime1.get();
  // Copies for the failure branch, taken before the receiving member's row and items are mixed in.
  const Variant keptOut = out->Data();
  const Variant keptItems = items1->Active() ? items1->Data() : Variant::Null();
  const TCardChangeCloud* cloud = Cloud();
  // This number ties the parts together: it is the change record's key, the key in both balance
  // rows and in the camera record, and what is looked up after a lost answer.
  const int changeID = NewAutoID(32, "T_CARDCHANGELOG");
  // Read before any editing, because the code below overwrites these fields in cdsClient. A
  // replacement starts its new card from zero.
  const Currency outBalance = Money(out, "F_CANCOSTMONEY"), outPoints = Money(out, "F_INTEGRAL");
  const Currency inBalance = transfer ? Money(cdsClient1.get(), "F_CANCOSTMONEY") : Currency();
  const Currency inPoints = transfer ? Money(cdsClient1.get(), "F_INTEGRAL") : Currency();
  const Currency outRebate = Money(out, "F_REBATE");
  Edit(log);
  Put(log, "F_AUTOID", Variant(changeID));
  Put(log, "F_TYPE", Variant(Caption));
  PutMoney(log, "F_OLDCANCOSTMONEY", outBalance);
  // The rebate is a percentage: 250 moved at 80 counts as 200.
  PutMoney(log, "F_FACTMONEY", Currency::fromDouble(outRebate.toDouble() * money.toDouble() / 100.0));
  if (!CurrentShopID.isEmpty()) Put(log, "F_CURSHOPID", Variant(CurrentShopID));
  Put(log, "F_OLDNAME", Variant(Text(out, "F_NAME")));
  Put(log, "F_NEWNAME", Variant(transfer ? Text(cdsClient1.get(), "F_NAME") : QString()));
  PutMoney(log, "F_CLIENTCANCOSTMONEY", transfer ? inBalance + money : money);
  if (transfer) {
    PutMoney(log, "F_OldBeforeIntegral", outPoints);
    PutMoney(log, "F_OldAfterIntegral", outPoints - points);
    PutMoney(log, "F_NewBeforeIntegral", inPoints);
    PutMoney(log, "F_NewAfterIntegral", inPoints + points);
  }
  if (!Text(out, "F_LASTDATE").isEmpty())
    Put(log, "F_NotComeDays",
        Variant(int(std::floor(TDateTime::Now().value() - out->FieldByName(QStringLiteral("F_LASTDATE"))->AsDateTime().value()))));
  log->Post();
  // The two balance rows.
  TMoneyLog money_log;
  auto logRow = [&](const QString& action, Currency before, Currency after, const QString& name, const QString& member) {
    money_log.StartAppend();
    money_log.SetAutoID(ids.GetNewStringIDByShop(130, CurrentShopID));
    money_log.SetDateTime();
    money_log.SetAction(action);
    money_log.SetOldMoney(before);
    money_log.SetCurMoney(after);
    money_log.SetMemberName(name);
    money_log.SetMemberID(member);
    money_log.SetUserID(LoginUserName);
    money_log.SetShopID(CurrentShopID);
    money_log.SetKeyID(QString::number(changeID));
    money_log.SetRemark();
    money_log.StopAppend();
  };
  // One row for each side. Moving 200 from 500 to a card with 100 logs 500 to 300 and 100 to 300.
  logRow(transfer ? Q(u"转卡转出") : Q(u"换卡转出"), outBalance, outBalance - money, Text(out, "F_NAME"), oldID);
  logRow(transfer ? Q(u"转卡转入") : Q(u"换卡转入"), inBalance, inBalance + money,
         transfer ? Text(log, "F_NEWNAME") : Text(log, "F_OLDNAME"), newID);
  CameraRecord::SetKeyID(QString::number(changeID), Q(u"转换卡"));
  const bool check = ShopParameter.IsCompelVerificationClinetCanMoney;
  // The word depends on the id and the balance, so every changed balance needs a new one; with the
  // old word, the next lookup would refuse the member.
  auto word = [&](TClientDataSet* ds, const QString& id, Currency balance) {
    if (check) Put(ds, "F_VerificationWord", Variant(MakeVerificationWord(id, balance.toString(), VerificationKey())));
  };
  std::vector<TSaveAllDelta> parts;
  if (!transfer) {
    const QString inner = cdsClient1->Active() ? Text(cdsClient1.get(), "F_INTERNALCARDID") : QString();
    const int memberID = NewAutoID(33, "T_CLIENT");
    const QStringList all = out->FieldNames();
    std::vector<Variant> values;
    // Copied before the old row is edited: the points and gift money are cleared there, and the
    // new row takes them from these copies.
    for (const QString& f : all) values.push_back(out->FieldByName(f)->AsVariant());
    const Currency arrears = Money(out, "F_ARREARAGEMONEY");
    Edit(out);
    PutMoney(out, "F_CANCOSTMONEY", outBalance - money);
    // The points and gift money go whole to the new card, as the arrears.
    PutMoney(out, "F_ARREARAGEMONEY", Currency());
    PutMoney(out, "F_INTEGRAL", Currency());
    PutMoney(out, "F_PRESENTMONEY", Currency());
    word(out, oldID, outBalance - money);
    if (stop) Put(out, "F_STATE", Variant(Q(u"停用")));
    out->Post();
    out->Append();
    // These fields are not copied. The new row gets its own number, balance, word, state and
    // record id below, an internal code only if one was given, and no introducer.
    static const char* const skip[] = {"F_ID", "F_CANCOSTMONEY", "F_VerificationWord", "F_STATE", "F_AUTOID",
                                       "F_INTERNALCARDID", "F_INTRODUCERID"};
    for (size_t i = 0; i < size_t(all.size()); ++i) {
      bool skipped = false;
      for (const char* s : skip) skipped = skipped || all[int(i)].compare(QString::fromLatin1(s), Qt::CaseInsensitive) == 0;
      TField* f = out->FieldByName(all[int(i)]);
      // Only fields that hold data of their own can be filled; calculated and lookup fields are
      // passed over.
      if (!skipped && f->FieldKind() == fkData) f->SetAsVariant(values[i]);
    }
    Put(out, "F_ID", Variant(newID));
    PutMoney(out, "F_CANCOSTMONEY", money);
    PutMoney(out, "F_ARREARAGEMONEY", arrears);
    word(out, newID, money);
    Put(out, "F_STATE", Variant(Q(u"正常")));
    Put(out, "F_AUTOID", Variant(memberID));
    if (SystemParameter.IsUseInternalCard && !inner.isEmpty()) Put(out, "F_INTERNALCARDID", Variant(inner));
    out->Post();
    // A single delta carries both the edited old row and the new one, so they travel together.
    parts.push_back({QStringLiteral("T_CLIENT"), out->Delta()});
    if (ShopParameter.IsUseCardManger != 0 && Row(cdsCardManger.get())) {
      Edit(cdsCardManger.get());
      Put(cdsCardManger.get(), "F_STATE", Variant(Q(u"使用")));
      cdsCardManger->Post();
      parts.push_back({QStringLiteral("T_CARDMANGER"), cdsCardManger->Delta()});
    }
  } else {
    const Currency inRebate = Money(cdsClient1.get(), "F_REBATE");
    const QString outType = Text(out, "F_CARDTYPEID");
    // Brings the receiving member's row into cdsClient, so that both members leave in one T_CLIENT
    // delta. From here the current row must be chosen by Locate before each edit.
    AppendUnchanged(*out, *cdsClient1);
    out->Locate(QStringLiteral("F_ID"), Variant(oldID));
    Edit(out);
    PutMoney(out, "F_CANCOSTMONEY", outBalance - money);
    PutMoney(out, "F_INTEGRAL", outPoints - points);
    word(out, oldID, outBalance - money);
    if (stop) Put(out, "F_STATE", Variant(Q(u"停用")));
    out->Post();
    out->Locate(QStringLiteral("F_ID"), Variant(newID));
    Edit(out);
    PutMoney(out, "F_CANCOSTMONEY", inBalance + money);
    PutMoney(out, "F_INTEGRAL", inPoints + points);
    word(out, newID, inBalance + money);
    // Uses the receiving card's balance from before the transfer; with the new balance the moved
    // money would be counted twice.
    PutMoney(out, "F_REBATE", BlendedRebate(money, outRebate, inBalance, inRebate));
    if (Text(out, "F_CARDTYPEID").isEmpty() && !outType.isEmpty()) Put(out, "F_CARDTYPEID", Variant(outType));
    out->Post();
    // Counted-use items: one row per goods on the incoming card.
    TClientDataSet* items = cdsMemberByTime1.get();
    if (cdsMemberByTime->Active()) {
      // The outgoing card's rows join the receiving card's, so their removal below is part of the
      // same delta. The loop walks cdsMemberByTime, which stays unaltered while items changes.
      AppendUnchanged(*items, *cdsMemberByTime);
      TClientDataSet* source = cdsMemberByTime.get();
      for (source->First(); !source->Eof(); source->Next()) {
        const QString goods = Text(source, "F_GOODSID");
        const Currency amount = Money(source, "F_AMOUNT");
        // Goods the receiving card already has are added up: 3 there and 5 coming in make 8. A row
        // appended below carries the new member's id, so a second source row of the same goods
        // finds it and adds to it.
        if (items->Locate(QStringLiteral("F_MEMBERID;F_GOODSID"), std::vector<Variant>{Variant(newID), Variant(goods)})) {
          items->Edit();
          PutMoney(items, "F_AMOUNT", Money(items, "F_AMOUNT") + amount);
          items->Post();
        } else {
          items->Append();
          PutMoney(items, "F_AMOUNT", amount);
          Put(items, "F_GOODSID", Variant(goods));
          PutMoney(items, "F_PRICE", Money(source, "F_PRICE"));
          Put(items, "F_REMARK", Variant(Text(source, "F_REMARK")));
          Put(items, "F_TRANSMITGROUP", Variant(Text(source, "F_TRANSMITGROUP")));
          Put(items, "F_MEMBERID", Variant(newID));
          Put(items, "F_ID", Variant(ids.GetNewStringIDByShop(20, CurrentShopID)));
          items->Post();
        }
        if (items->Locate(QStringLiteral("F_ID"), Variant(Text(source, "F_ID")))) {
          if (cloud) {
            // The cloud keeps the used-up row.
            items->Edit();
            PutMoney(items, "F_AMOUNT", Currency());
            items->Post();
          } else {
            items->Delete();
          }
        }
      }
    }
    parts.push_back({QStringLiteral("T_CLIENT"), out->Delta()});
    // The item changes are worked out either way, but only sent when the operator has chosen to
    // move the items.
    if (chkMemberTime && items->Active() && items->ChangeCount() > 0)
      parts.push_back({QStringLiteral("T_MEMBERBYTIME"), items->Delta()});
  }
  parts.push_back({QStringLiteral("T_CARDCHANGELOG"), log->Delta()});
  parts.push_back({QStringLiteral("T_MONEYLOG"), money_log.Delta()});
  if (state->ChangeCount() > 0) parts.push_back({QStringLiteral("T_CLIENTSTATECHANGELOG"), state->Delta()});
  if (!transfer && ShopParameter.IsUseRURMode && !cloud) {
    MakeHandTagCard(oldID, newID, Text(cdsClient1.get(), "F_INTERNALCARDID"), Text(cdsClient1.get(), "F_NAME"),
                    Text(cdsClient1.get(), "F_MOVETEL"));
    if (cdsExpenseCard->ChangeCount() > 0) parts.push_back({QStringLiteral("T_ExpenseCard"), cdsExpenseCard->Delta()});
    if (cdsHandBrand->ChangeCount() > 0) parts.push_back({QStringLiteral("T_HANDBRAND"), cdsHandBrand->Delta()});
  }
  int errors = 0;
  QString message;
  if (cloud) {
    // The cloud takes the data sets themselves instead of the packet. Optional ones are set only
    // under the same conditions as their parts above, and the two card numbers only for a
    // replacement.
    TCardChangeCloudSave save;
    save.Client = out;
    if (transfer && chkMemberTime && items1->Active() && items1->ChangeCount() > 0) save.MemberByTime = items1;
    if (!transfer && ShopParameter.IsUseCardManger != 0 && Row(cdsCardManger.get())) save.CardManger = cdsCardManger.get();
    save.CardChangeLog = log;
    if (state->ChangeCount() > 0) save.ClientStateChangeLog = state;
    save.MoneyLog = money_log.JsonString().toString();
    if (!transfer) {
      save.ClientId = oldID;
      save.NewClientId = newID;
    }
    // The cloud reports only success or failure; the 1 leads into the same failure branch as the
    // server's error count.
    if (!cloud->SaveChangeCard(save)) errors = 1;
  } else {
    TCardChangeRuleClient rule;
    const Variant packet = BuildSaveAllPacketOfDeltas(parts);
    // After a lost answer the change record's number says whether the
    // server stored it; stored, the card and the receipt follow.
    LostAnswer::Save(
        [&] {
          if (transfer)
            rule.Save(packet, errors, message);
          else
            rule.SaveAndModifyClient(packet, dbeClientId.trimmed(), newID, errors, message);
        },
        [&] { return LostAnswer::Stored([&] { return TCardChangeRuleClient().GetByAutoID(changeID); }); });
  }
  if (IsSaveFailure(errors)) {
    // The members and items as looked up, for another look.
    out->SetData(keptOut);
    // SetData replaced the rows, so the cursor is put back on the outgoing member.
    out->Locate(QStringLiteral("F_ID"), Variant(oldID));
    if (!keptItems.isEmptyOrNull()) items1->SetData(keptItems);
    AppInfo(Q(u"有错误产生，请检查！") + message);
    CameraRecord::EndNew(false);
    return false;
  }
  // The stored edits become the data sets' base state, so they no longer count as changes to be
  // sent.
  for (TClientDataSet* ds : {out, log, state, cdsMemberByTime1.get(), cdsCardManger.get(), cdsExpenseCard.get(),
                             cdsHandBrand.get()})
    if (ds->Active()) ds->MergeChangeLog();
  // The change is already stored at this point: false means only that the card was not written,
  // and the editor stays open.
  if (out->Active() && !RewriteCard()) return false;
  if (!transfer) WriteVisualCardNumber();
  lblAwoke = Caption + Q(u"成功！");
  CameraRecord::EndNew(true);
  if (cbPrint && PrintCardChange) PrintCardChange(false);
  if (cbViewCardVisible && cbViewCard && PrintViewCardChange) PrintViewCardChange(false);
  Closed = true;
  return true;
}

// The replacement's rows of the hand-tag member mode: the old card's
// consumption card disabled, a new one for the new card and its hand tag.
void TCardChangeEditor::MakeHandTagCard(const QString& aOldCardID, const QString& aNewCardID,
                                        const QString& aInternalCardID, const QString& aName, const QString& aMobile) {
  TAutoIDRuleClient ids;
  TClientDataSet* cards = cdsExpenseCard.get();
  // The answer also supplies the columns for the new row, so it is needed even when the old card
  // has no consumption card.
  cards->SetData(TExpenseCardRuleClient().GetByCardID(aOldCardID));
  if (Row(cards)) {
    cards->Edit();
    Put(cards, "F_STATE", Variant(Q(u"禁用")));
    cards->Post();
  }
  cards->Append();
  Put(cards, "F_ID", Variant(ids.GetNewStringIDByShop(166, CurrentShopID)));
  const QString unique = ids.GetNewStringIDByShop(169, CurrentShopID);
  // Both code fields start with the same number, which is drawn once.
  Put(cards, "F_UniqueCode", Variant(unique));
  Put(cards, "F_UniqueCodeClone", Variant(unique));
  Put(cards, "F_STATE", Variant(Q(u"可用")));
  Put(cards, "F_SHOPID", Variant(CurrentShopID));
  Put(cards, "F_TYPE", Variant(Q(u"会员")));
  for (const char* f : {"F_CANCOSTMONEY", "F_CURRENTUSEDMONEY", "F_SUPPLEMENTTOTALMONEY", "F_MONEYIN", "F_MONEYOUT"})
    PutMoney(cards, f, Currency());
  Put(cards, "F_ISAVALIABLE", Variant(1));
  Put(cards, "F_Version", Variant(0));
  Put(cards, "F_CARDID", Variant(aNewCardID));
  Put(cards, "F_INTERNALCARDID", Variant(aInternalCardID));
  Put(cards, "F_NAME", Variant(aName));
  Put(cards, "F_MOVETEL", Variant(aMobile));
  cards->Post();
  TClientDataSet* tags = cdsHandBrand.get();
  tags->Close();
  tags->FieldDefs().Clear();
  for (const char* f : {"F_ID", "F_SHOWID", "F_CARDID", "F_STATE", "F_SHOPID", "F_TYPE"})
    tags->FieldDefs().Add(QString::fromLatin1(f), ftWideString, 50);
  tags->FieldDefs().Add(QStringLiteral("F_ISHIDE"), ftInteger);
  tags->CreateDataSet();
  tags->Append();
  Put(tags, "F_ID", Variant(ids.GetNewStringIDByShop(117, CurrentShopID)));
  // The visible number of the tag is the member card's, while F_CARDID holds the internal code.
  Put(tags, "F_SHOWID", Variant(aNewCardID));
  Put(tags, "F_CARDID", Variant(aInternalCardID));
  Put(tags, "F_STATE", Variant(Q(u"空闲")));
  Put(tags, "F_SHOPID", Variant(CurrentShopID));
  Put(tags, "F_TYPE", Variant(Q(u"随意")));
  Put(tags, "F_ISHIDE", Variant(1));
  tags->Post();
}

bool TCardChangeEditor::WritesCard() const {
  const int kind = SystemParameter.IsMoneySaveCard;
  // Mode 1 writes the card for a replacement only, mode 3 for both operations but only if the
  // operator has ticked it; other modes leave the card alone.
  return (kind == 1 && !IsTransfer()) || (kind == 3 && IsSaveDataInCard);
}

bool TCardChangeEditor::CardFitsTheRewrite() {
  if (!WritesCard()) return true;
  TICardReader reader;
  QString content;
  const bool read = reader.ReadEncryptAsciiData(content, CardContentKey(SystemParameter.CardPassword));
  const QStringList lines = read ? TICardContent::Split(content) : QStringList();
  // value(0) gives an empty text for an empty list, so a failed read needs no test of its own
  // here.
  const QString onCard = lines.value(0).trimmed(), newID = dbeNewClientId.trimmed();
  if (IsTransfer()) {
    if (!read) {
      AppInfo(Q(u"读储值卡错误,请检查!"));
      if (const TICardWindow* w = FindService<TICardWindow>(); w && w->ShowModal) w->ShowModal(reader);
      return false;
    }
    // A transfer updates the balance on the receiving member's card, so that card must be the one
    // on the reader.
    if (onCard != newID) {
      AppInfo(Q(u"不能将其他卡的信息保存到本卡上,请检查!"));
      return false;
    }
    return true;
  }
  // A replacement writes a new card: another member's card is overwritten
  // only when the operator says so.
  if (read && TICardContent::IsReadable(lines) && !onCard.isEmpty() && onCard != newID &&
      onCard != dbeClientId.trimmed())
    return AppAsk(Q(u"该卡内已有会员数据，要覆盖吗？"), true);
  // A blank or unreadable card, or one that already carries the old or the new number, is written
  // without a question.
  return true;
}

bool TCardChangeEditor::RewriteCard() {
  const bool transfer = IsTransfer();
  if (!WritesCard()) return true;
  TICardReader reader;
  const QString key = CardContentKey(SystemParameter.CardPassword);
  auto showReader = [&reader] {
    if (const TICardWindow* w = FindService<TICardWindow>(); w && w->ShowModal) w->ShowModal(reader);
  };
  QStringList lines;
  if (!transfer) {
    cdsClient->Locate(QStringLiteral("F_ID"), Variant(dbeClientId.trimmed()));
    lines = NewCardContent(Money(cdsCardChangeLog.get(), "F_MONEY"));
  } else {
    QString content;
    // Read again although CardFitsTheRewrite has done so: the card may have been changed during
    // the save, and its other lines must be kept as they are.
    if (!reader.ReadEncryptAsciiData(content, key)) {
      AppInfo(Q(u"读储值卡错误,请检查!"));
      showReader();
      return false;
    }
    // Surplus lines are cut off here and missing ones added below, so that index 6 exists and the
    // card is written with its full set of lines.
    lines = TICardContent::Split(content).mid(0, TICardContent::LineCount);
    // Only the incoming member's card takes its new balance.
    if (lines.value(0).trimmed() != dbeNewClientId.trimmed()) {
      AppInfo(Q(u"不能将其他卡的信息保存到本卡上,请检查!"));
      return false;
    }
    while (lines.size() < TICardContent::LineCount) lines << QString();
    // cdsClient holds both members after a transfer; without this the balance could come from the
    // outgoing one.
    cdsClient->Locate(QStringLiteral("F_ID"), Variant(dbeNewClientId.trimmed()));
    lines[6] = Money(cdsClient.get(), "F_CANCOSTMONEY").toString();
  }
  if (!reader.WriteEncryptAsciiData(TICardContent::Join(lines), key)) {
    AppInfo(Q(u"写储值卡错误,请检查!"));
    showReader();
    return false;
  }
  return true;
}

void TCardChangeEditor::WriteVisualCardNumber() {
  if (SystemParameter.IsSaveDataToICCard == 0 || !ShopParameter.IsUseViewCard) return;
  {
    // The block destroys the reader before EjectViewCard is called.
    TICardReader reader;
    if (!reader.WriteAsciiData(dbeNewClientId.trimmed()))
      AppInfo(Q(u"写可视卡号出错,请检查可视卡设备是否正常!"));
  }
  // If the card's face is to be printed, SaveCardChange does that next under this same condition,
  // so the card is ejected here only when no printing follows.
  if (!(cbViewCardVisible && cbViewCard)) EjectViewCard();
}
