#include "reports/taking_detail_report_form.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/business_report_rule_client.h"
#include "reportengine/auto_create_report_fields_temp.h"
#include "reportengine/report.h"
#include "reportengine/report_assistant_form.h"
#include "reportengine/report_designer_form.h"
#include "reportengine/report_preview_form.h"
#include "reports/report_period.h"

namespace {
const QString TakingTemplateFolder = QStringLiteral("Report/营业分类");
}

TTakingDetailReporTForm::TTakingDetailReporTForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FData(std::make_unique<TClientDataSet>(QStringLiteral("cdsTakingDetail"))),
      FReport(std::make_unique<TReport>()) {
  setObjectName(QStringLiteral("TakingDetailReporTForm"));
  setWindowTitle(QStringLiteral("营业分类统计报表"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto* buttons = new QHBoxLayout;
  root->addLayout(bar);
  root->addLayout(buttons);
  cxccbShop = new TCheckComboBox(this);
  dbdtehStart = new QDateTimeEdit(this);
  dbdtehEnd = new QDateTimeEdit(this);
  for (QDateTimeEdit* e : {dbdtehStart, dbdtehEnd}) e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  cbYestDateTime = new QComboBox(this);
  cbReportFile = new QComboBox(this);
  cbReportFile->setMinimumWidth(160);
  bar->addWidget(new QLabel(QStringLiteral("店号"), this));
  bar->addWidget(cxccbShop);
  bar->addWidget(new QLabel(QStringLiteral("时间"), this));
  bar->addWidget(dbdtehStart);
  bar->addWidget(new QLabel(QStringLiteral("-->"), this));
  bar->addWidget(dbdtehEnd);
  bar->addWidget(cbYestDateTime);
  bar->addStretch();
  buttons->addWidget(new QLabel(QStringLiteral("报表模板"), this));
  buttons->addWidget(cbReportFile);
  buttons->addStretch();
  bbtnSearch = new QPushButton(QStringLiteral("查询(&F)"), this);
  bbtnPrint = new QPushButton(QStringLiteral("打印报表"), this);
  bbtnDesign = new QPushButton(QStringLiteral("设计报表"), this);
  bbtnReportTemp = new QPushButton(QStringLiteral("生成模板"), this);
  bbtnReportAssistant = new QPushButton(QStringLiteral("报表助手"), this);
  bbtnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  for (QPushButton* b : {bbtnSearch, bbtnPrint, bbtnDesign, bbtnReportTemp, bbtnReportAssistant, bbtnReturn})
    buttons->addWidget(b);
  frxPreview1 = new TReportPreview(this);
  frPreview1 = new TReportPreview(this);
  frPreview1->hide();
  root->addWidget(frxPreview1, 1);
  root->addWidget(frPreview1, 1);
  connect(bbtnSearch, &QPushButton::clicked, this, &TTakingDetailReporTForm::bbtnSearchClick);
  connect(bbtnPrint, &QPushButton::clicked, this, &TTakingDetailReporTForm::bbtnPrintClick);
  connect(bbtnDesign, &QPushButton::clicked, this, &TTakingDetailReporTForm::bbtnDesignClick);
  connect(bbtnReportTemp, &QPushButton::clicked, this, &TTakingDetailReporTForm::bbtnReportTempClick);
  connect(bbtnReportAssistant, &QPushButton::clicked, this, &TTakingDetailReporTForm::bbtnReportAssistantClick);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);

  report_period::SetUpBar(this, dbdtehStart, dbdtehEnd, cbYestDateTime, cxccbShop,
                          [this] { LoadTakingCategoryReport(); });
  LoadTakingCategoryReport();
  ListTakingTemplates();
  UpdateCaption();
}

TTakingDetailReporTForm::~TTakingDetailReporTForm() {
  frxPreview1->SetReport(nullptr);
  frPreview1->SetReport(nullptr);
  if (TReportAssistantForm* a = TReportAssistantForm::Existing()) a->close();
}

bool TTakingDetailReporTForm::IsNewerTemplate(const QString& aName) {
  return aName.toLower().endsWith(QStringLiteral("fr3"));
}

void TTakingDetailReporTForm::ListTakingTemplates() {
  QStringList files = QDir(WexoAppFile(TakingTemplateFolder)).entryList({QStringLiteral("*.fr*")}, QDir::Files);
  files.removeIf([](const QString& f) { return f.startsWith(u'.'); });
  files.sort();
  cbReportFile->clear();
  cbReportFile->addItems(files);
  cbReportFile->setCurrentIndex(files.isEmpty() ? -1 : 0);
}

void TTakingDetailReporTForm::LoadTakingCategoryReport() {
  FData->DisableControls();
  FData->SetIndexFieldNames(QString());
  FData->Close();
  try {
    TBusinessReportRuleClient rule;
    const bool chain = SystemParameter.Chain;
    LastIsTotal = chain && CheckedItemCount(cxccbShop) != 1;
    FData->SetData(rule.GetConsumeAnalyse(TDateTime::fromQDateTime(dbdtehStart->dateTime()),
                                          TDateTime::fromQDateTime(dbdtehEnd->dateTime()), BusinessStartTime(),
                                          BusinessEndTime(), TAppInfo::GetShopID(cxccbShop), QString(), chain,
                                          LastIsTotal));
    for (int i = 0; i < FData->FieldCount(); ++i) FData->Fields(i)->DisplayWidth = 10;
  } catch (const std::exception& e) {
    FData->EnableControls();
    AppError(QString::fromUtf8(e.what()));
    return;
  }
  FData->EnableControls();
}

bool TTakingDetailReporTForm::LoadTemplate() {
  const QString name = cbReportFile->currentText();
  if (name.isEmpty()) return false;
  frxPreview1->SetReport(nullptr);
  frPreview1->SetReport(nullptr);
  FReport->UnbindDataSets();
  FReport->ClearVariables();
  FReport->LoadFromFile(WexoAppFile(TakingTemplateFolder + u'/' + name));
  if (IsNewerTemplate(name)) {
    FReport->BindDataSet(QStringLiteral("frxDBDataset"), FData.get());
    FReport->SetVariable(QStringLiteral("ShopID"), Variant(QStringLiteral("店号:") + cxccbShop->CheckedText()));
    FReport->SetVariable(QStringLiteral("DateTime"),
                         Variant(QStringLiteral("日期:") + dbdtehStart->text() + QStringLiteral("->") + dbdtehEnd->text()));
  } else {
    FReport->BindDataSet(QStringLiteral("frDBDataSet1"), FData.get());
    // A missing object is skipped.
    FReport->SetMemoFirstLine(QStringLiteral("StartDate"), dbdtehStart->text());
    FReport->SetMemoFirstLine(QStringLiteral("EndDate"), dbdtehEnd->text());
  }
  QDir::setCurrent(WexoAppPath());
  return true;
}

void TTakingDetailReporTForm::ShowReport() {
  if (!LoadTemplate()) return;
  const bool newer = IsNewerTemplate(cbReportFile->currentText());
  frxPreview1->setVisible(newer);
  frPreview1->setVisible(!newer);
  TReportPreview* preview = newer ? frxPreview1 : frPreview1;
  preview->SetReport(FReport.get());
  preview->PrepareAndShow();
}

void TTakingDetailReporTForm::bbtnSearchClick() {
  LoadTakingCategoryReport();
  ShowReport();
}

void TTakingDetailReporTForm::bbtnPrintClick() {
  TReportPreview* preview = frPreview1->isVisible() ? frPreview1 : frxPreview1;
  if (preview->Report()) preview->PrintReport();
}

void TTakingDetailReporTForm::bbtnDesignClick() {
  if (!LoadTemplate()) return;
  TReportDesignerForm::Design(*FReport, this);
  QDir::setCurrent(WexoAppPath());
}

void TTakingDetailReporTForm::bbtnReportTempClick() {
  if (!FData->Active()) return;
  TAutoCreateReportFieldsTemp temp(this);
  temp.IsHaveShopIDField = true;
  temp.CdsName = QStringLiteral("frxDBDataset");
  temp.SetClientDataSet(FData.get());
}

void TTakingDetailReporTForm::bbtnReportAssistantClick() {
  const bool created = TReportAssistantForm::Existing() == nullptr;
  TReportAssistantForm* a = TReportAssistantForm::Instance(this);
  if (created) a->AddCds(FData.get(), QStringLiteral("cdsTakingDetail"));
  a->show();
}
