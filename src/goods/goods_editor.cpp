/*
 * Loads one goods item with its units, deductions, times and shop rows into client data sets, lets
 * the caller edit them, and sends the changes back as one batch. SetShowType loads the
 * touch-console categories and should precede SetID, which opens the item or starts a new one.
 * Save validates, SaveGoods collects the deltas of the changed sets with a log row and restores a
 * snapshot on failure, then SaveK5 stores the category link in a separate call. Rows added before
 * a save carry temporary negative keys. Change logs are merged once the server accepts, which
 * makes the saved values the new old values.
 */
#include "goods/goods_editor.h"

#include <utility>

#include "foundation/app_info.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/get_save_all_rule.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "goods/goods_texts.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "proxies/frontdesk/glance_desk_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/duct_model_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/goods_type1_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

namespace {

using S = QString;

// Missing field, null and empty text all come back as an empty string, so callers can test one
// thing. Code that must tell null from empty has to look at the field itself.
QString Text(TClientDataSet* ds, const char* f) {
  const TField* x = ds->FindField(QString::fromLatin1(f));
  return x && !x->IsNull() ? x->AsString() : QString();
}
// Unlike Text, this needs the field to exist, and the row must already be in edit or insert state.
void Set(TClientDataSet* ds, const char* f, const Variant& v) { ds->FieldByName(QString::fromLatin1(f))->SetAsVariant(v); }
bool Editing(TClientDataSet* ds) { return ds->State() == dsEdit || ds->State() == dsInsert; }
void EditRow(TClientDataSet* ds) {
  if (!Editing(ds)) ds->Edit();
}
// Does nothing on a browsing set, so it can be called before an append or a save without knowing
// whether the user left a row open.
void PostRow(TClientDataSet* ds) {
  if (Editing(ds)) ds->Post();
}
// An inactive set counts as unchanged, which lets optional sets be passed without a test.
bool Changed(TClientDataSet* ds) { return ds->Active() && ds->ChangeCount() > 0; }

// The grid's current row dropped when one of the fields is empty.
void DropIncomplete(TClientDataSet* ds, std::initializer_list<const char*> fields) {
  if (!ds->Active()) return;
  // A row still being inserted is cancelled and so never reaches the change log. A row already
  // posted has to be deleted instead. A zero counts as filled in, because its text is not empty.
  if (ds->State() == dsInsert) {
    for (const char* f : fields)
      if (ds->FieldByName(QString::fromLatin1(f))->IsNull() || Text(ds, f).isEmpty()) {
        ds->Cancel();
        return;
      }
    ds->Post();
    return;
  }
  PostRow(ds);
  if (ds->IsEmpty()) return;
  for (const char* f : fields)
    if (Text(ds, f).isEmpty()) {
      ds->Delete();
      return;
    }
}

// Field names and the captions under which ChangeLogText reports them, in the order they appear in
// the log. A field the deductions do not have is skipped there.
const char* const DeductFields[][2] = {{"F_AUTOID", "序号"},          {"F_HEADSHIPID", "职务"},
                                       {"F_MONEYFACTOR", "比例(%)"},   {"F_DEDUCT", "提成"},
                                       {"F_DEDUCTTYPE", "提成类型"},    {"F_NAMEDEDUCT", "指定提成"},
                                       {"F_NAMEDEDUCTTYPE", "指定提成类型"}, {"F_ADDDEDUCT", "加钟提成"},
                                       {"F_ADDDEDUCTTYPE", "加钟提成类型"}, {"F_GOODSID", "产品编号"},
                                       {"F_SelDeduct", "选钟"},         {"F_SelDeductType", "类型"}};

QString ValueText(const Variant& v) { return v.isEmptyOrNull() ? QString() : v.toString(); }

}  // namespace

// The sets live behind a pointer, and the accessors hand out addresses into this struct. Those
// pointers stay valid as long as the editor does, while SetID replaces the rows they show.
struct TGoodsEditor::TData {
  TClientDataSet goods, units, deducts, times, shops, log, categories, members;
};

TGoodsEditor::TGoodsEditor() : d(std::make_unique<TData>()) {
  // The log is never fetched, so its columns are declared here and the set is opened empty.
  // OpenRows can then clear it on the first call.
  TClientDataSet& log = d->log;
  log.AddField(S("F_ID"), ftString, 40);
  log.AddField(S("F_TABLENAME"), ftString, 50);
  log.AddField(S("F_KEYID"), ftString, 50);
  log.AddField(S("F_OPERATION"), ftString, 150);
  log.AddField(S("F_DATETIME"), ftDateTime);
  log.AddField(S("F_USERNAME"), ftString, 20);
  log.AddField(S("F_TRANSMITGROUP"), ftString, 20);
  log.AddField(S("F_SHOPID"), ftString, 10);
  log.AddField(S("F_REMARK"), ftMemo);
  log.CreateDataSet();
}

TGoodsEditor::~TGoodsEditor() = default;

TClientDataSet* TGoodsEditor::Goods() const { return &d->goods; }
TClientDataSet* TGoodsEditor::Units() const { return &d->units; }
TClientDataSet* TGoodsEditor::Deducts() const { return &d->deducts; }
TClientDataSet* TGoodsEditor::Times() const { return &d->times; }
TClientDataSet* TGoodsEditor::ShopGoods() const { return &d->shops; }
TClientDataSet* TGoodsEditor::UpdateLog() const { return &d->log; }
TClientDataSet* TGoodsEditor::Categories() const { return &d->categories; }
TClientDataSet* TGoodsEditor::Members() const { return &d->members; }

// OpenRows searches these two sets for the item's category, and NewRecord looks at the kind, so a
// later call would leave both working with old values. Fetching again also discards category
// changes that were not saved.
void TGoodsEditor::SetShowType(const QString& aKind) {
  FShowType = aKind;
  TGlanceDeskRuleClient desk;
  d->categories.SetData(desk.GetGoodsCategoryDataByShopID(CurrentShopID));
  d->members.SetData(desk.GetGoodsDetailDataByShopID(CurrentShopID));
}

QString TGoodsEditor::TakeIntoShopQuestion(const QString& aShowID, const QString& aName) {
  const QString br = QStringLiteral("\n\r\n\r");
  return QStringLiteral(u"当前将要编辑项目：") + br + QStringLiteral("      [") + aShowID + u':' + aName + u']' + br +
         QStringLiteral(u"不属于本店,需要把项目转为本店可以使用吗?");
}

void TGoodsEditor::OpenRows(const QString& aID) {
  // Temporary keys start again for each item: the first new row gets -10000, the next -9999. They
  // keep unsaved rows distinct until SaveGoods has AssignAutoIDs number them.
  FDeductKey = -10000;
  FTimeKey = -10000;
  TGoodsRuleClient rule;
  d->goods.SetData(rule.GetByID(aID));
  d->units.SetData(rule.GetUnitByGoodsID(aID));
  d->deducts.SetData(rule.GetGoodsDeductDetailByGoodsID(aID));
  d->times.SetData(rule.GetGoodsTimeByGoodsID(aID));
  d->shops.SetData(rule.GetShopGoodsByGoodsID(aID));
  d->log.EmptyDataSet();
  // Emptying alone would leave the removal in the change log; merging makes the set count as
  // unchanged.
  d->log.MergeChangeLog();
  // The touch-console category holding the item.
  K5Type.clear();
  K5Category.clear();
  if (!aID.isEmpty() && d->members.Active()) {
    // Two steps lead to the category: the member row gives its id, then the category row gives
    // type and name. If either is absent, both K5 fields stay empty, which means no category is
    // chosen.
    const Variant cat = d->members.Lookup(S("F_GOODSID"), Variant(aID), S("F_CATEGORYID"));
    if (!cat.isEmptyOrNull() && d->categories.Active() && d->categories.Locate(S("F_ID"), cat)) {
      K5Type = Text(&d->categories, "F_TYPEID");
      K5Category = Text(&d->categories, "F_CATEGORYNAME");
    }
  }
}

void TGoodsEditor::SetID(const QString& aID, const std::function<bool(const QString&)>& aTakeIntoShop) {
  FID = aID;
  OpenRows(aID);
  if (IsNew()) {
    NewRecord();
    return;
  }
  // The unit at load time is remembered because the user may change F_UNITID. SaveGoods needs the
  // old value to tell the main unit's row from the second unit's row.
  FPreviousUnit = Text(&d->goods, "F_UNITID");
  Barcode = d->units.Locate(S("F_UNITID"), Variant(FPreviousUnit)) ? Text(&d->units, "F_BARCODE") : QString();
  // The question is asked only when the item has no row for the current shop, a shop is set and a
  // callback was given. The new row stays in the client data set until Save sends it.
  if (!d->shops.Locate(S("F_SHOPID"), Variant(CurrentShopID)) && !CurrentShopID.isEmpty() && aTakeIntoShop &&
      aTakeIntoShop(TakeIntoShopQuestion(Text(&d->goods, "F_ShowID"), Text(&d->goods, "F_NAME")))) {
    d->shops.Append();
    Set(&d->shops, "F_ID", TAutoIDRuleClient().GetNewStringIDByShop(139, CurrentShopID));
    Set(&d->shops, "F_SHOPID", CurrentShopID);
    Set(&d->shops, "F_GOODSID", FID);
    d->shops.Post();
  }
  // A missing creation time is filled in on opening, so such an item counts as changed even if the
  // user edits nothing.
  if (d->goods.FieldByName(S("F_CREATTIME"))->IsNull()) {
    d->goods.Edit();
    Set(&d->goods, "F_CREATTIME", Variant(TDateTime::Now()));
    Set(&d->goods, "F_CREATEUSERID", LoginUserName);
    d->goods.Post();
  }
}

void TGoodsEditor::NewRecord() {
  FPreviousUnit.clear();
  Barcode.clear();
  TClientDataSet* g = &d->goods;
  g->Append();
  // Despite the name, five of these start at 1: F_AVAILABLE, F_ISOVERTIME, F_HUMANAMOUNT,
  // F_FALLTIME and F_ISHASTENCLOCK.
  const std::pair<const char*, int> zeros[] = {
      {"F_PRICE", 0},      {"F_VIPPRICE", 0},     {"F_COST", 0},          {"F_CANREBATE", 0},       {"F_SAFEAMOUNT", 0},
      {"F_AVAILABLE", 1},  {"F_ISSHOW", 0},       {"F_ISSMALL", 0},       {"F_ISOVERTIME", 1},      {"F_HUMANAMOUNT", 1},
      {"F_FALLTIME", 1},   {"F_HEADSHIPTRAIT", 0}, {"F_ISINPUTDEDUCT", 0}, {"F_STARTTIMES", 0},      {"F_STARTTIMESPRICE", 0},
      {"F_TIMINGTYPE", 0}, {"F_TIMES", 0},        {"F_TIMESPRICE", 0},    {"F_TIMEKEEPING", 0},     {"F_ISCLEANWATER", 0},
      {"F_ISEXTERNALSOUND", 0}, {"F_ISHASTENCLOCK", 1}};
  for (const auto& z : zeros) Set(g, z.first, Variant(z.second));
  Set(g, "F_COSTTYPE", QStringLiteral(u"元"));
  Set(g, "F_CREATTIME", Variant(TDateTime::Now()));
  Set(g, "F_CREATEUSERID", LoginUserName);
  // Save stores type, subtype and shop of the last new item here, so entering several similar
  // items in a row starts from the same values.
  if (!PresetType.isEmpty()) Set(g, "F_GOODSTYPEID", PresetType);
  if (!PresetType1.isEmpty()) Set(g, "F_GOODSTYPE1ID", PresetType1);
  if (!PresetShop.isEmpty()) Set(g, "F_SHOPID", PresetShop);
  // The first unit of the shared list becomes the default. Reading it moves the cursor of that
  // shared set; without a list the unit stays empty.
  TClientDataSet* units = BaseDSSM ? BaseDSSM->cdsT_UNIT : nullptr;
  if (units && units->Active() && !units->IsEmpty()) {
    units->First();
    Set(g, "F_UNITID", Text(units, "F_ID"));
  }
  g->Post();
  // Default deduction rows are for the service kind alone. They come from the first template that
  // GetByDefine(1) returns, and with no such template the item starts without deductions.
  if (FShowType != Goods::ServiceKind) return;
  TDuctModelRuleClient models;
  TClientDataSet defaults;
  defaults.SetData(models.GetByDefine(1));
  if (defaults.IsEmpty()) return;
  defaults.First();
  TClientDataSet rows;
  rows.SetData(models.GetDetialByAutoID(defaults.FieldByName(S("f_autoid"))->AsInteger()));
  for (rows.First(); !rows.Eof(); rows.Next()) {
    AppendDeduct();
    // The template overwrites the defaults set by AppendDeduct, including the three F_ADD… and
    // F_NAMEDEDUCT… style pairs it holds, so DeductChanged is not needed here as it is in
    // ApplyTemplate.
    for (const char* f : {"F_HEADSHIPID", "F_MONEYFACTOR", "F_DEDUCT", "F_DEDUCTTYPE", "F_NAMEDEDUCT", "F_NAMEDEDUCTTYPE",
                          "F_ADDDEDUCT", "F_ADDDEDUCTTYPE"})
      Set(&d->deducts, f, rows.FieldByName(QString::fromLatin1(f))->AsVariant());
    d->deducts.Post();
  }
}

void TGoodsEditor::NameChanged() {
  EditRow(&d->goods);
  // Recomputed from the whole name each time, replacing what was there, and cut to 100 characters.
  Set(&d->goods, "F_NAMEABC", TWexoSystem::MakeSpellCode(Text(&d->goods, "F_NAME"), 4, 100).left(100));
}

// A member price of 0 counts as not filled in. With a price of 88 and a member price of 0 the
// latter becomes 88; a member price of 70 is left alone.
void TGoodsEditor::PriceLeft() {
  if (d->goods.FieldByName(S("F_VIPPRICE"))->AsCurrency() != Currency(0)) return;
  EditRow(&d->goods);
  Set(&d->goods, "F_VIPPRICE", Variant(d->goods.FieldByName(S("F_PRICE"))->AsCurrency()));
}

// Carries a deduction over to the added-time fields. A deduct of 30 with an added-time amount of 0
// sets that to 30 with the same type; an amount already entered is kept. A change of type is
// always copied. The row must be open for editing, because nothing here opens it.
void TGoodsEditor::DeductChanged(const QString& aField) {
  TClientDataSet* r = &d->deducts;
  if (aField.compare(S("F_DEDUCT"), Qt::CaseInsensitive) == 0) {
    if (r->FieldByName(S("F_DEDUCT"))->AsCurrency() > Currency(0) &&
        r->FieldByName(S("F_ADDDEDUCT"))->AsCurrency() == Currency(0)) {
      Set(r, "F_ADDDEDUCT", r->FieldByName(S("F_DEDUCT"))->AsVariant());
      Set(r, "F_ADDDEDUCTTYPE", r->FieldByName(S("F_DEDUCTTYPE"))->AsVariant());
    }
  } else if (aField.compare(S("F_DEDUCTTYPE"), Qt::CaseInsensitive) == 0) {
    Set(r, "F_ADDDEDUCTTYPE", r->FieldByName(S("F_DEDUCTTYPE"))->AsVariant());
  }
}

// Leaves the new row in insert state so that the caller can fill in more fields and post it. The
// row left open before is posted first.
void TGoodsEditor::AppendDeduct() {
  TClientDataSet* r = &d->deducts;
  PostRow(r);
  r->Append();
  Set(r, "F_AUTOID", Variant(FDeductKey++));
  // SaveGoods overwrites this text with the real id in each inserted row, since a new item has no
  // id yet.
  Set(r, "F_GOODSID", S("goodsid"));
  Set(r, "F_MONEYFACTOR", Variant(100));
  for (const char* f : {"F_DEDUCT", "F_NAMEDEDUCT", "F_ADDDEDUCT", "F_SelDeduct"}) Set(r, f, Variant(0));
  for (const char* f : {"F_DEDUCTTYPE", "F_NAMEDEDUCTTYPE", "F_ADDDEDUCTTYPE", "F_SelDeductType"}) Set(r, f, QStringLiteral(u"元"));
}

// The default period runs from midnight to 23:59:59, so an untouched row covers the whole day.
// Like AppendDeduct, it leaves the row open.
void TGoodsEditor::AppendTime() {
  TClientDataSet* r = &d->times;
  PostRow(r);
  r->Append();
  Set(r, "F_AUTOID", Variant(FTimeKey++));
  Set(r, "F_GOODSID", FID.isEmpty() ? S("goodsid") : FID);
  Set(r, "F_STARPERIODTTIME", Variant(TDateTime(0.0)));
  Set(r, "F_ENDPERIODTIME", Variant(TDateTime::EncodeTime(23, 59, 59, 0)));
  Set(r, "F_STARTTIMES", Variant(0));
  for (const char* f : {"F_STARTTIMESPRICE", "F_CLIENTSTARTTIMESPRICE", "F_TIMESPRICE"}) Set(r, f, Variant(0));
}

bool TGoodsEditor::ApplyTemplate(int aTemplateID, const std::function<bool()>& aConfirmClear) {
  TClientDataSet rows;
  rows.SetData(TDuctModelRuleClient().GetDetialByAutoID(aTemplateID));
  // Checked before anything is cleared, so an empty template leaves the existing deductions as
  // they are.
  if (rows.IsEmpty()) return false;
  TClientDataSet* r = &d->deducts;
  PostRow(r);
  if (!r->IsEmpty()) {
    // Existing rows are replaced, not added to. Refusal returns false with the rows intact;
    // without a callback they are cleared unasked.
    if (aConfirmClear && !aConfirmClear()) return false;
    r->First();
    while (!r->IsEmpty()) r->Delete();
  }
  for (rows.First(); !rows.Eof(); rows.Next()) {
    AppendDeduct();
    for (const char* f : {"F_HEADSHIPID", "F_MONEYFACTOR", "F_DEDUCT", "F_DEDUCTTYPE", "F_NAMEDEDUCT", "F_NAMEDEDUCTTYPE"})
      Set(r, f, rows.FieldByName(QString::fromLatin1(f))->AsVariant());
    // The template's added-time values are not copied but derived. AppendDeduct left the amount at
    // 0, so a deduct of 50 gives an added-time amount of 50 with the same type, while a deduct of
    // 0 passes on the type alone.
    DeductChanged(S("F_DEDUCTTYPE"));
    DeductChanged(S("F_DEDUCT"));
    r->Post();
  }
  return true;
}

QStringList TGoodsEditor::K5CategoryNames(const QString& aType) const {
  QStringList names;
  if (!d->categories.Active()) return names;
  TClientDataSet view;
  // A cloned cursor shares the rows but has its own position and sort order, so the caller's place
  // in the categories is not disturbed.
  view.CloneCursor(&d->categories);
  view.SetIndexFieldNames(S("F_INDEX"));
  for (view.First(); !view.Eof(); view.Next())
    if (Text(&view, "F_TYPEID") == aType) names << Text(&view, "F_CATEGORYNAME");
  return names;
}

// Returns the reason when the name is taken. An empty string means the category was added, but
// also that nothing was done because the type or name was empty or the categories are not loaded.
QString TGoodsEditor::AddK5Category(const QString& aType, const QString& aName) {
  if (aType.isEmpty() || aName.isEmpty() || !d->categories.Active()) return QString();
  TClientDataSet* c = &d->categories;
  // Names are unique over all three types here.
  for (c->First(); !c->Eof(); c->Next())
    if (Text(c, "F_CATEGORYNAME") == aName) {
      const int t = Text(c, "F_TYPEID").toInt();
      // The bounds test guards the index into the three type names; a type id outside 0 to 2 is
      // shown as it is stored.
      return QStringLiteral(u"小类名已经存在了,在大类[") + (t >= 0 && t < 3 ? GoodsK5TypeNames[t] : Text(c, "F_TYPEID")) +
             QStringLiteral(u"]中.");
    }
  // Positions count from 0 within a type, so with three categories present the new one gets index
  // 3, the end of the list.
  const int count = K5CategoryNames(aType).size();
  c->Append();
  Set(c, "F_ID", TAutoIDRuleClient().GetNewStringIDByShop(155, CurrentShopID));
  Set(c, "F_TYPEID", aType);
  Set(c, "F_CATEGORYNAME", aName);
  Set(c, "F_INDEX", Variant(count));
  Set(c, "F_SHOPID", CurrentShopID);
  Set(c, "F_ADDDATETIME", Variant(TDateTime::Now()));
  c->Post();
  // The new category becomes the item's choice at once. It reaches the server when SaveK5 sends
  // the change log.
  K5Type = aType;
  K5Category = aName;
  return QString();
}

QString TGoodsEditor::HeadShipName(const QString& aID) const {
  // An explicitly set list goes before the shared one. With no list, an empty id or an unknown id
  // the result is an empty name.
  TClientDataSet* h = FHeadShips ? FHeadShips : (BaseDSSM ? BaseDSSM->cdsT_HEADSHIP : nullptr);
  if (!h || !h->Active() || aID.isEmpty()) return QString();
  return ValueText(h->Lookup(S("F_ID"), Variant(aID), S("F_NAME")));
}

// Compares each field's old value with its present one, so it must run before the change logs are
// merged. A price going from 80 to 88 is written as caption, 80->88; unchanged fields are left
// out.
QString TGoodsEditor::ChangeLogText() const {
  TClientDataSet* g = &d->goods;
  QString s = QStringLiteral(u"项目编号:") + Text(g, "F_ShowID") + QStringLiteral(u" 项目名:") + Text(g, "F_NAME") + u' ';
  try {
    for (const auto& [field, caption] : {std::pair{"F_PRICE", u"单价:"}, std::pair{"F_VIPPRICE", u"会员价:"}}) {
      const TField* f = g->FieldByName(QString::fromLatin1(field));
      // An inserted record has no earlier value, so its old side is blank.
      const QString old = g->UpdateStatus() == usInserted ? QString() : ValueText(f->OldValue());
      const QString now = ValueText(f->AsVariant());
      if (old != now) s += QString::fromUtf16(caption) + old + QStringLiteral("->") + now + u' ';
    }
    TClientDataSet* r = &d->deducts;
    if (Changed(r)) {
      s += QStringLiteral(u"提成删除:") + u' ';
      // Deleted rows are hidden from a normal cursor. A clone with a status filter reaches them
      // without changing what the editor's own set shows.
      TClientDataSet deleted;
      deleted.CloneCursor(r);
      deleted.SetStatusFilter(usfDeleted);
      for (deleted.First(); !deleted.Eof(); deleted.Next())
        s += QStringLiteral(u"职务:") + HeadShipName(Text(&deleted, "F_HEADSHIPID")) + u' ';
      TClientDataSet rows;
      rows.CloneCursor(r);
      for (rows.First(); !rows.Eof(); rows.Next()) {
        const TUpdateStatus st = rows.UpdateStatus();
        if (st == usUnmodified) continue;
        QString row = QStringLiteral(u" 职务:") + HeadShipName(Text(&rows, "F_HEADSHIPID")) + u' ';
        for (const auto& [field, caption] : DeductFields) {
          const TField* f = rows.FindField(QString::fromLatin1(field));
          if (!f) continue;
          const QString old = st == usInserted ? QString() : ValueText(f->OldValue());
          QString now = ValueText(f->AsVariant()), oldText = old;
          // Job titles are logged by name, but whether they changed is decided on the ids, so two
          // titles with the same name still count as different.
          if (QLatin1String(field) == QLatin1String("F_HEADSHIPID")) {
            oldText = HeadShipName(old);
            now = HeadShipName(now);
            if (old == ValueText(f->AsVariant())) continue;
          } else if (old == now) {
            continue;
          }
          row += QString::fromUtf8(caption) + u':' + oldText + QStringLiteral("->") + now + u' ';
        }
        s += (st == usInserted ? QStringLiteral(u"提成新增:") : QStringLiteral(u"提成修改:")) + u' ' + row;
      }
    }
  } catch (const std::exception&) {
    // The text composed so far is written.
  }
  return s.left(8000);
}

// The set is emptied first so that each save sends exactly one log row. The row goes into the same
// batch as the item it describes.
void TGoodsEditor::BuildLog() {
  TClientDataSet* l = &d->log;
  l->EmptyDataSet();
  l->MergeChangeLog();
  l->Append();
  Set(l, "F_ID", CreateGuidStr());
  Set(l, "F_TABLENAME", S("T_GOODS"));
  Set(l, "F_KEYID", Text(&d->goods, "F_ID"));
  Set(l, "F_OPERATION", QStringLiteral(u"项目价格或提成"));
  Set(l, "F_DATETIME", Variant(TDateTime::Now()));
  Set(l, "F_USERNAME", LoginUserName);
  // Without a current shop the field stays null and is not given an empty string.
  if (!CurrentShopID.isEmpty()) Set(l, "F_SHOPID", CurrentShopID);
  Set(l, "F_REMARK", ChangeLogText());
  l->Post();
}

namespace {

// The datasets' whole state (rows and change log), put back when a save
// fails half way.
class TSnapshot {
 public:
  explicit TSnapshot(std::initializer_list<TClientDataSet*> sets) {
    // An inactive set is remembered as an empty Variant, and Restore then leaves its data alone.
    // The pointers are not owned, so the sets must outlive the snapshot.
    for (TClientDataSet* ds : sets) FSets.emplace_back(ds, ds->Active() ? ds->Data() : Variant());
  }
  void Restore() {
    for (auto& [ds, data] : FSets) {
      // A failure can strike between Edit and Post; the open row is cancelled before the saved
      // data is put back.
      if (ds->State() == dsEdit || ds->State() == dsInsert) ds->Cancel();
      if (!data.isEmptyOrNull()) ds->SetData(data);
    }
  }

 private:
  std::vector<std::pair<TClientDataSet*, Variant>> FSets;
};

// Adds one row per changed set, holding the table name and the set's delta. Unchanged sets are
// skipped, so the server receives only tables with something to store.
void AddEntry(TClientDataSet& all, const char* table, TClientDataSet* ds) {
  if (!Changed(ds)) return;
  all.Append();
  all.FieldByName(QStringLiteral("F_TABLE"))->SetAsString(QString::fromLatin1(table));
  all.FieldByName(QStringLiteral("F_DELTA"))->SetAsVariant(ds->Delta());
  all.Post();
}

// The other members of the category numbered 0, 1, 2 … in stored order.
void RenumberMembers(TClientDataSet* members, const QString& category) {
  int n = 0;
  for (members->First(); !members->Eof(); members->Next()) {
    if (Text(members, "F_CATEGORYID") != category) continue;
    // Only rows whose number is wrong are edited, which keeps the delta small. If index 1 is
    // removed from 0, 1, 2, the first row is untouched and the last goes from 2 to 1.
    if (members->FieldByName(QStringLiteral("F_INDEX"))->AsInteger() != n) {
      members->Edit();
      Set(members, "F_INDEX", Variant(n));
      members->Post();
    }
    ++n;
  }
}

}  // namespace

// Saved tells about the item alone; the category link reports separately through K5Message.
// Validation failures return before either save starts.
TGoodsEditor::TSaveAnswer TGoodsEditor::Save() {
  TSaveAnswer a;
  PostRow(&d->goods);
  if (Text(&d->goods, "F_ShowID").trimmed().isEmpty()) {
    a.Message = QStringLiteral(u"项目编号不能为空！");
    return a;
  }
  if (Text(&d->goods, "F_NAME").trimmed().isEmpty()) {
    a.Message = QStringLiteral(u"项目名称不能为空！");
    return a;
  }
  // Both sides go through QuoteCommaList, so whole quoted ids are compared and an id that is
  // merely part of another does not match. New items skip the test because they have no id yet.
  const QString defaults = QuoteCommaList(ShopParameter.DefaultQueueGoodsId);
  if (!IsNew() && !defaults.isEmpty() && defaults.split(u',').contains(QuoteCommaList(FID))) {
    a.Message = QStringLiteral(u"此项目不能修改！");
    return a;
  }
  // Taken now because a successful SaveGoods sets FID, after which the item no longer counts as
  // new.
  const bool wasNew = IsNew();
  a.Saved = SaveGoods(a.Message);
  // A new item's link to its category goes only with its own good save.
  a.K5Message = SaveK5(!wasNew || a.Saved);
  if (a.Saved && wasNew) {
    // Read before SetID, which replaces the goods row. SetID with an empty id then opens the next
    // blank item, and NewRecord picks these values up.
    PresetType = Text(&d->goods, "F_GOODSTYPEID");
    PresetType1 = Text(&d->goods, "F_GOODSTYPE1ID");
    PresetShop = Text(&d->goods, "F_SHOPID");
    SetID(QString());
  }
  return a;
}

TGoodsEditor::TSecondUnit TGoodsEditor::SecondUnit() const {
  TSecondUnit second;
  // The result is empty for other kinds and when no main unit was loaded, since there would be
  // nothing to tell the second unit from.
  if (FShowType != Goods::StockKind || FPreviousUnit.isEmpty()) return second;
  TClientDataSet units;
  units.CloneCursor(&d->units);
  for (units.First(); !units.Eof(); units.Next())
    if (Text(&units, "F_UNITID") != FPreviousUnit) {
      second = {Text(&units, "F_UNITID"), Text(&units, "F_RATE"), Text(&units, "F_BARCODE")};
      break;
    }
  return second;
}

bool TGoodsEditor::SaveGoods(QString& oMessage) {
  TClientDataSet* g = &d->goods;
  TClientDataSet* u = &d->units;
  const QString mainUnit = Text(g, "F_UNITID");
  // A stock product's second unit row is any row of another unit.
  for (u->First(); !u->Eof(); u->Next()) {
    const QString unit = Text(u, "F_UNITID");
    if (unit != FPreviousUnit && !FPreviousUnit.isEmpty() && unit == mainUnit && FShowType == Goods::StockKind) {
      oMessage = QStringLiteral(u"请不要设置相同的主副单位！");
      return false;
    }
  }
  // Taken before ids are assigned and rows are touched, so a failure brings back the state the
  // user was editing. FID itself is set only on success.
  TSnapshot before({g, u, &d->deducts, &d->times, &d->shops, &d->log});
  const bool isNew = IsNew();
  try {
    QString id = FID;
    TAutoIDRuleClient numbers;
    if (isNew) {
      id = numbers.GetNewStringIDByShop(131, CurrentShopID);
      // The id goes into the goods row before anything else, because the log row and the rows of
      // the other tables refer to it.
      g->Edit();
      Set(g, "F_ID", id);
      g->Post();
      // SetID adds no shop row for a new item, so it is made here, unless the caller has already
      // supplied one.
      if (d->shops.IsEmpty()) {
        d->shops.Append();
        Set(&d->shops, "F_ID", numbers.GetNewStringIDByShop(139, CurrentShopID));
        Set(&d->shops, "F_SHOPID", CurrentShopID);
        Set(&d->shops, "F_GOODSID", id);
        d->shops.Post();
      }
    }
    // The stamp is set only on a changed record; otherwise saving an untouched item would itself
    // produce a goods change.
    if (Changed(g)) {
      g->Edit();
      Set(g, "F_MODIFYTIME", Variant(TDateTime::Now()));
      Set(g, "F_MODIFYUSERID", LoginUserName);
      g->Post();
    }
    // Units: the main unit's row follows the item; any other row is kept.
    const QString barcode = Barcode;
    if (isNew) {
      u->Append();
      // A temporary key, replaced through AssignAutoIDs just below. The unit table's link field is
      // F_GOODID, without the S the other tables use.
      Set(u, "F_AUTOID", Variant(-10000));
      Set(u, "F_GOODID", id);
      Set(u, "F_UNITID", mainUnit);
      if (!barcode.isEmpty()) Set(u, "F_BARCODE", barcode);
      u->Post();
      AssignAutoIDs(u, 37, 1);
    } else {
      for (u->First(); !u->Eof(); u->Next()) {
        // A lone row is treated as the main unit whatever unit it names. With rows U1 and U2, U1
        // loaded as main and U3 chosen, the U1 row becomes U3 and U2 is passed over.
        if (Text(u, "F_UNITID") != FPreviousUnit && u->RecordCount() > 1) continue;  // the second unit
        // A row that is already right is not edited, which keeps it out of the delta. An empty
        // barcode does not count as a difference and leaves the stored one in place.
        if (Text(u, "F_UNITID") == mainUnit && (barcode.isEmpty() || Text(u, "F_BARCODE") == barcode)) continue;
        u->Edit();
        Set(u, "F_UNITID", mainUnit);
        if (!barcode.isEmpty()) Set(u, "F_BARCODE", barcode);
        u->Post();
      }
    }
    // Job-title marks by name.
    TClientDataSet* traits = CdsDSSM ? CdsDSSM->cdsHeadShipTrait() : nullptr;
    if (traits && traits->Active()) {
      QStringList names;
      for (traits->First(); !traits->Eof(); traits->Next()) names << Text(traits, "F_NAME");
      // The text is derived from the trait number and the names in list order. Text reads a null
      // flag as empty, so null and empty compare equal and cause no edit. Without the trait list
      // the stored flag is kept.
      const QString flag = Goods::HeadShipFlagText(names, g->FieldByName(QStringLiteral("F_HEADSHIPTRAIT"))->AsLargeInt());
      if (flag != Text(g, "F_HEADSHIPFLAG")) {
        g->Edit();
        Set(g, "F_HEADSHIPFLAG", flag.isEmpty() ? Variant() : Variant(flag));
        g->Post();
      }
    }
    // Runs before numbers are assigned, so an unfinished row neither takes a number nor gets sent.
    DropIncomplete(&d->deducts, {"F_HEADSHIPID", "F_MONEYFACTOR", "F_DEDUCT", "F_NAMEDEDUCT", "F_DEDUCTTYPE", "F_NAMEDEDUCTTYPE"});
    DropIncomplete(&d->times, {"F_STARPERIODTTIME", "F_STARTTIMES", "F_ENDPERIODTIME"});
    for (TClientDataSet* rows : {&d->deducts, &d->times}) {
      TClientDataSet inserted;
      // The clone works on the same rows, so ids written through it land in the editor's set. The
      // filter leaves older rows alone, and an edited row that was inserted keeps that status and
      // stays within the loop.
      inserted.CloneCursor(rows);
      inserted.SetStatusFilter(usfInserted);
      for (inserted.First(); !inserted.Eof(); inserted.Next()) {
        inserted.Edit();
        Set(&inserted, "F_GOODSID", id);
        inserted.Post();
      }
    }
    AssignAutoIDs(&d->deducts, 40, 1);
    AssignAutoIDs(&d->times, 49, 1);
    // Composed after the ids are final, since the text includes F_AUTOID, and before the merge,
    // since it needs the old values.
    BuildLog();
    TClientDataSet all;
    all.SetData(TGetSaveAllRule::GetSaveStructure());
    AddEntry(all, "T_SHOPGOODS", &d->shops);
    AddEntry(all, "T_UPDATELOG", &d->log);
    AddEntry(all, "T_GOODS", g);
    AddEntry(all, "T_GOODUNIT", u);
    AddEntry(all, "T_GOODSDEDUCTDETAIL", &d->deducts);
    AddEntry(all, "T_GOODSTIME", &d->times);
    int errors = 0;
    QString answer;
    TGoodsRuleClient().Save(all.Delta(), errors, answer);
    // The count fails the save when it is positive or exactly -1; the server's text is then
    // appended to the message.
    if (errors > 0 || errors == -1) {
      before.Restore();
      oMessage = GoodsSaveFailureText + answer;
      return false;
    }
    // The answer of this follow-up call is not looked at, so what it reports does not alter the
    // result of the save.
    QString ignored;
    TGoodsType1RuleClient().SetReportGoodsType1Use(Text(g, "F_GOODSTYPE1ID"), Text(g, "F_SHOPID"), ignored);
    // After merging, the rows count as unmodified. The next save sends only later edits, and the
    // next log compares with the values just stored.
    for (TClientDataSet* ds : {&d->shops, g, u, &d->deducts, &d->times, &d->log}) ds->MergeChangeLog();
    FID = id;
    // The saved unit is now the one to recognise the main row by, in case the same item is changed
    // and saved again.
    FPreviousUnit = mainUnit;
    return true;
  } catch (const std::exception& e) {
    before.Restore();
    oMessage = GoodsSaveFailureText + QString::fromUtf8(e.what());
    return false;
  }
}

// Returns an empty string on success or when there is nothing to do. With aLinkItem false the
// item's link is skipped, but categories added earlier are still sent.
QString TGoodsEditor::SaveK5(bool aLinkItem) {
  TClientDataSet* c = &d->categories;
  TClientDataSet* m = &d->members;
  if (!c->Active() || !m->Active()) return QString();
  QString notFound;
  const QString id = Text(&d->goods, "F_ID");
  if (aLinkItem && !id.isEmpty()) {
    // The chosen category's id, empty when none is chosen.
    QString chosen;
    if (!K5Type.isEmpty() && !K5Category.isEmpty()) {
      for (c->First(); !c->Eof(); c->Next())
        if (Text(c, "F_TYPEID") == K5Type && Text(c, "F_CATEGORYNAME") == K5Category) chosen = Text(c, "F_ID");
    }
    const bool wanted = !K5Type.isEmpty() && !K5Category.isEmpty();
    QString current;
    if (m->Locate(QStringLiteral("F_GOODSID"), Variant(id))) current = Text(m, "F_CATEGORYID");
    // Moving to another category is a removal followed by an addition: the old row is deleted, its
    // category closed up, and clearing current lets the next block add the new row. An item
    // already in the chosen category passes both blocks unchanged.
    if (!current.isEmpty() && (!wanted || current != chosen)) {
      m->Locate(QStringLiteral("F_GOODSID"), Variant(id));
      m->Delete();
      RenumberMembers(m, current);
      current.clear();
    }
    if (wanted && current.isEmpty()) {
      if (chosen.isEmpty()) {
        notFound = QStringLiteral(u"K5小分类未找到！");
      } else {
        // The index is the number of members already there, so with four goods in the category the
        // item gets 4 and stands last.
        int count = 0;
        for (m->First(); !m->Eof(); m->Next())
          if (Text(m, "F_CATEGORYID") == chosen) ++count;
        m->Append();
        Set(m, "F_ID", TAutoIDRuleClient().GetNewStringIDByShop(156, CurrentShopID));
        Set(m, "F_CATEGORYID", chosen);
        Set(m, "F_GOODSID", id);
        Set(m, "F_INDEX", Variant(count));
        Set(m, "F_SHOPID", CurrentShopID);
        Set(m, "F_GOODSNAME", Text(&d->goods, "F_NAME").left(30));
        Set(m, "F_ADDDATETIME", Variant(TDateTime::Now()));
        m->Post();
        RenumberMembers(m, chosen);
      }
    }
  }
  // With no changes the server is not called, but a category that was not found is still reported.
  if (!Changed(c) && !Changed(m)) return notFound;
  QString answer;
  // The side without changes is passed as an empty Variant.
  if (TGlanceDeskRuleClient().SaveGoodsData(Changed(c) ? c->Delta() : Variant(), Changed(m) ? m->Delta() : Variant(), answer)) {
    c->MergeChangeLog();
    m->MergeChangeLog();
    return notFound;
  }
  // The change logs are not merged on failure, so the same changes go out again with the next save
  // unless the sets are reloaded first.
  return GoodsK5FailureText + answer;
}
