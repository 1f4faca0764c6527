/*
 * Runs a journal window whose captions, columns, template and readers come from a TSetup, while a
 * subclass supplies the filter text and the footer parts. StartLoad collects the period, shops and
 * operator from the controls and hands them to a background task, whose packets return through
 * OmniEventMonitorTaskMessage and reach the grid in ShowRows. FLoaded ties the rest together: it
 * decides where footer totals come from and whether printing, export and sorting are open. A
 * disabled refresh button marks a running load, so message 997 has to arrive before another can
 * start.
 */
#include "reports/line_report_form.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_column_filter.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "reports/report_grid.h"
#include "reports/report_period.h"

namespace {
const QString LineEditFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

// No rows are read here, because ClientFilterText and FooterParts are pure virtual and the
// subclass is not yet constructed. The first showEvent starts the load instead.
TLineReportForm::TLineReportForm(const TSetup& aSetup, QWidget* aOwner)
    : TBaseForm(aOwner),
      FSetup(aSetup),
      FData(std::make_unique<TClientDataSet>(aSetup.dataSet)),
      FReport(std::make_unique<TReport>()) {
  setObjectName(aSetup.name);
  setWindowTitle(aSetup.caption);
  BuildControls();
  FormCreate();
}

TLineReportForm::~TLineReportForm() {
  // The stored layout is applied only when the first rows arrive. Saving without rows would
  // overwrite it with the default columns.
  if (IsSaveGridIni && FData->Active()) report_grid::StoreLayout(LayoutFile(), cxgdbbtvMain, FModel, false);
  // The task is stopped while the members its messages use still exist.
  StopBaseTask();
  // The grid lets go of the dataset before the dataset goes.
  FModel->SetDataSet(nullptr);
}

QString TLineReportForm::LayoutFile() const { return WexoAppFile(QStringLiteral("GridIni/") + FSetup.name + QStringLiteral(".ini")); }

void TLineReportForm::BuildControls() {
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* second = new QHBoxLayout;
  root->addLayout(top);
  root->addLayout(second);
  dbdtehStart = new QDateTimeEdit(this);
  dbdtehEnd = new QDateTimeEdit(this);
  for (QDateTimeEdit* e : {dbdtehStart, dbdtehEnd}) e->setDisplayFormat(LineEditFormat);
  rbBusiness = new QRadioButton(QStringLiteral("营业时间"), this);
  rbDayReport = new QRadioButton(QStringLiteral("日结时间"), this);
  cbbDate = new QComboBox(this);
  // A closed period reads "start -> end": the box is as wide as one such
  // text, not as the longest of the list.
  cbbDate->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbbDate->setMinimumContentsLength(42);
  cbYestDateTime = new QComboBox(this);
  cxccbShop = new TCheckComboBox(this);
  // The period's kind and the closed periods on a row of their own, so
  // that the bar stays within the screen when day reports are in use.
  auto* kind = new QHBoxLayout;
  root->insertLayout(0, kind);
  kind->addWidget(rbBusiness);
  kind->addWidget(rbDayReport);
  kind->addWidget(cbbDate);
  kind->addStretch();
  top->addWidget(dbdtehStart);
  top->addWidget(new QLabel(QStringLiteral("-->"), this));
  top->addWidget(dbdtehEnd);
  top->addWidget(cbYestDateTime);
  top->addWidget(new QLabel(QStringLiteral("店号"), this));
  top->addWidget(cxccbShop);
  top->addStretch();
  FFilterBar = new QHBoxLayout;
  second->addLayout(FFilterBar);
  second->addStretch();
  auto button = [&](const QString& aCaption) {
    auto* b = new QPushButton(aCaption, this);
    second->addWidget(b);
    return b;
  };
  bbtnSearch = button(QStringLiteral("刷新(&S)"));
  bbtnPrint = button(QStringLiteral("打印报表(&P)"));
  bbtnPrintGrid = button(QStringLiteral("打印表格(&G)"));
  bbtnDesign = button(QStringLiteral("设计报表(&D)"));
  bbtnDesign->hide();
  bbtnReturn = button(QStringLiteral("返回(&R)"));

  cxgdbbtvMain = new QTableView(this);
  FModel = new TDataSetModel(this);
  FModel->SetReadOnly(true);
  FModel->SetColumns(FSetup.columns);
  cxgdbbtvMain->setModel(FModel);
  cxgdbbtvMain->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxgdbbtvMain->setSelectionMode(QAbstractItemView::ExtendedSelection);
  cxgdbbtvMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The grid's own column filter narrows rows without passing through ApplyClientFilter, so the
  // footer has to be told separately.
  connect(FilterGridByColumns(cxgdbbtvMain), &TGridColumnFilter::FilterChanged, this, &TLineReportForm::UpdateFooter);
  FFooter = new QLabel(this);
  // A long footer wraps instead of widening the window past the screen.
  FFooter->setWordWrap(true);
  root->addWidget(cxgdbbtvMain, 1);
  root->addWidget(FFooter);
  pnlSetup = new report_grid::TColumnChooser(cxgdbbtvMain, this);
  root->addWidget(pnlSetup);
  report_grid::SortByHeader(cxgdbbtvMain, FModel);

  pmMain = new QMenu(cxgdbbtvMain);
  FExport = pmMain->addAction(QStringLiteral("导出Excel"), this, &TLineReportForm::ExportToExcel);
  pmMain->addAction(QStringLiteral("全选"), cxgdbbtvMain, &QTableView::selectAll);
  pmMain->addAction(QStringLiteral("复制"), this, &TLineReportForm::CopyRows);
  pmMain->addAction(QStringLiteral("设置"), this, &TLineReportForm::ShowColumnSetup);
  pmMain->addAction(QStringLiteral("还原表格"), this, &TLineReportForm::RestoreGrid);
  cxgdbbtvMain->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scroll area such as QTableView the requested position is in viewport coordinates.
  // Mapping it through the view itself would shift the menu by the headers.
  connect(cxgdbbtvMain, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmMain->popup(cxgdbbtvMain->viewport()->mapToGlobal(p)); });

  connect(bbtnSearch, &QPushButton::clicked, this, [this] { bbtnSearchClick(); });
  connect(bbtnPrint, &QPushButton::clicked, this, &TLineReportForm::PrintReport);
  connect(bbtnPrintGrid, &QPushButton::clicked, this, [this] { report_grid::PrintGrid(this, cxgdbbtvMain, FModel); });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  // This also follows changes made in code, so UsePeriodOf hides the list of closed periods when
  // it switches to business time.
  connect(rbDayReport, &QRadioButton::toggled, cbbDate, &QWidget::setVisible);
}

void TLineReportForm::FormCreate() {
  if (ShopParameter.IsUseDayReport) {
    rbDayReport->setChecked(true);
    FillDayLockUsedTimes(cbbDate);
  } else {
    rbBusiness->setChecked(true);
    // Without day reports business time is the only kind of period, so the choice is fixed.
    rbBusiness->setEnabled(false);
    rbDayReport->setEnabled(false);
  }
  // The toggled signal comes only on a change. The day-report button starts unchecked, so in the
  // business-time branch nothing has hidden the box yet.
  cbbDate->setVisible(rbDayReport->isChecked());
  // Without right 18 StartLoad passes the login name to the readers, which limits the journal to
  // that operator.
  IsCanSeeAllUserReport = HasPopedom(18);
  report_period::SetUpBar(this, dbdtehStart, dbdtehEnd, cbYestDateTime, cxccbShop, [this] { StartLoad(); });
  IsSaveGridIni = true;
  UpdateCaption();
}

void TLineReportForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  // A window can be shown more than once; only the first time loads and maximises it.
  if (FShown) return;
  FShown = true;
  StartLoad();
  setWindowState(windowState() | Qt::WindowMaximized);
}

void TLineReportForm::bbtnSearchClick() { StartLoad(); }

void TLineReportForm::LoadPeriod(QString& aStart, QString& aEnd) const {
  // Without a closed day to choose the dates of the bar hold.
  if (rbDayReport->isChecked() && !cbbDate->currentText().trimmed().isEmpty()) {
    const QString text = cbbDate->currentText();
    // "2024-03-01 08:00:00 -> 2024-03-02 08:00:00" is cut at the arrow into two trimmed texts,
    // with 2 skipping the arrow itself. Without an arrow the index is -1, for which left returns
    // the whole text, and the end stays empty.
    const qsizetype arrow = text.indexOf(QStringLiteral("->"));
    aStart = text.left(arrow).trimmed();
    aEnd = arrow < 0 ? QString() : text.mid(arrow + 2).trimmed();
    return;
  }
  aStart = dbdtehStart->text().trimmed().isEmpty() ? QStringLiteral("1900-01-01 00:00:00") : dbdtehStart->text();
  aEnd = dbdtehEnd->text().trimmed().isEmpty() ? QStringLiteral("3000-01-01 00:00:00") : dbdtehEnd->text();
  // The texts are parsed for the comparison but swapped as they are. A start of 2024-03-05
  // 00:00:00 and an end of 2024-03-01 23:59:59 come back with 2024-03-01 23:59:59 as the start.
  if (QDateTime::fromString(aStart, LineEditFormat) > QDateTime::fromString(aEnd, LineEditFormat)) std::swap(aStart, aEnd);
}

void TLineReportForm::UsePeriodOf(const TLineReportForm& aCaller) {
  QString start, end;
  aCaller.LoadPeriod(start, end);
  // Business time must be chosen, or this window's LoadPeriod would go on reading its closed day
  // and ignore the dates set below.
  rbBusiness->setChecked(true);
  dbdtehStart->setDateTime(QDateTime::fromString(start, LineEditFormat));
  dbdtehEnd->setDateTime(QDateTime::fromString(end, LineEditFormat));
}

void TLineReportForm::StartLoad() {
  QString start, end;
  LoadPeriod(start, end);
  // A disabled refresh button means a load is running, so a second request is dropped, not queued.
  if (!bbtnSearch->isEnabled() || !MayLoad()) return;
  StopBaseTask();
  bbtnSearch->setEnabled(false);
  DataLoadShow();
  // Everything the task needs is copied into locals here, because its body runs in the background
  // and must not touch the controls or members of the window.
  const QString shops = TAppInfo::GetShopID(cxccbShop);
  const QString user = IsCanSeeAllUserReport ? QString() : LoginUserName;
  const TReader read = FSetup.read;
  const QString failure = FSetup.failure;
  const TReader sums = FSetup.sums;
  const QString head = report_period::HeadEnd(start, end);
  // The totals of the former period are forgotten before the task starts, so they cannot appear
  // beside the new rows. The count restarts at -1 because 0 is a valid count for an empty period.
  FLoaded = TLoaded::None;
  FWholeSums.clear();
  FWholeCount = -1;
  RunBaseTask(QStringLiteral("LoadDataSource"), [=](TTaskContext& t) {
    t.Comm(998, QStringLiteral("START"));
    try {
      // The rows are ordered by checkout time first: the first day's rows
      // are the head of the whole.
      // Without its sums the footers wait for the whole.
      if (!head.isEmpty())
        report_grid::ReadHeadAndSums(
            t, [&] { return read(start, head, shops, user).toBytes(); },
            sums ? std::function<QByteArray()>([&] { return sums(start, end, shops, user).toBytes(); }) : nullptr,
            QString());
      // A task stopped during the first part skips the read of the whole period.
      if (!t.Terminated()) t.Comm(996, read(start, end, shops, user).toBytes());
    } catch (const std::exception& e) {
      t.Comm(999, failure + QString::fromUtf8(e.what()));
    }
    // Sent after the catch, so a failed load finishes too and the refresh button opens again.
    t.Comm(997, QStringLiteral("FINISH"));
  });
}

void TLineReportForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  switch (aMsgID) {
    case 995: ShowRows(aData.toByteArray(), TLoaded::Head); return;
    // The sums may come while the head is on show. Once they are read the footer is rebuilt,
    // replacing the waiting text if the rows are not narrowed.
    case 994:
      if (report_grid::ReadWholeSums(aData.toByteArray(), FWholeCount, [this](const TField& f) {
            FWholeSums.insert(f.FieldName(), f.AsCurrency());
          }))
        UpdateFooter();
      return;
    case 996: ShowRows(aData.toByteArray(), TLoaded::Whole); return;
    case 997:
      // A head whose whole did not come is no answer: the grid empties.
      if (FLoaded == TLoaded::Head) {
        FData->EmptyDataSet();
        // Marked as whole so that Sum and Count go by the emptied dataset and no longer by the
        // server's totals.
        FLoaded = TLoaded::Whole;
        EnableWholeCommands(true);
        UpdateFooter();
      }
      bbtnSearch->setEnabled(true);
      DataLoadHide();
      return;
    default:
      return;
  }
}

void TLineReportForm::ShowRows(const QByteArray& aPacket, TLoaded aPart) {
  // Taken before Close below, which would make every load look like the first.
  const bool first = !FData->Active();
  // The whole after its head keeps the row and the scroll position.
  const bool keep = aPart == TLoaded::Whole && FLoaded == TLoaded::Head;
  // The place has to be noted while the old rows are still open. For a new period an empty place
  // is used.
  const report_grid::TPlace place = keep ? report_grid::PlaceOf(cxgdbbtvMain, FData.get()) : report_grid::TPlace();
  FData->DisableControls();
  FData->Close();
  FData->SetIndexFieldNames(QString());
  FData->SetFiltered(false);
  FData->SetData(Variant(aPacket));
  // The fields belong to the packet just set, so they are prepared after SetData and before the
  // model is given the dataset.
  PrepareFields();
  FData->EnableControls();
  FModel->SetDataSet(FData.get());
  // The layout is read from its file for the first rows only; later loads must not undo what the
  // user has since changed in the columns.
  if (first) report_grid::RestoreLayout(LayoutFile(), cxgdbbtvMain, FModel, false);
  report_grid::FitColumns(cxgdbbtvMain, FModel);
  // Set before ApplyClientFilter, whose footer update reads FLoaded to choose between server
  // totals and the loaded rows.
  FLoaded = aPart;
  EnableWholeCommands(aPart == TLoaded::Whole);
  ApplyClientFilter();
  // Comes after the filter, so that the place is looked for among the rows finally shown.
  report_grid::PutBack(cxgdbbtvMain, FData.get(), place);
}

void TLineReportForm::EnableWholeCommands(bool aOn) {
  for (QPushButton* b : {bbtnPrint, bbtnPrintGrid, bbtnDesign}) b->setEnabled(aOn);
  FExport->setEnabled(aOn);
  // Sorting is started by a click on the header, so unclickable sections switch it off.
  cxgdbbtvMain->horizontalHeader()->setSectionsClickable(aOn);
}

void TLineReportForm::ApplyClientFilter() {
  if (!FData->Active()) return;
  const QString filter = ClientFilterText();
  // The old filter is switched off before its text is replaced, and an empty text leaves it off.
  FData->SetFiltered(false);
  FData->SetFilter(filter);
  FData->SetFiltered(!filter.isEmpty());
  UpdateFooter();
}

Currency TLineReportForm::Sum(const char* aField) const {
  if (FLoaded == TLoaded::Head) {
    const auto it = FWholeSums.constFind(QString::fromLatin1(aField));
    // A field the server did not sum falls through to the rows at hand.
    if (it != FWholeSums.constEnd()) return *it;
  }
  if (!FData->Active() || !FData->FindField(QString::fromLatin1(aField))) return Currency();
  const Variant v = FData->Aggregate(QStringLiteral("SUM(%1)").arg(QString::fromLatin1(aField)));
  // A sum over no rows is null and counts as zero.
  return v.isEmptyOrNull() ? Currency() : v.toCurrency();
}

int TLineReportForm::Count() const {
  // A count of -1 means the server's sums have not come, so the rows at hand are counted.
  if (FLoaded == TLoaded::Head && FWholeCount >= 0) return FWholeCount;
  return FData->Active() ? FData->RecordCount() : 0;
}

// A head alone is enough only when its totals have come and nothing narrows the rows; otherwise
// the footer still shows the waiting text.
bool TLineReportForm::FirstScreenShown() const {
  return FLoaded == TLoaded::Whole || (FLoaded == TLoaded::Head && FWholeCount >= 0 && !Narrowed());
}

// The server's sums cover every row of the period, so they do not fit a narrowed view. Both the
// subclass's boxes and the grid's column filter have to be asked.
bool TLineReportForm::Narrowed() const {
  const QString filter = ClientFilterText();
  if (!filter.isEmpty() && filter != u"1=1") return true;
  const TGridColumnFilter* grid = TGridColumnFilter::Of(cxgdbbtvMain);
  return grid && !grid->IsEmpty();
}

QString TLineReportForm::FooterText() const { return FFooter->text(); }

void TLineReportForm::UpdateFooter() {
  // While the head is shown with FWholeCount at -1 the waiting text stands. When a count such as
  // 1200 arrives the parts are shown, unless the rows are narrowed. With no open dataset the text
  // is left alone.
  if (FLoaded == TLoaded::Head && (FWholeCount < 0 || Narrowed()))
    FFooter->setText(QStringLiteral("数据加载中,合计稍后显示..."));
  else if (FData->Active())
    FFooter->setText(FooterParts().join(QStringLiteral("    ")));
}

void TLineReportForm::PrintReport() {
  BuildReport();
  TReportPreviewForm::ShowReport(*FReport, this);
  QDir::setCurrent(WexoAppPath());
}

void TLineReportForm::BuildReport() {
  // Bindings of the previous run are dropped before the template is loaded again, since FReport is
  // reused for every print.
  FReport->UnbindDataSets();
  FReport->LoadFromFile(WexoAppFile(FSetup.report));
  FReport->BindDataSet(QStringLiteral("frDBDataSet1"), FData.get());
  for (const auto& [memo, edit] : {std::pair{"StartDate", dbdtehStart}, std::pair{"EndDate", dbdtehEnd}})
    if (FReport->HasMemo(QString::fromLatin1(memo))) FReport->SetMemoFirstLine(QString::fromLatin1(memo), edit->text());
}

void TLineReportForm::ExportToExcel() { report_grid::ExportToExcel(this, cxgdbbtvMain, FModel, FSetup.exportName); }

void TLineReportForm::CopyRows() { report_grid::CopyRows(cxgdbbtvMain, FModel); }

void TLineReportForm::ShowColumnSetup() { pnlSetup->ShowColumns(); }

void TLineReportForm::RestoreGrid() {
  if (!report_grid::AskRestore(LayoutFile())) return;
  // Must be off before the window closes, or the destructor would store the current layout again
  // and undo the restore. A refused question changes nothing.
  IsSaveGridIni = false;
  close();
}
