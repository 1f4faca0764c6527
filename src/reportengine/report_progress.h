// The progress window of long reports: while it lives, the report's
// progress shows in a window with a cancel button (when the report's
// ShowProgress is on).
#pragma once
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;
class TReport;

class TReportProgressWindow {
 public:
  TReportProgressWindow(TReport& report, QWidget* parent);
  ~TReportProgressWindow();
  TReportProgressWindow(const TReportProgressWindow&) = delete;
  TReportProgressWindow& operator=(const TReportProgressWindow&) = delete;

 private:
  TReport& FReport;
  QWidget* FParent;
  std::function<bool(int)> FPrevious;
  std::unique_ptr<QProgressDialog> FDialog;
};
