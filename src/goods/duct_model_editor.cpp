#include "goods/duct_model_editor.h"

#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/get_save_all_rule.h"
#include "platform/client_data_set.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/duct_model_rule_client.h"

struct TDuctModelEditor::TData {
  TClientDataSet model, rows;
};

TDuctModelEditor::TDuctModelEditor() : d(std::make_unique<TData>()) {}
TDuctModelEditor::~TDuctModelEditor() = default;
TClientDataSet* TDuctModelEditor::Model() const { return &d->model; }
TClientDataSet* TDuctModelEditor::Rows() const { return &d->rows; }

void TDuctModelEditor::SetID(int aID) {
  FRowKey = -10000;
  FAutoID = aID;
  TDuctModelRuleClient rule;
  if (aID > 0) {
    d->model.SetData(rule.GetByAutoID(aID));
    d->rows.SetData(rule.GetDetialByAutoID(aID));
    return;
  }
  FAutoID = TAutoIDRuleClient().GetNewAutoID(42, 1);
  d->model.SetData(rule.GetByAutoID(0));
  d->rows.SetData(rule.GetDetialByAutoID(0));
  d->model.Append();
  d->model.FieldByName(QStringLiteral("f_autoid"))->SetAsInteger(FAutoID);
  d->model.FieldByName(QStringLiteral("F_DEFINE"))->SetAsInteger(0);
  d->model.Post();
  AppendRow();
}

// Template rows start with the type "%".
void TDuctModelEditor::AppendRow() {
  TClientDataSet* r = &d->rows;
  if (r->State() == dsEdit || r->State() == dsInsert) r->Post();
  r->Append();
  r->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(FRowKey++);
  r->FieldByName(QStringLiteral("F_DUCTMODELAUTOID"))->SetAsInteger(FAutoID);
  r->FieldByName(QStringLiteral("F_MONEYFACTOR"))->SetAsInteger(100);
  for (const char* f : {"F_DEDUCT", "F_NAMEDEDUCT", "F_ADDDEDUCT"}) r->FieldByName(QString::fromLatin1(f))->SetAsInteger(0);
  for (const char* f : {"F_DEDUCTTYPE", "F_NAMEDEDUCTTYPE", "F_ADDDEDUCTTYPE"})
    r->FieldByName(QString::fromLatin1(f))->SetAsString(QStringLiteral("%"));
}

int TDuctModelEditor::NamedTemplate(const QString& aName) const {
  TClientDataSet found;
  found.SetData(TDuctModelRuleClient().GetByName(aName));
  for (found.First(); !found.Eof(); found.Next()) {
    const int id = found.FieldByName(QStringLiteral("f_autoid"))->AsInteger();
    if (id != FAutoID) return id;
  }
  return 0;
}

QString TDuctModelEditor::Save(bool& oRefused) {
  oRefused = false;
  TClientDataSet* m = &d->model;
  TClientDataSet* r = &d->rows;
  if (m->State() == dsEdit || m->State() == dsInsert) m->Post();
  // The current row dropped when incomplete.
  const char* needed[] = {"F_HEADSHIPID", "F_MONEYFACTOR", "F_DEDUCT", "F_NAMEDEDUCT", "F_ADDDEDUCT",
                          "F_DEDUCTTYPE", "F_NAMEDEDUCTTYPE", "F_ADDDEDUCTTYPE"};
  bool incomplete = false;
  if (r->Active() && (r->State() == dsInsert || r->State() == dsEdit || !r->IsEmpty()))
    for (const char* f : needed)
      if (r->FieldByName(QString::fromLatin1(f))->AsString().isEmpty()) incomplete = true;
  if (incomplete) {
    if (r->State() == dsInsert)
      r->Cancel();
    else {
      if (r->State() == dsEdit) r->Post();
      r->Delete();
    }
  } else if (r->State() == dsEdit || r->State() == dsInsert) {
    r->Post();
  }
  AssignAutoIDs(r, 89, 1);
  if (r->IsEmpty()) {
    oRefused = true;
    return QStringLiteral(u"没有提成明细的模板不能被保存！");
  }
  if (r->ChangeCount() == 0 && m->ChangeCount() == 0) return QString();
  TClientDataSet all;
  all.SetData(TGetSaveAllRule::GetSaveStructure());
  for (auto [table, ds] : {std::pair{"T_DUCTMODELDETIAL", r}, std::pair{"T_DUCTMODEL", m}}) {
    if (ds->ChangeCount() == 0) continue;
    all.Append();
    all.FieldByName(QStringLiteral("F_TABLE"))->SetAsString(QString::fromLatin1(table));
    all.FieldByName(QStringLiteral("F_DELTA"))->SetAsVariant(ds->Delta());
    all.Post();
  }
  int errors = 0;
  QString answer;
  TDuctModelRuleClient().Save(all.Delta(), errors, answer);
  if (errors > 0 || errors == -1) {
    oRefused = true;
    return QStringLiteral(u"保存信息时有错误产生，请检查！") + answer;
  }
  m->MergeChangeLog();
  r->MergeChangeLog();
  return QString();
}
