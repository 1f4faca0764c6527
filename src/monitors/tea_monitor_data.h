// TTeaMonitorData: the data of one tea-service wall screen: the rooms that
// pass its floor and area filter, the room calls and tea bills of its load,
// and the lists of tea waiting and delivered in the current business day.
//
// The load (RunTeaMonitorLoad) posts 998 "START", 2 {RoomCall, TeaBill}
// and 997 "FINISH". Room calls that cannot be read travel empty; when the
// tea bills cannot be read no 2 is posted.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "monitors/room_monitor_data.h"
#include "platform/date_time.h"

class TClientDataSet;
class TTaskContext;

void RunTeaMonitorLoad(TTaskContext& aTask, const QString& aShopId);
// Asks the server to regenerate the shop's room snapshot.
void NotifyGenerateRoom(const QString& aShopId);

struct TTeaOrder {
  QString GoodsId, GoodsName, RoomId, RoomShowId, MinisterId, ReceiveId;
  int Amount = 1;
  std::optional<TDateTime> Start, End;
  int WaitMinutes(TDateTime aNow) const;  // -1 without an order time
  int UsedMinutes() const;               // -1 without an order time
};

struct TTeaMonitorSettings {
  bool AutoRefresh = true, RoomCall = true;
  QString Seconds = QStringLiteral("30"), WarningMinute = QStringLiteral("10"), MsgFont = QStringLiteral("13");
  // The tea lists' own refresh count (stored, without effect).
  QString Reflash = QStringLiteral("10");
  // The states painted in their own colours (cbCheckIn ... cbTake); the
  // others are painted as free rooms.
  bool CheckIn = false, CheckOut = false, Do = false, Finish = false, Take = false;
  bool ShowPrepay = false, NoShowAddClock = false, OnlyRoomCall = false, ShowWorker = false;
  QString OneRowAmount = QStringLiteral("3");
  // The state a room of state aState is painted in: itself when its box is
  // ticked (空闲 always), otherwise 空闲.
  QString ShownState(const QString& aState) const;
  int RoomOrder = 0;     // 0 按房间号, 1 按座位数
  int WaitOrder = 0;     // 0 点茶时间升序(默认), 1 降序
  int ArrivalOrder = 1;  // 0 送达时间升序, 1 送达时间降序(默认)
  int TimeFormat = 0;    // 0 "MM-DD hh:nn", 1 "hh:nn"
  QStringList Floors, Areas, GoodsTypes1;
  void Read(const QString& aFile);
  void Write(const QString& aFile) const;
};

class TTeaMonitorData {
 public:
  TTeaMonitorData();
  ~TTeaMonitorData();
  TTeaMonitorData(const TTeaMonitorData&) = delete;
  TTeaMonitorData& operator=(const TTeaMonitorData&) = delete;

  TTeaMonitorSettings Settings;
  QString ShopId, ChargeTeaTypeIDs;
  QString WorkerQueueStartTime, WorkerQueueEndTime;

  // The cursor on the shared snapshot with the order and the room filter.
  void TakeRoomSnapshot();
  // The filter's rooms (cdsRoomClone) again.
  void FilterRooms();
  QString RoomFilterText() const;
  // Message 2 (room calls, tea bills), then both lists; a failure is logged
  // and the steps not done keep their data. Answers whether it applied.
  bool ApplyData(const QVariant& aValue, TDateTime aNow);
  void LoadWaitingTea();
  void LoadFinishedTea(TDateTime aNow);
  // The list orders over already read rows (for tests and re-sorting).
  void SortLists();

  bool HasCallsOrTea() const;
  // The room tiles over aColumns columns (the filter's rooms in the active
  // order) with their calls.
  std::vector<TRoomTile> RoomTiles(int aColumns) const;
  int OverdueMinutes() const;  // the warning minutes (10 when not a number)

  std::set<QString> RoomClone;  // room ids passing the filter
  std::vector<TTeaOrder> Waiting, Finished;
  std::unique_ptr<TClientDataSet> cdsJsonRoom, cdsVRoomCall, cdsTeaBill;
};
