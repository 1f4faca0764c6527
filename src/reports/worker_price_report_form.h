// TWorkerPriceReportilForm "技师单价分类统计报表": per technician the clocks
// served at each unit price (named, rotation, added, overtime), with card
// sales and base salary, read by a background task into one dataset whose
// price columns are built from the price list, and shown at once through a
// template of "Report/单价分类".
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/base_form.h"
#include "foundation/service_slot.h"
#include "reports/template_report_pane.h"

class QComboBox;
class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TCheckComboBox;
class TClientDataSet;
class TReport;
class TReportPreview;

// The editor of the day-end report's fields over a dataset's columns
// (TDayReportStructureForm), for a table name.
struct TReportDayFieldsEditor {
  std::function<void(TClientDataSet* aData, const QString& aTableName, QWidget* aOwner)> Edit;
};
WEXO_SERVICE_SLOT(TReportDayFieldsEditor);

class TWorkerPriceReportilForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerPriceReportilForm(QWidget* aOwner = nullptr);
  ~TWorkerPriceReportilForm() override;

  // The report's columns: the fixed ones, seven per price in the order
  // given, then the sort key.
  static void BuildPriceReportColumns(TClientDataSet* aData, const QStringList& aPrices, const QString& aNamed,
                                      const QString& aRank);
  // "职务 in (...)" over the checked titles, each in quotes (its own quotes doubled).
  static QString HeadShipFilter(const QStringList& aTitles);

  void StartPriceReportQuery();
  void ApplyHeadShipFilter();
  void ShowReport();
  void bbtnPrintClick();
  void bbtnDesignClick();
  void bbtnReportTempClick();
  void bbtnReportAssistantClick();
  void btnFieldEditClick();
  // The period read: empty edits as the open bounds, swapped when reversed.
  void Period(QString& aStart, QString& aEnd) const;

  TClientDataSet* cdsMain() const { return FData.get(); }
  TReport* Report() const;
  QStringList Prices() const { return FPrices; }
  TCheckComboBox* cxccbShop = nullptr;
  QDateTimeEdit* dbdtehStart = nullptr;
  QDateTimeEdit* dbdtehEnd = nullptr;
  QComboBox* cbYestDateTime = nullptr;
  QRadioButton* rbAllWorkers = nullptr;
  QRadioButton* rbShopWorkers = nullptr;
  QLineEdit* edtWorkerID = nullptr;
  QCheckBox* cbIsNotShowDimission = nullptr;
  TCheckComboBox* cbbHeadShip = nullptr;
  QComboBox* cbReportFile = nullptr;
  QPushButton* bbtnSearch = nullptr;
  QPushButton* bbtnPrint = nullptr;
  QPushButton* bbtnDesign = nullptr;
  QPushButton* bbtnReportTemp = nullptr;
  QPushButton* bbtnReportAssistant = nullptr;
  QPushButton* btnFieldEdit = nullptr;
  QPushButton* bbtnReturn = nullptr;
  TReportPreview* frxPreview1 = nullptr;
  TReportPreview* frPreview1 = nullptr;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;

 private:
  void LoadPriceReportLists();
  void ApplyResult(const QString& aJson);
  // The shop and period texts the template gets.
  TTemplateReportPane::TTexts TemplateTexts() const;

  std::unique_ptr<TClientDataSet> FData;
  std::unique_ptr<TTemplateReportPane> FPane;
  QStringList FPrices;
};
