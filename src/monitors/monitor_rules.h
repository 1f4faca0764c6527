// The rules of the wall screens that need no window: captions and layout
// file names, placement on a display, tile grids, the states a room or a
// technician is drawn in, the technicians' texts, the vacancy strip, the
// notice line, the spoken-text display time and the tea lists' texts.
#pragma once
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/date_time.h"

// The product title: the captions of the room screens (title + slot
// suffix), the name the refresh job and the companion link look them up by,
// and the stem of their layout files.
inline const QString MonitorProductTitle = QStringLiteral(u"岚舟管理系统 服务热线 400-000-0000");
inline const QString MonitorLayoutFolder = QStringLiteral("BackgroundGridini");
inline const QString MonitorDefaultFolder = QStringLiteral("GridIni");

// " (一)", " (二)", " (三)" for slots 1 to 3; empty otherwise.
QString MonitorSlotSuffix(int aSlot);
// The slot of a caption by its suffix, 0 for none.
int MonitorSlotOfCaption(const QString& aCaption);
QString RoomMonitorCaption(int aSlot);
QString TeaMonitorCaption(int aSlot);  // "茶水扩展屏 (一)" ...
// "BackgroundGridini\" + caption + ".Ini".
QString MonitorLayoutFile(const QString& aCaption);

// Where SetMonitorIndex puts a screen: the display's rectangle (none when
// the number names no display), the layout file it reads until shown, and
// the index it keeps. aStem is "RoomStateForMonitorForm" or
// "TeaStateForMonitorForm"; a negative number places nothing.
struct TMonitorPlacement {
  std::optional<QRect> Geometry;
  QString StoreFile;
  int MonitorIndex = 0;
};
TMonitorPlacement PlaceOnDisplay(int aIndex, const std::vector<QRect>& aDisplays, const QString& aStem);

// The refresh seconds of the box as FormShow takes them: 30 unless a whole
// number from 5 to 1800.
int RefreshSecondsOfBox(const QString& aText);

// Tile columns over a width: at least one (a tile wider than the width
// still gives one column).
int TileColumns(int aWidth, int aTileWidth);
int TileRows(int aTiles, int aColumns);

// ---- Rooms ------------------------------------------------------------

// What the room rules read of one room row of the snapshot.
struct TMonitorRoom {
  QString ShowId, RoomId, State, StatePlus, FloorId, RoomTypeName, WorkerStr, WorkerVacancy, Amount, TeaBill,
      DestineInfo, WorkerStrTaken;
  int CheckIn = 0, OverAmount = 0, NoDoAmount = 0, PrepayState = 0;
  bool PriorCheckout = false, Taken = false, RemindStop = false;
  std::optional<int> AwokeMinutes, NoDoMinutes;
  std::optional<TDateTime> EndDateTime;
};

// The state a room's tile is coloured by ("空闲占用" for a free room taken).
QString RoomColourState(const TMonitorRoom& aRoom);
// The state its texts are drawn in.
QString RoomDrawState(const TMonitorRoom& aRoom);
// One item of a room's technician list as drawn: the number's last
// aIdLength characters (one more with "+"), not started when it held "@".
struct TRoomWorkerItem {
  QString Text;
  bool NotStarted = false;
};
TRoomWorkerItem RoomWorkerItem(const QString& aItem, int aIdLength);
// The technicians per line of the box: 3 unless a whole number of at least 1.
int WorkersPerLine(const QString& aText);
// The minutes a tile shows: for 占用/使用中 the minutes left now, for 已完成
// the minutes since the end; none otherwise.
std::optional<int> RoomTileMinutes(const TMonitorRoom& aRoom, const QString& aDrawState, TDateTime aFreshTime,
                                   TDateTime aNow);

// Room counters of the bottom bar.
struct TRoomCounters {
  int Total = 0, Free = 0, Hurry = 0;
  QString UseText() const;   // "使用:" + (total - free - hurry)
  QString FreeText() const;  // "空闲:" + free
  QString CuiText() const;   // "催钟:" + hurry
};

// One vacancy entry: minutes until the room is free, -9 finished, -8 overdue.
struct TVacancyEntry {
  QString ShowId;
  int Minute = 0;
  TDateTime At;
};
struct TVacancyLine {
  QString ShowId;
  std::optional<TDateTime> Start, End;
  double StartTimes = 0, Amount = 1;
};
// The rooms that will be free soonest, in strip order.
std::vector<TVacancyEntry> BuildRoomVacancy(const QStringList& aRooms, const std::vector<TVacancyLine>& aLines,
                                            TDateTime aNow);
// The strip cell's lower text: "已完成", "未下钟" or the minutes left now.
QString VacancyCellText(const TVacancyEntry& aEntry, TDateTime aNow);

// ---- Technicians ------------------------------------------------------

// What the technician rules read and derive of one technician row.
struct TMonitorWorker {
  QString WorkerId, ShowId, Name, HeadShipId, HeadShipName, QueueHeadShipId, HeadShipFlag, Sex, ScheduleId,
      WorkerRoomId;
  int State = 1, CurrentIndex = 0, OriginalIndex = 0, RemainSecond = 0, TheWatch = 0, NamedAmount = 0,
      NoNamedAmount = 0, AddClockAndNamed = 0, AmerceAmount = 0;
  // Derived from the open consumption lines.
  std::optional<int> Awoke;
  QString RoomId, WaitRoomId, IsWorker;
  std::optional<TDateTime> StartDateTime, EndDateTime, CurEndDateTime;
  QString DestineTime;  // "HH:mm" of today's reservation
};

// The names a technician is coloured and written in.
struct TWorkerStateNames {
  QString Colour, Text;
};
TWorkerStateNames WorkerStateNames(const TMonitorWorker& aWorker, int aConsumeAwokeTime, bool aDestineCombine);

// The turn text: ①..⒇ (the number above 20), "+" named, "(n)" penalties, " 男".
struct TTurnTextOptions {
  bool ShowTurns = false, ShowAmerce = false, MarkMen = false;
  int NamedClockWithAddClockUseType = 0;
};
QString WorkerTurnText(const TMonitorWorker& aWorker, const TTurnTextOptions& aOptions);
// The room text of a tile: room, "→" waiting room.
QString WorkerRoomText(const TMonitorWorker& aWorker);
// Whole minutes of F_REMAINSECOND, rounded up; none at 0 or below.
std::optional<int> RemainMinutes(int aSeconds);

// One open consumption line as the per-line calculation reads it.
struct TMonitorLine {
  QString WorkerId, RoomLabel;  // RoomLabel: room number "/" hand tag
  double StartTimes = 0, Amount = 1;
  int UnitMinutes = 0, Delay = 0;  // the item's clock length at its start
  bool Named = false;
  std::optional<TDateTime> Start, End, Enter, WorkerEnter, Out;
};
// The minutes R of the line (left, or waited when not started), none for a
// line without a timed service.
std::optional<double> LineMinutes(const TMonitorLine& aLine, TDateTime aNow);
// Puts the line's room, minutes and sub-state on its technician.
void ApplyLineToWorker(const TMonitorLine& aLine, TMonitorWorker& aWorker, TDateTime aNow);

// The technician counters of the bottom bar.
struct TWorkerCounters {
  int Hurry = 0, NotStarted = 0;
  QString WorkText(const QString& aWorkCount) const;  // "上钟:" + (work - hurry - not started)
  QString CuiText() const;                            // "催钟:"
  QString NoWorkerText() const;                       // "未起钟:"
};
void CountWorker(const TMonitorWorker& aWorker, int aConsumeAwokeTime, TWorkerCounters& aCounters);

// The strip of technicians nearest the end of their job.
struct TCuiEntry {
  QString WorkerId, Sex;
  int LeavingMinute = 0;
};
// The count of the box: 10 when not a number.
int CuiStripCount(const QString& aText);
std::vector<TCuiEntry> BuildCuiStrip(const std::vector<TMonitorWorker>& aWorkers, int aCount);

// ---- Notices and spoken texts ------------------------------------------

struct TNoticeInput {
  bool Reception = false;  // 接待厅; otherwise 技师房
  QString NoticesMain, NoticesDeputy, WorkerBirthDay, ClientBirthDay;
  QString WorkerGreeting = QStringLiteral(u"恭祝技师%s生日快乐。");
  QString ClientGreeting = QStringLiteral(u"恭祝贵宾%s生日快乐。");
  bool ShowDepurate = false, DepurateByWorker = true;
  QString DepurateByWorkerText = QStringLiteral(u"请技师%s到房间%s清扫。");
  QString DepurateText = QStringLiteral(u"%s房间需要清扫。");
  struct TCleaning {
    QString Room, Workers;
  };
  std::vector<TCleaning> Cleanings;
  bool ShowNotStarted = false;
  QString NotStartedText = QStringLiteral(u"请技师[%s]速去上钟。");
  QStringList NotStarted;  // numbers
};
// The notice line's text (empty: the line is hidden).
QString NoticeText(const TNoticeInput& aInput);
// "%s" replaced in order.
QString FormatPercentS(const QString& aFormat, const QStringList& aValues);
// The technicians' birthday names as the greeting lists them.
QString WorkerBirthdayNames(const std::vector<std::pair<QString, QString>>& aIdAndNames, const QString& aMark,
                            const QString& aSeparator);
// Whether the notices are read again: more than 59 whole minutes since.
bool NoticesDue(std::optional<TDateTime> aLastLoad, TDateTime aNow);

// The spoken texts' display: shown until the deadline.
TDateTime SpeakDeadline(int aCount, TDateTime aNewest, int aSingleSeconds, int aSumSeconds);

// ---- Tea lists --------------------------------------------------------

// The business day's date of the delivered list from start S and end E.
QDate TeaBusinessDay(const QString& aStart, const QString& aEnd, TDateTime aNow);
// The room filter of the tea screen.
QString TeaRoomFilter(const QStringList& aFloors, const QStringList& aAreas);
// 'a','b' of the items.
QString QuotedItems(const QStringList& aItems);
// "45分钟", "2小时15分钟"; -1 minutes of a used time read "无".
QString TeaMinutesText(int aMinutes, bool aUsedTime);
// The band counter of each row of a tea list from its room texts: 1 at the
// first row, one more whenever the room differs from the row before.
std::vector<int> TeaListBands(const QStringList& aRooms);
// A waiting order is overdue past the warning minutes.
inline bool TeaOverdue(int aWaitMinutes, int aWarningMinutes) { return aWaitMinutes > aWarningMinutes; }
// The list's time text in "MM-DD hh:nn" or "hh:nn".
QString TeaTimeText(std::optional<TDateTime> aTime, int aFormat, TDateTime aNow);
