// The rules of reservations without a window: states and their pages, the
// delay's later minute, the day windows, the technicians' message texts,
// the guest's SMS text, the boards' derived states and colours.
#pragma once
#include <QString>
#include <QStringList>

#include "platform/date_time.h"

namespace Destine {

inline const QString StateNormal = QStringLiteral(u"正常");
inline const QString StateDone = QStringLiteral(u"完成");
inline const QString StateCancelled = QStringLiteral(u"取消");
inline const QString StateVoid = QStringLiteral(u"作废");

// The list's pages in the order of SetDestinePageType.
enum class TPage { Normal = 0, Done = 1, Cancelled = 2, Overdue = 3, Due = 4, All = 5 };
QString PageCaption(TPage aPage);

// Open and its hold time passed.
bool IsOverdue(const QString& aState, TDateTime aEnd, TDateTime aNow);
// Open, starting within the preset minutes and still held.
bool IsDue(const QString& aState, TDateTime aStart, TDateTime aEnd, TDateTime aNow, int aPresetMinutes);
bool PageShows(TPage aPage, const QString& aState, TDateTime aStart, TDateTime aEnd, TDateTime aNow,
               int aPresetMinutes);
// "延时", "取消" and "完成预约" on the list's menu.
bool CommandsShown(TPage aPage, const QString& aState);

// A delay must move the start into a later minute.
bool IsLaterMinute(TDateTime aNewStart, TDateTime aOldStart);

// The window the list and the boards show: the day of aDate (at the time
// of aNow) from aStartTime to aEndTime, to the next day's aEndTime when the
// day passes midnight; yesterday's while aNow is not past aEndTime then.
struct TWindow {
  TDateTime Start, End;
  QString StartText() const { return Start.toDateTimeString(); }
  QString EndText() const { return End.toDateTimeString(); }
};
TWindow DayWindow(TDateTime aDate, TDateTime aNow, const QString& aStartTime, const QString& aEndTime);
// [start - delay, start + delay]: where another reservation of the same
// technician is a double booking.
TWindow DoubleBookingWindow(TDateTime aStart, int aDelayMinutes);

// The technician's message of a new or cancelled reservation; aRoom the
// room's shown number, empty without a room.
QString NoticeText(bool aIsCancel, const QString& aRoom, TDateTime aStart);
// The guest's SMS from its template: [卡号], [姓名], [房间], [时间] in any
// letter case.
QString GuestSmsText(QString aTemplate, const QString& aClientID, const QString& aName, const QString& aRoomID,
                     const QString& aStartText);
inline const QString DefaultGuestSms = QStringLiteral(u"尊敬的[姓名]您好，您的预约[时间]已成功，感谢您的支持!");

// The technician box: numbers separated by "/".
QStringList WorkerNumbers(const QString& aText);
// aText with aNumber added, unless listed.
QString AddWorkerNumber(const QString& aText, const QString& aNumber);

// The boards' derived states. A room's colour state and the state written
// in its cell.
QString RoomState(const QString& aState, int aCheckIn, int aNoDoAmount, int aOverAmount, int aIsTake);
QString RoomCellState(const QString& aState, int aCheckIn, int aOverAmount);
// A technician's colour state; aForText: the state written in the cell
// (4, 5 and 6 count as "挂牌").
QString WorkerState(int aState, int aIsWorker, const QString& aAwoke, bool aCombineQueue, int aConsumeAwokeTime,
                    bool aForText = false);
// The colour of a derived state, as 0xRRGGBB.
unsigned RoomColour(const QString& aDerived);
unsigned WorkerColour(const QString& aDerived);
// The table's state column: 1 to 7, empty otherwise.
QString WorkerStateLabel(int aState);
// Start times "HH:NN" of a cell, repeats of the one before skipped.
QStringList CellTimes(const QList<TDateTime>& aStarts);

}  // namespace Destine
