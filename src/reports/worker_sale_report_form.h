// TWorkerSaleReporTForm "员工销售/营业报表": one window for 25 reports of the
// shop, chosen once by PrintModal: technician performance, rankings and pay
// (computed by the report engines), member reports, and the takings reports
// read by background tasks; shown in a grid with footer totals or as a
// printed report.
#pragma once
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/base_form.h"
#include "platform/date_time.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QScrollArea;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TReport;
class TReportPreview;

enum TPrintModal {
  cReportByWorker, cReportByDate, cTotalReport, cTakingReport, cProfitAnalysisReport, cHandOverReport,
  cDestineDailyReport, cWorkerDetail, cWorkerPayReport, cClientCallIn, cClientOnDayConsume, cClientPercentage,
  cWorkerOrder, cWorkerOrderGood, cWorkerOrderService, cWorkerOrderNoService, cWorkerOrderSupplement,
  cShopCheckOut, cHandOverTotalReport, cTakingDaily, cWorkerCheckReport, cReportByGoodsType, cReportByGoodsType1,
  cWorkerCrossReport, cTakingDailyByUserID
};

// A footer summary: kind 1 sum, 4 count.
struct TFooterFieldsItem {
  int FKindType = 1;
  QString FFormatStr;
  QString FFieldName;
};

class TWorkerSaleReporTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerSaleReporTForm(QWidget* aOwner = nullptr);
  ~TWorkerSaleReporTForm() override;

  TPrintModal PrintModal() const { return FPrintModal; }
  // Arranges the panel for the kind and loads it.
  void SetPrintModal(TPrintModal aValue);
  bool IsAutoSendSMS() const { return FIsAutoSendSMS; }
  void SetIsAutoSendSMS(bool aValue) { FIsAutoSendSMS = aValue; }

  // The caption of kind aKind, and the template it prints (relative path).
  static QString KindCaption(TPrintModal aKind);
  QString TemplateFile() const;
  // The quoted ids of the checked shops; the shop group's list when none.
  QString ShopList() const;
  int ShopCount() const;
  QString GetShopCaption() const;
  // The takings factor of operators without right 108 applied to cdsMain
  // once per load.
  void ApplyTakingsScaling();

  TClientDataSet* cdsMain() const { return FMain.get(); }
  TClientDataSet* cdsTaking() const { return FTaking.get(); }
  TClientDataSet* cdsConsumeWorker() const { return FConsumeWorker.get(); }
  TReport* Report() const { return FReport.get(); }
  // The footer summaries as shown ("合计:12", "1234.00"), by field name.
  QString FooterText(const QString& aFieldName) const;
  QString GridIniFile;
  bool IsSaveGridIni = true;
  bool IsSelectDB = true;
  bool IsCanSeeAllUserReport = false;

  // Controls the tests drive.
  QDateTimeEdit* dbdtehStart = nullptr;
  QDateTimeEdit* dbdtehEnd = nullptr;
  QDateTimeEdit* dbTimeBeforSatrtDate = nullptr;
  QDateTimeEdit* dbTimeBeforEndDate = nullptr;
  QComboBox* cbYestDateTime = nullptr;
  TCheckComboBox* cxccbShop = nullptr;
  TCheckComboBox* chkHeadShip = nullptr;
  TCheckComboBox* cbbUsers = nullptr;
  QLineEdit* edtWorkerID = nullptr;
  QLineEdit* edtClientId = nullptr;
  QComboBox* dblcehUser = nullptr;
  QCheckBox* chkDimission = nullptr;
  QCheckBox* chkNoYeji = nullptr;
  QCheckBox* cbIsShowZero = nullptr;
  QRadioButton* rbWorkerShopid = nullptr;
  QRadioButton* rbCheckOutShopId = nullptr;
  QRadioButton* rbMoney = nullptr;
  QRadioButton* rbDuct = nullptr;
  QComboBox* cbReportFile = nullptr;
  QPushButton* bbtnRefsh = nullptr;
  QPushButton* bbtnPrinter = nullptr;
  QPushButton* bbtnDesign = nullptr;
  QPushButton* bbtnReportAssistant = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QTableView* cxgrd1 = nullptr;
  TReportPreview* frprvw1 = nullptr;
  TReportPreview* frxprvw4 = nullptr;
  QMenu* pmMain = nullptr;
  QGroupBox* pnlSetup = nullptr;
  QListWidget* clbSetup = nullptr;
  QPushButton* btnSetupOk = nullptr;
  QPushButton* btnSetupCancel = nullptr;

  // The quick period (0 当日, 1 昨日, 2 本月) at the clock aNow.
  void ApplyQuickPeriod(int aIndex, TDateTime aNow);
  void LoadReportData(TPrintModal aKind);
  // Builds the kind's report: shown in its preview, or opened in the
  // designer (aDesign).
  void PrintReport(TPrintModal aKind, bool aDesign);
  // The hand-over: the SMS of the takings rows, asked first
  // unless aIsAutoSend; the hand-over of the logged-in operator (load,
  // preview, close); the counts the hand-over load read.
  void HandOverSMS(bool aIsAutoSend);
  void HandOver();
  int ReCheckoutCount() const;
  int DelCheckoutCount() const;
  int UnSupplementCount() const;

  // The grid's commands.
  void ExportToExcel();
  void RestoreGrid();
  // "设置": the column chooser; "报表助手": the report assistant with the
  // window's open datasets.
  void ShowColumnSetup();
  void OpenReportAssistant();
  void SelectAllRows();
  void CopyRows();

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;
  void FormCloseQuery(bool& CanClose) override;

 private:
  void BuildControls();
  void PushUnusualCashierMsg();
  void AskExit();
  void FormCreate();
  void ShowWorkerOptions();
  void LoadWorkerList();
  QString GetWorkerIds();
  bool SelectModel() const;
  QString SkipNum() const;
  void ShowGridData(const std::vector<TFooterFieldsItem>& aFooter);
  void ShowReportData(TPrintModal aKind);
  void UpdateFooter();
  void ApplyHeadShipFilter();
  void Present();
  void AddSortIndex(TClientDataSet* aDataSet, const QString& aFields, const QString& aDescFields);
  void RestoreGridLayout();
  void StoreGridLayout();
  void LoadDataSet(TClientDataSet* aDataSet, const QVariant& aData);
  void StartTask(const QString& aName, std::function<void(class TTaskContext&)> aBody);
  TClientDataSet* TaskDataSet(int aMsgID) const;

  TPrintModal FPrintModal = cReportByWorker;
  bool FIsAutoSendSMS = false;
  bool FScaled = false;
  bool FHandOverPending = false;
  QString FHandOverUser;
  struct THandOverCounts {
    std::atomic<int> ReCheckout{0}, DelCheckout{0}, UnSupplement{0};
  };
  std::shared_ptr<THandOverCounts> FCounts;
  std::unique_ptr<TClientDataSet> FMain, FWorker, FHeadship, FTaking, FConsume, FCheckOut, FStorage,
      FCardChangeAnalyse, FVSupplement, FVSupplementTotal, FGoodsSaleStat, FConsumeWorker, FConsumeGoods,
      FConsumeTicket, FTicketDetail, FSupplementCardType;
  std::unique_ptr<TReport> FReport;
  TDataSetModel* FModel = nullptr;
  QLabel* FFooter = nullptr;
  QWidget* pnlMain = nullptr;
  QScrollArea* sbxMain = nullptr;  // scrolls the bar sideways on a narrow screen
  void FitBarHeight();
  QGroupBox* grpWorker = nullptr;
  QGroupBox* grpBefor = nullptr;
  QGroupBox* grpAfter = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* lblShop = nullptr;
  QLabel* lblHeadShip = nullptr;
  QLabel* lblClientId = nullptr;
  QLabel* lblReportFile = nullptr;
  QLabel* lblWorkerDetialText = nullptr;
  std::vector<TFooterFieldsItem> FFooterItems;
  QString FLoadFilter;  // the filter the last load set on cdsMain
};
