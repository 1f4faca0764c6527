// TRoomRule: the room-state call-back after reception changes.
#include "appserver/rules/roomboard/room_board_rules.h"
#include "srv/frontdesk/room_rule.h"

void srv::TRoomRule::AsyncNotifyGenerateRoom(const QString& pvShopID) {
  RegenerateRoomSnapshot(Db(), pvShopID);
  BroadcastToChannel(QStringLiteral("1"));
}
