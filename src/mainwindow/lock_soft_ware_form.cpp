/*
 * Covers the main window's rectangle with a frameless dialog that ends in one of two modal
 * results. Enter in the box or the confirm button sends the password with the current login name
 * to the server; acceptance closes the dialog, refusal leaves it open for another try. A global
 * pointer names the instance built last while it lives.
 */
#include "mainwindow/lock_soft_ware_form.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/picture_resource.h"
#include "foundation/start_up_values.h"
#include "proxies/members/user_rule_client.h"
#include "serverlink/proxy_base.h"

TLockSoftWareForm* LockSoftWareForm = nullptr;

TLockSoftWareForm::TLockSoftWareForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("LockSoftWareForm"));
  setWindowTitle(QStringLiteral(u"锁定"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  // Without a main window the cover is 1024 by 768 at the origin; picture and controls are all
  // placed from this rectangle.
  const QRect area = ::MainForm ? ::MainForm->geometry() : QRect(0, 0, 1024, 768);
  setGeometry(area);

  imgMain = new QLabel(this);
  imgMain->setObjectName(QStringLiteral("imgMain"));
  imgMain->setGeometry(0, 0, area.width(), area.height());
  imgMain->setScaledContents(true);
  QPixmap pic;
  // The login's picture: the password panel's one reads "修改密码".
  if (TPictureResource().FillJpgRes(pic, QStringLiteral("Login_JPG"))) imgMain->setPixmap(pic);

  // The design places, moved down 52 (box) and 54 (buttons) pixels.
  const int cx = area.width() / 2, cy = area.height() / 2;
  edtPwd = new QLineEdit(this);
  edtPwd->setObjectName(QStringLiteral("edtPwd"));
  edtPwd->setEchoMode(QLineEdit::Password);
  edtPwd->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
  // At a height of 768, cy is 384, so the box starts at 424 and the buttons at 462.
  edtPwd->setGeometry(cx - 100, cy - 12 + 52, 200, 24);
  btnEnter = new QPushButton(QStringLiteral(u"确定"), this);
  btnEnter->setObjectName(QStringLiteral("btnEnter"));
  btnEnter->setFlat(true);
  btnEnter->setGeometry(cx - 100, cy + 24 + 54, 90, 28);
  btnExit = new QPushButton(QStringLiteral(u"退出"), this);
  btnExit->setObjectName(QStringLiteral("btnExit"));
  btnExit->setFlat(true);
  btnExit->setGeometry(cx + 10, cy + 24 + 54, 90, 28);
  // Push buttons in a dialog are auto-default; left so, Enter in the box could press one besides
  // emitting returnPressed.
  btnEnter->setAutoDefault(false);
  btnExit->setAutoDefault(false);
  connect(edtPwd, &QLineEdit::returnPressed, this, &TLockSoftWareForm::btnEnterClick);
  connect(btnEnter, &QPushButton::clicked, this, &TLockSoftWareForm::btnEnterClick);
  connect(btnExit, &QPushButton::clicked, this, &TLockSoftWareForm::btnExitClick);
  LockSoftWareForm = this;
}

TLockSoftWareForm::~TLockSoftWareForm() {
  // Destroying an older instance must not clear the pointer of a newer one.
  if (LockSoftWareForm == this) LockSoftWareForm = nullptr;
}

void TLockSoftWareForm::btnEnterClick() {
  // The server checks the password (and throttles repeated failures); the
  // operator's rights and shop stay as they are.
  QString message, popedom, shop;
  bool accepted;
  {
    TUserRuleClient client;
    // An empty login name is refused before any server call.
    accepted = !LoginUserName.isEmpty() && client.Login(LoginUserName, edtPwd->text(), message, popedom, shop);
  }
  if (accepted) {
    done(QDialog::Accepted);
    return;
  }
  AppMessageBox(QStringLiteral(u"密码错误!"), AppCaption, MB::ICONINFORMATION);
  edtPwd->clear();
  edtPwd->setFocus();
}

void TLockSoftWareForm::btnExitClick() { done(QDialog::Rejected); }

// Escape does not leave the lock (leaving it ends the program).
void TLockSoftWareForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_Escape) return;
  TBaseForm::keyPressEvent(aEvent);
}
