// TConsumeWorkerReporTForm "员工业绩流水报表": one row per technician on a
// checked-out line of a period and the chosen shops (who served which item
// on which bill, performance and commission), loaded by a background task,
// narrowed on the workstation by bill, reception, line and job number,
// shown in a grid with footers, printed and exported. The consumption
// detail opens it on one line (bbtnSearchClick after setting the period,
// the shops and edtConsumeAutoID).
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TReport;
namespace report_grid {
class TColumnChooser;
}

class TConsumeWorkerReporTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TConsumeWorkerReporTForm(QWidget* aOwner = nullptr);
  ~TConsumeWorkerReporTForm() override;

  // Refresh: loads the period (the entry other windows use).
  void bbtnSearchClick();
  // The client filter of the four boxes on the loaded rows.
  void ApplyClientFilter();
  // "打印报表(&P)": the template in the report preview.
  void PrintReport();
  // The template with its data and period, as PrintReport shows it.
  void BuildReport();
  // The grid's commands.
  void ExportToExcel();
  void RestoreGrid();
  void CopyRows();
  void ShowColumnSetup();
  // The footer as shown ("提成:49.00", "数量:6" ...).
  QString FooterText() const;
  // The period the load asks for: the day-closing choice or the editors,
  // empty editors as 1900 and 3000, swapped when out of order.
  void LoadPeriod(QString& aStart, QString& aEnd) const;

  TClientDataSet* cdsVConsumeWorker() const { return FData.get(); }
  TReport* Report() const { return FReport.get(); }
  bool IsSaveGridIni = true;
  bool IsCanSeeAllUserReport = false;

  QDateTimeEdit* dbdtehStart = nullptr;
  QDateTimeEdit* dbdtehEnd = nullptr;
  QRadioButton* rbBusiness = nullptr;
  QRadioButton* rbDayReport = nullptr;
  QComboBox* cbbDate = nullptr;
  QComboBox* cbYestDateTime = nullptr;
  TCheckComboBox* cxccbShop = nullptr;
  QLineEdit* edtCheckoutID = nullptr;
  QLineEdit* edtReciveID = nullptr;
  QLineEdit* edtConsumeAutoID = nullptr;
  QLineEdit* edtWorkerID = nullptr;
  QPushButton* bbtnSearch = nullptr;
  QPushButton* bbtnPrint = nullptr;
  QPushButton* bbtnPrintGrid = nullptr;
  QPushButton* bbtnDesign = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QTableView* cxgdbbtvMain = nullptr;
  QMenu* pmMain = nullptr;
  report_grid::TColumnChooser* pnlSetup = nullptr;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;
  void showEvent(QShowEvent* aEvent) override;

 private:
  void BuildControls();
  void FormCreate();
  void LoadConsumeWorker();
  void UpdateFooter();
  QString LayoutFile() const;

  std::unique_ptr<TClientDataSet> FData;
  std::unique_ptr<TReport> FReport;
  TDataSetModel* FModel = nullptr;
  QLabel* FFooter = nullptr;
  bool FShown = false;
};
