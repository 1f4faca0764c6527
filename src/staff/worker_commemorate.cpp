#include "staff/worker_commemorate.h"

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/worker_rule_client.h"

namespace {

constexpr int CommemorateAutoIDTable = 99;

}  // namespace

TWorkerCommemorate::TWorkerCommemorate() : FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsCommemorate"))) {}

TWorkerCommemorate::~TWorkerCommemorate() = default;

void TWorkerCommemorate::Load(const QString& aWorkerID, const QString& aShopID) {
  FWorkerID = aWorkerID;
  FShopID = aShopID;
  FAdding = false;
  FRows->SetData(TWorkerRuleClient().GetWorkerCommemoratebyWorkerid(aWorkerID));
}

bool TWorkerCommemorate::Add() {
  if (FAdding || !FRows->Active()) return false;
  FRows->Append();
  FAdding = true;
  return true;
}

QString TWorkerCommemorate::Save() {
  if (!FRows->Active()) return QString();
  if (!FRows->IsEmpty() && FRows->FieldByName(QStringLiteral("F_NAME"))->AsString().trimmed().isEmpty())
    return QStringLiteral(u"名称为必填项！");
  if (FAdding) {
    FAdding = false;
    if (FRows->State() != dsEdit && FRows->State() != dsInsert) FRows->Edit();
    FRows->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(CommemorateAutoIDTable, 1));
    FRows->FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(FWorkerID);
    FRows->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(FShopID);
  }
  FRows->CheckBrowseMode();
  if (FRows->ChangeCount() == 0) return QString();
  int errors = 0;
  QString message;
  TWorkerRuleClient().SaveWorkerCommemorate(FRows->Delta(), errors, message);
  if (errors > 0 || errors == -1) return QStringLiteral(u"保存错误: ") + message;
  Load(FWorkerID, FShopID);
  return QStringLiteral(u"保存成功！");
}

QString TWorkerCommemorate::DeleteCurrent() {
  if (!FRows->Active() || FRows->IsEmpty()) return QString();
  if (FAdding && FRows->UpdateStatus() == usInserted) {  // not saved yet
    FAdding = false;
    FRows->Cancel();
    if (FRows->UpdateStatus() == usInserted) FRows->Delete();
    return QString();
  }
  QString message;
  if (!TWorkerRuleClient().DeleteWorkerCommemorateByAutoId(FRows->FieldByName(QStringLiteral("F_AUTOID"))->AsString(),
                                                          message))
    return message.isEmpty() ? QStringLiteral(u"删除失败！") : message;
  // Gone on the server: out of the list without a change of its own, so a
  // later save neither sends it nor loses the other rows' edits.
  if (FRows->UpdateStatus() != usUnmodified) FRows->RevertRecord();
  FRows->LogChanges = false;
  FRows->Delete();
  FRows->LogChanges = true;
  return QString();
}
