/*
 * Keeps one TReport that two previews take turns showing. Load detaches it from both, drops what
 * the last template left and fills it the way the file's extension demands; Show then hands it to
 * the matching preview, while Design opens the designer and leaves the previews detached. The
 * dataset and the owner are borrowed and must outlive the pane's use of them; the report is its
 * own.
 */
#include "reports/template_report_pane.h"

#include <QComboBox>
#include <QDir>

#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "reportengine/auto_create_report_fields_temp.h"
#include "reportengine/report.h"
#include "reportengine/report_assistant_form.h"
#include "reportengine/report_designer_form.h"
#include "reportengine/report_preview_form.h"

TTemplateReportPane::TTemplateReportPane(QWidget* aOwner, const QString& aFolder, TClientDataSet* aData,
                                         const QString& aDataName)
    : FOwner(aOwner), FFolder(aFolder), FData(aData), FDataName(aDataName), FReport(std::make_unique<TReport>()) {
  frxPreview1 = new TReportPreview(aOwner);
  frPreview1 = new TReportPreview(aOwner);
  frPreview1->hide();
}

// The previews belong to aOwner and must still exist here. They let go of the report before
// FReport frees it.
TTemplateReportPane::~TTemplateReportPane() {
  frxPreview1->SetReport(nullptr);
  frPreview1->SetReport(nullptr);
  if (TReportAssistantForm* a = TReportAssistantForm::Existing()) a->close();
}

// "Sales.FR3" is newer, "Sales.frf" is not; the dot itself is not checked.
bool TTemplateReportPane::IsNewerTemplate(const QString& aName) { return aName.right(3).toLower() == QStringLiteral("fr3"); }

void TTemplateReportPane::ListTemplates(QComboBox* aBox) const {
  QStringList files = QDir(WexoAppFile(FFolder)).entryList({QStringLiteral("*.fr*")}, QDir::Files);
  // A name such as ".x.fr3" fits the pattern but is not offered.
  files.removeIf([](const QString& f) { return f.startsWith(u'.'); });
  // The order is case-sensitive: "B.fr3" comes before "a.fr3".
  files.sort();
  aBox->clear();
  aBox->addItems(files);
  aBox->setCurrentIndex(files.isEmpty() ? -1 : 0);
}

bool TTemplateReportPane::Load(const QString& aName, const TTexts& aTexts) {
  if (aName.isEmpty()) return false;
  // No preview may show the report while its contents are being replaced.
  frxPreview1->SetReport(nullptr);
  frPreview1->SetReport(nullptr);
  // Bindings and variables of the previous template would otherwise carry over into this one.
  FReport->UnbindDataSets();
  FReport->ClearVariables();
  FReport->LoadFromFile(WexoAppFile(FFolder + u'/' + aName));
  if (IsNewerTemplate(aName)) {
    FReport->BindDataSet(QStringLiteral("frxDBDataset"), FData);
    FReport->SetVariable(QStringLiteral("ShopID"), Variant(QStringLiteral("店号:") + aTexts.shop));
    FReport->SetVariable(QStringLiteral("DateTime"), Variant(QStringLiteral("日期:") + aTexts.start + QStringLiteral("->") + aTexts.end));
  } else {
    FReport->BindDataSet(QStringLiteral("frDBDataSet1"), FData);
    // A missing object is skipped.
    FReport->SetMemoFirstLine(QStringLiteral("StartDate"), aTexts.editStart);
    FReport->SetMemoFirstLine(QStringLiteral("EndDate"), aTexts.editEnd);
  }
  // Relative paths elsewhere count on the program folder as the working directory.
  QDir::setCurrent(WexoAppPath());
  return true;
}

void TTemplateReportPane::Show(const QString& aName, const TTexts& aTexts) {
  if (!Load(aName, aTexts)) return;
  const bool newer = IsNewerTemplate(aName);
  frxPreview1->setVisible(newer);
  frPreview1->setVisible(!newer);
  TReportPreview* preview = newer ? frxPreview1 : frPreview1;
  preview->SetReport(FReport.get());
  preview->PrepareAndShow();
}

void TTemplateReportPane::Print() {
  TReportPreview* preview = frPreview1->isVisible() ? frPreview1 : frxPreview1;
  // After Design neither preview holds a report, so nothing is printed.
  if (preview->Report()) preview->PrintReport();
}

void TTemplateReportPane::Design(const QString& aName, const TTexts& aTexts) {
  if (!Load(aName, aTexts)) return;
  TReportDesignerForm::Design(*FReport, FOwner);
  QDir::setCurrent(WexoAppPath());
}

void TTemplateReportPane::MakeDefaultTemplate() {
  TAutoCreateReportFieldsTemp temp(FOwner);
  temp.IsHaveShopIDField = true;
  // This is the name Load binds for ".fr3" files, so a generated template finds its data when it
  // is opened later.
  temp.CdsName = QStringLiteral("frxDBDataset");
  temp.SetClientDataSet(FData);
}

void TTemplateReportPane::ShowAssistant() { TReportAssistantForm::ShowFor(FOwner, FData, FDataName); }
