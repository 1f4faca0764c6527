// The room-state notices the door windows ask for after a change: the
// shop's snapshot made again and the workstations called back with "1".
#include "appserver/rules/roomboard/room_board_rules.h"
#include "srv/frontdesk/consume_rule.h"
#include "srv/frontdesk/room_rule.h"

void srv::TRoomRule::AsyncNotifyGenerateRoom(const QString& pvShopID) {
  RegenerateRoomSnapshot(Db(), pvShopID);
  BroadcastToChannel(QStringLiteral("1"));
}

void srv::TConsumeRule::AsyncNotifyGenerateRoom(const QString& pvShopID) {
  RegenerateRoomSnapshot(Db(), pvShopID);
  BroadcastToChannel(QStringLiteral("1"));
}
