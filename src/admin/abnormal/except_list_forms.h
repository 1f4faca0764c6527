// "结帐异常" and "充值异常": the checkouts and recharges of a period that
// the server finds abnormal, read in the background as the report windows
// read (998, 996 the rows, 999 a failure, 997 last), with the reminder days
// and (checkouts) the allowed hours between adjacent bills kept per window.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
namespace report_grid {
class TColumnChooser;
}

// A whole number of 0 or more, else the default.
QString ExceptSetting(const QString& aText, const QString& aDefault);

class TExceptListForm : public TBaseForm {
  Q_OBJECT

 public:
  ~TExceptListForm() override;

  // "刷新(&F)" and the first showing.
  void RefreshData();
  bool Reading() const;
  QString FooterText() const;
  // The period sent: the start date, the end date's last second.
  QString StartText() const;
  QString EndText() const;
  TClientDataSet* DataSet() const { return FData.get(); }
  TDataSetModel* Model() const { return FModel; }

  TCheckComboBox* cxccbShop;
  QDateEdit* dtpStart;
  QDateEdit* dtpEnd;
  QLineEdit* edtDay;
  QLineEdit* edtSpacingTime = nullptr;
  QPushButton* bbtnSearch;
  QPushButton* bbtnPrint;
  QPushButton* bbtnClose;
  QTableView* grid;
  QMenu* pmGrid;
  report_grid::TColumnChooser* pnlSetup;
  QLabel* lblFooter;

 protected:
  enum class TKind { CheckOut, Supplement };
  TExceptListForm(TKind aKind, QWidget* aOwner);
  void showEvent(QShowEvent* aEvent) override;
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override;

 private:
  QString SettingsFile() const;
  QString LayoutFile() const;
  TKind FKind;
  std::unique_ptr<TClientDataSet> FData;
  TDataSetModel* FModel;
  bool FShown = false;
  bool FLayoutRestored = false;
};

class TExceptCheckOuTForm : public TExceptListForm {
  Q_OBJECT

 public:
  explicit TExceptCheckOuTForm(QWidget* aOwner = nullptr);
};

class TExceptSupplemenTForm : public TExceptListForm {
  Q_OBJECT

 public:
  explicit TExceptSupplemenTForm(QWidget* aOwner = nullptr);
};
