// TClientInputPasswordForm ("会员输入密码"): the on-screen number keypad on
// which a member types the card password on the customer's monitor. Each
// key is mirrored into the bound password edit of another window; "确 定"
// acts as Enter in the card payment dialog's password field.
#pragma once
#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

class TClientInputPasswordForm : public QDialog {
  Q_OBJECT

 public:
  explicit TClientInputPasswordForm(QWidget* aOwner = nullptr);

  // The edit the keypad fills (not owned); its text is taken over.
  void SetReadCardPasswordEdt(QLineEdit* aEdit);
  // One key by its caption: a digit, "退格", "清空" or "确 定".
  void btn0Click(QPushButton* aSender);
  void FormShow();  // onto the screen of the checkout monitor

  QLineEdit* edtPassword = nullptr;
  QLabel* lbl2 = nullptr;
  QPushButton* btnDigit[10] = {};
  QPushButton *btnBackspace = nullptr, *btnClear = nullptr, *btnEnter = nullptr;
  int MonitorIndex() const { return FMonitorIndex; }

 protected:
  void showEvent(class QShowEvent* aEvent) override;

 private:
  static bool IsDigitKey(const QString& aCaption);
  void Mirror();
  QPointer<QLineEdit> FReadCardPasswordEdt;
  int FMonitorIndex = 0;
};
