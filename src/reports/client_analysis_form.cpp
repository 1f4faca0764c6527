/*
 * Holds two windows on members' consumption. The first has three tabs, each with its own dataset,
 * model and grid; the tab index selects them together with the server call, and LoadReport reads
 * only the tab in front, so changing the tab loads again. The second lists members' visits from a
 * minimum count upwards, with a footer, a stored column layout and a printed report. In both, the
 * model is detached before its dataset is refilled and attached again once the rows are ready.
 */
#include "reports/client_analysis_form.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/members/client_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "reports/engines/client_report_rule.h"
#include "reports/engines/footer_summary.h"
#include "reports/report_grid.h"
#include "reports/report_period.h"

namespace {
// The format of both period editors, and so of the bounds Period returns for the server and the
// history window.
const QString ClientAnalysisFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Used by both windows. Editing is blocked in the model as well as in the view. setModel does not
// take ownership, so the model stays with the parent its creator gave it.
QTableView* ReadOnlyGrid(QWidget* aParent, TDataSetModel* aModel) {
  auto* grid = new QTableView(aParent);
  aModel->SetReadOnly(true);
  grid->setModel(aModel);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  return grid;
}

// Passes the grid's current row on to the model, so that CurrentClientID, which reads the
// dataset's current record, finds the member the operator picked. Call it only after setModel,
// which creates the selection model connected here. An invalid index, as when no row is current,
// is ignored.
void FollowCurrentRow(QTableView* aGrid, TDataSetModel* aModel) {
  QObject::connect(aGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, aGrid,
                   [aModel](const QModelIndex& aIndex) {
                     if (aIndex.isValid()) aModel->SetCurrentRow(aIndex.row());
                   });
}
}  // namespace

TClientAnalysisForm::TClientAnalysisForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FDay(std::make_unique<TClientDataSet>(QStringLiteral("cdsClientDayConsume"))),
      FTime(std::make_unique<TClientDataSet>(QStringLiteral("cdsClientTimeConsume"))),
      FControl(std::make_unique<TClientDataSet>(QStringLiteral("cdsCardControlLog"))) {
  setObjectName(QStringLiteral("ClientAnalysisForm"));
  setWindowTitle(QStringLiteral("会员消费分析报表"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto* buttons = new QHBoxLayout;
  root->addLayout(bar);
  root->addLayout(buttons);
  cxccbShop = new TCheckComboBox(this);
  dbdtehStart = new QDateTimeEdit(this);
  dbdtehEnd = new QDateTimeEdit(this);
  for (QDateTimeEdit* e : {dbdtehStart, dbdtehEnd}) e->setDisplayFormat(ClientAnalysisFormat);
  cbYestDateTime = new QComboBox(this);
  edtClientID = new QLineEdit(this);
  edtClientID->setMaximumWidth(120);
  // A whole card number shows beside the period and the shops.
  edtClientID->setMinimumWidth(WidthToShow(edtClientID, QStringLiteral("8800000001")));
  bar->addWidget(new QLabel(QStringLiteral("店号"), this));
  bar->addWidget(cxccbShop);
  bar->addWidget(dbdtehStart);
  bar->addWidget(new QLabel(QStringLiteral("-->"), this));
  bar->addWidget(dbdtehEnd);
  bar->addWidget(cbYestDateTime);
  bar->addWidget(new QLabel(QStringLiteral("卡号"), this));
  bar->addWidget(edtClientID);
  bar->addStretch();
  bbtnSearch = new QPushButton(QStringLiteral("查询(&F)"), this);
  bbtnPrintGrid = new QPushButton(QStringLiteral("打印表格"), this);
  bbtnAmply = new QPushButton(QStringLiteral("综合历程"), this);
  bbtnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  buttons->addStretch();
  for (QPushButton* b : {bbtnSearch, bbtnPrintGrid, bbtnAmply, bbtnReturn}) buttons->addWidget(b);
  pgcMain = new QTabWidget(this);
  root->addWidget(pgcMain, 1);
  // The order of the tabs is part of the code: LoadReport and CurrentClientID count 0 for the day
  // grid, 1 for the hour grid and 2 for the control log. A tab added or moved has to be followed
  // in both.
  grdDay = AddGrid(QStringLiteral("日消费分析"), FDayModel);
  grdTime = AddGrid(QStringLiteral("时段消费分析"), FTimeModel);
  auto* page = new QWidget(pgcMain);
  auto* pageLayout = new QVBoxLayout(page);
  FControlModel = new TDataSetModel(this);
  // Only this tab names its columns. The day and hour grids take theirs from the packet's fields,
  // which LoadReport captions after each read.
  FControlModel->SetColumns(report_grid::ColumnList({{"F_ClientID", u"会员卡号"},
                                                     {"F_LastDATE", u"上次消费时间"},
                                                     {"F_NoDay", u"未到天数"},
                                                     {"F_TYPE", u"操作"},
                                                     {"F_DATETIME", u"操作时间"},
                                                     {"F_USERID", u"操作员"}}));
  grdControl = ReadOnlyGrid(page, FControlModel);
  FollowCurrentRow(grdControl, FControlModel);
  FControlFooter = new QLabel(QStringLiteral("合计:0"), page);
  pageLayout->addWidget(grdControl, 1);
  pageLayout->addWidget(FControlFooter);
  pgcMain->addTab(page, QStringLiteral("沉睡卡操作分析"));
  for (QTableView* g : {grdDay, grdTime, grdControl}) {
    auto* menu = new QMenu(g);
    menu->addAction(QStringLiteral("会员综合历程"), this, &TClientAnalysisForm::ShowMemberHistory);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point comes in the coordinates of the viewport, not of the whole grid, so it is mapped
    // from there; mapped from the grid, the menu would be off by the size of the headers.
    connect(g, &QWidget::customContextMenuRequested, this,
            [g, menu](const QPoint& p) { menu->popup(g->viewport()->mapToGlobal(p)); });
  }
  connect(bbtnSearch, &QPushButton::clicked, this, &TClientAnalysisForm::LoadReport);
  connect(bbtnPrintGrid, &QPushButton::clicked, this, &TClientAnalysisForm::PrintGrid);
  connect(bbtnAmply, &QPushButton::clicked, this, &TClientAnalysisForm::ShowMemberHistory);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);

  report_period::SetUpBar(this, dbdtehStart, dbdtehEnd, cbYestDateTime, cxccbShop, [this] { LoadReport(); });
  // Connected only once the tabs are in place. Adding the first tab already changes the current
  // index and would start a read before the period and the shops are set.
  connect(pgcMain, &QTabWidget::currentChanged, this, &TClientAnalysisForm::LoadReport);
  UpdateCaption();
  LoadReport();
}

TClientAnalysisForm::~TClientAnalysisForm() {
  // The models are the window's children and outlive the datasets.
  for (TDataSetModel* m : {FDayModel, FTimeModel, FControlModel}) m->SetDataSet(nullptr);
}

// aModel is the form's own member, passed by reference and filled here. The window is the model's
// parent, while the grid becomes a page of the tab widget.
QTableView* TClientAnalysisForm::AddGrid(const QString& aCaption, TDataSetModel*& aModel) {
  aModel = new TDataSetModel(this);
  QTableView* grid = ReadOnlyGrid(pgcMain, aModel);
  grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // The day and hour columns hold small counts.
  grid->horizontalHeader()->setDefaultSectionSize(40);
  FollowCurrentRow(grid, aModel);
  pgcMain->addTab(grid, aCaption);
  return grid;
}

void TClientAnalysisForm::Period(QString& aStart, QString& aEnd) const {
  report_period::PeriodTexts(dbdtehStart, dbdtehEnd, aStart, aEnd);
}

// Reads the tab in front with the period, shops and card number as they stand. The server call
// runs directly in this method, so the window waits for the answer. It is called at the end of the
// constructor, by the search button and by each change of tab.
void TClientAnalysisForm::LoadReport() {
  QString start, end;
  Period(start, end);
  const QString shops = TAppInfo::GetShopID(cxccbShop), client = edtClientID->text();
  const int tab = pgcMain->currentIndex();
  TClientDataSet* data = tab == 0 ? FDay.get() : tab == 1 ? FTime.get() : FControl.get();
  TDataSetModel* model = tab == 0 ? FDayModel : tab == 1 ? FTimeModel : FControlModel;
  try {
    TClientRuleClient rule;
    Variant packet;
    // The first two reports use the period, the shops and the card number; the control log takes
    // none of them, only the day count from ShopParameter.
    if (tab == 0) packet = rule.GetClientDailyConsumeReport(start, end, shops, client);
    else if (tab == 1) packet = rule.GetClientTimeConsumeReport(start, end, shops, client);
    else packet = rule.GetClientControlLogReport(ShopParameter.AworkClientControlLogDayCount);
    // Detached only after the packet has arrived: if the server call fails, the grid keeps its
    // former rows. If SetData fails, the model is already detached.
    model->SetDataSet(nullptr);
    data->Close();
    data->SetData(packet);
  } catch (const std::exception& e) {
    AppError(QString::fromUtf8(e.what()));
    return;
  }
  // The control log is left out here because its captions were fixed in the constructor.
  if (tab < 2) {
    if (TField* f = data->FindField(QStringLiteral("F_CLIENTID"))) f->SetDisplayLabel(QStringLiteral("卡号"));
    if (TField* f = data->FindField(QStringLiteral("F_TOTAL"))) f->SetDisplayLabel(QStringLiteral("合计"));
    if (TField* f = data->FindField(QStringLiteral("F_AVG"))) {
      f->SetDisplayLabel(QStringLiteral("平均"));
      f->DisplayFormat = QStringLiteral("0.00");
    }
    // The day and hour columns are captioned with their number.
    for (int i = 0; i < data->FieldCount(); ++i) {
      TField* f = data->Fields(i);
      // The name without its first two characters decides: F_8 gives "8", a number, and is
      // captioned 8, while F_TOTAL gives "TOTAL" and keeps the caption set above. toInt accepts
      // only a text that is a number as a whole.
      bool number = false;
      f->FieldName().mid(2).toInt(&number);
      if (number) f->SetDisplayLabel(f->FieldName().mid(2));
    }
  }
  // Attached after the captions and the number format are set, so the grid opens with them.
  model->SetDataSet(data);
  if (tab < 2) {
    // The card number, total and average show whole beside the narrow
    // day and hour columns.
    QTableView* grid = tab == 0 ? grdDay : grdTime;
    for (int c = 0; c < model->columnCount(); ++c) {
      bool number = false;
      // The same test as above, but over the model's columns, whose index is what the grid needs.
      // Numbered columns keep the default width of 40 set in AddGrid.
      model->FieldNameAt(c).mid(2).toInt(&number);
      if (!number) grid->resizeColumnToContents(c);
    }
  }
  if (tab == 2) FControlFooter->setText(ControlLogFooter());
}

QString TClientAnalysisForm::ControlLogFooter() const {
  return footer_summary::FooterText(FControl.get(),
                                    {{footer_summary::TKind::Count, QStringLiteral("F_ClientID"), QStringLiteral("合计:")}});
}

void TClientAnalysisForm::PrintGrid() {
  if (pgcMain->currentIndex() == 0) report_grid::PrintGrid(this, grdDay, FDayModel);
  else report_grid::PrintGrid(this, grdTime, FTimeModel);
}

// Gives the card number in the current record of the tab in front, or an empty string when its
// dataset is closed, has no rows or lacks the field. The field is asked for as F_ClientID in the
// control log and as F_CLIENTID in the two consumption reports.
QString TClientAnalysisForm::CurrentClientID() const {
  const int tab = pgcMain->currentIndex();
  TClientDataSet* data = tab == 0 ? FDay.get() : tab == 1 ? FTime.get() : FControl.get();
  if (!data->Active() || data->RecordCount() == 0) return QString();
  TField* f = data->FindField(tab == 2 ? QStringLiteral("F_ClientID") : QStringLiteral("F_CLIENTID"));
  return f ? f->AsString() : QString();
}

void TClientAnalysisForm::ShowMemberHistory() {
  // The right is checked before the history window is looked up, so an operator without right 6
  // gets the message about the right and nothing else.
  if (!HasPopedomIn(UserPopedom, 6)) {
    AppMessageBox(QStringLiteral("对不起，您没有该权限！"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  // The window is reached through a registered service, not directly. When there is none the
  // method ends here without opening anything.
  const auto* history = ServiceOrNotice<TMemberHistoryWindow>();
  if (!history) return;
  QString start, end;
  Period(start, end);
  // The history gets the period now in the editors. With no current member it is called with an
  // empty card number.
  history->Show(this, CurrentClientID(), start, end);
}

// ---- TClientVisitorsAnalysisForm ----

TClientVisitorsAnalysisForm::TClientVisitorsAnalysisForm(QWidget* aOwner)
    : QDialog(aOwner), FData(std::make_unique<TClientDataSet>(QStringLiteral("cdsMain"))) {
  setObjectName(QStringLiteral("ClientVisitorsAnalysisForm"));
  setWindowTitle(QStringLiteral("会员来访分析"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  root->addLayout(bar);
  dtpStartDate = new QDateEdit(this);
  dtpEndDate = new QDateEdit(this);
  for (QDateEdit* e : {dtpStartDate, dtpEndDate}) {
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
  }
  cxccbShop = new TCheckComboBox(this);
  bbtnRefresh = new QPushButton(QStringLiteral("刷新(&F)"), this);
  bbtnPrint = new QPushButton(QStringLiteral("打印(&P)"), this);
  bbtnPrintGrid = new QPushButton(QStringLiteral("打印表格(&P)"), this);
  bbtnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  bar->addWidget(dtpStartDate);
  bar->addWidget(new QLabel(QStringLiteral("-->"), this));
  bar->addWidget(dtpEndDate);
  bar->addWidget(new QLabel(QStringLiteral("店号"), this));
  bar->addWidget(cxccbShop);
  bar->addStretch();
  for (QPushButton* b : {bbtnRefresh, bbtnPrint, bbtnPrintGrid, bbtnReturn}) bar->addWidget(b);
  FModel = new TDataSetModel(this);
  cxgrdbndtblvwSmartLogClientVisitorsAnalysisbtv = ReadOnlyGrid(this, FModel);
  // Replaces the whole-row selection set by ReadOnlyGrid: here single cells and ranges of cells
  // can be marked.
  cxgrdbndtblvwSmartLogClientVisitorsAnalysisbtv->setSelectionBehavior(QAbstractItemView::SelectItems);
  cxgrdbndtblvwSmartLogClientVisitorsAnalysisbtv->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FFooter = new QLabel(QStringLiteral("合计:0"), this);
  root->addWidget(cxgrdbndtblvwSmartLogClientVisitorsAnalysisbtv, 1);
  root->addWidget(FFooter);
  connect(bbtnRefresh, &QPushButton::clicked, this, &TClientVisitorsAnalysisForm::LoadData);
  connect(bbtnPrint, &QPushButton::clicked, this, &TClientVisitorsAnalysisForm::PrintReport);
  connect(bbtnPrintGrid, &QPushButton::clicked, this,
          [this] { report_grid::PrintGrid(this, cxgrdbndtblvwSmartLogClientVisitorsAnalysisbtv, FModel); });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  // The dialog filters its own events, so eventFilter sees the key presses that reach the dialog,
  // such as those its focused control did not use up.
  installEventFilter(this);

  cxccbShop->setEnabled(HasPopedom(23));
  FillShopCheckCombo(cxccbShop);
  const QDate today = QDate::currentDate();
  // Both ends count as full days in LoadData, so a day count of 30 covers 31 calendar days
  // including today. The dates have to be set before the first LoadData below.
  dtpStartDate->setDate(today.addDays(-ShopParameter.AworkClientVisitorsAnalysisDayCount));
  dtpEndDate->setDate(today);
  LoadData();
}

TClientVisitorsAnalysisForm::~TClientVisitorsAnalysisForm() {
  // The layout is stored only while a dataset is attached. After a failed read the model has none,
  // and the stored file stays as it was. This has to run before the model is detached below.
  if (FModel->DataSet())
    report_grid::StoreLayout(LayoutFile(), cxgrdbndtblvwSmartLogClientVisitorsAnalysisbtv, FModel, true);
  FModel->SetDataSet(nullptr);
}

// StoreLayout and RestoreLayout both take the path from here, so what is written on closing is
// what the next window reads.
QString TClientVisitorsAnalysisForm::LayoutFile() const {
  return WexoAppFile(QStringLiteral("GridIni/ClientVisitorsAnalysisForm.ini"));
}

bool TClientVisitorsAnalysisForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Enter moves to the next control.
  if (aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    // On a push button the key passes through and can still press it. Elsewhere returning true
    // keeps Enter from QDialog, which would press the default button.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !qobject_cast<QPushButton*>(focusWidget())) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(aWatched, aEvent);
}

void TClientVisitorsAnalysisForm::LoadData() {
  // The editors hold days only. The added times make the period run from the first second of the
  // start day to the last second of the end day.
  const QString start = dtpStartDate->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
  const QString end = dtpEndDate->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
  // GetClientCallIn fills FData itself, so the model has to let go first. If the read fails, the
  // method returns with the grid detached and does not touch filter or layout.
  FModel->SetDataSet(nullptr);
  try {
    TClientReportRule::GetClientCallIn(start, end, TAppInfo::GetShopID(cxccbShop), QString(), FData.get());
  } catch (const std::exception& e) {
    AppError(QString::fromUtf8(e.what()));
    return;
  }
  // Filtering is off while the expression changes and on again afterwards. A consume count of 5
  // keeps the members with F_COUNT of 5 or more. It works on the rows already read, so the server
  // is not asked again.
  FData->SetFiltered(false);
  FData->SetFilter(QStringLiteral("F_COUNT >= ") + QString::number(ShopParameter.AworkClientVisitorsAnalysisConsumeCount));
  FData->SetFiltered(true);
  // Columns from every field of the rows, then the saved layout.
  FModel->SetColumns({});
  FModel->SetDataSet(FData.get());
  // The layout applies to existing columns, so it is restored only after the dataset has supplied
  // them.
  report_grid::RestoreLayout(LayoutFile(), cxgrdbndtblvwSmartLogClientVisitorsAnalysisbtv, FModel, true);
  // The columns no layout sized open wide enough for their texts.
  report_grid::FitColumns(cxgrdbndtblvwSmartLogClientVisitorsAnalysisbtv, FModel);
  FFooter->setText(FooterText());
}

// The constructor has already loaded the rows, so a caller can ask for this count without showing
// the window. It is 0 while the dataset is closed.
int TClientVisitorsAnalysisForm::GetAWokeCount() const { return FData->Active() ? FData->RecordCount() : 0; }

QString TClientVisitorsAnalysisForm::FooterText() const {
  using footer_summary::TKind;
  // The same text the label starts with, for a footer without an open dataset.
  if (!FData->Active()) return QStringLiteral("合计:0");
  std::vector<footer_summary::TItem> items{{TKind::Count, QStringLiteral("F_CLIENTID"), QStringLiteral("合计:")}};
  // A sum is added only for those of these fields the rows contain, so a packet without
  // F_SUMTICKET simply has no such entry. Each is captioned with the field's display label and a
  // colon, after the count that always comes first.
  for (const char* field : {"F_SUMCONSUME", "F_SUMREBATEMONEY", "F_SUMODDMENT", "F_SUMGATHERING", "F_SUMTICKET"})
    if (TField* f = FData->FindField(QString::fromLatin1(field))) items.push_back({TKind::Sum, f->FieldName(), f->DisplayLabel() + u':'});
  return footer_summary::FooterText(FData.get(), items);
}

// Builds the shop text for the printed report: with 01 and 02 checked it is "01,02店", with none
// checked "全部店".
QString TClientVisitorsAnalysisForm::ShopLine() const {
  QStringList ids;
  for (int i = 0; i < cxccbShop->ItemCount(); ++i)
    if (cxccbShop->Checked(i)) ids << cxccbShop->ShortDescription(i);
  return ids.isEmpty() ? QStringLiteral("全部店") : ids.join(u',') + QStringLiteral("店");
}

void TClientVisitorsAnalysisForm::PrintReport() {
  TReport report;
  // Loaded first, because the binding and the memo texts below refer to names inside the template.
  report.LoadFromFile(WexoAppFile(QStringLiteral("Report/ClientCallIn.frf")));
  // The name has to be the one the template uses for its dataset. The report prints from the same
  // FData the grid shows, not from a new read.
  report.BindDataSet(QStringLiteral("frDBDataSet1"), FData.get());
  // The first of each pair is the name of a text object in the template and has to match it. The
  // two bounds are put together as in LoadData, from the dates in the editors at the time of
  // printing.
  const std::pair<const char*, QString> memos[] = {
      {"StartDate", dtpStartDate->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")},
      {"EndDate", dtpEndDate->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")},
      {"ShopId", ShopLine()}};
  for (const auto& [name, text] : memos) report.SetMemoFirstLine(QString::fromLatin1(name), text);
  TReportPreviewForm::ShowReport(report, this);
  QDir::setCurrent(WexoAppPath());
}
