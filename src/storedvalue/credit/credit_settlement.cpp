/*
 * Lists credits with the checkout lines behind them and settles them, one at a time or ticked in a
 * batch. Load stores its query in fields so that a settlement can run it again, and the current
 * row of cdsVCredit is what a single settlement works on. Settling by a pay type only stamps the
 * credit. Settling by stored value goes through SettleRowFromStoredValue, shared by both classes,
 * which checks card, password and balance and then saves credit, member and balance log together.
 * The batch window works on a copy of the list and marks there what went through, as it does not
 * reload.
 */
#include "storedvalue/credit/credit_settlement.h"

#include <functional>

#include "cards/card_dataset_fields.h"
#include "cards/money_log.h"
#include "foundation/app_info.h"
#include "foundation/wexo_system.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "cards/card_content.h"
#include "cards/icard_logic.h"
#include "cards/icard_reader.h"
#include "foundation/module_registry.h"
#include "foundation/sync_card_balance_dialog.h"
#include "foundation/json_converter.h"
#include "online/quorna_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "rights/temp_accredit.h"
#include "proxies/frontdesk/credit_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/money_log_rule_client.h"
#include "serverlink/lost_answer.h"
#include "storedvalue/recharge/member_balance.h"
#include "storedvalue/recharge/supplement_completion.h"

using namespace cardfields;

TCreditSettlement::TCreditSettlement(TCreditPrompts aPrompts)
    : cdsVCredit(std::make_unique<TClientDataSet>()),
      cdsClient(std::make_unique<TClientDataSet>()),
      cdsClearCredit(std::make_unique<TClientDataSet>()),
      cdsConsume(std::make_unique<TClientDataSet>()),
      FPrompts(std::move(aPrompts)) {
  // "已还账": the credit has its settlement time.
  cdsVCredit->AddField(QStringLiteral("F_ISCLEARED"), ftSmallint, 0, fkCalculated);
  // A list whose structure has no settlement time counts as open and gives 0.
  cdsVCredit->OnCalcFields = [](TClientDataSet* d) {
    const TField* cleared = d->FindField(QStringLiteral("F_CLEARCREDITDATE"));
    d->FieldByName(QStringLiteral("F_ISCLEARED"))->SetAsInteger(cleared && !cleared->IsNull() ? 1 : 0);
  };
}

TCreditSettlement::~TCreditSettlement() = default;

namespace {

// "还款类型" reads empty while a credit is open (the checkout's own word,
// such as "挂账", is no settlement's pay type).
void ShowPayTypeOfSettledOnly(TClientDataSet* aCredits) {
  TField* type = aCredits->FindField(QStringLiteral("F_TYPE"));
  if (!type) return;
  // Only the displayed text is blanked. With aShown false, or without a settlement time field, the
  // stored word comes through.
  type->OnGetText = [aCredits](TField* aField, QString& oText, bool aShown) {
    const TField* cleared = aCredits->FindField(QStringLiteral("F_CLEARCREDITDATE"));
    oText = aShown && cleared && cleared->IsNull() ? QString() : aField->AsString();
  };
}

}  // namespace

// The settling methods pass the stored fields themselves back as arguments, so a parameter can be
// the very field assigned here. Read a parameter before changing its field.
void TCreditSettlement::Load(const QString& aShowType, const QString& aClientID, const QString& aStart,
                             const QString& aEnd, const QString& aShops, bool aOnlyOpen) {
  FShowType = aShowType == u"2" ? aShowType : QStringLiteral("1");
  FClientID = aClientID.trimmed();
  // A blank limit becomes a date far outside the data, so the queries need no special case for an
  // open end.
  FStart = aStart.trimmed().isEmpty() ? QStringLiteral("1900-01-01 00:00:00") : aStart.trimmed();
  FEnd = aEnd.trimmed().isEmpty() ? QStringLiteral("3000-01-01 00:00:00") : aEnd.trimmed();
  // Comparing texts puts the dates in order because they are written year first with fixed widths.
  // Limits given the wrong way round are exchanged.
  if (FStart > FEnd) std::swap(FStart, FEnd);
  FShops = aShops;
  FOnlyOpen = aOnlyOpen;
  if (ShopParameter.EnableOnlineMemberService) {
    LoadCloud();
    return;
  }
  TCreditRuleClient rule;
  const int keep = cdsVCredit->Active() ? cdsVCredit->RecNo() : 0;
  if (FShowType == u"2")
    cdsVCredit->SetData(rule.GetVByClientID(FClientID, FOnlyOpen));
  else
    // A member's open credits are those of every shop.
    cdsVCredit->SetData(rule.GetVByDate(FStart, FEnd, FOnlyOpen && !FClientID.isEmpty() ? QString() : FShops, FClientID,
                                        FOnlyOpen));
  // The place is kept by row number, not by credit. After a settlement the open list is shorter,
  // so the cursor lands on the credit that followed; if row 5 of 5 was settled, 4 rows remain and
  // the cursor is not set.
  if (keep > 0 && keep <= cdsVCredit->RecordCount()) cdsVCredit->SetRecNo(keep);
  // The full copy and the checkout lines drop the shop limit in the same cases as the list, or a
  // credit from another shop would be listed without its lines.
  const QString shops = FShowType == u"2" || (FOnlyOpen && !FClientID.isEmpty()) ? QString() : FShops;
  // With all credits listed, the list is already the full set and a second query is spared.
  if (!FOnlyOpen)
    cdsClearCredit->SetData(cdsVCredit->Data());
  else if (FShowType == u"2")
    cdsClearCredit->SetData(rule.GetVByClientID(FClientID, false));
  else
    cdsClearCredit->SetData(rule.GetVByDate(FStart, FEnd, shops, FClientID, false));
  TConsumeRuleClient consume;
  // ShowCurrentLines left a filter for the former credit; it is taken off before the new rows come
  // in and set again at the end.
  cdsConsume->SetFiltered(false);
  // Without right 18 the lines are asked for under the operator's own login name.
  cdsConsume->SetData(HasPopedom(18) ? consume.GetVByDate(FStart, FEnd, shops)
                                     : consume.GetVByDateUserID(FStart, FEnd, shops, LoginUserName));
  ShowPayTypeOfSettledOnly(cdsVCredit.get());
  ShowCurrentLines();
}

// Fills the cloud's rows into a dataset that has the server's fields. aStructure is called only
// while the target is closed, so a caller with an open dataset may pass nullptr.
void LoadCloudRows(TClientDataSet& aTarget, const std::function<Variant()>& aStructure, const TJsonValue* aRows) {
  if (!aTarget.Active()) aTarget.SetData(aStructure());
  ClearCDS(&aTarget);
  // A reply for one record is a bare object; it is wrapped in an array of one, so that both shapes
  // take the same loader.
  if (aRows && aRows->IsObject()) {
    TJsonValue one = TJsonValue::MakeArray();
    one.Append(*aRows);
    LoadDataSetFromJSONArray(&aTarget, &one);
  } else {
    LoadDataSetFromJSONArray(&aTarget, aRows);
  }
}

// The pointer looks into the caller's optional and owns nothing. Given a temporary, it is good
// only until the end of that full expression, so use it inside the call and do not store it.
const TJsonValue* CloudRows(const std::optional<TJsonValue>& aRows) { return aRows ? &*aRows : nullptr; }

QStringList CloudShopIDs(const QString& aShops) {
  QStringList ids;
  // Takes the quoted list used for the server's queries apart: "'01', '02'," gives 01 and 02.
  // Empty parts are dropped, and an empty list sets no shop limit.
  for (QString id : aShops.split(u',', Qt::SkipEmptyParts))
    if (!(id = id.remove(u'\'').trimmed()).isEmpty()) ids.append(id);
  return ids;
}

void TCreditSettlement::LoadCloud() {
  TQuornaClient cloud;
  const QStringList shops = FOnlyOpen && !FClientID.isEmpty() && FShowType != u"2" ? QStringList() : CloudShopIDs(FShops);
  // One query serves two purposes: with aSeeAll false it asks for the open credits, with true for
  // the settled ones as well. The list uses the first when only open ones are wanted, the copy
  // always the second.
  auto read = [&](bool aSeeAll) {
    const ClientsQuery query = ClientsQuery::BuildQuery(shops, FStart, FEnd, FClientID, aSeeAll, false);
    return FShowType == u"2" ? cloud.GetCreditsByClient(query) : cloud.GetCredits(query);
  };
  // An empty member number is asked for, since only the fields of the answer are wanted.
  const auto creditStructure = [] { return TCreditRuleClient().GetVByClientID(QString(), true); };
  const int keep = cdsVCredit->Active() ? cdsVCredit->RecNo() : 0;
  LoadCloudRows(*cdsVCredit, creditStructure, CloudRows(read(!FOnlyOpen)));
  if (keep > 0 && keep <= cdsVCredit->RecordCount()) cdsVCredit->SetRecNo(keep);
  if (FOnlyOpen)
    LoadCloudRows(*cdsClearCredit, creditStructure, CloudRows(read(true)));
  else
    cdsClearCredit->SetData(cdsVCredit->Data());
  const QStringList lineShops = FShowType == u"2" ? QStringList() : shops;
  const ClientsQuery lines = HasPopedom(18) ? ClientsQuery::BuildQuery(lineShops, FStart, FEnd)
                                            : ClientsQuery::BuildQuery(lineShops, FStart, FEnd, LoginUserName);
  cdsConsume->SetFiltered(false);
  LoadCloudRows(
      *cdsConsume,
      [] {
        // A range this far ahead is meant to bring back the fields without rows.
        const QString never = QStringLiteral("3000-01-01 00:00:00");
        return TConsumeRuleClient().GetVByDate(never, never, QString());
      },
      CloudRows(cloud.GetConsumes(lines)));
  ShowPayTypeOfSettledOnly(cdsVCredit.get());
  ShowCurrentLines();
}

namespace {

// The rows of aSource for which aKeep holds, as unchanged rows.
void CopyRows(const TClientDataSet& aSource, TClientDataSet& oTarget, const std::function<bool()>& aKeep) {
  // Copies everything, then deletes what is not wanted from the last row up, so that a deletion
  // moves only rows already judged. aKeep gets no row: it must look at the current row of oTarget,
  // not of aSource.
  oTarget.SetData(aSource.Data());
  for (int row = oTarget.RecordCount(); row >= 1; --row) {
    oTarget.SetRecNo(row);
    if (!aKeep()) oTarget.Delete();
  }
  oTarget.MergeChangeLog();
  oTarget.First();
}

bool IsOpen(const TClientDataSet& aCredit) { return Text(&aCredit, "F_CLEARCREDITDATE").isEmpty(); }

}  // namespace

void TCreditSettlement::ReportLists(TClientDataSet& oOpen, TClientDataSet& oCleared) const {
  // Ticked: the list holds the open credits and the copy all of them.
  if (FOnlyOpen) {
    CopyRows(*cdsVCredit, oOpen, [] { return true; });
    CopyRows(*cdsClearCredit, oCleared, [&] { return !IsOpen(oCleared); });
  } else {
    // Here Load has made both datasets equal, so either can be sifted for either list.
    CopyRows(*cdsClearCredit, oOpen, [&] { return IsOpen(oOpen); });
    CopyRows(*cdsVCredit, oCleared, [&] { return !IsOpen(oCleared); });
  }
}

void TCreditSettlement::CreditedItems(TClientDataSet& oLines) const {
  if (!cdsConsume->Active()) return;
  TClientDataSet all;
  // cdsConsume is filtered to the lines of the current credit; the copy has no filter and shows
  // the lines of all credits.
  all.SetData(cdsConsume->Data());
  oLines.SetData(all.Data());
  oLines.EmptyDataSet();
  const int fields = all.FieldCount();
  // The walk below moves the cursor of the list in the window, so its row is noted and set again
  // afterwards.
  const int keep = cdsVCredit->RecNo();
  for (cdsVCredit->First(); !cdsVCredit->Eof(); cdsVCredit->Next()) {
    const QString checkout = Text(cdsVCredit.get(), "F_CHECKOUTID");
    for (all.First(); !all.Eof(); all.Next()) {
      // A credit without a checkout number brings no lines; otherwise it would match the lines
      // that have none either.
      if (checkout.isEmpty() || Text(&all, "F_CHECKOUTID") != checkout) continue;
      oLines.Append();
      // Copying by position works because oLines took its structure from the same data.
      for (int f = 0; f < fields; ++f) oLines.Fields(f)->SetAsVariant(all.Fields(f)->AsVariant());
      oLines.Post();
    }
  }
  if (keep > 0) cdsVCredit->SetRecNo(keep);
  oLines.MergeChangeLog();
  oLines.First();
}

void TCreditSettlement::ShowCurrentLines() {
  if (!cdsConsume->Active()) return;
  const QString checkout = Row(cdsVCredit.get()) ? Text(cdsVCredit.get(), "F_CHECKOUTID") : QString();
  // Quotes are doubled so that the number stays one literal: A'1 becomes 'A''1'. Without a current
  // credit the filter asks for an empty number, which takes the former credit's lines away.
  cdsConsume->SetFilter(QStringLiteral("F_CHECKOUTID = '%1'").arg(QString(checkout).replace(u'\'', QStringLiteral("''"))));
  cdsConsume->SetFiltered(true);
}

namespace {

// A credit stamped settled by aPayType on the server; after a lost answer
// a credit the server holds so settled counts as stamped.
bool StampOnServer(const QString& aID, const QString& aPayType, const QString& aCard, Currency aMoney) {
  // The pay type must match too: a credit settled meanwhile in another way is not this call's
  // work.
  const auto settled = [&](TClientDataSet& aCredit) {
    return !Text(&aCredit, "F_CLEARCREDITDATE").isEmpty() && Text(&aCredit, "F_TYPE") == aPayType;
  };
  // Starts as true because a lost answer never assigns it; the look-up then decides. A refusal
  // that does arrive sets it to false.
  bool done = true;
  LostAnswer::Save([&] { done = TCreditRuleClient().UpdateClearCreditDate(aID, aPayType, aCard, aMoney); },
                   [&] { return LostAnswer::Stored([&] { return TCreditRuleClient().GetByID(aID); }, settled); });
  return done;
}

}  // namespace

bool TCreditSettlement::Settle(const QString& aPayType) {
  if (!Row(cdsVCredit.get()) || aPayType.isEmpty()) return false;
  // This looks at the row as it was loaded; the stored value path reads the credit afresh instead.
  if (!Text(cdsVCredit.get(), "F_CLEARCREDITDATE").isEmpty()) {
    FPrompts.Tell(QStringLiteral(u"当前记录已经还款！"));
    return false;
  }
  const Currency money = Money(cdsVCredit.get(), "F_CREDITMONEY");
  if (!FPrompts.Ask(QStringLiteral(u"确定用【 %1 】还帐吗？").arg(aPayType + u':' + money.toString()))) return false;
  const QString id = Text(cdsVCredit.get(), "F_ID"), card = Text(cdsVCredit.get(), "F_CLIENTID");
  const bool done = ShopParameter.EnableOnlineMemberService ? TQuornaClient().ClearCredit(id, aPayType, card, money)
                                                             : StampOnServer(id, aPayType, card, money);
  if (done) Load(FShowType, FClientID, FStart, FEnd, FShops, FOnlyOpen);
  return done;
}

namespace {

// One credit row (the current row of aCredits) settled from its member's
// stored value with the password typed; a wrong one is asked again.
void ShowCardWindow(TICardReader& aReader) {
  // Without a registered card window, or one that has no ShowModal, nothing is opened; the callers
  // have shown their message before this.
  if (const TICardWindow* w = FindService<TICardWindow>(); w && w->ShowModal) w->ShowModal(aReader);
}

// Card-authoritative mode: the member's card read and its 19 lines kept;
// false (told) when unreadable, malformed or another member's card.
bool ReadCreditCard(const QString& aCard, const TCreditPrompts& aPrompts, QStringList& oLines) {
  TICardReader reader;
  bool toWrite = false;
  QString message;
  if (!ReadMemberCardContent(reader, oLines, toWrite, message)) {
    aPrompts.Tell(QStringLiteral(u"读卡错误,请检查!"));
    ShowCardWindow(reader);
    return false;
  }
  // The count is checked before a line is taken by its index, here and in the later steps that use
  // these lines.
  if (oLines.size() != 19) {
    aPrompts.Tell(QStringLiteral(u"卡内数据格式错误,请检查!"));
    return false;
  }
  // The first line is the card number. Another member's card is refused, or his balance would be
  // taken for this member's.
  if (oLines[0].trimmed() != aCard) {
    aPrompts.Tell(QStringLiteral(u"请先读卡!"));
    return false;
  }
  return true;
}

// One credit row (the current row of aCredits) settled from its member's
// stored value with the password typed; a wrong one is asked again. With
// IsMoneySaveCard 1 the member's card is read first, reconciled with the
// system and rewritten after the save; oClose: the operator chose to leave.
bool SettleRowFromStoredValue(const TClientDataSet* aCredits, TClientDataSet* aClient, const TCreditPrompts& aPrompts,
                              QString aTyped, bool* oClose = nullptr, bool aBatch = false) {
  // The order is card, member, password, fresh credit, balance, then one save. A refusal before
  // the save leaves the stored credit as it was.
  const QString card = Text(aCredits, "F_CLIENTID").trimmed();
  const QString creditID = Text(aCredits, "F_ID");
  const Currency amount = Money(aCredits, "F_CREDITMONEY");
  const bool cardMode = SystemParameter.IsMoneySaveCard == 1;
  const bool cloud = ShopParameter.EnableOnlineMemberService;
  QStringList lines;
  if (cardMode && !ReadCreditCard(card, aPrompts, lines)) return false;
  if (cloud) {
    // The cloud's member (copied to the server by the read) in the server's structure.
    const auto member = TQuornaClient().GetClientByID(card);
    aClient->SetData(TClientRuleClient().GetByID(card));
    if (Row(aClient)) LoadCloudRows(*aClient, nullptr, CloudRows(member));
  } else {
    aClient->SetData(TClientRuleClient().GetByID(card));
  }
  // A missing member is no failed check: he passes here without the message and is dealt with
  // below.
  const bool wordOK = !Row(aClient) || storedvalue::MemberWordChecks(aClient);
  if (!wordOK) aPrompts.Tell(QStringLiteral(u"会员余额校验出错,请通知管理员!"));
  if (cardMode) {
    // With no member row there is nothing to compare, so the card's side is taken without asking.
    const int answer = Row(aClient) ? SyncCardBalanceDialog(lines, aClient, nullptr) : SyncCardBalance::CardToSystem;
    if (answer == SyncCardBalance::Back) {
      // Tells the batch to stop altogether; a plain false makes it go on with the next row.
      if (oClose) *oClose = true;
      return false;
    }
    if (answer == SyncCardBalance::CardToSystem) {
      storedvalue::TakeCardIntoMember(aClient, lines, nullptr);
      aClient->Post();
    }
  } else if (!wordOK) {
    // Without card mode a failed balance check ends the settlement. In card mode the message is
    // shown, but the card has the last word and the reconciling above goes on.
    return false;
  }
  if (!Row(aClient)) return false;
  // The typed text is enciphered and compared with the stored form, until it fits or the prompt is
  // cancelled. aTyped is a copy, so a password typed again for one batch row does not replace the
  // one the next row starts with.
  while (TWexoSystem::ZarnEncry(aTyped, SettingsKey()) != Text(aClient, "F_PASSWORD")) {
    aTyped.clear();
    if (!aPrompts.Password(QStringLiteral(u"密码错误，请重新输入"), QStringLiteral(u"请输入密码"), aTyped)) return false;
  }
  TClientDataSet credit;
  // The list may be out of date, so the credit is read again in case another workstation has
  // settled it. In cloud mode the server gives only the fields, through an empty number, and the
  // cloud gives the row.
  credit.SetData(TCreditRuleClient().GetByID(cloud ? QString() : creditID));
  if (cloud) LoadCloudRows(credit, nullptr, CloudRows(TQuornaClient().GetCreditById(creditID)));
  if (!Row(&credit)) return false;
  if (!Text(&credit, "F_CLEARCREDITDATE").isEmpty()) {
    aPrompts.Tell(QStringLiteral(u"当前记录已经还款！"));
    return false;
  }
  const Currency balance = Money(aClient, "F_CANCOSTMONEY");
  // The whole credit must be covered: 100 against a balance of 80 is refused, 100 against 100
  // passes and leaves 0.
  if (amount > balance) {
    aPrompts.Tell(QStringLiteral(u"您的余额已不足，请先充值！"));
    return false;
  }
  credit.Edit();
  Put(&credit, "F_CLEARCREDITDATE", Variant(TDateTime::Now()));
  Put(&credit, "F_TYPE", Variant(QStringLiteral(u"储值卡")));
  credit.Post();
  aClient->Edit();
  // The balance is written before the word is renewed, because the word is what the balance is
  // checked by at the next read.
  PutMoney(aClient, "F_CANCOSTMONEY", balance - amount);
  storedvalue::RenewMemberWord(aClient);
  PutMoney(aClient, "F_CREDITMONEY", Money(aClient, "F_CREDITMONEY") - amount);
  aClient->Post();
  TMoneyLog log;
  // The log row holds the balance before and after, such as 500 and 380 for a credit of 120,
  // together with the credit's number.
  storedvalue::AppendMoneyLog(log, QStringLiteral(u"储值卡还账"), aClient, balance, balance - amount, creditID, QString());
  int errors = 0;
  QString message;
  if (cloud) {
    if (!TQuornaClient().SaveCredit(DataSetToJSONObjectText(aClient), DataSetToJSONObjectText(&credit),
                                    log.JsonString().toString())) {
      // The batch window's own word for a refused cloud save.
      aPrompts.Tell(aBatch ? QStringLiteral(u"保存挂账信息失败!") : QStringLiteral(u"更新挂账信息有错误产生，请检查！"));
      // Only the member dataset outlives this call and has to be put back; the credit and the log
      // are local.
      aClient->CancelUpdates();
      return false;
    }
  } else {
    // After a lost answer the settlement's balance row on the server says
    // it is stored, and the card and receipt follow.
    const double at = log.ClientDataSet()->FieldByName(QStringLiteral("F_DATETIME"))->AsDateTime().value();
    LostAnswer::Save(
        [&] { TCreditRuleClient().Save(storedvalue::DeltaOf(&credit), storedvalue::DeltaOf(aClient), log.Delta(), errors, message); },
        [&] {
          // TDateTime counts in days, so the search covers a day on either side of the log row's
          // time. Its F_ID then decides whether this very settlement was stored.
          return LostAnswer::Stored(
              [&] { return TMoneyLogRuleClient().GetLogByDateTimeWithMemberID(TDateTime(at - 1), TDateTime(at + 1), card); },
              "F_ID", Text(log.ClientDataSet(), "F_ID"));
        });
  }
  // Concerns the server's save alone: the cloud branch has returned on refusal and leaves errors
  // at 0.
  if (errors != 0) {
    aPrompts.Tell(QStringLiteral(u"更新挂账信息有错误产生，请检查！") + message);
    aClient->CancelUpdates();
    return false;
  }
  // cdsClient now holds the saved balance as its unchanged state, and the caller's text message is
  // made from it.
  aClient->MergeChangeLog();
  if (cardMode) {
    // The save stands whatever the card write does.
    TICardReader reader;
    // The new card text is made from the saved member and the lines read at the start, which is
    // why those were kept until now.
    if (!reader.WriteEncryptAsciiData(TICardContent::Join(storedvalue::MemberCardLines(aClient, lines)),
                                      CardContentKey(SystemParameter.CardPassword))) {
      aPrompts.Tell(QStringLiteral(u"写储值卡错误,请检查!"));
      ShowCardWindow(reader);
    }
  }
  return true;
}

// The member's presence: his finger when the shop uses member fingerprints
// and he has some, else the password typed.
bool AskFirstPassword(const TClientDataSet* aCredits, const TCreditPrompts& aPrompts, QString& oTyped) {
  const QString card = Text(aCredits, "F_CLIENTID").trimmed();
  if (ShopParameter.IsUseClientFingerPrints && aPrompts.Finger) {
    QString stored;
    const int finger = aPrompts.Finger(card, stored);
    // On 1 the member's stored password is deciphered and later passes the same comparison as a
    // typed one. On 3 typing by hand needs right 291, held or lent for this once. On 0 the prompt
    // follows directly, and other answers refuse.
    if (finger == 1) {
      oTyped = TWexoSystem::ZarnDecry(stored, SettingsKey());
      return true;
    }
    if (finger == 3) {
      if (!HasPopedom(291) &&
          !TryTempLogin(291, QStringLiteral(u"还账"), QStringLiteral(u"会员卡号:") + card)) {
        aPrompts.Tell(QStringLiteral(u"您没有在启用会员指纹验证时手工输入密码的权限."));
        return false;
      }
    } else if (finger != 0) {
      return false;
    }
  }
  // The prompt names the card and amount of the current row of aCredits. Without a password
  // callback the answer is false.
  return aPrompts.Password &&
         aPrompts.Password(QStringLiteral(u"卡号：") + Text(aCredits, "F_CLIENTID").trimmed() + QStringLiteral(u" 金额：") +
                               Money(aCredits, "F_CREDITMONEY").toString(),
                           QStringLiteral(u"请输入密码"), oTyped);
}

}  // namespace


bool TCreditSettlement::SettleByStoredValue() {
  if (!Row(cdsVCredit.get())) return false;
  QString typed;
  if (!AskFirstPassword(cdsVCredit.get(), FPrompts, typed)) return false;
  const Currency amount = Money(cdsVCredit.get(), "F_CREDITMONEY");
  // FClose is set when the operator leaves from the balance dialog; after other refusals it keeps
  // its value.
  if (!SettleRowFromStoredValue(cdsVCredit.get(), cdsClient.get(), FPrompts, typed, &FClose)) return false;
  // Built before the reload, from the amount noted above and the member with his lowered balance.
  // An empty text means that no message is sent.
  const QString sms = SupplementCompletion::CreditReturnSmsText(cdsClient.get(), amount);
  if (!sms.isEmpty()) SendSMSByFile(Text(cdsClient.get(), "F_MOVETEL"), sms, 1);
  Load(FShowType, FClientID, FStart, FEnd, FShops, FOnlyOpen);
  return true;
}

bool TCreditSettlement::CancelSettlement() {
  if (!HasPopedom(225)) {
    FPrompts.Tell(QStringLiteral(u"对不起，您没有该权限！"));
    return false;
  }
  // In card mode the balance is kept on the card, and this method neither reads nor writes one.
  if (SystemParameter.IsMoneySaveCard == 1) {
    FPrompts.Tell(QStringLiteral(u"IC卡以卡为准的还帐不允许取消!"));
    return false;
  }
  if (!Row(cdsVCredit.get())) return false;
  if (Text(cdsVCredit.get(), "F_CLEARCREDITDATE").isEmpty()) {
    FPrompts.Tell(QStringLiteral(u"记录还没有还帐!"));
    return false;
  }
  if (!FPrompts.Ask(QStringLiteral(u"确定取消用户为【 %1 】的还帐吗？").arg(Text(cdsVCredit.get(), "F_CLIENTNAME"))))
    return false;
  // The last argument picks out a stored value settlement by the word that
  // SettleRowFromStoredValue writes into F_TYPE, so the two texts must stay the same.
  const bool done = TCreditRuleClient().UpdateCancelClearCreditData(
      Text(cdsVCredit.get(), "F_ID"), Text(cdsVCredit.get(), "F_CLIENTID"), Money(cdsVCredit.get(), "F_CREDITMONEY"),
      Text(cdsVCredit.get(), "F_TYPE") == u"储值卡");
  if (!done) {
    FPrompts.Tell(QStringLiteral(u"取消还帐失败!"));
    return false;
  }
  Load(FShowType, FClientID, FStart, FEnd, FShops, FOnlyOpen);
  return true;
}

bool TCreditSettlement::CanReprint() {
  if (!Row(cdsVCredit.get())) return false;
  if (Text(cdsVCredit.get(), "F_CLEARCREDITDATE").isEmpty()) {
    FPrompts.Tell(QStringLiteral(u"未还账记录不能补打发票!"));
    return false;
  }
  return true;
}

TBatchCreditSettlement::TBatchCreditSettlement(TCreditPrompts aPrompts)
    : cdsVCredit(std::make_unique<TClientDataSet>()),
      cdsClient(std::make_unique<TClientDataSet>()),
      FPrompts(std::move(aPrompts)) {}

TBatchCreditSettlement::~TBatchCreditSettlement() = default;

// The structure is built by hand because the copy has two fields more than the source: the tick
// and the mark for a settled row. Opening again discards the former rows and marks.
void TBatchCreditSettlement::Open(const TClientDataSet& aCredits) {
  TClientDataSet* c = cdsVCredit.get();
  c->Close();
  c->FieldDefs().Clear();
  for (const TField* f : aCredits.FieldList()) {
    TFieldDef& def = c->FieldDefs().Add(f->FieldName(), f->DataType(), f->Size());
    def.Precision = f->Precision();
  }
  c->FieldDefs().Add(QStringLiteral("F_selected"), ftSmallint);
  c->FieldDefs().Add(QStringLiteral("F_IsSucceed"), ftSmallint);
  c->CreateDataSet();
  // A closed source still leaves an open, empty list, which the other methods can work with.
  if (!aCredits.Active()) return;
  // A copy by values: the credit window's cursor stays where it was.
  TClientDataSet source;
  source.SetData(aCredits.Data());
  for (source.First(); !source.Eof(); source.Next()) {
    c->Append();
    for (const TField* f : source.FieldList()) c->FieldByName(f->FieldName())->SetAsVariant(f->AsVariant());
    // Rows start ticked and not yet settled, so the operator takes out what should stay open.
    c->FieldByName(QStringLiteral("F_selected"))->SetAsInteger(1);
    c->FieldByName(QStringLiteral("F_IsSucceed"))->SetAsInteger(0);
    c->Post();
  }
  c->First();
}

void TBatchCreditSettlement::SelectAll(bool aSelected) {
  TClientDataSet* c = cdsVCredit.get();
  if (!Row(c)) return;
  // Ticking walks the whole list, so the operator's row is noted and set again at the end.
  const int keep = c->RecNo();
  for (c->First(); !c->Eof(); c->Next()) {
    c->Edit();
    c->FieldByName(QStringLiteral("F_selected"))->SetAsInteger(aSelected ? 1 : 0);
    c->Post();
  }
  c->SetRecNo(keep);
}

namespace {
// The settlement time in the copy stays empty after a success, so F_IsSucceed is what shows that
// the row went through. Settle skips such rows in a second run.
void MarkSettled(TClientDataSet* aCredits) {
  aCredits->Edit();
  aCredits->FieldByName(QStringLiteral("F_IsSucceed"))->SetAsInteger(1);
  aCredits->Post();
}

template <class TVisit>
void EachTicked(TClientDataSet* aCredits, TVisit aVisit) {
  if (!Row(aCredits)) return;
  TClientDataSet copy;
  // Visits a copy, so counting and adding up leave the window's cursor alone. What a visitor
  // changes in its row is lost.
  copy.SetData(aCredits->Data());
  for (copy.First(); !copy.Eof(); copy.Next())
    if (copy.FieldByName(QStringLiteral("F_selected"))->AsInteger() == 1) aVisit(copy);
}
}  // namespace

int TBatchCreditSettlement::SelectedCount() const {
  int n = 0;
  EachTicked(cdsVCredit.get(), [&](TClientDataSet&) { ++n; });
  return n;
}

QString TBatchCreditSettlement::SelectedTotal() const {
  Currency sum;
  EachTicked(cdsVCredit.get(), [&](TClientDataSet& r) { sum = sum + Money(&r, "F_CREDITMONEY"); });
  return sum.toString();
}

int TBatchCreditSettlement::Settle(const QString& aPayType, bool aTestCurrent) {
  TClientDataSet* c = cdsVCredit.get();
  if (aPayType.isEmpty() || !c->Active()) return 0;
  if (aTestCurrent && Row(c) && !Text(c, "F_CLEARCREDITDATE").isEmpty()) {
    FPrompts.Tell(QStringLiteral(u"当前记录已经还款！"));
    return 0;
  }
  if (!FPrompts.Ask(QStringLiteral(u"共选中【") + QString::number(SelectedCount()) +
                    QStringLiteral(u"】笔挂账记录，确定用【 %1 】还帐吗？").arg(aPayType + u':' + SelectedTotal())))
    return 0;
  // Counts the credits stamped, not those ticked: with 5 ticked and 1 refused the answer is 4, and
  // the refused row stays unmarked for another run.
  int marked = 0;
  for (c->First(); !c->Eof(); c->Next()) {
    // Passes over rows that are unticked, were settled before the list was opened, or went through
    // in an earlier run of this window, so that no credit is stamped twice.
    if (c->FieldByName(QStringLiteral("F_selected"))->AsInteger() == 0 || !Text(c, "F_CLEARCREDITDATE").isEmpty() ||
        c->FieldByName(QStringLiteral("F_IsSucceed"))->AsInteger() == 1)
      continue;
    const QString id = Text(c, "F_ID"), card = Text(c, "F_CLIENTID");
    const Currency money = Money(c, "F_CREDITMONEY");
    if (!(ShopParameter.EnableOnlineMemberService ? TQuornaClient().ClearCredit(id, aPayType, card, money)
                                                   : StampOnServer(id, aPayType, card, money)))
      continue;
    MarkSettled(c);
    ++marked;
  }
  c->First();
  return marked;
}

int TBatchCreditSettlement::SettleByStoredValue() {
  TClientDataSet* c = cdsVCredit.get();
  if (!Row(c)) return 0;
  c->First();
  QString typed;
  // Asked once, naming the first row's card and amount. The password is the first try for every
  // row; where a member's own differs, SettleRowFromStoredValue asks again for that row.
  if (!AskFirstPassword(c, FPrompts, typed)) return 0;
  int marked = 0;
  for (c->First(); !c->Eof(); c->Next()) {
    if (c->FieldByName(QStringLiteral("F_selected"))->AsInteger() != 1 || !Text(c, "F_CLEARCREDITDATE").isEmpty()) continue;
    // A refusal or a cancelled prompt skips this row only; in card mode
    // each row's own card is read.
    bool close = false;
    if (!SettleRowFromStoredValue(c, cdsClient.get(), FPrompts, typed, &close, true)) {
      // Leaves the loop at the operator's wish; rows settled before this stay settled and are
      // counted in the answer.
      if (close) break;
      continue;
    }
    MarkSettled(c);
    ++marked;
  }
  c->First();
  return marked;
}
