// TRoomMonitorData: the data of one room and technician wall screen, what
// each message of its load does to it, and the tiles of its two boards. No
// widget: the window paints the tiles and runs the timers.
//
// The load (RunRoomMonitorLoad) posts, in order: 998 "START"; 200 open
// lines; 201 rooms with open bills; 202 cleaning; 203 room calls; 204 the
// day's reservations (reservations in the queue only); 207 {technicians,
// counters}; 208 tea bills (tea bills in use only); 209 open lines of the
// technicians; 999 an error text when a read fails (the rest skipped);
// 997 "FINISH" last in every case.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "monitors/monitor_rules.h"
#include "platform/date_time.h"

class TClientDataSet;
class TTaskContext;

namespace RoomMonitorMsg {
inline constexpr int Start = 998, Finish = 997, Error = 999;
inline constexpr int NotCheckoutData = 200, RoomList = 201, Depurate = 202, RoomCall = 203, OneDayDestine = 204,
                     Workers = 207, TeaBill = 208, ConsumeState = 209;
}  // namespace RoomMonitorMsg

// What the load reads, taken when it starts.
struct TRoomMonitorLoadInput {
  QString StartDate, EndDate, ShopId, MinisterHeadShipID;
  bool IsShowWithHeadShip = false, IsFilterSmallGoods = false;
  bool IsUseWorkerQueue = false, IsDestineCombineWorkerQueue = false, IsUseTeaBill = false;
};
void RunRoomMonitorLoad(TTaskContext& aTask, const TRoomMonitorLoadInput& aInput);

// The options of the panel the boards read (stored with the layout under
// the controls' names).
struct TRoomMonitorSettings {
  // Rooms.
  int RoomOrder = 0;  // 0 按房间号, 1 按楼层, 2 按座位数
  // The filter panel's ticks ("过滤功能": "空闲", "使用", "已完成", "未点单",
  // "已结账"): kept with the layout, they restrict nothing.
  QStringList RoomStates;
  bool RoomCall = true, NoShowAddClock = false, OnlyRoomCall = false, ShowPrepay = false, ShowOtherStatePlus = false,
       ShowRoomType = false, ShowVacancy = false, HideRoom = false, HideWorker = false, ShowWorkerTools = true;
  QString OneRowAmount = QStringLiteral("3");
  QStringList Floors;
  // Technicians.
  int WorkerOrder = 0;  // 0 工号, 1 当前顺序, 2 原始顺序
  bool Sex = false, ShowWithHeadShip = false, FilterSmallGoods = false, ViewTurns = false, ShowAmerce = false,
       ViewSex = false, WorkerStartTime = true, WorkerEndTime = true, ShowSchedule = true, HideRest = false,
       ShowTopCui = false;
  QStringList WorkerRooms, HeadShips;
  QString CuiCount = QStringLiteral("10");
  // Refresh, notices and spoken texts.
  bool AutoRefresh = true;
  QString Seconds = QStringLiteral("30");
  bool AfficheView = false, Reception = false, Depurate = false, DepurateByWorker = true, NotStartWorker = false;
  QString WorkerRoomGreeting = QStringLiteral(u"恭祝技师%s生日快乐。"), ReceiveGreeting = QStringLiteral(u"恭祝贵宾%s生日快乐。"),
          WorkerMark = QStringLiteral(u"◆[工号]☆[姓名]◆"), Mark = QStringLiteral(u"●"),
          DepurateByWorkerText = QStringLiteral(u"请技师%s到房间%s清扫。"), DepurateText = QStringLiteral(u"%s房间需要清扫。"),
          NotStartWorkerText = QStringLiteral(u"请技师[%s]速去上钟。"), SpeakSingle = QStringLiteral("10"),
          SpeakSum = QStringLiteral("30");

  // Reads and writes every item in the layout file (section of the window).
  void Read(const QString& aFile);
  void Write(const QString& aFile) const;
};

// One room tile.
struct TRoomTile {
  int Col = 0, Row = 0;
  TMonitorRoom Room;
  QString ColourState, DrawState;
  bool HasCall = false;
  int CallType = 0;
  QString CallMsg;
  std::optional<TDateTime> CallTime;
};

// One technician tile, or a job title's tile (Title set).
struct TWorkerTile {
  int Col = 0, Row = 0;
  QString Title;
  TMonitorWorker Worker;
  TWorkerStateNames Names;
  QString Turns, RoomText, ScheduleText;
  std::optional<int> RemainMinutes;
};

class TRoomMonitorData {
 public:
  TRoomMonitorData();
  ~TRoomMonitorData();
  TRoomMonitorData(const TRoomMonitorData&) = delete;
  TRoomMonitorData& operator=(const TRoomMonitorData&) = delete;

  enum TEffect : unsigned { efVacancy = 1, efCuiStrip = 2, efRedraw = 4, efFinished = 8 };

  // The shop's values, set at creation.
  bool IsUseWorkerQueue = false, IsDestineCombineWorkerQueue = false;
  int ConsumeAwokeTime = 0, WorkerIDDefaultLength = 0, NamedClockWithAddClockUseType = 0;
  // The queue job titles in their order (id, name).
  std::vector<std::pair<QString, QString>> HeadShips;
  TRoomMonitorSettings Settings;

  // The room cursor on the shared snapshot, with the order the settings choose.
  void TakeRoomSnapshot();
  // Applies one message; an error is logged and that message's rest skipped.
  // aShowing: the window is showing (997 redraws and allows the next load).
  unsigned Apply(int aMsgId, const QVariant& aValue, bool aShowing, TDateTime aNow);

  // The room tiles over aColumns columns in the active order, restricted to
  // the ticked floors, and the counters.
  std::vector<TRoomTile> RoomTiles(int aColumns, TRoomCounters& oCounters);
  // The technician tiles (filtered, ordered, grouped by job title when set).
  std::vector<TWorkerTile> WorkerTiles(int aColumns, TWorkerCounters& oCounters) const;
  // The technicians passing the filter, in the active order.
  std::vector<const TMonitorWorker*> FilteredWorkers() const;
  const TMonitorWorker* FindWorker(const QString& aWorkerId) const;
  // The room calls are loaded (blinking only then).
  bool CallsLoaded() const;
  bool HasCallsOrTea() const;
  // The cleaning rows (room number, technicians) of the notice line.
  std::vector<TNoticeInput::TCleaning> Cleanings() const;
  void RebuildVacancy(TDateTime aNow);
  void RebuildCuiStrip();

  bool IsCanLoadDataSource = true;
  QString FreeCount, WorkCount, RestCount, LeaveCount, StopCount, DestineCount, ApproachingTheOffDutyTimeCount;
  std::vector<TMonitorWorker> Workers;
  std::vector<TVacancyEntry> Vacancy;
  std::vector<TCuiEntry> CuiStrip;
  QList<int> Handled;  // the messages of the last load, in order

  std::unique_ptr<TClientDataSet> cdsJsonRoom, cdstmpNotCheckoutData, cdstmpRoomList, cdsDepurate, cdsVRoomCall,
      cdsOneDayDestine, cdsTeaBill, cdsVConsumeState, cdsWorker;

 private:
  void ApplyOrThrow(int aMsgId, const QVariant& aValue, bool aShowing, TDateTime aNow, unsigned& aEffects);
  void LoadWorkers();
  void CountFreeAndWorking();
  void ApplyConsumeLines(TDateTime aNow);
};

// The items of the settings panel's filter check lists (key, text): the
// floors of the shop and the technician rooms, none (the list hidden) when
// the shared list has fewer than 2 rows; the queue's job titles.
struct TFilterItem {
  QString Key, Text;
};
std::optional<std::vector<TFilterItem>> FloorFilterItems(TClientDataSet* aFloors, const QString& aShopId);
std::optional<std::vector<TFilterItem>> WorkerRoomFilterItems(TClientDataSet* aWorkerRooms);
std::vector<TFilterItem> HeadShipFilterItems(const std::vector<std::pair<QString, QString>>& aHeadShips);

// A room row of the snapshot as the rules read it.
TMonitorRoom MonitorRoomOfRow(const TClientDataSet* aRooms);
// The room areas (key the area's name, which the tea screen filters by)
// and the goods subtypes among aTypeIds; none with fewer than 2 rows.
std::optional<std::vector<TFilterItem>> RoomAreaFilterItems(TClientDataSet* aAreas);
std::optional<std::vector<TFilterItem>> GoodsType1FilterItems(TClientDataSet* aTypes, const QString& aTypeIds);

// The job titles of the rotation queue in their order (id, name).
std::vector<std::pair<QString, QString>> LoadQueueHeadShips();
// The numbers of the technicians called and not started.
QStringList NotStartedWorkerNumbers(const QString& aShopId, const QString& aHeadShips);

// The notices of the notice line as last read from the server.
struct TMonitorNotices {
  QString Main, Deputy, WorkerBirthDay, ClientBirthDay;
  std::optional<TDateTime> LastLoad;
  // Reads the notices and today's birthdays (technicians, or with
  // aReception members) of the shop.
  void Load(const QString& aShopId, TDateTime aNow, bool aReception, const QString& aWorkerMark, const QString& aMark);
};

// The technician job-title list of the screens: the quoted ids of the
// technician titles (GetTechnicianHeadshipIDs).
QString MonitorMinisterHeadShipIDs();
