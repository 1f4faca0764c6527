/*
 * Shows printers and print configurations on two tab pages and passes the user's commands to
 * FSetup, which holds the data and does the loading and saving. Add, Delete, Save and Cancel first
 * ask OnPrinters which page is in front and act on that page alone, while Refresh reloads through
 * FSetup for both. The configuration grid has a column for each printer, so its columns are set up
 * again after a refresh or a successful save. Closing the window loads both sets once more.
 */
#include "admin/print_config_forms.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/installed_printers.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"

namespace {

// Fills the box with a blank entry followed by the F_NAME of each row. The walk uses a cloned
// cursor, so the current row of aList does not move under other users of that dataset. A null or
// closed list leaves just the blank entry.
void NamesOf(QComboBox* aBox, TClientDataSet* aList) {
  aBox->clear();
  aBox->addItem(QString());
  if (!aList || !aList->Active()) return;
  TClientDataSet copy;
  copy.CloneCursor(aList, true);
  for (copy.First(); !copy.Eof(); copy.Next()) aBox->addItem(copy.FieldByName(QStringLiteral("F_NAME"))->AsString());
}

}  // namespace

TPrinterBrowseForm::TPrinterBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), FPrinterModel(new TDataSetModel(FSetup.Printers(), this)),
      FConfigModel(new TDataSetModel(FSetup.Table(), this)) {
  setWindowTitle(QStringLiteral(u"打印配置管理"));
  auto* buttons = new QHBoxLayout;
  lblTitle = new QLabel(this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  buttons->addWidget(lblTitle);
  buttons->addStretch();
  bbtnAdd = CommandButton(this, buttons, "bbtnAdd", QStringLiteral(u"新增(&A)"));
  bbtnDelete = CommandButton(this, buttons, "bbtnDelete", QStringLiteral(u"删除(&D)"));
  bbtnSave = CommandButton(this, buttons, "bbtnSave", QStringLiteral(u"保存(&S)"));
  bbtnRefresh = CommandButton(this, buttons, "bbtnRefresh", QStringLiteral(u"刷新(&F)"));
  bbtnCancel = CommandButton(this, buttons, "bbtnCancel", QStringLiteral(u"取消(&C)"));
  bbtnReturn = CommandButton(this, buttons, "bbtnReturn", QStringLiteral(u"返回(&R)"));
  pnlAWoke = SavedHintPanel(this);
  pgcPrint = new QTabWidget(this);
  pgcPrint->setObjectName(QStringLiteral("pgcPrint"));
  // The printers' page.
  tsPrint = new QWidget(pgcPrint);
  gbPrinter = new TEditGroup(FSetup.Printers(), RunShowingFailure, this, tsPrint);
  gbPrinter->setTitle(QStringLiteral(u"信息编辑"));
  dbedtF_SHOWNAME = gbPrinter->BindEdit("dbedtF_SHOWNAME", QStringLiteral(u"打印机名"), QStringLiteral("F_NAME"));
  dbedtF_SHOWNAME->setMaxLength(10);
  dbcbehPrinter = gbPrinter->BindTextBox("dbcbehPrinter", QStringLiteral(u"打印机"), QStringLiteral("F_PRINTERNAME"));
  dbcbehPrinter->addItems(InstalledPrinterNames());
  FPrinterModel->SetReadOnly(true);
  cxgrdbTablePrinterView = EditorGrid(tsPrint, FPrinterModel, QStringLiteral("cxgrdbTablePrinterView"));
  cxgrdbTablePrinterView->installEventFilter(this);
  lblPrinterCount = new QLabel(tsPrint);
  lblPrinterCount->setObjectName(QStringLiteral("lblPrinterCount"));
  auto* printerPage = new QVBoxLayout(tsPrint);
  printerPage->addWidget(gbPrinter);
  printerPage->addWidget(cxgrdbTablePrinterView, 1);
  printerPage->addWidget(lblPrinterCount);
  pgcPrint->addTab(tsPrint, QStringLiteral(u"打印机"));
  // The configurations' page.
  tsPrintConfig = new QWidget(pgcPrint);
  gbConfig = new TEditGroup(FSetup.Table(), RunShowingFailure, this, tsPrintConfig);
  gbConfig->setTitle(QStringLiteral(u"信息编辑"));
  cbbPrintType = gbConfig->BindTextBox("cbbPrintType", QStringLiteral(u"打印类型"), QStringLiteral(u"打印类型"));
  gbConfig->BindEdit("cxdbAmount", QStringLiteral(u"打印页数"), QStringLiteral(u"页数"));
  cbbGoodsType1 = gbConfig->BindTextBox("cbbGoodsType1", QStringLiteral(u"项目小类"), QStringLiteral(u"项目小类"));
  cbbRoomType = gbConfig->BindTextBox("cbbRoomType", QStringLiteral(u"房间类型"), QStringLiteral(u"房间类型"));
  cbbRoomArea = gbConfig->BindTextBox("cbbRoomArea", QStringLiteral(u"房间区域"), QStringLiteral(u"房间区域"));
  gbConfig->BindEdit("cxdbRemark", QStringLiteral(u"备    注"), QStringLiteral(u"备注"));
  grdPrinterStepConfig = EditorGrid(tsPrintConfig, FConfigModel, QStringLiteral("grdPrinterStepConfig"));
  grdPrinterStepConfig->horizontalHeader()->setStretchLastSection(false);
  auto* configPage = new QVBoxLayout(tsPrintConfig);
  configPage->addWidget(gbConfig);
  configPage->addWidget(grdPrinterStepConfig, 1);
  pgcPrint->addTab(tsPrintConfig, QStringLiteral(u"打印配置"));
  auto* top = new QVBoxLayout(this);
  top->addLayout(buttons);
  top->addWidget(pnlAWoke);
  top->addWidget(pgcPrint, 1);
  GridMenu = new TcxGridMenuPool(cxgrdbTablePrinterView, false, false, this);
  GridMenu->SetIniName(QStringLiteral("PrinterBrowseForm"));

  TMasterDataEditor& printers = FSetup.PrinterEditor();
  printers.Refused = [](const QString& aText, bool) { AppMessageBox(aText, AppCaption, 0); };
  printers.SavedNotice = [this] { ShowPanelHint(pnlAWoke, Qt::red, 1000); };
  // The handler already set on the editor is copied before it is replaced, so it still runs first
  // and the columns follow. Calling printers.Loaded from inside the new handler would make it call
  // itself without end. All this precedes LoadPrinters below, so the first load uses it.
  const auto loaded = printers.Loaded;
  printers.Loaded = [this, loaded](TClientDataSet* aPrinters) {
    loaded(aPrinters);
    FPrinterModel->SetColumns({{QStringLiteral("F_NAME"), QStringLiteral(u"显示名称")},
                               {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                               {QStringLiteral("F_PRINTERNAME"), QStringLiteral(u"打印机名")}});
  };
  // A closed dataset counts as 0, and three loaded printers read as "数量:3". The listener below
  // repeats this on dataset events.
  const auto count = [this] { lblPrinterCount->setText(QStringLiteral(u"数量:%1").arg(FSetup.Printers()->Active() ? FSetup.Printers()->RecordCount() : 0)); };
  FCountListener = FSetup.Printers()->AddListener([count](TDataEvent, TField*) { count(); });
  connect(pgcPrint, &QTabWidget::currentChanged, this, [this] { lblTitle->setText(pgcPrint->tabText(pgcPrint->currentIndex())); });
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { Add(); }); });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { Delete(); }); });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { Save(); }); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { Refresh(); }); });
  connect(bbtnCancel, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { Cancel(); }); });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  // With the filter on the child widgets, Enter moves the focus on. The configuration grid is left
  // out and keeps its own key handling; the printer grid already received the filter above.
  // Widgets created after this loop are not covered.
  for (QWidget* w : findChildren<QWidget*>())
    if (w != cxgrdbTablePrinterView && w != grdPrinterStepConfig) w->installEventFilter(this);
  pgcPrint->setCurrentWidget(tsPrintConfig);
  lblTitle->setText(QStringLiteral(u"打印配置"));
  // The order matters: goods types are loaded before FillLookups reads them, since a closed list
  // would give only a blank entry, and the table is built before configurations are loaded into
  // it. A step that throws skips the rest of the block.
  RunShowingFailure([this] {
    FSetup.LoadPrinters();
    FSetup.LoadGoodsTypes();
    FillLookups();
    FSetup.BuildConfigTable();
    FSetup.LoadPrintConfigs();
    SetupConfigColumns();
  });
  count();
  resize(1000, 640);
}

TPrinterBrowseForm::~TPrinterBrowseForm() {
  // The listener captures this form, so it must be gone before the labels are. The models and edit
  // groups work on datasets obtained from FSetup, and members are destroyed before Qt deletes
  // child objects. Detaching the models and deleting the groups here keeps them from outliving
  // FSetup while still attached.
  FSetup.Printers()->RemoveListener(FCountListener);
  FPrinterModel->SetDataSet(nullptr);
  FConfigModel->SetDataSet(nullptr);
  delete gbPrinter;
  delete gbConfig;
}

bool TPrinterBrowseForm::OnPrinters() const { return pgcPrint->currentWidget() == tsPrint; }

void TPrinterBrowseForm::FillLookups() {
  cbbPrintType->clear();
  cbbPrintType->addItems(PrintKinds(CdsDSSM ? CdsDSSM->cdsCall() : nullptr));
  NamesOf(cbbGoodsType1, FSetup.GoodsTypes());
  NamesOf(cbbRoomType, FSetup.RoomTypes);
  NamesOf(cbbRoomArea, CdsDSSM ? CdsDSSM->cdsRoomArea() : nullptr);
}

// Puts the fixed columns first and one check box column per printer after them. Widths are set
// last, once the header has its sections: with six fixed columns and two printers, sections 0 to 5
// take their listed widths and sections 6 and 7 take PrinterColumnWidth.
void TPrinterBrowseForm::SetupConfigColumns() {
  std::vector<std::pair<QString, QString>> columns;
  for (const TPrintConfigColumn& c : PrintConfigColumns()) columns.push_back({QString::fromUtf16(c.Name), QString::fromUtf16(c.Name)});
  for (const QString& name : FSetup.PrinterColumns()) columns.push_back({name, name});
  FConfigModel->SetColumns(columns);
  FConfigModel->SetCheckBoxFields(FSetup.PrinterColumns());
  QHeaderView* header = grdPrinterStepConfig->horizontalHeader();
  for (size_t i = 0; i < PrintConfigColumns().size(); ++i) header->resizeSection(int(i), PrintConfigColumns()[i].Width);
  for (int i = int(PrintConfigColumns().size()); i < int(columns.size()); ++i) header->resizeSection(i, PrinterColumnWidth);
  gbConfig->ShowRow();
}

void TPrinterBrowseForm::Add() {
  if (OnPrinters()) {
    FSetup.PrinterEditor().Add();
    dbedtF_SHOWNAME->setFocus();
  } else {
    FSetup.AddConfig();
    cbbGoodsType1->setFocus();
  }
}

void TPrinterBrowseForm::Delete() {
  if (OnPrinters()) {
    FSetup.PrinterEditor().Delete();
  } else if (FSetup.Table()->Active() && !FSetup.Table()->IsEmpty()) {
    FSetup.Table()->Delete();
  }
}

// A successful save of printers refreshes everything, because the configuration grid's columns
// depend on the printers. On the other page, a refusal shows the text filled in by
// SavePrintConfigs and leaves the grid as it is; every other result shows the saved hint.
void TPrinterBrowseForm::Save() {
  if (OnPrinters()) {
    if (FSetup.PrinterEditor().SaveData()) Refresh();
    return;
  }
  QString text;
  if (FSetup.SavePrintConfigs(text) == TPrintConfigSetup::TResult::Refused) {
    AppMessageBox(text, AppCaption, 0);
    return;
  }
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  SetupConfigColumns();
}

void TPrinterBrowseForm::Refresh() {
  FSetup.Refresh();
  SetupConfigColumns();
}

void TPrinterBrowseForm::Cancel() {
  if (OnPrinters())
    FSetup.PrinterEditor().Cancel();
  else
    FSetup.CancelConfigs();
}

// Runs on every way of closing through done, so edits that were not saved are replaced by a new
// load. The base call stands outside the guarded block and comes last.
void TPrinterBrowseForm::done(int aResult) {
  // The shared copies hold the server's state.
  RunShowingFailure([this] {
    FSetup.LoadPrinters();
    FSetup.LoadPrintConfigs();
  });
  TBaseForm::done(aResult);
}

bool TPrinterBrowseForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    // The key deletes a printer only when the grid itself has the focus; in an edit box it keeps
    // its usual meaning.
    if (aWatched == cxgrdbTablePrinterView && key == Qt::Key_Delete) {
      RunShowingFailure([this] { FSetup.PrinterEditor().Delete(); });
      return true;
    }
    // Returning true consumes the key, which would otherwise reach the dialog and could press its
    // default button. Push buttons are exempt, so Enter on a focused button is still passed on.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !qobject_cast<QPushButton*>(aWatched)) {
      focusNextChild();
      return true;
    }
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}
