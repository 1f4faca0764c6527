// The foreman reports: "领班操作明细" and "领班效率统计" (definitions), and
// the analyses TMinisterAnalysisForm "领班明细" (with the headship filter;
// its statistics only printed) and TMinisterAnalysis2Form "领班点钟分析"
// (its statistics "领班点钟统计汇总" shown).
#pragma once
#include "reports/report_window.h"

class QCheckBox;

TReportDefinition MinisterDetailDefinition();
TReportDefinition MinisterStatisticsDefinition();

class TMinisterAnalysisForm : public TReportWindow {
  Q_OBJECT

 public:
  explicit TMinisterAnalysisForm(QWidget* aOwner = nullptr) : TMinisterAnalysisForm(true, aOwner) {}
  // "打印": the statistics grid.
  void PrintStatistics();
  TReportGridPane* Statistics() const { return FStatistics; }
  // "过滤领班职务" (the first analysis only).
  QCheckBox* chkHeadship = nullptr;

 protected:
  TMinisterAnalysisForm(bool aFirst, QWidget* aOwner);
  void AfterLoad() override;

 private:
  bool FFirst;
  TReportGridPane* FStatistics = nullptr;
  Variant FStatisticsPacket;
};

class TMinisterAnalysis2Form : public TMinisterAnalysisForm {
  Q_OBJECT

 public:
  explicit TMinisterAnalysis2Form(QWidget* aOwner = nullptr) : TMinisterAnalysisForm(false, aOwner) {}
};
