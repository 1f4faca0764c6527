/*
 * Keeps categories, their items and the report sub-types in client data sets and sends their
 * changes through rule clients. Edits gather in the change log of each data set; a save posts what
 * is pending, sends the Delta and merges the log only once the server has accepted it, so refused
 * changes can still be sent. A category row and its items travel in one call. Include, Exclude,
 * Clear and Save work on the rows that SetID has loaded, and the report rows need Load first.
 */
#include "admin/goods_custom_type_setup.h"

#include <QStringList>

#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/goods_type1_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

namespace {

TField* CustomField(TClientDataSet* aData, const char* aName) { return aData->FieldByName(QString::fromLatin1(aName)); }

// 0 is success; -1 and counts from 1 up are failures.
bool CustomFailed(int aErrors) { return aErrors > 0 || aErrors == -1; }

}  // namespace

void TGoodsCustomTypeRecord::SetID(const QString& aID) {
  FID = aID;
  TGoodsRuleClient client;
  FType->Close();
  FType->SetData(client.GetGoodsCustomTypesByID(aID));
  FItems->Close();
  FItems->SetData(client.GetGoodsCustomTypeDetailsByTypeID(aID));
  // The row is left in insert or edit state, so that the bound edits can write to it straight
  // away.
  if (aID == NewCustomTypeID)
    FType->Append();
  else if (!FType->IsEmpty())
    FType->Edit();
}

QString TGoodsCustomTypeRecord::Include(const QString& aGoodsID) {
  if (aGoodsID.isEmpty()) return QString();
  TClientDataSet copy;
  // The search for a duplicate runs on a clone, so the current row of the item grid does not move.
  copy.CloneCursor(FItems, true);
  if (copy.Locate(QStringLiteral("F_GOODSID"), Variant(aGoodsID))) return QStringLiteral(u"已存在项目");
  const QString id = TAutoIDRuleClient().GetNewStringIDByShop(165, CurrentShopID);
  FItems->Append();
  CustomField(FItems, "F_ID")->SetAsString(id);
  // For a new category this is still "-1"; Save puts in the real number once it is drawn.
  CustomField(FItems, "F_CUSTOMTYPEID")->SetAsString(FID);
  CustomField(FItems, "F_GOODSID")->SetAsString(aGoodsID);
  FItems->Post();
  return QString();
}

void TGoodsCustomTypeRecord::Exclude() {
  if (FItems->Active() && !FItems->IsEmpty()) FItems->Delete();
}

void TGoodsCustomTypeRecord::Clear() {
  while (FItems->Active() && !FItems->IsEmpty()) FItems->Delete();
}

bool TGoodsCustomTypeRecord::Save(QString& oText) {
  oText.clear();
  if (CustomField(FType, "F_NAME")->AsString().trimmed().isEmpty()) {
    oText = QStringLiteral(u"名称未填写");
    return false;
  }
  // A number is drawn only while F_ID is empty, so a second try after a refused save uses up no
  // further one.
  if (FID == NewCustomTypeID && CustomField(FType, "F_ID")->AsString().isEmpty()) {
    if (FType->State() == dsBrowse) FType->Edit();
    const QString id = TAutoIDRuleClient().GetNewStringIDByShop(164, CurrentShopID);
    CustomField(FType, "F_ID")->SetAsString(id);
    // Items included before the category had a number carry "-1"; they are moved to the new number
    // here, or they would belong to no stored category.
    for (FItems->First(); !FItems->Eof(); FItems->Next())
      if (CustomField(FItems, "F_CUSTOMTYPEID")->AsString() == NewCustomTypeID) {
        FItems->Edit();
        CustomField(FItems, "F_CUSTOMTYPEID")->SetAsString(id);
        FItems->Post();
      }
  }
  // Posts edits still pending, which ChangeCount and Delta would otherwise miss.
  FType->CheckBrowseMode();
  FItems->CheckBrowseMode();
  int errors = 0;
  QString message;
  // A side without changes is sent as Null.
  TGoodsRuleClient().SaveGoodsCustomTypeData(FType->ChangeCount() > 0 ? FType->Delta() : Variant::Null(),
                                             FItems->ChangeCount() > 0 ? FItems->Delta() : Variant::Null(), errors,
                                             message);
  if (CustomFailed(errors)) {
    oText = CustomTypeSaveFailureText + message;
    return false;
  }
  // The accepted changes become the base state, so the next save does not send them twice.
  FType->MergeChangeLog();
  FItems->MergeChangeLog();
  return true;
}

// aItems has to hold the items of the current category. They are deleted row by row so that each
// deletion is logged and goes into the Delta. Without a current category the result is false with
// no text.
bool DeleteCustomType(TClientDataSet* aTypes, TClientDataSet* aItems, QString& oText) {
  oText.clear();
  if (!aTypes->Active() || aTypes->IsEmpty()) return false;
  while (aItems->Active() && !aItems->IsEmpty()) aItems->Delete();
  aTypes->Delete();
  int errors = 0;
  QString message;
  TGoodsRuleClient().SaveGoodsCustomTypeData(aTypes->ChangeCount() > 0 ? aTypes->Delta() : Variant::Null(),
                                             aItems->Active() && aItems->ChangeCount() > 0 ? aItems->Delta() : Variant::Null(),
                                             errors, message);
  if (CustomFailed(errors)) {
    oText = CustomTypeSaveFailureText + message;
    return false;
  }
  aTypes->MergeChangeLog();
  if (aItems->Active()) aItems->MergeChangeLog();
  return true;
}

// ---- report sub-types ----

void TReportType1Rows::Load() {
  // A filter still in force would hide rows from Locate below, and sub-types that have a row would
  // get a second one.
  FRows->SetFiltered(false);
  FRows->Close();
  FRows->SetData(TGoodsType1RuleClient().GetReportUseType1Data(CurrentShopID, false));
  TClientDataSet* shared = CdsDSSM ? CdsDSSM->cdsGoodsType1() : nullptr;
  // Without the shared list the rows stay as read: with no IDs to compare, the last loop would
  // delete them all.
  if (!shared || !shared->Active()) return;
  TClientDataSet types;
  types.CloneCursor(shared, true);
  QStringList ids;
  for (types.First(); !types.Eof(); types.Next()) {
    const QString id = CustomField(&types, "F_ID")->AsString();
    ids << id;
    if (FRows->Locate(QStringLiteral("F_GOODSTYPE1"), Variant(id))) continue;
    const QString key = TAutoIDRuleClient().GetNewStringIDByShop(146, CurrentShopID);
    FRows->Append();
    CustomField(FRows, "F_ID")->SetAsString(key);
    CustomField(FRows, "F_SHOPID")->SetAsString(CurrentShopID);
    CustomField(FRows, "F_GOODSTYPE1")->SetAsString(id);
    CustomField(FRows, "F_IsReportView")->SetAsInteger(0);
    FRows->Post();
  }
  // Delete brings the following row into place, so Next is called only when a row is kept.
  for (FRows->First(); !FRows->Eof();)
    if (!ids.contains(CustomField(FRows, "F_GOODSTYPE1")->AsString()))
      FRows->Delete();
    else
      FRows->Next();
  FRows->First();
}

void TReportType1Rows::Filter(const QString& aMask) {
  if (aMask.isEmpty()) {
    FRows->SetFiltered(false);
    return;
  }
  TClientDataSet* shared = CdsDSSM ? CdsDSSM->cdsGoodsType1() : nullptr;
  if (!shared || !shared->Active()) return;
  TClientDataSet types;
  types.CloneCursor(shared, true);
  // Typed text reaches the filter only quoted.
  types.SetFilter(QStringLiteral("F_NAME like ") + QuotedFilterText(u'%' + aMask + u'%'));
  types.SetFiltered(true);
  QStringList ids;
  // Names are turned into IDs because FRows stores no names: if the typed text fits the sub-types
  // 3 and 7, the filter on FRows admits F_GOODSTYPE1 3 or 7, each quoted.
  for (types.First(); !types.Eof(); types.Next()) ids << QuotedFilterText(CustomField(&types, "F_ID")->AsString());
  if (ids.isEmpty()) return;
  FRows->SetFilter(QStringLiteral("F_GOODSTYPE1 in(") + ids.join(u',') + u')');
  FRows->SetFiltered(true);
}

QString TReportType1Rows::Save() {
  FRows->CheckBrowseMode();
  if (FRows->ChangeCount() == 0) return QString();
  int errors = 0;
  QString message;
  TGoodsType1RuleClient().SaveReportUseType1Data(FRows->Delta(), errors, message);
  if (errors != 0) return QStringLiteral(u"保存失败:") + message;
  FRows->MergeChangeLog();
  return QStringLiteral(u"保存成功");
}

QString TReportType1Rows::TickUsed() {
  TClientDataSet used;
  used.SetData(TGoodsType1RuleClient().GetGoodsType1UsedData(CurrentShopID, false));
  QString text = QStringLiteral(u"数据未修改");
  if (!used.IsEmpty()) {
    QStringList ids;
    for (used.First(); !used.Eof(); used.Next()) ids << CustomField(&used, "F_GOODSTYPE1ID")->AsString();
    // Used sub-types hidden by the typed filter have to be ticked too.
    FRows->SetFiltered(false);
    bool changed = false;
    for (FRows->First(); !FRows->Eof(); FRows->Next())
      if (ids.contains(CustomField(FRows, "F_GOODSTYPE1")->AsString()) && CustomField(FRows, "F_IsReportView")->AsInteger() != 1) {
        FRows->Edit();
        CustomField(FRows, "F_IsReportView")->SetAsInteger(1);
        FRows->Post();
        changed = true;
      }
    // Saves only when a tick was added; otherwise the "not changed" text stands.
    if (changed) text = Save();
  }
  Load();
  return text;
}
