// TTakingDetailReporTForm "营业分类统计报表": the takings of a period by
// business category, read into one dataset whose columns the server
// decides and shown through a template of "Report/营业分类" in a preview
// inside the window; read in the foreground at creation, on "查询(&F)"
// and on each quick period, shown on "查询(&F)" only.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"
#include "reports/template_report_pane.h"

class QComboBox;
class QDateTimeEdit;
class QPushButton;
class TCheckComboBox;
class TClientDataSet;
class TReport;
class TReportPreview;

class TTakingDetailReporTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TTakingDetailReporTForm(QWidget* aOwner = nullptr);
  ~TTakingDetailReporTForm() override;

  void LoadTakingCategoryReport();
  // "查询(&F)": reads, then shows the chosen template.
  void bbtnSearchClick();
  void ShowReport();
  void bbtnPrintClick();
  void bbtnDesignClick();
  // "生成模板": a default template for the dataset, in the designer.
  void bbtnReportTempClick();
  void bbtnReportAssistantClick();

  TClientDataSet* cdsTakingDetail() const { return FData.get(); }
  TReport* Report() const { return FPane->Report(); }
  // Whether the last read asked for the total of the shops.
  bool LastIsTotal = false;
  TCheckComboBox* cxccbShop = nullptr;
  QDateTimeEdit* dbdtehStart = nullptr;
  QDateTimeEdit* dbdtehEnd = nullptr;
  QComboBox* cbYestDateTime = nullptr;
  QComboBox* cbReportFile = nullptr;
  QPushButton* bbtnSearch = nullptr;
  QPushButton* bbtnPrint = nullptr;
  QPushButton* bbtnDesign = nullptr;
  QPushButton* bbtnReportTemp = nullptr;
  QPushButton* bbtnReportAssistant = nullptr;
  QPushButton* bbtnReturn = nullptr;
  TReportPreview* frxPreview1 = nullptr;
  TReportPreview* frPreview1 = nullptr;

 private:
  TTemplateReportPane::TTexts TemplateTexts() const;

  std::unique_ptr<TClientDataSet> FData;
  std::unique_ptr<TTemplateReportPane> FPane;
};
