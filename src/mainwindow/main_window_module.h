// What the main window offers the other modules.
#pragma once

class TModuleRegistry;

// The screen lock's way into the open main window, and the start-up's
// outside steps (the program's own).
void RegisterMainWindowModule(TModuleRegistry& aRegistry);
