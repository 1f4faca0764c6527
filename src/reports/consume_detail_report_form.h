// TConsumeDetailReporTForm "消费明细报表": the checked-out consumption lines
// of a period and the chosen shops (prices, discounts, amounts received,
// technicians), narrowed on the workstation by bill and by "只显示价格已变动".
// Other windows open it on one bill: they set the period, the shops and
// edtCheckOutID, then call bbtnSearchClick. "明细(&M)" opens the staff
// performance journal on the current line.
#pragma once
#include "reports/line_report_form.h"

class QCheckBox;
class QDateTime;
class QLineEdit;

class TConsumeDetailReporTForm : public TLineReportForm {
  Q_OBJECT

 public:
  explicit TConsumeDetailReporTForm(QWidget* aOwner = nullptr);

  // Refresh: without right 108 it needs a bill id.
  void bbtnSearchClick() override;
  // "明细(&M)": the staff performance journal on the current line.
  void ShowWorkerDetail();
  // One bill of another window: its period as business time, its shops
  // (ids; none: as the window chose), the bill, loaded.
  void ShowBill(const QDateTime& aStart, const QDateTime& aEnd, const QStringList& aShopIDs,
                const QString& aCheckOutID);

  TClientDataSet* cdsConsume() const { return DataSet(); }
  QLineEdit* edtCheckOutID = nullptr;
  QCheckBox* cbPriceChange = nullptr;
  QPushButton* bbtnDetail = nullptr;

 protected:
  QString ClientFilterText() const override;
  QStringList FooterParts() const override;
  void PrepareFields() override;
  bool MayLoad() const override;
};
