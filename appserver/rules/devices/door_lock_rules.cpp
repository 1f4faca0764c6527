// The rooms' list saved as the workstations edit it (the door-lock room
// codes of the mapping window among them).
#include "appserver/delta_tables.h"
#include "srv/frontdesk/room_rule.h"

namespace {

const TDeltaTables RoomSaveTables({u"TRoomRule.Save"}, {u"T_ROOM"});

}  // namespace

void srv::TRoomRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_ROOM"), aDelta, oErrorCount, oMessage);
}
