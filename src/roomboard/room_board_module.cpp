#include "roomboard/room_board_module.h"

#include "foundation/module_registry.h"
#include "roomboard/room_board_form.h"

void RegisterRoomBoardModule(TModuleRegistry& aRegistry) {
  TMenuCommand board;
  board.Right = 27;
  board.Open = [](QWidget* aOwner) { OpenRoomStateBoard(aOwner, true); };
  aRegistry.AddMenuCommand({QStringLiteral("mmiRoomState")}, board);
}
