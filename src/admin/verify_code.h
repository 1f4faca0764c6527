// The SMS verification code of a member operation: TCVCode (issue, expiry,
// check; the plain code is never kept) and the dialog TVerifyCodeForm
// ("验证码") with its send button and resend countdown, opened through
// ShowVerifyCode. The code goes to the member's mobile through the SMS file
// hand-off ("sms.txt", read by "SMS.exe").
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

#include "platform/date_time.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

struct TCVCode {
  QString Telephone;
  QString ID;
  QString VCode;       // the code enciphered
  QString EncryedStr;  // id + telephone + extra, enciphered
  TDateTime DateTime;

  void Clear();
  void Init(const QString& aTelephone, const QString& aID, const QString& aExtra);
  void NewCode(QString& oCode);
  bool IsValid() const;
  // An entry (enciphered) for member aID; on success oMessage is the extra
  // text of Init, else the refusal.
  bool Verify(const QString& aID, const QString& aEncipheredEntry, QString& oMessage);

  // The GUID text the code is drawn from and the clock; tests replace them.
  static void SetGuidSource(std::function<QString()> aSource);
  static void SetClock(std::function<TDateTime()> aClock);
  static TDateTime Now();
};

// The code of a GUID text: its first five digits (all when fewer); empty
// when it has none.
QString DigitsOfGuid(const QString& aGuid);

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
