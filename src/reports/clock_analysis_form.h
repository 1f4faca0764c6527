// TClockAnalysisForm "钟数分析": the shop's named, added and rotation clocks
// of a period per hour of the day, read by the background task
// "RunReFreshData" (998, 996 the rows, 997 last), listed with footer sums
// and printed through "Report/ClockAnalysis.frf".
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class TReport;

class TClockAnalysisForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClockAnalysisForm(QWidget* aOwner = nullptr);
  ~TClockAnalysisForm() override;

  // "查询(&F)".
  void RefreshData();
  void PrintReport();
  // The period read: empty texts as the open bounds, swapped when reversed.
  void Period(QString& aStart, QString& aEnd) const;
  // "23:00－－00:00" for 0, "13:00－－14:00" for 14, empty for none.
  static QString TimeLabel(const QString& aHour);
  QString FooterText() const;

  TClientDataSet* cdsMain() const { return FData.get(); }
  TReport* Report() const { return FReport.get(); }
  QDateTimeEdit* dbdtehStart = nullptr;
  QDateTimeEdit* dbdtehEnd = nullptr;
  QComboBox* cbYestDateTime = nullptr;
  QPushButton* bbtnSearch = nullptr;
  QPushButton* bbtnPrint = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QTableView* cxGridMainDBTableView1 = nullptr;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;
  void showEvent(QShowEvent* aEvent) override;

 private:
  std::unique_ptr<TClientDataSet> FData;
  std::unique_ptr<TReport> FReport;
  TDataSetModel* FModel = nullptr;
  QLabel* FFooter = nullptr;
  bool FShown = false;
};
