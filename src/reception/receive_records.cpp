#include "reception/receive_records.h"

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "serverlink/dssm_fields.h"

namespace {

bool Usable(TClientDataSet* ds) { return ds != nullptr && ds->Active(); }

// The F_ID of the first row whose field holds text (and whose F_SHOPID is
// shop, when shop is given); the cursor and filter are kept.
QString IDBy(TClientDataSet* ds, const QString& field, const QString& text, const QString& shop = QString()) {
  if (!Usable(ds) || ds->FindField(field) == nullptr || text.isEmpty()) return QString();
  TClientDataSet view;
  view.CloneCursor(ds, true);
  view.SetFiltered(false);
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

bool IsPlaceholderWorker(const QString& id) { return id == u"男" || id == u"女" || id == u"随意"; }

QString QuotedIDList(const QStringList& ids) {
  QStringList parts;
  for (const QString& id : ids) parts << QuotedFilterText(id);
  return parts.join(u',');
}

QString FindRoomID(TClientDataSet* rooms, const QString& shop, const QString& text) {
  const QString t = text.trimmed();
  const QString byShow = IDBy(rooms, QStringLiteral("F_SHOWID"), t, shop);
  return byShow.isEmpty() ? IDBy(rooms, QStringLiteral("F_ID"), t) : byShow;
}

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
  return RowText(workers, QStringLiteral("F_ID"), Variant(t), QStringLiteral("F_ARCHIVESID"));
}

bool IsHandBrandHandedOut(TClientDataSet* tags, const QString& id, bool activationInUse) {
  if (!activationInUse) return true;
  return RowText(tags, QStringLiteral("F_ID"), Variant(id), QStringLiteral("F_ACTIVATED")) == u"1";
}

QString RowText(TClientDataSet* ds, const QString& keyField, const Variant& key, const QString& field) {
  if (!Usable(ds)) return QString();
  const Variant v = LookupValue(ds, keyField, key, field);
  return v.isEmptyOrNull() ? QString() : v.toString();
}

Variant FindOpenBills(const QString& shop, const QString& id, TReceivePriorType kind) {
  return TReceiveRuleClient(nullptr).GetNotCheckOutByPriorType(shop, id, int(kind));
}

bool HasOpenBill(const QString& shop, const QString& id, TReceivePriorType kind) {
  return TReceiveRuleClient(nullptr).CheckNotCheckOutByPriorType(shop, id, int(kind));
}
