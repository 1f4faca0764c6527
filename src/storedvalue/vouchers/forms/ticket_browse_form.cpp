/*
 * Runs the voucher list: shops, period and two date ticks go to the rules, which fill one dataset
 * that the grid, the search frame and the footer all share. Adding and editing open the voucher
 * editor modally and reload afterwards, while a delete just refreshes the view. The constructor
 * does not load anything; ShowTicketBrowseForm sets the ticks and loads once before the window
 * appears. Copying, exporting, printing and the column choice hang on the grid's menu pool or its
 * buttons.
 */
#include "storedvalue/vouchers/forms/ticket_browse_form.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "platform/message_box_host.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/search_frame.h"
#include "platform/client_data_set.h"
#include "storedvalue/vouchers/forms/ticket_edit_form.h"
#include "storedvalue/vouchers/forms/voucher_form_parts.h"

// Builds the widgets first and connects the reloading signals last, so that setting start values
// here does not trigger a query.
TTicketBrowseFrom::TTicketBrowseFrom(QWidget* aOwner) : QDialog(aOwner), FRules(std::make_unique<TTicketBrowse>()) {
  setObjectName(QStringLiteral("TicketBrowseFrom"));
  setWindowTitle(QStringLiteral(u"消费券管理"));
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  clcbShop = MakeShopChecks(this);
  edtStart = new QLineEdit(this);
  edtEnd = new QLineEdit(this);
  cbSend = new QCheckBox(QStringLiteral(u"按发出时间"), this);
  cbUse = new QCheckBox(QStringLiteral(u"按结账时间"), this);
  // Ticked before its toggled signal is connected further down, hence no load at this point.
  cbSend->setChecked(true);
  btnRefresh = new QPushButton(QStringLiteral(u"刷新(&F)"), this);
  LayShopPeriod(this, top, clcbShop, edtStart, edtEnd);
  top->addWidget(cbSend);
  top->addWidget(cbUse);
  top->addWidget(btnRefresh);
  v->addLayout(top);
  frmSearch = new TSearchFrame(this);
  v->addWidget(frmSearch);

  grdTicket = new QTableView(this);
  grdTicket->setObjectName(QStringLiteral("grdTicket"));
  // The model reads the rules' dataset directly, so after each load or delete a Refresh is enough
  // and no rows are copied here.
  FModel = std::make_unique<TDataSetModel>(FRules->Tickets());
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"序号")},
                      {QStringLiteral("F_SNID"), QStringLiteral(u"消费券号")},
                      {QStringLiteral("F_TYPE"), QStringLiteral(u"类型")},
                      {QStringLiteral("F_TYPENAME"), QStringLiteral(u"类型名称")},
                      {QStringLiteral("F_FACTORNAME"), QStringLiteral(u"使用方式")},
                      {QStringLiteral("F_MONEY"), QStringLiteral(u"金额")},
                      {QStringLiteral("F_STATENAME"), QStringLiteral(u"使用状态")},
                      {QStringLiteral("F_STARTDATE"), QStringLiteral(u"开始时间")},
                      {QStringLiteral("F_ENDDATE"), QStringLiteral(u"过期时间")},
                      {QStringLiteral("F_SENDUSER"), QStringLiteral(u"发出人")},
                      {QStringLiteral("F_SENDDATE"), QStringLiteral(u"发出时间")},
                      {QStringLiteral("F_SENDSHOPID"), QStringLiteral(u"发出店号")},
                      {QStringLiteral("F_CHECKOUTID"), QStringLiteral(u"结账单号")},
                      {QStringLiteral("F_CHECKOUTSHOPID"), QStringLiteral(u"消费店号")},
                      {QStringLiteral("F_CHECKOUTTIME"), QStringLiteral(u"消费时间")},
                      {QStringLiteral("F_CLIENTID"), QStringLiteral(u"所属卡号")},
                      {QStringLiteral("F_NAME"), QStringLiteral(u"姓名")},
                      {QStringLiteral("F_PHONE"), QStringLiteral(u"电话")},
                      {QStringLiteral("F_PACKAGEMARK"), QStringLiteral(u"是否套票券")},
                      {QStringLiteral("F_ECOUPONMARK"), QStringLiteral(u"团购券")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  grdTicket->setModel(FModel.get());
  new TDataSetSelectionSync(grdTicket, FModel.get());  // the clicked voucher is the one edited, deleted, copied
  grdTicket->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdTicket->horizontalHeader()->setStretchLastSection(true);
  // The dialog sees the grid's keys first, which lets eventFilter take the Delete key.
  grdTicket->installEventFilter(this);
  v->addWidget(grdTicket, 1);

  auto* bottom = new QHBoxLayout();
  lblFooter = new QLabel(this);
  btnAdd = new QPushButton(QStringLiteral(u"新增(&A)"), this);
  btnBatchAdd = new QPushButton(QStringLiteral(u"批量新增(&B)"), this);
  btnNextAdd = new QPushButton(QStringLiteral(u"连续新增(&L)"), this);
  // Right 146 covers all three ways of adding; editing needs 148 and deleting 147. The handlers
  // for editing and deleting test the enabled state again, as they can also be reached without
  // their buttons.
  for (QPushButton* b : {btnAdd, btnBatchAdd, btnNextAdd}) b->setEnabled(HasPopedomIn(UserPopedom, 146));
  btnEdit = new QPushButton(QStringLiteral(u"编辑(&E)"), this);
  btnEdit->setEnabled(HasPopedomIn(UserPopedom, 148));
  btnDelete = new QPushButton(QStringLiteral(u"删除(&D)"), this);
  btnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  btnPrint = new QPushButton(QStringLiteral(u"打印(&P)"), this);
  btnDelete->setEnabled(HasPopedomIn(UserPopedom, 147));
  bottom->addWidget(lblFooter);
  bottom->addStretch();
  for (QPushButton* b : {btnAdd, btnBatchAdd, btnNextAdd, btnEdit, btnDelete, btnPrint, btnReturn}) bottom->addWidget(b);
  v->addLayout(bottom);
  // Buttons in a QDialog are auto-default, so Enter in a date or search field would press one of
  // them. Switching that off keeps Enter from starting an action.
  for (QPushButton* b : {btnRefresh, btnAdd, btnBatchAdd, btnNextAdd, btnEdit, btnDelete, btnPrint, btnReturn})
    b->setAutoDefault(false);
  // Several rows can be selected for copying, while editing works on the dataset's current row.
  grdTicket->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The grid menu pool: print, export, layout "GridIni/TicketBrowseFrom.ini".
  FGridMenu = new TcxGridMenuPool(grdTicket, false, false, this);
  FGridMenu->SetIniName(QStringLiteral("TicketBrowseFrom"));
  // The form's own entries are added below those of the pool, after a separator.
  QMenu* menu = FGridMenu->GridMenu();
  menu->addSeparator();
  connect(menu->addAction(QStringLiteral(u"复制")), &QAction::triggered, this, [this] { miCopyClick(); });
  connect(menu->addAction(QStringLiteral(u"复制号码")), &QAction::triggered, this, [this] { miCopyIDClick(); });
  connect(menu->addAction(QStringLiteral(u"导出Excel")), &QAction::triggered, this, [this] { miExportClick(); });
  connect(menu->addAction(QStringLiteral(u"设置")), &QAction::triggered, this, [this] { miSettingClick(); });
  // The column panel.
  pnlColumns = new QFrame(this);
  pnlColumns->setFrameShape(QFrame::Box);
  auto* panel = new QVBoxLayout(pnlColumns);
  auto* group = new QGroupBox(QStringLiteral(u"请选择要查看/打印的列"), pnlColumns);
  grpColumns = group;
  // miSettingClick casts the group's layout to QGridLayout, so it must stay one.
  new QGridLayout(group);
  panel->addWidget(group);
  auto* panelButtons = new QHBoxLayout();
  auto* btnColumnsOK = new QPushButton(QStringLiteral(u"确定"), pnlColumns);
  auto* btnColumnsCancel = new QPushButton(QStringLiteral(u"取消"), pnlColumns);
  panelButtons->addStretch();
  panelButtons->addWidget(btnColumnsOK);
  panelButtons->addWidget(btnColumnsCancel);
  panel->addLayout(panelButtons);
  pnlColumns->hide();
  // Index 2 is the place after the top row (0) and the search frame (1). The grid, until now at 2,
  // moves to 3, and the panel opens directly above it.
  v->insertWidget(2, pnlColumns);
  connect(btnColumnsOK, &QPushButton::clicked, this, [this] { btnColumnsOKClick(); });
  connect(btnColumnsCancel, &QPushButton::clicked, pnlColumns, &QWidget::hide);
  FSearchData = FRules->Tickets();
  // The search frame works on the same dataset as the grid.
  frmSearch->SetTable(QStringLiteral("T_TICKET"), FSearchData);
  connect(btnPrint, &QPushButton::clicked, this, [this] { FGridMenu->DoPrintGrid(); });
  resize(980, 520);

  // The period: seven days before the current business day to its end.
  SetBusinessDayPeriod(edtStart, edtEnd, 7);

  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadData(); });
  connect(cbSend, &QCheckBox::toggled, this, [this] { LoadData(); });
  connect(cbUse, &QCheckBox::toggled, this, [this] { LoadData(); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { OpenEditor(TTicketEditMode::Add); });
  connect(btnBatchAdd, &QPushButton::clicked, this, [this] { OpenEditor(TTicketEditMode::BatchAdd); });
  connect(btnNextAdd, &QPushButton::clicked, this, [this] { OpenEditor(TTicketEditMode::Continuation); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
  connect(grdTicket, &QTableView::doubleClicked, this, [this] { btnEditClick(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { reject(); });
}

// The pool goes first, while the grid and its model still exist; the members follow and the child
// widgets come last.
TTicketBrowseFrom::~TTicketBrowseFrom() {
  delete FGridMenu;
  FGridMenu = nullptr;
}

// Copies all selected rows as text, in contrast to miCopyIDClick, which takes a single field of
// the current row.
void TTicketBrowseFrom::miCopyClick() {
  QApplication::clipboard()->setText(FGridMenu->SelectedRowsText());
  AppInfo(QStringLiteral(u"复制数据成功,请打开 Excel 或 记事本 进行[粘贴]"));
}

void TTicketBrowseFrom::miCopyIDClick() {
  TClientDataSet* t = FRules->Tickets();
  // A closed or empty dataset has no current voucher, so the clipboard keeps its content and no
  // message appears.
  if (!t->Active() || t->IsEmpty()) return;
  const QString id = t->FieldByName(QStringLiteral("F_ID"))->AsString();
  QApplication::clipboard()->setText(id);
  AppInfo(QStringLiteral(u"【消费券:") + id + QStringLiteral(u"】已复制"));
}

// The ticks follow the columns shown now, three to a row.
void TTicketBrowseFrom::miSettingClick() {
  // Deleting a check box also takes it out of the group's layout, so the grid can be filled again
  // from its first cell. The vector is cleared right after, as its pointers are dead by then.
  for (QCheckBox* check : ColumnChecks) delete check;
  ColumnChecks.clear();
  auto* checks = static_cast<QGridLayout*>(grpColumns->layout());
  for (int c = 0; c < FModel->columnCount(); ++c) {
    auto* check = new QCheckBox(FModel->headerData(c, Qt::Horizontal).toString(), grpColumns);
    check->setChecked(!grdTicket->isColumnHidden(c));
    // Column c goes to row c / 3, place c % 3: column 7 lands in row 2, place 1. The 21 columns
    // set in the constructor fill rows 0 to 6.
    checks->addWidget(check, c / 3, c % 3);
    ColumnChecks.push_back(check);
  }
  pnlColumns->show();
}

void TTicketBrowseFrom::btnColumnsOKClick() {
  // The checks were added in column order, so position c in the vector is column c of the grid.
  // Ticked means shown, hence the negation. Cancel just hides the panel and leaves the columns
  // alone.
  for (size_t c = 0; c < ColumnChecks.size(); ++c) grdTicket->setColumnHidden(int(c), !ColumnChecks[c]->isChecked());
  pnlColumns->hide();
}

// The grid as a workbook; a name ending in .xls is written as .xlsx.
void TTicketBrowseFrom::miExportClick() {
  QString file = TMessageBoxHost::Current().SaveFileName(this, QString(), QStringLiteral(u"消费券.xls"),
                                                         QStringLiteral(u"Excel文件(*.xls)|*.xls"));
  // An empty name means the dialog was cancelled and nothing is written. Otherwise "a.xls" becomes
  // "a.xlsx", "a" becomes "a.xlsx", "a.xlsx" stays, and "a.csv" becomes "a.csv.xlsx".
  if (!file.isEmpty()) {
    if (file.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
      file += u'x';
    else if (!file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
      file += QStringLiteral(".xlsx");
    QString error;
    if (!FGridMenu->ExportXlsx(file, &error)) AppError(QStringLiteral(u"文件保存失败:") + error);
  }
  // A file dialog can change the process's working directory, so it is set back to the program's
  // path, after a cancel as well.
  QDir::setCurrent(WexoAppPath());
}

// The one place that queries: the rules get the filters as they stand in the widgets, then grid
// and footer are redrawn from the result.
void TTicketBrowseFrom::LoadData() {
  FRules->Load(TAppInfo::GetShopID(clcbShop), edtStart->text().trimmed(), edtEnd->text().trimmed(), cbSend->isChecked(),
               cbUse->isChecked());
  FModel->Refresh();
  lblFooter->setText(FRules->FooterText());
}

// Serves the three ways of adding, so the editor gets an empty id. The inner block destroys the
// editor before the list is loaded again, and the list then starts at its first row.
void TTicketBrowseFrom::OpenEditor(TTicketEditMode aMode) {
  {
    TTicketEdiTForm editor(this);
    editor.SeTFormModel(aMode, QString());
    editor.exec();
  }
  LoadData();
  if (FRules->Tickets()->Active()) FRules->Tickets()->First();
}

void TTicketBrowseFrom::btnEditClick() {
  TClientDataSet* t = FRules->Tickets();
  // A double click in the grid also arrives here, so the button's enabled state is what carries
  // right 148. Without a current voucher there is nothing to open.
  if (!btnEdit->isEnabled() || !t->Active() || t->IsEmpty()) return;
  // An empty text means the voucher may be edited; any other text is the reason, shown to the user
  // as it is.
  if (const QString refusal = FRules->EditRefusal(); !refusal.isEmpty()) {
    AppInfo(refusal);
    return;
  }
  const QString id = t->FieldByName(QStringLiteral("F_ID"))->AsString();
  {
    TTicketEdiTForm editor(this);
    // It is the id that makes this an edit: the mode is Add, as for a new voucher, but OpenEditor
    // passes an empty id there.
    editor.SeTFormModel(TTicketEditMode::Add, id);
    editor.exec();
  }
  LoadData();
  // The reload loses the cursor's place, so the edited voucher is looked up by the id saved
  // before.
  t->Locate(QStringLiteral("F_ID"), Variant(id));
}

void TTicketBrowseFrom::btnDeleteClick() {
  // The Delete key calls this without the button, so the state set from right 147 is tested here
  // too.
  if (!btnDelete->isEnabled()) return;
  FRules->DeleteCurrent();
  FModel->Refresh();
  lblFooter->setText(FRules->FooterText());
}

bool TTicketBrowseFrom::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == grdTicket && aEvent->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_Delete) {
    btnDeleteClick();
    // Returning true uses the key up, so the table view does not handle it as well.
    return true;
  }
  return QDialog::eventFilter(aWatched, aEvent);
}

// Opens the list with the ticks the caller wants and returns when the window is closed.
void ShowTicketBrowseForm(QWidget* aOwner, bool aBySend, bool aByUse) {
  TTicketBrowseFrom form(aOwner);
  {
    // Without the blockers each tick that changes would run LoadData through toggled. This way
    // both are set silently and one load follows with the final state.
    const QSignalBlocker b1(form.cbSend), b2(form.cbUse);
    form.cbSend->setChecked(aBySend);
    form.cbUse->setChecked(aByUse);
  }
  form.LoadData();
  form.showMaximized();
  form.exec();
}
