/*
 * Reports rooms to the cleaning service, either as a new cleaning entry or as a cleaning that is
 * started and ended in one go. A new entry carries the reception ids and their summed clock counts
 * when the room has any.
 */
#include "proxies/frontdesk/cleaning_dispatch.h"

#include <QStringList>

#include "proxies/frontdesk/depurate_rule_client.h"

int DispatchRoomCleaning(TDepurateRuleClient& proxy, const TCleaningRoom& room) {
  // Without receptions the plain call is used, so the longer one never gets an empty id list.
  if (room.ClockCounts.empty()) return proxy.AddRoom(room.RoomID, room.ShopID, room.AutoID, room.WorkerIDs);
  QStringList ids;
  int receive = 0, named = 0, normal = 0, add = 0;
  // Counts are added up over all receptions: named amounts of 1 and 2 are sent as 3, beside the
  // ids as "A,B".
  for (const TReceptionClockCount& c : room.ClockCounts) {
    ids << c.ReceiveID;
    receive += c.ReceiveAmount;
    named += c.NamedAmount;
    normal += c.NormalAmount;
    add += c.AddAmount;
  }
  return proxy.AddRoomWithReceive(room.RoomID, room.ShopID, room.AutoID, room.WorkerIDs,
                                  ids.join(QLatin1Char(',')), receive, named, normal, add);
}

void CleanRoomAtOnce(TDepurateRuleClient& proxy, const QString& roomID, const QString& shopID) {
  const QString anyWorker = QStringLiteral("随意");
  // The order matters: "S" starts the cleaning and "E" ends it.
  proxy.SetDepurateState(roomID, shopID, anyWorker, QStringLiteral("S"));
  proxy.SetDepurateState(roomID, shopID, anyWorker, QStringLiteral("E"));
}
