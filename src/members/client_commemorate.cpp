#include "members/client_commemorate.h"

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/client_rule_client.h"

namespace {

constexpr int ClientCommemorateAutoIDTable = 74;

}  // namespace

TClientCommemorate::TClientCommemorate() : FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsCommemorate"))) {}

TClientCommemorate::~TClientCommemorate() = default;

void TClientCommemorate::Load(const QString& aClientId) {
  FClientId = aClientId;
  FAdding = false;
  FRows->SetData(TClientRuleClient().GetCommemoratebyclientid(aClientId));
}

bool TClientCommemorate::Add() {
  if (FAdding || !FRows->Active()) return false;
  FRows->Append();
  FAdding = true;
  return true;
}

QString TClientCommemorate::Save() {
  if (!FRows->Active()) return QString();
  if (!FRows->IsEmpty() && FRows->FieldByName(QStringLiteral("F_NAME"))->AsString().trimmed().isEmpty())
    return QStringLiteral(u"名称为必填项！");
  if (FAdding) {
    FAdding = false;
    if (FRows->State() != dsEdit && FRows->State() != dsInsert) FRows->Edit();
    FRows->FieldByName(QStringLiteral("F_AUTOID"))
        ->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(ClientCommemorateAutoIDTable, 1));
    FRows->FieldByName(QStringLiteral("F_CLIENTID"))->SetAsString(FClientId);
  }
  FRows->CheckBrowseMode();
  if (FRows->ChangeCount() == 0) return QString();
  int errors = 0;
  QString message;
  TClientRuleClient().SaveCommemorate(FRows->Delta(), errors, message);
  if (errors > 0 || errors == -1) return QStringLiteral(u"保存错误: ") + message;
  Load(FClientId);
  return QStringLiteral(u"保存成功！");
}

QString TClientCommemorate::DeleteCurrent() {
  if (!FRows->Active() || FRows->IsEmpty()) return QString();
  if (FAdding && FRows->UpdateStatus() == usInserted) {  // not saved yet
    FAdding = false;
    FRows->Cancel();
    if (FRows->UpdateStatus() == usInserted) FRows->Delete();
    return QString();
  }
  QString message;
  if (!TClientRuleClient().DeleteCommemorateByAutoId(FRows->FieldByName(QStringLiteral("F_AUTOID"))->AsString(), message))
    return message.isEmpty() ? QStringLiteral(u"删除失败！") : message;
  // Gone on the server: out of the list without a change of its own, so a
  // later save sends neither it nor loses the other rows' edits.
  if (FRows->UpdateStatus() != usUnmodified) FRows->RevertRecord();
  FRows->LogChanges = false;
  FRows->Delete();
  FRows->LogChanges = true;
  return QString();
}
