// TAccountSumReporTForm "收支统计": the income and expense entries of a
// period summed per account type by the server, read by a background task
// (998, 1 the rows, 999 a failure, 997 last; a new read stops the old one),
// listed and printed.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QDateTimeEdit;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;

class TAccountSumReporTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAccountSumReporTForm(QWidget* aOwner = nullptr);
  ~TAccountSumReporTForm() override;

  void StartAccountSumLoad();
  void bbtnPrintClick();
  // The period read: the editors' texts, empty ones as the open bounds,
  // swapped when the start lies after the end.
  void Period(QString& aStart, QString& aEnd) const;

  TClientDataSet* cdsVAccountDetail() const { return FData.get(); }
  TCheckComboBox* cxccbShop = nullptr;
  QDateTimeEdit* dbdtehStart = nullptr;
  QDateTimeEdit* dbdtehEnd = nullptr;
  QPushButton* bbtnRefresh = nullptr;
  QPushButton* bbtnPrint = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QTableView* cxGrid1DBTableView1 = nullptr;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;

 private:
  std::unique_ptr<TClientDataSet> FData;
  TDataSetModel* FModel = nullptr;
};
