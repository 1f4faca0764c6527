// TBackgroundServiceForm "后台服务程序": the background service's window,
// hidden behind its notification-area icon. It shows the options (disabled:
// the system-parameter window sets them), reconfigures the service on
// "更新服务" and holds the service's log.
#pragma once
#include <QMap>
#include <QPointer>
#include <functional>

#include "foundation/background_service_options.h"
#include "foundation/base_form.h"

class QAbstractButton;
class QPlainTextEdit;
class QPushButton;
class QSystemTrayIcon;
class QTimer;
class QWidget;
class TBackgroundService;


class TBackgroundServiceForm : public TBaseForm {
 public:
  // Configures aService from the options file (its first configuration).
  TBackgroundServiceForm(TBackgroundService* aService, QWidget* aOwner = nullptr);
  ~TBackgroundServiceForm() override;

  // "更新服务": the options again, and the service configured from them.
  void UpdateService();
  // "重新配置": right 20, then the system-parameter window's tab.
  void Reconfigure();
  // The idle lock's check (every second): with [SoftSet] IsLock on and no
  // input for LockSec seconds the lock starts.
  void CheckIdleLock();
  // With "NewLock" in the working folder the screen lock over the room
  // board (not twice), else the password box, whose refusal ends the program.
  void ShowLockForm();
  // Keeps the pointer on this window's display (on this thread).
  void KeepPointer();
  // The idle time the lock reads (the program's input by default).
  std::function<qint64()> IdleMilliseconds;
  QTimer* tmrLockSoft = nullptr;

  QPushButton* bbtnUpdate = nullptr;
  QPushButton* bbtnCancel = nullptr;
  QPushButton* btnSave = nullptr;
  QWidget* pnlDeploy = nullptr;
  QPlainTextEdit* mmLog = nullptr;
  QMap<QString, QAbstractButton*> Options;  // by control name

 protected:
  void closeEvent(QCloseEvent* aEvent) override;
  void showEvent(QShowEvent* aEvent) override;
  void hideEvent(QHideEvent* aEvent) override;

 private:
  void ShowOptions();
  QPointer<TBackgroundService> FService;  // the owner may free it first
  QSystemTrayIcon* TrayIcon1 = nullptr;
};
