/*
 * Builds the staff performance report, signs off one worker's total and edits the list of day-end
 * fields. StartReportQuery reads the filters and starts a background task; its results come back
 * as messages to OmniEventMonitorTaskMessage, which pours them into FMain, completes the columns,
 * filters, and shows the report. FMain is shared by the grid, the filter, the sign-off, the
 * templates and the field selection, so its columns are built once, before the first query. The
 * search button doubles as the busy flag: it goes off when a query starts and comes back with the
 * finish message. The registration at the end makes the report and the field selection available
 * to other modules.
 */
#include "staff/forms/worker_deduct_detail_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/report_periods.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/members/business_report_rule_client.h"
#include "proxies/members/day_report_rule_client.h"
#include "proxies/staff/check_deduct_rule_client.h"
#include "reportengine/auto_create_report_fields_temp.h"
#include "reportengine/report.h"
#include "reportengine/report_assistant_form.h"
#include "reportengine/report_designer_form.h"
#include "reportengine/report_preview_form.h"
#include "reports/worker_price_report_form.h"
#include "serverlink/cds_dssm.h"
#include "staff/worker_deduct_detail.h"

namespace {

// The task sends these in the order start, taking, rows, finish. Taking has to precede rows,
// because the arrival of the rows draws the report and a template may read the revenue data.
constexpr int DeductMsgStart = 998, DeductMsgTaking = 101, DeductMsgRows = 100, DeductMsgFinish = 997;
const QString DeductTemplateFolder = QStringLiteral("Report/业绩分类");
const QString DeductStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString DeductDefaultColumns = QStringLiteral("服务|业绩;产品|业绩");
// The slots that ShowModalForm is given. The field selection uses one slot for both of its
// openers, the button in this window and the registered editor.
TWorkerDeductDetailForm* DeductDetailForm = nullptr;
TDayReportStructureForm* DayReportStructureForm = nullptr;

// The folder name is appended directly, so WexoAppPath() has to end with a separator.
QString DeductIni() { return WexoAppPath() + QStringLiteral("GridIni/WorkerDeductDetailForm.ini"); }

// Walks the whole set and leaves its cursor at the end, so a caller must not count on its
// position. A closed set gives an empty list, a missing field adds nothing, and blank names are
// kept.
QStringList DeductNames(TClientDataSet& d, const char* aField) {
  QStringList names;
  if (!d.Active()) return names;
  for (d.First(); !d.Eof(); d.Next())
    if (TField* f = d.FindField(QString::fromLatin1(aField))) names << f->AsString().trimmed();
  return names;
}

}  // namespace

// ---- TWorkerDeductDetailForm ----

TWorkerDeductDetailForm::TWorkerDeductDetailForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FMain(std::make_unique<TClientDataSet>(QStringLiteral("cdsMain"))),
      FTaking(std::make_unique<TClientDataSet>(QStringLiteral("cdsTaking"))),
      FHortativeType(std::make_unique<TClientDataSet>(QStringLiteral("cdsHortativeType"))),
      FHeadship(std::make_unique<TClientDataSet>(QStringLiteral("cdsHeadship"))),
      FTeam(std::make_unique<TClientDataSet>(QStringLiteral("cdsTeam"))),
      FReport(std::make_unique<TReport>()) {
  setObjectName(QStringLiteral("WorkerDeductDetailForm"));
  setWindowTitle(QStringLiteral("员工业绩分类统计"));
  resize(1000, 680);
  auto* root = new QVBoxLayout(this);
  auto* bar1 = new QHBoxLayout;
  auto* bar2 = new QHBoxLayout;
  auto* bar3 = new QHBoxLayout;
  auto* bar4 = new QHBoxLayout;
  root->addLayout(bar1);
  root->addLayout(bar2);
  root->addLayout(bar4);
  root->addLayout(bar3);
  cxccbShop = new TCheckComboBox(this);
  FillShopCheckCombo(cxccbShop);
  // Without this right the box cannot be changed, but its ticks still go into the query.
  cxccbShop->setEnabled(HasPopedomIn(UserPopedom, 23));
  rpShop0 = new QRadioButton(QStringLiteral("所有店员工在当前店业绩"), this);
  rpShop1 = new QRadioButton(QStringLiteral("当前店员工在所有店业绩"), this);
  rpShop0->setChecked(true);
  edtWorkerID = new QLineEdit(this);
  edtWorkerID->setObjectName(QStringLiteral("edtWorkerID"));
  dbdtehStart = new QDateTimeEdit(this);
  dbdtehEnd = new QDateTimeEdit(this);
  for (QDateTimeEdit* d : {dbdtehStart, dbdtehEnd}) {
    d->setDisplayFormat(DeductStampFormat);
    d->setEnabled(HasPopedomIn(UserPopedom, 109));
  }
  cbYestDateTime = new QComboBox(this);
  cbYestDateTime->addItems(QuickReportPeriodChoices(UserPopedom));
  // With no period on offer the box is switched off rather than left open and empty.
  cbYestDateTime->setEnabled(cbYestDateTime->count() > 0);
  bar1->addWidget(new QLabel(QStringLiteral("店号"), this));
  bar1->addWidget(cxccbShop);
  bar1->addWidget(new QLabel(QStringLiteral("工号"), this));
  bar1->addWidget(edtWorkerID);
  bar1->addWidget(dbdtehStart);
  bar1->addWidget(new QLabel(QStringLiteral("至"), this));
  bar1->addWidget(dbdtehEnd);
  bar1->addWidget(cbYestDateTime);
  bar1->addStretch();
  cbbHeadShip = new TCheckComboBox(this);
  dblcTeam = new QComboBox(this);
  chkNoYeji = new QCheckBox(QStringLiteral("显示业绩为零的员工"), this);
  chkIsNotShowDimission = new QCheckBox(QStringLiteral("显示离职员工"), this);
  chkIsUseTakingReport = new QCheckBox(QStringLiteral("是否加载营业收入数据"), this);
  chkNoYeji->setChecked(true);
  chkIsNotShowDimission->setChecked(true);
  cbReportFile = new QComboBox(this);
  chkSetYeji = new QCheckBox(QStringLiteral("设置业绩"), this);
  edtSetYeJi = new QLineEdit(DeductDefaultColumns, this);
  edtSetYeJi->setVisible(false);
  bar2->addWidget(new QLabel(QStringLiteral("职务"), this));
  bar2->addWidget(cbbHeadShip);
  bar2->addWidget(new QLabel(QStringLiteral("队名"), this));
  bar2->addWidget(dblcTeam);
  bar2->addWidget(rpShop0);
  bar2->addWidget(rpShop1);
  bar2->addStretch();
  bar4->addWidget(chkNoYeji);
  bar4->addWidget(chkIsNotShowDimission);
  bar4->addWidget(chkIsUseTakingReport);
  bar4->addWidget(new QLabel(QStringLiteral("报表样式"), this));
  bar4->addWidget(cbReportFile);
  bar4->addWidget(chkSetYeji);
  bar4->addWidget(edtSetYeJi);
  bar4->addStretch();
  bbtnSearch = CommandButton(this, bar3, "bbtnSearch", QStringLiteral("查询(&F)"));
  bbtnDesign = CommandButton(this, bar3, "bbtnDesign", QStringLiteral("设计报表"));
  bbtnPrint = CommandButton(this, bar3, "bbtnPrint", QStringLiteral("打印报表"));
  bbtnReportTemp = CommandButton(this, bar3, "bbtnReportTemp", QStringLiteral("生成模板"));
  bbtnReportAssistant = CommandButton(this, bar3, "bbtnReportAssistant", QStringLiteral("报表助手"));
  btnShenHe = CommandButton(this, bar3, "btnShenHe", QStringLiteral("审核(&S)"));
  btnFieldEdit = CommandButton(this, bar3, "btnFieldEdit", QStringLiteral("日结字段编辑"));
  bbtnReturn = CommandButton(this, bar3, "bbtnReturn", QStringLiteral("返回(&R)"));
  bar3->addStretch();
  // The model is attached while FMain has no columns yet; BuildReportFields adds them further
  // down.
  FModel = new TDataSetModel(FMain.get(), this);
  FModel->SetReadOnly(true);
  grid = new QTableView(this);
  grid->setObjectName(QStringLiteral("grid"));
  grid->setModel(FModel);
  grid->horizontalHeader()->setDefaultSectionSize(80);
  root->addWidget(grid, 1);
  frxPreview = new TReportPreview(this);
  root->addWidget(frxPreview, 2);

  // The period of the business day, the templates, the filter lists.
  const TQuickPeriod today = QuickReportPeriod(0, BusinessStartTime(), BusinessEndTime(), RoutineNow());
  // The handlers of the date boxes are connected later, so setting the opening period here
  // triggers neither the range limit nor the sign-off check.
  dbdtehStart->setDateTime(today.Start.toQDateTime());
  dbdtehEnd->setDateTime(today.End.toQDateTime());
  QStringList files = QDir(WexoAppFile(DeductTemplateFolder)).entryList({QStringLiteral("*.fr*")}, QDir::Files);
  // Names starting with a dot are dropped. After sorting, the first file becomes the selected
  // template, because an empty combo box selects the first item it receives.
  files.removeIf([](const QString& f) { return f.startsWith(u'.'); });
  files.sort();
  cbReportFile->addItems(files);
  // If one call throws, those after it are skipped. DeductNames turns each set left closed into an
  // empty list, so the window can still be built.
  RunShowingFailure([this] {
    FHortativeType->SetData(TBaseInfoRuleClient().GetAll(22, true, false));
    FHeadship->SetData(TBaseInfoRuleClient().GetAll(2, false, false));
    FTeam->SetData(TBaseInfoRuleClient().GetAll(29, false, false));
  });
  for (const QString& name : DeductNames(*FHeadship, "F_NAME")) cbbHeadShip->AddItem(name, name);
  // The blank first entry lets the team be left open: DeductFilter then receives an empty team
  // name.
  dblcTeam->addItem(QString());
  dblcTeam->addItems(DeductNames(*FTeam, "F_NAME"));
  QStringList goodsTypes;
  // Goods types come from the shared data module, which may be absent; the report is then built
  // without goods type columns.
  if (CdsDSSM && CdsDSSM->cdsGoodsType1()) goodsTypes = DeductNames(*CdsDSSM->cdsGoodsType1(), "F_NAME");
  // The clock words of the loaded parameters, the ones the ladder writes through.
  try {
    BuildReportFields(*FMain, goodsTypes, DeductNames(*FHortativeType, "F_NAME"), {ClockNamedText, ClockRankText});
  } catch (...) {
    // Two names alike (the clock words equal or empty): the window is not
    // made, and its grid must not outlive the report's rows.
    FModel->SetDataSet(nullptr);
    // A constructor that throws never reaches the destructor, which is why the model is detached
    // here as well.
    throw;
  }
  {
    // Must run before the first query below, which already reads the leavers and revenue boxes. On
    // a first start, with no file, the defaults are leavers shown, revenue data off and workers
    // with zero shown.
    TIniFile ini(DeductIni());
    const QString s = QStringLiteral("Options");
    chkIsNotShowDimission->setChecked(ini.ReadBool(s, QStringLiteral("IsNotShowDimission"), true));
    chkIsUseTakingReport->setChecked(ini.ReadBool(s, QStringLiteral("IsUseTakingReport"), false));
    chkNoYeji->setChecked(ini.ReadBool(s, QStringLiteral("NoYeji"), true));
    edtSetYeJi->setText(ini.ReadString(s, QStringLiteral("SetYeJi"), DeductDefaultColumns));
  }
  connect(bbtnSearch, &QPushButton::clicked, this, [this] { StartReportQuery(); });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  // Return starts the query and then selects the number, so the next one typed or scanned replaces
  // it.
  connect(edtWorkerID, &QLineEdit::returnPressed, this, [this] {
    StartReportQuery();
    edtWorkerID->selectAll();
  });
  connect(cbYestDateTime, &QComboBox::activated, this, [this](int aIndex) {
    const TQuickPeriod p = QuickReportPeriod(aIndex, BusinessStartTime(), BusinessEndTime(), RoutineNow());
    {
      // The bounds of the last period must not clip the new one.
      const QSignalBlocker a(dbdtehStart), b(dbdtehEnd);
      dbdtehStart->clearMinimumDateTime();
      dbdtehEnd->clearMaximumDateTime();
      dbdtehStart->setDateTime(p.Start.toQDateTime());
      dbdtehEnd->setDateTime(p.End.toQDateTime());
    }
    // The blocked signals kept the date handlers from running, so their work is done here, once,
    // after both dates are in place.
    UpdateShenHe();
    LimitDateRange(dbdtehStart, dbdtehEnd, ShopParameter.ReportLimitDay, false);
    StartReportQuery();
  });
  connect(dbdtehStart, &QDateTimeEdit::dateTimeChanged, this, [this] { UpdateShenHe(); });
  connect(dbdtehEnd, &QDateTimeEdit::dateTimeChanged, this,
          [this] { LimitDateRange(dbdtehStart, dbdtehEnd, ShopParameter.ReportLimitDay, false); });
  // These handlers only filter rows already loaded. Ticking the revenue box changes the data at
  // the next query, where StartReportQuery reads it.
  connect(cbbHeadShip, &TCheckComboBox::currentTextChanged, this, [this] { ApplyReportFilter(); });
  connect(dblcTeam, &QComboBox::currentTextChanged, this, [this] { ApplyReportFilter(); });
  connect(chkNoYeji, &QCheckBox::clicked, this, [this] { ApplyReportFilter(); });
  connect(chkIsUseTakingReport, &QCheckBox::clicked, this, [this] { ApplyReportFilter(); });
  connect(chkSetYeji, &QCheckBox::toggled, edtSetYeJi, &QWidget::setVisible);
  connect(btnShenHe, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { ShenHe(); }); });
  connect(btnFieldEdit, &QPushButton::clicked, this, [this] {
    // TableName and cdsSource must be set before LoadData, which asks the server by table name and
    // fills the source list from cdsSource.
    ShowModalForm(DayReportStructureForm, this, [this](TDayReportStructureForm& f) {
      f.TableName = QStringLiteral("业绩分类");
      f.cdsSource = FMain.get();
      f.LoadData();
    });
  });
  connect(bbtnPrint, &QPushButton::clicked, this, [this] {
    if (frxPreview->Report()) frxPreview->PrintReport();
  });
  connect(bbtnDesign, &QPushButton::clicked, this, [this] {
    RunShowingFailure([this] {
      // The designer works on the same FReport as the preview, and LoadTemplate takes the report
      // away from the preview. The preview stays without it until the next ShowReport.
      if (!LoadTemplate()) return;
      TReportDesignerForm::Design(*FReport, this);
      // Puts the current directory back to the program folder after the designer returns.
      QDir::setCurrent(WexoAppPath());
    });
  });
  connect(bbtnReportTemp, &QPushButton::clicked, this, [this] {
    TAutoCreateReportFieldsTemp temp(this);
    temp.IsHaveShopIDField = true;
    temp.CdsName = QStringLiteral("frxDBDataset");
    temp.SetClientDataSet(FMain.get());
  });
  connect(bbtnReportAssistant, &QPushButton::clicked, this,
          [this] { TReportAssistantForm::ShowFor(this, FMain.get(), QString()); });
  // Last step of the construction: it needs the filter boxes filled and the options read, and its
  // messages are poured into the columns built above.
  StartReportQuery();
}

// The running task is told to stop first. Grid model, preview and report then let go of the data
// sets, which as members are destroyed before the child widgets.
TWorkerDeductDetailForm::~TWorkerDeductDetailForm() {
  if (BaseTask() && BaseTask()->Running()) BaseTask()->Terminate();
  FModel->SetDataSet(nullptr);
  frxPreview->SetReport(nullptr);
  FReport->UnbindDataSets();
}

// mkpath comes first because the options file lives in that folder; it does nothing when the
// folder exists. The options are written before the base class handles the event, so they are kept
// even if it refuses to close.
void TWorkerDeductDetailForm::closeEvent(QCloseEvent* aEvent) {
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  TIniFile ini(DeductIni());
  const QString s = QStringLiteral("Options");
  ini.WriteBool(s, QStringLiteral("IsNotShowDimission"), chkIsNotShowDimission->isChecked());
  ini.WriteBool(s, QStringLiteral("IsUseTakingReport"), chkIsUseTakingReport->isChecked());
  ini.WriteBool(s, QStringLiteral("NoYeji"), chkNoYeji->isChecked());
  ini.WriteString(s, QStringLiteral("SetYeJi"), edtSetYeJi->text());
  TBaseForm::closeEvent(aEvent);
}

// The state of the search button is the only record of a running query, so switching it elsewhere
// would break this test and the guard in StartReportQuery.
bool TWorkerDeductDetailForm::Loading() const { return !bbtnSearch->isEnabled(); }

// A wage check signs off one business day: the button only for a period under 24 hours.
void TWorkerDeductDetailForm::UpdateShenHe() {
  // Whole hours by integer division, in either order of the dates: 23:59:59 is 86399 seconds and
  // gives 23, so the button is on; a full 24:00:00 gives 24 and turns it off.
  btnShenHe->setEnabled(std::llabs(dbdtehStart->dateTime().secsTo(dbdtehEnd->dateTime())) / 3600 < 24);
}

// Ignored while a query is running. Reads all settings on the window's side, then hands them to
// the task; the answer arrives through OmniEventMonitorTaskMessage.
void TWorkerDeductDetailForm::StartReportQuery() {
  if (!bbtnSearch->isEnabled()) return;
  bbtnSearch->setEnabled(false);
  DataLoadShow();
  if (BaseTask() && BaseTask()->Running()) BaseTask()->Terminate();
  // An empty box takes the defaults, for both queries.
  QString start = dbdtehStart->text().trimmed(), end = dbdtehEnd->text().trimmed();
  if (start.isEmpty()) start = QStringLiteral("1900-01-01 00:00:00");
  if (end.isEmpty()) end = QStringLiteral("3000-01-01 00:00:00");
  // A reversed period is swapped rather than refused: from 2024-03-02 to 2024-03-01 is asked as 1
  // March to 2 March. The boxes keep what was entered.
  if (QDateTime::fromString(start, DeductStampFormat) > QDateTime::fromString(end, DeductStampFormat)) std::swap(start, end);
  // The revenue query takes the period as date values, the performance query as text; both come
  // from the same swapped pair.
  const TDateTime startValue = TDateTime::fromQDateTime(QDateTime::fromString(start, DeductStampFormat));
  const TDateTime endValue = TDateTime::fromQDateTime(QDateTime::fromString(end, DeductStampFormat));
  const QString shops = TAppInfo::GetShopID(cxccbShop), worker = edtWorkerID->text();
  // Only a count of exactly one matters later, when the revenue query picks its arguments.
  int shopCount = 0;
  for (int i = 0; i < cxccbShop->ItemCount(); ++i) shopCount += cxccbShop->Checked(i) ? 1 : 0;
  // Copied into locals because the task must not touch widgets, which Qt allows only on the GUI
  // thread. The leavers box is worded as "show", so its tick is negated: ticked gives
  // notShowDimission false.
  const bool workerShop = rpShop1->isChecked(), notShowDimission = !chkIsNotShowDimission->isChecked(),
             taking = chkIsUseTakingReport->isChecked(), chain = SystemParameter.Chain,
             attendanceMode = ShopParameter.AttendanceMode, bankFilter = ShopParameter.IsFilteredBankBusinessData;
  const QString startTime = BusinessStartTime(), endTime = BusinessEndTime();
  // Users with right 108 send an empty text; for the others it is the shop's number, so 3 goes out
  // as "3".
  const QString skip = HasPopedomIn(UserPopedom, 108) ? QString() : QString::number(ShopParameter.SkipNum);
  const int checkTime = ShopParameter.JiShiChaZhongShiJian;
  RunBaseTask(QStringLiteral("LoadDataSource"), [=](TTaskContext& task) {
    task.Comm(DeductMsgStart, QStringLiteral("START"));
    // One try covers both calls, so when the revenue call fails the performance rows are not
    // fetched and the rows of the last query stay on screen.
    try {
      TBusinessReportRuleClient rule;
      if (taking) {
        // With one ticked shop the skip text and the bank filter apply and the flag after the skip
        // text is true. With none, or two and more, the skip text is empty, that flag follows the
        // chain setting and the bank filter is off.
        const bool one = shopCount == 1;
        task.Comm(DeductMsgTaking, rule.GetBusinessReport(startValue, endValue, startTime, endTime, shops, QString(),
                                                          one ? skip : QString(), one ? true : chain, true,
                                                          one ? bankFilter : false)
                                       .toBytes());
      }
      // The worker-shop choice also decides the next flag: the chain setting for the current
      // shop's own workers, plain true for work done in the current shop.
      task.Comm(DeductMsgRows, rule.GetWorkerDeductReport(start, end, startTime, endTime, shops, worker, workerShop,
                                                          workerShop ? chain : true, attendanceMode, QString(), checkTime,
                                                          false, false, notShowDimission)
                                   .toBytes());
    } catch (const std::exception& e) {
      task.Comm(999, QStringLiteral("TWorkerDeductDetailForm.BusinessReportRule - ") + QString::fromUtf8(e.what()));
    }
    // Sent after a caught failure too; without it the search button would stay off and no further
    // query could start.
    task.Comm(DeductMsgFinish, QStringLiteral("FINISH"));
  });
}

void TWorkerDeductDetailForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  if (aMsgID == DeductMsgTaking) {
    // Closed first so that the new packet replaces the old revenue data.
    FTaking->Close();
    FTaking->SetDataPacket(aData.toByteArray());
  } else if (aMsgID == DeductMsgRows) {
    // Index and filter come off before the refill, and the filter stays off until
    // ApplyReportFilter. The steps in between, from the placeholder removal to the base wage, must
    // reach every row, including those the user's filter hides.
    FMain->SetIndexFieldNames(QString());
    FMain->SetFiltered(false);
    FMain->EmptyDataSet();
    // Clears the removals out of the change log, so that the pour starts from an empty set with
    // nothing pending.
    FMain->MergeChangeLog();
    PourDeductRows(*FMain, Variant(aData.toByteArray()));
    RemovePlaceholderWorkers(*FMain);
    FMain->MergeChangeLog();
    // Sorting is switched on after the pour and the removal, so rows are not moved about while
    // they are being filled.
    FMain->SetIndexFieldNames(QStringLiteral("排序工号"));
    FillWorkerSeniority(FMain.get(), CdsDSSM ? CdsDSSM->cdsVLeave() : nullptr);
    // A script that names a column the report lacks leaves the ladder columns empty.
    try {
      RunLadderDeduct(FMain.get(), CdsDSSM ? CdsDSSM->cdsGoodsType1() : nullptr, TAppInfo::GetShopID(cxccbShop));
    } catch (const std::exception& e) {
      TWexoLogger::Error(QStringLiteral("TWorkerDeductDetailForm.RunLadderDeduct - ") + QString::fromUtf8(e.what()));
    }
    for (TField* f : FMain->FieldList()) f->DisplayWidth = 10;
    // The base wage shows only with right 254 (on this workstation only).
    if (!HasPopedomIn(UserPopedom, 254)) ZeroBaseWage(*FMain);
    // Runs once the ladder columns and the base wage are final, so the grid, the filter and the
    // report all read the same finished values.
    FMain->MergeChangeLog();
    ApplyReportFilter();
    FModel->Refresh();
    RunShowingFailure([this] { ShowReport(); });
  } else if (aMsgID == DeductMsgFinish) {
    // Ends the busy state that Loading() reports.
    bbtnSearch->setEnabled(true);
  }
}

// Rebuilds the filter from the boxes and refreshes the grid. The report preview is not redrawn;
// that happens in ShowReport after the next query.
void TWorkerDeductDetailForm::ApplyReportFilter() {
  if (!FMain->Active()) return;
  QStringList titles;
  // With no title ticked the list stays empty and is passed on like that.
  for (int i = 0; i < cbbHeadShip->ItemCount(); ++i)
    if (cbbHeadShip->Checked(i)) titles << cbbHeadShip->Description(i);
  // Off while the text is replaced, then on, so the rows are filtered once with the finished
  // expression.
  FMain->SetFiltered(false);
  FMain->SetFilter(DeductFilter(chkNoYeji->isChecked(), titles, dblcTeam->currentText()));
  FMain->SetFiltered(true);
  FModel->Refresh();
}

void TWorkerDeductDetailForm::ShenHe() {
  const QString worker = edtWorkerID->text();
  // The sign-off needs a worker number that matches a loaded row; otherwise it ends without a
  // message.
  if (!FMain->Active() || !FMain->Locate(QStringLiteral("工号"), Variant(worker))) return;
  // The columns to add up come from the settings box, which starts as 服务|业绩;产品|业绩.
  const Currency sum = CheckDeductSum(*FMain, edtSetYeJi->text());
  const QString shop = FMain->FieldByName(QStringLiteral("所属店"))->AsString();
  // 480 * 60 is 28800 seconds, so the record is dated eight hours after the start: 09:00:00
  // becomes 17:00:00 on the same day.
  const QString at = dbdtehStart->dateTime().addSecs(480 * 60).toString(DeductStampFormat);
  {
    TCheckDeductForm check(this);
    check.SetUp(worker, sum.toString(), shop, at);
    check.exec();
  }
  // Queries again whether the dialog was confirmed or closed, since its result is not looked at.
  StartReportQuery();
}

// Gives false when no template is selected. Otherwise the old bindings and variables are removed
// before loading, so nothing from the previous template carries over, and the binding follows the
// kind of file.
bool TWorkerDeductDetailForm::LoadTemplate() {
  const QString name = cbReportFile->currentText();
  if (name.isEmpty()) return false;
  frxPreview->SetReport(nullptr);
  FReport->UnbindDataSets();
  FReport->ClearVariables();
  FReport->LoadFromFile(WexoAppFile(DeductTemplateFolder + u'/' + name));
  // The last three letters decide, in any case: "a.FR3" takes this branch, any other ending the
  // one below. The data set names must match those used inside the template files.
  if (name.right(3).compare(QStringLiteral("fr3"), Qt::CaseInsensitive) == 0) {
    FReport->BindDataSet(QStringLiteral("frxDBDataset"), FMain.get());
    // The values are passed inside single quotes: shop A arrives as '店号:A'.
    FReport->SetVariable(QStringLiteral("ShopID"), u'\'' + QStringLiteral("店号:") + cxccbShop->currentText() + u'\'');
    FReport->SetVariable(QStringLiteral("DateTime"), u'\'' + QStringLiteral("日期:") + dbdtehStart->text() + QStringLiteral("->") +
                                                         dbdtehEnd->text() + u'\'');
  } else {
    FReport->BindDataSet(QStringLiteral("frDBDataSet1"), FMain.get());
    // Only templates of this kind are given the revenue data.
    FReport->BindDataSet(QStringLiteral("frDBDataSetTaking"), FTaking.get());
    FReport->SetMemoFirstLine(QStringLiteral("StartDate"), dbdtehStart->text());
    FReport->SetMemoFirstLine(QStringLiteral("EndDate"), dbdtehEnd->text());
  }
  return true;
}

void TWorkerDeductDetailForm::ShowReport() {
  // The destructor restores the program folder as current directory on each way out: no template,
  // printing elsewhere, a normal finish or an exception.
  struct TCurrent {
    ~TCurrent() { QDir::setCurrent(WexoAppPath()); }
  } current;
  frxPreview->SetReport(nullptr);
  if (!LoadTemplate()) return;
  // When ShowPrint is set it receives the loaded report in place of the preview, which stays
  // empty.
  if (ShowPrint) {
    ShowPrint(*FReport);
    return;
  }
  frxPreview->SetReport(FReport.get());
  frxPreview->PrepareAndShow();
}

// ---- TCheckDeductForm ----

TCheckDeductForm::TCheckDeductForm(QWidget* aOwner)
    : QDialog(aOwner), FCheck(std::make_unique<TClientDataSet>(QStringLiteral("cdsCheckDeduct"))) {
  setObjectName(QStringLiteral("CheckDeductForm"));
  setWindowTitle(QStringLiteral("员工工资核对登记"));
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  root->addLayout(form);
  edtWorker = new QLineEdit(this);
  edtDeduct = new QLineEdit(this);
  edtWorker->setReadOnly(true);
  edtDeduct->setReadOnly(true);
  form->addRow(QStringLiteral("员工"), edtWorker);
  form->addRow(QStringLiteral("业绩"), edtDeduct);
  btnShenHe = new QPushButton(QStringLiteral("审核"), this);
  root->addWidget(btnShenHe);
  // A set made in memory to hold the one sign-off row. CreateDataSet opens it empty, which is what
  // ShenHe tests to decide whether the row still has to be made.
  FCheck->FieldDefs().Add(QStringLiteral("F_ID"), ftString, 20);
  FCheck->FieldDefs().Add(QStringLiteral("F_WorkerID"), ftString, 30);
  FCheck->FieldDefs().Add(QStringLiteral("F_Deduct"), ftCurrency);
  FCheck->FieldDefs().Add(QStringLiteral("F_DateTime"), ftDateTime);
  FCheck->FieldDefs().Add(QStringLiteral("F_ShopId"), ftString, 10);
  FCheck->FieldDefs().Add(QStringLiteral("F_CheckDateTime"), ftDateTime);
  FCheck->FieldDefs().Add(QStringLiteral("F_Remark"), ftString, 250);
  FCheck->CreateDataSet();
  connect(btnShenHe, &QPushButton::clicked, this, [this] {
    RunShowingFailure([this] {
      // The dialog closes only after a successful save; a refused one leaves it open for another
      // try.
      if (ShenHe()) accept();
    });
  });
}

TCheckDeductForm::~TCheckDeductForm() = default;

// Must be called before the sign-off. The sum and the time are kept as text and parsed only in
// ShenHe, so they have to be in a form that Currency and TDateTime can read.
void TCheckDeductForm::SetUp(const QString& aWorkerID, const QString& aDeduct, const QString& aShopId,
                             const QString& aDateTime) {
  FWorkerID = aWorkerID;
  FDeduct = aDeduct;
  FShopId = aShopId;
  FDateTime = aDateTime;
  edtWorker->setText(aWorkerID);
  edtDeduct->setText(aDeduct);
}

// One record: a retry after a refused save sends the same row again.
bool TCheckDeductForm::ShenHe() {
  // The number, the archive id and the check time are taken only on the first press, so a repeat
  // keeps the same F_ID instead of using up another.
  if (FCheck->IsEmpty()) {
    const QString id = TAutoIDRuleClient().GetNewStringIDByShop(134, FShopId);
    FCheck->Append();
    FCheck->FieldByName(QStringLiteral("F_ID"))->SetAsString(id);
    // The record stores the id looked up from the worker number, not the number shown in the box.
    FCheck->FieldByName(QStringLiteral("F_WorkerID"))->SetAsString(GetWorkerArchivesID(FWorkerID));
    FCheck->FieldByName(QStringLiteral("F_Deduct"))->SetAsCurrency(Currency::parse(FDeduct));
    FCheck->FieldByName(QStringLiteral("F_DateTime"))->SetAsDateTime(TDateTime::StrToDateTime(FDateTime));
    FCheck->FieldByName(QStringLiteral("F_CheckDateTime"))->SetAsDateTime(RoutineNow());
    FCheck->FieldByName(QStringLiteral("F_ShopId"))->SetAsString(FShopId);
    FCheck->Post();
  }
  // Nothing pending means that the row was already saved, so a further call succeeds without
  // sending it twice.
  if (FCheck->ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  TCheckDeductRuleClient().Save(FCheck->Delta(), errors, message);
  // Any positive count or -1 is a failure. The row stays pending in FCheck, ready for the retry.
  if (errors > 0 || errors == -1) {
    AppMessageBox(QStringLiteral("有错误产生，请检查！") + message, AppCaption, MB::ICONINFORMATION);
    return false;
  }
  // Marks the row as saved; the next call then finds no changes.
  FCheck->MergeChangeLog();
  return true;
}

// ---- TDayReportStructureForm ----

TDayReportStructureForm::TDayReportStructureForm(QWidget* aOwner)
    : TBaseForm(aOwner), FData(std::make_unique<TClientDataSet>(QStringLiteral("cdsData"))) {
  setObjectName(QStringLiteral("DayReportStructureForm"));
  setWindowTitle(QStringLiteral("日结可过滤字段选择"));
  resize(620, 480);
  auto* root = new QVBoxLayout(this);
  edtText = new QLineEdit(this);
  edtText->setToolTip(QStringLiteral("字段过滤"));
  edtText->setPlaceholderText(QStringLiteral("过滤源字段"));
  root->addWidget(edtText);
  auto* lists = new QHBoxLayout;
  root->addLayout(lists, 1);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("源字段:"), this));
  lstSource = new QListWidget(this);
  left->addWidget(lstSource);
  lists->addLayout(left);
  auto* middle = new QVBoxLayout;
  btnAdd = new QPushButton(QStringLiteral("->"), this);
  btnAddAll = new QPushButton(QStringLiteral(">>"), this);
  btnDelete = new QPushButton(QStringLiteral("<-"), this);
  btnDeleteAll = new QPushButton(QStringLiteral("<<"), this);
  for (QPushButton* b : {btnAdd, btnAddAll, btnDelete, btnDeleteAll}) middle->addWidget(b);
  middle->addStretch();
  lists->addLayout(middle);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("选择的字段:"), this));
  lstDest = new QListWidget(this);
  right->addWidget(lstDest);
  lists->addLayout(right);
  auto* buttons = new QHBoxLayout;
  root->addLayout(buttons);
  buttons->addStretch();
  btnRe = new QPushButton(QStringLiteral("刷 新"), this);
  btnsave = new QPushButton(QStringLiteral("保 存"), this);
  btnClose = new QPushButton(QStringLiteral("返 回"), this);
  for (QPushButton* b : {btnRe, btnsave, btnClose}) buttons->addWidget(b);
  connect(edtText, &QLineEdit::textChanged, this, [this](const QString& t) { Filter(t); });
  connect(lstSource, &QListWidget::itemDoubleClicked, this, [this] { Add(); });
  connect(lstDest, &QListWidget::itemDoubleClicked, this, [this] { Remove(); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { Add(); });
  connect(btnAddAll, &QPushButton::clicked, this, [this] { AddAll(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { Remove(); });
  connect(btnDeleteAll, &QPushButton::clicked, this, [this] { RemoveAll(); });
  connect(btnRe, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { LoadData(); }); });
  connect(btnsave, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { Save(); }); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TDayReportStructureForm::~TDayReportStructureForm() = default;

// Needs TableName and cdsSource set beforehand. Refills both lists, so choices not yet saved are
// dropped.
void TDayReportStructureForm::LoadData() {
  FData->Close();
  FData->SetData(TDayReportRuleClient().GetDayReportStructure(CurrentShopID, TableName));
  Filter(QString());
  lstDest->clear();
  // Only exactly one stored row is read; with none or several the chosen list stays empty.
  if (FData->Active() && FData->RecordCount() == 1) {
    FData->First();
    const QString value = FData->FieldByName(QStringLiteral("F_VALUE"))->AsString();
    // The stored text is a comma list: "工号,业绩" becomes two entries. Splitting an empty text would
    // give one blank entry, hence the test.
    if (!value.isEmpty()) lstDest->addItems(value.split(u','));
  }
}

// Rebuilds the source list from the fields of cdsSource whose names contain the text, with case
// respected; empty text lists them all. Without an open source the list stays as it is.
void TDayReportStructureForm::Filter(const QString& aText) {
  if (!cdsSource || !cdsSource->Active()) return;
  lstSource->clear();
  for (TField* f : cdsSource->FieldList())
    if (aText.isEmpty() || f->FieldName().contains(aText)) lstSource->addItem(f->FieldName());
}

void TDayReportStructureForm::Add() {
  QListWidgetItem* item = lstSource->currentItem();
  // Nothing happens without a selected entry, and a name already chosen is not added again. The
  // entry also stays in the source list.
  if (item && lstDest->findItems(item->text(), Qt::MatchExactly).isEmpty()) lstDest->addItem(item->text());
}

// Takes what the source list shows at the moment, so with a filter typed in only the matching
// fields are added.
void TDayReportStructureForm::AddAll() {
  for (int i = 0; i < lstSource->count(); ++i)
    if (lstDest->findItems(lstSource->item(i)->text(), Qt::MatchExactly).isEmpty()) lstDest->addItem(lstSource->item(i)->text());
}

void TDayReportStructureForm::Remove() {
  QListWidgetItem* item = lstDest->currentItem();
  if (!item) return;
  // A name that the source list lacks, for instance because the filter hides it, is put back there
  // before it leaves the chosen list.
  if (lstSource->findItems(item->text(), Qt::MatchExactly).isEmpty()) lstSource->addItem(item->text());
  // takeItem hands the item over to the caller, so it must be deleted here.
  delete lstDest->takeItem(lstDest->row(item));
}

void TDayReportStructureForm::RemoveAll() { lstDest->clear(); }

bool TDayReportStructureForm::Save() {
  QStringList names;
  for (int i = 0; i < lstDest->count(); ++i)
    if (!lstDest->item(i)->text().isEmpty()) names << lstDest->item(i)->text();
  const QString value = names.join(u',');
  // The same test as in LoadData: a single stored row is updated, anything else leads to a new row
  // with its own number, shop and table name.
  if (FData->Active() && FData->RecordCount() == 1) {
    FData->First();
    FData->Edit();
  } else {
    const QString id = TAutoIDRuleClient().GetNewStringIDByShop(145, CurrentShopID);
    FData->Append();
    FData->FieldByName(QStringLiteral("F_ID"))->SetAsString(id);
    FData->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
    FData->FieldByName(QStringLiteral("F_TABLENAME"))->SetAsString(TableName);
  }
  // The names go in as one text joined by commas, the separator LoadData splits on, in the order
  // of the chosen list.
  FData->FieldByName(QStringLiteral("F_VALUE"))->SetAsString(value);
  FData->Post();
  if (FData->ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  TDayReportRuleClient().SaveDayReportStructure(FData->Delta(), errors, message);
  // Here any count other than zero is a failure. The pending row is cancelled, so the next attempt
  // builds its change afresh from the list, which keeps its entries.
  if (errors != 0) {
    AppMessageBox(QStringLiteral("保存失败:") + message, AppCaption, MB::ICONINFORMATION);
    FData->CancelUpdates();
    return false;
  }
  AppMessageBox(QStringLiteral("保存成功!"), AppCaption, MB::ICONINFORMATION);
  FData->MergeChangeLog();
  return true;
}

// Connects this module to the program: the menu command opens the report, and the filled-in editor
// function lets the reports module open the field selection on its own data.
void RegisterWorkerDeductDetail(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorkerDeductDetail"), QStringLiteral("pmmiWorkerDeductDetail")},
                           {140, QString(), [](QWidget* aOwner) { ShowModalForm(DeductDetailForm, aOwner); }});
  // The reports' unit-price report opens the day-end field selection too.
  aRegistry.Fill<TReportDayFieldsEditor>().Edit = [](TClientDataSet* aData, const QString& aTableName, QWidget* aOwner) {
    // The inner function captures by reference, so ShowModalForm has to run it before returning.
    // The form keeps aData as a plain pointer, and the caller must keep that set alive while the
    // form uses it.
    ShowModalForm(DayReportStructureForm, aOwner, [&](TDayReportStructureForm& f) {
      f.TableName = aTableName;
      f.cdsSource = aData;
      f.LoadData();
    });
  };
}
