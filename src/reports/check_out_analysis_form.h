// TCheckOutAnalysisForm: the takings of two periods side by side, by
// weekday in two bar series ("WeekDay") or by day of the month in one line
// per month ("Day"), printed through "Report/CheckOutAnalysis.frf".
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QDateEdit;
class QPushButton;
class TAnalysisChart;
class TCheckComboBox;
class TClientDataSet;

class TCheckOutAnalysisForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCheckOutAnalysisForm(QWidget* aOwner = nullptr);
  ~TCheckOutAnalysisForm() override;

  // Sets the caption, the title and the default periods, then loads.
  void SetShowType(const QString& aValue);
  QString ShowType() const { return FShowType; }
  // "刷新(&F)": loads with the dates as they stand.
  void LoadChartData();
  void PrintReport();

  TClientDataSet* cdsAnalysis1() const { return FThis.get(); }
  TClientDataSet* cdsAnalysis2() const { return FLast.get(); }
  QDateEdit* dtehStartDate = nullptr;
  QDateEdit* dtehEndDate = nullptr;
  QDateEdit* dtehStartDate2 = nullptr;
  QDateEdit* dtehEndDate2 = nullptr;
  TCheckComboBox* cxccbShop = nullptr;
  QPushButton* bbtnRefresh = nullptr;
  QPushButton* bbtnPrint = nullptr;
  QPushButton* bbtnReturn = nullptr;
  TAnalysisChart* dbchtPart = nullptr;

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  void LoadWeekDays();
  void LoadMonthLines();

  std::unique_ptr<TClientDataSet> FThis, FLast, FMonth;
  QString FShowType;
};
