// The reception module's entries in the main window: the menu items that
// open its windows.
#pragma once

class TModuleRegistry;

void RegisterReceptionModule(TModuleRegistry& aRegistry);
