/*
 * Provides two windows for linked master and slave cards: an editor that collects slaves for one
 * master, and a list of the existing links. The windows hold little logic themselves. A handler
 * copies the box texts into FEditor or FList, calls the matching method there, and then Sync
 * copies the resulting texts, data sets and counts back to the controls. In the editor, Sync also
 * locks the slave card number again, so handlers that change the collected rows call Writable
 * first. FillMasterSlaveWindows registers the functions that open both windows modally.
 */
#include "cards/forms/master_slave_forms.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

namespace {


// The fields' texts: "无限额" for no limit, the limit time's format, and
// which cells take edits.
void ShowBindingFields(TClientDataSet* ds, const QString& aTimeFormat, bool aSlaveReadOnly) {
  // A closed data set is left alone, and a field that is not found is skipped, so one helper
  // serves data sets with different columns.
  if (!ds->Active()) return;
  // Changes only the text shown, not the stored value. The lambda captures nothing, so it stays
  // valid even if the data set outlives the window.
  if (TField* f = ds->FindField(QStringLiteral("F_LimitMoney")))
    f->OnGetText = [](TField* sender, QString& text, bool) { text = masterslave::LimitMoneyText(sender->AsString()); };
  if (TField* f = ds->FindField(QStringLiteral("F_LimitDateTime"))) f->DisplayFormat = aTimeFormat;
  if (TField* f = ds->FindField(QStringLiteral("F_SlaveCARDID"))) f->ReadOnly = aSlaveReadOnly;
  if (TField* f = ds->FindField(QStringLiteral("F_DATETIME"))) f->DisplayFormat = QStringLiteral("yyyy-mm-dd hh:nn");
}

// The collected slaves' card numbers take no typing in the grid; the
// editor's own writes lift that first.
void Writable(TClientDataSet* ds) {
  // The lift lasts until the next Sync, where ShowBindingFields sets ReadOnly again. On a closed
  // data set this does nothing.
  if (TField* f = ds->Active() ? ds->FindField(QStringLiteral("F_SlaveCARDID")) : nullptr) f->ReadOnly = false;
}

QTableView* Grid(QWidget* aOwner, const char* aName, TDataSetModel* aModel) {
  auto* grid = new QTableView(aOwner);
  grid->setObjectName(QString::fromLatin1(aName));
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setModel(aModel);
  grid->horizontalHeader()->setStretchLastSection(true);
  // Must come after setModel, which gives the view a new selection model; a sync attached earlier
  // would be watching the old one. The grid's double-click handlers pass no row on, so they depend
  // on the data set standing on the selected record.
  new TDataSetSelectionSync(grid, aModel);
  return grid;
}

// RecordCount is asked only of an open data set; a closed one counts as 0 and shows "合计:0".
QString CountText(TClientDataSet* ds) {
  return U(u"合计:") + QString::number(ds->Active() ? ds->RecordCount() : 0);
}

}  // namespace

// ---- editor -----------------------------------------------------------------

TMasterSlaveEditForm::TMasterSlaveEditForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FSlaveModel(std::make_unique<TDataSetModel>()),
      FAddModel(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("MasterSlaveEditForm"));
  setWindowTitle(U(u"主从卡编辑"));
  auto* top = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  auto* boxes = new QFormLayout;
  edtMasterCardID = new QLineEdit(this);
  edtSlave = new QLineEdit(this);
  edtMasterCardID->setPlaceholderText(U(u"请刷卡"));
  edtSlave->setPlaceholderText(U(u"请刷卡"));
  boxes->addRow(U(u"主卡卡号"), edtMasterCardID);
  boxes->addRow(U(u"从卡卡号"), edtSlave);
  head->addLayout(boxes, 1);
  auto* info = new QGroupBox(U(u"主卡信息"), this);
  auto* infoRows = new QFormLayout(info);
  lblMemberName = new QLabel(info);
  lblMemberTel = new QLabel(info);
  lblCanCostMoney = new QLabel(info);
  infoRows->addRow(U(u"姓名"), lblMemberName);
  infoRows->addRow(U(u"手机"), lblMemberTel);
  infoRows->addRow(U(u"可用金额"), lblCanCostMoney);
  head->addWidget(info, 1);
  top->addLayout(head);

  // Existing links are only displayed. FAddModel is not made read-only, so limit and expiry can be
  // typed for new slaves, while ShowBindingFields locks just their card number.
  FSlaveModel->SetReadOnly(true);
  FSlaveModel->SetColumns({{QStringLiteral("F_SlaveCARDID"), U(u"已经绑定的从卡")},
                           {QStringLiteral("F_LimitMoney"), U(u"限制金额")},
                           {QStringLiteral("F_LimitDateTime"), U(u"到期时间")},
                           {QStringLiteral("F_UserID"), U(u"操作员")},
                           {QStringLiteral("F_DATETIME"), U(u"操作时间")}});
  FAddModel->SetColumns({{QStringLiteral("F_SlaveCARDID"), U(u"新增从卡卡号")},
                         {QStringLiteral("F_LimitMoney"), U(u"限制金额")},
                         {QStringLiteral("F_LimitDateTime"), U(u"到期时间")}});
  auto* grids = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  cxGridSlave = Grid(this, "cxGridSlave", FSlaveModel.get());
  lblSlaveCount = new QLabel(this);
  left->addWidget(cxGridSlave);
  left->addWidget(lblSlaveCount);
  auto* right = new QVBoxLayout;
  cxGridSlaveAdd = Grid(this, "cxGridSlaveAdd", FAddModel.get());
  lblAddCount = new QLabel(this);
  right->addWidget(cxGridSlaveAdd);
  right->addWidget(lblAddCount);
  grids->addLayout(left, 1);
  grids->addLayout(right, 1);
  top->addLayout(grids, 1);

  pnlAWoke = new QLabel(U(u"恭喜,保存成功"), this);
  pnlAWoke->setStyleSheet(QStringLiteral("color: red;"));
  pnlAWoke->setVisible(false);
  top->addWidget(pnlAWoke);
  auto* buttons = new QHBoxLayout;
  btnSave = new QPushButton(U(u"确定绑定"), this);
  btnClearAll = new QPushButton(U(u"清空新增"), this);
  btnClose = new QPushButton(U(u"返回(&R)"), this);
  for (QPushButton* b : {btnSave, btnClearAll, btnClose}) {
    // Buttons in a dialog are auto-default, so Enter in a card box could press one of them, for
    // example saving after the first card. Turning this off leaves Enter to the boxes.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  top->addLayout(buttons);

  // editingFinished comes on Enter and also when the box loses focus. It is ignored while Sync is
  // running and when the focus went to the return button, so leaving the window does not start a
  // card check.
  connect(edtMasterCardID, &QLineEdit::editingFinished, this, [this] {
    if (FSyncing || btnClose->hasFocus()) return;
    // A master that is already loaded is not looked up again. This also matters after Sync, which
    // clears FSyncing before ApplyFocus: moving the focus on to the slave box fires this signal
    // once more, and the comparison ends it here.
    if (FEditor.cdsExpenseCard->Active() && FEditor.cdsExpenseCard->RecordCount() > 0 &&
        edtMasterCardID->text().trimmed() ==
            FEditor.cdsExpenseCard->FieldByName(QStringLiteral("F_CARDID"))->AsString())
      return;
    edtMasterCardIDExit();
  });
  // An empty slave box checks nothing: Enter there only moves on.
  connect(edtSlave, &QLineEdit::returnPressed, this, [this] {
    if (!edtSlave->text().trimmed().isEmpty()) edtSlaveExit();
  });
  // Double-clicking a collected slave takes it out of the list again before anything is saved.
  connect(cxGridSlaveAdd, &QTableView::doubleClicked, this, [this] {
    Writable(FEditor.cdsSlaveAdd.get());
    FEditor.RemoveCollected();
    Sync();
  });
  connect(btnSave, &QPushButton::clicked, this, &TMasterSlaveEditForm::btnSaveClick);
  connect(btnClearAll, &QPushButton::clicked, this, &TMasterSlaveEditForm::btnClearAllClick);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  // The key goes on to the box after the move: Enter in the slave box
  // checks the slave, whose box then takes the focus back.
  SetEnterMovesOn();
  resize(820, 520);
}

TMasterSlaveEditForm::~TMasterSlaveEditForm() {
  // The child widgets are destroyed by the base class, after FEditor and the models are gone. A
  // signal sent during that time, such as editingFinished on losing focus, would reach handlers
  // that use destroyed members, so the connections are cut first.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
  // Detaches the models while the editor's data sets still exist, so that neither model is left
  // holding a pointer to a destroyed one.
  FSlaveModel->SetDataSet(nullptr);
  FAddModel->SetDataSet(nullptr);
}

// A window can receive several show events, for instance after being hidden. FShown limits the
// initial load to the first, so later ones do not reset what was entered.
void TMasterSlaveEditForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  if (!FShown) {
    FShown = true;
    FormShow();
  }
}

// Meant to be called before exec: Sync puts the editor's card number into the box, and FormShow,
// run by the first show event, reads it back from there.
void TMasterSlaveEditForm::SetID(const QString& aID) {
  FEditor.SetID(aID);
  Sync();
}

void TMasterSlaveEditForm::FormShow() {
  // Set here as well, so that a direct call before the window is shown is not repeated by
  // showEvent.
  FShown = true;
  FEditor.edtMasterCardID = edtMasterCardID->text();
  FEditor.FormShow();
  Sync();
}

void TMasterSlaveEditForm::edtMasterCardIDExit() {
  FEditor.edtMasterCardID = edtMasterCardID->text();
  FEditor.edtMasterCardIDExit();
  Sync();
}

// Enter in the slave box leads here only with text in it. The lock is lifted before the editor
// adds the row, and Sync restores it.
void TMasterSlaveEditForm::edtSlaveExit() {
  FEditor.edtSlave = edtSlave->text();
  Writable(FEditor.cdsSlaveAdd.get());
  FEditor.edtSlaveExit();
  Sync();
}

void TMasterSlaveEditForm::btnSaveClick() {
  FEditor.edtMasterCardID = edtMasterCardID->text();
  // A limit or expiry still being edited in the grid is posted first, so that the save works with
  // the value the user sees.
  if (FEditor.cdsSlaveAdd->State() == dsEdit) FEditor.cdsSlaveAdd->Post();
  Writable(FEditor.cdsSlaveAdd.get());
  FEditor.btnSaveClick();
  Sync();
  // Hides the success line after one second. The label is the timer's context object, so if the
  // window closes sooner, the call is dropped and no deleted label is touched.
  if (FEditor.pnlAWokeShown) QTimer::singleShot(1000, pnlAWoke, [label = pnlAWoke] { label->setVisible(false); });
}

void TMasterSlaveEditForm::btnClearAllClick() {
  Writable(FEditor.cdsSlaveAdd.get());
  FEditor.btnClearAllClick();
  Sync();
}

// Moves the focus where the editor wants it, or leaves it alone when neither box is named. Before
// the window is visible nothing happens. Selecting the whole text lets the next swiped or typed
// number replace the old one.
void TMasterSlaveEditForm::ApplyFocus() {
  if (!isVisible()) return;
  QLineEdit* box = FEditor.Focus == TMasterSlaveEditor::TFocus::Master  ? edtMasterCardID
                   : FEditor.Focus == TMasterSlaveEditor::TFocus::Slave ? edtSlave
                                                                       : nullptr;
  if (!box) return;
  box->setFocus();
  box->selectAll();
}

void TMasterSlaveEditForm::Sync() {
  // Marks the updates below as the program's own, so that the master box's handler does not treat
  // them as user input.
  FSyncing = true;
  const TMasterSlaveEditor& e = FEditor;
  edtMasterCardID->setText(e.edtMasterCardID);
  edtSlave->setText(e.edtSlave);
  lblCanCostMoney->setText(e.lblCanCostMoney);
  lblMemberName->setText(e.lblMemberName);
  lblMemberTel->setText(e.lblMemberTel);
  pnlAWoke->setVisible(e.pnlAWokeShown);
  // The formats are set before the models refresh and the columns are sized, so the widths fit the
  // formatted texts. The left grid shows the year with two digits, the right one with four.
  ShowBindingFields(e.cdsMasterSlaveRelation.get(), QStringLiteral("yy-mm-dd hh:nn"), true);
  ShowBindingFields(e.cdsSlaveAdd.get(), QStringLiteral("yyyy-mm-dd hh:nn"), true);
  // The model is reattached only when the editor holds a different data set object; otherwise
  // Refresh below is enough to show changed rows.
  if (FSlaveModel->DataSet() != e.cdsMasterSlaveRelation.get()) FSlaveModel->SetDataSet(e.cdsMasterSlaveRelation.get());
  if (FAddModel->DataSet() != e.cdsSlaveAdd.get()) FAddModel->SetDataSet(e.cdsSlaveAdd.get());
  FSlaveModel->Refresh();
  FAddModel->Refresh();
  cxGridSlave->resizeColumnsToContents();
  cxGridSlaveAdd->resizeColumnsToContents();
  lblSlaveCount->setText(CountText(e.cdsMasterSlaveRelation.get()));
  lblAddCount->setText(CountText(e.cdsSlaveAdd.get()));
  FSyncing = false;
  ApplyFocus();
}

// ---- list -------------------------------------------------------------------

TMasterSlaveRelationForm::TMasterSlaveRelationForm(QWidget* aOwner)
    : QDialog(aOwner), FModel(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("MasterSlaveRelationForm"));
  setWindowTitle(U(u"主从卡管理"));
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  edtSearch = new QLineEdit(this);
  edtSearch->setPlaceholderText(U(u"请刷卡"));
  bar->addWidget(new QLabel(U(u"卡号"), this));
  bar->addWidget(edtSearch, 1);
  btnAdd = new QPushButton(U(u"新增"), this);
  btnEdit = new QPushButton(U(u"修改"), this);
  btnReflash = new QPushButton(U(u"刷新"), this);
  btnReturn = new QPushButton(U(u"返回(&R)"), this);
  for (QPushButton* b : {btnAdd, btnEdit, btnReflash, btnReturn}) {
    b->setAutoDefault(false);
    bar->addWidget(b);
  }
  top->addLayout(bar);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_MasterCARDID"), U(u"主卡卡号")},
                      {QStringLiteral("F_SlaveCARDID"), U(u"从卡卡号")},
                      {QStringLiteral("F_LimitMoney"), U(u"限制金额")},
                      {QStringLiteral("F_LimitDateTime"), U(u"到期时间")},
                      {QStringLiteral("F_SHOPID"), U(u"店号")},
                      {QStringLiteral("F_UserID"), U(u"操作员")},
                      {QStringLiteral("F_DATETIME"), U(u"操作时间")}});
  cxMain = Grid(this, "cxMain", FModel.get());
  // Without this policy the view does not emit customContextMenuRequested, and the unbinding menu
  // would not open.
  cxMain->setContextMenuPolicy(Qt::CustomContextMenu);
  top->addWidget(cxMain, 1);
  lblCount = new QLabel(this);
  top->addWidget(lblCount);
  pmMain = new QMenu(this);
  QAction* slave = pmMain->addAction(U(u"从卡解绑"));
  QAction* master = pmMain->addAction(U(u"主卡解绑"));
  pmMain->addAction(U(u"更换主卡"))->setVisible(false);
  pmMain->addAction(U(u"主从切换"))->setVisible(false);
  connect(slave, &QAction::triggered, this, [this] {
    FList.mmiSlaveClick();
    Sync();
  });
  connect(master, &QAction::triggered, this, [this] {
    FList.mmiMasterClick();
    Sync();
  });
  // For a scroll area such as this grid the position is relative to the viewport; mapping it from
  // the grid itself would shift the menu by the size of the headers.
  connect(cxMain, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& aAt) { pmMain->popup(cxMain->viewport()->mapToGlobal(aAt)); });
  connect(cxMain, &QTableView::doubleClicked, this, &TMasterSlaveRelationForm::btnEditClick);
  connect(edtSearch, &QLineEdit::returnPressed, this, &TMasterSlaveRelationForm::Search);
  connect(btnAdd, &QPushButton::clicked, this, &TMasterSlaveRelationForm::btnAddClick);
  connect(btnEdit, &QPushButton::clicked, this, &TMasterSlaveRelationForm::btnEditClick);
  connect(btnReflash, &QPushButton::clicked, this, &TMasterSlaveRelationForm::btnReflashClick);
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
  resize(860, 540);
}

TMasterSlaveRelationForm::~TMasterSlaveRelationForm() {
  // As in the editor, the child widgets outlive FList and FModel during destruction, so their
  // signals are disconnected and the data set is released beforehand.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
  FModel->SetDataSet(nullptr);
}

// This window has no show event handler of its own, so whoever opens it must call this before exec
// to load the rows.
void TMasterSlaveRelationForm::FormShow() {
  FList.FormShow();
  Sync();
}

void TMasterSlaveRelationForm::btnReflashClick() {
  FList.btnReflashClick();
  Sync();
}

void TMasterSlaveRelationForm::Search() {
  FList.edtSearch = edtSearch->text();
  FList.Search();
  Sync();
}

void TMasterSlaveRelationForm::btnAddClick() {
  {
    // The inner block destroys the editor before the list is loaded again. The result of exec is
    // not looked at, so the list reloads even when nothing was saved.
    TMasterSlaveEditForm editor(this);
    editor.exec();
  }
  FList.FormShow();
  // Applied after the reload, so the rows just loaded are narrowed by the list's filter again.
  FList.ApplyFilter();
  Sync();
}

void TMasterSlaveRelationForm::btnEditClick() {
  TMasterSlaveEditForm editor(this);
  // The master is taken from the list's current record; a double-click on a row and the edit
  // button both come this way.
  editor.SetID(FList.CurrentMaster());
  editor.exec();
}

void TMasterSlaveRelationForm::Sync() {
  edtSearch->setText(FList.edtSearch);
  ShowBindingFields(FList.cdsMasterSlaveRelation.get(), QStringLiteral("yyyy-mm-dd hh:nn"), true);
  if (FModel->DataSet() != FList.cdsMasterSlaveRelation.get()) FModel->SetDataSet(FList.cdsMasterSlaveRelation.get());
  FModel->Refresh();
  cxMain->resizeColumnsToContents();
  // Spans belong to row numbers and not to data, so old ones would cover the wrong rows after a
  // reload or search.
  cxMain->clearSpans();
  // Cells of equal master merged.
  const int column = FModel->ColumnOf(QStringLiteral("F_MasterCARDID"));
  // Walks over runs of equal neighbours. With masters A, A, A, B, C, C it spans rows 0 to 2,
  // leaves row 3 single and spans rows 4 to 5. Equal masters that are not adjacent stay separate,
  // so the result depends on the row order. If the column is missing, column is negative and the
  // loop does not run.
  for (int row = 0, rows = FModel->rowCount(); column >= 0 && row < rows;) {
    const QVariant value = FModel->index(row, column).data();
    int end = row + 1;
    while (end < rows && FModel->index(end, column).data() == value) ++end;
    if (end - row > 1) cxMain->setSpan(row, column, end - row, 1);
    row = end;
  }
  lblCount->setText(CountText(FList.cdsMasterSlaveRelation.get()));
}

// Other modules open the windows through these two functions without including the form classes.
// Each call builds a new window on the stack, and it is gone when exec returns.
void FillMasterSlaveWindows(TModuleRegistry& aRegistry) {
  TMasterSlaveWindows& windows = aRegistry.Fill<TMasterSlaveWindows>();
  windows.ShowList = [](QWidget* aOwner) {
    TMasterSlaveRelationForm form(aOwner);
    form.FormShow();
    form.exec();
  };
  windows.ShowEditor = [](const QString& aMasterID, QWidget* aOwner) {
    TMasterSlaveEditForm form(aOwner);
    // No FormShow call is needed here, unlike for the list, because the editor's first show event
    // makes it.
    form.SetID(aMasterID);
    form.exec();
  };
}
