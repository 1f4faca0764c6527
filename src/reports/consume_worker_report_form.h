// TConsumeWorkerReporTForm "员工业绩流水报表": one row per technician on a
// checked-out line of a period and the chosen shops (who served which item
// on which bill, performance and commission), on the line journals' base,
// narrowed on the workstation by bill, reception, line and job number. The
// consumption detail opens it on one line (bbtnSearchClick after setting
// the period, the shops and edtConsumeAutoID). From a row: the bill's
// technicians corrected in the cashier, a satisfaction card, an item check
// sheet on the shop's service printer.
#pragma once
#include <functional>

#include "reports/line_report_form.h"

class QLineEdit;
class QAction;

class TConsumeWorkerReporTForm : public TLineReportForm {
  Q_OBJECT

 public:
  explicit TConsumeWorkerReporTForm(QWidget* aOwner = nullptr);

  // "修改员工": the row's checked-out bill reopened in the cashier to
  // correct its technicians (day lock, rights 119 and 224 first).
  void ModifyWorker();
  // "打印满意卡": the row's satisfaction card through the companion service.
  void PrintSatisfyCard();
  // "打印项目核对单": the row's item check sheet on the service printer.
  void PrintWorkerConsume();

  // Where the check sheet goes (print type, content): the companion
  // service's print routing.
  static std::function<void(const QString&, const QString&)>& SheetPrinter();

  TClientDataSet* cdsVConsumeWorker() const { return DataSet(); }
  QLineEdit* edtCheckoutID = nullptr;
  QLineEdit* edtReciveID = nullptr;
  QLineEdit* edtConsumeAutoID = nullptr;
  QLineEdit* edtWorkerID = nullptr;
  QAction* actModifyWorker = nullptr;
  QAction* actPrintSatisfyCard = nullptr;
  QAction* actPrintWorkerConsume = nullptr;

 protected:
  QString ClientFilterText() const override;
  QStringList FooterParts() const override;
  void PrepareFields() override;
};
