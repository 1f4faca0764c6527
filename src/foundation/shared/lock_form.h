// TLockForm: the screen lock. While it exists only the open room board and
// this small window take input; an operator account and password, or a
// matched fingerprint, unlocks it, and the unlock goes to the login log.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/base_form.h"
#include "foundation/service_slot.h"
#include "foundation/shared/login_routines.h"

class QLabel;
class QLineEdit;
class QPushButton;

// What the lock needs of the main window, a slot the main window fills:
// its functions reach the open main window and do nothing while none is.
struct TLockScreenMainWindow {
  std::function<void(bool)> SetMainUnlock;  // attaches (true) or detaches the main menu
  std::function<void()> UpdateUser;         // shows the operator in the main window's status bar
  // Starts identifying fingerprints against the templates (index = row
  // number); the callback gets a found flag and the matched index (-1 none).
  std::function<void(const QStringList& aTemplates, std::function<void(bool, int)> aFound)> StartFingerSearch;
  std::function<void()> EndFingerSearch;
};
WEXO_SERVICE_SLOT(TLockScreenMainWindow);

// The open room board, which takes input while the screen is locked; a slot
// the room boards fill.
struct TLockScreenRoomBoard {
  std::function<QWidget*()> OpenBoard;  // nullptr when none is open
};
WEXO_SERVICE_SLOT(TLockScreenRoomBoard);

inline const QString LockedText = QStringLiteral(u"软件已锁定, 请认证!");


class TLockForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TLockForm(QWidget* aOwner = nullptr);
  ~TLockForm() override;

  // "认证": unlock by account and password.
  void btnVerifyClick();
  // Unlock by the operator account of a matched fingerprint.
  void FingerPrintUnlock(const QString& aIdentityID);
  // The fingerprint search's answer: aIndex is the matched row of
  // BaseDSSM->cdsFingerPrintsUser, -1 for none.
  void FingerPrintFound(bool aFound, int aIndex);
  bool Unlocked() const { return FUnlocked; }

  QLabel* lblID;
  QLabel* lblPwd;
  QLineEdit* edtID;
  QLineEdit* edtPwd;
  QPushButton* btnVerify;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void closeEvent(QCloseEvent* aEvent) override;
  void reject() override;
  bool eventFilter(QObject* aObject, QEvent* aEvent) override;

 private:
  // Steps 3 to 6 of both unlocks, after the login call answered.
  void Unlock(bool aAccepted, const QString& aUser, const QString& aMessage, bool aByFinger);
  void Refuse(const QString& aText, unsigned aIcon);
  bool Inside(QWidget* aWidget) const;
  bool InDialog(QWidget* aWidget) const;
  bool FilterInput(QWidget* aTarget, QEvent* aEvent);
  void ShowLocked();

  bool FUnlocked = false;
  bool FFingerArmed = false;
  // The context-menu request that follows a refused right press is not told twice.
  bool FRightPressRefused = false;
};

// The lock window while one exists.
extern TLockForm* LockForm;
