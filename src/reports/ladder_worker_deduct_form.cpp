/*
 * Reads a period's commission rows into one client dataset, completes them in memory and shows
 * them through a template in a preview inside the window. Reading and showing are separate steps:
 * LoadLadderReport fills and filters FData, ShowLadderReport binds that same dataset to the chosen
 * template, and the search button runs both in that order. The check box for zero-commission rows
 * only refilters what is already loaded. The constructor ends with a load but shows no report, so
 * the preview stays empty until a show is asked for.
 */
#include "reports/ladder_worker_deduct_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/business_report_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_designer_form.h"
#include "reportengine/report_preview_form.h"
#include "reports/engines/worker_report_rule.h"
#include "reports/report_bars.h"
#include "reports/report_period.h"
#include "serverlink/cds_dssm.h"

namespace {
const QString LadderTemplateFolder = QStringLiteral("Report/阶梯提成");
const QString LadderFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// The path is worked out at each call, not during static initialisation.
QString LadderIni() { return WexoAppFile(QStringLiteral("GridIni/WorkerDeductDetailForm")); }
}  // namespace

// The controls are built first and filled afterwards, because the load at the end reads the shop
// box, the period editors, the worker filters and the job titles.
TLadderWorkerDeducTForm::TLadderWorkerDeducTForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FData(std::make_unique<TClientDataSet>(QStringLiteral("cdsMain"))),
      FReport(std::make_unique<TReport>()) {
  setObjectName(QStringLiteral("LadderWorkerDeducTForm"));
  setWindowTitle(QStringLiteral("阶梯报表"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto* filters = new QHBoxLayout;
  auto* buttons = new QHBoxLayout;
  root->addLayout(bar);
  root->addLayout(filters);
  root->addLayout(buttons);
  cbbShopId = new QComboBox(this);
  cbbShopId->setEditable(true);
  report_bars::LayPeriod(this, bar, cbbShopId, LadderFormat, dbdtehStart, dbdtehEnd, &cbYestDateTime);
  bar->addStretch();
  report_bars::LayWorkerFilters(this, filters, rbAllWorkers, rbShopWorkers, edtWorkerID, cbIsNotShowDimission);
  chkNoYeji = new QCheckBox(QStringLiteral("显示业绩为零的员工"), this);
  // Without a stored value the box starts checked, so zero rows are shown. The destructor writes
  // the same section and key, so the two places must change together.
  chkNoYeji->setChecked(TIniFile(LadderIni()).ReadBool(QStringLiteral("TLadderWorkerDeducTForm"),
                                                       QStringLiteral("chkNoYeji.Checked"), true));
  filters->addWidget(chkNoYeji);
  chkHeadShip = report_bars::LayJobTitleFilter(this, filters);
  cbReportFile = new QComboBox(this);
  cbReportFile->setEditable(true);
  cbReportFile->setMinimumWidth(160);
  report_bars::LayTemplateCommands(this, buttons, cbReportFile, bbtnSearch, bbtnPrint, bbtnDesign);
  bbtnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  buttons->addWidget(bbtnReturn);
  frprvw1 = new TReportPreview(this);
  root->addWidget(frprvw1, 1);
  connect(bbtnSearch, &QPushButton::clicked, this, &TLadderWorkerDeducTForm::bbtnSearchClick);
  // Printing renders the rows already loaded and does not read them again.
  connect(bbtnPrint, &QPushButton::clicked, this, &TLadderWorkerDeducTForm::ShowLadderReport);
  connect(bbtnDesign, &QPushButton::clicked, this, &TLadderWorkerDeducTForm::bbtnDesignClick);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  // The clicked signal comes from the user's action and not from setChecked, so setting the box in
  // code does not refilter.
  connect(chkNoYeji, &QCheckBox::clicked, this, &TLadderWorkerDeducTForm::ApplyLadderFilter);

  FillLadderShopBox();
  ListLadderTemplates();
  // Outside a chain both choices are hidden, and LoadLadderReport then passes true without looking
  // at them.
  rbAllWorkers->setVisible(SystemParameter.Chain);
  rbShopWorkers->setVisible(SystemParameter.Chain);
  // The quick periods only set the period here, then read without showing.
  report_period::SetUpPeriod(this, dbdtehStart, dbdtehEnd, cbYestDateTime, [this] { LoadLadderReport(); });
  LoadLadderHeadShips();
  UpdateCaption();
  LoadLadderReport();
}

// The write is guarded because an exception leaving a destructor would end the program. The folder
// is created first, since it may not exist yet.
TLadderWorkerDeducTForm::~TLadderWorkerDeducTForm() {
  try {
    QDir().mkpath(QFileInfo(LadderIni()).absolutePath());
    TIniFile ini(LadderIni());
    ini.WriteBool(QStringLiteral("TLadderWorkerDeducTForm"), QStringLiteral("chkNoYeji.Checked"), chkNoYeji->isChecked());
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TLadderWorkerDeducTForm ") + QString::fromUtf8(e.what()));
  }
  // FReport is a member and is destroyed before the base class deletes its child widgets, the
  // preview among them, so the preview must let go of the report here.
  frprvw1->SetReport(nullptr);
}

QString TLadderWorkerDeducTForm::TemplateOf(TLadderWorkerSaleReportType aType) {
  switch (aType) {
    case TLadderWorkerSaleReportType::WorkerCash:
      return QStringLiteral("员工工资阶梯.frf");
    case TLadderWorkerSaleReportType::ServiceType:
      return QStringLiteral("员工分类阶梯.frf");
    // WorkerSale lands here, as would a value outside the enumeration.
    default:
      return QStringLiteral("员工业绩阶梯.frf");
  }
}

void TLadderWorkerDeducTForm::SetLadderWorkerSaleReportType(TLadderWorkerSaleReportType aType) {
  FType = aType;
  // The text goes in before the show because ShowLadderReport takes the file name from the box.
  // The kind changes only the template; the rows are not read again.
  cbReportFile->setEditText(TemplateOf(aType));
  ShowLadderReport();
}

void TLadderWorkerDeducTForm::FillLadderShopBox() {
  cbbShopId->clear();
  if (CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active()) {
    TClientDataSet* shops = CdsDSSM->cdsShop();
    shops->SetFiltered(false);
    for (int r = 0; r < shops->RecordCount(); ++r)
      cbbShopId->addItem(shops->ValueAt(r, shops->FieldByName(QStringLiteral("F_ID"))->Index()).toString());
  }
  // The load reads this text even when the box is hidden, so an operator without right 23 gets the
  // report of CurrentShopID.
  cbbShopId->setEditText(CurrentShopID);
  cbbShopId->setVisible(HasPopedom(23));
}

void TLadderWorkerDeducTForm::ListLadderTemplates() {
  QStringList files = QDir(WexoAppFile(LadderTemplateFolder)).entryList({QStringLiteral("*.frf")}, QDir::Files);
  // On Windows a leading dot does not make a file hidden, so QDir::Files alone would still list
  // such names.
  files.removeIf([](const QString& f) { return f.startsWith(u'.'); });
  files.sort();
  cbReportFile->clear();
  cbReportFile->addItems(files);
  // With no templates the box stays empty, and both showing and designing return early on an empty
  // name.
  cbReportFile->setCurrentIndex(files.isEmpty() ? -1 : 0);
}

void TLadderWorkerDeducTForm::LoadLadderHeadShips() {
  try {
    // A failure here is only logged, so the window still opens and goes on to its first load.
    report_bars::FillJobTitles(chkHeadShip);
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TLadderWorkerDeducTForm.LoadLadderHeadShips ") + QString::fromUtf8(e.what()));
  }
}

void TLadderWorkerDeducTForm::Period(QString& aStart, QString& aEnd) const {
  report_period::PeriodTexts(dbdtehStart, dbdtehEnd, aStart, aEnd);
}

// The old index, rows and field definitions are cleared before the read, since the new packet
// brings its own columns. A failed read leaves the dataset closed, and both ways out must call
// EnableControls to match the DisableControls.
void TLadderWorkerDeducTForm::LoadLadderReport() {
  const QString shopText = cbbShopId->currentText().trimmed();
  // An empty box is sent as an empty string, not as a quoted empty number.
  const QString shop = shopText.isEmpty() ? QString() : QuotedId(shopText);
  QString start, end;
  Period(start, end);
  FData->DisableControls();
  FData->SetIndexFieldNames(QString());
  FData->Close();
  FData->FieldDefs().Clear();
  try {
    TBusinessReportRuleClient rule;
    // One meaning of the flag for every technician report: true, the shop's
    // technicians wherever they served (index 1); false, what was served here.
    const bool workerShop = SystemParameter.Chain ? rbShopWorkers->isChecked() : true;
    FData->SetData(rule.GetWorkerDeductReport(start, end, BusinessStartTime(), BusinessEndTime(), shop,
                                              edtWorkerID->text(), workerShop, SystemParameter.Chain,
                                              ShopParameter.AttendanceMode, QString(),
                                              ShopParameter.JiShiChaZhongShiJian, false, false,
                                              !cbIsNotShowDimission->isChecked()));
  } catch (const std::exception& e) {
    FData->EnableControls();
    AppError(QString::fromUtf8(e.what()));
    return;
  }
  // Both passes run on the client while the controls are still disabled, so views of the dataset
  // do not follow each change. Without CdsDSSM they receive a null lookup dataset.
  FillWorkerSeniority(FData.get(), CdsDSSM ? CdsDSSM->cdsVLeave() : nullptr);
  RunLadderDeduct(FData.get(), CdsDSSM ? CdsDSSM->cdsGoodsType1() : nullptr, shop);
  for (int i = 0; i < FData->FieldCount(); ++i) FData->Fields(i)->DisplayWidth = 10;
  FData->EnableControls();
  ApplyLadderFilter();
}

// The result always starts with a complete condition, "1=1" when zero rows are wanted, so the
// titles can be appended with " and ". For false and "A;B" it is 总提成<>0 and (职务 = A or 职务 = B),
// with A and B quoted.
QString TLadderWorkerDeducTForm::LadderFilter(bool aShowZero, const QString& aHeadShips) {
  QString filter = aShowZero ? QStringLiteral("1=1") : QStringLiteral("总提成<>0");
  if (aHeadShips.trimmed().isEmpty()) return filter;
  if (!aHeadShips.contains(u';')) return filter + QStringLiteral(" and 职务 = ") + QuotedId(aHeadShips);
  QStringList conditions;
  for (const QString& t : aHeadShips.split(u';')) {
    // Blank pieces are skipped, so "A;;B" gives two conditions, not three.
    if (t.trimmed().isEmpty()) continue;
    conditions << QStringLiteral("职务 = ") + QuotedId(t);
  }
  return filter + QStringLiteral(" and (") + conditions.join(QStringLiteral(" or ")) + u')';
}

void TLadderWorkerDeducTForm::ApplyLadderFilter() {
  // After a failed read the dataset is closed and there is nothing to filter.
  if (!FData->Active()) return;
  const QString filter = LadderFilter(chkNoYeji->isChecked(), chkHeadShip->CheckedText());
  // Filtering goes off before the new text is set, so a rejected filter leaves the rows unfiltered
  // and not under the old condition.
  FData->SetFiltered(false);
  try {
    FData->SetFilter(filter);
  } catch (const std::exception& e) {
    // A report without the filtered columns shows unfiltered.
    TWexoLogger::Error(QStringLiteral("TLadderWorkerDeducTForm.ApplyLadderFilter ") + QString::fromUtf8(e.what()));
    return;
  }
  // The bare "1=1" narrows nothing, so filtering stays off for it.
  FData->SetFiltered(filter != QStringLiteral("1=1"));
}

void TLadderWorkerDeducTForm::ShowLadderReport() {
  frprvw1->setVisible(true);
  const QString name = cbReportFile->currentText();
  // This return comes before the preview is detached, so a report already on show stays there.
  if (name.isEmpty()) return;
  // The preview lets go first because FReport is about to be rebuilt from another file. The
  // bindings of the former template are dropped before the load for the same reason.
  frprvw1->SetReport(nullptr);
  FReport->UnbindDataSets();
  FReport->LoadFromFile(WexoAppFile(LadderTemplateFolder + u'/' + name));
  FReport->BindDataSet(QStringLiteral("frDBDataSet1"), FData.get());
  // The period line is optional: a template without this memo prints unchanged. With it the first
  // line reads like "2024-03-01 00:00:00~2024-03-31 23:59:59".
  if (FReport->HasMemo(QStringLiteral("memoTime"))) {
    QString start, end;
    Period(start, end);
    FReport->SetMemoFirstLine(QStringLiteral("memoTime"), start + u'~' + end);
  }
  frprvw1->SetReport(FReport.get());
  frprvw1->PrepareAndShow();
  QDir::setCurrent(WexoAppPath());
}

void TLadderWorkerDeducTForm::bbtnSearchClick() {
  LoadLadderReport();
  ShowLadderReport();
}

void TLadderWorkerDeducTForm::bbtnDesignClick() {
  const QString name = cbReportFile->currentText();
  if (name.isEmpty()) return;
  // The file is loaded afresh and bound to the current rows for the designer. ShowLadderReport
  // also reads the file each time, so a saved design appears at the next print.
  FReport->LoadFromFile(WexoAppFile(LadderTemplateFolder + u'/' + name));
  FReport->BindDataSet(QStringLiteral("frDBDataSet1"), FData.get());
  TReportDesignerForm::Design(*FReport, this);
  QDir::setCurrent(WexoAppPath());
}
