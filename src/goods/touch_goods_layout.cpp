/*
 * Keeps the shop's touch categories and their goods in two client datasets that are edited in
 * memory and sent to the server together. Load fills both sets, the add, rename, move and delete
 * methods change rows locally, and Save passes on the collected deltas and loads again. Order
 * lives in F_INDEX: Ordered turns it into a list of ids, and SetIndex and Renumber write positions
 * back. Lookups by F_ID move the datasets' own cursors, while the list methods walk clones.
 */
#include "goods/touch_goods_layout.h"

#include <algorithm>

#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "proxies/frontdesk/glance_desk_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"

namespace {

QString TextOf(TClientDataSet* ds, const char* f) { return ds->FieldByName(QString::fromLatin1(f))->AsString(); }

// The rows whose field holds the key, in F_INDEX order: (index, id).
QStringList Ordered(TClientDataSet* rows, const char* keyField, const QString& key) {
  // Walking a clone leaves the caller's current row where it is. The result is a snapshot of ids,
  // so callers can edit or delete rows while looping over it.
  std::vector<std::pair<int, QString>> found;
  TClientDataSet view;
  view.CloneCursor(rows);
  for (view.First(); !view.Eof(); view.Next())
    if (TextOf(&view, keyField) == key)
      found.emplace_back(view.FieldByName(QStringLiteral("F_INDEX"))->AsInteger(), TextOf(&view, "F_ID"));
  // Rows that share an index keep the order in which the walk met them.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QStringList ids;
  for (const auto& f : found) ids << f.second;
  return ids;
}

// An unknown id is ignored. An index that already fits is not written, so renumbering adds no
// change for rows that keep their place and Save has less to send.
void SetIndex(TClientDataSet* rows, const QString& id, int index) {
  if (!rows->Locate(QStringLiteral("F_ID"), Variant(id))) return;
  if (rows->FieldByName(QStringLiteral("F_INDEX"))->AsInteger() == index) return;
  rows->Edit();
  rows->FieldByName(QStringLiteral("F_INDEX"))->SetAsInteger(index);
  rows->Post();
}

}  // namespace

struct TTouchGoodsLayout::TData {
  TClientDataSet categories, members;
};

TTouchGoodsLayout::TTouchGoodsLayout() : d(std::make_unique<TData>()) {}
TTouchGoodsLayout::~TTouchGoodsLayout() = default;
TClientDataSet* TTouchGoodsLayout::Categories() const { return &d->categories; }
TClientDataSet* TTouchGoodsLayout::Members() const { return &d->members; }

// Replaces both sets, so edits that were not saved are lost.
void TTouchGoodsLayout::Load() {
  TGlanceDeskRuleClient desk;
  d->categories.SetData(desk.GetGoodsCategoryDataByShopID(CurrentShopID));
  d->members.SetData(desk.GetGoodsDetailDataByShopID(CurrentShopID));
}

QStringList TTouchGoodsLayout::CategoryIDs(const QString& aType) const { return Ordered(&d->categories, "F_TYPEID", aType); }
QStringList TTouchGoodsLayout::MemberIDs(const QString& aCategory) const {
  return Ordered(&d->members, "F_CATEGORYID", aCategory);
}

// Goes through the categories of all types; goods placed in two categories appear twice.
QStringList TTouchGoodsLayout::PlacedGoods() const {
  QStringList ids;
  TClientDataSet view;
  view.CloneCursor(&d->members);
  for (view.First(); !view.Eof(); view.Next()) ids << TextOf(&view, "F_GOODSID");
  return ids;
}

bool TTouchGoodsLayout::AddCategory(const QString& aType, const QString& aName) {
  TClientDataSet* c = &d->categories;
  // The new index is the highest one plus 1, not the row count: indexes 0, 1 and 4 give 5, and an
  // empty type gives 0.
  int next = 0;
  for (const QString& id : CategoryIDs(aType)) {
    c->Locate(QStringLiteral("F_ID"), Variant(id));
    // The comparison is exact, case and blanks included. The refusal comes before Append, so no
    // half-made row is left.
    if (TextOf(c, "F_CATEGORYNAME") == aName) return false;
    next = std::max(next, c->FieldByName(QStringLiteral("F_INDEX"))->AsInteger() + 1);
  }
  c->Append();
  c->FieldByName(QStringLiteral("F_ID"))->SetAsString(TAutoIDRuleClient().GetNewStringIDByShop(155, CurrentShopID));
  c->FieldByName(QStringLiteral("F_TYPEID"))->SetAsString(aType);
  c->FieldByName(QStringLiteral("F_CATEGORYNAME"))->SetAsString(aName);
  c->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  c->FieldByName(QStringLiteral("F_INDEX"))->SetAsInteger(next);
  c->FieldByName(QStringLiteral("F_ADDDATETIME"))->SetAsVariant(Variant(TDateTime::Now()));
  c->Post();
  return true;
}

void TTouchGoodsLayout::RenameCategory(const QString& aID, const QString& aName) {
  TClientDataSet* c = &d->categories;
  if (!c->Locate(QStringLiteral("F_ID"), Variant(aID)) || TextOf(c, "F_CATEGORYNAME") == aName) return;
  c->Edit();
  c->FieldByName(QStringLiteral("F_CATEGORYNAME"))->SetAsString(aName);
  c->Post();
}

// Closes gaps by writing each row's position as its index: 0, 2, 3 becomes 0, 1, 2.
void TTouchGoodsLayout::Renumber(TClientDataSet* aRows, const QString& aKeyField, const QString& aKey) {
  const QStringList ids = Ordered(aRows, aKeyField.toLatin1().constData(), aKey);
  for (int i = 0; i < ids.size(); ++i) SetIndex(aRows, ids[i], i);
}

void TTouchGoodsLayout::DeleteCategory(const QString& aID) {
  TClientDataSet* c = &d->categories;
  if (!c->Locate(QStringLiteral("F_ID"), Variant(aID))) return;
  // The type is read while the row still exists; Renumber needs it after the deletion.
  const QString type = TextOf(c, "F_TYPEID");
  for (const QString& m : MemberIDs(aID))
    if (d->members.Locate(QStringLiteral("F_ID"), Variant(m))) d->members.Delete();
  c->Locate(QStringLiteral("F_ID"), Variant(aID));
  c->Delete();
  Renumber(c, QStringLiteral("F_TYPEID"), type);
}

void TTouchGoodsLayout::AddGoods(const QString& aCategory, const std::vector<std::pair<QString, QString>>& aGoods) {
  TClientDataSet* m = &d->members;
  for (const auto& [id, name] : aGoods) {
    // Read again for each pair, so goods given twice in aGoods are added once and every new row
    // gets the next index.
    const QStringList members = MemberIDs(aCategory);
    bool there = false;
    int next = 0;
    for (const QString& mid : members) {
      m->Locate(QStringLiteral("F_ID"), Variant(mid));
      // Only this category is searched; the same goods may also stand in another one. The id is
      // trimmed here as it is when stored, so blanks around it make no second row.
      there = there || TextOf(m, "F_GOODSID") == id.trimmed();
      next = std::max(next, m->FieldByName(QStringLiteral("F_INDEX"))->AsInteger() + 1);
    }
    if (there) continue;
    m->Append();
    m->FieldByName(QStringLiteral("F_ID"))->SetAsString(TAutoIDRuleClient().GetNewStringIDByShop(156, CurrentShopID));
    m->FieldByName(QStringLiteral("F_CATEGORYID"))->SetAsString(aCategory);
    m->FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(id.trimmed());
    // The row keeps its own copy of the name, cut to 30 characters.
    m->FieldByName(QStringLiteral("F_GOODSNAME"))->SetAsString(name.trimmed().left(30));
    m->FieldByName(QStringLiteral("F_INDEX"))->SetAsInteger(next);
    m->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
    m->FieldByName(QStringLiteral("F_ADDDATETIME"))->SetAsVariant(Variant(TDateTime::Now()));
    m->Post();
  }
}

void TTouchGoodsLayout::RemoveMember(const QString& aID) {
  TClientDataSet* m = &d->members;
  if (!m->Locate(QStringLiteral("F_ID"), Variant(aID))) return;
  // Taken before Delete, after which the cursor no longer stands on this row.
  const QString category = TextOf(m, "F_CATEGORYID");
  m->Delete();
  Renumber(m, QStringLiteral("F_CATEGORYID"), category);
}

bool TTouchGoodsLayout::MoveMember(const QString& aID, bool aUp) {
  TClientDataSet* m = &d->members;
  if (!m->Locate(QStringLiteral("F_ID"), Variant(aID))) return false;
  const QStringList ids = MemberIDs(TextOf(m, "F_CATEGORYID"));
  const int at = int(ids.indexOf(aID));
  const int other = aUp ? at - 1 : at + 1;
  if (ids.size() < 2 || other < 0 || other >= ids.size()) return false;
  // The two rows swap positions: moving position 2 up gives the neighbour 2 and this row 1. The
  // moved row is written last, so the cursor ends on it.
  SetIndex(m, ids[other], at);
  SetIndex(m, aID, other);
  return true;
}

bool TTouchGoodsLayout::Save(QString& oMessage) {
  oMessage.clear();
  TClientDataSet* c = &d->categories;
  TClientDataSet* m = &d->members;
  // A set without changes goes as an empty Variant instead of a delta. After a refusal the edits
  // stay pending and can be saved again; after success the reload starts both sets without
  // changes.
  const bool ok = TGlanceDeskRuleClient().SaveGoodsData(c->ChangeCount() > 0 ? c->Delta() : Variant(),
                                                        m->ChangeCount() > 0 ? m->Delta() : Variant(), oMessage);
  if (ok) Load();
  return ok;
}
