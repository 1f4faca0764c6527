// The filters of the room boards: the texts set on the room and hand-tag
// lists (they act on the loaded data only), the filter board's filter
// record and its tab settings in "RoomStateWithFilter.ini".
#pragma once
#include <QString>
#include <QStringList>

class TClientDataSet;

// The values of a comma list of quoted (or plain) values: 'a','b' -> a, b.
QStringList UnquotedItems(const QString& aList);

// The plain board's room filter from the checked floors' F_AUTOIDs, room
// types' F_IDs and state names: "F_FLOORAUTOID in ('1','2') and F_State in
// ('空闲')"; "1=1" when nothing is checked.
QString PlainRoomFilterText(const QStringList& aFloorIds, const QStringList& aTypeIds, const QStringList& aStates);

// The hand-tag filter of both boards: "F_State in (...)" or "1=1".
QString HandBrandFilterText(const QStringList& aStates);
// The index of the hand-tag order: occupied first, group number first, or
// by show id.
QString HandBrandIndexName(bool aTakeFirst, bool aGroupFirst);
// Adds the three hand-tag indexes to the (open) dataset when missing.
void AddHandBrandIndexes(TClientDataSet* aHandBrand);

// The filter board's room filter: each part empty or " ('a','b')".
struct TRoomFilter {
  QString States;
  QString RoomTypeIds;
  QString FloorAutoIds;
  QString RoomAmounts;
  QString Remark;  // '%text%' quoted, or empty
};

// The five state switches of the filter board, in their filter order.
struct TRoomStateSwitches {
  bool Empty = true;       // 空闲
  bool NoConsume = false;  // 未点单
  bool CheckedOut = true;  // 已结账
  bool Using = false;      // 使用中
  bool End = true;         // 已完成
};

// " ('空闲','已结账')" of the switched-on states, empty when none is on.
QString RoomStatesPart(const TRoomStateSwitches& aSwitches);
// " ('id')" for one chosen id (an empty id still gives " ('')").
QString OneIdPart(const QString& aId);
// '%text%' quoted, or empty for an empty edit.
QString RemarkPart(const QString& aText);
// The filter text of the record (empty when every part is empty).
QString BuildRoomFilterText(const TRoomFilter& aFilter);

// "RoomStateWithFilter.ini" beside the executable.
struct TFilterTabSettings {
  bool FileExists = false;
  TRoomStateSwitches Switches;
  int FloorOption = -1;  // -1 both tab rows, 0 room types only, 1 floors only
  int RoomTypeTabWidth = 100, FloorTabWidth = 100;
  int CurType = 0, CurFloor = 0, CurAmount = 0, CurHeadship = 0, CurWorkerRoom = 0;
  int StartAmount = 0, EndAmount = 0;  // 0 to 0 without the file
  QString Suffix;
  int AmountTabHeight = 60, HeadshipTabWidth = 100, WorkerRoomTabHeight = 60;
};

QString FilterTabSettingsPath();
// Reads the file; when it does not exist nothing is read (FileExists false,
// the design states kept).
TFilterTabSettings LoadFilterTabSettings(const QString& aPath);
// Creates the file when missing; writes the switches and the five tab
// indexes.
void SaveFilterTabSettings(const QString& aPath, const TFilterTabSettings& aSettings);
// The layout that the system parameter window sets: the seat range and
// suffix, the five tab widths and [Option] Floor (the board's own choices
// stay).
void SaveFilterTabLayout(const QString& aPath, const TFilterTabSettings& aSettings);
// The room-size tabs after "全部": StartAmount..EndAmount with the suffix.
QStringList RoomAmountTabs(const TFilterTabSettings& aSettings);
