// The reception windows the room boards open from their room menu and
// their drag and drop, registered by item name.
#pragma once

class TModuleRegistry;

void RegisterBoardRoomCommands(TModuleRegistry& aRegistry);
