// TVisitAnalysisForm: one chart of grouped counts or amounts read from the
// server by ShowType: guest flow, takings or card sales by hour, weekday,
// day, month or year, the members by shop, sex, source, card type, area or
// age, and the feedback; drawn as bars, a pie or a line and printed
// through "Report/CheckOutAnalysis.frf".
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class TAnalysisChart;
class TCheckComboBox;
class TClientDataSet;

class TVisitAnalysisForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TVisitAnalysisForm(QWidget* aOwner = nullptr);
  ~TVisitAnalysisForm() override;

  // Sets the caption, the chart title and the measure box, then loads.
  void SetShowType(const QString& aValue);
  QString ShowType() const { return FShowType; }
  void LoadChartData();
  // "查询(&F)" and a change of the measure: the chosen kind, then a load.
  void bbtnSearchClick();
  void PrintReport();
  // The period texts as sent: empty while a picker is unticked.
  QString StartText() const;
  QString EndText() const;

  TClientDataSet* cdsReceiveGroupByPart() const { return FData.get(); }
  QDateTimeEdit* dtpStartDate = nullptr;
  QDateTimeEdit* dtpEndDate = nullptr;
  QCheckBox* chkStartDate = nullptr;
  QCheckBox* chkEndDate = nullptr;
  QComboBox* cbShowType = nullptr;
  QLabel* lblType = nullptr;
  QComboBox* cbType = nullptr;
  TCheckComboBox* cxccbShop = nullptr;
  QPushButton* bbtnSearch = nullptr;
  QPushButton* bbtnPrint = nullptr;
  QPushButton* bbtnReturn = nullptr;
  TAnalysisChart* dbchtPart = nullptr;

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  bool IsTimeUnit() const;
  QString PeriodText(QDateTimeEdit* aEdit, QCheckBox* aTicked) const;
  void DrawChart();

  std::unique_ptr<TClientDataSet> FData;
  QString FShowType;
  int FKind = 0;
};
