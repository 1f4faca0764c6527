// The rooms' set-up without windows: the charging segments' rules of a room
// type, the room editor's record (new room, save, the boards told) and the
// seats of a room. The windows (room_forms.h) are thin above.
#pragma once
#include <QString>
#include <vector>

class TClientDataSet;

// ---- charging segments ----

struct TRoomSegment {
  int Start = 0;
  int End = 0;
};

inline const QString SegmentZeroText = QStringLiteral(u"时间断设置错误请检测！必须只有一个开始断为0的时间段");
inline const QString SegmentOverlapText = QStringLiteral(u"时间断设置错误请检测!");

// Empty when the segments keep the rules (exactly one starts at 0; every
// start and end lies in exactly one segment, bounds inclusive; no end below
// its start), else the message of the first rule broken. No segments keep
// them.
QString CheckRoomSegments(const std::vector<TRoomSegment>& aSegments);
// The segments of a dataset's rows (F_STARTMINUTE, F_ENDMINUTE).
std::vector<TRoomSegment> SegmentsOf(TClientDataSet* aSegments);

// ---- a room type and its segments ----

inline const QString RoomTypeSaveFailureText = QStringLiteral(u"保存失败请检查! 编号是否重复 ");

// The type (T_ROOMTYPE) and its segments of the workstation's shop.
class TRoomTypeRecord {
 public:
  TRoomTypeRecord(TClientDataSet* aType, TClientDataSet* aSegments);

  // Loads the type and its segments; empty: a new type (available, the
  // order index given) without segments.
  void SetID(const QString& aID, const QString& aOrderIndex = QString());
  QString ID() const { return FID; }
  // The minutes of the current segment after an edit: the end proposed from
  // the start, or the message of a start above its end or an end below its
  // start (the row's edit is then abandoned).
  QString MinutesEntered(bool aStartChanged);
  // A new segment: the type's id, the workstation's shop, the counter.
  void SegmentAdded();

  enum class TResult { Saved, Refused, Nothing };
  // The edit window's save: checks, the segment rules, numbers (kind 51),
  // TRoomRuleClient.SaveRoomType. oText: the message of a refusal.
  TResult Save(QString& oText);

 private:
  TClientDataSet* FType;
  TClientDataSet* FSegments;
  QString FID;
  int FDetailAutoID = -10000;
};

// ---- the room record ----

inline const QString RoomSaveFailureText = QStringLiteral(u"保存信息时有错误产生，请检查！");

// The room editor's record in a dataset (the shared CdsDSSM.cdsRoom).
class TRoomRecord {
 public:
  explicit TRoomRecord(TClientDataSet* aRoom) : FRoom(aRoom) {}

  // Loads the room (TRoomRuleClient.GetByID); empty: a new room with the
  // defaults (state "空闲", 4 guests, the flags 0, CurrentShopID, aRoomType).
  void SetID(const QString& aID, const QString& aRoomType = QString());
  QString ID() const { return FID; }
  // The room's shop, CurrentShopID while it names none.
  QString RoomShop() const;

  enum class TResult { Saved, Refused, Nothing };
  // The editor's save: an empty room number refuses with "房号不能为空！";
  // a new room draws its id (kind 113) for the room's shop once, the room
  // number is cut to 10 characters, the room goes to TRoomRuleClient.Save
  // and, once saved, the room's shop is told (AsyncNotifyGenerateRoom). A
  // refusal keeps the row and its drawn id; oText holds the message.
  TResult Save(QString& oText);

 private:
  TClientDataSet* FRoom;
  QString FID;
};

// ---- seats ----

inline const QString SeatTwiceText = QStringLiteral(u"增加失败:当前房间存在重复的座位号!");

// True when a seat of the dataset (the room's seats) has the code or the
// name.
bool SeatTaken(TClientDataSet* aSeats, const QString& aSeatID, const QString& aSeatName);
