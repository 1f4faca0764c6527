// What the room devices' windows add to the program.
#pragma once

class TModuleRegistry;

// Opens the door-lock room mapping by "门锁" (right 27).
void RegisterDevicesModule(TModuleRegistry& aRegistry);
