// TLoginForm: the operator login window. Name and password, or a matched
// fingerprint, log the operator in through the server; the window also
// changes an operator's password. Shown modally: Accepted after a login.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <functional>

#include "foundation/base_form.h"
#include "foundation/shared/login_routines.h"

class QWidget;
class TDPFingerPrintReader;
class TFingerComparer;
class TZKFingerEngine;
struct TFingerVerifyResult;

class TLoginForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TLoginForm(QWidget* aOwner = nullptr);
  ~TLoginForm() override;

  // "登录": login by name and password.
  void btnLoginClick();
  // "改密码" shows the password panel, its "取消" hides it.
  void ShowPasswordPanel(bool aShow);
  // "保存": changes the password of the named operator.
  void btnSaveClick();
  // Login by the identity id of a matched fingerprint.
  void FingerPrintLogin(const QString& aIdentityID);

  // The fingerprint device kind ([FingerPrints] Device) at creation.
  int UseFingerDevice() const { return FUseFingerDevice; }
  int FPCHandle() const { return FFPCHandle; }
  // The wait after an unmatched finger; DelayProcessMessages unless replaced.
  std::function<void(int aMilliseconds)> FailureDelay;

  static constexpr int LoginPanelHeight = 264;
  static constexpr int PasswordPanelHeight = 160;

  QWidget* pnlLogin;
  QWidget* pnlPassword;
  QLabel* imgLogin;
  QLabel* imgPassword;
  QLineEdit* edtName;
  QLineEdit* edtPwd;
  QPushButton* btnLogin;
  QPushButton* btnChange;
  QPushButton* btnCancel;
  QLineEdit* edtNPwd;
  QLineEdit* edtUPwd;
  QPushButton* btnSave;
  QPushButton* btnPwdCancel;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  bool eventFilter(QObject* aObject, QEvent* aEvent) override;

 private:
  void SetUpFingerDevice();
  void FingerCaptured(const TFingerComparer& aFinger);
  void ZKFingerFound(bool aFound, const TFingerVerifyResult& aResult);
  void Answered(TLoginStep aStep, const QString& aUser, const QString& aMessage, bool aByFinger);
  // After the server accepted: shop check, then the login is recorded.
  void LoginAccepted(const QString& aUser, bool aByFinger);
  void Refuse(const QString& aMessage);
  void FitHeight();
  void Guard(const std::function<void()>& aAction);

  int FUseFingerDevice = -1;
  TDPFingerPrintReader* FReader = nullptr;
  TZKFingerEngine* FZKEngine = nullptr;
  int FFPCHandle = 0;
  bool FDragging = false;
  QPoint FDragStart;
};

// The login window while one exists.
extern TLoginForm* LoginForm;
