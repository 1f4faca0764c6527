/*
 * Plain functions turn stored states, times and counters into pages, texts and colours. Nothing is
 * kept between calls, and the current time is passed in by the caller. PageShows builds on
 * IsOverdue and IsDue, and CommandsShown relies on what PageShows lets onto a page. RoomColour and
 * WorkerColour compare against the exact texts that RoomState and WorkerState return, so a text
 * changed on one side must change on the other.
 */
#include "reception/destine_rules.h"

#include <QRegularExpression>

#include "reception/reception_day.h"

namespace Destine {

QString PageCaption(TPage aPage) {
  switch (aPage) {
    case TPage::Normal: return QStringLiteral(u"正常");
    case TPage::Done: return QStringLiteral(u"已完成");
    case TPage::Cancelled: return QStringLiteral(u"已取消");
    case TPage::Overdue: return QStringLiteral(u"已超时");
    case TPage::Due: return QStringLiteral(u"预约中");
    case TPage::All: return QStringLiteral(u"全部");
  }
  return QString();
}

// The end is compared strictly: a reservation ending exactly now is still due, so IsOverdue and
// IsDue are never both true.
bool IsOverdue(const QString& aState, TDateTime aEnd, TDateTime aNow) { return aState == StateNormal && aEnd < aNow; }

// With 30 preset minutes at 14:00, a start of 14:30 is due and 14:31 is not. The start has no
// lower limit, so one from 13:50 stays due until its end passes.
bool IsDue(const QString& aState, TDateTime aStart, TDateTime aEnd, TDateTime aNow, int aPresetMinutes) {
  return aState == StateNormal && aStart <= aNow.IncMinute(aPresetMinutes) && aEnd >= aNow;
}

// The pages overlap: a normal reservation stays on the Normal page while it is also on Overdue or
// Due.
bool PageShows(TPage aPage, const QString& aState, TDateTime aStart, TDateTime aEnd, TDateTime aNow,
               int aPresetMinutes) {
  switch (aPage) {
    case TPage::Normal: return aState == StateNormal;
    case TPage::Done: return aState == StateDone;
    case TPage::Cancelled: return aState == StateCancelled || aState == StateVoid;
    case TPage::Overdue: return IsOverdue(aState, aEnd, aNow);
    case TPage::Due: return IsDue(aState, aStart, aEnd, aNow, aPresetMinutes);
    case TPage::All: return true;
  }
  return false;
}

// Only the All page mixes states, so only there is the row's state checked; the other three pages
// already hold normal reservations only.
bool CommandsShown(TPage aPage, const QString& aState) {
  switch (aPage) {
    case TPage::All: return aState == StateNormal;
    case TPage::Normal:
    case TPage::Overdue:
    case TPage::Due: return true;
    default: return false;
  }
}

bool IsLaterMinute(TDateTime aNewStart, TDateTime aOldStart) {
  // Fixed-width text with the year first sorts like time, and it drops the seconds: 14:05:10 to
  // 14:05:50 is not later, 14:06:00 is.
  const auto minute = [](TDateTime t) { return t.FormatDateTime(QStringLiteral("yyyymmddhhnn")); };
  return minute(aNewStart) > minute(aOldStart);
}

TWindow DayWindow(TDateTime aDate, TDateTime aNow, const QString& aStartTime, const QString& aEndTime) {
  // The sum is the chosen date at the present time of day, so another day is judged by the same
  // hour as today.
  const TReceptionDayRange r =
      TReceptionDay(aStartTime, aEndTime).Day(TDateTime(aDate.DatePart().value() + aNow.TimePart().value()));
  return {r.Start, r.End};
}

TWindow DoubleBookingWindow(TDateTime aStart, int aDelayMinutes) {
  return {aStart.IncMinute(-aDelayMinutes), aStart.IncMinute(aDelayMinutes)};
}

QString NoticeText(bool aIsCancel, const QString& aRoom, TDateTime aStart) {
  const QString time = aStart.FormatDateTime(QStringLiteral("hh:nn:ss"));
  if (aRoom.isEmpty())
    return (aIsCancel ? QStringLiteral(u"您在时间[%1]的预约已取消.") : QStringLiteral(u"您在时间[%1]有预约.")).arg(time);
  // Both values go in with one arg call, so a "%2" inside the room number is not filled with the
  // time.
  return (aIsCancel ? QStringLiteral(u"您在[%1]房,[%2]的预约已取消.") : QStringLiteral(u"您在[%1]房,[%2]有预约."))
      .arg(aRoom, time);
}

QString GuestSmsText(QString aTemplate, const QString& aClientID, const QString& aName, const QString& aRoomID,
                     const QString& aStartText) {
  const std::pair<const char16_t*, const QString*> fields[] = {
      {u"[卡号]", &aClientID}, {u"[姓名]", &aName}, {u"[房间]", &aRoomID}, {u"[时间]", &aStartText}};
  for (const auto& [key, value] : fields) aTemplate.replace(QString::fromUtf16(key), *value, Qt::CaseInsensitive);
  return aTemplate;
}

// Empty parts are kept, so an empty text gives a list of one empty string, not an empty list.
QStringList WorkerNumbers(const QString& aText) { return aText.split(u'/'); }

QString AddWorkerNumber(const QString& aText, const QString& aNumber) {
  if (aNumber.isEmpty()) return aText;
  if (aText.isEmpty()) return aNumber;
  // Whole numbers are compared, not substrings: adding "12" to "112/3" gives "112/3/12".
  if (aText.split(u'/').contains(aNumber)) return aText;
  return aText + u'/' + aNumber;
}

namespace {
// Rooms are stored as "使用中" or "占用" alike while a bill is open on them.
bool IsOccupied(const QString& aState) { return aState == QStringLiteral(u"占用") || aState == QStringLiteral(u"使用中"); }
}  // namespace

// With 3 checked in and none undone, 3 over gives "已完成" and 1 over gives "占用"; none checked in, or
// any undone, gives "未点单". aIsTake matters only for a free room.
QString RoomState(const QString& aState, int aCheckIn, int aNoDoAmount, int aOverAmount, int aIsTake) {
  if (IsOccupied(aState)) {
    if (aCheckIn != 0 && aNoDoAmount < 1 && aOverAmount == aCheckIn) return QStringLiteral(u"已完成");
    if (aCheckIn == 0 || aNoDoAmount >= 1) return QStringLiteral(u"未点单");
    return QStringLiteral(u"占用");
  }
  if (aState == QStringLiteral(u"空闲") && aIsTake == 1) return QStringLiteral(u"空闲占用");
  return aState;
}

// This takes no undone count, so the written state can differ from RoomState's for the same room.
QString RoomCellState(const QString& aState, int aCheckIn, int aOverAmount) {
  if (!IsOccupied(aState)) return aState;
  if (aCheckIn == 0) return QStringLiteral(u"未点单");
  if (aOverAmount == aCheckIn) return QStringLiteral(u"已完成");
  return QStringLiteral(u"占用");
}

QString WorkerState(int aState, int aIsWorker, const QString& aAwoke, bool aCombineQueue, int aConsumeAwokeTime,
                    bool aForText) {
  if (aForText && (aState == 4 || aState == 5 || aState == 6)) return QStringLiteral(u"挂牌");
  switch (aState) {
    case 5: return QStringLiteral(u"加班");
    case 6: return aCombineQueue ? QStringLiteral(u"预约") : QStringLiteral(u"挂牌");
    case 4: return QStringLiteral(u"休息");
    case 1: return QStringLiteral(u"待钟");
    case 2: break;
    default: return QStringLiteral(u"挂牌");  // 3, 7 and above; below 1 likewise
  }
  // Only state 2 gets here. With aIsWorker 1 and a limit of 10, "8" gives "催钟" and "12" gives
  // "上钟"; text that is not a number also ends as "上钟".
  if (!aAwoke.trimmed().isEmpty()) {
    if (aIsWorker == 0 || aIsWorker == 2) return QStringLiteral(u"未起钟");
    bool ok = false;
    const int minutes = aAwoke.trimmed().toInt(&ok);
    if (aIsWorker == 1 && ok && minutes <= aConsumeAwokeTime) return QStringLiteral(u"催钟");
  }
  return QStringLiteral(u"上钟");
}

unsigned RoomColour(const QString& aDerived) {
  if (aDerived == QStringLiteral(u"占用") || aDerived == QStringLiteral(u"未点单") || aDerived == QStringLiteral(u"空闲占用"))
    return 0x008000;
  if (aDerived == QStringLiteral(u"已结账") || aDerived == QStringLiteral(u"已完成")) return 0x008080;
  return 0xFFFFFF;
}

// "待钟" has no colour of its own and falls through to white.
unsigned WorkerColour(const QString& aDerived) {
  if (aDerived == QStringLiteral(u"上钟") || aDerived == QStringLiteral(u"未起钟") || aDerived == QStringLiteral(u"催钟"))
    return 0x008000;
  if (aDerived == QStringLiteral(u"挂牌")) return 0xC0C0C0;
  if (aDerived == QStringLiteral(u"休息")) return 0x666666;
  if (aDerived == QStringLiteral(u"加班")) return 0xE8ABCB;
  if (aDerived == QStringLiteral(u"预约")) return 0x9AFF9A;
  return 0xFFFFFF;
}

// These labels differ from WorkerState's: 3 and 7 have their own here but both derive to "挂牌"
// there.
QString WorkerStateLabel(int aState) {
  static const char16_t* const labels[] = {u"待钟", u"上钟", u"挂牌", u"停牌", u"加班", u"预约", u"待加"};
  return aState >= 1 && aState <= 7 ? QString::fromUtf16(labels[aState - 1]) : QString();
}

QStringList CellTimes(const QList<TDateTime>& aStarts) {
  QStringList times;
  for (const TDateTime& t : aStarts) {
    const QString s = t.FormatDateTime(QStringLiteral("hh:nn"));
    // Only neighbours are compared, so 10:00, 10:30, 10:00 keeps all three; the caller's order
    // decides what is merged.
    if (times.isEmpty() || times.last() != s) times << s;
  }
  return times;
}

}  // namespace Destine
