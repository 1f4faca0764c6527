// TLockSoftWareForm: the idle screen lock over the main window. Only the
// logged-in operator's password, checked by the server, opens it again.
#pragma once
#include "foundation/base_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TLockSoftWareForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TLockSoftWareForm(QWidget* aOwner = nullptr);
  ~TLockSoftWareForm() override;

  // Accepted (modal result 1) when the server takes the password of the
  // logged-in operator; otherwise "密码错误!" and the box is cleared.
  void btnEnterClick();
  // Closes without OK: the caller ends the program.
  void btnExitClick();

  QLabel* imgMain = nullptr;
  QLineEdit* edtPwd = nullptr;
  QPushButton* btnEnter = nullptr;
  QPushButton* btnExit = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override;
};

extern TLockSoftWareForm* LockSoftWareForm;
