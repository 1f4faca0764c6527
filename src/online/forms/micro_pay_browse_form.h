// TMicroPayBrowseForm "移动支付浏览": the mobile payment journal of a period
// and shops; the carriers' states and payers, refunds through the row's
// carrier, and the reconciliation with a statement workbook.
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QDateTimeEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TcxGridMenuPool;
class TDataSetModel;
class TMicroPayVerifyForm;

class TMicroPayBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TMicroPayBrowseForm(QWidget* aOwner = nullptr);
  ~TMicroPayBrowseForm() override;

  void LoadData();
  void btn1Click();       // the carriers' states and payers
  void btnRefundClick();  // the current row
  void btnHeduiShuJuClick();
  // The reconciliation over a chosen workbook: the report written beside
  // the program, aVerify filled; false (with a box) when there is nothing
  // to show.
  bool Reconcile(const QString& aFileName, TMicroPayVerifyForm& aVerify);
  // The report's path of the last reconciliation.
  QString ReportFileName() const { return FReportFileName; }
  void SaveData();

  std::unique_ptr<TClientDataSet> cdsMicroPay;
  QDateTimeEdit *dtpStartDate, *dtpEndDate;
  TCheckComboBox* cbbShop;
  QPushButton *btnRefresh, *btn1, *btnRefund, *btnHeduiShuJu, *btnReturn;
  QProgressBar* pbReadxls;
  QTableView* cxgrdMicroPay;
  QLabel* lblFooter;

 private:
  void ShowFooter();
  TDataSetModel* FModel;
  TcxGridMenuPool* FPool;
  QString FReportFileName;
};
