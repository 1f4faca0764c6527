/*
 * Lists suppliers by shop and edits them one at a time in a dialog. TSupplierForm holds the list
 * in FRows and reloads it after the editor closes. TSupplierEdiTForm keeps one record in FRow:
 * SetAutoID loads or starts it, ShowRow copies it to the controls, and Save calls WriteRow to copy
 * them back before it sends the delta through the rule client. The list is meant to be opened
 * through ShowSingle, which keeps a single instance in FSingle.
 */
#include "goods/forms/supplier_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/search_frame.h"
#include "goods/forms/goods_form_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/shop_rule_client.h"
#include "proxies/staff/supplier_rule_client.h"

namespace {
using S = QString;
// Paired by index with the box arrays in the constructor, ShowRow and WriteRow, and with the
// labels. A new text field has to be added at the same place in each, and the loops' count of 7
// raised.
const char* const SupplierTexts[] = {"F_NAME", "F_LINKMAN", "F_TELEPHONE", "F_MOVETEL", "F_FAX", "F_ADDRESS", "F_REMARK"};
}  // namespace

// A QPointer turns null by itself when the form is deleted, which is how ShowSingle knows that it
// must make a new one.
QPointer<TSupplierForm> TSupplierForm::FSingle;

TSupplierEdiTForm::TSupplierEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRow(std::make_unique<TClientDataSet>(S("cdsSupplier"))) {
  setObjectName(S("SupplierEdiTForm"));
  setWindowTitle(QStringLiteral(u"供应商编辑"));
  auto* form = new QFormLayout;
  // Holds the addresses of the members, so that the loop can create the boxes and store them in
  // one go.
  QLineEdit** boxes[] = {&edtName, &edtLinkman, &edtTelephone, &edtMoveTel, &edtFax, &edtAddress, &edtRemark};
  const char16_t* labels[] = {u"名称", u"联系人", u"电话", u"手机", u"传真", u"地址", u"备注"};
  for (int i = 0; i < 7; ++i) {
    *boxes[i] = new QLineEdit(this);
    form->addRow(QString::fromUtf16(labels[i]), *boxes[i]);
  }
  // The supplier's shop, shown by name.
  cbbShop = new QComboBox(this);
  TClientDataSet shops;
  shops.SetData(TShopRuleClient().GetAll(false));
  // The blank first item stands for no shop; ShowRow also falls back to it for a shop that is not
  // in the list.
  cbbShop->addItem(QString(), QString());
  for (shops.First(); !shops.Eof(); shops.Next())
    cbbShop->addItem(shops.FieldByName(S("F_NAME"))->AsString(), shops.FieldByName(S("F_ID"))->AsString());
  form->addRow(QStringLiteral(u"店号"), cbbShop);
  chkStop = new QCheckBox(QStringLiteral(u"停用"), this);
  form->addRow(QString(), chkStop);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bbtnSave = AddGoodsButton(buttons, QStringLiteral(u"保存(&S)"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"返回(&R)"), this);
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  all->addLayout(buttons);
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(bbtnClose, &QPushButton::clicked, this, [this] { reject(); });
  // Needs the controls above, because it ends in ShowRow. The dialog thus starts on a new supplier
  // until a caller sets another key.
  SetAutoID(-1);
  // Enter moves on; Esc goes back to the name.
  SetEnterMovesOn();
  SetEscapeFocuses(edtName);
}

TSupplierEdiTForm::~TSupplierEdiTForm() = default;

// The query runs for a new supplier too, because FRow has no fields of its own and Append needs
// those that come with the data. A new row starts with the current shop, if there is one, and not
// stopped.
void TSupplierEdiTForm::SetAutoID(int aAutoID) {
  FAutoID = aAutoID;
  FRow->SetData(TSupplierRuleClient().GetByAutoID(aAutoID));
  if (aAutoID < 0) {
    FRow->Append();
    if (!CurrentShopID.isEmpty()) FRow->FieldByName(S("F_SHOPID"))->SetAsString(CurrentShopID);
    FRow->FieldByName(S("F_ISSTOP"))->SetAsInteger(0);
  }
  ShowRow();
  edtName->setFocus();
}

// A row being inserted is not posted yet, so IsEmpty alone would not tell it from a key that found
// nothing. In the latter case the controls are blanked.
void TSupplierEdiTForm::ShowRow() {
  QLineEdit* boxes[] = {edtName, edtLinkman, edtTelephone, edtMoveTel, edtFax, edtAddress, edtRemark};
  for (int i = 0; i < 7; ++i) boxes[i]->setText(FRow->IsEmpty() && FRow->State() != dsInsert
                                                    ? QString()
                                                    : FRow->FieldByName(S::fromLatin1(SupplierTexts[i]))->AsString());
  const bool row = FRow->State() == dsInsert || !FRow->IsEmpty();
  cbbShop->setCurrentIndex(std::max(0, cbbShop->findData(row ? FRow->FieldByName(S("F_SHOPID"))->AsString() : QString())));
  // Remembers what the box shows, not what the row holds. For a row with shop 07 that is missing
  // from the list this is the empty id, so WriteRow sees no change and 07 survives the save.
  FShownShop = ChosenID(cbbShop);
  chkStop->setChecked(FRow->State() == dsInsert || !FRow->IsEmpty() ? FRow->FieldByName(S("F_ISSTOP"))->AsInteger() == 1
                                                                     : false);
}

void TSupplierEdiTForm::WriteRow() {
  // A loaded record has to be put into edit state first, while a new one is already in insert
  // state. With no record at all there is nothing to write.
  if (FRow->State() == dsBrowse) {
    if (FRow->IsEmpty()) return;
    FRow->Edit();
  }
  QLineEdit* boxes[] = {edtName, edtLinkman, edtTelephone, edtMoveTel, edtFax, edtAddress, edtRemark};
  for (int i = 0; i < 7; ++i) {
    TField* f = FRow->FieldByName(S::fromLatin1(SupplierTexts[i]));
    // An emptied box is stored as null, not as an empty string.
    if (boxes[i]->text().isEmpty())
      f->Clear();
    else
      f->SetAsString(boxes[i]->text());
  }
  FRow->FieldByName(S("F_ISSTOP"))->SetAsInteger(chkStop->isChecked() ? 1 : 0);
  // The shop only when chosen anew: a shop the list lacks stays.
  if (ChosenID(cbbShop) != FShownShop) {
    TField* shop = FRow->FieldByName(S("F_SHOPID"));
    if (ChosenID(cbbShop).isEmpty())
      shop->Clear();
    else
      shop->SetAsString(ChosenID(cbbShop));
  }
}

bool TSupplierEdiTForm::Save() {
  bbtnSave->setEnabled(false);
  // The destructor enables the button again on whichever path Save is left, early returns and
  // exceptions included.
  struct TEnable {
    QPushButton* b;
    ~TEnable() { b->setEnabled(true); }
  } enable{bbtnSave};
  try {
    WriteRow();
    // The key is drawn at saving time, so a dialog closed unsaved uses none up. If the server
    // refuses, the row is already posted, and the next try edits it under the same key.
    if (FRow->State() == dsInsert) FRow->FieldByName(S("F_AUTOID"))->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(36, 1));
    // Posts the pending insert or edit; the delta below is read after that.
    FRow->CheckBrowseMode();
  } catch (const std::exception& e) {
    AppError(QString::fromUtf8(e.what()));
    return false;
  }
  if (FRow->ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  TSupplierRuleClient().Save(FRow->Delta(), errors, message);
  if (!SaveAccepted(errors, message)) return false;
  // FAutoID stays -1 for a new supplier, so after a successful save the dialog offers a fresh row.
  // For an existing one it reloads the stored record.
  SetAutoID(FAutoID);
  return true;
}

TSupplierForm::TSupplierForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(S("cdsSupplier"))) {
  setObjectName(S("SupplierForm"));
  setWindowTitle(QStringLiteral(u"供应商浏览"));
  resize(960, 600);
  ccbShop = new TCheckComboBox(this);
  FillShopCheckCombo(ccbShop);
  frmSearch = new TSearchFrame(this);
  grdSupplier = new QTableView(this);
  grdSupplier->setObjectName(S("btvSupplier"));
  FModel = new TDataSetModel(FRows.get(), grdSupplier);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{S("F_AUTOID"), QStringLiteral(u"序号")},   {S("F_NAME"), QStringLiteral(u"名称")},
                      {S("F_LINKMAN"), QStringLiteral(u"联系人")}, {S("F_TELEPHONE"), QStringLiteral(u"电话")},
                      {S("F_MOVETEL"), QStringLiteral(u"手机")},   {S("F_FAX"), QStringLiteral(u"传真")},
                      {S("F_ADDRESS"), QStringLiteral(u"地址")},   {S("F_REMARK"), QStringLiteral(u"备注")},
                      {S("F_SHOPID"), QStringLiteral(u"店号")},    {S("F_ISSTOP"), QStringLiteral(u"状态")}});
  grdSupplier->setModel(FModel);
  grdSupplier->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdSupplier->setSelectionMode(QAbstractItemView::ExtendedSelection);
  new TDataSetSelectionSync(grdSupplier, FModel);
  FLayout = new TcxGridMenuPool(grdSupplier, false, false, this);
  FLayout->SetIniName(S("SupplierForm"));
  FLayout->GridMenu()->addAction(QStringLiteral(u"导出Excel"), this, [this] { ExportExcel(); });
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  top->addWidget(ccbShop);
  top->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bbtnAdd = AddGoodsButton(buttons, QStringLiteral(u"新增(&A)"), this);
  bbtnEdit = AddGoodsButton(buttons, QStringLiteral(u"修改(&E)"), this);
  bbtnDelete = AddGoodsButton(buttons, QStringLiteral(u"删除(&D)"), this);
  bbtnRefresh = AddGoodsButton(buttons, QStringLiteral(u"刷新(&F)"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"返回(&R)"), this);
  // These rights are checked once, when the form is made. The double click below looks at the edit
  // button, so it follows the same right.
  bbtnAdd->setEnabled(HasPopedom(131));
  bbtnEdit->setEnabled(HasPopedom(132));
  bbtnDelete->setEnabled(HasPopedom(133));
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(frmSearch);
  all->addWidget(grdSupplier, 1);
  all->addLayout(buttons);
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { Add(); });
  connect(bbtnEdit, &QPushButton::clicked, this, [this] { Edit(); });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { Delete(); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(bbtnClose, &QPushButton::clicked, this, [this] { close(); });
  connect(grdSupplier, &QTableView::doubleClicked, this, [this] {
    if (bbtnEdit->isEnabled()) Edit();
  });
  // The first load comes before the search frame receives the set. FSearched merely points to it;
  // FRows remains the owner.
  Refresh();
  FSearched = FRows.get();
  frmSearch->SetTable(S("V_SUPPLIER"), FSearched);
}

TSupplierForm::~TSupplierForm() {
  delete FLayout;
  // FRows is destroyed before the child widgets are, so the model is detached first.
  FModel->SetDataSet(nullptr);
}

// aOwner counts only when the form is made. WA_DeleteOnClose deletes it on closing, and the next
// call then builds a new one.
TSupplierForm* TSupplierForm::ShowSingle(QWidget* aOwner) {
  if (!FSingle) {
    FSingle = new TSupplierForm(aOwner);
    FSingle->setAttribute(Qt::WA_DeleteOnClose);
    FSingle->setModal(false);
  }
  FSingle->show();
  FSingle->raise();
  return FSingle;
}

void TSupplierForm::Refresh() {
  FRows->SetData(TSupplierRuleClient().GetVAllByShopID(TAppInfo::GetShopID(ccbShop)));
  FModel->Refresh();
}

// Reloads however the dialog ended, since it stays open after a save and may have stored several
// suppliers.
void TSupplierForm::Add() {
  TSupplierEdiTForm editor(this);
  editor.exec();
  Refresh();
}

void TSupplierForm::Edit() {
  if (!FRows->Active() || FRows->IsEmpty()) return;
  // The key is read before the dialog opens because Refresh replaces the rows; Locate then uses it
  // to return to the supplier.
  const int key = FRows->FieldByName(S("F_AUTOID"))->AsInteger();
  TSupplierEdiTForm editor(this);
  editor.SetAutoID(key);
  editor.exec();
  Refresh();
  FRows->Locate(S("F_AUTOID"), Variant(key));
}

void TSupplierForm::Delete() {
  if (!FRows->Active() || FRows->IsEmpty()) return;
  if (!AppAsk(QStringLiteral(u"您真的要删除该记录吗？"), true)) return;
  QString message;
  if (TSupplierRuleClient().DeleteByID(FRows->FieldByName(S("F_AUTOID"))->AsInteger(), message)) {
    // The row leaves the list only after the server has deleted it. Merging the change log keeps
    // this local delete from standing as a pending change.
    FRows->Delete();
    FRows->MergeChangeLog();
  } else {
    AppError(QStringLiteral(u"删除失败！") + message);
  }
}

bool TSupplierForm::ExportExcel() { return ExportGridXlsx(this, FLayout, QStringLiteral(u"供应商.xlsx")); }
