// Putting a room freed by a checkout on the cleaning list: with the clock
// counts of its receptions when it has any, else plainly.
#pragma once
#include <QString>
#include <vector>

class TDepurateRuleClient;

// One row of the receptions' clock counts of the room.
struct TReceptionClockCount {
  QString ReceiveID;
  int ReceiveAmount = 0;
  int NamedAmount = 0;
  int NormalAmount = 0;
  int AddAmount = 0;
};

struct TCleaningRoom {
  QString RoomID;
  QString ShopID;
  QString AutoID;     // the new cleaning id
  QString WorkerIDs;  // the cleaning technicians, one comma list
  std::vector<TReceptionClockCount> ClockCounts;
};

// The server's answer, 0 on success.
int DispatchRoomCleaning(TDepurateRuleClient& proxy, const TCleaningRoom& room);

// Sets a room being freed by hand through its cleaning at once: started and
// then ended, by any worker.
void CleanRoomAtOnce(TDepurateRuleClient& proxy, const QString& roomID, const QString& shopID);
