// TBusinessDeleteDataLogForm "营业数据删除日志": the backups of the business
// data deleted in a period, in four independent lists (checkouts,
// reception bills, lines, line technicians), one read each through one
// proxy.
#pragma once
#include "reports/report_window.h"

class TBusinessDeleteDataLogForm : public TReportWindow {
  Q_OBJECT

 public:
  explicit TBusinessDeleteDataLogForm(QWidget* aOwner = nullptr);
  TClientDataSet* cdsCheckOut() const { return DataSet(); }
  TReportGridPane* Receive() const { return FPanes[0]; }
  TReportGridPane* Consume() const { return FPanes[1]; }
  TReportGridPane* ConsumeWorker() const { return FPanes[2]; }

 protected:
  void AfterLoad() override;

 private:
  TReportGridPane* FPanes[3] = {};
  Variant FPackets[3];
};
