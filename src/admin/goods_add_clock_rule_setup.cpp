/*
 * Loads, saves and deletes add-clock rules through the goods service, without any window. SetID
 * leaves the row in insert or edit state for the editor, and Save sends its delta. Changes are
 * merged only after the server accepts them; a refused save keeps them, while a refused delete is
 * undone.
 */
#include "admin/goods_add_clock_rule_setup.h"

#include <QDir>

#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/goods_rule_client.h"

namespace {

TField* RuleField(TClientDataSet* aData, const char* aName) { return aData->FieldByName(QString::fromLatin1(aName)); }

// 0 is success; 3 or -1, for example, is a failure.
bool RuleFailed(int aErrors) { return aErrors > 0 || aErrors == -1; }

}  // namespace

// The path is built from the current directory at each call, so changing that directory changes
// the file used.
QString AddClockRuleStoreFileName() { return QDir::current().filePath(QStringLiteral("cxPropertiesStore1")); }

void TGoodsAddClockRuleRecord::SetID(const QString& aID) {
  FID = aID;
  FRule->Close();
  FRule->SetData(TGoodsRuleClient().GetGoodsAddClockRuleByID(aID));
  if (aID == NewAddClockRuleID) {
    FRule->Append();
    RuleField(FRule, "F_NOTASNAMED")->SetAsInteger(1);
  } else if (!FRule->IsEmpty()) {
    FRule->Edit();
  }
}

bool TGoodsAddClockRuleRecord::Save(QString& oText, bool& oSent) {
  oText.clear();
  oSent = false;
  if (FRule->State() == dsInsert) {
    // The key is drawn at save time, so a new rule that is given up uses no number.
    RuleField(FRule, "F_ID")->SetAsString(TAutoIDRuleClient().GetNewStringIDByShop(163, CurrentShopID));
    RuleField(FRule, "F_SHOPID")->SetAsString(CurrentShopID);
  }
  FRule->CheckBrowseMode();
  if (FRule->ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  TGoodsRuleClient().SaveGoodsAddClockRule(FRule->Delta(), errors, message);
  if (RuleFailed(errors)) {
    oText = AddClockRuleSaveFailureText + message;
    return false;
  }
  FRule->MergeChangeLog();
  oSent = true;
  return true;
}

bool DeleteAddClockRule(TClientDataSet* aRules, QString& oText) {
  oText.clear();
  if (!aRules->Active() || aRules->IsEmpty()) return false;
  aRules->Delete();
  int errors = 0;
  QString message;
  try {
    TGoodsRuleClient().SaveGoodsAddClockRule(aRules->Delta(), errors, message);
  } catch (...) {
    // Brings the deleted row back before the exception goes on, so the list still matches the
    // server.
    aRules->CancelUpdates();
    throw;
  }
  if (RuleFailed(errors)) {
    aRules->CancelUpdates();
    oText = AddClockRuleSaveFailureText + message;
    return false;
  }
  aRules->MergeChangeLog();
  return true;
}
