/*
 * Edits depots in a local dataset, FRows, and sends the collected changes to the server in one go.
 * The grid only shows rows; the boxes above it follow the current row through ShowRow and write
 * back through WriteField as the operator changes them. Additions, edits and deletions stay in the
 * change log until Save sends it or Cancel drops it. Code that changes the current row itself must
 * end with ShowRow, or the boxes keep showing the old one.
 */
#include "goods/forms/depot_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "goods/forms/goods_form_routines.h"
#include "platform/field.h"
#include "proxies/staff/depot_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {
using S = QString;
}  // namespace

TDepoTForm::TDepoTForm(QWidget* aOwner) : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(S("cdsDepot"))) {
  setObjectName(S("DepoTForm"));
  setWindowTitle(QStringLiteral(u"仓库管理"));
  resize(640, 480);
  grdDepot = new QTableView(this);
  FModel = new TDataSetModel(FRows.get(), grdDepot);
  FModel->SetColumns({{S("F_ID"), QStringLiteral(u"编号")},
                      {S("F_NAME"), QStringLiteral(u"名称")},
                      {S("F_SHOPID"), QStringLiteral(u"店号")},
                      {S("F_ORDERINDEX"), QStringLiteral(u"顺序")},
                      {S("F_AVAILABLE"), QStringLiteral(u"是否可用")}});
  FModel->SetReadOnly(true);
  grdDepot->setModel(FModel);
  grdDepot->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Keeps the grid's selection and FRows' current record together; the boxes edit that record.
  new TDataSetSelectionSync(grdDepot, FModel);
  edtID = new QLineEdit(this);
  edtName = new QLineEdit(this);
  edtOrder = new QLineEdit(this);
  edtOrder->setValidator(new QIntValidator(edtOrder));
  cbbShop = new QComboBox(this);
  // The blank entry has an empty id, so ShowRow can find a match for a depot without a shop.
  cbbShop->addItem(QString(), QString());
  if (CdsDSSM) FillShopBox(cbbShop, CdsDSSM->cdsShop());
  cbbShop->setEnabled(!CurrentShopID.isEmpty() && HasPopedom(113));
  chkAvailable = new QCheckBox(QStringLiteral(u"是否可用"), this);
  auto* boxes = new QFormLayout;
  boxes->addRow(QStringLiteral(u"编号"), edtID);
  boxes->addRow(QStringLiteral(u"名称"), edtName);
  boxes->addRow(QStringLiteral(u"店号"), cbbShop);
  boxes->addRow(QStringLiteral(u"顺序"), edtOrder);
  boxes->addRow(QString(), chkAvailable);
  auto* buttons = new QHBoxLayout;
  // Auto-default is switched off because a push button in a dialog would otherwise react to Enter,
  // which here moves on to the next box.
  auto button = [&](const char16_t* text) {
    auto* b = new QPushButton(QString::fromUtf16(text), this);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  bbtnAdd = button(u"新增(&A)");
  bbtnDelete = button(u"删除(&D)");
  bbtnSave = button(u"保存(&S)");
  bbtnRefresh = button(u"刷新(&F)");
  bbtnCancel = button(u"取消(&C)");
  bbtnClose = button(u"返回(&R)");
  auto* all = new QVBoxLayout(this);
  all->addLayout(boxes);
  all->addWidget(grdDepot, 1);
  all->addLayout(buttons);
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { Add(); });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { Delete(); });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(bbtnCancel, &QPushButton::clicked, this, [this] { Cancel(); });
  connect(bbtnClose, &QPushButton::clicked, this, [this] { reject(); });
  connect(FModel, &TDataSetModel::currentRowChanged, this, [this] { ShowRow(); });
  // textEdited fires for typing and not for setText, so filling the boxes does not write back. The
  // field name is captured by value because the loop variable is gone when the signal arrives.
  for (auto [box, field] : {std::pair{edtID, "F_ID"}, {edtName, "F_NAME"}, {edtOrder, "F_ORDERINDEX"}})
    connect(box, &QLineEdit::textEdited, this, [this, name = S::fromLatin1(field)](const QString& t) { WriteField(name, t); });
  connect(cbbShop, &QComboBox::activated, this, [this] { WriteField(S("F_SHOPID"), ChosenID(cbbShop)); });
  connect(chkAvailable, &QCheckBox::clicked, this, [this](bool on) { WriteField(S("F_AVAILABLE"), on ? S("1") : S("0")); });
  Refresh();
  SetEnterMovesOn();
}

// FModel is deleted with the child widgets, after FRows, so it must be detached first.
TDepoTForm::~TDepoTForm() { FModel->SetDataSet(nullptr); }

// Loads the depots afresh, which also discards unsaved changes.
void TDepoTForm::Refresh() {
  FRows->SetData(TDepotRuleClient().GetAll());
  // "√" for a usable depot; typing "√" stores 1, anything else 0.
  if (TField* f = FRows->FindField(S("F_AVAILABLE"))) {
    // The stored number stays 0 or 1 and only its text form changes, which is why ShowRow reads
    // this field with AsInteger.
    f->OnGetText = [](TField* aField, QString& aText, bool) {
      aText = aField->AsInteger() == 1 ? QStringLiteral(u"√") : QStringLiteral(u"×");
    };
    f->OnSetText = [](TField* aField, const QString& aText) { aField->SetAsInteger(aText == QStringLiteral(u"√") ? 1 : 0); };
  }
  FModel->Refresh();
  ShowRow();
}

// The id is typed only while a new depot is entered: the stock rows and
// notes of a saved depot name it by its id.
void TDepoTForm::ShowRow() {
  // A row being inserted counts as a row even when the list was empty before it.
  const bool row = FRows->Active() && (FRows->State() == dsInsert || !FRows->IsEmpty());
  auto text = [&](const char* name) { return row ? FRows->FieldByName(S::fromLatin1(name))->AsString() : QString(); };
  // WriteField does nothing while this is set, so showing a record can never put it into edit
  // state.
  FShowing = true;
  edtID->setText(text("F_ID"));
  edtName->setText(text("F_NAME"));
  edtOrder->setText(text("F_ORDERINDEX"));
  const int shop = cbbShop->findData(text("F_SHOPID"));
  if (shop >= 0)
    cbbShop->setCurrentIndex(shop);
  else {
    cbbShop->setCurrentIndex(-1);
    cbbShop->setEditText(text("F_SHOPID"));
  }
  chkAvailable->setChecked(row && FRows->FieldByName(S("F_AVAILABLE"))->AsInteger() == 1);
  // The id stays open while the row is unknown to the server. After Add the state is dsInsert;
  // once posted by moving to another row, the update status is still usInserted; after a
  // successful save the reload clears that status and the box becomes read-only.
  edtID->setReadOnly(!row || (FRows->State() != dsInsert && FRows->UpdateStatus() != usInserted));
  for (QWidget* w : {static_cast<QWidget*>(edtName), static_cast<QWidget*>(edtOrder), static_cast<QWidget*>(chkAvailable)})
    w->setEnabled(row);
  FShowing = false;
}

// Takes a box's new text into the current row, starting an edit if none is running. The change is
// posted later, by Save or by leaving the row.
void TDepoTForm::WriteField(const QString& aField, const QString& aText) {
  if (FShowing || !FRows->Active()) return;
  // In insert or edit state the row is already open for writing. With an empty list there is no
  // row to change, so the input is ignored.
  if (FRows->State() == dsBrowse) {
    if (FRows->IsEmpty()) return;
    FRows->Edit();
  }
  TField* f = FRows->FieldByName(aField);
  // An emptied box clears the field to null instead of storing an empty string.
  if (aText.isEmpty())
    f->Clear();
  else
    f->SetAsString(aText);
}

void TDepoTForm::Add() {
  // Worked out before Append, while the dataset holds just the existing rows and not the blank new
  // one.
  const QString id = NextNumericCode(FRows.get(), S("F_ID"));
  FRows->Append();
  FRows->FieldByName(S("F_ID"))->SetAsString(id);
  if (!CurrentShopID.isEmpty()) FRows->FieldByName(S("F_SHOPID"))->SetAsString(CurrentShopID);
  FRows->FieldByName(S("F_ORDERINDEX"))->SetAsInteger(999);
  FRows->FieldByName(S("F_AVAILABLE"))->SetAsInteger(1);
  FModel->Refresh();
  ShowRow();
  edtName->setFocus();
}

// Removes the row locally; the server hears of it on Save, and Cancel brings it back.
void TDepoTForm::Delete() {
  if (FRows->RecordCount() == 0) return;
  FRows->Delete();
  FModel->Refresh();
  ShowRow();
}

void TDepoTForm::Cancel() {
  // Drops every unsaved addition, edit and deletion, not just the current row's.
  FRows->CancelUpdates();
  FModel->Refresh();
  ShowRow();
}

bool TDepoTForm::Save() {
  // Disabled while the request and its message box run, so a second click cannot send the same
  // delta again.
  bbtnSave->setEnabled(false);
  // A row still being typed has to be posted first, or its last changes would be missing from the
  // delta.
  if (FRows->State() != dsBrowse) FRows->Post();
  bool saved = true;
  // With nothing changed the result is true and no message appears.
  if (FRows->ChangeCount() > 0) {
    int errors = 0;
    QString message;
    TDepotRuleClient().Save(FRows->Delta(), errors, message);
    // On refusal (-1 or a positive count) there is no reload, so the change log survives and the
    // operator can correct it and save again.
    if (errors == -1 || errors > 0) {
      AppError(QStringLiteral(u"有错误产生，请检查！") + message);
      saved = false;
    } else {
      AppInfo(QStringLiteral(u"保存成功！"));
      // The reload replaces the change log with the server's rows, so the saved changes are not
      // sent twice.
      Refresh();
    }
  }
  bbtnSave->setEnabled(true);
  return saved;
}
