#include "admin/cal_money_parameter_list_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/cal_syc_option_form.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/key_preview.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/cal_money_rule_client.h"

namespace {
struct TParameterColumn {
  const char* field;
  const char16_t* label;
};
const TParameterColumn ParameterColumns[] = {
    {"F_FIELDDISPLAYNAME", u"字段名"}, {"F_FIELDVARNAME", u"变量名"},    {"F_VARTYPE", u"变量类型"},
    {"F_LINKFIELDNAME", u"对应字段"},  {"F_ISRESULT", u"是否返回值"},   {"F_ISVIEW", u"显示菜单"},
    {"F_REMARK", u"备注"}};
}  // namespace

TCalMoneyParameterLisTForm::TCalMoneyParameterLisTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FData(std::make_unique<TClientDataSet>(QStringLiteral("cdsCalMoneyParameterList"))) {
  setObjectName(QStringLiteral("CalMoneyParameterLisTForm"));
  setWindowTitle(QStringLiteral("阶梯提成参数列表"));
  resize(1000, 560);
  grdParameters = new QTableView(this);
  grdParameters->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdParameters->setSelectionMode(QAbstractItemView::SingleSelection);
  FModel = new TDataSetModel(FData.get(), grdParameters);
  FModel->SetReadOnly(true);
  FModel->SetCheckBoxFields({QStringLiteral("F_ISRESULT"), QStringLiteral("F_ISVIEW")});
  grdParameters->setModel(FModel);
  new TDataSetSelectionSync(grdParameters, FModel);
  lblCount = new QLabel(this);
  lblCount->setObjectName(QStringLiteral("lblCount"));

  auto* panel = new QFormLayout;
  auto line = [this, panel](const QString& aLabel, const QString& aName) {
    auto* e = new QLineEdit(this);
    e->setObjectName(aName);
    panel->addRow(aLabel, e);
    e->installEventFilter(this);
    return e;
  };
  edtDisplayName = line(QStringLiteral("字 段 名"), QStringLiteral("edtDisplayName"));
  edtVarName = line(QStringLiteral("变 量 名"), QStringLiteral("edtVarName"));
  edtRemark = line(QStringLiteral("备    注"), QStringLiteral("edtRemark"));
  cbbVarType = new QComboBox(this);
  cbbVarType->addItems({QStringLiteral("数值"), QStringLiteral("文字")});
  cbbVarType->setCurrentIndex(-1);
  cbbVarType->installEventFilter(this);
  panel->addRow(QStringLiteral("变量类型"), cbbVarType);
  edtLinkField = line(QStringLiteral("对应字段"), QStringLiteral("edtLinkField"));
  chkIsResult = new QCheckBox(QStringLiteral("是否返回值"), this);
  chkIsView = new QCheckBox(QStringLiteral("显示菜单"), this);
  chkIsResult->installEventFilter(this);
  chkIsView->installEventFilter(this);
  panel->addRow(chkIsResult);
  panel->addRow(chkIsView);

  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](const QString& aName, const QString& aText) {
    auto* b = new QPushButton(aText, this);
    b->setObjectName(aName);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  btnAppend = button(QStringLiteral("btnAppend"), QStringLiteral("新  增"));
  btnDelete = button(QStringLiteral("btnDelete"), QStringLiteral("删  除"));
  bbtnSave = button(QStringLiteral("bbtnSave"), QStringLiteral("保 存"));
  btnRefresh = button(QStringLiteral("btnRefresh"), QStringLiteral("刷  新"));
  btnReturn = button(QStringLiteral("btnReturn"), QStringLiteral("返回(&R)"));
  buttons->addStretch();

  pnlHint = new QWidget(this);
  auto* hintLayout = new QHBoxLayout(pnlHint);
  hintLayout->addWidget(new QLabel(SavedText, pnlHint), 0, Qt::AlignCenter);
  pnlHint->hide();

  auto* left = new QVBoxLayout;
  left->addWidget(grdParameters, 1);
  left->addWidget(lblCount);
  auto* body = new QHBoxLayout;
  body->addLayout(left, 3);
  body->addLayout(panel, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(pnlHint);
  layout->addLayout(body, 1);

  auto text = [this](QLineEdit* aEdit, const char* aField) {
    connect(aEdit, &QLineEdit::textEdited, this,
            [this, aField](const QString& v) { FieldFromControl(QString::fromLatin1(aField), v); });
  };
  text(edtDisplayName, "F_FIELDDISPLAYNAME");
  text(edtVarName, "F_FIELDVARNAME");
  text(edtRemark, "F_REMARK");
  text(edtLinkField, "F_LINKFIELDNAME");
  connect(cbbVarType, &QComboBox::currentTextChanged, this,
          [this](const QString& v) { FieldFromControl(QStringLiteral("F_VARTYPE"), v); });
  connect(chkIsResult, &QCheckBox::toggled, this,
          [this](bool on) { FieldFromControl(QStringLiteral("F_ISRESULT"), on ? 1 : 0); });
  connect(chkIsView, &QCheckBox::toggled, this,
          [this](bool on) { FieldFromControl(QStringLiteral("F_ISVIEW"), on ? 1 : 0); });
  connect(FModel, &TDataSetModel::currentRowChanged, this, [this] { ShowRow(); });
  connect(btnAppend, &QPushButton::clicked, this, &TCalMoneyParameterLisTForm::AppendRow);
  connect(btnDelete, &QPushButton::clicked, this, &TCalMoneyParameterLisTForm::DeleteRow);
  connect(bbtnSave, &QPushButton::clicked, this, &TCalMoneyParameterLisTForm::Save);
  connect(btnRefresh, &QPushButton::clicked, this, &TCalMoneyParameterLisTForm::LoadData);
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
  LoadData();
}

TCalMoneyParameterLisTForm::~TCalMoneyParameterLisTForm() {
  // The grid's model lets go of the data set before the data set goes.
  FModel->SetDataSet(nullptr);
}

void TCalMoneyParameterLisTForm::LoadData() {
  FData->Close();
  FData->SetData(TCalMoneyRuleClient().GetParameterListData());
  for (const TParameterColumn& c : ParameterColumns)
    if (TField* f = FData->FindField(QString::fromLatin1(c.field))) f->SetDisplayLabel(QString::fromUtf16(c.label));
  for (TField* f : FData->FieldList()) {
    bool shown = false;
    for (const TParameterColumn& c : ParameterColumns) shown = shown || f->FieldName().compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0;
    f->Visible = shown;
  }
  FModel->Refresh();
  FData->First();
  ShowRow();
}

void TCalMoneyParameterLisTForm::UpdateCount() {
  lblCount->setText(QStringLiteral("字段数:%1").arg(FData->Active() ? FData->RecordCount() : 0));
}

void TCalMoneyParameterLisTForm::ShowRow() {
  FShowing = true;
  const bool hasRow = FData->Active() && (!FData->IsEmpty() || FData->State() == dsInsert);
  auto value = [this, hasRow](const char* aField) {
    return hasRow ? FData->FieldByName(QString::fromLatin1(aField))->AsString() : QString();
  };
  edtDisplayName->setText(value("F_FIELDDISPLAYNAME"));
  edtVarName->setText(value("F_FIELDVARNAME"));
  edtRemark->setText(value("F_REMARK"));
  edtLinkField->setText(value("F_LINKFIELDNAME"));
  cbbVarType->setCurrentIndex(cbbVarType->findText(value("F_VARTYPE")));
  chkIsResult->setChecked(value("F_ISRESULT") == u"1");
  chkIsView->setChecked(value("F_ISVIEW") == u"1");
  FShowing = false;
  UpdateCount();
}

bool TCalMoneyParameterLisTForm::TryEdit() {
  if (FData->State() == dsEdit || FData->State() == dsInsert) return true;
  if (!FData->Active() || FData->IsEmpty() || !HasScriptRight(188)) return false;
  FData->Edit();
  return true;
}

void TCalMoneyParameterLisTForm::FieldFromControl(const QString& aField, const QVariant& aValue) {
  if (FShowing) return;
  if (!TryEdit()) {
    ShowRow();
    return;
  }
  TField* f = FData->FieldByName(aField);
  if (aValue.typeId() == QMetaType::Int)
    f->SetAsInteger(aValue.toInt());
  else
    f->SetAsString(aValue.toString());
}

void TCalMoneyParameterLisTForm::AppendRow() {
  if (!FData->Active() || !HasScriptRight(187)) return;
  FData->Append();
  FData->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(FNextID++);
  FData->FieldByName(QStringLiteral("F_ISRESULT"))->SetAsInteger(0);
  ShowRow();
  edtDisplayName->setFocus();
}

void TCalMoneyParameterLisTForm::DeleteRow() {
  if (!FData->Active()) return;
  if (FData->State() == dsEdit || FData->State() == dsInsert) {
    FData->Cancel();
  } else if (!FData->IsEmpty()) {
    if (HasScriptRight(190))
      FData->Delete();
    else
      FData->CancelUpdates();
  }
  ShowRow();
}

void TCalMoneyParameterLisTForm::Save() {
  if (!FData->Active()) return;
  FData->CheckBrowseMode();
  if (FData->ChangeCount() == 0) return;
  AssignAutoIDs(FData.get(), 72, 1);
  int errors = 0;
  QString answer;
  TCalMoneyRuleClient().SaveParameterList(FData->Delta(), errors, answer);
  if (errors > 0 || errors == -1) {
    AppMessageBox(SaveErrorPrefix + answer, AppCaption, MB::OK | MB::ICONERROR);
    return;
  }
  ShowPanelHint(pnlHint, Qt::red, 1000);
  LoadData();
}

bool TCalMoneyParameterLisTForm::eventFilter(QObject* aObject, QEvent* aEvent) {
  // Enter moves to the next control.
  if (IsEnterPress(aEvent)) {
    focusNextChild();
    return true;
  }
  return TBaseForm::eventFilter(aObject, aEvent);
}
