#include "reports/worker_price_report_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/json_db.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/business_report_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "reportengine/report_preview_form.h"
#include "reports/engines/worker_report_rule.h"
#include "reports/report_bars.h"
#include "reports/report_period.h"

namespace {
const QString PriceTemplateFolder = QStringLiteral("Report/单价分类");
const QString PriceFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}  // namespace

TWorkerPriceReportilForm::TWorkerPriceReportilForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FData(std::make_unique<TClientDataSet>(QStringLiteral("cdsMain"))),
      FPane(std::make_unique<TTemplateReportPane>(this, PriceTemplateFolder, FData.get(), QStringLiteral("cdsMain"))) {
  setObjectName(QStringLiteral("WorkerPriceReportilForm"));
  setWindowTitle(QStringLiteral("技师单价分类统计报表"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto* filters = new QHBoxLayout;
  auto* buttons = new QHBoxLayout;
  root->addLayout(bar);
  root->addLayout(filters);
  root->addLayout(buttons);
  cxccbShop = new TCheckComboBox(this);
  report_bars::LayPeriod(this, bar, cxccbShop, PriceFormat, dbdtehStart, dbdtehEnd, &cbYestDateTime);
  bar->addStretch();
  report_bars::LayWorkerFilters(this, filters, rbAllWorkers, rbShopWorkers, edtWorkerID, cbIsNotShowDimission);
  cbbHeadShip = report_bars::LayJobTitleFilter(this, filters);
  cbReportFile = new QComboBox(this);
  cbReportFile->setMinimumWidth(140);
  report_bars::LayTemplateCommands(this, buttons, cbReportFile, bbtnSearch, bbtnPrint, bbtnDesign);
  bbtnReportTemp = new QPushButton(QStringLiteral("生成模板"), this);
  bbtnReportAssistant = new QPushButton(QStringLiteral("报表助手"), this);
  btnFieldEdit = new QPushButton(QStringLiteral("日结字段编辑"), this);
  bbtnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  for (QPushButton* b : {bbtnReportTemp, bbtnReportAssistant, btnFieldEdit, bbtnReturn}) buttons->addWidget(b);
  frxPreview1 = FPane->frxPreview1;
  frPreview1 = FPane->frPreview1;
  root->addWidget(frxPreview1, 1);
  root->addWidget(frPreview1, 1);
  connect(bbtnSearch, &QPushButton::clicked, this, &TWorkerPriceReportilForm::StartPriceReportQuery);
  connect(bbtnPrint, &QPushButton::clicked, this, &TWorkerPriceReportilForm::bbtnPrintClick);
  connect(bbtnDesign, &QPushButton::clicked, this, &TWorkerPriceReportilForm::bbtnDesignClick);
  connect(bbtnReportTemp, &QPushButton::clicked, this, &TWorkerPriceReportilForm::bbtnReportTempClick);
  connect(bbtnReportAssistant, &QPushButton::clicked, this, &TWorkerPriceReportilForm::bbtnReportAssistantClick);
  connect(btnFieldEdit, &QPushButton::clicked, this, &TWorkerPriceReportilForm::btnFieldEditClick);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  connect(cbbHeadShip, &TCheckComboBox::CheckedChanged, this, &TWorkerPriceReportilForm::ApplyHeadShipFilter);

  FPane->ListTemplates(cbReportFile);
  report_period::SetUpBar(this, dbdtehStart, dbdtehEnd, cbYestDateTime, cxccbShop,
                          [this] { StartPriceReportQuery(); });
  LoadPriceReportLists();
  BuildPriceReportColumns(FData.get(), FPrices, ClockNamedText.isEmpty() ? QStringLiteral("点钟") : ClockNamedText,
                          ClockRankText.isEmpty() ? QStringLiteral("排钟") : ClockRankText);
  UpdateCaption();
  StartPriceReportQuery();
}

TWorkerPriceReportilForm::~TWorkerPriceReportilForm() { StopBaseTask(); }

TReport* TWorkerPriceReportilForm::Report() const { return FPane->Report(); }

void TWorkerPriceReportilForm::BuildPriceReportColumns(TClientDataSet* aData, const QStringList& aPrices,
                                                       const QString& aNamed, const QString& aRank) {
  aData->Close();
  aData->FieldDefs().Clear();
  for (const auto& [name, size] : {std::pair{"工作店", 20}, {"档案号", 10}, {"工号", 10}, {"姓名", 10}, {"性别", 10},
                                   {"职务", 20}, {"所属店", 20}})
    aData->FieldDefs().Add(QString::fromUtf8(name), ftWideString, size);
  for (const char* name : {"工龄", "基本工资", "售卡|次数", "售卡|业绩", "售卡|提成"})
    aData->FieldDefs().Add(QString::fromUtf8(name), ftCurrency);
  for (const QString& p : aPrices)
    for (const QString& suffix :
         {QStringLiteral("|次数"), QStringLiteral("|推荐数量"), u'|' + aNamed + QStringLiteral("|次数"),
          u'|' + aRank + QStringLiteral("|次数"), u'|' + aNamed + QStringLiteral("&加钟|次数"),
          u'|' + aRank + QStringLiteral("&加钟|次数"), QStringLiteral("|加班|次数")})
      aData->FieldDefs().Add(p + suffix, ftCurrency);
  aData->FieldDefs().Add(QStringLiteral("排序工号"), ftWideString, 10);
  aData->CreateDataSet();
  for (int i = 0; i < aData->FieldCount(); ++i)
    if (aData->Fields(i)->DataType() == ftCurrency) aData->Fields(i)->DisplayFormat = QStringLiteral("0.00");
}

QString TWorkerPriceReportilForm::HeadShipFilter(const QStringList& aTitles) {
  QString filter = QStringLiteral("1=1");
  if (aTitles.isEmpty()) return filter;
  QStringList quoted;
  for (const QString& t : aTitles) quoted << QuotedId(t);
  return u'(' + filter + QStringLiteral(") and 职务 in ( ") + quoted.join(u',') + QStringLiteral(" )");
}

void TWorkerPriceReportilForm::LoadPriceReportLists() {
  FPrices.clear();
  try {
    TClientDataSet prices(QStringLiteral("cdsGoodsPrice"));
    prices.SetData(TGoodsRuleClient().GetGoodsPrice());
    for (prices.First(); !prices.Eof(); prices.Next()) FPrices << prices.FieldByName(QStringLiteral("F_PRICE"))->AsString();
    report_bars::FillJobTitles(cbbHeadShip);
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TWorkerPriceReportilForm.LoadPriceReportLists ") + QString::fromUtf8(e.what()));
  }
}

void TWorkerPriceReportilForm::Period(QString& aStart, QString& aEnd) const {
  report_period::PeriodTexts(dbdtehStart, dbdtehEnd, aStart, aEnd);
}

void TWorkerPriceReportilForm::StartPriceReportQuery() {
  QString start, end;
  Period(start, end);
  const QString shops = TAppInfo::GetShopID(cxccbShop), worker = edtWorkerID->text();
  const bool workerShop = rbShopWorkers->isChecked(), notShowLeft = !cbIsNotShowDimission->isChecked();
  const QString bs = BusinessStartTime(), be = BusinessEndTime();
  const bool chain = SystemParameter.Chain, attendance = ShopParameter.AttendanceMode;
  // A running read is stopped first, so an older answer cannot replace a newer one.
  StopBaseTask();
  bbtnSearch->setEnabled(false);
  DataLoadShow();
  RunBaseTask(QStringLiteral("LoadDataSource"), [=](TTaskContext& t) {
    t.Comm(998, QStringLiteral("START"));
    try {
      TBusinessReportRuleClient rule;
      const QString rows = rule.GetWorkerPriceReport(start, end, bs, be, shops, worker, workerShop, chain, attendance,
                                                     QString(), false, false, notShowLeft);
      if (!t.Terminated()) t.Comm(110, rows);
    } catch (const std::exception& e) {
      t.Comm(999, QString::fromUtf8(e.what()));
    }
    t.Comm(997, QStringLiteral("FINISH"));
  });
}

void TWorkerPriceReportilForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  // Messages of a stopped read are dropped.
  if (aTask != BaseTask()) return;
  switch (aMsgID) {
    case 110:
      ApplyResult(aData.toString());
      break;
    case 999:
      TWexoLogger::Error(QStringLiteral("TWorkerPriceReportilForm.LoadDataSource ") + aData.toString());
      break;
    case 997:
      bbtnSearch->setEnabled(true);
      DataLoadHide();
      break;
    default:
      break;
  }
}

void TWorkerPriceReportilForm::ApplyResult(const QString& aJson) {
  TClientDataSet* d = FData.get();
  d->DisableControls();
  try {
    d->SetFiltered(false);
    d->SetIndexFieldNames(QString());
    d->SetIndexName(QString());
    for (const TIndexDef& i : std::vector<TIndexDef>(d->IndexDefs())) d->DeleteIndex(i.Name);
    d->EmptyDataSet();
    d->MergeChangeLog();
    TJSONDB::ZeroDataToCds(aJson, d);
    d->AddIndex(QStringLiteral("INDEX"), QStringLiteral("排序工号"));
    d->SetIndexName(QStringLiteral("INDEX"));
    for (int i = 0; i < d->FieldCount(); ++i) d->Fields(i)->DisplayWidth = 10;
    for (const char* key : {"男", "女", "随意"})
      if (d->Locate(QStringLiteral("工号"), Variant(QString::fromUtf8(key)))) d->Delete();
    // Before the filter, so that no hidden row keeps its salary.
    if (!HasPopedom(254)) {
      for (d->First(); !d->Eof(); d->Next()) {
        d->Edit();
        d->FieldByName(QStringLiteral("基本工资"))->SetAsString(QStringLiteral("0"));
        d->Post();
      }
    }
    ApplyHeadShipFilter();
    d->First();
  } catch (const std::exception& e) {
    d->EnableControls();
    TWexoLogger::Error(QStringLiteral("TWorkerPriceReportilForm.LoadDataSource ") + QString::fromUtf8(e.what()));
    return;
  }
  d->EnableControls();
  ShowReport();
}

void TWorkerPriceReportilForm::ApplyHeadShipFilter() {
  QStringList titles;
  for (int i = 0; i < cbbHeadShip->ItemCount(); ++i)
    if (cbbHeadShip->Checked(i)) titles << cbbHeadShip->Description(i);
  FData->SetFiltered(false);
  FData->SetFilter(HeadShipFilter(titles));
  FData->SetFiltered(true);
}

TTemplateReportPane::TTexts TWorkerPriceReportilForm::TemplateTexts() const {
  TTemplateReportPane::TTexts t;
  t.shop = cxccbShop->CheckedText();
  Period(t.start, t.end);
  t.editStart = dbdtehStart->text();
  t.editEnd = dbdtehEnd->text();
  return t;
}

void TWorkerPriceReportilForm::ShowReport() { FPane->Show(cbReportFile->currentText(), TemplateTexts()); }

void TWorkerPriceReportilForm::bbtnPrintClick() { FPane->Print(); }

void TWorkerPriceReportilForm::bbtnDesignClick() { FPane->Design(cbReportFile->currentText(), TemplateTexts()); }

void TWorkerPriceReportilForm::bbtnReportTempClick() { FPane->MakeDefaultTemplate(); }

void TWorkerPriceReportilForm::bbtnReportAssistantClick() { FPane->ShowAssistant(); }
void TWorkerPriceReportilForm::btnFieldEditClick() {
  if (const auto* editor = ServiceOrNotice<TReportDayFieldsEditor>())
    editor->Edit(FData.get(), QStringLiteral("技师单价分类_所有技师在当前店"), this);
}
