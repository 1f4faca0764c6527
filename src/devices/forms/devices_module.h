// What the room devices' windows add to the program.
#pragma once

class TModuleRegistry;

// Opens the door-lock room mapping by "门锁" (right 27) and the QR sheet by
// "微信二维码" (right 11); starts the room-call
// pop-up when the main window asks for it.
void RegisterDevicesModule(TModuleRegistry& aRegistry);
