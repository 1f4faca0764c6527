/*
 * Three modal windows sit over their rule objects here. Each form owns its rules through FRules
 * and shows the rules' datasets through TDataSetModel, so a change made by the rules becomes
 * visible once the model is refreshed. In the two list windows a move in the upper grid makes the
 * rules follow the current package and the lower grid is redrawn from that. The editor works the
 * other way round: ShowPackage copies the package row into the widgets and WritePackage copies the
 * widgets back, which has to happen before the rules save. Most button clicks run through
 * RunHandled.
 */
#include "storedvalue/vouchers/forms/package_ticket_forms.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "rights/temp_accredit.h"
#include "serverlink/cds_dssm.h"
#include "storedvalue/vouchers/forms/voucher_form_parts.h"

using namespace checkout;

namespace {

// Latin-1 is enough because the names passed in are plain ASCII field names.
QString PackageText(const char* aName) { return QString::fromLatin1(aName); }

}  // namespace

// ---- The list ----

TPackageTicketBrowseForm::TPackageTicketBrowseForm(QWidget* aOwner)
    : QDialog(aOwner), FRules(std::make_unique<TPackageTicketBrowse>()) {
  setObjectName(QStringLiteral("PackageTicketBrowseForm"));
  setWindowTitle(QStringLiteral(u"套票管理"));
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  cbShop = new QComboBox(this);
  FillShopBox(cbShop, false);
  SelectData(cbShop, CurrentShopID);
  // The shop can be changed when a current shop is set and the user holds right 151. A new choice
  // takes effect at the next LoadData, since the box itself is not connected to a reload.
  cbShop->setEnabled(!CurrentShopID.isEmpty() && HasPopedomIn(UserPopedom, 151));
  cbShowStopped = new QCheckBox(QStringLiteral(u"显示停用"), this);
  btnRefresh = MakeVoucherButton(this, QStringLiteral(u"刷新(&F)"));
  top->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  top->addWidget(cbShop);
  top->addWidget(cbShowStopped);
  top->addWidget(btnRefresh);
  top->addStretch();
  v->addLayout(top);

  FPackageModel = std::make_unique<TDataSetModel>(FRules->Packages());
  // The grid is for viewing; packages are changed through the editor that OpenEditor starts.
  FPackageModel->SetReadOnly(true);
  FPackageModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                             {QStringLiteral("F_GOODSSHOWNAME"), QStringLiteral(u"关联项目")},
                             {QStringLiteral("F_ValidityDay"), QStringLiteral(u"有效时长(天)")},
                             {QStringLiteral("F_AVAILABLEMARK"), QStringLiteral(u"是否可用")},
                             {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                             {QStringLiteral("F_CREATEUSERID"), QStringLiteral(u"创建人")},
                             {QStringLiteral("F_CREATETIME"), QStringLiteral(u"创建时间")},
                             {QStringLiteral("F_MODIFYUSERID"), QStringLiteral(u"修改人")},
                             {QStringLiteral("F_MODIFYTIME"), QStringLiteral(u"修改时间")}});
  grdPackage = MakeVoucherGrid(this, FPackageModel.get(), QStringLiteral("grdPackage"));
  v->addWidget(grdPackage, 2);
  FLineModel = std::make_unique<TDataSetModel>(FRules->Lines());
  FLineModel->SetReadOnly(true);
  FLineModel->SetColumns({{QStringLiteral("F_TicketTypeID"), QStringLiteral(u"消费券类型编号")},
                          {QStringLiteral("F_NAME"), QStringLiteral(u"消费券类型名称")},
                          {QStringLiteral("F_Amount"), QStringLiteral(u"数量")}});
  grdLines = MakeVoucherGrid(this, FLineModel.get(), QStringLiteral("grdLines"));
  v->addWidget(grdLines, 1);

  auto* bottom = new QHBoxLayout();
  btnAdd = MakeVoucherButton(this, QStringLiteral(u"新增(&A)"));
  btnEdit = MakeVoucherButton(this, QStringLiteral(u"修改(&E)"));
  btnDelete = MakeVoucherButton(this, QStringLiteral(u"删除(&D)"));
  btnReturn = MakeVoucherButton(this, QStringLiteral(u"返回(&R)"));
  bottom->addStretch();
  for (QPushButton* b : {btnAdd, btnEdit, btnDelete, btnReturn}) bottom->addWidget(b);
  v->addLayout(bottom);
  resize(900, 540);

  // The dialog lives on the stack of this call, so it is gone by the time the callers reload. An
  // empty id starts a new package, any other id opens that one.
  OpenEditor = [this](const QString& aID) {
    TPackageTicketEditForm editor(this);
    editor.SetID(aID);
    editor.exec();
  };
  // Master and detail: the rules first bring Lines() in step with the package under the cursor,
  // then the lower grid redraws. Refreshing before FollowCurrent would show the lines of the
  // package just left.
  connect(FPackageModel.get(), &TDataSetModel::currentRowChanged, this, [this] {
    FRules->FollowCurrent();
    FLineModel->Refresh();
  });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { RunHandled([this] { LoadData(); }); });
  connect(cbShowStopped, &QCheckBox::toggled, this, [this] { RunHandled([this] { LoadData(); }); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { RunHandled([this] { btnAddClick(); }); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { RunHandled([this] { btnEditClick(); }); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { RunHandled([this] { btnDeleteClick(); }); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { reject(); });

  // The first load needs the shop box, the tick and both models, so it comes after all of them are
  // built.
  LoadData();
  FPackageMenu = new TcxGridMenuPool(grdPackage, false, false, this);
  FPackageMenu->SetIniName(QStringLiteral("PackageTicketBrowse"), false);
  FLineMenu = new TcxGridMenuPool(grdLines, false, false, this);
  FLineMenu->SetIniName(QStringLiteral("PackageTicketBrowse1"), false);
}

// Defined here and not in the header, because the header merely forward-declares TDataSetModel and
// unique_ptr needs the complete type to delete it.
TPackageTicketBrowseForm::~TPackageTicketBrowseForm() = default;

// Runs the query with the shop chosen and the stopped packages wanted or not, then redraws both
// grids, as a reload can change the current package and so its lines.
void TPackageTicketBrowseForm::LoadData() {
  FRules->Load(cbShop->currentData().toString(), cbShowStopped->isChecked());
  FPackageModel->Refresh();
  FLineModel->Refresh();
}

void TPackageTicketBrowseForm::btnAddClick() {
  OpenEditor(QString());
  LoadData();
  // Moves to the end of the list, also when the editor was closed without saving.
  FRules->Packages()->Last();
}

void TPackageTicketBrowseForm::btnEditClick() {
  if (!HasRow(FRules->Packages())) return;
  // The id is copied before the editor opens, because LoadData below refills the dataset and the
  // cursor's old place means nothing afterwards. Locate then finds the same package by its id.
  const QString id = Str(FRules->Packages(), PackageText("F_ID"));
  OpenEditor(id);
  LoadData();
  FRules->Packages()->Locate(PackageText("F_ID"), Variant(id));
}

void TPackageTicketBrowseForm::btnDeleteClick() {
  // After a successful delete another package may be current, so the lines are fetched again for
  // it. When DeleteCurrent returns false both grids stay as they are.
  if (FRules->DeleteCurrent()) {
    FRules->FollowCurrent();
    FLineModel->Refresh();
  }
}

void ShowPackageTicketBrowseForm(QWidget* aOwner) {
  TPackageTicketBrowseForm form(aOwner);
  form.exec();
}

// ---- The editor ----

TPackageTicketEditForm::TPackageTicketEditForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRules(std::make_unique<TPackageTicketEdit>()) {
  setObjectName(QStringLiteral("PackageTicketEditForm"));
  setWindowTitle(QStringLiteral(u"套票编辑"));
  auto* v = new QVBoxLayout(this);
  auto* basic = new QGroupBox(QStringLiteral(u"基础设置"), this);
  auto* form = new QFormLayout(basic);
  edtID = new QLineEdit(basic);
  // Limits the number to nine characters; longer input is cut off by the line edit itself.
  edtID->setMaxLength(9);
  cbGoods = new QComboBox(basic);
  // The blank first entry stands for "no goods": its data is empty and WritePackage turns that
  // into Null.
  cbGoods->addItem(QString(), QString());
  // Without the shared goods dataset, or while it is closed, the box keeps just the blank entry.
  if (TClientDataSet* goods = CdsDSSM ? CdsDSSM->cdsVGoodsIsSale() : nullptr; goods && goods->Active()) {
    TClientDataSet walk;
    // Walks a cloned cursor, so that filling the box does not move the row other users of the
    // goods dataset stand on. The entry shows F_ShowID and the name, but carries F_ID as its data,
    // which is what the package stores.
    walk.CloneCursor(goods, true);
    for (walk.First(); !walk.Eof(); walk.Next())
      cbGoods->addItem(Str(&walk, PackageText("F_ShowID")) + u' ' + Str(&walk, PackageText("F_NAME")), Str(&walk, PackageText("F_ID")));
  }
  edtValidityDay = new QLineEdit(basic);
  // Nine characters give at most 999999999, which fits an int (2147483647), so toInt in
  // WritePackage cannot overflow on digits.
  edtValidityDay->setMaxLength(9);
  cbShop = new QComboBox(basic);
  FillShopBox(cbShop, false);
  // The shop is shown for information; WritePackage does not write it back.
  cbShop->setEnabled(false);
  lblShop = new QLabel(QStringLiteral(u"店    号"), basic);
  chkStop = new QCheckBox(QStringLiteral(u"停用套票"), basic);
  form->addRow(QStringLiteral(u"编号"), edtID);
  form->addRow(QStringLiteral(u"关联项目"), cbGoods);
  form->addRow(QStringLiteral(u"有效时长(天)"), edtValidityDay);
  form->addRow(lblShop, cbShop);
  form->addRow(QString(), chkStop);
  v->addWidget(basic);

  auto* lines = new QGroupBox(QStringLiteral(u"套票消费券"), this);
  auto* lv = new QVBoxLayout(lines);
  FLineModel = std::make_unique<TDataSetModel>(FRules->Lines());
  FLineModel->SetColumns({{QStringLiteral("F_TicketTypeID"), QStringLiteral(u"消费券类型")},
                          {QStringLiteral("F_TYPENAME"), QStringLiteral(u"消费券类型名称")},
                          {QStringLiteral("F_Amount"), QStringLiteral(u"数量")}});
  grdLines = MakeVoucherGrid(lines, FLineModel.get(), QStringLiteral("grdLines"));
  // Every edit trigger is on, so a cell opens for typing as soon as it becomes current or is
  // clicked.
  grdLines->setEditTriggers(QAbstractItemView::AllEditTriggers);
  lv->addWidget(grdLines);
  auto* typesText = new QLabel(lines);
  QStringList offered;
  // Lists the voucher types under the grid as number, name, money and kind, so the user can look
  // up the number for the type column. The text is built once, here, and a later SetID does not
  // rebuild it.
  TClientDataSet* types = FRules->Types();
  for (types->First(); !types->Eof(); types->Next())
    offered << Str(types, PackageText("F_ID")) + u' ' + Str(types, PackageText("F_NAME")) + u' ' +
                   Money(types, PackageText("F_MONEY")).toString() + u' ' + Str(types, PackageText("F_KINDNAME"));
  typesText->setText(offered.join(QStringLiteral("    ")));
  typesText->setWordWrap(true);
  lv->addWidget(typesText);
  v->addWidget(lines, 1);

  auto* bottom = new QHBoxLayout();
  pnlAWoke = MakeSavedPanel(this);
  btnAddLine = MakeVoucherButton(this, QStringLiteral(u"+"));
  btnSave = MakeVoucherButton(this, QStringLiteral(u"保存(&S)"));
  btnSave->setObjectName(QStringLiteral("bbtnSave"));
  btnReturn = MakeVoucherButton(this, QStringLiteral(u"返回(&R)"));
  bottom->addWidget(btnAddLine);
  bottom->addWidget(pnlAWoke);
  bottom->addStretch();
  bottom->addWidget(btnSave);
  bottom->addWidget(btnReturn);
  v->addLayout(bottom);
  resize(640, 520);

  // The line grid takes Enter to its next cell.
  SetEnterMovesOn({grdLines});
  SetEscapeFocuses(edtID);
  connect(btnAddLine, &QPushButton::clicked, this, [this] {
    RunHandled([this] {
      // The head fields go into the dataset first, so the rules append the line to a package that
      // already holds what was typed.
      WritePackage();
      FRules->AppendLine();
      FLineModel->Refresh();
    });
  });
  connect(btnSave, &QPushButton::clicked, this, [this] { RunHandled([this] { btnSaveClick(); }); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { reject(); });
}

TPackageTicketEditForm::~TPackageTicketEditForm() = default;

// Loads the package into the rules and then the widgets. It belongs before exec, as the
// constructor itself does not call ShowPackage.
void TPackageTicketEditForm::SetID(const QString& aID) {
  FRules->SetID(aID);
  ShowPackage();
}

void TPackageTicketEditForm::ShowPackage() {
  TClientDataSet* p = FRules->Package();
  edtID->setText(Str(p, PackageText("F_ID")));
  // The number can be typed while the rules have no ID, that is for a new package. Once there is
  // one, the field is locked, so an existing package keeps its number.
  edtID->setReadOnly(!FRules->ID().isEmpty());
  SelectData(cbGoods, Str(p, PackageText("F_GOODSID")));
  edtValidityDay->setText(Str(p, PackageText("F_ValidityDay")));
  SelectData(cbShop, Str(p, PackageText("F_SHOPID")));
  // The tick has the opposite sense of the field: F_AVAILABLE 0 means ticked, 1 means unticked.
  // WritePackage turns it round again.
  chkStop->setChecked(Int(p, PackageText("F_AVAILABLE")) == 0);
  // Label and box go together; without a current shop the row shows neither.
  lblShop->setVisible(!CurrentShopID.isEmpty());
  cbShop->setVisible(!CurrentShopID.isEmpty());
  FLineModel->Refresh();
}

// Copies the widgets into the package row, touching just the fields whose value differs. Called
// before a line is appended and before saving.
void TPackageTicketEditForm::WritePackage() {
  TClientDataSet* p = FRules->Package();
  // value is what gets stored and shown is the same value as text for the comparison. An equal
  // text returns before EnsureEdit, so a package nobody changed is not put into edit state.
  const auto put = [p](const char* field, const Variant& value, const QString& shown) {
    if (Str(p, PackageText(field)) == shown) return;
    EnsureEdit(p);
    Set(p, PackageText(field), value);
  };
  const QString id = edtID->text().trimmed(), goods = cbGoods->currentData().toString(),
                days = edtValidityDay->text().trimmed();
  put("F_ID", id.isEmpty() ? Variant::Null() : Variant(id), id);
  // With no entry selected (index -1) the stored goods id is left alone, so a package whose goods
  // are not in the box does not lose them. The blank entry, index 0, does write Null.
  if (cbGoods->currentIndex() >= 0) put("F_GOODSID", goods.isEmpty() ? Variant::Null() : Variant(goods), goods);
  bool ok = false;
  const int dayCount = days.toInt(&ok);
  // The number is compared in its normal form: "045" becomes 45, so a field already holding 45 is
  // not written. Empty text or "4 5" fails toInt and stores Null. No range is checked at this
  // point.
  put("F_ValidityDay", ok ? Variant(dayCount) : Variant::Null(), ok ? QString::number(dayCount) : QString());
  const int available = chkStop->isChecked() ? 0 : 1;
  put("F_AVAILABLE", available, QString::number(available));
}

// The rules decide the outcome and the form reacts to it. A refusal puts the focus on the field to
// correct and keeps the input; results other than Refused and Saved change nothing on screen.
void TPackageTicketEditForm::btnSaveClick() {
  WritePackage();
  switch (FRules->Save()) {
    case TPackageTicketEdit::TSave::Refused: {
      // Two field names have their own widget; whatever else the rules name leads to the validity
      // field.
      const QString field = FRules->RefusedField();
      if (field == u"F_ID") edtID->setFocus();
      else if (field == u"F_GOODSID") cbGoods->setFocus();
      else edtValidityDay->setFocus();
      return;
    }
    case TPackageTicketEdit::TSave::Saved:
      FlashSaved(pnlAWoke);
      // Shows the row as the rules left it after saving, which also sets the number field's
      // read-only state anew.
      ShowPackage();
      // An ID still empty after saving means the form stands on a new package, so the cursor goes
      // to the number for the next entry.
      if (FRules->ID().isEmpty()) edtID->setFocus();
      return;
    default:
      return;
  }
}

// ---- Issued packages ----

TPackageTicketIssuingForm::TPackageTicketIssuingForm(QWidget* aOwner)
    : QDialog(aOwner), FRules(std::make_unique<TPackageTicketIssuing>()) {
  setObjectName(QStringLiteral("PackageTicketIssuingForm"));
  setWindowTitle(QStringLiteral(u"套票发放管理"));
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  clcbShop = MakeShopChecks(this);
  edtStart = new QLineEdit(this);
  edtEnd = new QLineEdit(this);
  edtSearch = new QLineEdit(this);
  edtSearch->setPlaceholderText(QStringLiteral(u"请刷卡"));
  // The dialog watches the search box, see eventFilter.
  edtSearch->installEventFilter(this);
  btnRefresh = MakeVoucherButton(this, QStringLiteral(u"刷新(&F)"));
  LayShopPeriod(this, top, clcbShop, edtStart, edtEnd);
  top->addWidget(edtSearch);
  top->addWidget(btnRefresh);
  v->addLayout(top);

  FPackageModel = std::make_unique<TDataSetModel>(FRules->Packages());
  FPackageModel->SetReadOnly(true);
  FPackageModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                             {QStringLiteral("F_PackageTicketID"), QStringLiteral(u"套票类型编号")},
                             {QStringLiteral("F_PackageName"), QStringLiteral(u"关联项目")},
                             {QStringLiteral("F_ExpenseCardID"), QStringLiteral(u"消费卡")},
                             {QStringLiteral("F_HANDBRANDSHOWID"), QStringLiteral(u"手牌号")},
                             {QStringLiteral("F_ClientID"), QStringLiteral(u"会员")},
                             {QStringLiteral("F_STATE"), QStringLiteral(u"状态")},
                             {QStringLiteral("F_SendDateTime"), QStringLiteral(u"发放时间")},
                             {QStringLiteral("F_UserID"), QStringLiteral(u"操作员")},
                             {QStringLiteral("F_ValidityDay"), QStringLiteral(u"有效时长")},
                             {QStringLiteral("F_EndDateTime"), QStringLiteral(u"到期时间")},
                             {QStringLiteral("F_UsedDateTime"), QStringLiteral(u"使用时间")},
                             {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                             {QStringLiteral("F_CONSUMEID"), QStringLiteral(u"消费编号")},
                             {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"项目名称")}});
  grdPackage = MakeVoucherGrid(this, FPackageModel.get(), QStringLiteral("grdPackage"));
  v->addWidget(grdPackage, 2);
  FTicketModel = std::make_unique<TDataSetModel>(FRules->Tickets());
  FTicketModel->SetReadOnly(true);
  FTicketModel->SetColumns({{QStringLiteral("F_SNID"), QStringLiteral(u"消费券号")},
                            {QStringLiteral("F_TYPENAME"), QStringLiteral(u"类型名称")},
                            {QStringLiteral("F_MONEY"), QStringLiteral(u"金额")},
                            {QStringLiteral("F_STATENAME"), QStringLiteral(u"状态")},
                            {QStringLiteral("F_ENDDATE"), QStringLiteral(u"截止时间")},
                            {QStringLiteral("F_CHECKOUTID"), QStringLiteral(u"结账单号")}});
  grdTickets = MakeVoucherGrid(this, FTicketModel.get(), QStringLiteral("grdTickets"));
  v->addWidget(grdTickets, 1);

  auto* bottom = new QHBoxLayout();
  lblFooter = new QLabel(this);
  btnReturnTicket = MakeVoucherButton(this, QStringLiteral(u"退套票"));
  btnVoid = MakeVoucherButton(this, QStringLiteral(u"作废套票"));
  btnRestore = MakeVoucherButton(this, QStringLiteral(u"取消作废套票"));
  btnReturn = MakeVoucherButton(this, QStringLiteral(u"返回(&R)"));
  bottom->addWidget(lblFooter);
  bottom->addStretch();
  for (QPushButton* b : {btnReturnTicket, btnVoid, btnRestore, btnReturn}) bottom->addWidget(b);
  v->addLayout(bottom);
  resize(1000, 600);

  // The offset 0 starts the period on the current business day. It must be set before LoadData at
  // the end, which reads both fields.
  SetBusinessDayPeriod(edtStart, edtEnd, 0);

  // The same master and detail step as in the package list, here for the vouchers of the issued
  // package.
  connect(FPackageModel.get(), &TDataSetModel::currentRowChanged, this, [this] {
    FRules->FollowCurrent();
    FTicketModel->Refresh();
  });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { RunHandled([this] { LoadData(); }); });
  connect(edtSearch, &QLineEdit::returnPressed, this, [this] { RunHandled([this] { edtSearchEnter(); }); });
  connect(btnReturnTicket, &QPushButton::clicked, this, [this] { RunHandled([this] { btnReturnTicketClick(); }); });
  connect(btnVoid, &QPushButton::clicked, this, [this] { RunHandled([this] { miVoidClick(); }); });
  connect(btnRestore, &QPushButton::clicked, this, [this] { RunHandled([this] { miRestoreClick(); }); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { reject(); });

  FGridMenu = new TcxGridMenuPool(grdPackage, false, false, this);
  FGridMenu->SetIniName(QStringLiteral("PackageTicketIssuingForm"));
  LoadData();
}

// The menu pool is deleted while grid and models still exist. After this body the members, and
// with them the models, are destroyed, and the child widgets go last, in the base class.
TPackageTicketIssuingForm::~TPackageTicketIssuingForm() {
  delete FGridMenu;
  FGridMenu = nullptr;
}

// A click in the search box selects its text.
bool TPackageTicketIssuingForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Acts on the release because the press before it places the cursor and drops the selection.
  // Returning true keeps the release from the line edit, so a part selected by dragging becomes
  // the whole text as well.
  if (aWatched == edtSearch && aEvent->type() == QEvent::MouseButtonRelease) {
    edtSearch->selectAll();
    return true;
  }
  return QDialog::eventFilter(aWatched, aEvent);
}

// Common last step after each action of the rules: both grids and the footer are brought up to
// date together.
void TPackageTicketIssuingForm::ShowRows() {
  FPackageModel->Refresh();
  FTicketModel->Refresh();
  lblFooter->setText(FRules->FooterText());
}

// Refreshing combines period, ticked shops and search text, whereas Enter in the search box passes
// the text alone.
void TPackageTicketIssuingForm::LoadData() {
  FRules->Load(edtStart->text().trimmed(), edtEnd->text().trimmed(), TAppInfo::GetShopID(clcbShop), edtSearch->text());
  ShowRows();
}

void TPackageTicketIssuingForm::edtSearchEnter() {
  FRules->Search(edtSearch->text());
  ShowRows();
  // Leaves the text selected, so the next card read or typed replaces it instead of being added to
  // it.
  edtSearch->selectAll();
}

// A user with right 17 passes at once; others get the temporary login, and its result decides for
// this one action.
bool TPackageTicketIssuingForm::MayReturn() {
  if (HasPopedomIn(UserPopedom, 17)) return true;
  return IsSuccessfulTempLogin(17, QStringLiteral(u"营业流水删单"), QStringLiteral(u"操作员:") + LoginUserName, true);
}

void TPackageTicketIssuingForm::btnReturnTicketClick() {
  // The row is tested first, so nobody is asked for an authorisation when there is no package to
  // return.
  if (!HasRow(FRules->Packages()) || !MayReturn()) return;
  FRules->ReturnCurrent();
  ShowRows();
}

void TPackageTicketIssuingForm::miVoidClick() {
  FRules->VoidCurrent();
  ShowRows();
}

// Needs the same right as a return, and again tests for a row before asking.
void TPackageTicketIssuingForm::miRestoreClick() {
  if (!HasRow(FRules->Packages()) || !MayReturn()) return;
  FRules->RestoreCurrent();
  ShowRows();
}

void ShowPackageTicketIssuingForm(QWidget* aOwner) {
  TPackageTicketIssuingForm form(aOwner);
  form.exec();
}
