// The refresh of a room board: the background task "LoadDataSource" that
// reads the board's data from the server in a fixed order and hands each
// result to the window as a numbered task message, and the gate that keeps
// one refresh running per board (the plain board queues one more).
//
// Messages, in the order sent (a read that fails ends its group and sends
// nothing for it; 997 always comes last):
//   998 "START"; 50; 302; 300; 301; 51; 52; 53; 54; 48 {"CheckoutCount"}
//   (the filter board sends 55 before 48); 55; 56; 49 {"EnterSum" ...};
//   57; 71 {technician counts}; 58; 59; 70; 84 text; 60; 62; 61; 63;
//   64 "CreatePriorQueue"; 65 guests; the plain board's 66 {the shared room
//   snapshot, installed into cdsJsonRoom on the user-interface thread};
//   997 "FINISH".
// Packets travel as their data-packet bytes.
#pragma once
#include <QString>
#include <QVariant>

#include "foundation/system_parameter.h"
#include "platform/date_time.h"

class TTaskContext;

enum class TRoomBoardKind { Plain, Filter };

// Message ids of the refresh.
namespace RoomBoardMsg {
inline constexpr int Start = 998, Finish = 997, Error = 999;
inline constexpr int CurDayNoSchedule = 50, RFIDLog = 302, LockingHandBrand = 300, NotCheckoutDateTime = 301,
                     OneDayDestine = 51, Depurate = 52, RoomCall = 53, RoomState = 54, CheckoutCount = 48,
                     HandBrand = 55, Receive = 56, EntryStatistic = 49, WorkerQueue = 57, WorkerCounts = 71,
                     WorkerQueueByDynamic = 58, WQSNotFinished = 59, AbnormalWorkerQueue = 70, ClockMsg = 84,
                     TeaBill = 60, ConsumeStateClone = 62, ConsumeState = 61, ConsumeStopClock = 63,
                     CreatePriorQueue = 64, TotalCheckIn = 65, RoomSnapshot = 66;
}  // namespace RoomBoardMsg

// The business-day window of the check-out count and the entry statistics:
// start and end as "yyyy-MM-dd HH:mm:ss" from the business day's start S
// and end E ("HH:mm:ss") at the moment now.
struct TBusinessDayWindow {
  QString Start, End;
};
TBusinessDayWindow BusinessDayWindow(const QString& S, const QString& E, TDateTime aNow);

// Everything the task reads, taken when it is created.
struct TRoomBoardRefreshInput {
  TRoomBoardKind Kind = TRoomBoardKind::Plain;
  QString StartDate, EndDate;  // the business day of GetWorkerQueueDayRange
  QString ShopId;              // ThisShopID
  bool IsRoomChecked = true;
  QString BusinessStartTime, BusinessEndTime;
  QString FormatDefaultTeaTypeForSql, FormatDefaultGoodsForSql, MinisterCostHeadShipIds;
  QString SelectorShopId;     // the shop shown in the shop selector
  QString WorkstationShopId;  // snapshot and its regeneration
  bool HasRight231 = false;   // the operator's right 231
  TShopWorkerQueueParameter Shop;
  TDateTime Now;
};

// The task body. Each group's proxy lives for its group; a group's failure
// is not reported.
void RunRoomBoardRefresh(TTaskContext& aTask, const TRoomBoardRefreshInput& aInput);

// The job-count line of message 84.
QString ClockCountText(int aOneDayCheck, int aOneDayNoCheck, int aNoCheck);

// When a board's refresh may start, and whether one more must follow.
class TRoomBoardRefreshGate {
 public:
  explicit TRoomBoardRefreshGate(TRoomBoardKind aKind) : FKind(aKind) {}
  enum TDecision { Drop, Pend, Start };
  // A request: dropped (link down, a key less than 1000 ms ago, the filter
  // board while running), pending (plain board while running) or started.
  // aTickNow and aKeyTick are millisecond tick counts (unsigned 32 bits).
  TDecision Request(bool aLinkDown, quint32 aTickNow, quint32 aKeyTick, bool aKeyPressed);
  void Started();          // the task was created
  void TaskStarted();      // message 998
  // Message 997: true when the pending refresh must run now.
  bool Finished();
  bool Running() const { return FRunning; }
  bool Pending() const { return FPending; }

 private:
  TRoomBoardKind FKind;
  bool FRunning = false;      // plain: bbtnRefresh disabled
  bool FTaskRunning = false;  // filter: IsRunningTask
  bool FPending = false;      // plain: FIsImmediatelyRefresh
};
