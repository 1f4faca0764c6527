// Room calls: the receiving number of a call bell, the batch numbering of
// call bells, and the closing of an open room call by its kind.
#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The display number read as a whole number not above 1048575, else 0.
int BellReceivingNumber(const QString& aNumber);

struct TBellBatch {
  QStringList DeviceNumbers;  // to add, in order (those present left out)
  QString Message;            // the refusal or the shortfall; empty when none
};
// The device numbers from aStart, aCount of them, aLength digits with
// leading zeros; a number longer than aLength stops the batch with
// "此长度内的可用设备数量不足！请检查！". aPresent: the room's numbers already
// listed, skipped. The fields are checked in order: length, start, count, room.
TBellBatch BellBatchNumbers(const QString& aLength, const QString& aStart, const QString& aCount, const QString& aRoomID,
                            const QStringList& aPresent);

// The kinds of an open room call.
namespace RoomCallKind {
constexpr int Call = 0, Reminder = 1, AddClock = 3, BoardCleared = 4;
}

// The reminder type of a reminder call: 2 for "催单", else 0.
int RoomCallReminderType(const QString& aMessage);

// Closes an open call on the server and tells the room devices; false with
// aMessage for a kind the room board clears ("请直接在房态上【设为空闲】").
bool CloseRoomCall(int aKind, const QString& aRoomID, const QString& aMessage, QString& oNotice);
// Delays a reminder call by aMinutes.
void DelayRoomCall(const QString& aRoomID, const QString& aMessage, int aMinutes);
