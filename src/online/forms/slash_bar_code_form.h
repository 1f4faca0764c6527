// TSlashBarCodeForm "请扫客人二维码/条码": the member's app code read from a
// scanner or typed, the member looked up (QueryClientByCode) and shown;
// OK leaves his id in ClientID.
#pragma once
#include "foundation/base_form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;
class TClientDataSet;

class TSlashBarCodeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TSlashBarCodeForm(QWidget* aOwner = nullptr);
  ~TSlashBarCodeForm() override;

  QString ClientID;
  void cxButton1Click();

  QLineEdit* cxTextEdit1;
  QPushButton* cxButton1;
  QProgressBar* AdvWiiProgressBar1;
  QGroupBox* grpClient;
  QLabel *lblName, *lblID, *lblSex, *lblMoveTel, *lblCanCostMoney, *lblCardTypeName;
  QWidget* pnlAWoke;
  QLabel* lblAwoke;
  TClientDataSet* cdsClient;

 protected:
  // Enter released in the code box (as a scanner ends a code) verifies it;
  // the box takes the key itself, so it is watched there.
  bool eventFilter(QObject* aObject, QEvent* aEvent) override;

 private:
  void ShowClient();
};

// The window shown modally; the member id on OK, else empty.
QString ExecSlashBarCodeForm(QWidget* aOwner);
