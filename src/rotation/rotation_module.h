// What the rotation queue adds to the main window: the menu command
// "员工排钟" (right 31) and the background service's timed arrangement.
#pragma once

class TModuleRegistry;

void RegisterRotationModule(TModuleRegistry& aRegistry);
