// What the online services add to the main window: the window "雾桥"
// (menu item mmiQuorna, no right) and the cloud login at the end of the
// main window's creation; the background service's monthly SMS fee.
#pragma once

class TModuleRegistry;

void RegisterOnlineModule(TModuleRegistry& aRegistry);
