/*
 * Holds the rows in a local dataset and sends its change log to the server through the virtual
 * calls of the derived class. FAdding marks the one new row that has no key yet: Add sets it, and
 * Save, DeleteCurrent and Reload clear it. A successful save reads everything anew.
 */
#include "foundation/shared/commemorate_list.h"

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"

TCommemorateList::TCommemorateList(int aAutoIDTable)
    : FAutoIDTable(aAutoIDTable), FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsCommemorate"))) {}

TCommemorateList::~TCommemorateList() = default;

void TCommemorateList::Reload() {
  FAdding = false;
  FRows->SetData(ReadRows());
}

bool TCommemorateList::Add() {
  if (FAdding || !FRows->Active()) return false;
  FRows->Append();
  FAdding = true;
  return true;
}

QString TCommemorateList::Save() {
  if (!FRows->Active()) return QString();
  // Checks the current row only.
  if (!FRows->IsEmpty() && FRows->FieldByName(QStringLiteral("F_NAME"))->AsString().trimmed().isEmpty())
    return QStringLiteral(u"名称为必填项！");
  if (FAdding) {
    FAdding = false;
    if (FRows->State() != dsEdit && FRows->State() != dsInsert) FRows->Edit();
    FRows->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(FAutoIDTable, 1));
    StampNewRow(*FRows);
  }
  // Posts a pending edit first, so that the change count and Delta include it.
  FRows->CheckBrowseMode();
  if (FRows->ChangeCount() == 0) return QString();
  int errors = 0;
  QString message;
  SendRows(FRows->Delta(), errors, message);
  // Both a positive count and -1 mean failure; the rows are then not reloaded, so the local edits
  // stay.
  if (errors > 0 || errors == -1) return QStringLiteral(u"保存错误: ") + message;
  Reload();
  return QStringLiteral(u"保存成功！");
}

QString TCommemorateList::DeleteCurrent() {
  if (!FRows->Active() || FRows->IsEmpty()) return QString();
  if (FAdding && FRows->UpdateStatus() == usInserted) {  // not saved yet
    FAdding = false;
    // Cancel drops a row that was never posted; one already posted is still there as inserted and
    // needs Delete.
    FRows->Cancel();
    if (FRows->UpdateStatus() == usInserted) FRows->Delete();
    return QString();
  }
  QString message;
  if (!DeleteRow(FRows->FieldByName(QStringLiteral("F_AUTOID"))->AsString(), message))
    return message.isEmpty() ? QStringLiteral(u"删除失败！") : message;
  // Gone on the server: out of the list without a change of its own, so a
  // later save sends neither it nor loses the other rows' edits.
  if (FRows->UpdateStatus() != usUnmodified) FRows->RevertRecord();
  FRows->LogChanges = false;
  FRows->Delete();
  FRows->LogChanges = true;
  return QString();
}
