/*
 * Queries the server for a clock report in a background task and shows the rows through a chosen
 * report template. The constructor fills the inputs; the first show, the search button and a quick
 * period lead to the same search, which copies the inputs and starts the task. The task answers
 * with messages: the data message rebuilds and filters FMain, and the finish message loads the
 * template, binds FMain to FReport and prepares the preview. The preview points to FReport and
 * FReport to FMain, so they are detached in that order before the data set is replaced.
 */
#include "staff/forms/day_clock_statistics_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/popedom.h"
#include "foundation/shared/report_periods.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/business_report_rule_client.h"
#include "reportengine/auto_create_report_fields_temp.h"
#include "reportengine/report.h"
#include "reportengine/report_assistant_form.h"
#include "reportengine/report_designer_form.h"
#include "reportengine/report_preview_form.h"
#include "serverlink/cds_dssm.h"
#include "staff/attendance_reports.h"

namespace {

// The numbers do not follow the order of sending, which is 998, 996, 997. The data message has to
// come before the finish message, because the report is built from the rows the former stored.
constexpr int MsgClockStart = 998, MsgClockData = 996, MsgClockFinish = 997;
const QString ClockTemplateFolder = QStringLiteral(u"Report/每日钟数统计");
// Templates address the rows by this name. LoadTemplate binds FMain under it and
// bbtnReportTempClick hands it to the field generator, so a change here has to be matched in the
// templates.
const QString ClockDataSetName = QStringLiteral("frxDBDataset1");
// Serves both as the display format of the two date boxes and as the format that parses their text
// in the search. If the two differed, the comparison of start and end would work on invalid times.
const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString ClockIni() { return WexoAppPath() + QStringLiteral("GridIni/DayClockStatisticsForm.ini"); }

}  // namespace

TDayClockStatisticsForm::TDayClockStatisticsForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FMain(std::make_unique<TClientDataSet>(QStringLiteral("cdsMain"))),
      FReport(std::make_unique<TReport>()) {
  setObjectName(QStringLiteral("DayClockStatisticsForm"));
  setWindowTitle(QStringLiteral(u"每日钟数统计报表"));
  SetOriginCaption(windowTitle());
  // Maximised before it shows, so that it fills the screen as it opens.
  setWindowState(windowState() | Qt::WindowMaximized);
  auto* root = new QVBoxLayout(this);
  FTop = new QWidget(this);
  auto* topBox = new QVBoxLayout(FTop);
  topBox->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  auto* buttons = new QHBoxLayout;
  topBox->addLayout(bar);
  topBox->addLayout(buttons);
  root->addWidget(FTop);

  dblcehShop = new QComboBox(this);
  if (CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active())
    for (int r = 0; r < CdsDSSM->cdsShop()->RecordCount(); ++r)
      dblcehShop->addItem(CdsDSSM->cdsShop()->ValueAt(r, CdsDSSM->cdsShop()->FieldByName(QStringLiteral("F_ID"))->Index()).toString());
  // The current shop is added when the shop list is closed or lacks it, so that the findText below
  // has an entry to select.
  if (!CurrentShopID.isEmpty() && dblcehShop->findText(CurrentShopID) < 0) dblcehShop->addItem(CurrentShopID);
  dblcehShop->setCurrentIndex(dblcehShop->findText(CurrentShopID));
  // Another shop can be picked only with right 23 and when a current shop is set; otherwise the
  // box stays fixed on its first choice.
  dblcehShop->setEnabled(HasPopedom(23) && !CurrentShopID.isEmpty());
  dbdtehStart = new QDateTimeEdit(this);
  dbdtehEnd = new QDateTimeEdit(this);
  for (QDateTimeEdit* e : {dbdtehStart, dbdtehEnd}) {
    e->setDisplayFormat(TimeFormat);
    e->setEnabled(HasPopedom(109));
  }
  cbYestDateTime = new QComboBox(this);
  // The choices depend on the user's rights and may be none, in which case the box is disabled and
  // no entry is selected further down.
  cbYestDateTime->addItems(QuickReportPeriodChoices(UserPopedom));
  cbYestDateTime->setEnabled(cbYestDateTime->count() > 0);
  edtWorkerID = new QLineEdit(this);
  edtWorkerID->setMaximumWidth(80);
  cbbHeadShip = new TCheckComboBox(this);
  cbbHeadShip->setMinimumWidth(100);
  if (CdsDSSM && CdsDSSM->cdsHeadShip() && CdsDSSM->cdsHeadShip()->Active()) {
    TClientDataSet& h = *CdsDSSM->cdsHeadShip();
    const int id = h.FieldByName(QStringLiteral("F_ID"))->Index(), name = h.FieldByName(QStringLiteral("F_NAME"))->Index();
    for (int r = 0; r < h.RecordCount(); ++r) cbbHeadShip->AddItem(h.ValueAt(r, name).toString(), h.ValueAt(r, id).toString());
  }
  cbIsNotShowDimission = new QCheckBox(QStringLiteral(u"显示离职员工"), this);
  chIsShowColckDetail = new QCheckBox(QStringLiteral(u"显示上钟明细"), this);
  {
    // The boxes are restored before their toggled signals are connected, so that reading the file
    // does not write it back at once.
    const TIniFile ini(ClockIni());
    const QString s = QStringLiteral("Options");
    // The key holds the box's own state: true under IsNotShowDimission means that staff who have
    // left are shown. The search inverts it for the server.
    cbIsNotShowDimission->setChecked(ini.ReadBool(s, QStringLiteral("IsNotShowDimission"), true));
    chIsShowColckDetail->setChecked(ini.ReadBool(s, QStringLiteral("IsShowColckDetail"), false));
  }
  cbReportFile = new QComboBox(this);
  cbReportFile->setMinimumWidth(160);
  {
    QStringList files = QDir(WexoAppFile(ClockTemplateFolder)).entryList({QStringLiteral("*.fr3")}, QDir::Files);
    // A name such as ".x.fr3" fits the pattern but is not offered as a template.
    files.removeIf([](const QString& f) { return f.startsWith(u'.'); });
    files.sort();
    cbReportFile->addItems(files);
    // The window's own template first, as the shop's Chinese desktop sorts
    // it (by pinyin, before "上钟明细", which needs the condensed rows).
    const int own = files.indexOf(QStringLiteral(u"每日钟数统计.fr3"));
    // With no files nothing is selected, and LoadTemplate then declines. If the own template is
    // third, its index 2 is taken; if it is missing, indexOf gives -1 and max turns that into 0,
    // the first file.
    cbReportFile->setCurrentIndex(files.isEmpty() ? -1 : std::max(own, 0));
  }
  bar->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  bar->addWidget(dblcehShop);
  bar->addWidget(dbdtehStart);
  bar->addWidget(new QLabel(QStringLiteral("-->"), this));
  bar->addWidget(dbdtehEnd);
  bar->addWidget(cbYestDateTime);
  bar->addWidget(new QLabel(QStringLiteral(u"工号"), this));
  bar->addWidget(edtWorkerID);
  bar->addWidget(new QLabel(QStringLiteral(u"职务"), this));
  bar->addWidget(cbbHeadShip);
  bar->addStretch();
  // The two switches open the second row: in one row the bar is wider than the screen.
  buttons->addWidget(cbIsNotShowDimission);
  buttons->addWidget(chIsShowColckDetail);
  buttons->addWidget(new QLabel(QStringLiteral(u"报表样式"), this));
  buttons->addWidget(cbReportFile);
  buttons->addStretch();
  bbtnSearch = new QPushButton(QStringLiteral(u"查询(&F)"), this);
  bbtnPrint = new QPushButton(QStringLiteral(u"打印报表"), this);
  bbtnDesign = new QPushButton(QStringLiteral(u"设计报表"), this);
  bbtnReportTemp = new QPushButton(QStringLiteral(u"生成模板"), this);
  bbtnReportAssistant = new QPushButton(QStringLiteral(u"报表助手"), this);
  bbtnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  for (QPushButton* b : {bbtnSearch, bbtnPrint, bbtnDesign, bbtnReportTemp, bbtnReportAssistant, bbtnReturn})
    buttons->addWidget(b);
  frxPreview1 = new TReportPreview(this);
  root->addWidget(frxPreview1, 1);

  const auto [start, end] = DayClockPeriod(QStringLiteral(u"当日"), RoutineNow().toQDateTime(),
                                           QTime::fromString(BusinessStartTime(), QStringLiteral("HH:mm:ss")),
                                           QTime::fromString(BusinessEndTime(), QStringLiteral("HH:mm:ss")));
  // Set before the change signals are connected, so the range limit does not act on a half-set
  // period.
  dbdtehStart->setDateTime(start);
  dbdtehEnd->setDateTime(end);
  cbYestDateTime->setCurrentIndex(cbYestDateTime->count() > 0 ? 0 : -1);

  // The last argument tells LimitDateRange which end was moved: true for the start, false for the
  // end.
  connect(dbdtehStart, &QDateTimeEdit::dateTimeChanged, this,
          [this] { LimitDateRange(dbdtehStart, dbdtehEnd, ShopParameter.ReportLimitDay, true); });
  connect(dbdtehEnd, &QDateTimeEdit::dateTimeChanged, this,
          [this] { LimitDateRange(dbdtehStart, dbdtehEnd, ShopParameter.ReportLimitDay, false); });
  // The activated signal comes from a choice by the user and not from setCurrentIndex, so
  // preselecting the first period above starts no query. Picking the same entry again does.
  connect(cbYestDateTime, &QComboBox::activated, this, [this] { cbYestDateTimeClick(); });
  connect(cbbHeadShip, &TCheckComboBox::CheckedChanged, this, [this] { ApplyHeadShipFilter(); });
  // Toggling just stores the choice. The box for departed staff is read at the next search, the
  // detail box when the data of a search arrive.
  connect(cbIsNotShowDimission, &QCheckBox::toggled, this, [this] { StoreChecks(); });
  connect(chIsShowColckDetail, &QCheckBox::toggled, this, [this] { StoreChecks(); });
  connect(bbtnSearch, &QPushButton::clicked, this, [this] { bbtnSearchClick(); });
  connect(bbtnPrint, &QPushButton::clicked, this, [this] { bbtnPrintClick(); });
  connect(bbtnDesign, &QPushButton::clicked, this, [this] { bbtnDesignClick(); });
  connect(bbtnReportTemp, &QPushButton::clicked, this, [this] { bbtnReportTempClick(); });
  connect(bbtnReportAssistant, &QPushButton::clicked, this, [this] { bbtnReportAssistantClick(); });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  UpdateCaption();
}

// Members are destroyed before the base class deletes the child widgets, so the preview would
// outlive FReport with a pointer to it. It therefore lets go of the report here.
TDayClockStatisticsForm::~TDayClockStatisticsForm() {
  if (BaseTask()) BaseTask()->Terminate();
  frxPreview1->SetReport(nullptr);
  if (TReportAssistantForm* a = TReportAssistantForm::Existing()) a->close();
}

// A window can be shown more than once; FShown keeps the automatic search to the first time.
void TDayClockStatisticsForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  if (FShown) return;
  FShown = true;
  bbtnSearchClick();
}

void TDayClockStatisticsForm::StoreChecks() {
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  TIniFile ini(ClockIni());
  const QString s = QStringLiteral("Options");
  ini.WriteBool(s, QStringLiteral("IsNotShowDimission"), cbIsNotShowDimission->isChecked());
  ini.WriteBool(s, QStringLiteral("IsShowColckDetail"), chIsShowColckDetail->isChecked());
}

// The search button doubles as the loading flag: it is disabled when a search starts and enabled
// again when the finish message has been handled.
bool TDayClockStatisticsForm::Loading() const { return !bbtnSearch->isEnabled(); }

void TDayClockStatisticsForm::cbYestDateTimeClick() {
  if (cbYestDateTime->currentIndex() < 0) return;
  const auto [start, end] = DayClockPeriod(cbYestDateTime->currentText(), RoutineNow().toQDateTime(),
                                           QTime::fromString(BusinessStartTime(), QStringLiteral("HH:mm:ss")),
                                           QTime::fromString(BusinessEndTime(), QStringLiteral("HH:mm:ss")));
  {
    // Both boxes are silenced while the period is set. Otherwise the first assignment would run
    // LimitDateRange on the new start with the old end, and could alter one of them.
    const QSignalBlocker a(dbdtehStart), b(dbdtehEnd);
    dbdtehStart->setDateTime(start);
    dbdtehEnd->setDateTime(end);
  }
  bbtnSearchClick();
}

void TDayClockStatisticsForm::bbtnSearchClick() {
  // The search is also called directly, by the first show and by a quick period, so a running load
  // is checked here and not left to the disabled button.
  if (!bbtnSearch->isEnabled()) return;
  if (FGenerating) {
    AppMessageBox(QStringLiteral(u"报表生成中,请稍候..."), QStringLiteral(u"岚舟软件提示"), MB::ICONINFORMATION);
    return;
  }
  if (BaseTask() && BaseTask()->Running()) BaseTask()->Terminate();
  QString start = dbdtehStart->text().trimmed(), end = dbdtehEnd->text().trimmed();
  // A blank end becomes a very wide limit, so the period is open on that side.
  if (start.isEmpty()) start = QStringLiteral("1900-01-01 00:00:00");
  if (end.isEmpty()) end = QStringLiteral("3000-01-01 00:00:00");
  // A reversed period is turned round instead of refused: 18:00 to 09:00 of the same day is sent
  // as 09:00 to 18:00.
  if (QDateTime::fromString(start, TimeFormat) > QDateTime::fromString(end, TimeFormat)) std::swap(start, end);
  const QString shop = dblcehShop->currentText(), worker = edtWorkerID->text();
  // Everything the task needs is read into locals here, since widgets may be used in the GUI
  // thread only. The lambda below captures these values by copy.
  const QString startTime = BusinessStartTime(), endTime = BusinessEndTime();
  // The box says "show": the server's flag leaves them out.
  const bool notShowDimission = !cbIsNotShowDimission->isChecked();
  const bool chain = SystemParameter.Chain, attendanceMode = ShopParameter.AttendanceMode;
  const int checkTime = ShopParameter.JiShiChaZhongShiJian;
  // The inputs stay locked until the finish message, because LoadTemplate reads the template name
  // and both dates again at that point and they should still match the query.
  FTop->setEnabled(false);
  bbtnSearch->setEnabled(false);
  DataLoadShow();
  RunBaseTask(QStringLiteral("LoadDataSource"), [=](TTaskContext& task) {
    task.Comm(MsgClockStart, QStringLiteral("START"));
    try {
      task.Comm(MsgClockData, TBusinessReportRuleClient()
                                  .GetWorkerClockReport(start, end, startTime, endTime, shop, worker, true, chain,
                                                        attendanceMode, checkTime, false, notShowDimission)
                                  .toBytes());
    } catch (const std::exception& e) {
      // A failed call is reported as message 999, which this form leaves to the base class, and
      // does not leave the lambda as an exception. The finish message below is thus sent in either
      // case, and the inputs are unlocked again.
      task.Comm(999, QStringLiteral("TDayClockStatisticsForm.BusinessReportRule.GetWorkerClockReport - ") +
                         QString::fromUtf8(e.what()));
    }
    task.Comm(MsgClockFinish, QStringLiteral("FINISH"));
  });
}

void TDayClockStatisticsForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  if (aMsgID == MsgClockData) {
    // The columns follow the period's items: a fresh dataset each time.
    frxPreview1->SetReport(nullptr);
    // The assignment below destroys the old data set, so the preview first drops the report and
    // the report its bindings; otherwise they would keep pointers to freed rows.
    FReport->UnbindDataSets();
    FMain = std::make_unique<TClientDataSet>(QStringLiteral("cdsMain"));
    FMain->SetDataPacket(aData.toByteArray());
    // Condensing needs the goods list. Without it, or with the box clear, the rows stay as the
    // server sent them.
    if (chIsShowColckDetail->isChecked() && CdsDSSM && CdsDSSM->cdsVGoods()) {
      TClockCondenseWords words;
      words.Named = SystemParameter.ClockNamed;
      words.Rank = SystemParameter.ClockRank;
      words.MultiDeductByMinister = ShopParameter.IsUseMultiDeductByMinister;
      CondenseClockReport(*FMain, *CdsDSSM->cdsVGoods(), words);
    }
    // The new data set carries no filter yet, so the checked job titles are applied to it before
    // the report is built.
    ApplyHeadShipFilter();
  } else if (aMsgID == MsgClockFinish) {
    try {
      ShowReport();
    } catch (const std::exception& e) {
      // ShowReport may throw after it has set the flag. Left set, the flag would make later
      // searches end in the "please wait" message.
      FGenerating = false;
      FTop->setEnabled(true);
      bbtnSearch->setEnabled(true);
      AppError(QString::fromUtf8(e.what()));
      return;
    }
    FTop->setEnabled(true);
    bbtnSearch->setEnabled(true);
  }
}

// Builds an "in" filter from the checked titles, with quotes doubled: A and O'B give 职务 in (
// 'A','O''B' ). With none checked the filter is emptied and switched off, so all rows show.
// Nothing happens while FMain is closed or has no such column.
void TDayClockStatisticsForm::ApplyHeadShipFilter() {
  if (!FMain->Active() || !FMain->FindField(QStringLiteral(u"职务"))) return;
  QStringList names;
  for (int i = 0; i < cbbHeadShip->ItemCount(); ++i)
    if (cbbHeadShip->Checked(i)) names << u'\'' + QString(cbbHeadShip->Description(i)).replace(u'\'', QStringLiteral("''")) + u'\'';
  FMain->SetFiltered(false);
  FMain->SetFilter(names.isEmpty() ? QString() : QStringLiteral(u"职务 in ( ") + names.join(u',') + QStringLiteral(" )"));
  FMain->SetFiltered(!names.isEmpty());
}

// Returns false with the preview untouched when no template is selected. Otherwise the report is
// detached and emptied of bindings and variables before the file is read, so nothing of the former
// template remains, and FMain is bound afterwards.
bool TDayClockStatisticsForm::LoadTemplate() {
  const QString name = cbReportFile->currentText();
  if (name.isEmpty()) return false;
  frxPreview1->SetReport(nullptr);
  FReport->UnbindDataSets();
  FReport->ClearVariables();
  FReport->LoadFromFile(WexoAppFile(ClockTemplateFolder + u'/' + name));
  FReport->BindDataSet(ClockDataSetName, FMain.get());
  // A template without them skips them.
  FReport->SetMemoFirstLine(QStringLiteral("MemoStartDateTime"), dbdtehStart->text());
  FReport->SetMemoFirstLine(QStringLiteral("MemoEndDateTime"), dbdtehEnd->text());
  return true;
}

void TDayClockStatisticsForm::ShowReport() {
  // The destructor sets the working directory back to the application's folder on each way out:
  // the early return, the normal end and an exception.
  struct TCurrent {
    ~TCurrent() { QDir::setCurrent(WexoAppPath()); }
  } current;
  if (!LoadTemplate()) return;
  FGenerating = true;
  {
    // The inner block limits the shared lock to preparing the report, and the guard releases it on
    // an exception too.
    const std::lock_guard lock(CriticalSection());
    frxPreview1->SetReport(FReport.get());
    frxPreview1->PrepareAndShow();
  }
  FGenerating = false;
}

void TDayClockStatisticsForm::bbtnPrintClick() {
  // Before the first report, or after LoadTemplate has detached it, the preview holds none and
  // printing does nothing.
  if (frxPreview1->Report()) frxPreview1->PrintReport();
}

void TDayClockStatisticsForm::bbtnDesignClick() {
  // Designing works on a fresh load of the selected file. LoadTemplate has also taken the report
  // off the preview, so the preview does not hold it while it is being edited.
  if (!LoadTemplate()) return;
  TReportDesignerForm::Design(*FReport, this);
  QDir::setCurrent(WexoAppPath());
}

void TDayClockStatisticsForm::bbtnReportTempClick() {
  // The fields are generated from the columns of FMain, which exist only after a search has
  // delivered data.
  if (!FMain->Active()) return;
  TAutoCreateReportFieldsTemp temp(this);
  temp.IsHaveShopIDField = false;
  temp.CdsName = ClockDataSetName;
  temp.SetClientDataSet(FMain.get());
}

void TDayClockStatisticsForm::bbtnReportAssistantClick() {
  TReportAssistantForm::ShowFor(this, FMain.get(), QStringLiteral("cdsMain"));
}
