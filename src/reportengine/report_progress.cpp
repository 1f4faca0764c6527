/*
 * Hooks the report's progress callback for the object's lifetime, showing a cancellable dialog
 * created when first needed; the destructor puts the former callback back.
 */
#include "reportengine/report_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "reportengine/report.h"

TReportProgressWindow::TReportProgressWindow(TReport& report, QWidget* parent)
    : FReport(report), FParent(parent), FPrevious(report.OnProgress) {
  FReport.OnProgress = [this](int pages) {
    // The former callback is asked first, and its false stops here without opening or updating the
    // dialog.
    if (FPrevious && !FPrevious(pages)) return false;
    if (!FDialog) {
      FDialog = std::make_unique<QProgressDialog>(FParent);
      FDialog->setObjectName(QStringLiteral("ReportProgress"));
      FDialog->setWindowTitle(QStringLiteral(u"报表"));
      FDialog->setCancelButtonText(QStringLiteral(u"取消"));
      FDialog->setRange(0, 0);
      FDialog->setMinimumDuration(400);
      FDialog->setWindowModality(Qt::WindowModal);
    }
    FDialog->setLabelText(QStringLiteral(u"正在处理第 %1 页……").arg(pages));
    FDialog->setValue(0);
    QCoreApplication::processEvents();
    return !FDialog->wasCanceled();
  };
}

TReportProgressWindow::~TReportProgressWindow() { FReport.OnProgress = FPrevious; }
