// The operation logs: TLoginLogBrowseForm "登录日志", TTempLoginReporTForm
// "临时授权日志" (删除(&D) by right 193), TReportPrintLogForm "报表打印日志"
// (the documents and their prints), TConsumeChangeLogBrowseForm
// "项目拆单转单日志", and TDownloadLogViewerForm "下载日志查看器", shown when
// the log viewer program is not in the program folder.
#pragma once
#include <QDialog>
#include <QString>
#include <memory>

#include "reports/report_window.h"

class QLabel;
class QLineEdit;
class QSplitter;

TReportDefinition LoginLogDefinition();
TReportDefinition ConsumeChangeLogDefinition();
TReportDefinition PromoteClientLogDefinition();

class TTempLoginReporTForm : public TReportWindow {
  Q_OBJECT

 public:
  explicit TTempLoginReporTForm(QWidget* aOwner = nullptr);
  // "删除(&D)": the period's grants of the shops, after the question; the
  // list is read again whatever the answer.
  void DeleteData();
  QPushButton* bbtnDelete = nullptr;
};

class TReportPrintLogForm : public TReportWindow {
  Q_OBJECT

 public:
  explicit TReportPrintLogForm(QWidget* aOwner = nullptr);
  // A click on a document: its prints only.
  void ShowPrintsOf(int aRow);
  TClientDataSet* cdsReportPrintDetail() const;
  QString DetailFooterText() const;
  QLineEdit* edtAnyID = nullptr;
  QTableView* cxGridDetail = nullptr;

 protected:
  void AfterLoad() override;

 private:
  TReportGridPane* FDetail = nullptr;
  Variant FDetailPacket;
};

// The download address of the log viewer from "System.ini" [Download]
// Server (https only; the folder 常用工具包 URL-encoded); empty when the
// setting is missing or not an https address.
QString LogViewerDownloadUrl(const QString& aServer);

class TDownloadLogViewerForm : public QDialog {
  Q_OBJECT

 public:
  explicit TDownloadLogViewerForm(QWidget* aOwner = nullptr);
  // The link: the address in the default browser, or the reason it has none.
  void OpenLink();
  QLabel* lblHint = nullptr;
  QLabel* lblLink = nullptr;
};
