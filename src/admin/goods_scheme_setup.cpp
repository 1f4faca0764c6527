/*
 * Builds goods combination schemes, their items and their periods as rows of client data sets and
 * sends the changes through TGoodsRuleClient. The data sets belong to the caller; Reset, SetID or
 * Load must fill them first, since the other steps append to their structure. New items, periods
 * and batch schemes get provisional negative ids from a counter; saving draws the real numbers,
 * points the items at their scheme's number and then sends the deltas. A successful save of
 * schemes merges the change logs, so the same rows are not sent twice, while a period save reloads
 * instead.
 */
#include "admin/goods_scheme_setup.h"

#include <map>

#include "foundation/app_info.h"
#include "foundation/shared/assign_auto_ids.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "serverlink/dssm_fields.h"

namespace {

TField* SchemeField(TClientDataSet* aData, const char* aName) { return aData->FieldByName(QString::fromLatin1(aName)); }

// Lists the ids in row order and leaves the cursor at the end. The batch save calls it before and
// after numbering and pairs the two lists by position.
QStringList SchemeIds(TClientDataSet* aSchemes) {
  QStringList ids;
  for (aSchemes->First(); !aSchemes->Eof(); aSchemes->Next()) ids << SchemeField(aSchemes, "F_ID")->AsString();
  return ids;
}

}  // namespace

void TGoodsSchemeBatch::Reset() {
  TGoodsRuleClient client;
  FSchemes->Close();
  FSchemes->SetData(client.GetGoodsScheme(CurrentShopID, NewSchemeID));
  FItems->Close();
  FItems->SetData(client.GetSchemeDetail(CurrentShopID, NewSchemeID));
  A.clear();
  B.clear();
  C.clear();
  FAutoIDScheme = FAutoIDDetail = -1000;
}

// An empty id or one already in the sequence is ignored, so "=>" pressed twice on the same goods
// does not double the combinations.
void TGoodsSchemeBatch::AddTo(QStringList& aSequence, const QString& aGoodsID) {
  if (!aGoodsID.isEmpty() && !aSequence.contains(aGoodsID)) aSequence << aGoodsID;
}

// Both refusals come before the data sets are touched, so an earlier preview survives them. The
// counters run on between previews: after four schemes numbered -1000 to -997, the next preview
// starts at -996.
QString TGoodsSchemeBatch::Preview(const TSchemeHeader& aHeader) {
  if (A.isEmpty()) return QStringLiteral(u"序列A不包含任何项目!");
  if (B.isEmpty()) return QStringLiteral(u"序列B不包含任何项目!");
  for (TClientDataSet* ds : {FItems, FSchemes}) {
    ds->DisableControls();
    while (!ds->IsEmpty()) ds->Delete();
    // Forgets the deletes just made. Left in the log they would go out with the next save and ask
    // for the deletion of schemes that an earlier save had stored.
    ds->MergeChangeLog();
  }
  // Taken once, so all schemes of one preview carry the same moment.
  const TDateTime now = TDateTime::Now();
  auto scheme = [&](const QStringList& aGoods) {
    const QString id = QString::number(FAutoIDScheme++);
    FSchemes->Append();
    SchemeField(FSchemes, "F_ID")->SetAsString(id);
    SchemeField(FSchemes, "F_NAME")->SetAsString(aHeader.Name);
    SchemeField(FSchemes, "F_REMARK")->SetAsString(aHeader.Remark);
    SchemeField(FSchemes, "F_SHOPID")->SetAsString(aHeader.Shop);
    SchemeField(FSchemes, "F_DATETIME")->SetAsDateTime(now);
    SchemeField(FSchemes, "F_VALUE")->SetAsCurrency(aHeader.Value);
    SchemeField(FSchemes, "F_PRIORITY")->SetAsInteger(aHeader.Priority);
    FSchemes->Post();
    for (const QString& goods : aGoods) {
      FItems->Append();
      SchemeField(FItems, "F_ID")->SetAsString(QString::number(FAutoIDDetail++));
      SchemeField(FItems, "F_SCHEMEID")->SetAsString(id);
      SchemeField(FItems, "F_GOODSID")->SetAsString(goods);
      SchemeField(FItems, "F_SHOPID")->SetAsString(aHeader.Shop);
      FItems->Post();
    }
  };
  try {
    for (const QString& a : A)
      for (const QString& b : B) {
        // With A = {1, 2}, B = {3} and C = {4, 5} this makes 1-3-4, 1-3-5, 2-3-4 and 2-3-5; with C
        // empty it makes the pairs 1-3 and 2-3.
        if (C.isEmpty())
          scheme({a, b});
        else
          for (const QString& c : C) scheme({a, b, c});
      }
  } catch (...) {
    // Balances the DisableControls above before passing the exception on; otherwise the grids
    // would stay frozen.
    FSchemes->EnableControls();
    FItems->EnableControls();
    throw;
  }
  FSchemes->EnableControls();
  FItems->EnableControls();
  FSchemes->First();
  return QString();
}

TGoodsSchemeBatch::TResult TGoodsSchemeBatch::Save(QString& oText) {
  oText.clear();
  if (FSchemes->IsEmpty()) {
    oText = QStringLiteral(u"请先预览再保存");
    return TResult::Refused;
  }
  // Numbers in blocks, as many and in the order one draw per row would give.
  const QStringList before = SchemeIds(FSchemes);
  // Must come before the items are numbered and sent, because they still refer to the provisional
  // scheme ids.
  AssignAutoIDsByShop(FSchemes, 185, 2, CurrentShopID);
  const QStringList after = SchemeIds(FSchemes);
  // Holds the ids that changed, old to new. On a retry after a refusal the schemes already have
  // their numbers, so items pointing at them are passed over below.
  std::map<QString, QString> renamed;
  for (int i = 0; i < before.size(); ++i)
    if (before[i] != after[i]) renamed[before[i]] = after[i];
  for (FItems->First(); !FItems->Eof(); FItems->Next()) {
    const auto it = renamed.find(SchemeField(FItems, "F_SCHEMEID")->AsString());
    if (it == renamed.end()) continue;
    FItems->Edit();
    SchemeField(FItems, "F_SCHEMEID")->SetAsString(it->second);
    FItems->Post();
  }
  AssignAutoIDsByShop(FItems, 186, 2, CurrentShopID);
  const bool schemes = FSchemes->ChangeCount() > 0;
  const bool items = FItems->ChangeCount() > 0;
  // Reached when the preview was saved before and nothing has changed since; oText stays empty.
  if (!schemes && !items) return TResult::Nothing;
  QString message;
  // A data set without changes is sent as null instead of a delta. Any result but 0 is a refusal.
  if (TGoodsRuleClient().SaveGoodsScheme(schemes ? FSchemes->Delta() : Variant::Null(),
                                         items ? FItems->Delta() : Variant::Null(), message) != 0) {
    oText = SchemeSaveFailureText + message;
    return TResult::Refused;
  }
  // Merged only after success: a refusal leaves both logs whole, so the next attempt sends the
  // same rows.
  FSchemes->MergeChangeLog();
  FItems->MergeChangeLog();
  return TResult::Saved;
}

QStringList DeleteSchemesNamed(TClientDataSet* aSchemes, const QString& aName, int& oDeleted) {
  oDeleted = 0;
  TClientDataSet named;
  // A cursor of its own, so that the name filter and the walk leave the caller's current row
  // alone. The rows of aSchemes are not removed here; the caller has to reload to see them gone.
  named.CloneCursor(aSchemes, true);
  named.SetFilter(QStringLiteral("F_NAME=") + QuotedFilterText(aName));
  named.SetFiltered(true);
  if (named.RecordCount() == 1) return {QStringLiteral(u"选择的名称只存在一条记录!")};
  QStringList out;
  TGoodsRuleClient client;
  for (named.First(); !named.Eof(); named.Next()) {
    QString message;
    // Deletes made before a refusal stand. If the third of five is refused, oDeleted is 2 and the
    // result holds the refusal followed by the count.
    if (!client.DelGoodsScheme(SchemeField(&named, "F_ID")->AsString(), message)) {
      out << QStringLiteral(u"批量删除失败,已停止删除:") + message;
      break;
    }
    ++oDeleted;
  }
  out << QStringLiteral(u"已删除%1条数据").arg(oDeleted);
  return out;
}

// ---- TGoodsSchemeRecord ----

void TGoodsSchemeRecord::SetID(const QString& aID, int aPriority) {
  FSchemeId = aID;
  TGoodsRuleClient client;
  const QString id = aID.isEmpty() ? NewSchemeID : aID;
  FScheme->Close();
  FScheme->SetData(client.GetGoodsScheme(CurrentShopID, id));
  FItems->Close();
  FItems->SetData(client.GetSchemeDetail(CurrentShopID, id));
  FAutoID = -1000;
  if (!aID.isEmpty()) return;
  // The new row is left unposted, so the window can go on editing it; Save posts it. An existing
  // scheme has returned above and stays in browse state.
  FScheme->Append();
  SchemeField(FScheme, "F_ID")->SetAsString(NewSchemeID);
  SchemeField(FScheme, "F_NAME")->SetAsString(QStringLiteral(u"新方案"));
  SchemeField(FScheme, "F_VALUE")->SetAsInteger(100);
  SchemeField(FScheme, "F_REMARK")->SetAsString(QString());
  SchemeField(FScheme, "F_SHOPID")->SetAsString(CurrentShopID);
  SchemeField(FScheme, "F_DATETIME")->SetAsDateTime(TDateTime::Now());
  SchemeField(FScheme, "F_PRIORITY")->SetAsInteger(aPriority);
}

void TGoodsSchemeRecord::Choose(const QString& aGoodsID) {
  // Locate also makes the item current when it is already chosen.
  if (aGoodsID.isEmpty() || FItems->Locate(QStringLiteral("F_GOODSID"), Variant(aGoodsID))) return;
  FItems->Append();
  SchemeField(FItems, "F_ID")->SetAsString(QString::number(FAutoID++));
  // The placeholder is used even when an existing scheme is edited; Save replaces it with the
  // scheme's real id.
  SchemeField(FItems, "F_SCHEMEID")->SetAsString(NewSchemeID);
  SchemeField(FItems, "F_GOODSID")->SetAsString(aGoodsID);
  SchemeField(FItems, "F_SHOPID")->SetAsString(CurrentShopID);
  FItems->Post();
}

void TGoodsSchemeRecord::Unchoose() {
  if (FItems->Active() && !FItems->IsEmpty() && !SchemeField(FItems, "F_GOODSID")->AsString().isEmpty()) FItems->Delete();
}

QStringList TGoodsSchemeRecord::Available(const QStringList& aGoods) const {
  QStringList chosen;
  // Read through a clone, so the current chosen item, which Unchoose deletes, stays where it is.
  TClientDataSet copy;
  copy.CloneCursor(FItems, true);
  for (copy.First(); !copy.Eof(); copy.Next()) chosen << SchemeField(&copy, "F_GOODSID")->AsString();
  QStringList out;
  for (const QString& g : aGoods)
    if (!chosen.contains(g)) out << g;
  return out;
}

TGoodsSchemeRecord::TResult TGoodsSchemeRecord::Save(QString& oText) {
  oText.clear();
  // Setting a field and posting need an edit state. A new scheme is still in insert state from
  // SetID and must not be switched.
  if (FScheme->State() == dsBrowse) FScheme->Edit();
  TField* id = SchemeField(FScheme, "F_ID");
  // The number is drawn only while the placeholder is there, so a retry after a refusal uses the
  // number already drawn.
  if (id->AsString() == NewSchemeID) id->SetAsString(TAutoIDRuleClient().GetNewStringIDByShop(185, CurrentShopID));
  FScheme->Post();
  // Posts an item edit still pending, so that it takes part in the walk and the delta.
  FItems->CheckBrowseMode();
  const QString scheme = id->AsString();
  for (FItems->First(); !FItems->Eof(); FItems->Next())
    if (SchemeField(FItems, "F_SCHEMEID")->AsString() == NewSchemeID) {
      FItems->Edit();
      SchemeField(FItems, "F_SCHEMEID")->SetAsString(scheme);
      FItems->Post();
    }
  AssignAutoIDsByShop(FItems, 186, 2, CurrentShopID);
  QString message;
  if (TGoodsRuleClient().SaveGoodsScheme(FScheme->ChangeCount() > 0 ? FScheme->Delta() : Variant::Null(),
                                         FItems->ChangeCount() > 0 ? FItems->Delta() : Variant::Null(), message) != 0) {
    oText = SchemeSaveFailureText + message;
    return TResult::Refused;
  }
  FScheme->MergeChangeLog();
  FItems->MergeChangeLog();
  return TResult::Saved;
}

// ---- periods ----

int WeekBits(const bool (&aDays)[7]) {
  // Day i sets bit i: Monday, Wednesday and Sunday give 1 + 4 + 64 = 69, all seven days 127.
  int bits = 0;
  for (int i = 0; i < 7; ++i)
    if (aDays[i]) bits |= 1 << i;
  return bits;
}

void TSchemePeriods::Load() {
  TGoodsRuleClient client;
  FSchemes->Close();
  FSchemes->SetData(client.GetGoodsSchemeWithTime(CurrentShopID));
  FPeriods->Close();
  FPeriods->SetData(client.GetSchemeDateTime(CurrentShopID, QString()));
  FAutoID = -1000;
}

QString TSchemePeriods::Set(bool aAllOfName, const TDateTime& aStart, const TDateTime& aEnd, int aWeek) {
  if (FSchemes->IsEmpty()) return QString();
  TClientDataSet concerned;
  concerned.CloneCursor(FSchemes, true);
  if (aAllOfName) {
    concerned.SetFilter(QStringLiteral("F_NAME=") + QuotedFilterText(SchemeField(FSchemes, "F_NAME")->AsString()));
    concerned.SetFiltered(true);
  } else {
    concerned.SetFilter(QStringLiteral("F_ID=") + QuotedFilterText(SchemeField(FSchemes, "F_ID")->AsString()));
    concerned.SetFiltered(true);
  }
  for (concerned.First(); !concerned.Eof(); concerned.Next()) {
    const QString scheme = SchemeField(&concerned, "F_ID")->AsString();
    // A scheme keeps one period here: an existing one is overwritten, and only a scheme without
    // one gets a new row.
    if (FPeriods->Locate(QStringLiteral("F_SCHEMEID"), Variant(scheme))) {
      FPeriods->Edit();
    } else {
      FPeriods->Append();
      SchemeField(FPeriods, "F_ID")->SetAsString(QString::number(FAutoID++));
      SchemeField(FPeriods, "F_NAME")->SetAsString(SchemeField(&concerned, "F_NAME")->AsString());
      SchemeField(FPeriods, "F_SCHEMEID")->SetAsString(scheme);
      SchemeField(FPeriods, "F_SHOPID")->SetAsString(CurrentShopID);
    }
    SchemeField(FPeriods, "F_WEEK")->SetAsInteger(aWeek);
    SchemeField(FPeriods, "F_STARTDATETIME")->SetAsDateTime(aStart);
    SchemeField(FPeriods, "F_ENDDATETIME")->SetAsDateTime(aEnd);
    FPeriods->Post();
  }
  AssignAutoIDsByShop(FPeriods, 187, 2, CurrentShopID);
  QString text;
  if (FPeriods->ChangeCount() > 0) {
    QString message;
    text = TGoodsRuleClient().SaveSchemeDateTime(FPeriods->Delta(), message) != 0 ? QStringLiteral(u"设置失败:") + message
                                                                                   : QStringLiteral(u"设置成功");
  }
  // Reloads after success and failure alike, so a refused period does not linger in the window. It
  // must follow the save, as it discards the delta, and it also resets the current scheme row.
  Load();
  return text;
}
