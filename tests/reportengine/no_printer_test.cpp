// Printing on a computer without a printer: a PDF in the folder set for
// it, named by the report's title; without a folder, the error.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/client_data_set.h"
#include "reportengine/report.h"
#include "tests/reportengine/report_test_data.h"

TEST(NoPrinter, PrintWritesAPdfIntoTheFolderOrFails) {
  if (!ResolvePrinterName(QString()).isEmpty()) GTEST_SKIP() << "this computer has a printer";
  TClientDataSet ds;
  ds.AddField(QStringLiteral("F_NAME"), ftWideString, 20);
  ds.CreateDataSet();
  ds.AppendRecord({Variant(QStringLiteral("足浴"))});
  TReport report;
  TReportTemplate t = OneTextTemplate(QStringLiteral("[F_NAME]"), QString());
  t.Title = QStringLiteral("结帐单/1");
  report.SetTemplate(t);
  report.BindDataSet(QStringLiteral("ds"), &ds);

  SetNoPrinterPdfFolder(QString());
  try {
    report.Print(1, true);
    FAIL() << "printed without printer or folder";
  } catch (const EReportError& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("这台电脑没有安装打印机。"));
  }

  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("打印"));  // made on the first print
  SetNoPrinterPdfFolder(folder);
  report.Print(2, true);
  const QString pdf = LastNoPrinterPdf();
  SetNoPrinterPdfFolder(QString());
  EXPECT_EQ(QFileInfo(pdf).absolutePath(), QDir(folder).absolutePath());
  // The title's slash cannot stand in a file name.
  EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(QStringLiteral("结帐单_1_"))) << pdf.toStdString();
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5) == "%PDF-");
}
