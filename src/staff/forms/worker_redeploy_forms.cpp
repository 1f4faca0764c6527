#include "staff/forms/worker_redeploy_forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "staff/forms/rule_list_parts.h"
#include "staff/worker_redeploy.h"

namespace {

void FillIds(QComboBox* aBox, TClientDataSet* aList, const char* aShown) {
  aBox->clear();
  aBox->addItem(QString(), QString());
  if (!aList || !aList->Active()) return;
  for (int r = 0; r < aList->RecordCount(); ++r)
    aBox->addItem(aList->ValueAt(r, aList->FieldByName(QString::fromLatin1(aShown))->Index()).toString(),
                  aList->ValueAt(r, aList->FieldByName(QString::fromLatin1(aShown))->Index()).toString());
}

}  // namespace

TWorkerRedeployEdiTForm::TWorkerRedeployEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FTransfer(std::make_unique<TWorkerRedeploy>()) {
  setObjectName(QStringLiteral("WorkerRedeployEdiTForm"));
  setWindowTitle(QStringLiteral(u"员工工作调动"));
  auto* root = new QVBoxLayout(this);
  pnlAWoke = SavedBanner(this);
  root->addWidget(pnlAWoke);
  auto* form = new QFormLayout;
  root->addLayout(form);
  auto* workerRow = new QHBoxLayout;
  edtWorker = new QLineEdit(this);
  lblWorkerName = new QLabel(this);
  workerRow->addWidget(edtWorker);
  workerRow->addWidget(lblWorkerName, 1);
  form->addRow(QStringLiteral(u"工  号："), workerRow);
  dtDate = new QDateEdit(this);
  dtDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  dtDate->setCalendarPopup(true);
  form->addRow(QStringLiteral(u"日  期："), dtDate);
  cbbShop = new QComboBox(this);
  cbbNewShop = new QComboBox(this);
  edtDept = new QLineEdit(this);
  edtNewDept = new QLineEdit(this);
  edtNewWorker = new QLineEdit(this);
  cbbDuty = new QComboBox(this);
  edtRemark = new QLineEdit(this);
  form->addRow(QStringLiteral(u"原店号："), cbbShop);
  form->addRow(QStringLiteral(u"原部门："), edtDept);
  form->addRow(QStringLiteral(u"新店号："), cbbNewShop);
  form->addRow(QStringLiteral(u"新部门："), edtNewDept);
  form->addRow(QStringLiteral(u"新工号："), edtNewWorker);
  form->addRow(QStringLiteral(u"职  务："), cbbDuty);
  form->addRow(QStringLiteral(u"备  注："), edtRemark);
  AddSaveCloseRow(this, root, btnSave, btnClose);
  edtDept->setMaxLength(50);
  edtNewDept->setMaxLength(50);
  edtNewWorker->setMaxLength(10);
  edtRemark->setMaxLength(200);
  FillIds(cbbShop, CdsDSSM ? CdsDSSM->cdsShop() : nullptr, "F_ID");
  FillIds(cbbNewShop, CdsDSSM ? CdsDSSM->cdsShop() : nullptr, "F_ID");
  FillIds(cbbDuty, BaseDSSM ? BaseDSSM->cdsT_HEADSHIP : nullptr, "F_NAME");
  for (auto [edit, field] : {std::pair{edtDept, "F_DEPT"}, std::pair{edtNewDept, "F_NEWDEPT"},
                             std::pair{edtNewWorker, "F_NEWWORKERID"}, std::pair{edtRemark, "F_REMARK"}})
  {
    const char* f = field;
    connect(edit, &QLineEdit::textEdited, this, [this, f](const QString& t) { Write(f, t.trimmed()); });
  }
  for (auto [box, field] : {std::pair{cbbShop, "F_SHOPID"}, std::pair{cbbNewShop, "F_NEWSHOPID"}, std::pair{cbbDuty, "F_DUTY"}})
  {
    const char* f = field;
    QComboBox* b = box;
    connect(b, &QComboBox::activated, this, [this, b, f] { Write(f, b->currentData().toString()); });
  }
  connect(dtDate, &QDateEdit::dateChanged, this, [this] { Write("F_DATE", dtDate->date().toString(QStringLiteral("yyyy-MM-dd"))); });
  connect(edtWorker, &QLineEdit::editingFinished, this, [this] {
    if (!btnClose->hasFocus()) WorkerLeft();
  });
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  SetAutoID(-1);
  // Enter moves on; Esc goes back to the worker's number.
  SetEnterMovesOn();
  SetEscapeFocuses(edtWorker);
}

TWorkerRedeployEdiTForm::~TWorkerRedeployEdiTForm() = default;

void TWorkerRedeployEdiTForm::SetAutoID(int aAutoID) {
  try {
    FTransfer->Load(aAutoID);
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
  ShowRecord();
}

void TWorkerRedeployEdiTForm::Write(const char* aField, const QString& aText) {
  if (FShowing) return;
  TClientDataSet& r = FTransfer->Record();
  if (!r.Active() || r.IsEmpty()) return;
  try {
    if (r.State() == dsBrowse) r.Edit();
    TField* f = r.FieldByName(QString::fromLatin1(aField));
    if (aText.isEmpty()) f->Clear(); else f->SetAsString(aText);
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
}

void TWorkerRedeployEdiTForm::ShowRecord() {
  FShowing = true;
  TClientDataSet& r = FTransfer->Record();
  edtWorker->setText(FieldText(r, "F_WORKERID"));
  const QString date = FieldText(r, "F_DATE");
  TField* d = r.Active() && !r.IsEmpty() ? r.FindField(QStringLiteral("F_DATE")) : nullptr;
  dtDate->setDate(d && !d->IsNull() ? d->AsDateTime().toQDate() : RoutineNow().toQDate());
  for (auto [box, field] : {std::pair{cbbShop, "F_SHOPID"}, std::pair{cbbNewShop, "F_NEWSHOPID"}, std::pair{cbbDuty, "F_DUTY"}})
    box->setCurrentIndex(std::max(0, box->findData(FieldText(r, field))));
  for (auto [edit, field] : {std::pair{edtDept, "F_DEPT"}, std::pair{edtNewDept, "F_NEWDEPT"},
                             std::pair{edtNewWorker, "F_NEWWORKERID"}, std::pair{edtRemark, "F_REMARK"}})
    edit->setText(FieldText(r, field));
  FShowing = false;
}

void TWorkerRedeployEdiTForm::WorkerLeft() {
  QString name;
  TRedeployWorker found = TRedeployWorker::Unknown;
  try {
    found = FTransfer->TakeWorker(edtWorker->text(), name);
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
    return;
  }
  if (found != TRedeployWorker::Found) {
    AppMessageBox(found == TRedeployWorker::Departed ? QStringLiteral(u"您输入的职员已离职!")
                                                     : QStringLiteral(u"您输入的职员不存在,请检查!"),
                  AppCaption, MB::ICONINFORMATION);
    edtWorker->setFocus();
    return;
  }
  ShowRecord();
  lblWorkerName->setText(name);
}

QWidget* TWorkerRedeployEdiTForm::InputOf(const QString& aField) const {
  if (aField == QStringLiteral("F_NEWWORKERID")) return edtNewWorker;
  if (aField == QStringLiteral("F_NEWSHOPID")) return cbbNewShop;
  if (aField == QStringLiteral("F_SHOPID")) return cbbShop;
  return edtWorker;
}

void TWorkerRedeployEdiTForm::Save() {
  TWorkerRedeploy::TAnswer a;
  try {
    a = FTransfer->Save();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
    return;
  }
  if (!a.Message.isEmpty()) {
    AppMessageBox(a.Message, AppCaption, a.Focus.isEmpty() || a.Focus == QStringLiteral("F_WORKERID") ? MB::ICONERROR
                                                                                                        : MB::ICONINFORMATION);
    if (!a.Focus.isEmpty()) InputOf(a.Focus)->setFocus();
    if (!a.TransferSaved) return;
  }
  if (!a.Saved) return;
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  ShowRecord();
  lblWorkerName->clear();
  edtWorker->setFocus();
}

TWorkerRedeployForm::TWorkerRedeployForm(QWidget* aOwner)
    : TStaffEventBrowseForm(RedeployEventKind(RoutineNow().toQDate()), aOwner) {
  ShowEdit = [this](int aAutoID, const QString&) {
    TWorkerRedeployEdiTForm form(this);
    form.SetAutoID(aAutoID);
    if (aAutoID >= 0) form.edtWorker->setEnabled(false);
    form.exec();
  };
}
