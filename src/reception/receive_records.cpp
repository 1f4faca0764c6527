/*
 * Resolves typed or scanned text to record ids, queries open bills and card holders, and prepares
 * dataset columns for display. The id searches scan lookup tables the caller has already loaded,
 * while bill and holder queries go to the server through the rule clients. Nothing is kept between
 * calls, and an id that cannot be resolved comes back as an empty string, which callers test for.
 */
#include "reception/receive_records.h"

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

namespace {

bool Usable(TClientDataSet* ds) { return ds != nullptr && ds->Active(); }

// The F_ID of the first row whose field holds text (and whose F_SHOPID is
// shop, when shop is given); the cursor and filter are kept.
QString IDBy(TClientDataSet* ds, const QString& field, const QString& text, const QString& shop = QString()) {
  // Empty text stops here, since it would otherwise match the first row whose field is blank.
  if (!Usable(ds) || ds->FindField(field) == nullptr || text.isEmpty()) return QString();
  TClientDataSet view;
  // The scan runs on an unfiltered clone, so rows hidden in the caller's view are found and its
  // cursor stays put.
  view.CloneCursor(ds, true);
  view.SetFiltered(false);
  // The shop test applies just when a shop is given and the table has F_SHOPID; otherwise the
  // first match in any shop wins.
  const bool byShop = !shop.isEmpty() && view.FindField(QStringLiteral("F_SHOPID")) != nullptr;
  for (view.First(); !view.Eof(); view.Next()) {
    if (view.FieldByName(field)->AsString() != text) continue;
    if (byShop && view.FieldByName(QStringLiteral("F_SHOPID"))->AsString() != shop) continue;
    return view.FieldByName(QStringLiteral("F_ID"))->AsString();
  }
  return QString();
}

}  // namespace

QString ReceiveLockStateText(int state) {
  switch (state) {
    case rlsLocked: return QStringLiteral("锁定");
    case rlsUnlocked: return QStringLiteral("解锁");
    default: return QString();
  }
}

// These ids are words in place of a work number: man, woman and no preference.
bool IsPlaceholderWorker(const QString& id) { return id == u"男" || id == u"女" || id == u"随意"; }

// The number shown in this shop wins over the internal id. For "201", a room displaying 201 is
// taken before one whose F_ID is 201, and the id search is not tied to a shop.
QString FindRoomID(TClientDataSet* rooms, const QString& shop, const QString& text) {
  const QString t = text.trimmed();
  const QString byShow = IDBy(rooms, QStringLiteral("F_SHOWID"), t, shop);
  return byShow.isEmpty() ? IDBy(rooms, QStringLiteral("F_ID"), t) : byShow;
}

// The order matters when one text fits several tags. If "88" is the chip of tag A and the F_ID of
// tag B, ChipShowID yields A and the other order yields B. The shop restricts just the displayed
// number.
QString FindHandBrandID(TClientDataSet* tags, const QString& shop, const QString& text, THandBrandOrder order) {
  const QString t = text.trimmed();
  const QString chip = QStringLiteral("F_CARDID"), show = QStringLiteral("F_SHOWID"), id = QStringLiteral("F_ID");
  QString r;
  if (order == THandBrandOrder::ChipShowID) {
    r = IDBy(tags, chip, t);
    if (r.isEmpty()) r = IDBy(tags, show, t, shop);
    if (r.isEmpty()) r = IDBy(tags, id, t);
  } else {
    r = IDBy(tags, id, t);
    if (r.isEmpty()) r = IDBy(tags, chip, t);
    if (r.isEmpty()) r = IDBy(tags, show, t, shop);
  }
  return r;
}

QString FindWorkerArchivesID(TClientDataSet* workers, const QString& workNumber) {
  const QString t = workNumber.trimmed();
  if (t.isEmpty()) return QString();
  // Matches the work number against F_ID but returns F_ARCHIVESID, so the result is not the number
  // that was typed.
  return RowText(workers, QStringLiteral("F_ID"), Variant(t), QStringLiteral("F_ARCHIVESID"));
}

bool IsHandBrandHandedOut(TClientDataSet* tags, const QString& id, bool activationInUse) {
  // Where activation is not in use, each tag counts as handed out. Where it is, an unknown tag
  // gives empty text and so counts as not handed out.
  if (!activationInUse) return true;
  return RowText(tags, QStringLiteral("F_ID"), Variant(id), QStringLiteral("F_ACTIVATED")) == u"1";
}

// A closed table, a missing row and a null field all give an empty string, so comparisons with "1"
// treat them as "no".
QString RowText(TClientDataSet* ds, const QString& keyField, const Variant& key, const QString& field) {
  if (!Usable(ds)) return QString();
  const Variant v = LookupValue(ds, keyField, key, field);
  return v.isEmptyOrNull() ? QString() : v.toString();
}

Variant FindOpenBills(const QString& shop, const QString& id, TReceivePriorType kind) {
  // The enum's numeric value is sent to the server, so renumbering TReceivePriorType would change
  // what is searched for.
  return TReceiveRuleClient().GetNotCheckOutByPriorType(shop, id, int(kind));
}

bool HasOpenBill(const QString& shop, const QString& id, TReceivePriorType kind) {
  return TReceiveRuleClient().CheckNotCheckOutByPriorType(shop, id, int(kind));
}

void ApplyReceptionCaptions(TClientDataSet* ds, const QStringList& shown) {
  if (ds == nullptr || !ds->Active()) return;
  static const struct {
    const char* field;
    const char16_t* caption;
  } captions[] = {
      {"F_FLAG", u"选择"},          {"F_ID", u"单号"},           {"F_DATETIME", u"接待时间"},   {"F_AMOUNT", u"人数"},
      {"F_ROOMSHOWID", u"房间"},    {"F_HANDBRANDSHOWID", u"手牌"}, {"F_JOINID", u"团体号"},     {"F_MALEAMOUNT", u"男宾数"},
      {"F_FEMALEAMOUNT", u"女宾数"}, {"F_REMARK", u"备注"},         {"F_MEMORANDUM", u"备忘"},     {"F_CLIENTID", u"会员卡号"},
      {"F_USERID", u"操作员"},       {"F_CHECKOUTID", u"结帐单号"}, {"F_PRIORCHECKOUTID", u"预结账"}, {"F_EARNEST", u"定金"},
      {"F_DESTINEID", u"预定单号"},  {"F_SINGELHANDID", u"手工单号"}, {"F_IsContinuous", u"是否续单"},
      {"F_ContinuousId", u"续单编号"}, {"F_IsChangedTheOrder", u"是否改单"}, {"f_turnamount", u"转单次数"},
      {"F_RECEIVEID", u"接待单号"},  {"F_GOODSNAME", u"消费项目"},  {"F_PRICE", u"现价"},         {"F_GATHERINGSUM", u"金额"},
      {"F_ISPRESENT", u"赠"},        {"F_WORKERDEDUCT", u"职员"},   {"F_RoomID", u"房间"},         {"F_HandBrandID", u"手牌"},
      {"F_STARTDATETIME", u"开始时间"}, {"F_ENDDATETIME", u"完成时间"}, {"F_PAYMENTTYPE", u"支付方式"},
      {"F_GATHERING", u"金额"},      {"F_TYPE", u"类型"},           {"F_WORKER", u"挂单人"},       {"F_REASON", u"原因"},
      {"F_ISCANCELED", u"取消"},     {"F_CANCELID", u"取消单号"},   {"F_OVERTIME", u"超时时间"},   {"F_MINUTE", u"还差分钟数"},
      {"F_SHOPID", u"店号"},         {"F_RecieveLockingState", u"锁定状态"}, {"F_RecieveLockingTime", u"锁定时间"},
  };
  for (int i = 0; i < ds->FieldCount(); ++i) {
    TField* f = ds->Fields(i);
    // Names are compared without regard to case, because datasets spell them differently. Fields
    // not in the table keep their label.
    for (const auto& c : captions)
      if (f->FieldName().compare(QString::fromLatin1(c.field), Qt::CaseInsensitive) == 0)
        f->SetDisplayLabel(QString::fromUtf16(c.caption));
    // An empty list leaves visibility alone; a non-empty one hides each field it does not name.
    // With {"F_ID"}, a field "f_id" stays visible and F_REMARK is hidden.
    if (!shown.isEmpty()) {
      bool visible = false;
      for (const QString& s : shown) visible = visible || f->FieldName().compare(s, Qt::CaseInsensitive) == 0;
      f->Visible = visible;
    }
  }
}

bool ReadCardHolder(const QString& cardID, TClientDataSet* holder) {
  // Closed first, so a failed read cannot leave the previous card's holder behind.
  holder->Close();
  if (cardID.trimmed().isEmpty()) return false;
  // Starts as an error, so success has to be reported by the call setting it to 0.
  int errors = 1;
  const Variant row = TExpenseCardRuleClient().GetClientByCardId(cardID.trimmed(), errors);
  if (errors != 0 || row.isEmptyOrNull()) return false;
  holder->SetData(row);
  return holder->RecordCount() > 0;
}

bool IsSpecialCardType(const QString& cardTypeID) {
  // An unknown card type or an unloaded table counts as not special.
  return RowText(CdsDSSM->cdsVCardType(), QStringLiteral("F_ID"), Variant(cardTypeID), QStringLiteral("F_IsSpecialCard")) == u"1";
}

// A card refuses when its holder can be read and its type is not special. An empty card id, a
// failed call or a card without a holder does not refuse.
bool CardRefusesTransfer(const QString& cardID) {
  TClientDataSet holder;
  if (!ReadCardHolder(cardID, &holder)) return false;
  return !IsSpecialCardType(holder.FieldByName(QStringLiteral("F_CARDTYPEID"))->AsString());
}
