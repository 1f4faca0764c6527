/*
 * Exchanges a member's points for gifts or for stored balance, and takes such an exchange back.
 * The editor loads the shop settings and the points scheme in FormCreate, opens an exchange in
 * SetAutoID, takes a member by number or by card, and collects gifts whose points add up in the
 * exchange row. Save then changes local datasets and sends the deltas of the exchange, the member,
 * the balance log and the stock in one server call; the card is rewritten only after that.
 * DeleteIntegralChange builds the opposite deltas and sends them through the same call, so both
 * sides share the arithmetic in IntegralChange.
 */
#include "members/integral_change.h"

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
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/sync_card_balance_dialog.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/integral_change_rule_client.h"
#include "proxies/members/integral_project_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "proxies/members/shop_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/stock_in_detail_rule_client.h"
#include "proxies/staff/storage_rule_client.h"
#include "serverlink/lost_answer.h"

using namespace cardfields;

namespace {

inline QString Q(const char16_t* s) { return QString::fromUtf16(s); }

const QString SaveErrorText = QStringLiteral(u"保存信息时有错误产生，请检查！");
const QString NoMemberText = QStringLiteral(u"该会员记录不存在，请检查！");

// The server call reports failure as a positive count or as -1; 0 means saved.
bool SaveFailed(int aErrorCount) { return aErrorCount > 0 || aErrorCount == -1; }

// Does nothing when no card window is registered or its ShowModal is unset, so callers show their
// own message first.
void ShowCardWindow(TICardReader& aReader) {
  if (const TICardWindow* w = FindService<TICardWindow>(); w && w->ShowModal) w->ShowModal(aReader);
}

// One balance log row of the member at aClient's cursor.
void LogBalance(TMoneyLog& aLog, const TClientDataSet* aClient, const QString& aAction, Currency aOld, Currency aNew,
                const QString& aKeyID, const QString& aUnSupplementID) {
  TAutoIDRuleClient ids;
  aLog.StartAppend();
  aLog.SetDateTime();
  aLog.SetAction(aAction);
  aLog.SetMemberName(Text(aClient, "F_NAME"));
  aLog.SetMemberID(Text(aClient, "F_ID"));
  aLog.SetUserID(LoginUserName);
  aLog.SetShopID(CurrentShopID);
  aLog.SetOldMoney(aOld);
  aLog.SetKeyID(aKeyID);
  // Filled only when an exchange is deleted. A new exchange puts its own number in the key field;
  // a deletion puts the member's number there and the deleted exchange's number here.
  if (!aUnSupplementID.isEmpty()) aLog.SetUnSupplementID(aUnSupplementID);
  aLog.SetCurMoney(aNew);
  aLog.SetRemark();
  aLog.SetAutoID(ids.GetNewStringIDByShop(130, CurrentShopID));
  aLog.StopAppend();
}

// The word is made from the member number and the balance as they stand in the row, so call this
// after F_CANCOSTMONEY is written and while the row is still in edit. With the shop parameter off
// the row is left alone.
void PutWord(TClientDataSet* aClient) {
  if (ShopParameter.IsCompelVerificationClinetCanMoney)
    Put(aClient, "F_VerificationWord",
        Variant(MakeVerificationWord(Text(aClient, "F_ID"), Money(aClient, "F_CANCOSTMONEY").toString(), VerificationKey())));
}

}  // namespace

// ---- arithmetic ---------------------------------------------------------------

Currency IntegralChange::ChangeMoney(Currency aPoints, Currency aPointsPerYuan) {
  // A rate of 0 gives 0 instead of a division by zero. 250 points at 100 points per yuan give 2.5
  // yuan.
  if (aPointsPerYuan == Currency()) return Currency();
  return aPoints / aPointsPerYuan;
}

// Points charged on top of the exchanged ones when points become balance: the yuan gained, divided
// by aIntegralMoney. 1000 points at 100 per yuan are 10 yuan; with aIntegralMoney 5 that is 1000 /
// 5 / 100 = 2 more points. Saving takes them off and deletion gives them back, so both must use
// this method.
Currency IntegralChange::ExtraPoints(Currency aPoints, Currency aIntegralMoney, Currency aPointsPerYuan, bool aWhole) {
  if (aIntegralMoney == Currency() || aPointsPerYuan == Currency()) return Currency();
  const Currency x = aPoints / aIntegralMoney / aPointsPerYuan;
  if (!aWhole) return x;
  // Cuts the fraction instead of rounding: 3.9 becomes 3.
  return Currency::fromDouble(std::trunc(x.toDouble()));
}

// Brings shorter card layouts up to the full one. A card of 10 lines gets 8 more and then, by the
// second test, the points line, ending at 19; one of 18 lines gets just the points line. Any other
// length is left as it is and passes only if it already equals LineCount.
bool IntegralChange::CompleteCardLines(QStringList& ioLines) {
  // Line 10 the shop, 11 to 14 the rebates, 15 to 17 the last recharge, 18
  // the points.
  if (ioLines.size() == 10)
    ioLines << QString() << QStringLiteral("100") << QStringLiteral("100") << QStringLiteral("100")
            << QStringLiteral("100") << QString() << QString() << QString();
  if (ioLines.size() == 18) ioLines << QStringLiteral("0");
  return ioLines.size() == TICardContent::LineCount;
}

// On failure oNumber keeps its old value, and the message and the card window have already been
// shown.
bool IntegralChange::ReadCardNumber(TICardReader& aReader, QString& oNumber) {
  QString number;
  if (!aReader.ReadAsciiData(number)) {
    AppInfo(Q(u"读卡错误,请检查!"));
    ShowCardWindow(aReader);
    return false;
  }
  oNumber = number.trimmed();
  return true;
}

// Tells the caller why a card can't be used, after the user has been told of a read or format
// error. Lines are completed last, so only CardLines::Read promises that every index up to
// LineCount - 1 exists.
IntegralChange::CardLines IntegralChange::ReadCardLines(TICardReader& aReader, QStringList& oLines) {
  bool toWrite = false;
  QString message;
  bool fromNumber = false;
  if (!ReadMemberCardContent(aReader, oLines, toWrite, message, &fromNumber)) {
    // The plain read error is recognised by its exact text. If the wording set by
    // ReadMemberCardContent changes, this line must change too, or the card window no longer
    // opens.
    const bool unread = message == Q(u"读储值卡错误,请检查!");
    AppInfo(unread ? Q(u"读卡错误,请检查!") : message);
    if (unread) ShowCardWindow(aReader);
    return CardLines::Unread;
  }
  if (fromNumber && !ConfirmNumberCardBalance(oLines)) return CardLines::Unconfirmed;
  if (!CompleteCardLines(oLines)) {
    AppInfo(Q(u"卡内数据格式错误,请检查!"));
    return CardLines::Malformed;
  }
  return CardLines::Read;
}

// An empty result means the scheme can be used. ChangeMoney and ExtraPoints return 0 for a zero
// value, so callers ask here first instead of booking an exchange worth nothing.
QString IntegralChange::SchemeRefusal(Currency aPointsPerYuan, Currency aIntegralMoney) {
  if (aPointsPerYuan == Currency() || aIntegralMoney == Currency())
    return Q(u"积分方案中的积分换算值为0,不能兑换充值,请先设置积分方案!");
  return {};
}

// Drops any rows and fields the list had and leaves it open and empty. The editor's chosen gifts
// and the ticket's list share this layout.
void IntegralChange::CreateGiftList(TClientDataSet& oGifts) {
  oGifts.Close();
  oGifts.FieldDefs().Clear();
  for (const char* f : {"F_ID", "F_NAME"}) oGifts.FieldDefs().Add(QString::fromLatin1(f), ftWideString, 50);
  oGifts.FieldDefs().Add(QStringLiteral("F_AMOUNT"), ftInteger);
  oGifts.FieldDefs().Add(QStringLiteral("F_INTEGRAL"), ftCurrency);
  oGifts.FieldDefs().Add(QStringLiteral("F_PRICE"), ftCurrency);
  oGifts.CreateDataSet();
}

// Rebuilds the gift list of a saved exchange from its stock-out lines. Names, points and prices
// come from the catalogue as it is now, only the amounts from the lines. True needs both a member
// row and at least one gift.
bool IntegralChange::LoadGiftTicketData(const QString& aAutoID, const QString& aClientID, TClientDataSet& oClient,
                                        TClientDataSet& oGifts) {
  TClientDataSet catalogue, detail;
  catalogue.SetData(TGoodsRuleClient().GetVByIsStorage(CurrentShopID, false));
  oClient.SetData(TClientRuleClient().GetByID(aClientID));
  detail.SetData(TStockInDetailRuleClient().GetByID(QStringLiteral("TAKEOUTDETAIL"), aAutoID));
  CreateGiftList(oGifts);
  if (catalogue.Active() && detail.Active())
    for (detail.First(); !detail.Eof(); detail.Next()) {
      // A line whose goods the catalogue doesn't hold is left out of the list.
      if (!catalogue.Locate(QStringLiteral("F_ID"), Variant(Text(&detail, "F_GOODSID")))) continue;
      oGifts.Append();
      Put(&oGifts, "F_ID", Variant(Text(&catalogue, "F_ID")));
      Put(&oGifts, "F_NAME", Variant(Text(&catalogue, "F_NAME")));
      PutMoney(&oGifts, "F_INTEGRAL", Money(&catalogue, "F_INTEGRAL"));
      PutMoney(&oGifts, "F_PRICE", Money(&catalogue, "F_PRICE"));
      // The list holds whole pieces, so the amount is rounded, halves away from zero: 2.5 becomes
      // 3.
      Put(&oGifts, "F_AMOUNT", Variant(int(std::lround(Money(&detail, "F_AMOUNT").toDouble()))));
      oGifts.Post();
    }
  oGifts.First();
  return oClient.Active() && !oClient.IsEmpty() && !oGifts.IsEmpty();
}

// ---- editor -------------------------------------------------------------------

TIntegralChangeEditor::TIntegralChangeEditor()
    : cdsIntegralChange(std::make_unique<TClientDataSet>()),
      cdsClient(std::make_unique<TClientDataSet>()),
      cdsShop(std::make_unique<TClientDataSet>()),
      cdsGift(std::make_unique<TClientDataSet>()),
      cdsSelGift(std::make_unique<TClientDataSet>()),
      cdsVGoodUnit(std::make_unique<TClientDataSet>()) {}

TIntegralChangeEditor::~TIntegralChangeEditor() = default;

// Must run before SetAutoID: NewIntegralChange looks at GiftStockMode to decide whether to create
// the list of chosen gifts. The catalogue and units are loaded only in that mode; without them
// AddGift returns at once.
void TIntegralChangeEditor::FormCreate() {
  GiftStockMode = ShopParameter.IsUseRURMode;
  cdsShop->SetData(TShopRuleClient().GetAll(false));
  if (GiftStockMode) {
    TGoodsRuleClient goods;
    cdsGift->SetData(goods.GetVByIsStorage(CurrentShopID, false));
    cdsVGoodUnit->SetData(goods.GetVAllGoodUnit(CurrentShopID, false));
  }
  TIntegralProjectRuleClient scheme;
  IntegralToMoney = scheme.GetIntegralToMoney();
  IsIntegralMod = scheme.GetIntegralMod();
  IntegralMoney = scheme.GetIntegralMoney();
}

QString TIntegralChangeEditor::CaptionSuffix() const {
  return QStringLiteral(" ") + IntegralToMoney.toString() + Q(u"积分换1元!");
}

// -1 starts a new exchange, any other number opens a saved one.
void TIntegralChangeEditor::SetAutoID(int aAutoID) {
  FAutoID = aAutoID;
  // Read before SetData replaces the row. A new exchange thereby keeps the member of the one
  // before, and LoadMember fetches that member afresh with the balance and points the server now
  // holds.
  const QString member = Text(cdsIntegralChange.get(), "F_CLIENTID");
  cdsIntegralChange->SetData(TIntegralChangeRuleClient().GetByAutoID(aAutoID));
  if (aAutoID == -1) NewIntegralChange();
  if (!member.isEmpty() && aAutoID == -1) LoadMember(member);
}

void TIntegralChangeEditor::NewIntegralChange() {
  TClientDataSet* x = cdsIntegralChange.get();
  x->Append();
  // A placeholder; SaveIntegralChange assigns the real number just before it is needed.
  Put(x, "F_AUTOID", Variant(0));
  Put(x, "F_DATE", Variant(TDateTime::Date()));
  Put(x, "F_CHANGEMODE", Variant(Q(IntegralChange::GiftMode)));
  PutMoney(x, "F_INTEGRAL", Currency());
  PutMoney(x, "F_CHANGEMONEY", Currency());
  Put(x, "F_USERNAME", Variant(LoginUserName));
  if (!CurrentShopID.isEmpty()) Put(x, "F_SHOPID", Variant(CurrentShopID));
  // Turned to 1 when an exchange for gifts is saved in stock mode. DeleteIntegralChange reads it
  // to know whether there are stock lines to give back.
  Put(x, "F_ISSTORAGE", Variant(0));
  if (GiftStockMode) {
    GiftBox.clear();
    IntegralChange::CreateGiftList(*cdsSelGift);
  }
}

// Puts the member into cdsClient and into the exchange row. The two failures leave different
// states: an unknown number leaves cdsClient open and empty, a failed balance check closes it.
// ReadMemberCard relies on that difference, so keep it.
bool TIntegralChangeEditor::LoadMember(const QString& aID) {
  const QString id = aID.trimmed();
  if (id.isEmpty()) {
    cdsClient->Close();
    return false;
  }
  cdsClient->SetData(TClientRuleClient().GetByID(id));
  if (!Row(cdsClient.get())) return false;
  if (!MemberWordHolds(cdsClient.get())) {
    cdsClient->Close();
    AppInfo(VerificationFailedText());
    return false;
  }
  Edit(cdsIntegralChange.get());
  Put(cdsIntegralChange.get(), "F_CLIENTID", Variant(Text(cdsClient.get(), "F_ID")));
  // A member without a last date leaves the exchange's field untouched instead of writing an empty
  // value.
  if (!Text(cdsClient.get(), "F_LASTDATE").isEmpty())
    Put(cdsIntegralChange.get(), "F_LastDATE", cdsClient->FieldByName(QStringLiteral("F_LASTDATE"))->AsVariant());
  return true;
}

bool TIntegralChangeEditor::MemberBoxExit(const QString& aID) {
  // Taken before LoadMember replaces the row, to see below whether the member changed.
  const QString before = Text(cdsClient.get(), "F_ID");
  if (aID.trimmed().isEmpty()) return false;
  if (!LoadMember(aID)) {
    if (!cdsClient->Active() || cdsClient->RecordCount() == 0) AppInfo(Q(u"您输入的会员不存在，请检查！"));
    return false;
  }
  // The flag belongs to the member whose card was read. Left set for another member, it would make
  // Save demand and rewrite a card in mode 3.
  if (Text(cdsClient.get(), "F_ID") != before) IsReadICCard = false;
  return true;
}

// True means refused. Members of this shop or of no shop pass; those of another shop pass only if
// that shop is in the list with a non-zero F_CANVIP. A shop that isn't in the list is refused.
bool TIntegralChangeEditor::OtherShopRefused() {
  const QString shop = Text(cdsClient.get(), "F_SHOPID");
  if (shop.isEmpty() || shop == CurrentShopID) return false;
  if (cdsShop->Active() && cdsShop->Locate(QStringLiteral("F_ID"), Variant(shop)) &&
      Money(cdsShop.get(), "F_CANVIP") != Currency())
    return false;
  AppInfo(shop + Q(u"店的卡不能在本店进行此操作！"), MB::ICONERROR);
  Closed = true;
  return true;
}

// Takes the member from a card. Mode 2 reads only a number, modes 1 and 3 read the full content,
// and any other mode returns false without touching the reader. In mode 1 the card and the system
// may disagree, and one side is chosen; in mode 3 the card's lines are only kept for a later
// rewrite.
bool TIntegralChangeEditor::ReadMemberCard(QWidget* aOwner) {
  const int mode = SystemParameter.IsMoneySaveCard;
  TICardReader reader;
  if (mode == 2) {
    QString number;
    return IntegralChange::ReadCardNumber(reader, number) && LoadMember(number);
  }
  if (mode != 1 && mode != 3) return false;
  QStringList lines;
  if (const IntegralChange::CardLines read = IntegralChange::ReadCardLines(reader, lines);
      read != IntegralChange::CardLines::Read) {
    // After an unread or unconfirmed card the lines kept from an earlier one are dropped, so Save
    // will ask for a card again.
    if (read != IntegralChange::CardLines::Malformed) ICardContentItems.clear();
    return false;
  }
  ICardContentItems = lines;
  const bool known = LoadMember(lines[0]);
  // Closed: the member's balance check failed (shown).
  if (!known && (!cdsClient->Active() || mode != 1)) return false;
  if (mode == 1) {
    // A member the system doesn't know has no balance to compare, so the card's values are taken
    // without asking.
    const int answer = known ? SyncCardBalanceDialog(lines, cdsClient.get(), aOwner) : SyncCardBalance::CardToSystem;
    if (answer == SyncCardBalance::Back) {
      Closed = true;
      return false;
    }
    if (answer == SyncCardBalance::CardToSystem) {
      TClientDataSet* c = cdsClient.get();
      if (!known) {
        // The new member exists only in cdsClient for now; it reaches the server with the member
        // delta when the exchange is saved.
        c->Append();
        Put(c, "F_ID", Variant(lines[0]));
        Put(c, "F_STATE", Variant(Q(u"正常")));
        Put(c, "F_ISSMSAWOKE", Variant(1));
        Put(c, "F_ISSMSMONTHFEE", Variant(0));
        for (const char* f : {"F_SUPPLEMENTTOTALMONEY", "F_SUPPLEMENTTOTALTIME", "F_CONSUMETOTALMONEY", "F_CONSUMETOTALTIME"})
          PutMoney(c, f, Currency());
      } else {
        Edit(c);
      }
      // A blank line on the card counts as 0, so the parser never sees an empty text.
      const auto money = [&](int i) { return Currency::parse(lines[i].trimmed().isEmpty() ? QStringLiteral("0") : lines[i].trimmed()); };
      Put(c, "F_NAME", Variant(lines[1]));
      // Stored in the encrypted form, because CheckMemberPassword encrypts the typed password and
      // compares the results.
      Put(c, "F_PASSWORD", Variant(TWexoSystem::ZarnEncry(lines[2], SettingsKey())));
      PutMoney(c, "F_GOODSREBATE", money(3));
      PutMoney(c, "F_SERVEREBATE", money(4));
      PutMoney(c, "F_REBATE", money(5));
      PutMoney(c, "F_CANCOSTMONEY", money(6));
      TDateTime last;
      // Tries date with time first, then a date alone. Text that is neither leaves F_LASTDATE as
      // it was.
      if (TDateTime::TryStrToDateTime(lines[7].trimmed(), &last) || TDateTime::TryStrToDate(lines[7].trimmed(), &last))
        Put(c, "F_LASTDATE", Variant(last));
      PutMoney(c, "F_GOODSREBATE1", money(11));
      PutMoney(c, "F_SERVEREBATE1", money(12));
      PutMoney(c, "F_SERVEREBATE2", money(13));
      PutMoney(c, "F_SERVEREBATE3", money(14));
      PutMoney(c, "F_INTEGRAL", money(18));
      // The shop is looked for in four places, the first hit winning: the card's shop line, the
      // shop whose prefix equals the first character of the card number (B1024 looks for prefix
      // B), the member's own row, and the current shop.
      QString shop = lines[10].trimmed();
      if (shop.isEmpty() && cdsShop->Active() && !lines[0].isEmpty() &&
          cdsShop->Locate(QStringLiteral("F_CARDIDPREFIX"), Variant(lines[0].left(1))))
        shop = Text(cdsShop.get(), "F_ID");
      if (shop.isEmpty()) shop = Text(c, "F_SHOPID");
      if (shop.isEmpty()) shop = CurrentShopID;
      // Kept in the card lines as well, so RewriteCard writes the shop found here.
      ICardContentItems[10] = shop;
      Put(c, "F_SHOPID", shop.isEmpty() ? Variant::Null() : Variant(shop));
      c->Post();
      Edit(cdsIntegralChange.get());
      // Needed for a new member: LoadMember fills this field only when it finds a row.
      Put(cdsIntegralChange.get(), "F_CLIENTID", Variant(lines[0]));
    }
  }
  if (!Row(cdsClient.get())) return false;
  if (OtherShopRefused()) return false;
  // In mode 3 only a member of another shop has the card rewritten on saving; this flag tells Save
  // so.
  if (mode == 3 && !Text(cdsClient.get(), "F_SHOPID").isEmpty() && Text(cdsClient.get(), "F_SHOPID") != CurrentShopID)
    IsReadICCard = true;
  return true;
}

// In stock mode a change of mode empties the chosen gifts, and the recalculation puts the points
// back to 0. Outside that mode the points already entered stay.
void TIntegralChangeEditor::SetMode(const QString& aMode) {
  Edit(cdsIntegralChange.get());
  Put(cdsIntegralChange.get(), "F_CHANGEMODE", Variant(aMode));
  if (GiftStockMode && cdsSelGift->Active()) {
    cdsSelGift->EmptyDataSet();
    RecalcGiftIntegral();
  }
}

// Finds the gift by its exact name and ignores one the catalogue lacks. Choosing a gift twice adds
// to its row: 2 pieces and then 3 make one row of 5.
void TIntegralChangeEditor::AddGift(const QString& aGiftName, int aPieces) {
  if (aGiftName.trimmed().isEmpty() || !cdsGift->Active()) return;
  if (!cdsGift->Locate(QStringLiteral("F_NAME"), Variant(aGiftName))) return;
  TClientDataSet* s = cdsSelGift.get();
  const QString id = Text(cdsGift.get(), "F_ID");
  if (s->Locate(QStringLiteral("F_ID"), Variant(id))) {
    s->Edit();
    Put(s, "F_AMOUNT", Variant(s->FieldByName(QStringLiteral("F_AMOUNT"))->AsInteger() + aPieces));
  } else {
    s->Append();
    Put(s, "F_ID", Variant(id));
    Put(s, "F_NAME", Variant(Text(cdsGift.get(), "F_NAME")));
    PutMoney(s, "F_INTEGRAL", Money(cdsGift.get(), "F_INTEGRAL"));
    PutMoney(s, "F_PRICE", Money(cdsGift.get(), "F_PRICE"));
    Put(s, "F_AMOUNT", Variant(aPieces));
  }
  s->Post();
  // Emptied because the gift is now in the list.
  GiftBox.clear();
  RecalcGiftIntegral();
}

void TIntegralChangeEditor::RemoveCurrentGift() {
  if (!Row(cdsSelGift.get())) return;
  // Removes the whole row with all its pieces, not one piece.
  cdsSelGift->Delete();
  RecalcGiftIntegral();
}

// Replaces the exchange's points with the sum over the chosen gifts: 2 pieces at 300 and 1 at 50
// give 650. An empty list gives 0. The list must be open, and its cursor ends past the last row.
void TIntegralChangeEditor::RecalcGiftIntegral() {
  Currency sum;
  TClientDataSet* s = cdsSelGift.get();
  for (s->First(); !s->Eof(); s->Next())
    sum += Money(s, "F_INTEGRAL") * Currency(s->FieldByName(QStringLiteral("F_AMOUNT"))->AsInteger());
  Edit(cdsIntegralChange.get());
  PutMoney(cdsIntegralChange.get(), "F_INTEGRAL", sum);
}

// A member without a stored password passes unasked. A missing AskPassword handler or a cancelled
// question counts as a wrong password.
bool TIntegralChangeEditor::CheckMemberPassword() {
  const QString stored = Text(cdsClient.get(), "F_PASSWORD");
  if (stored.isEmpty()) return true;
  QString typed;
  if (!AskPassword || !AskPassword(typed) || TWexoSystem::ZarnEncry(typed, SettingsKey()) != stored) {
    AppInfo(Q(u"密码错误！"));
    return false;
  }
  return true;
}

bool TIntegralChangeEditor::Save() {
  // Only an exchange for gifts needs them; one for stored value takes none.
  const bool forGifts = Text(cdsIntegralChange.get(), "F_CHANGEMODE") == Q(IntegralChange::GiftMode);
  if (GiftStockMode && forGifts && (!cdsSelGift->Active() || cdsSelGift->RecordCount() == 0)) {
    // A gift name entered but not yet added is taken along, so the user needn't press add for a
    // single gift.
    if (GiftBox.trimmed().isEmpty()) {
      AppInfo(Q(u"您还未添加礼品!"));
      return false;
    }
    AddGift(GiftBox, Pieces);
  }
  // Taken before the exchange has a number; SaveIntegralChange ties it to one with SetKeyID and
  // closes it with EndNew.
  CameraRecord::TakeOne();
  return SaveIntegralChange();
}

// Turns the chosen gifts into stock-out lines under the exchange's number and raises the month's
// out column for each. Nothing is sent here; oPacket goes along with the exchange. False means no
// default depot is set, and oPacket is then unchanged.
bool TIntegralChangeEditor::BuildGiftStock(const QString& aNote, Variant& oPacket) {
  const QString depot = TAppInfo().DefaultDeportID();
  if (depot.isEmpty()) {
    AppInfo(Q(u"默认出库仓库未设置！"));
    return false;
  }
  TClientDataSet detail, storage;
  detail.SetData(TStockInDetailRuleClient().GetByID(QStringLiteral("TAKEOUTDETAIL"), aNote));
  storage.SetData(TStorageRuleClient().GetByMonthAndShopIDAndDepotID(CurrentMonth, CurrentShopID, depot));
  // Temporary negative numbers, counting up from -10000, keep new rows apart until AssignAutoIDs
  // replaces them.
  int nextDetail = -10000, nextStorage = -10000;
  TClientDataSet* s = cdsSelGift.get();
  for (s->First(); !s->Eof(); s->Next()) {
    const QString goods = Text(s, "F_ID");
    const int pieces = s->FieldByName(QStringLiteral("F_AMOUNT"))->AsInteger();
    detail.Append();
    Put(&detail, "F_AUTOID", Variant(nextDetail++));
    Put(&detail, "F_DATE", Variant(TDateTime::Date()));
    Put(&detail, "F_MONTH", Variant(CurrentMonth));
    Put(&detail, "F_USERNAME", Variant(LoginUserName));
    Put(&detail, "F_ID", Variant(aNote));
    Put(&detail, "F_GOODSID", Variant(goods));
    PutMoney(&detail, "F_PRICE", Money(s, "F_PRICE"));
    PutMoney(&detail, "F_GOODUNITPRICE", Money(s, "F_PRICE"));
    PutMoney(&detail, "F_AMOUNT", Currency(pieces));
    PutMoney(&detail, "F_UNITAMOUNT", Currency(pieces));
    Put(&detail, "F_DEPOTID", Variant(depot));
    // The pieces are in the gift's main unit (rate 1), not a box of them.
    if (cdsVGoodUnit->Active() && cdsVGoodUnit->Locate(QStringLiteral("F_GOODID;F_RATE"),
                                                       std::vector<Variant>{Variant(goods), Variant(Currency(1))}))
      Put(&detail, "F_GOODUNITAUTOID", Variant(cdsVGoodUnit->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger()));
    if (!CurrentShopID.isEmpty()) Put(&detail, "F_SHOPID", Variant(CurrentShopID));
    Put(&detail, "F_REMARK", Variant(Q(u"积分兑换礼品")));
    detail.Post();
    // One storage row per goods for this month, shop and depot. If there is none, a new one starts
    // with all columns at 0, so the addition below works for both: 3 already out and 2 pieces make
    // 5.
    if (storage.Locate(QStringLiteral("F_GOODSID"), Variant(goods))) {
      storage.Edit();
    } else {
      storage.Append();
      Put(&storage, "F_AUTOID", Variant(nextStorage++));
      Put(&storage, "F_GOODSID", Variant(goods));
      Put(&storage, "F_SHOPID", Variant(CurrentShopID));
      Put(&storage, "F_MONTH", Variant(CurrentMonth));
      for (const char* f : {"F_INITIAL", "F_IN", "F_OUT", "F_ADJUST", "F_ATTEMPER"}) PutMoney(&storage, f, Currency());
      Put(&storage, "F_DEPOTID", Variant(depot));
    }
    PutMoney(&storage, "F_OUT", Money(&storage, "F_OUT") + Currency(pieces));
    storage.Post();
  }
  // Must come after the last Post and before Delta, or the packet would carry the temporary
  // numbers.
  AssignAutoIDs(&detail, 9, 1);
  AssignAutoIDs(&storage, 11, 1);
  oPacket = BuildSaveAllPacketOfDeltas(
      {{QStringLiteral("T_TAKEOUTDETAIL"), detail.Delta()}, {QStringLiteral("T_STORAGE"), storage.Delta()}});
  return true;
}

// Checks first, then changes the local rows, then makes one server call, then writes the card. The
// order matters: the exchange number must exist before the stock lines, the log row and the camera
// record that refer to it, and each delta is taken only after its dataset is posted.
bool TIntegralChangeEditor::SaveIntegralChange() {
  TClientDataSet* x = cdsIntegralChange.get();
  TClientDataSet* c = cdsClient.get();
  const Currency points = Money(x, "F_INTEGRAL");
  const bool toMoney = Text(x, "F_CHANGEMODE") == Q(IntegralChange::ToMoneyMode);
  if (toMoney) {
    // Both values divide: a scheme of 0 would turn points into nothing.
    if (const QString refusal = IntegralChange::SchemeRefusal(IntegralToMoney, IntegralMoney); !refusal.isEmpty()) {
      AppInfo(refusal, MB::ICONERROR);
      return false;
    }
  }
  // Negative points would turn the balance into points.
  if (points <= Currency()) {
    AppInfo(Q(u"请确认您输入的数据大于0!"));
    return false;
  }
  if (Money(c, "F_INTEGRAL") < points || !Row(c)) {
    AppInfo(Q(u"您的积分已不够，请检查"));
    return false;
  }
  if (GiftStockMode && !CheckMemberPassword()) return false;
  TWexoLog log;
  // The upload log is opened here and committed only once the server has accepted the save.
  if (SystemParameter.IsDataUpLoad) log.Start();
  if (x->State() == dsEdit || x->State() == dsInsert) {
    if (toMoney)
      PutMoney(x, "F_CHANGEMONEY", IntegralChange::ChangeMoney(points, IntegralToMoney));
    else if (GiftStockMode)
      Put(x, "F_ISSTORAGE", Variant(1));
    x->Post();
  }
  AssignAutoIDs(x, 3, 1);
  const QString autoID = Text(x, "F_AUTOID");
  FIDForPrint = autoID;
  // Stays null for an exchange without stock movement.
  Variant stock = Variant::Null();
  if (GiftStockMode && !toMoney && !BuildGiftStock(autoID, stock)) return false;
  if (FAutoID != -1) return false;
  if (!c->Locate(QStringLiteral("F_ID"), Variant(Text(x, "F_CLIENTID")))) {
    AppInfo(NoMemberText, MB::ICONERROR);
    return false;
  }
  Edit(c);
  // Both modes take the exchanged points off; the mode that gives balance takes the extra points
  // off further down.
  PutMoney(c, "F_INTEGRAL", Money(c, "F_INTEGRAL") - points);
  CameraRecord::SetKeyID(autoID, Q(u"积分兑换"));
  TMoneyLog moneyLog;
  if (toMoney) {
    // With 1000 points at 100 per yuan and an IntegralMoney of 5, a balance of 20 becomes 30, and
    // the points fall by 1000 here and by 2 more below.
    const Currency before = Money(c, "F_CANCOSTMONEY");
    const Currency after = before + IntegralChange::ChangeMoney(points, IntegralToMoney);
    PutMoney(c, "F_CANCOSTMONEY", after);
    PutWord(c);
    LogBalance(moneyLog, c, Q(IntegralChange::ToMoneyMode), before, after, autoID, QString());
    PutMoney(c, "F_INTEGRAL", Money(c, "F_INTEGRAL") -
                                  IntegralChange::ExtraPoints(points, IntegralMoney, IntegralToMoney, IsIntegralMod));
  }
  c->Post();
  const Variant exchangeDelta = x->ChangeCount() > 0 ? x->Delta() : Variant::Null();
  if (SystemParameter.IsDataUpLoad && !Text(x, "F_TRANSMITGROUP").isEmpty())
    log.CreateDataUploadLog(QStringLiteral("T_INTEGRALCHANGE"), autoID, Q(u"积分兑换"), QString(), QString(), QString(), {});
  // A member created from the card has no number yet. It must get one before the member delta is
  // taken, or the row would be sent without it.
  if (c->FieldByName(QStringLiteral("F_AUTOID")) && Text(c, "F_AUTOID").isEmpty()) {
    Edit(c);
    Put(c, "F_AUTOID", Variant(TAutoIDRuleClient().GetNewAutoID(33, 1)));
    c->Post();
  }
  const Variant clientDelta = c->ChangeCount() > 0 ? c->Delta() : Variant::Null();
  if (SystemParameter.IsDataUpLoad && !Text(c, "F_TRANSMITGROUP").isEmpty())
    log.CreateDataUploadLog(QStringLiteral("T_CLIENT"), Text(c, "F_ID"), Q(u"积分兑换"), QString(), QString(), QString(), {});
  const Variant moneyDelta = moneyLog.ChangeCount() > 0 ? moneyLog.Delta() : Variant::Null();
  const int mode = SystemParameter.IsMoneySaveCard;
  const bool card = mode == 1 || (mode == 3 && IsReadICCard);
  const QString memberID = Text(x, "F_CLIENTID");
  // A refused save starts the next try from the member as the server holds it.
  const auto refused = [&](const QString& aMessage) {
    AppInfo(SaveErrorText + aMessage, MB::ICONERROR);
    CameraRecord::EndNew(false);
    LoadMember(memberID);
    return false;
  };
  // The card lines kept must belong to this member, or RewriteCard would put one member's balance
  // on another's card. Since cdsClient has already been changed, it is loaded again before
  // leaving.
  if (card) {
    if (ICardContentItems.isEmpty() || ICardContentItems[0] != memberID) {
      AppInfo(Q(u"请先读卡!"));
      LoadMember(memberID);
      return false;
    }
    TICardReader reader;
    // The reader is checked before the server call, so an absent card stops the exchange while
    // nothing is booked yet. SetAutoID(-1) then discards the local changes and starts again with
    // the same member.
    if (!reader.CheckCard()) {
      AppInfo(Q(u"检测储值卡错误,保存失败,请检查!"));
      ShowCardWindow(reader);
      SetAutoID(-1);
      return false;
    }
  }
  int errors = 0;
  QString message;
  // After a lost answer the exchange's number says whether the server
  // booked it; booked, the card and the ticket follow.
  LostAnswer::Save([&] { TIntegralChangeRuleClient().Save(exchangeDelta, clientDelta, moneyDelta, stock, errors, message); },
                   [&] { return LostAnswer::Stored([&] { return TIntegralChangeRuleClient().GetByAutoID(autoID.toInt()); }); });
  if (SaveFailed(errors)) return refused(message);
  CameraRecord::EndNew(true);
  // Makes the saved values the new base of both datasets, so a later Delta doesn't send the same
  // changes again.
  x->MergeChangeLog();
  c->MergeChangeLog();
  if (SystemParameter.IsDataUpLoad) log.Commit();
  // Written only now, so a refused save leaves the card with its old balance.
  if (card && !RewriteCard()) return false;
  // FIDForPrint still holds the exchange's number for the ticket; it is cleared only after
  // printing.
  if (PrintTicket) PrintTicket();
  FIDForPrint.clear();
  SetAutoID(-1);
  return true;
}

bool TIntegralChangeEditor::RewriteCard() {
  QStringList lines = ICardContentItems;
  while (lines.size() < TICardContent::LineCount) lines << QString();
  lines[6] = Money(cdsClient.get(), "F_CANCOSTMONEY").toString();
  lines[18] = Money(cdsClient.get(), "F_INTEGRAL").toString();
  TICardReader reader;
  if (!reader.WriteEncryptAsciiData(TICardContent::Join(lines), CardContentKey(SystemParameter.CardPassword))) {
    AppInfo(Q(u"写储值卡错误,请检查!"));
    ShowCardWindow(reader);
    return false;
  }
  ICardContentItems = lines;
  IsReadICCard = false;
  return true;
}

// ---- deletion -----------------------------------------------------------------

namespace {

// The stock-out of an exchange given back: its gift lines deleted, as a
// save-all packet; the server takes their pieces off the out column of
// the month each line was booked in.
bool GiftStockReversal(const QString& aNote, Variant& oPacket) {
  TClientDataSet detail;
  detail.SetData(TStockInDetailRuleClient().GetByID(QStringLiteral("TAKEOUTDETAIL"), aNote));
  detail.First();
  while (!detail.Eof()) {
    // BuildGiftStock writes this remark; the two texts must stay the same, or the lines are not
    // found. Deleting a row brings the next one under the cursor, so Next is called only when a
    // row is kept.
    if (Text(&detail, "F_REMARK").contains(Q(u"积分兑换礼品")))
      detail.Delete();
    else
      detail.Next();
  }
  // With no matching line oPacket stays as the caller set it.
  if (detail.ChangeCount() > 0) oPacket = BuildSaveAllPacketOfDeltas({{QStringLiteral("T_TAKEOUTDETAIL"), detail.Delta()}});
  return true;
}

}  // namespace

// Undoes the exchange at aList's cursor after asking: points and balance go back, gift lines are
// removed and the exchange row is deleted, all in one server call. aList itself keeps its row, so
// the caller has to reload it. False covers a refusal by the user as well as a failure.
bool DeleteIntegralChange(TClientDataSet& aList, bool aGiftStockMode) {
  if (!Row(&aList)) return false;
  if (!AppAsk(Q(u"您真的要删除吗？"), true)) return false;
  TWexoLog log;
  if (SystemParameter.IsDataUpLoad) log.Start();
  TIntegralProjectRuleClient scheme;
  const Currency toMoney = scheme.GetIntegralToMoney();
  const bool whole = scheme.GetIntegralMod();
  const Currency integralMoney = scheme.GetIntegralMoney();
  const bool wasToMoney = Text(&aList, "F_CHANGEMODE") == Q(IntegralChange::ToMoneyMode);
  if (wasToMoney) {
    if (const QString refusal = IntegralChange::SchemeRefusal(toMoney, integralMoney); !refusal.isEmpty()) {
      AppInfo(refusal, MB::ICONERROR);
      return false;
    }
  }
  const QString autoID = Text(&aList, "F_AUTOID");
  TClientDataSet client;
  client.SetData(TClientRuleClient().GetByID(Text(&aList, "F_CLIENTID")));
  Variant stock = Variant::Null();
  // Only exchanges saved with stock movement carry 1 here; the others have no lines to remove.
  if (aGiftStockMode && Text(&aList, "F_ISSTORAGE") == u"1" && !GiftStockReversal(autoID, stock)) return false;
  if (!Row(&client)) {
    AppInfo(NoMemberText, MB::ICONERROR);
    return false;
  }
  const Currency points = Money(&aList, "F_INTEGRAL");
  client.Edit();
  PutMoney(&client, "F_INTEGRAL", Money(&client, "F_INTEGRAL") + points);
  TMoneyLog moneyLog;
  if (wasToMoney) {
    const Currency before = Money(&client, "F_CANCOSTMONEY");
    // The balance falls by the amount recorded in the exchange, not by a new calculation, so a
    // rate changed since then doesn't alter it. The extra points below, however, are worked out
    // from the scheme as it stands now.
    const Currency after = before - Money(&aList, "F_CHANGEMONEY");
    PutMoney(&client, "F_CANCOSTMONEY", after);
    PutMoney(&client, "F_INTEGRAL",
             Money(&client, "F_INTEGRAL") + IntegralChange::ExtraPoints(points, integralMoney, toMoney, whole));
    // After the balance and before Post, since the word is made from the new balance.
    PutWord(&client);
    LogBalance(moneyLog, &client, Q(u"删除积分充值"), before, after, Text(&client, "F_ID"), autoID);
  }
  client.Post();
  const Variant clientDelta = client.ChangeCount() > 0 ? client.Delta() : Variant::Null();
  if (SystemParameter.IsDataUpLoad && !Text(&client, "F_TRANSMITGROUP").isEmpty())
    log.CreateDataUploadLog(QStringLiteral("T_CLIENT"), Text(&client, "F_ID"), Q(u"删除积分记录"), QString(), QString(),
                            QString(), {});
  TClientDataSet exchange;
  // The row is fetched again by its number and deleted in this separate dataset, so the delta
  // holds just that one deletion and nothing of the list.
  exchange.SetData(TIntegralChangeRuleClient().GetByAutoID(aList.FieldByName(QStringLiteral("F_AUTOID"))->AsInteger()));
  if (Row(&exchange)) exchange.Delete();
  const Variant exchangeDelta = exchange.ChangeCount() > 0 ? exchange.Delta() : Variant::Null();
  if (SystemParameter.IsDataUpLoad && !Text(&aList, "F_TRANSMITGROUP").isEmpty())
    log.CreateDataUploadLog(QStringLiteral("T_INTEGRALCHANGE"), autoID, Q(u"删除积分记录"), QString(), QString(), QString(), {});
  int errors = 0;
  QString message;
  TIntegralChangeRuleClient().Save(exchangeDelta, clientDelta, moneyLog.ChangeCount() > 0 ? moneyLog.Delta() : Variant::Null(),
                                   stock, errors, message);
  if (SaveFailed(errors)) {
    AppInfo(SaveErrorText + message, MB::ICONERROR);
    return false;
  }
  // Reached only when the server accepted everything, so a failed deletion commits no upload
  // entries.
  if (SystemParameter.IsDataUpLoad) log.Commit();
  return true;
}
