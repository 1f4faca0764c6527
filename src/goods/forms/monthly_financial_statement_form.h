// TMonthlyFinancialStatemenTForm "月结": closes a shop's month (or every
// shop's) into the next month chosen in the picker.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TMonthClosing;

class TMonthlyFinancialStatemenTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TMonthlyFinancialStatemenTForm(QWidget* aOwner = nullptr);
  ~TMonthlyFinancialStatemenTForm() override;
  // "开始月结(&S)".
  void Start();
  void ShowPicker();
  void FillPickerMonths();
  void PickerOK();
  void PickerThisMonth();

  QComboBox* cbbShop;
  QLineEdit *edtCurMonth, *edtNextMonth;
  QGroupBox* grpPicker;
  QComboBox *cbbYear, *cbbMonth;
  QPushButton *btnPickerOK, *btnPickerCancel, *btnPickerNow;
  QProgressBar* pbProgress;
  QPlainTextEdit* mmoShops;
  QLabel* lblHint;
  QPushButton *bbtnStart, *bbtnClose;
  // The progress bar's step while a closing runs.
  int StepMilliseconds = 200;

 protected:
  bool eventFilter(QObject* aObject, QEvent* aEvent) override;
  // Refused while a closing runs.
  void FormCloseQuery(bool& CanClose) override;

 private:
  void ShowShopMonth();
  // False when the closing of an interactive shop stops.
  bool CloseShop(const QString& aShopID, const QString& aCurrent, bool aBatch);
  // The closing on a background task while the progress bar steps and the
  // window repaints; false with the message when refused or failed.
  bool RunClosing(TMonthClosing& aClosing, const QString& aShopID, const QString& aNext, const QString& aCurrent,
                  QString& oMessage);
  bool FRunning = false;
};
