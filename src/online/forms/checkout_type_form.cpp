/*
 * Edits a list of checkout types through a read-only grid and a set of input boxes, and saves the
 * changes together. LoadData fills the working set and a clone that serves as the reference for
 * the name check. ShowRow copies the current row into the boxes, and StoreRow copies the boxes
 * back. Posting a row changes the local set only; the save button sends the collected changes.
 * While a row is pending, that is, while the state is not dsBrowse, the grid selection does not
 * move the data set.
 */
#include "online/forms/checkout_type_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "online/checkout_types.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_type_rule_client.h"

namespace {

TField* TypeField(TClientDataSet& aData, const char* aName) { return aData.FieldByName(QString::fromLatin1(aName)); }

// Ties a flag field to its check box through a member pointer, so one static table serves each
// instance of the form.
struct TFlagBox {
  const char* Field;
  QCheckBox* TCheckoutTypeEditForm::*Box;
};
// ShowRow and StoreRow both loop over this table, so a flag added here is shown, compared and
// stored without further code; its grid column is listed separately in the constructor.
const TFlagBox FlagBoxes[] = {{"F_IsStop", &TCheckoutTypeEditForm::chkIsStop},
                              {"F_IsSupplent", &TCheckoutTypeEditForm::chkIsSupplent},
                              {"F_IsCheckOut", &TCheckoutTypeEditForm::chkIsCheckOut},
                              {"F_IsNeedAuthorize", &TCheckoutTypeEditForm::chkIsNeedAuthorize}};

}  // namespace

TCheckoutTypeEditForm::TCheckoutTypeEditForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      cdsCheckoutType(std::make_unique<TClientDataSet>()),
      cdsCheckoutTypeClone(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("CheckoutTypeEditForm"));
  setWindowTitle(QStringLiteral(u"结帐类型"));
  auto* root = new QVBoxLayout(this);
  cxgrdCheckoutType = new QTableView(this);
  FModel = new TDataSetModel(cdsCheckoutType.get(), this);
  // Changes go through the boxes below the grid, where StoreRow picks them up.
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                      {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                      {QStringLiteral("F_OrderID"), QStringLiteral(u"排序号")},
                      {QStringLiteral("F_IsSupplent"), QStringLiteral(u"用于充值")},
                      {QStringLiteral("F_IsCheckOut"), QStringLiteral(u"用于结账")},
                      {QStringLiteral("F_IsStop"), QStringLiteral(u"是否停用")},
                      {QStringLiteral("F_IsNeedAuthorize"), QStringLiteral(u"需要授权")}});
  FModel->SetCheckBoxFields({QStringLiteral("F_IsSupplent"), QStringLiteral("F_IsCheckOut"), QStringLiteral("F_IsStop"),
                             QStringLiteral("F_IsNeedAuthorize")});
  cxgrdCheckoutType->setModel(FModel);
  cxgrdCheckoutType->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxgrdCheckoutType->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxgrdCheckoutType->horizontalHeader()->setStretchLastSection(true);
  root->addWidget(cxgrdCheckoutType, 1);

  auto* boxes = new QHBoxLayout;
  auto* form = new QFormLayout;
  edtID = new QLineEdit(this);
  edtID->setMaxLength(10);
  edtName = new QLineEdit(this);
  edtName->setMaxLength(20);
  edtOrderID = new QLineEdit(this);
  edtOrderID->setMaxLength(10);
  form->addRow(QStringLiteral(u"编    号"), edtID);
  form->addRow(QStringLiteral(u"名    称"), edtName);
  form->addRow(QStringLiteral(u"排 序 号"), edtOrderID);
  form->addRow(new QLabel(QStringLiteral(u"排序号用法：假如000是现金 001是银行卡 那么结帐界面 现金在上面"), this));
  boxes->addLayout(form, 1);
  auto* flags = new QVBoxLayout;
  chkIsStop = new QCheckBox(QStringLiteral(u"是否停用"), this);
  chkIsSupplent = new QCheckBox(QStringLiteral(u"用于充值"), this);
  chkIsCheckOut = new QCheckBox(QStringLiteral(u"用于结帐"), this);
  chkIsNeedAuthorize = new QCheckBox(QStringLiteral(u"需要授权"), this);
  for (QCheckBox* c : {chkIsStop, chkIsSupplent, chkIsCheckOut, chkIsNeedAuthorize}) flags->addWidget(c);
  boxes->addLayout(flags);
  root->addLayout(boxes);

  pnlHint = new QFrame(this);
  (new QHBoxLayout(pnlHint))->addWidget(new QLabel(QStringLiteral(u"恭喜,保存成功"), pnlHint));
  pnlHint->hide();
  root->addWidget(pnlHint);
  auto* buttons = new QHBoxLayout;
  btnAdd = new QPushButton(QStringLiteral(u"新 增(&A)"), this);
  btnCancel = new QPushButton(QStringLiteral(u"取 消(&C)"), this);
  bbtnSave = new QPushButton(QStringLiteral(u"保 存(&S)"), this);
  bbtnSave->setObjectName(QStringLiteral("bbtnSave"));
  btnDelete = new QPushButton(QStringLiteral(u"删 除(&D)"), this);
  btnRefresh = new QPushButton(QStringLiteral(u"刷新(&F)"), this);
  btnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  for (QPushButton* b : {btnAdd, btnCancel, bbtnSave, btnDelete, btnRefresh, btnReturn}) {
    // In a dialog, Enter would otherwise press an auto-default button; in the number box it is
    // meant to move on to the name.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  root->addLayout(buttons);
  resize(720, 480);

  connect(edtID, &QLineEdit::returnPressed, this, [this] { edtName->setFocus(); });
  connect(btnAdd, &QPushButton::clicked, this, &TCheckoutTypeEditForm::btnAddClick);
  connect(btnCancel, &QPushButton::clicked, this, &TCheckoutTypeEditForm::btnCancelClick);
  connect(bbtnSave, &QPushButton::clicked, this, &TCheckoutTypeEditForm::btnSaveClick);
  connect(btnDelete, &QPushButton::clicked, this, &TCheckoutTypeEditForm::btnDeleteClick);
  connect(btnRefresh, &QPushButton::clicked, this, &TCheckoutTypeEditForm::LoadData);
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
  // Connected after setModel, because that call gives the view a new selection model and a
  // connection to the old one would stay silent.
  connect(cxgrdCheckoutType->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& aIndex) {
            // A pending row must stay current until it is posted or cancelled; moving away here
            // would also replace what the boxes hold.
            if (!aIndex.isValid() || cdsCheckoutType->State() != dsBrowse) return;
            // Model rows count from 0 and record numbers from 1, so grid row 0 is record 1.
            cdsCheckoutType->SetRecNo(aIndex.row() + 1);
            ShowRow();
          });
  // Comes last because it writes to the boxes and the model created above.
  LoadData();
}

// The model is a child of the form and is deleted by the base class, after the data sets held as
// members are gone. Detaching it first keeps it from holding a pointer to a destroyed set.
TCheckoutTypeEditForm::~TCheckoutTypeEditForm() { FModel->SetDataSet(nullptr); }

void TCheckoutTypeEditForm::LoadData() {
  const Variant data = TCheckOutTypeRuleClient().GetAll();
  cdsCheckoutType->SetData(data);
  // The clone is filled here and nowhere else in the form, so names are compared with the types as
  // last loaded, not with rows posted since.
  cdsCheckoutTypeClone->SetData(data);
  FModel->Refresh();
  cdsCheckoutType->First();
  ShowRow();
}

// Overwrites all boxes, so typed text that should be kept has to go through StoreRow first.
// Without a row the boxes are emptied and unchecked.
void TCheckoutTypeEditForm::ShowRow() {
  const bool any = cdsCheckoutType->Active() && !cdsCheckoutType->IsEmpty();
  edtID->setText(any ? TypeField(*cdsCheckoutType, "F_ID")->AsString() : QString());
  edtName->setText(any ? TypeField(*cdsCheckoutType, "F_NAME")->AsString() : QString());
  edtOrderID->setText(any ? TypeField(*cdsCheckoutType, "F_OrderID")->AsString() : QString());
  // A flag counts as set for exactly 1; any other number shows as unchecked.
  for (const TFlagBox& f : FlagBoxes) (this->*f.Box)->setChecked(any && TypeField(*cdsCheckoutType, f.Field)->AsInteger() == 1);
}

void TCheckoutTypeEditForm::StoreRow() {
  // An unchanged row is left in browse state, so that merely pressing save does not log an edit. A
  // row already pending skips the comparison and is written in full.
  if (cdsCheckoutType->State() == dsBrowse) {
    // The number and the order number are compared and stored trimmed, the name as typed, so a
    // trailing space in the name counts as a change.
    bool same = TypeField(*cdsCheckoutType, "F_ID")->AsString() == edtID->text().trimmed() &&
                TypeField(*cdsCheckoutType, "F_NAME")->AsString() == edtName->text() &&
                TypeField(*cdsCheckoutType, "F_OrderID")->AsString() == edtOrderID->text().trimmed();
    for (const TFlagBox& f : FlagBoxes)
      same = same && (TypeField(*cdsCheckoutType, f.Field)->AsInteger() == 1) == (this->*f.Box)->isChecked();
    if (same) return;
    // Fields can be written only in an editing state, so this has to come before the assignments
    // below.
    cdsCheckoutType->Edit();
  }
  TypeField(*cdsCheckoutType, "F_ID")->SetAsString(edtID->text().trimmed());
  TypeField(*cdsCheckoutType, "F_NAME")->SetAsString(edtName->text());
  TypeField(*cdsCheckoutType, "F_OrderID")->SetAsString(edtOrderID->text().trimmed());
  for (const TFlagBox& f : FlagBoxes) TypeField(*cdsCheckoutType, f.Field)->SetAsInteger((this->*f.Box)->isChecked() ? 1 : 0);
}

void TCheckoutTypeEditForm::btnAddClick() {
  // A pending new row is posted first, as on leaving it.
  if (cdsCheckoutType->State() != dsBrowse) {
    StoreRow();
    const QString refusal = online::PostCheckoutType(*cdsCheckoutType, *cdsCheckoutTypeClone);
    if (!refusal.isEmpty()) AppInfo(refusal);
    // The two refusals part here. A blank name leaves the row pending, so the user stays on it; a
    // repeated name has cancelled the row, the state is browse again, and a fresh row is appended
    // after the message.
    if (cdsCheckoutType->State() != dsBrowse) return;
  }
  online::AppendCheckoutType(*cdsCheckoutType);
  ShowRow();
  edtID->setFocus();
}

// Undoes the pending row or the text typed into the boxes. Rows already posted or deleted keep
// their changes and still go out with the next save.
void TCheckoutTypeEditForm::btnCancelClick() {
  if (cdsCheckoutType->State() != dsBrowse) cdsCheckoutType->Cancel();
  FModel->Refresh();
  ShowRow();
}

void TCheckoutTypeEditForm::btnDeleteClick() {
  if (cdsCheckoutType->State() != dsBrowse) cdsCheckoutType->Cancel();
  // The row leaves the local set only; the deletion reaches the service with the next save. A type
  // that is kept ends the click without a message.
  if (!online::DeleteCheckoutType(*cdsCheckoutType)) return;
  FModel->Refresh();
  ShowRow();
}

void TCheckoutTypeEditForm::btnSaveClick() {
  // A first row being inserted counts as a row even if the set still reports itself empty. With no
  // row at all, storing and posting are skipped, but the change check below still runs, so
  // deleting the last type can be saved.
  const bool inRow = cdsCheckoutType->Active() && (!cdsCheckoutType->IsEmpty() || cdsCheckoutType->State() == dsInsert);
  if (inRow) {
    StoreRow();
    const QString refusal = online::PostCheckoutType(*cdsCheckoutType, *cdsCheckoutTypeClone);
    if (!refusal.isEmpty()) {
      AppInfo(refusal);
      // The refused row may have been cancelled by now, so the grid and the boxes are brought back
      // in line with the set.
      FModel->Refresh();
      ShowRow();
      return;
    }
  }
  FModel->Refresh();
  // Counts earlier posts and deletions too, so there can be something to save although the current
  // row is unchanged.
  if (cdsCheckoutType->ChangeCount() == 0) {
    AppInfo(QStringLiteral(u"没有需要保存的内容!"));
    return;
  }
  int errors = 0;
  QString message;
  TCheckOutTypeRuleClient().Save(cdsCheckoutType->Delta(), errors, message);
  // On failure the change log is left as it is, so another press of save sends the same changes
  // again.
  if (errors != 0) {
    AppInfo(QStringLiteral(u"保存失败:") + message);
    return;
  }
  // Must follow the error check: it takes the changes as the new base state, and without it the
  // next Delta would carry the saved rows once more.
  cdsCheckoutType->MergeChangeLog();
  ShowPanelHint(pnlHint, Qt::red, 1000);
}
