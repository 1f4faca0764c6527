/*
 * Keeps the card manager's lists, changes the limits of sub cards and creates new cards. A limit
 * change works on the current row of cdsUsable: it stores the value through the service, logs it
 * and reloads the list. The editor holds one card row in preparation: NewCard appends it, the edit
 * fields are filled, and Save sends it together with a hidden hand tag before starting the next.
 * The free functions at the end load the card log and complete and total consumption lines.
 */
#include "storedvalue/expensecards/expense_card_manage.h"

#include <stdexcept>

#include "cards/card_dataset_fields.h"
#include "cards/master_slave.h"
#include "storedvalue/expensecards/expense_card_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "proxies/members/master_slave_relation_rule_client.h"
#include "storedvalue/expensecards/expense_card_texts.h"

using namespace cardfields;
using namespace expensecards;

namespace {
// A master names itself as its master: card 88 with master 88 is one, card 89 with master 88 is a
// sub card.
bool IsMasterRow(const TClientDataSet* ds) { return Text(ds, "F_MasterCARDID") == Text(ds, "F_CARDID"); }
// The lists show their date-times as "YY-MM-DD hh:nn".
void ShortDateTimes(TClientDataSet* ds) {
  // Only the display changes, the stored values keep their seconds. A list lacking one of the
  // fields is accepted.
  for (const char* f : {"F_LimitDateTime", "F_DATETIME"})
    if (TField* field = ds->FindField(QString::fromLatin1(f))) field->DisplayFormat = QStringLiteral("yy-mm-dd hh:nn");
}
}  // namespace

TExpenseCardManage::TExpenseCardManage()
    : cdsUsable(std::make_unique<TClientDataSet>(QStringLiteral("cdsExpenseCardUsable"))),
      cdsDisabled(std::make_unique<TClientDataSet>(QStringLiteral("cdsExpenseCardDisabled"))),
      cdsHandBrand(std::make_unique<TClientDataSet>(QStringLiteral("cdsHandBrand"))),
      cdsConsume(std::make_unique<TClientDataSet>(QStringLiteral("cdsConsume"))),
      cdsRefundConsume(std::make_unique<TClientDataSet>(QStringLiteral("cdsRefundConsume"))) {
  AddConsumeLookups(cdsConsume.get());
  AddConsumeLookups(cdsRefundConsume.get());
  // The remaining minutes ("剩余时间") and the limit money as shown.
  for (TClientDataSet* list : {cdsUsable.get(), cdsDisabled.get()}) {
    list->AddField(QStringLiteral("F_REMAINMINUTES"), ftString, 20, fkCalculated);
    list->AddField(QStringLiteral("F_LIMITMONEYTEXT"), ftString, 20, fkCalculated);
    // The handler works on the dataset it is given, so one body serves both lists. The minutes are
    // those left when the row was calculated, not a running clock, and a null limit money shows as
    // empty instead of zero.
    list->OnCalcFields = [](TClientDataSet* d) {
      const TField* limit = d->FindField(QStringLiteral("F_LimitDateTime"));
      d->FieldByName(QStringLiteral("F_REMAINMINUTES"))
          ->SetAsString(limit ? RemainingMinutesText(limit->AsVariant(), TDateTime::Now()) : QString());
      const TField* money = d->FindField(QStringLiteral("F_LimitMoney"));
      d->FieldByName(QStringLiteral("F_LIMITMONEYTEXT"))
          ->SetAsString(money && !money->IsNull() ? masterslave::LimitMoneyText(MoneyText(money->AsCurrency())) : QString());
    };
  }
}

TExpenseCardManage::~TExpenseCardManage() = default;

void TExpenseCardManage::RefreshCardList(const QString& aState) {
  if (aState == S(u"可用") || aState == S(u"禁用")) {
    TClientDataSet* list = aState == S(u"可用") ? cdsUsable.get() : cdsDisabled.get();
    list->SetData(TExpenseCardRuleClient().GetVAllByState(CurrentShopID, aState));
    ShortDateTimes(list);
  } else {
    // Any state other than the two card states loads the hand tags, so a mistyped state ends here
    // too.
    cdsHandBrand->SetData(THandBrandRuleClient().GetAllByBanding(CurrentShopID));
  }
}

void TExpenseCardManage::SearchCards(const QString& aState, const QString& aText) {
  TClientDataSet* list = aState == S(u"可用") ? cdsUsable.get() : cdsDisabled.get();
  // The matches replace the list's rows; RefreshCardList brings the full list back.
  list->SetData(TExpenseCardRuleClient().GetVByCardIDAndState(aText, aState));
  ShortDateTimes(list);
}

// Turns a tag number into a card number. A hidden tag, as TExpenseCardEditor::Save creates it, has
// the card number as its own F_SHOWID, while another tag names the card bound to it. The result is
// empty for an unknown tag and for one without a card.
QString TExpenseCardManage::HandTagAnswer(const QString& aText) {
  TClientDataSet tag;
  tag.SetData(THandBrandRuleClient().GetByShowID(aText.trimmed(), CurrentShopID));
  if (!Row(&tag)) return QString();
  return Text(&tag, "F_ISHIDE") == QStringLiteral("1") ? Text(&tag, "F_SHOWID") : Text(&tag, "F_BindExpenseCardID");
}

bool TExpenseCardManage::UpdateCardLimitDate(int aDays) {
  TClientDataSet* r = cdsUsable.get();
  if (!Row(r)) return false;
  if (IsMasterRow(r)) {
    AppInfo(S(u"主卡不允许设置限制到期时间!"));
    return false;
  }
  // The card, its unique code and the old limit are read before the update, because the log needs
  // the value being replaced and the reload at the end exchanges the rows.
  const QString card = Text(r, "F_CARDID"), unique = Text(r, "F_UniqueCode");
  const Variant old = r->FieldByName(QStringLiteral("F_LimitDateTime"))->AsVariant();
  if (!TMasterSlaveRelationRuleClient().UpdateLimitDate(card, NewLimitDateText(old, aDays, TDateTime::Now()))) {
    AppInfo(S(u"更新失败"));
    return false;
  }
  LastLog = LimitDateLogText(card, LoginUserName, old, aDays);
  QStringList problems;
  // The new limit is already stored here, so problems gathered while logging do not change the
  // result.
  SaveExpenseCardLog(card, unique, LastLog, problems);
  AppInfo(S(u"更新成功!"));
  RefreshCardList(S(u"可用"));
  return true;
}

bool TExpenseCardManage::UpdateCardLimitMoney(int aMoney) {
  TClientDataSet* r = cdsUsable.get();
  if (!Row(r)) return false;
  if (IsMasterRow(r)) {
    AppInfo(S(u"主卡不允许设置限制金额!"));
    return false;
  }
  const QString card = Text(r, "F_CARDID"), unique = Text(r, "F_UniqueCode");
  // The old amount is taken as text now, for the log line written after the service has accepted
  // the new one.
  const QString old = MoneyText(Money(r, "F_LimitMoney"));
  if (!TMasterSlaveRelationRuleClient().UpdateLimitMoney(card, QString::number(aMoney))) {
    AppInfo(S(u"更新失败"));
    return false;
  }
  LastLog = LimitMoneyLogText(card, LoginUserName, old, aMoney);
  QStringList problems;
  SaveExpenseCardLog(card, unique, LastLog, problems);
  AppInfo(S(u"更新成功!"));
  RefreshCardList(S(u"可用"));
  return true;
}

// ---- new card ---------------------------------------------------------------

TExpenseCardEditor::TExpenseCardEditor()
    : cdsExpenseCard(std::make_unique<TClientDataSet>(QStringLiteral("cdsExpenseCard"))),
      cdsHandBrand(std::make_unique<TClientDataSet>(QStringLiteral("cdsHandBrand"))) {}

TExpenseCardEditor::~TExpenseCardEditor() = default;

// The row stays in insert state until Save posts it. A card starts as 禁用 and 散客 with its money
// fields at zero, not null. pnlAWokeShown is left alone, so the notice of a successful Save
// survives the call.
void TExpenseCardEditor::NewCard() {
  // The read by id -1 supplies the table's columns, to which the new row is appended.
  cdsExpenseCard->SetData(TExpenseCardRuleClient().GetByID(QStringLiteral("-1")));
  cdsHandBrand->SetData(THandBrandRuleClient().GetByID(QStringLiteral("-1")));
  TClientDataSet* c = cdsExpenseCard.get();
  c->Append();
  Put(c, "F_STATE", Variant(S(u"禁用")));
  Put(c, "F_SHOPID", Variant(CurrentShopID));
  Put(c, "F_TYPE", Variant(S(u"散客")));
  for (const char* f : {"F_CANCOSTMONEY", "F_CURRENTUSEDMONEY", "F_SUPPLEMENTTOTALMONEY", "F_MoneyIn", "F_MoneyOut"})
    PutMoney(c, f, Currency());
  Put(c, "F_IsAvaliable", Variant(1));
  Put(c, "F_Version", Variant(0));
  edtCardID.clear();
  edtInternalID.clear();
  edtName.clear();
  edtMoveTel.clear();
  edtRemark.clear();
  Focus = TFocus::CardID;
}

bool TExpenseCardEditor::CardIDExit() {
  // An empty number passes, so the operator can leave the field; Save is what refuses it.
  if (edtCardID.trimmed().isEmpty()) return true;
  TClientDataSet found;
  found.SetData(TExpenseCardRuleClient().GetByCardID(edtCardID.trimmed()));
  if (!Row(&found)) return true;
  AppInfo(S(u"卡号已存在!"));
  Focus = TFocus::CardID;
  return false;
}

bool TExpenseCardEditor::Save() {
  pnlAWokeShown = false;
  // The edit fields are copied first because the NewCard call below clears them, and the typed
  // values would be lost.
  const QString card = edtCardID.trimmed(), inner = edtInternalID.trimmed();
  const QString name = edtName, tel = edtMoveTel, remark = edtRemark;
  // The length limit holds in this mode only: 10 characters pass, 11 are refused.
  if (ShopParameter.IsUseRURMode && card.size() > 10) {
    AppInfo(S(u"消费卡长度不能超过10位数!"));
    Focus = TFocus::CardID;
    return false;
  }
  if (card.isEmpty()) {
    AppInfo(S(u"卡号不能为空!"));
    return false;
  }
  if (inner.isEmpty()) {
    AppInfo(S(u"卡内码不能为空!"));
    return false;
  }
  TClientDataSet* c = cdsExpenseCard.get();
  // A row still being inserted is not counted as a record yet, so the state is tested as well;
  // otherwise a prepared row would be thrown away. After a failed save the posted row is still
  // there and is edited again.
  if (!c->Active() || (c->RecordCount() == 0 && c->State() != dsInsert)) NewCard();
  Edit(c);
  Put(c, "F_ID", Variant(GetNewStringIDByShop(166)));
  Put(c, "F_CARDID", Variant(card));
  Put(c, "F_INTERNALCARDID", Variant(inner));
  // Fields left blank are stored as null, not as empty text.
  for (const auto& [field, text] : {std::pair{"F_NAME", name}, {"F_MOVETEL", tel}, {"F_REMARK", remark}})
    Put(c, field, text.isEmpty() ? Variant::Null() : Variant(text));
  c->Post();
  if (c->ChangeCount() == 0) throw std::runtime_error(S(u"您未进行任何数据修改!").toStdString());
  TClientDataSet* tag = cdsHandBrand.get();
  // Each new card gets a tag of its own, with the card number as F_SHOWID and the internal code as
  // F_CARDID. F_ISHIDE must be 1, as HandTagAnswer tells these tags from bound ones by it.
  tag->Append();
  Put(tag, "F_ID", Variant(GetNewStringIDByShop(117)));
  Put(tag, "F_SHOWID", Variant(card));
  Put(tag, "F_CARDID", Variant(inner));
  Put(tag, "F_STATE", Variant(S(u"空闲")));
  Put(tag, "F_SHOPID", Variant(CurrentShopID));
  Put(tag, "F_TYPE", Variant(S(u"随意")));
  Put(tag, "F_ISHIDE", Variant(1));
  tag->Post();
  // Starting at -1 makes an exception count as a failure even when the service never set the
  // number.
  int errors = -1;
  QString message;
  try {
    TExpenseCardRuleClient().Save(DeltaOrNull(*c), DeltaOrNull(*tag), errors, message);
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  }
  if (errors != 0) {
    AppError(S(u"有错误产生，请检查！") + message);
    // The tag row is taken back because the next attempt appends another; without this two tags
    // would be sent for one card.
    tag->CancelUpdates();
    return false;
  }
  pnlAWokeShown = true;
  NewCard();
  return true;
}

void LoadExpenseCardLog(TClientDataSet* aLog, const QString& aStart, const QString& aEnd, const QString& aShops) {
  // Each blank bound is replaced on its own, so a blank start with a given end lists everything up
  // to that end.
  const QString start = aStart.trimmed().isEmpty() ? QStringLiteral("1900-01-01 00:00:00") : aStart.trimmed();
  const QString end = aEnd.trimmed().isEmpty() ? QStringLiteral("2300-12-12 23:59:59") : aEnd.trimmed();
  aLog->SetData(TExpenseCardRuleClient().GetLogByTime(start, end, aShops));
}

// Sets the dataset's OnCalcFields, replacing a handler set before. The constructor calls it before
// data is loaded.
void AddConsumeLookups(TClientDataSet* aLines) {
  for (const char* f : {"F_GOODSNAME", "F_HANDBRANDSHOW", "F_ROOMSHOW"})
    aLines->AddField(QString::fromLatin1(f), ftString, 50, fkCalculated);
  aLines->OnCalcFields = [](TClientDataSet* d) {
    d->FieldByName(QStringLiteral("F_GOODSNAME"))->SetAsString(GetGoodsName(Text(d, "F_GOODSID")));
    const QString tag = Text(d, "F_HANDBRANDID");
    const QString shown = tag.isEmpty() ? QString() : GetHandBrandShowID(tag);
    // A tag without a shown number falls back to its id, so the column does not hide that a tag
    // was used.
    d->FieldByName(QStringLiteral("F_HANDBRANDSHOW"))->SetAsString(shown.isEmpty() ? tag : shown);
    const QString room = Text(d, "F_ROOMID");
    d->FieldByName(QStringLiteral("F_ROOMSHOW"))->SetAsString(room.isEmpty() ? QString() : GetRoomShowID(room));
  };
}

QString ConsumeFooterText(TClientDataSet* aLines) {
  Currency amount, receivable;
  if (aLines->Active()) {
    TClientDataSet walk;
    // The clone has its own cursor, so totalling does not move the row selected in the grid. Lines
    // of 30 and 20 with 25 and 20 receivable give 50 and 45; a closed dataset gives zeros.
    walk.CloneCursor(aLines, true);
    for (walk.First(); !walk.Eof(); walk.Next()) {
      amount += Money(&walk, "F_OLDSUM");
      receivable += Money(&walk, "F_RECEIVABLESUM");
    }
  }
  return S(u"合计:") + MoneyText(amount) + S(u"  应收:") + MoneyText(receivable);
}
