// TDayClockStatisticsForm "每日钟数统计报表": the server's clock report of a
// shop and period per technician, condensed on request, filtered by job
// title and shown through a template of "Report/每日钟数统计".
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QWidget;
class TCheckComboBox;
class TClientDataSet;
class TReport;
class TReportPreview;

class TDayClockStatisticsForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TDayClockStatisticsForm(QWidget* aOwner = nullptr);
  ~TDayClockStatisticsForm() override;

  // "查询(&F)": the report read in the background.
  void bbtnSearchClick();
  bool Loading() const;
  // The quick period of the list's item, then the query.
  void cbYestDateTimeClick();
  void bbtnPrintClick();
  void bbtnDesignClick();
  void bbtnReportTempClick();
  void bbtnReportAssistantClick();
  void ApplyHeadShipFilter();
  TClientDataSet& cdsMain() { return *FMain; }
  TReport* Report() const { return FReport.get(); }

  QComboBox* dblcehShop = nullptr;
  QDateTimeEdit *dbdtehStart = nullptr, *dbdtehEnd = nullptr;
  QComboBox* cbYestDateTime = nullptr;
  QLineEdit* edtWorkerID = nullptr;
  TCheckComboBox* cbbHeadShip = nullptr;
  QCheckBox *cbIsNotShowDimission = nullptr, *chIsShowColckDetail = nullptr;
  QComboBox* cbReportFile = nullptr;
  QPushButton *bbtnSearch = nullptr, *bbtnPrint = nullptr, *bbtnDesign = nullptr, *bbtnReportTemp = nullptr,
              *bbtnReportAssistant = nullptr, *bbtnReturn = nullptr;
  TReportPreview* frxPreview1 = nullptr;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;
  void showEvent(QShowEvent* aEvent) override;

 private:
  bool LoadTemplate();
  void ShowReport();
  void StoreChecks();
  QWidget* FTop = nullptr;
  bool FGenerating = false, FShown = false;
  std::unique_ptr<TClientDataSet> FMain;
  std::unique_ptr<TReport> FReport;
};
