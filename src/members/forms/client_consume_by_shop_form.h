// "各店会员消费分析" TClientConsumeByShopForm: the detail of the members'
// recharges and consumption across the shops, printed through the
// templates of "Report/分店对帐", and the settlement between the shops
// printed with "分店结算.frf"; the figures are members/cross_shop.h's.
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "members/cross_shop.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TReport;

class TClientConsumeByShopForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClientConsumeByShopForm(QWidget* aOwner = nullptr);
  ~TClientConsumeByShopForm() override;
  // "查询(&F)".
  void Search();
  // The chosen template loaded over its data (the settlement computed for
  // "分店结算.frf"), not shown; false without a template.
  bool PrepareReport();
  // "打印报表(&P)": prepares and shows the report.
  void PrintReport();
  void DesignReport();
  TClientDataSet& Detail() { return *cdsClientConsume; }
  TClientDataSet& Settlement() { return *cdsSupplementConsume; }
  TReport& Report() { return *FReport; }
  QString FooterText() const;
  // What "打印表格" prints: the grid's visible columns under the caption.
  QString GridPrintHtml() const;

  bool IsMoneySaveCard = false;
  TCheckComboBox* cxccbShop;
  QDateTimeEdit *dtpStart, *dtpEnd;
  QComboBox* cbReportFile;
  QPushButton *bbtnSearch, *bbtnPrint, *bbtnDesign, *bbtnPrintGrid, *bbtnReturn;
  QTableView* grdClientConsume;
  QLabel* lblFooter;

 private:
  void ListTemplates();
  void ShowDetail();
  std::unique_ptr<CrossShop::TDetailSources> FSources;
  std::unique_ptr<TClientDataSet> cdsShop, cdsClientConsume, cdsSupplementConsume, cdsRecharges, cdsConsumes;
  std::unique_ptr<TDataSetModel> FModel;
  std::unique_ptr<TReport> FReport;
};
