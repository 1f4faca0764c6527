/*
 * Lists commission templates with their rows, and edits one template in a second dialog. The list
 * form loads the detail rows of all templates at once and shows those of the selected template by
 * filter, so moving through the list needs no server call. Every change made from the list (edit,
 * delete, default mark) goes to the server and is followed by Reload, which replaces both
 * datasets. The editor form is a thin layer over TDuctModelEditor, which holds the template and
 * its rows and does the saving.
 */
#include "goods/forms/duct_model_forms.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "goods/duct_model_editor.h"
#include "goods/forms/goods_form_routines.h"
#include "platform/client_data_set.h"
#include "proxies/staff/duct_model_rule_client.h"
#include "proxies/staff/head_ship_rule_client.h"

namespace {
using S = QString;

// Columns of the list form's lower grid, which shows the job title by name. The editor has its own
// set with F_HEADSHIPID, since there the title is chosen.
const std::vector<std::pair<QString, QString>> TemplateRowColumns = {
    {S("F_HEADSHIPNAME"), QStringLiteral(u"职务")},       {S("F_MONEYFACTOR"), QStringLiteral(u"业绩比例(%)")},
    {S("F_DEDUCT"), QStringLiteral(u"提成")},             {S("F_DEDUCTTYPE"), QStringLiteral(u"提成类型")},
    {S("F_NAMEDEDUCT"), QStringLiteral(u"指定提成")},     {S("F_NAMEDEDUCTTYPE"), QStringLiteral(u"指定提成类型")},
    {S("F_ADDDEDUCT"), QStringLiteral(u"加钟提成")},      {S("F_ADDDEDUCTTYPE"), QStringLiteral(u"加钟提成类型")}};

// Without auto-default, Enter in a dialog does not press one of these buttons by accident.
QPushButton* Button(QWidget* owner, QHBoxLayout* row, const QString& text) {
  auto* b = new QPushButton(text, owner);
  b->setAutoDefault(false);
  row->addWidget(b);
  return b;
}
}  // namespace

TDuctModelBrowseoForm::TDuctModelBrowseoForm(QWidget* aOwner)
    : TBaseForm(aOwner), FModels(std::make_unique<TClientDataSet>(S("cdsDuctModel"))),
      FRows(std::make_unique<TClientDataSet>(S("cdsDuctModelDetail"))) {
  setObjectName(S("DuctModelBrowseoForm"));
  setWindowTitle(QStringLiteral(u"提成模板管理"));
  resize(900, 520);
  grdModel = new QTableView(this);
  FModelModel = new TDataSetModel(FModels.get(), grdModel);
  FModelModel->SetReadOnly(true);
  FModelModel->SetColumns({{S("f_autoid"), QStringLiteral(u"序号")}, {S("f_name"), QStringLiteral(u"名称")}, {S("F_DEFINE"), QStringLiteral(u"设置默认")}});
  grdModel->setModel(FModelModel);
  grdModel->setToolTip(QStringLiteral(u"点击右键可取消或设置默认"));
  grdModel->setContextMenuPolicy(Qt::CustomContextMenu);
  new TDataSetSelectionSync(grdModel, FModelModel);
  grdRows = new QTableView(this);
  FRowModel = new TDataSetModel(FRows.get(), grdRows);
  FRowModel->SetReadOnly(true);
  FRowModel->SetColumns(TemplateRowColumns);
  grdRows->setModel(FRowModel);
  auto* buttons = new QHBoxLayout;
  bbtnAdd = Button(this, buttons, QStringLiteral(u"新增(&A)"));
  bbtnEdit = Button(this, buttons, QStringLiteral(u"修改(&E)"));
  bbtnDelete = Button(this, buttons, QStringLiteral(u"删除(&D)"));
  bbtnSelect = Button(this, buttons, QStringLiteral(u"选择(&S)"));
  bbtnRefresh = Button(this, buttons, QStringLiteral(u"刷新(&R)"));
  bbtnClose = Button(this, buttons, QStringLiteral(u"返回(&R)"));
  // Enabled by SetSelect when the form is opened as a chooser.
  bbtnSelect->setEnabled(false);
  auto* all = new QVBoxLayout(this);
  all->addWidget(grdModel, 1);
  all->addWidget(grdRows, 1);
  all->addLayout(buttons);
  // Each move to another template narrows the lower grid to its rows.
  connect(FModelModel, &TDataSetModel::currentRowChanged, this, [this] { ShowRows(); });
  // An id of -1 opens the editor on a new template. Open restores the earlier selection, so the
  // cursor is moved to the last row afterwards.
  connect(bbtnAdd, &QPushButton::clicked, this, [this] {
    Open(-1);
    FModels->Last();
  });
  connect(bbtnEdit, &QPushButton::clicked, this, [this] {
    if (!FModels->IsEmpty()) Open(SelectedID());
  });
  // The question names the template, so the empty list has to be ruled out before the name is
  // read.
  connect(bbtnDelete, &QPushButton::clicked, this, [this] {
    if (FModels->IsEmpty()) return;
    if (!AppAsk(QStringLiteral(u"真的要删除[") + FModels->FieldByName(S("f_name"))->AsString() + QStringLiteral(u"]模板吗"), true)) return;
    QString message;
    if (TDuctModelRuleClient().DeleteByID(SelectedID(), message))
      Reload();
    else
      AppError(QStringLiteral(u"删除失败！") + message);
  });
  connect(bbtnSelect, &QPushButton::clicked, this, [this] {
    if (!FModels->IsEmpty()) accept();
  });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { Reload(); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  // A double click in either grid chooses the template in choosing mode and edits it otherwise.
  auto twice = [this] {
    if (FSelect)
      accept();
    else if (!FModels->IsEmpty())
      Open(SelectedID());
  };
  connect(grdModel, &QTableView::doubleClicked, this, twice);
  connect(grdRows, &QTableView::doubleClicked, this, twice);
  connect(grdModel, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    // The entry's wording follows the current mark: F_DEFINE 1 offers to remove the default, other
    // values to set it.
    QAction* a = menu.addAction(!FModels->IsEmpty() && FModels->FieldByName(S("F_DEFINE"))->AsInteger() == 1
                                    ? QStringLiteral(u"取消默认")
                                    : QStringLiteral(u"设成默认"));
    a->setEnabled(!FModels->IsEmpty());
    // exec returns null when the menu is dismissed, which never equals the action, so the mark
    // then stays as it is.
    if (menu.exec(grdModel->viewport()->mapToGlobal(at)) == a) ToggleDefine();
  });
  Reload();
  SetEnterMovesOn();
}

// Both models are deleted with the child widgets, after the datasets, so they are detached while
// the datasets still exist.
TDuctModelBrowseoForm::~TDuctModelBrowseoForm() {
  FModelModel->SetDataSet(nullptr);
  FRowModel->SetDataSet(nullptr);
}

TClientDataSet* TDuctModelBrowseoForm::cdsDuctModel() const { return FModels.get(); }

// Call it before showing the form; the caller then reads SelectedID after the form is accepted.
void TDuctModelBrowseoForm::SetSelect() {
  FSelect = true;
  bbtnSelect->setEnabled(true);
  setWindowTitle(QStringLiteral(u"选择提成方式"));
}

// 0 stands for no selection, and ShowRows and Open both rely on that.
int TDuctModelBrowseoForm::SelectedID() const {
  return FModels->Active() && !FModels->IsEmpty() ? FModels->FieldByName(S("f_autoid"))->AsInteger() : 0;
}

void TDuctModelBrowseoForm::Reload() {
  TDuctModelRuleClient rule;
  // The details come first, so that a row change raised while the templates load already filters
  // the new rows.
  FRows->SetData(rule.GetAllDetail());
  FModels->SetData(rule.GetAll());
  ShowRows();
}

void TDuctModelBrowseoForm::ShowRows() {
  // For template 7 the filter reads "F_DUCTMODELAUTOID = 7". With no selection it asks for 0.
  FRows->SetFilter(S("F_DUCTMODELAUTOID = ") + QString::number(SelectedID()));
  FRows->SetFiltered(true);
}

// The current F_DEFINE value is passed along with the id, so the call carries the state to be
// switched.
void TDuctModelBrowseoForm::ToggleDefine() {
  if (FModels->IsEmpty()) return;
  TDuctModelRuleClient().UpdateDefine(SelectedID(), FModels->FieldByName(S("F_DEFINE"))->AsInteger());
  Reload();
  // Reload loses the position, so the cursor goes to the template now marked as default. If none
  // is marked, there is nothing to find.
  FModels->Locate(S("F_DEFINE"), Variant(1));
}

// Runs the editor and then reloads whether or not it saved, since the editor's result is not
// looked at.
void TDuctModelBrowseoForm::Open(int aID) {
  TDuctModelEdiTForm editor(this);
  editor.SetFID(aID);
  editor.exec();
  // The id has to be remembered before Reload replaces the rows; 0 means there was no selection to
  // restore.
  const int keep = SelectedID();
  Reload();
  if (keep > 0) FModels->Locate(S("f_autoid"), Variant(keep));
}

TDuctModelEdiTForm::TDuctModelEdiTForm(QWidget* aOwner) : TBaseForm(aOwner), FEditor(std::make_unique<TDuctModelEditor>()) {
  setObjectName(S("DuctModelEdiTForm"));
  setWindowTitle(QStringLiteral(u"提成模板编辑"));
  resize(860, 460);
  edtName = new QLineEdit(this);
  edtName->setMaxLength(20);
  grdRows = new QTableView(this);
  // The grid edits the editor object's rows directly; no copy is kept in the form.
  FModel = new TDataSetModel(FEditor->Rows(), grdRows);
  FModel->SetColumns({{S("F_HEADSHIPID"), QStringLiteral(u"职务")}, {S("F_MONEYFACTOR"), QStringLiteral(u"比例(%)")}, {S("F_DEDUCT"), QStringLiteral(u"提成")},
                      {S("F_DEDUCTTYPE"), QStringLiteral(u"类型")}, {S("F_NAMEDEDUCT"), QStringLiteral(u"指定")}, {S("F_NAMEDEDUCTTYPE"), QStringLiteral(u"类型")},
                      {S("F_ADDDEDUCT"), QStringLiteral(u"加钟")}, {S("F_ADDDEDUCTTYPE"), QStringLiteral(u"类型")}});
  grdRows->setModel(FModel);
  FHeadShips = std::make_unique<TClientDataSet>(S("cdsHeadShip"));
  FHeadShips->SetData(THeadShipRuleClient().GetByQueue(true, false));
  // Column 0 is F_HEADSHIPID in the list above; the delegate offers job titles for it. If the
  // columns are reordered, this index has to follow.
  grdRows->setItemDelegateForColumn(0, new TIdNameDelegate(FHeadShips.get(), grdRows));
  new TDataSetSelectionSync(grdRows, FModel);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral(u"名称"), edtName);
  auto* buttons = new QHBoxLayout;
  bbtnAdd = Button(this, buttons, QStringLiteral(u"新增行"));
  bbtnSave = Button(this, buttons, QStringLiteral(u"保存(&S)"));
  bbtnClose = Button(this, buttons, QStringLiteral(u"返回(&R)"));
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  all->addWidget(grdRows, 1);
  all->addLayout(buttons);
  // Going to the close button also ends editing of the name. Skipping the check then lets the
  // operator leave with an empty or duplicate name without being stopped by a message.
  connect(edtName, &QLineEdit::editingFinished, this, [this] {
    if (!bbtnClose->hasFocus()) NameLeft();
  });
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { FEditor->AppendRow(); });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  // Enter moves on, except in the grid; Esc goes back to the name.
  SetEnterMovesOn({grdRows});
  SetEscapeFocuses(edtName);
}

// The model shows rows owned by FEditor, which is freed before the child widgets are.
TDuctModelEdiTForm::~TDuctModelEdiTForm() { FModel->SetDataSet(nullptr); }

// Loads a template into the editor and shows its name. NameLeft also uses it to switch to an
// existing template.
void TDuctModelEdiTForm::SetFID(int aID) {
  FEditor->SetID(aID);
  edtName->setText(FEditor->Model()->FieldByName(S("f_name"))->AsString());
}

// Checks the typed name and stores it in the template. A name used by another template is never
// stored: a new template may switch over to the existing one, an existing template has to take
// another name.
void TDuctModelEdiTForm::NameLeft() {
  const QString name = edtName->text().trimmed();
  if (name.isEmpty()) {
    AppError(QStringLiteral(u"输入提成模板名称"));
    edtName->setFocus();
    return;
  }
  TClientDataSet* m = FEditor->Model();
  // An unchanged name would find the template itself, so it is accepted before the search.
  if (name == m->FieldByName(S("f_name"))->AsString()) return;
  // A positive result is the id of the template with this name.
  const int other = FEditor->NamedTemplate(name);
  const bool isNew = m->UpdateStatus() == usInserted;
  if (other > 0 && isNew) {
    if (!AppAsk(u'[' + name + QStringLiteral(u"] 已经存在 是否修改"), true)) return edtName->setFocus();
    // From here on the dialog edits the existing template, and what was entered for the new one is
    // replaced.
    return SetFID(other);
  }
  if (other > 0) {
    AppInfo(u'[' + name + QStringLiteral(u"]已经存在，请换个名称"));
    return edtName->setFocus();
  }
  m->Edit();
  m->FieldByName(S("f_name"))->SetAsString(name);
  m->Post();
}

// Closes the dialog on success and stays open on refusal. The name is not read from the box here;
// NameLeft has already put it into the template.
void TDuctModelEdiTForm::Save() {
  bool refused = false;
  const QString answer = FEditor->Save(refused);
  if (!refused) return accept();
  // The answer's opening words decide between an error box and a plain notice, so this prefix has
  // to match the text FEditor->Save returns.
  if (answer.startsWith(QStringLiteral(u"保存信息时")))
    AppError(answer);
  else
    AppInfo(answer);
}
