/*
 * Builds the named datasets of the shop's reference lists and hooks onto some of their fields the
 * code that turns stored values into shown text or keeps dependent columns in step. The
 * constructor creates the datasets, gives some of them persistent fields, then attaches handlers
 * to those fields. Handlers that SetUpHandlers leaves out are there for windows to attach. Several
 * display handlers look a value up in another list held here, so what they show depends on that
 * list being filled. Two handlers for technician lines set filters on shared datasets, and these
 * stay set after the call.
 */
#include "serverlink/cds_dssm.h"

#include <algorithm>

#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "platform/client_data_set.h"
#include "serverlink/dssm_fields.h"

TCdsDSSM* CdsDSSM = nullptr;

// Each row pairs a private member with the name FindDataSet knows it by. A member without a row
// stays null, and its accessor would then return null.
TCdsDSSM::TCdsDSSM() {
  const struct {
    TClientDataSet** slot;
    const char16_t* name;
  } sets[] = {
      {&FcdsPopedom, u"cdsPopedom"},
      {&FcdsSystem, u"cdsSystem"},
      {&FcdsSearchCondition, u"cdsSearchCondition"},
      {&FcdsGoodsType1, u"cdsGoodsType1"},
      {&FcdsVGoods, u"cdsVGoods"},
      {&FcdsVGoodsDetail, u"cdsVGoodsDetail"},
      {&FcdsGoods, u"cdsGoods"},
      {&FcdsVGoodsIsSale, u"cdsVGoodsIsSale"},
      {&FcdsVGoodsIsStorage, u"cdsVGoodsIsStorage"},
      {&FcdsCardType, u"cdsCardType"},
      {&FcdsVCardTypeByTime, u"cdsVCardTypeByTime"},
      {&FcdsVCardType, u"cdsVCardType"},
      {&FcdsVRoom, u"cdsVRoom"},
      {&FcdsRoom, u"cdsRoom"},
      {&FcdsHandBrand, u"cdsHandBrand"},
      {&FcdsVWorker, u"cdsVWorker"},
      {&FcdsWorker, u"cdsWorker"},
      {&FcdsDepot, u"cdsDepot"},
      {&FcdsShop, u"cdsShop"},
      {&FcdsStorage, u"cdsStorage"},
      {&FcdsWorkerNatural, u"cdsWorkerNatural"},
      {&FcdsVPromotion, u"cdsVPromotion"},
      {&FcdsWorkerAllNatural, u"cdsWorkerAllNatural"},
      {&FcdsVWorkerNatural, u"cdsVWorkerNatural"},
      {&FcdsVWorkerAllNatural, u"cdsVWorkerAllNatural"},
      {&FcdsVGoodsDeductDetailIsSale, u"cdsVGoodsDeductDetailIsSale"},
      {&FcdsVGoodsDeductDetailIsSaleTmp, u"cdsVGoodsDeductDetailIsSaleTmp"},
      {&FcdsWorkerQueued, u"cdsWorkerQueued"},
      {&FcdsWorkerNameList, u"cdsWorkerNameList"},
      {&FcdsWorkerQueueParameter, u"cdsWorkerQueueParameter"},
      {&FcdsShopGroup, u"cdsShopGroup"},
      {&FcdsShopGroupDetail, u"cdsShopGroupDetail"},
      {&FcdsFloor, u"cdsFloor"},
      {&FcdsGoodsTime, u"cdsGoodsTime"},
      {&FcdsWorkerPopedom, u"cdsWorkerPopedom"},
      {&FcdsRoomCostType, u"cdsRoomCostType"},
      {&FcdsSchedule, u"cdsSchedule"},
      {&FcdsSmartList, u"cdsSmartList"},
      {&FcdsVGoodsDeductAll, u"cdsVGoodsDeductAll"},
      {&FcdsCabinet, u"cdsCabinet"},
      {&FcdsVGoodsTeaIsSale, u"cdsVGoodsTeaIsSale"},
      {&FcdsHeadShipTrait, u"cdsHeadShipTrait"},
      {&FcdsHeadShipPlus, u"cdsHeadShipPlus"},
      {&FcdsVLeave, u"cdsVLeave"},
      {&FcdsWorkerRoom, u"cdsWorkerRoom"},
      {&FcdsClientBirthday, u"cdsClientBirthday"},
      {&FcdsPriorQueueWorker, u"cdsPriorQueueWorker"},
      {&FcdsHeadShipMixed, u"cdsHeadShipMixed"},
      {&FcdsVGoodsTeaFree, u"cdsVGoodsTeaFree"},
      {&FcdsVGoodsTea, u"cdsVGoodsTea"},
      {&FcdsList, u"cdsList"},
      {&FcdsRemindScheme, u"cdsRemindScheme"},
      {&FcdsHandBrandType, u"cdsHandBrandType"},
      {&FcdsMinisterHeadship, u"cdsMinisterHeadship"},
      {&FcdsCall, u"cdsCall"},
      {&FcdsVClientPrice, u"cdsVClientPrice"},
      {&FcdsCardManger, u"cdsCardManger"},
      {&FcdsSound, u"cdsSound"},
      {&FcdsSoundSetUp, u"cdsSoundSetUp"},
      {&FcdsPrinter, u"cdsPrinter"},
      {&FcdsPrinterSetUp, u"cdsPrinterSetUp"},
      {&FcdsSelectWorker, u"cdsSelectWorker"},
      {&FcdsRoomByShop, u"cdsRoomByShop"},
      {&FcdsHandBrandByShop, u"cdsHandBrandByShop"},
      {&FcdsTea, u"cdsTea"},
      {&FcdsShopCarCopy, u"cdsShopCarCopy"},
      {&FcdsHeadShip, u"cdsHeadShip"},
      {&FcdsExternalVoice, u"cdsExternalVoice"},
      {&FcdsScheduleTime, u"cdsScheduleTime"},
      {&FcdsSatisfyCard, u"cdsSatisfyCard"},
      {&FcdsPoint, u"cdsPoint"},
      {&FcdsOperations, u"cdsOperations"},
      {&FcdsVGoodsPacket, u"cdsVGoodsPacket"},
      {&FcdsCheckoutTypeSuplent, u"cdsCheckoutTypeSuplent"},
      {&FcdsCheckoutTypeCheckout, u"cdsCheckoutTypeCheckout"},
      {&FcdsMicroPay, u"cdsMicroPay"},
      {&FcdsUser, u"cdsUser"},
      {&FcdsJsonRoom, u"cdsJsonRoom"},
      {&FcdsSwitch, u"cdsSwitch"},
      {&FcdsSwitchSetUp, u"cdsSwitchSetUp"},
      {&FcdsSwitchState, u"cdsSwitchState"},
      {&FcdsDayLockFreeTimes, u"cdsDayLockFreeTimes"},
      {&FcdsDayLockUsedTimes, u"cdsDayLockUsedTimes"},
      {&FcdsShopGoods, u"cdsShopGoods"},
      {&FcdsGoodsPlus, u"cdsGoodsPlus"},
      {&FcdsHandBrandForShow, u"cdsHandBrandForShow"},
      {&FcdsExpenseCard, u"cdsExpenseCard"},
      {&FcdsMasterSlaveRelation, u"cdsMasterSlaveRelation"},
      {&FcdsRoomArea, u"cdsRoomArea"},
      {&FcdsVGoodsList, u"cdsVGoodsList"},
      {&FcdsVGoodsFilter, u"cdsVGoodsFilter"},
  };
  for (const auto& s : sets) *s.slot = FDataSets.Add(QString::fromUtf16(s.name));
  // The order matters: SetUpFields uses the datasets created just above, and SetUpHandlers looks
  // up by name the fields that SetUpFields adds.
  SetUpFields();
  SetUpHandlers();
  // Read once, here; ClientShortFieldsCalc later uses it as the number of card characters left
  // visible.
  FDefaultClientFormatID = TAppInfo().FormatClientCardByMsg();
}


// ---- Free routines

TDeductPair ChooseDeductPair(bool isNamed, bool isAddClock, Currency moneyFactor, const TDeductPair& normal,
                             const TDeductPair& named, const TDeductPair& added) {
  // Without a named request the amounts are not compared: an added clock takes the added pair even
  // when it gives less than the normal one.
  if (!isNamed) return isAddClock ? added : normal;
  if (!isAddClock) return named;
  bool addedGivesMore;
  // Equal types compare directly. Otherwise the side that is not in "元" is multiplied by the money
  // factor to make it an amount, and the named type decides which side that is. With factor 200, a
  // named 0.3 of another type counts as 60 and beats an added 50 "元"; a named 50 "元" loses to an
  // added 0.3, again 60. A factor of 0 reduces the multiplied side to nothing.
  if (named.Type == added.Type)
    addedGivesMore = added.Deduct > named.Deduct;
  else if (named.Type != QStringLiteral(u"元"))
    addedGivesMore = moneyFactor * named.Deduct < added.Deduct;
  else
    addedGivesMore = named.Deduct < added.Deduct * moneyFactor;
  // The comparisons are strict, so on a tie the named pair stays.
  return addedGivesMore ? added : named;
}

QString MaskClientName(const QString& name) {
  // Works on code points rather than UTF-16 units, so a character stored as a surrogate pair is
  // replaced whole and not cut in half. "ABC" becomes "A*C" and "AB" becomes "A*"; a name of one
  // character or none comes back unchanged.
  QList<uint> points = name.toUcs4();
  if (points.size() <= 1) return name;
  points[1] = u'*';
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

QString MaskClientCardID(const QString& id, int visible) {
  // A negative count is treated as 0, which hides every character.
  visible = std::max(visible, 0);
  if (id.size() <= visible) return id;
  // With 4 visible, an 18-character number gives 14 stars and its last 4 characters. A
  // 20-character number would need 16 stars but gets 15, so the result is one character shorter
  // than the number.
  const qsizetype stars = std::min<qsizetype>(id.size() - visible, 15);
  return QString(stars, u'*') + id.right(visible);
}

// ---- Structure and handlers

namespace {

void label(TClientDataSet* ds, const char* name, const char16_t* text) {
  ds->FieldByName(QString::fromLatin1(name))->SetDisplayLabel(QString::fromUtf16(text));
}

// A null dataset, an absent column and a null value all read as zero, so callers can calculate
// without checking which columns a packet brought.
Currency moneyOf(const TClientDataSet* ds, const char* name) {
  const TField* f = ds ? ds->FindField(QString::fromLatin1(name)) : nullptr;
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

int intOf(const TClientDataSet* ds, const QString& name) {
  const TField* f = ds ? ds->FindField(name) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Columns the dataset lacks are passed over, which lets one handler serve datasets of different
// shape.
void setIfPresent(TClientDataSet* ds, const char* name, const Variant& value) {
  if (TField* f = ds->FindField(QString::fromLatin1(name))) f->SetAsVariant(value);
}

// Edit mode for a change handler's own writes, unless inserting.
void ensureEditing(TClientDataSet* ds) {
  if (ds->State() != dsInsert && ds->State() != dsEdit) ds->Edit();
}

const QString kFemaleAmount = QStringLiteral("F_FEMALEAMOUNT");
const QString kMaleAmount = QStringLiteral("F_MALEAMOUNT");
const QString kAmount = QStringLiteral("F_AMOUNT");
const QString kPersonAmount = QStringLiteral("F_PersonAmount");

// The head count (sender) changed: at least 1 when asked, the male count
// not above it, the female count the rest.
void headCountChanged(TField* sender, bool atLeastOne) {
  TClientDataSet* ds = sender->DataSet();
  ensureEditing(ds);
  // The correction comes before the male count is compared, so that the male and female counts are
  // worked out from the corrected head count.
  if (atLeastOne && sender->AsInteger() <= 0) sender->SetAsInteger(1);
  TField* male = ds->FindField(kMaleAmount);
  // Without a male column there is nothing to split, and the female count is left alone too.
  if (!male) return;
  // With 2 men, lowering the head count from 3 to 1 sets the men to 1 and the women to 0. If this
  // write sets off the male handler in turn, that one finds the head count no longer below the
  // male count and writes only the female count, so the two handlers do not chase each other.
  if (sender->AsInteger() < male->AsInteger()) male->SetAsInteger(sender->AsInteger());
  if (TField* female = ds->FindField(kFemaleAmount)) female->SetAsInteger(sender->AsInteger() - male->AsInteger());
}

// The male count (sender) changed: the head count not below it, the
// female count the rest.
void maleCountChanged(TField* sender, const QString& headCountField) {
  TClientDataSet* ds = sender->DataSet();
  ensureEditing(ds);
  TField* amount = ds->FindField(headCountField);
  if (!amount) return;
  // Here the head count gives way instead: with a head count of 2, entering 3 men raises it to 3
  // and leaves 0 women. With a head count of 5, entering 3 men leaves it at 5 and gives 2 women.
  if (amount->AsInteger() < sender->AsInteger()) amount->SetAsInteger(sender->AsInteger());
  if (TField* female = ds->FindField(kFemaleAmount)) female->SetAsInteger(amount->AsInteger() - sender->AsInteger());
}

}  // namespace

// Each field added here is given a handler in SetUpHandlers. Keep the two in step: a handler for a
// further field needs that field added here first, because it is attached by name before any
// packet has arrived.
void TCdsDSSM::SetUpFields() {
  AddDataFields(FcdsVRoom, "F_ISAUDIOMUTING:i;F_ISAUTOTEAREMIND:i;F_ISCHARGE:i;F_ISLEAST:i");
  for (TClientDataSet* ds : {FcdsHeadShipMixed, FcdsTea, FcdsList, FcdsShopCarCopy})
    AddDataFields(ds, "F_GOODSID:s");
  for (TClientDataSet* ds : {FcdsVGoods, FcdsVGoodsIsSale}) AddDataFields(ds, "F_ID:s");

  AddDataFields(FcdsShopGroup, "F_UNIVERSALLYTYPE:i");
  label(FcdsShopGroup, "F_UNIVERSALLYTYPE", u"卡通用类型");

  AddDataFields(FcdsGoods, "F_NAME:s");
}

void TCdsDSSM::SetUpHandlers() {
  using GetText = void (TCdsDSSM::*)(TField*, QString&, bool);
  // The stored handler keeps copies of this and of the member pointer, so it outlives this helper
  // but depends on the module object staying alive for as long as the field can call it.
  auto text = [this](TClientDataSet* ds, const char* field, GetText m) {
    ds->FieldByName(QString::fromLatin1(field))->OnGetText = [this, m](TField* f, QString& t, bool d) {
      (this->*m)(f, t, d);
    };
  };
  auto change = [this](TClientDataSet* ds, const char* field, void (TCdsDSSM::*m)(TField*)) {
    ds->FieldByName(QString::fromLatin1(field))->OnChange = [this, m](TField* f) { (this->*m)(f); };
  };

  for (const char* f : {"F_ISAUDIOMUTING", "F_ISAUTOTEAREMIND", "F_ISCHARGE", "F_ISLEAST"})
    text(FcdsVRoom, f, &TCdsDSSM::CheckMarkGetText);
  // The mixed job-title list shows the goods name after the show id; the lists below, which have
  // the same column, show the id alone.
  text(FcdsHeadShipMixed, "F_GOODSID", &TCdsDSSM::cdsConsumeF_GOODSIDGetText);
  for (TClientDataSet* ds : {FcdsTea, FcdsList, FcdsShopCarCopy})
    text(ds, "F_GOODSID", &TCdsDSSM::GoodsShowIDGetText);
  for (TClientDataSet* ds : {FcdsVGoods, FcdsVGoodsIsSale}) text(ds, "F_ID", &TCdsDSSM::GoodsShowIDGetText);
  text(FcdsShopGroup, "F_UNIVERSALLYTYPE", &TCdsDSSM::cdsShopGroupF_UNIVERSALLYTYPEGetText);

  change(FcdsGoods, "F_NAME", &TCdsDSSM::cdsGoodsF_NAMEChange);
}

// -- calculated fields

void TCdsDSSM::ClientShortFieldsCalc(TClientDataSet* ds) {
  // Either target column may be absent and is then skipped. The masked values are derived from
  // F_NAME and F_ID, which stay as they are.
  if (TField* f = ds->FindField(QStringLiteral("F_CLIENTSHORTNAME")))
    f->SetAsString(MaskClientName(FieldText(ds, QStringLiteral("F_NAME"))));
  if (TField* f = ds->FindField(QStringLiteral("F_CLIENTSHORTID")))
    f->SetAsString(MaskClientCardID(FieldText(ds, QStringLiteral("F_ID")), FDefaultClientFormatID));
}

// -- display texts

void TCdsDSSM::CheckMarkGetText(TField* sender, QString& text, bool) {
  text = FieldIsOne(sender) ? QStringLiteral(u"√") : QString();
}

void TCdsDSSM::cdsConsumeF_ISTIMEGetText(TField* sender, QString& text, bool) {
  // A set flag is followed directly by the row's F_TIMEMEMBERID, with no separator; any other
  // value shows nothing.
  text = FieldIsOne(sender) ? QStringLiteral(u"√") + FieldText(sender->DataSet(), QStringLiteral("F_TIMEMEMBERID"))
                            : QString();
}

void TCdsDSSM::cdsConsumeF_GOODSIDGetText(TField* sender, QString& text, bool) {
  const QString id = sender->AsString();
  const Variant show = LookupValue(FcdsVGoodsList, QStringLiteral("F_ID"), id, QStringLiteral("F_ShowID"));
  const QString nameField = QStringLiteral("F_GoodsName");
  const TClientDataSet* lines = sender->DataSet();
  // Tests for the column, not for its content: a row whose own goods name is empty does not fall
  // back to the open bill.
  if (!lines->FindField(nameField)) {
    const TOpenBillLines* bill = FindService<TOpenBillLines>();
    // The service, its function or the returned dataset may be missing, so lines can be null from
    // here on and FieldText has to accept that.
    lines = bill && bill->Lines ? bill->Lines() : nullptr;
  }
  // Goods "17" with show id "A05" and name "Tea" reads "A05-Tea"; without a show id it reads
  // "17-Tea".
  text = (show.isEmptyOrNull() ? id : show.toString()) + u'-' + FieldText(lines, nameField);
}

void TCdsDSSM::cdsConsumeF_HandBrandIDGetText(TField* sender, QString& text, bool) {
  const Variant show =
      LookupValue(FcdsHandBrand, QStringLiteral("F_ID"), sender->AsString(), QStringLiteral("F_ShowID"));
  // An id that is not in the list, or has no show id there, appears as stored instead of leaving
  // the cell blank.
  text = show.isEmptyOrNull() ? sender->AsString() : show.toString();
}

void TCdsDSSM::GoodsShowIDGetText(TField* sender, QString& text, bool) {
  const Variant show =
      LookupValue(FcdsVGoodsList, QStringLiteral("F_ID"), sender->AsString(), QStringLiteral("F_ShowID"));
  text = show.isEmptyOrNull() ? sender->AsString() : show.toString();
}

void TCdsDSSM::cdsTicketEditF_FACTORTYPEGetText(TField* sender, QString& text, bool) {
  // Null is kept apart from 0: a null type shows nothing, 0 shows "金额" (amount) and any other
  // number "折扣" (discount).
  if (sender->IsNull())
    text.clear();
  else
    text = sender->AsInteger() != 0 ? QStringLiteral(u"折扣") : QStringLiteral(u"金额");
}

void TCdsDSSM::cdsConsumeF_MINISTERIDGetText(TField* sender, QString& text, bool) {
  // Cleared first, so an archives id that cdsWorker does not know leaves the cell empty. The
  // worker column's handler differs: it falls back to the raw value.
  text.clear();
  const QString archive = sender->AsString();
  if (archive.isEmpty()) return;
  // The shop parameter decides whether the person appears by name or by worker id.
  const QString shown = ShopParameter.IsUseRURMode ? QStringLiteral("F_Name") : QStringLiteral("F_ID");
  const Variant v = LookupValue(FcdsWorker, QStringLiteral("F_ARCHIVESID"), archive, shown);
  if (!v.isEmptyOrNull()) text = v.toString();
}

void TCdsDSSM::cdsConsumeWorkerF_WORKERIDGetText(TField* sender, QString& text, bool) {
  text = sender->AsString();
  if (text.isEmpty()) return;
  // The archives id is tried first, so a value that would match one worker's archives id and
  // another's worker id is read as an archives id and never rewritten.
  const Variant id = LookupValue(FcdsWorkerNameList, QStringLiteral("F_ARCHIVESID"), text, QStringLiteral("F_ID"));
  if (!id.isEmptyOrNull()) {
    text = id.toString();
    return;
  }
  // A worker id where the archives id belongs: the line is corrected, but
  // only while the text shown is the current row's (a grid paints other
  // rows too) and no edit is under way.
  const Variant archive =
      LookupValue(FcdsWorkerNameList, QStringLiteral("F_ID"), text, QStringLiteral("F_ARCHIVESID"));
  if (archive.isEmptyOrNull()) return;
  TClientDataSet* ds = sender->DataSet();
  // Painting must not disturb an edit or insert in progress, so a correction waits until the
  // dataset is back in browse state.
  if (ds->State() != dsBrowse || ds->IsEmpty()) return;
  // RecNo counts from 1 and ValueAt from 0, hence the minus one. Edit() acts on the current row,
  // so without this comparison painting another row could overwrite the current row's worker.
  if (ds->ValueAt(ds->RecNo() - 1, sender->Index()).toString() != text) return;
  ds->Edit();
  // The text keeps the worker id, which is also what the first lookup yields for the corrected
  // value, so the display does not change. The row is not posted here and is left in edit state.
  sender->SetAsString(archive.toString());
}

void TCdsDSSM::cdsShopGroupF_UNIVERSALLYTYPEGetText(TField* sender, QString& text, bool) {
  text.clear();
  // Null is sorted out first so that it is not taken for 0, which means usable in all shops; 1
  // means usable within the shop group. Other numbers show nothing.
  if (sender->IsNull()) return;
  switch (sender->AsInteger()) {
    case 0: text = QStringLiteral(u"所有店通用"); break;
    case 1: text = QStringLiteral(u"店组内通用"); break;
    default: break;
  }
}

void TCdsDSSM::cdsReceiveF_FEMALEAMOUNTGetText(TField* sender, QString& text, bool) {
  const TClientDataSet* ds = sender->DataSet();
  // The field's own value is ignored and the sender only leads to the row: a head count of 5 with
  // 2 men shows 3. A missing or null count enters as 0.
  text = QString::number(intOf(ds, kAmount) - intOf(ds, kMaleAmount));
}

void TCdsDSSM::cdsReceiveF_FEMALEAMOUNTGetTextByPersonAmount(TField* sender, QString& text, bool) {
  const TClientDataSet* ds = sender->DataSet();
  text = QString::number(intOf(ds, kPersonAmount) - intOf(ds, kMaleAmount));
}

// -- change handlers

void TCdsDSSM::cdsGoodsF_NAMEChange(TField* sender) {
  // Keeps the spell code in step with the name on each change; a dataset without F_NAMEABC is left
  // as it is.
  if (TField* abc = sender->DataSet()->FindField(QStringLiteral("F_NAMEABC")))
    abc->SetAsString(TWexoSystem::MakeSpellCode(sender->AsString(), 4, 100));
}

void TCdsDSSM::cdsReceiveF_AMOUNTChange(TField* sender) { headCountChanged(sender, true); }

void TCdsDSSM::cdsReceiveF_MALEAMOUNTChange(TField* sender) { maleCountChanged(sender, kAmount); }

// Unlike the F_AMOUNT handler, this one lets 0 stand: the male count, if above it, drops to 0 as
// well and the female count becomes 0.
void TCdsDSSM::cdsReceiveF_PersonAmountChange(TField* sender) { headCountChanged(sender, false); }

void TCdsDSSM::cdsReceiveF_MALEAMOUNTChangeByPersonAmount(TField* sender) {
  maleCountChanged(sender, kPersonAmount);
}

void TCdsDSSM::cdsConsumeWorkerAfterScroll(TClientDataSet* ds) {
  const QString headship = FieldText(ds, QStringLiteral("F_HEADSHIPID"));
  if (headship.isEmpty()) {
    // A line without a job title lifts the restriction, so the whole queue is visible instead of
    // the rows for the previous line's title.
    FcdsWorkerQueued->SetFiltered(false);
    return;
  }
  // The filter sits on the shared cdsWorkerQueued, so whoever else reads that dataset sees just
  // this job title's rows until the next scroll changes it.
  FcdsWorkerQueued->SetFilter(QStringLiteral("F_HEADSHIPID = ") + QuotedFilterText(headship));
  FcdsWorkerQueued->SetFiltered(true);
}

void TCdsDSSM::cdsConsumeWorkerF_ISNAMEDChange(TField* sender) {
  TClientDataSet* ds = sender->DataSet();
  // The sender serves only to reach the row; both flags are read by name further down. That is why
  // the same handler also works when attached to F_ISADDCLOCK.
  const QString autoID = FieldText(ds, QStringLiteral("F_GOODSDEDUCTAUTOID"));
  if (autoID.isEmpty()) return;
  // Filtering the Tmp dataset leaves the rows visible in cdsVGoodsDeductDetailIsSale untouched.
  TClientDataSet* details = FcdsVGoodsDeductDetailIsSaleTmp;
  details->SetFilter(QStringLiteral("F_AUTOID = ") + QuotedFilterText(autoID));
  details->SetFiltered(true);
  // Tested after filtering, so empty means that no detail matches the line's auto id. The line
  // then keeps the factor and type it had.
  if (!details->Active() || details->IsEmpty()) return;
  // Reads an amount and its type from the current detail row, which the filter has limited to the
  // line's auto id.
  auto pair = [&](const char* deduct, const char* type) {
    return TDeductPair{moneyOf(details, deduct), FieldText(details, QString::fromLatin1(type))};
  };
  const TDeductPair chosen = ChooseDeductPair(
      FieldIsOne(ds->FindField(QStringLiteral("F_ISNAMED"))), FieldIsOne(ds->FindField(QStringLiteral("F_ISADDCLOCK"))),
      moneyOf(details, "F_MONEYFACTOR"), pair("F_DEDUCT", "F_DEDUCTTYPE"), pair("F_NAMEDEDUCT", "F_NAMEDEDUCTTYPE"),
      pair("F_ADDDEDUCT", "F_ADDDEDUCTTYPE"));
  // Factor and type are written from the same chosen pair, because the number means something
  // different under "%" than under "元".
  setIfPresent(ds, "F_DEDUCTFACTOR", chosen.Deduct);
  setIfPresent(ds, "F_DEDUCTTYPE", chosen.Type);
}
