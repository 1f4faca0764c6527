// The dialog of a member operation's SMS verification code (TCVCode,
// members/verify_code.h): TVerifyCodeForm
// ("验证码") with its send button and resend countdown, opened through
// ShowVerifyCode. The code goes to the member's mobile through the SMS file
// hand-off ("sms.txt", read by "SMS.exe").
#pragma once
#include <QDialog>
#include <QString>

#include "members/verify_code.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TVerifyCodeForm : public QDialog {
  Q_OBJECT

 public:
  // Raises EWexoException "姓名或者手机号为空, 无法使用验证码验证" when the
  // name or the mobile number is empty.
  TVerifyCodeForm(const QString& pvClientId, const QString& pvTelephone, const QString& pvOPType,
                  const QString& pvClientName);
  ~TVerifyCodeForm() override;

  void Send();
  void Check();
  void Tick();  // the one-second countdown
  const TCVCode& Code() const { return FCVCode; }

  QLabel* lblName;
  QLabel* lblTelephone;
  QLabel* lblOperation;
  QPushButton* btnSend;
  QLineEdit* edtCode;
  QPushButton* btnVerify;
  QPushButton* btnClose;
  QTimer* Timer2;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  QString FClientID, FTelephone, FOPType, FClientName;
  TCVCode FCVCode;
  bool FAutoSent = false;
};

// The dialog, modal: QDialog::Accepted (1) when verified, Rejected when
// closed (the callers compare with 1).
int ShowVerifyCode(const QString& aClientID, const QString& aClientName, const QString& aOPType,
                   const QString& aTelephone);
