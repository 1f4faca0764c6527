/*
 * Builds a report window from a definition and runs its reads. The constructor lays out the bar,
 * the optional search frame and the grid, then may start the first read. LoadReport turns the
 * controls into arguments through Args and reads either directly or in a task whose messages come
 * back through OmniEventMonitorTaskMessage and ShowRows; both ways end in LoadPacket, then
 * AfterLoad. FLoaded tells whether the grid holds nothing new, a long period's head or the whole,
 * and the footer and the commands depend on it. TReportGridPane repeats the grid, layout and
 * footer part for further grids, with packets handed in by its owner.
 */
#include "reports/report_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_column_filter.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/report_periods.h"
#include "foundation/shared/search_frame.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"
#include "reportengine/report.h"
#include "reportengine/report_designer_form.h"
#include "reportengine/report_preview_form.h"
#include "reports/report_grid.h"
#include "reports/report_period.h"

namespace {

// Date and Pickers share the format without a time. HeadEnd cannot parse such a text, so these
// windows read without a head even when the definition asks for one.
QString PeriodFormat(TReportDefinition::TPeriod aPeriod) {
  return aPeriod == TReportDefinition::TPeriod::DateTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                                         : QStringLiteral("yyyy-MM-dd");
}

}  // namespace

// The other members keep their defaults. The read is still unset, and LoadReport does nothing
// until the definition or SetRead supplies one.
TReportDefinition ReportDefinition(const char* aName, const char16_t* aCaption, const char* aDataSet, const char* aLayout) {
  TReportDefinition d;
  d.name = QString::fromLatin1(aName);
  d.caption = QString::fromUtf16(aCaption);
  d.dataSet = QString::fromLatin1(aDataSet);
  d.layout = QString::fromLatin1(aLayout);
  return d;
}

// FDef is declared before FData, so it is already filled when the dataset takes its name from it;
// keep that order of members.
TReportWindow::TReportWindow(TReportDefinition aDefinition, QWidget* aOwner)
    : TBaseForm(aOwner),
      FDef(std::move(aDefinition)),
      FData(std::make_unique<TClientDataSet>(FDef.dataSet)),
      FReport(std::make_unique<TReport>()) {
  setObjectName(FDef.name);
  setWindowTitle(FDef.caption);
  FBody = new QVBoxLayout(this);
  FBar = new QHBoxLayout;
  FBody->addLayout(FBar);
  BuildBar();
  if (!FDef.searchTable.isEmpty()) {
    SearchFrame1 = new TSearchFrame(this);
    FBody->addWidget(SearchFrame1);
    FSearched = FData.get();
    SearchFrame1->SetTable(FDef.searchTable, FSearched);
    // The footer follows the rows the search leaves.
    for (QPushButton* b : {SearchFrame1->bbtnFilter, SearchFrame1->bbtnFilter1})
      connect(b, &QPushButton::clicked, this, &TReportWindow::UpdateFooter);
  }
  BuildGrid();
  // Runs once, after the model exists and before the first read, so calculated fields are in place
  // when the first packet arrives.
  if (FDef.define) FDef.define(FData.get());
  UpdateCaption();
  if (FDef.maximized) setWindowState(windowState() | Qt::WindowMaximized);
  if (FDef.enterMovesOn) SetEnterMovesOn();
  // A foreground read here runs inside the constructor, where virtual calls reach this class's own
  // LoadPacket and AfterLoad. A derived window that relies on its overrides should clear
  // readAtOpen and read once it is built.
  if (FDef.readAtOpen && FDef.read) LoadReport();
}

TReportWindow::~TReportWindow() {
  // The task is stopped first, while the grid and the dataset its messages work on still exist.
  StopBaseTask();
  // The saved layout is restored at the first load. A window that never loaded still has its
  // default columns, and storing those would overwrite the user's file.
  if (FStoreLayout && !FDef.layout.isEmpty() && FData->Active())
    report_grid::StoreLayout(WexoAppFile(FDef.layout), cxGrid, FModel, true);
  // The model is a child object and outlives FData, which goes with the members before the QObject
  // base deletes its children; it must let go of the dataset here.
  FModel->SetDataSet(nullptr);
}

void TReportWindow::BuildBar() {
  using TShops = TReportDefinition::TShops;
  using TPeriod = TReportDefinition::TPeriod;
  if (FDef.shops == TShops::Quoted || FDef.shops == TShops::Shown) {
    cxccbShop = new TCheckComboBox(this);
    FBar->addWidget(new QLabel(QStringLiteral("店号"), this));
    FBar->addWidget(cxccbShop);
    FillShopCheckCombo(cxccbShop);
  } else if (FDef.shops == TShops::Single) {
    cbbShop = new QComboBox(this);
    FBar->addWidget(new QLabel(QStringLiteral("店号"), this));
    FBar->addWidget(cbbShop);
    if (TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr; shops && shops->Active()) {
      const int idCol = shops->FieldByName(QStringLiteral("F_ID"))->Index();
      const int nameCol = shops->FieldByName(QStringLiteral("F_NAME"))->Index();
      for (int row = 0; row < shops->RecordCount(); ++row) {
        const QString id = shops->ValueAt(row, idCol).toString();
        // The caption joins id and name, as in "07 North", while the id alone is kept as item
        // data; Args sends the data and findData searches it.
        cbbShop->addItem(id + u' ' + shops->ValueAt(row, nameCol).toString(), id);
      }
    }
    // The current shop is added by its bare id when the list lacks it or is not loaded, so that
    // the box can select and send it even while disabled.
    if (cbbShop->findData(CurrentShopID) < 0 && !CurrentShopID.isEmpty()) cbbShop->addItem(CurrentShopID, CurrentShopID);
    const int at = cbbShop->findData(CurrentShopID);
    cbbShop->setCurrentIndex(at);
    cbbShop->setEnabled(HasPopedom(23) && !CurrentShopID.isEmpty());
  }
  if (FDef.period != TPeriod::None) {
    dbdtehStart = new QDateTimeEdit(this);
    dbdtehEnd = new QDateTimeEdit(this);
    for (QDateTimeEdit* e : {dbdtehStart, dbdtehEnd}) {
      e->setDisplayFormat(PeriodFormat(FDef.period));
      e->setCalendarPopup(true);
    }
    // Ticks start checked, so both dates count at first. An unticked one makes Args send the
    // definition's open bound in place of the date.
    if (FDef.period == TPeriod::Pickers) {
      chkStart = new QCheckBox(this);
      chkEnd = new QCheckBox(this);
      chkStart->setChecked(true);
      chkEnd->setChecked(true);
      FBar->addWidget(chkStart);
    }
    FBar->addWidget(dbdtehStart);
    FBar->addWidget(new QLabel(QStringLiteral("-->"), this));
    if (chkEnd) FBar->addWidget(chkEnd);
    FBar->addWidget(dbdtehEnd);
    // Set before the limit handlers below are connected, so the default period is not cut by them.
    SetDefaultPeriod();
  }
  // The quick periods write to both date editors unchecked, so a definition that turns them on
  // needs a period other than None.
  if (FDef.quickPeriods) {
    cbYestDateTime = new QComboBox(this);
    FBar->addWidget(cbYestDateTime);
    const QStringList choices = QuickReportPeriodChoices(UserPopedom);
    cbYestDateTime->addItems(choices);
    cbYestDateTime->setEnabled(!choices.isEmpty());
    cbYestDateTime->setCurrentIndex(0);
    dbdtehStart->setEnabled(HasPopedom(109));
    dbdtehEnd->setEnabled(HasPopedom(109));
    connect(cbYestDateTime, qOverload<int>(&QComboBox::activated), this, [this](int aIndex) {
      // A Custom day takes the business times here; its defaultPeriod serves for the opening
      // period alone.
      const bool rotation = FDef.day == TReportDefinition::TDay::Rotation;
      report_period::Apply(dbdtehStart, dbdtehEnd, aIndex, rotation ? WorkerQueueStartTime() : BusinessStartTime(),
                           rotation ? WorkerQueueEndTime() : BusinessEndTime(), TDateTime::Now());
      if (FDef.quickReads) LoadReport();
    });
    if (FDef.period == TPeriod::DateTime) {
      connect(dbdtehStart, &QDateTimeEdit::dateTimeChanged, this,
              [this] { LimitDateRange(dbdtehStart, dbdtehEnd, ShopParameter.ReportLimitDay, true); });
      connect(dbdtehEnd, &QDateTimeEdit::dateTimeChanged, this,
              [this] { LimitDateRange(dbdtehStart, dbdtehEnd, ShopParameter.ReportLimitDay, false); });
    }
  }
  if (FDef.workerBox) {
    edtWorkerID = new QLineEdit(this);
    FBar->addWidget(new QLabel(QStringLiteral("工号"), this));
    FBar->addWidget(edtWorkerID);
  }
  FBar->addStretch();
  // From this button on, the bar holds commands: KeepBarOnScreen moves it and whatever follows it.
  // Boxes that should stay in the first row must be inserted before it.
  bbtnRefresh = AddButton(FDef.refreshCaption);
  connect(bbtnRefresh, &QPushButton::clicked, this, &TReportWindow::LoadReport);
  // Goes through click, which does nothing on a disabled button, so Enter cannot start a second
  // read while a background one runs.
  if (edtWorkerID) connect(edtWorkerID, &QLineEdit::returnPressed, bbtnRefresh, &QPushButton::click);
  if (!FDef.printCaption.isEmpty()) {
    bbtnPrint = AddButton(FDef.printCaption);
    connect(bbtnPrint, &QPushButton::clicked, this, &TReportWindow::Print);
  }
  if (FDef.design) {
    bbtnDesign = AddButton(QStringLiteral("设置报表(&S)"));
    connect(bbtnDesign, &QPushButton::clicked, this, &TReportWindow::Design);
  }
  if (!FDef.exportButton.isEmpty()) {
    bbtnExport = AddButton(FDef.exportButton);
    connect(bbtnExport, &QPushButton::clicked, this, &TReportWindow::ExportToExcel);
  }
  bbtnReturn = AddButton(QStringLiteral("返回(&R)"));
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
}

// Needs both editors to exist. Business and Rotation differ in the day's start and end times
// alone; a Custom day without a function leaves the editors as created.
void TReportWindow::SetDefaultPeriod() {
  switch (FDef.day) {
    case TReportDefinition::TDay::Business:
      report_period::Apply(dbdtehStart, dbdtehEnd, 0, BusinessStartTime(), BusinessEndTime(), TDateTime::Now());
      break;
    case TReportDefinition::TDay::Rotation:
      report_period::Apply(dbdtehStart, dbdtehEnd, 0, WorkerQueueStartTime(), WorkerQueueEndTime(), TDateTime::Now());
      break;
    case TReportDefinition::TDay::Custom:
      if (FDef.defaultPeriod) FDef.defaultPeriod(dbdtehStart, dbdtehEnd);
      break;
  }
}

// Runs after the bar and the search frame, since the order of adding to FBody is the order on
// screen. The model gets its columns now but no dataset; LoadPacket attaches that.
void TReportWindow::BuildGrid() {
  cxGrid = new QTableView(this);
  FModel = new TDataSetModel(this);
  FModel->SetReadOnly(true);
  FModel->SetColumns(FDef.columns);
  cxGrid->setModel(FModel);
  KeepGridColumns(cxGrid, FModel);
  cxGrid->horizontalHeader()->setStretchLastSection(true);  // the last column takes the room left
  cxGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  cxGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  report_grid::SortByHeader(cxGrid, FModel);
  FBody->addWidget(cxGrid, 1);
  FFooter = new QLabel(this);
  FFooter->setWordWrap(true);  // a long footer wraps, the window keeps its width
  FBody->addWidget(FFooter);
  pnlSetup = new report_grid::TColumnChooser(cxGrid, this);
  pnlSetup->hide();
  FBody->addWidget(pnlSetup);
  pmGrid = new QMenu(this);
  if (!FDef.exportName.isEmpty()) {
    FExport = pmGrid->addAction(FDef.exportCaption);
    connect(FExport, &QAction::triggered, this, &TReportWindow::ExportToExcel);
  }
  connect(pmGrid->addAction(QStringLiteral("设置")), &QAction::triggered, this, &TReportWindow::ShowColumnSetup);
  if (!FDef.layout.isEmpty())
    connect(pmGrid->addAction(QStringLiteral("还原表格")), &QAction::triggered, this, &TReportWindow::RestoreGrid);
  cxGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& aAt) { pmGrid->popup(cxGrid->viewport()->mapToGlobal(aAt)); });
  // Here the column filter is carried over to the dataset, which the footer reads, so a change of
  // the filter must redraw the footer.
  if (FDef.gridFilterToDataSet)
    connect(FilterGridByColumns(cxGrid), &TGridColumnFilter::FilterChanged, this, &TReportWindow::UpdateFooter);
}

QPushButton* TReportWindow::AddButton(const QString& aCaption) {
  auto* b = new QPushButton(aCaption, this);
  FBar->addWidget(b);
  return b;
}

void TReportWindow::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  // Waits for the first show because derived constructors may still add to the bar, and runs once
  // because the commands have then been moved.
  if (!FShown) KeepBarOnScreen();
  FShown = true;
}

// A bar wider than the screen (the settings and the window's own boxes add
// to it) puts its commands, from 刷新 on, on a row of their own below it.
void TReportWindow::KeepBarOnScreen() {
  const int screen = this->screen() ? this->screen()->availableGeometry().width() : 1024;
  const int at = bbtnRefresh ? FBar->indexOf(bbtnRefresh) : -1;
  // Compares the least width of the whole body, not the present width. A body needing 1500 on a
  // screen of 1366 is split; one needing 1300 stays in one row.
  if (at >= 0 && FBody->minimumSize().width() > screen) {
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    while (FBar->count() > at) {
      QLayoutItem* item = FBar->takeAt(at);
      if (QWidget* w = item->widget()) commands->addWidget(w);
      // takeAt gives up ownership of the layout item, so it is deleted here. The widget in it is
      // not: it belongs to the window and now stands in the new row.
      delete item;
    }
    FBody->insertLayout(FBody->indexOf(FBar) + 1, commands);
    FBody->activate();  // the window's minimum follows the two rows
  }
  if (width() > screen) resize(screen, height());
}

// Reads the controls at the moment of the call. Parts the definition leaves out stay empty
// strings, and a background read works with this snapshot whatever the user changes meanwhile.
TReportArgs TReportWindow::Args() const {
  using TShops = TReportDefinition::TShops;
  TReportArgs a;
  if (FDef.shops == TShops::Quoted) a.shops = TAppInfo::GetShopID(cxccbShop);
  if (FDef.shops == TShops::Shown) {
    // The checked shops' ids joined by ";", not their captions.
    QStringList ids;
    for (int i = 0; i < cxccbShop->ItemCount(); ++i)
      if (cxccbShop->Checked(i)) ids << cxccbShop->ShortDescription(i);
    a.shops = ids.join(u';');
  }
  if (FDef.shops == TShops::Single) a.shops = cbbShop->currentData().toString();
  if (dbdtehStart && dbdtehEnd) {
    if (FDef.period == TReportDefinition::TPeriod::Pickers) {
      a.start = chkStart->isChecked() ? dbdtehStart->date().toString(QStringLiteral("yyyy-MM-dd")) : FDef.openStart;
      a.end = chkEnd->isChecked() ? dbdtehEnd->date().toString(QStringLiteral("yyyy-MM-dd")) : FDef.openEnd;
    } else {
      a.start = dbdtehStart->text().trimmed();
      a.end = dbdtehEnd->text().trimmed();
      if (a.start.isEmpty()) a.start = FDef.openStart;
      if (a.end.isEmpty()) a.end = FDef.openEnd;
      // The order is judged by the editors' values, and a blank editor is left out because it
      // still holds a value. With a start of 2024-05-01 and a blank end at 1900, swapping would
      // send 3000 as the start.
      if (FDef.swap && dbdtehStart->dateTime() > dbdtehEnd->dateTime() && !dbdtehStart->text().trimmed().isEmpty() &&
          !dbdtehEnd->text().trimmed().isEmpty())
        std::swap(a.start, a.end);
    }
  }
  // As typed, the trimmed text is sent; otherwise it is first looked up as an archive id.
  if (edtWorkerID) a.worker = FDef.workerTyped ? edtWorkerID->text().trimmed() : GetWorkerArchivesID(edtWorkerID->text().trimmed());
  return a;
}

void TReportWindow::LoadReport() {
  if (!FDef.read) return;
  const TReportArgs args = Args();
  if (!FDef.background) {
    FModel->SetDataSet(nullptr);
    FData->Close();
    FFooter->clear();
    // Set before the load, because the footer drawn in LoadPacket chooses by FLoaded whether to
    // sum the rows itself.
    FLoaded = TLoaded::Whole;
    try {
      LoadPacket(FDef.read(args));
    } catch (const std::exception& e) {
      // The list stays empty until a read succeeds.
      FModel->SetDataSet(FData->Active() ? FData.get() : nullptr);
      AppError(QString::fromUtf8(e.what()));
      return;
    }
    AfterLoad();
    return;
  }
  // One read at a time: the running task is stopped before FLoaded and the sums are reset, so they
  // describe the new read.
  StopBaseTask();
  bbtnRefresh->setEnabled(false);
  DataLoadShow();
  // The task works on copies of the functions, texts and arguments and touches no member of the
  // window; a read or sums function must likewise keep off the controls.
  const auto read = FDef.read;
  const auto sums = FDef.sums;
  const QString failure = FDef.failure;
  const QString head = FDef.head ? report_period::HeadEnd(args.start, args.end) : QString();
  FLoaded = TLoaded::None;
  FWholeSums.clear();
  // -1 means that the whole's sums have not come; 0 is a valid count of a period without rows.
  FWholeCount = -1;
  RunBaseTask(FDef.taskName, [=](TTaskContext& t) {
    t.Comm(998, QStringLiteral("START"));
    try {
      if (!head.isEmpty()) {
        TReportArgs first = args;
        first.end = head;
        // Without its sums the footer waits for the whole.
        report_grid::ReadHeadAndSums(
            t, [&] { return read(first).toBytes(); },
            sums ? std::function<QByteArray()>([&] { return sums(args).toBytes(); }) : nullptr, failure);
      }
      // Sent after the head as well, with the full period's arguments, so its packet replaces the
      // head's rows and is not appended to them. A terminated task skips this long read.
      if (!t.Terminated()) t.Comm(996, read(args).toBytes());
    } catch (const std::exception& e) {
      t.Comm(999, failure + QString::fromUtf8(e.what()));
    }
    // Outside the try block, so it follows a failure too; without it the refresh button would stay
    // disabled.
    t.Comm(997, QStringLiteral("FINISH"));
  });
}

// The order matters: the model is detached while the rows change, prepare sets up the fields
// before the grid sees them, and the footer comes last, after the column filter has settled which
// rows count. Head and whole both pass through here.
void TReportWindow::LoadPacket(const Variant& aPacket) {
  FModel->SetDataSet(nullptr);
  FData->Close();
  FData->SetData(aPacket);
  if (FDef.prepare) FDef.prepare(FData.get());
  FModel->SetDataSet(FData.get());
  // The saved layout once the grid has its columns.
  if (!FDefined) {
    FDefined = true;
    if (!FDef.layout.isEmpty()) report_grid::RestoreLayout(WexoAppFile(FDef.layout), cxGrid, FModel, true);
  }
  report_grid::FitColumns(cxGrid, FModel);
  if (FDef.gridFilterToDataSet) ApplyGridFilterToDataSet(cxGrid);
  UpdateFooter();
}

void TReportWindow::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  // Messages of another task, such as a replaced read, must not reach the grid. The base class has
  // already had its turn with them.
  if (aTask != BaseTask()) return;
  switch (aMsgID) {
    case 998: bbtnRefresh->setEnabled(false); break;
    case 995: ShowRows(Variant(aData.toByteArray()), TLoaded::Head); break;
    case 994: TakeSums(aData.toByteArray()); break;
    case 996: ShowRows(Variant(aData.toByteArray()), TLoaded::Whole); break;
    case 997:
      // A head whose whole did not come is no answer: the grid empties.
      if (FLoaded == TLoaded::Head) {
        FData->EmptyDataSet();
        FLoaded = TLoaded::Whole;
        FWholeOff = false;
        EnableWholeCommands(true);
        UpdateFooter();
      }
      bbtnRefresh->setEnabled(true);
      DataLoadHide();
      break;
    default: break;
  }
}

void TReportWindow::ShowRows(const Variant& aPacket, TLoaded aPart) {
  // The whole after its head keeps the row and the scroll position.
  const bool keep = aPart == TLoaded::Whole && FLoaded == TLoaded::Head;
  // Taken before LoadPacket replaces the rows, and put back after it. A first head or a whole
  // without a head starts from the top.
  const report_grid::TPlace place = keep ? report_grid::PlaceOf(cxGrid, FData.get()) : report_grid::TPlace();
  // Must precede LoadPacket, whose footer already depends on it.
  FLoaded = aPart;
  LoadPacket(aPacket);
  // The commands come back with a whole, even one of a later read than the head's.
  if ((aPart == TLoaded::Head) != FWholeOff) {
    FWholeOff = aPart == TLoaded::Head;
    EnableWholeCommands(!FWholeOff);
  }
  if (keep) report_grid::PutBack(cxGrid, FData.get(), place);
  AfterLoad();
}

void TReportWindow::TakeSums(const QByteArray& aPacket) {
  // Fills the count and, field by field, the sums; the footer is redrawn when the packet could be
  // read. FooterText takes a count of 0 or more as the sign that they have come.
  if (report_grid::ReadWholeSums(aPacket, FWholeCount,
                                 [this](const TField& f) { FWholeSums[f.FieldName()] = f.AsFloat(); }))
    UpdateFooter();
}

// Buttons the definition left out are null and skipped. Header clicks go off as well, since
// sorting a head would order just part of the rows. A derived window with further commands over
// all rows extends this.
void TReportWindow::EnableWholeCommands(bool aOn) {
  for (QPushButton* b : {bbtnPrint, bbtnDesign, bbtnExport})
    if (b) b->setEnabled(aOn);
  if (FExport) FExport->setEnabled(aOn);
  cxGrid->horizontalHeader()->setSectionsClickable(aOn);
}

bool TReportWindow::Narrowed() const {
  const QString filter = FData->Filter().trimmed();
  // The filter "1=1" lets through each row, so it counts as no filter.
  if (FData->Filtered() && !filter.isEmpty() && filter != u"1=1") return true;
  const TGridColumnFilter* grid = TGridColumnFilter::Of(cxGrid);
  return grid && !grid->IsEmpty();
}

bool TReportWindow::FirstScreenShown() const {
  if (FLoaded == TLoaded::Whole) return true;
  // A head is enough when there is no footer to wait for, or when the whole's sums are there and
  // fit the rows. With footer items and a count of -1 the answer is false.
  return FLoaded == TLoaded::Head && (FDef.footer.empty() || (FWholeCount >= 0 && !Narrowed()));
}

void TReportWindow::UpdateFooter() { FFooter->setText(FooterText()); }

QString TReportWindow::FooterText() const {
  if (!FData->Active()) return QString();
  // Summing the head's own rows would give the first 24 hours as if they were the whole period.
  // The sums from the server cover unfiltered rows, so under a filter the waiting text is shown
  // until the whole is there.
  if (FLoaded == TLoaded::Head && !FDef.footer.empty()) {
    if (FWholeCount < 0 || Narrowed()) return QStringLiteral("数据加载中,合计稍后显示...");
    return footer_summary::FooterText(FData.get(), FDef.footer, FWholeCount, FWholeSums);
  }
  return footer_summary::FooterText(FData.get(), FDef.footer);
}

QString TReportWindow::Shown(int aRow, const QString& aField) const {
  // Reads through the model, so the row number follows the grid's model and the text is the
  // display text, not the field's raw value.
  return FModel->index(aRow, FModel->ColumnOf(aField)).data().toString();
}

void TReportWindow::Print() {
  if (FDef.report.isEmpty()) {
    report_grid::PrintGrid(this, cxGrid, FModel);
    return;
  }
  const TReportArgs args = Args();
  // The report object is reused between printing and designing, so old bindings go before the
  // template is loaded again and the dataset is bound under the name the template uses.
  FReport->UnbindDataSets();
  FReport->LoadFromFile(WexoAppFile(FDef.report));
  FReport->BindDataSet(QStringLiteral("frxDBDataset1"), FData.get());
  // The memos take the editors' text as displayed; without editors they are empty, as Args then
  // has no period.
  FReport->SetMemoText(QStringLiteral("StartDate"), dbdtehStart ? dbdtehStart->text() : args.start);
  FReport->SetMemoText(QStringLiteral("EndDate"), dbdtehEnd ? dbdtehEnd->text() : args.end);
  TReportPreviewForm::ShowReport(*FReport, this);
  // Relative paths resolve from the application folder again, wherever the preview left the
  // current directory.
  QDir::setCurrent(WexoAppPath());
}

void TReportWindow::Design() {
  FReport->UnbindDataSets();
  FReport->LoadFromFile(WexoAppFile(FDef.report));
  // Bound before the designer opens, so the template is designed against the rows now loaded.
  FReport->BindDataSet(QStringLiteral("frxDBDataset1"), FData.get());
  TReportDesignerForm::Design(*FReport, this);
  QDir::setCurrent(WexoAppPath());
}

void TReportWindow::ExportToExcel() { report_grid::ExportToExcel(this, cxGrid, FModel, FDef.exportName); }

void TReportWindow::ShowColumnSetup() { pnlSetup->ShowColumns(); }

void TReportWindow::RestoreGrid() {
  if (!report_grid::AskRestore(WexoAppFile(FDef.layout))) return;
  // The destructor would otherwise write the current columns back to the layout file and undo the
  // restore. Closing ends the window, so the change is seen at the next opening.
  FStoreLayout = false;
  close();
}

// The pane starts empty; its owner calls Load. Without footer items the label exists but stays
// hidden, so the code that sets its text needs no check.
TReportGridPane::TReportGridPane(const QString& aDataSet, const QString& aTitle,
                                 std::vector<std::pair<QString, QString>> aColumns,
                                 std::vector<footer_summary::TItem> aFooter, const QString& aLayout, QWidget* aParent)
    : QWidget(aParent), FData(std::make_unique<TClientDataSet>(aDataSet)), FFooterItems(std::move(aFooter)), FLayout(aLayout) {
  setObjectName(aDataSet);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (!aTitle.isEmpty()) layout->addWidget(new QLabel(aTitle, this));
  FGrid = new QTableView(this);
  FModel = new TDataSetModel(this);
  FModel->SetReadOnly(true);
  FModel->SetColumns(aColumns);
  FGrid->setModel(FModel);
  KeepGridColumns(FGrid, FModel);
  FGrid->horizontalHeader()->setStretchLastSection(true);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  report_grid::SortByHeader(FGrid, FModel);
  FFooter = new QLabel(this);
  FFooter->setWordWrap(true);
  layout->addWidget(FGrid, 1);
  layout->addWidget(FFooter);
  FFooter->setVisible(!FFooterItems.empty());
}

TReportGridPane::~TReportGridPane() {
  // As in the window, a pane that was never loaded has not restored its layout and must not store
  // one.
  if (StoreLayout && !FLayout.isEmpty() && FData->Active()) report_grid::StoreLayout(WexoAppFile(FLayout), FGrid, FModel, true);
  FModel->SetDataSet(nullptr);
}

void TReportGridPane::Load(const Variant& aPacket, const std::function<void(TClientDataSet*)>& aPrepare) {
  FModel->SetDataSet(nullptr);
  FData->Close();
  // The filter left from the last rows is cleared before the new packet, so aPrepare and the
  // footer start from unfiltered rows.
  FData->SetFiltered(false);
  FData->SetFilter(QString());
  FData->SetData(aPacket);
  if (aPrepare) aPrepare(FData.get());
  FModel->SetDataSet(FData.get());
  // The first load alone restores the layout; later ones keep the columns as the user has them.
  if (!FRestored && !FLayout.isEmpty()) report_grid::RestoreLayout(WexoAppFile(FLayout), FGrid, FModel, true);
  FRestored = true;
  FFooter->setText(FooterText());
}

void TReportGridPane::Refresh() {
  // The rows are the same but the filter over them changed, so the model is refreshed before the
  // footer is computed again.
  FModel->Refresh();
  FFooter->setText(FooterText());
}

QString TReportGridPane::FooterText() const {
  return FData->Active() ? footer_summary::FooterText(FData.get(), FFooterItems) : QString();
}

void ShowReportWindow(const TReportDefinition& aDefinition, QWidget* aOwner) {
  // The window lives on the stack and exec returns when it closes, so its destructor has stopped
  // the task and stored the layout before the caller goes on.
  TReportWindow form(aDefinition, aOwner);
  form.exec();
}
