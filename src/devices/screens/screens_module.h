// What the extension screens add to the program: with the shop parameter
// IsUseMonitorManager on, the assigned screens at start-up and the set-up
// window behind 扩展屏设置.
#pragma once

class TModuleRegistry;

void RegisterDeviceScreensModule(TModuleRegistry& aRegistry);
