#include "foundation/shared/lock_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <utility>

#include "foundation/alert_window.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/shared/login_routines.h"
#include "platform/client_data_set.h"
#include "serverlink/base_dssm.h"

TLockForm* LockForm = nullptr;

namespace {

const TLockScreenMainWindow* MainWindow() { return FindService<TLockScreenMainWindow>(); }

}  // namespace

TLockForm::TLockForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("LockForm"));
  setWindowTitle(QStringLiteral(u"已锁定"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Minimise and maximise only: no close button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint);
  resize(274, 137);

  lblID = new QLabel(QStringLiteral(u"用户名"), this);
  lblPwd = new QLabel(QStringLiteral(u"密码"), this);
  edtID = new QLineEdit(this);
  edtID->setObjectName(QStringLiteral("edtID"));
  edtPwd = new QLineEdit(this);
  edtPwd->setObjectName(QStringLiteral("edtPwd"));
  edtPwd->setEchoMode(QLineEdit::Password);
  btnVerify = new QPushButton(QStringLiteral(u"认证"), this);
  btnVerify->setObjectName(QStringLiteral("btnVerify"));
  btnVerify->setFocusPolicy(Qt::ClickFocus);
  btnVerify->setAutoDefault(false);
  auto* grid = new QGridLayout(this);
  grid->addWidget(lblID, 0, 0);
  grid->addWidget(edtID, 0, 1);
  grid->addWidget(lblPwd, 1, 0);
  grid->addWidget(edtPwd, 1, 1);
  grid->addWidget(btnVerify, 2, 1, Qt::AlignRight);
  connect(btnVerify, &QPushButton::clicked, this, [this] {
    try {
      btnVerifyClick();
    } catch (const std::exception& e) {
      AppMessageBox(QString::fromUtf8(e.what()), AppCaption, MB::ICONERROR);
    }
  });

  const TLockScreenMainWindow* main = MainWindow();
  if (TAppInfo().UseFingerDev() == 1 && main && main->StartFingerSearch && BaseDSSM &&
      BaseDSSM->cdsFingerPrintsUser && BaseDSSM->cdsFingerPrintsUser->Active()) {
    TClientDataSet rows;
    rows.CloneCursor(BaseDSSM->cdsFingerPrintsUser, true);
    QStringList templates;
    for (rows.First(); !rows.Eof(); rows.Next())
      templates << rows.FieldByName(QStringLiteral("F_FINGERPRINT"))->AsString();
    QPointer<TLockForm> self(this);
    main->StartFingerSearch(templates, [self](bool found, int index) {
      if (self) self->FingerPrintFound(found, index);
    });
    FFingerArmed = true;
  }
  qApp->installEventFilter(this);
  LockForm = this;
}

TLockForm::~TLockForm() {
  qApp->removeEventFilter(this);
  if (FFingerArmed)
    if (const TLockScreenMainWindow* main = MainWindow(); main && main->EndFingerSearch) main->EndFingerSearch();
  if (LockForm == this) LockForm = nullptr;
}

void TLockForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  edtPwd->clear();
  edtID->setText(LoginUserName);
  edtID->setFocus();
  if (QScreen* s = screen()) {
    const QRect area = s->geometry();
    const QRect frame = frameGeometry();
    move(area.width() - frame.width(), area.height() - frame.height() - 50);
  }
}

void TLockForm::closeEvent(QCloseEvent* aEvent) {
  if (!FUnlocked) {
    aEvent->ignore();
    return;
  }
  if (const TLockScreenMainWindow* main = MainWindow(); main && main->SetMainUnlock) main->SetMainUnlock(true);
  TBaseForm::closeEvent(aEvent);
}

// Esc does not unlock.
void TLockForm::reject() {
  if (FUnlocked) TBaseForm::reject();
}

void TLockForm::btnVerifyClick() {
  QString user, message;
  const TLoginStep step = PasswordLogin(this, edtID, edtPwd, user, message);
  if (step == TLoginStep::Refused || step == TLoginStep::Accepted)
    Unlock(step == TLoginStep::Accepted, user, message, false);
}

void TLockForm::FingerPrintFound(bool aFound, int aIndex) {
  if (!aFound || aIndex < 0 || BaseDSSM == nullptr || BaseDSSM->cdsFingerPrintsUser == nullptr) return;
  TClientDataSet rows;
  rows.CloneCursor(BaseDSSM->cdsFingerPrintsUser, true);
  if (aIndex >= rows.RecordCount()) return;
  rows.SetRecNo(aIndex + 1);
  FingerPrintUnlock(rows.FieldByName(QStringLiteral("F_IDENTITYID"))->AsString());
}

void TLockForm::FingerPrintUnlock(const QString& aIdentityID) {
  QString user, message;
  const TLoginStep step = FingerPrintLogin(this, aIdentityID, user, message);
  if (step == TLoginStep::Refused || step == TLoginStep::Accepted)
    Unlock(step == TLoginStep::Accepted, user, message, true);
}

void TLockForm::Refuse(const QString& aText, unsigned aIcon) {
  edtPwd->clear();
  edtID->setFocus();
  AppMessageBox(aText, AppCaption, aIcon);
}

void TLockForm::Unlock(bool aAccepted, const QString& aUser, const QString& aMessage, bool aByFinger) {
  if (!aAccepted) {
    Refuse(LoginRefusedText(aMessage), MB::ICONERROR);
    return;
  }
  const QString refusal = LoginShopRefusal(aByFinger ? aUser : QString());
  if (!refusal.isEmpty()) {
    // The refused operator's rights do not stay in force on the room board.
    UserPopedom.clear();
    UserShopID.clear();
    Refuse(refusal, MB::ICONINFORMATION);
    return;
  }
  const QString previous = LoginUserName;
  RecordLogin(aUser);
  FUnlocked = true;
  close();
  SaveLoginLog((aByFinger ? QStringLiteral(u"锁屏-指纹登陆-") : QStringLiteral(u"锁屏-账号登陆-")) +
               previous);
  Alert()->Show(LoginUserName, aByFinger ? QStringLiteral(u"指纹登陆成功") : QStringLiteral(u"登陆成功"));
  if (const TLockScreenMainWindow* main = MainWindow(); main && main->UpdateUser) main->UpdateUser();
}

// ---- Input while locked ----

bool TLockForm::Inside(QWidget* aWidget) const { return aWidget && (aWidget == this || isAncestorOf(aWidget)); }

// Message boxes and other modal dialogs answer as usual.
bool TLockForm::InDialog(QWidget* aWidget) const {
  QWidget* top = aWidget->window();
  return qobject_cast<QMessageBox*>(top) || (top != this && top->isModal());
}

void TLockForm::ShowLocked() { AppMessageBox(LockedText, AppCaption, MB::ICONINFORMATION); }

bool TLockForm::eventFilter(QObject* aObject, QEvent* aEvent) {
  if (!aObject->isWidgetType()) return false;
  switch (aEvent->type()) {
    case QEvent::ContextMenu:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
      return FilterInput(static_cast<QWidget*>(aObject), aEvent);
    case QEvent::ShortcutOverride: {
      // Keys outside the lock reach no shortcut: they come as key presses.
      QWidget* target = static_cast<QWidget*>(aObject);
      if (Inside(target) || InDialog(target)) return false;
      aEvent->accept();
      return true;
    }
    default:
      return false;
  }
}

bool TLockForm::FilterInput(QWidget* aTarget, QEvent* aEvent) {
  if (InDialog(aTarget)) return false;
  const bool inside = Inside(aTarget);
  switch (aEvent->type()) {
    case QEvent::ContextMenu:
      if (std::exchange(FRightPressRefused, false) &&
          static_cast<QContextMenuEvent*>(aEvent)->reason() == QContextMenuEvent::Mouse)
        return true;
      ShowLocked();
      return true;
    case QEvent::MouseButtonDblClick:
      if (static_cast<QMouseEvent*>(aEvent)->button() != Qt::LeftButton) return false;
      ShowLocked();
      return true;
    case QEvent::MouseButtonPress: {
      const Qt::MouseButton button = static_cast<QMouseEvent*>(aEvent)->button();
      if (button == Qt::RightButton) {
        FRightPressRefused = true;
        ShowLocked();
        return true;
      }
      if (button != Qt::LeftButton) return false;
      if (inside) return false;
      const TLockScreenRoomBoard* boards = FindService<TLockScreenRoomBoard>();
      QWidget* board = boards && boards->OpenBoard ? boards->OpenBoard() : nullptr;
      const bool onBoard = board && (aTarget == board || board->isAncestorOf(aTarget));
      // Buttons take no click, on the board neither.
      if (onBoard && !qobject_cast<QAbstractButton*>(aTarget)) return false;
      ShowLocked();
      return true;
    }
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(aEvent)->key();
      const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
      if (!inside) {
        if (enter) {
          raise();
          activateWindow();
          edtID->setFocus();
          edtID->selectAll();
        } else {
          ShowLocked();
        }
        return true;
      }
      if (!enter) return false;
      if (aTarget == edtPwd && !edtPwd->text().isEmpty()) {
        btnVerify->click();
        return true;
      }
      if (aTarget == edtID || aTarget == edtPwd) {
        focusNextChild();
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}
