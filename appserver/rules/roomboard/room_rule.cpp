// TRoomRule: the room-state call-back after reception changes.
#include "appserver/rules/roomboard/room_board_rules.h"
#include "srv/frontdesk/room_rule.h"

// The snapshot is made and the workstations called back once the caller
// has its answer.
void srv::TRoomRule::AsyncNotifyGenerateRoom(const QString& pvShopID) { RoomsChangedAfterAnswer(Context(), {pvShopID}); }
