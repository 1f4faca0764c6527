// TLadderWorkerDeducTForm "阶梯报表": the technicians' commission report of
// a period, completed with the seniority and the shop's ladder script run
// on each row, printed through a template of "Report/阶梯提成" in a preview
// inside the window; read in the foreground.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TCheckComboBox;
class TClientDataSet;
class TReport;
class TReportPreview;

enum class TLadderWorkerSaleReportType { WorkerSale, WorkerCash, ServiceType };

class TLadderWorkerDeducTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TLadderWorkerDeducTForm(QWidget* aOwner = nullptr);
  ~TLadderWorkerDeducTForm() override;

  // Stores the kind, puts its template name in the box and shows the report.
  void SetLadderWorkerSaleReportType(TLadderWorkerSaleReportType aType);
  TLadderWorkerSaleReportType LadderWorkerSaleReportType() const { return FType; }
  static QString TemplateOf(TLadderWorkerSaleReportType aType);
  // The filter over "总提成" and the job titles of the check-combo's text
  // (";"-separated), each quoted with its own quotes doubled.
  static QString LadderFilter(bool aShowZero, const QString& aHeadShips);

  void LoadLadderReport();
  void ApplyLadderFilter();
  void ShowLadderReport();
  void bbtnSearchClick();
  void bbtnDesignClick();
  void Period(QString& aStart, QString& aEnd) const;

  TClientDataSet* cdsMain() const { return FData.get(); }
  TReport* Report() const { return FReport.get(); }
  QComboBox* cbbShopId = nullptr;
  QDateTimeEdit* dbdtehStart = nullptr;
  QDateTimeEdit* dbdtehEnd = nullptr;
  QComboBox* cbYestDateTime = nullptr;
  QLineEdit* edtWorkerID = nullptr;
  QRadioButton* rbAllWorkers = nullptr;
  QRadioButton* rbShopWorkers = nullptr;
  QCheckBox* cbIsNotShowDimission = nullptr;
  QCheckBox* chkNoYeji = nullptr;
  TCheckComboBox* chkHeadShip = nullptr;
  QComboBox* cbReportFile = nullptr;
  QPushButton* bbtnSearch = nullptr;
  QPushButton* bbtnPrint = nullptr;
  QPushButton* bbtnDesign = nullptr;
  QPushButton* bbtnReturn = nullptr;
  TReportPreview* frprvw1 = nullptr;

 private:
  void FillLadderShopBox();
  void ListLadderTemplates();
  void LoadLadderHeadShips();

  std::unique_ptr<TClientDataSet> FData;
  std::unique_ptr<TReport> FReport;
  TLadderWorkerSaleReportType FType = TLadderWorkerSaleReportType::WorkerSale;
};
