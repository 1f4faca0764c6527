// The system parameter window's openers: the menu item, the background
// service window's "重新配置" and the start routine's depot case.
#pragma once

class TModuleRegistry;

void RegisterAdminParametersModule(TModuleRegistry& aRegistry);
