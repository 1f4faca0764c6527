// The preview of a prepared report: pages, zoom, page navigation, print and
// export to PDF. TReportPreview is the area that windows embed; the
// window TReportPreviewForm holds one.
#pragma once
#include <QDialog>
#include <QWidget>
#include <memory>

class TReport;
class TPreparedReport;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class TPreviewPage;

class TReportPreview : public QWidget {
  Q_OBJECT
 public:
  explicit TReportPreview(QWidget* parent = nullptr);
  ~TReportPreview() override;

  // The report whose prepared pages show; prints and exports through it.
  // nullptr detaches (the report must outlive the preview otherwise).
  void SetReport(TReport* report);
  TReport* Report() const { return FReport; }
  // Prepares the report and shows page 1; a failure is told in the
  // message box and answers false.
  bool PrepareAndShow();
  // Shows what the report prepared last.
  void Refresh();

  int PageCount() const;
  int PageIndex() const { return FPage; }  // 0-based
  void SetPageIndex(int page);
  double Zoom() const { return FZoom; }  // 1 = 100 %
  void SetZoom(double zoom);
  void FitWidth();

  // Printing on the report's printer with its copies; false and the
  // reason in the message box when it fails.
  bool PrintReport();
  // Asks for a file (the message-box host's chooser) and writes the PDF.
  bool ExportPdf();

  QToolButton* btnFirst = nullptr;
  QToolButton* btnPrior = nullptr;
  QToolButton* btnNext = nullptr;
  QToolButton* btnLast = nullptr;
  QToolButton* btnPrint = nullptr;
  QToolButton* btnPdf = nullptr;
  QComboBox* cbZoom = nullptr;
  QLabel* lblPage = nullptr;

 private:
  void UpdateState();
  TReport* FReport = nullptr;
  std::shared_ptr<const TPreparedReport> FPrepared;
  int FPage = 0;
  double FZoom = 1;
  QScrollArea* FScroll = nullptr;
  TPreviewPage* FPageView = nullptr;
};

class TReportPreviewForm : public QDialog {
  Q_OBJECT
 public:
  explicit TReportPreviewForm(TReport& report, QWidget* parent = nullptr);
  TReportPreview* Preview() const { return FPreview; }

  // Prepares the report and shows it modally; a report that cannot be
  // prepared is told in the message box and shows nothing.
  static void ShowReport(TReport& report, QWidget* parent = nullptr);

 private:
  TReportPreview* FPreview;
};
