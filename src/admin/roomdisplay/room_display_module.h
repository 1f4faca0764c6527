// What the administration adds to the program.
#pragma once

class TModuleRegistry;

// Fills TRoomDisplaySetup with the display settings' editor (房态样式设置).
void RegisterAdminRoomDisplayModule(TModuleRegistry& aRegistry);
