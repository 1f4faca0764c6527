// The members' settlement windows: TClientMonthSettlementReportForm
// "会员每月结算报表" (per card the period's opening balance, movements and
// closing balance), TClientSettlementReportForm "会员消费分店汇总" and
// TEverySingleDayForm "会员每日余额" (per day the balances, as a grid and as
// the chart "会员每日余额走势图").
#pragma once
#include <QString>

#include "reports/report_window.h"

class QCheckBox;
class QTabWidget;
class TAnalysisChart;

class TClientMonthSettlementReportForm : public TReportWindow {
  Q_OBJECT

 public:
  explicit TClientMonthSettlementReportForm(QWidget* aOwner = nullptr);
  // "会员综合历程": the current card's history over this window's period (right 6).
  void ShowMemberHistory();
};

TReportDefinition ClientSettlementReportDefinition();

class TEverySingleDayForm : public TReportWindow {
  Q_OBJECT

 public:
  explicit TEverySingleDayForm(QWidget* aOwner = nullptr);
  // A ticked switch shows its line, an unticked one hides it.
  void ShowSeries();
  TAnalysisChart* Chart() const { return FChart; }
  QTabWidget* pcMain = nullptr;
  QCheckBox* chkStartMoney = nullptr;
  QCheckBox* chkEndMoney = nullptr;
  QCheckBox* chkStartTimeMoney = nullptr;
  QCheckBox* chkEndTimeMoney = nullptr;

 protected:
  void AfterLoad() override;

 private:
  TAnalysisChart* FChart = nullptr;
};
