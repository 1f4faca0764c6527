// What the wall screens add to the main window: 显示员工房态扩展屏, 茶水状态扩展屏,
// 扩展屏设置, the screens opened at start-up, and the opener of the
// extension-screen manager.
#pragma once
#include <functional>

#include "foundation/service_slot.h"

class QWidget;
class TModuleRegistry;

void RegisterMonitorsModule(TModuleRegistry& aRegistry);

// The extension-screen manager's set-up window, which 扩展屏设置 opens while
// the shop parameter IsUseMonitorManager is on.
struct TMonitorManagerSetupWindow {
  std::function<void(QWidget* aOwner)> Show;
};
WEXO_SERVICE_SLOT(TMonitorManagerSetupWindow);

// The start-up screens of MonitorSetup.ini (slots 2 and 3 of both kinds).
void OpenStartupMonitors(QWidget* aOwner);
