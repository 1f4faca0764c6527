/*
 * Reading and showing are two separate steps that meet in one dataset: the load fills FData from
 * the period and shops on the bar, and FPane renders that same dataset through the chosen
 * template. The search button runs both in that order, while the print button goes straight to the
 * pane without a new read. Button handlers pass the template name and the bar's texts to the pane
 * at each use, so nothing of the choice is kept in the form.
 */
#include "reports/taking_detail_report_form.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/business_report_rule_client.h"
#include "reportengine/report_preview_form.h"
#include "reports/report_bars.h"
#include "reports/report_period.h"

namespace {
const QString TakingTemplateFolder = QStringLiteral("Report/营业分类");
}

// FPane is given a raw pointer to FData, so FData has to stay declared before FPane: members are
// built in declaration order and destroyed in reverse, which lets the dataset outlive the pane.
TTakingDetailReporTForm::TTakingDetailReporTForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FData(std::make_unique<TClientDataSet>(QStringLiteral("cdsTakingDetail"))),
      FPane(std::make_unique<TTemplateReportPane>(this, TakingTemplateFolder, FData.get(),
                                                  QStringLiteral("cdsTakingDetail"))) {
  setObjectName(QStringLiteral("TakingDetailReporTForm"));
  setWindowTitle(QStringLiteral("营业分类统计报表"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto* buttons = new QHBoxLayout;
  root->addLayout(bar);
  root->addLayout(buttons);
  cxccbShop = new TCheckComboBox(this);
  report_bars::LayPeriod(this, bar, cxccbShop, QStringLiteral("yyyy-MM-dd HH:mm:ss"), dbdtehStart, dbdtehEnd, &cbYestDateTime);
  cbReportFile = new QComboBox(this);
  cbReportFile->setMinimumWidth(160);
  bar->addStretch();
  report_bars::LayTemplateCommands(this, buttons, cbReportFile, bbtnSearch, bbtnPrint, bbtnDesign);
  bbtnReportTemp = new QPushButton(QStringLiteral("生成模板"), this);
  bbtnReportAssistant = new QPushButton(QStringLiteral("报表助手"), this);
  bbtnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  for (QPushButton* b : {bbtnReportTemp, bbtnReportAssistant, bbtnReturn}) buttons->addWidget(b);
  frxPreview1 = FPane->frxPreview1;
  frPreview1 = FPane->frPreview1;
  root->addWidget(frxPreview1, 1);
  root->addWidget(frPreview1, 1);
  connect(bbtnSearch, &QPushButton::clicked, this, &TTakingDetailReporTForm::bbtnSearchClick);
  connect(bbtnPrint, &QPushButton::clicked, this, &TTakingDetailReporTForm::bbtnPrintClick);
  connect(bbtnDesign, &QPushButton::clicked, this, &TTakingDetailReporTForm::bbtnDesignClick);
  connect(bbtnReportTemp, &QPushButton::clicked, this, &TTakingDetailReporTForm::bbtnReportTempClick);
  connect(bbtnReportAssistant, &QPushButton::clicked, this, &TTakingDetailReporTForm::bbtnReportAssistantClick);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);

  // The bar is set up before the first load because the load takes its dates and shops from these
  // controls.
  report_period::SetUpBar(this, dbdtehStart, dbdtehEnd, cbYestDateTime, cxccbShop,
                          [this] { LoadTakingCategoryReport(); });
  LoadTakingCategoryReport();
  FPane->ListTemplates(cbReportFile);
  UpdateCaption();
}

// Defaulted here, not in the header, because the header only forward-declares TClientDataSet and
// unique_ptr needs the full type to delete it.
TTakingDetailReporTForm::~TTakingDetailReporTForm() = default;

void TTakingDetailReporTForm::LoadTakingCategoryReport() {
  FData->DisableControls();
  // The columns can differ from one read to the next, so no sort field is carried over to the new
  // data.
  FData->SetIndexFieldNames(QString());
  FData->Close();
  try {
    TBusinessReportRuleClient rule;
    const bool chain = SystemParameter.Chain;
    // Without chain mode this is false. In chain mode one checked shop gives false, while three,
    // or none at all, give true.
    LastIsTotal = chain && CheckedItemCount(cxccbShop) != 1;
    FData->SetData(rule.GetConsumeAnalyse(TDateTime::fromQDateTime(dbdtehStart->dateTime()),
                                          TDateTime::fromQDateTime(dbdtehEnd->dateTime()), BusinessStartTime(),
                                          BusinessEndTime(), TAppInfo::GetShopID(cxccbShop), QString(), chain,
                                          LastIsTotal));
    // Widths are set after every read, since the fields exist only once the data has arrived.
    for (int i = 0; i < FData->FieldCount(); ++i) FData->Fields(i)->DisplayWidth = 10;
  } catch (const std::exception& e) {
    // Balances DisableControls on the failure path too, and does so before the message is shown.
    FData->EnableControls();
    AppError(QString::fromUtf8(e.what()));
    return;
  }
  FData->EnableControls();
}

TTemplateReportPane::TTexts TTakingDetailReporTForm::TemplateTexts() const {
  const QString start = dbdtehStart->text(), end = dbdtehEnd->text();
  // The values are positional and must follow the field order of TTexts; the period goes in twice,
  // as start, end, start, end.
  return {cxccbShop->CheckedText(), start, end, start, end};
}

void TTakingDetailReporTForm::ShowReport() { FPane->Show(cbReportFile->currentText(), TemplateTexts()); }

void TTakingDetailReporTForm::bbtnSearchClick() {
  LoadTakingCategoryReport();
  ShowReport();
}

void TTakingDetailReporTForm::bbtnPrintClick() { FPane->Print(); }

void TTakingDetailReporTForm::bbtnDesignClick() { FPane->Design(cbReportFile->currentText(), TemplateTexts()); }

void TTakingDetailReporTForm::bbtnReportTempClick() {
  // With the dataset closed, as after a failed server call, there are no columns to build a
  // template from, so the click does nothing.
  if (FData->Active()) FPane->MakeDefaultTemplate();
}

void TTakingDetailReporTForm::bbtnReportAssistantClick() { FPane->ShowAssistant(); }
