// What the room state board adds to the main window.
#pragma once

class TModuleRegistry;

// 房态查询 (and the big button that shares it).
void RegisterRoomBoardModule(TModuleRegistry& aRegistry);
