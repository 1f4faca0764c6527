/*
 * Works on plain dates and times and keeps nothing between calls. Lengths go through
 * SecondsForwardOfDay, which lets a window cross midnight, and OutWindowOnTime adds such a length
 * to the latest start to get the due time that OutBackRow compares with.
 */
#include "staff/attendance/out_back_rule.h"

QTime ScheduleTimeOfDay(const QString& aText) {
  const QString t = aText.trimmed();
  if (t.isEmpty()) return QTime();
  for (const char* f : {"HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm"}) {
    const QTime v = QTime::fromString(t, QString::fromLatin1(f));
    if (v.isValid()) return v;
  }
  QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
  if (!dt.isValid()) dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!dt.isValid()) dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm"));
  return dt.isValid() ? dt.time() : QTime();
}

int SecondsForwardOfDay(QTime a, QTime b) {
  const int d = b.msecsSinceStartOfDay() / 1000 - a.msecsSinceStartOfDay() / 1000;
  // The second modulo lifts a negative difference into 0 .. 86399: 23:00 to 01:00 is -79200, which
  // becomes 7200.
  return (d % 86400 + 86400) % 86400;
}

int OutWindowSeconds(QTime aOut, QTime aOff) {
  const int length = SecondsForwardOfDay(aOut, aOff);
  return length == 0 ? 86400 : length;
}

QDateTime OutWindowOnTime(QTime aOut, QTime aOff, const QDateTime& aNow) {
  QDateTime start(aNow.date(), aOut);
  // With a window 23:00 to 01:00 and now 00:30, today's 23:00 is still ahead, so the start moves
  // to yesterday and the due time is today 01:00.
  if (start > aNow) start = start.addDays(-1);
  return start.addSecs(OutWindowSeconds(aOut, aOff));
}

TOutSpan ShiftDayOutWindow(QDate aShiftDay, QTime aShiftOn, QTime aOut, QTime aOutOff) {
  if (aOutOff < aOut) return {QDateTime(aShiftDay, aOut), QDateTime(aShiftDay.addDays(1), aOutOff)};
  // A shift on at 18:00 with an out time of 01:00 goes out after midnight, hence both ends on the
  // next day.
  if (aOut < aShiftOn) return {QDateTime(aShiftDay.addDays(1), aOut), QDateTime(aShiftDay.addDays(1), aOutOff)};
  return {QDateTime(aShiftDay, aOut), QDateTime(aShiftDay, aOutOff)};
}

TAttendanceQueueState AttendanceQueueState(int aIsOnDuty, int aIsOut) {
  if (aIsOnDuty == 1) return {QStringLiteral("1"), QStringLiteral("0"), false};
  return {QStringLiteral("3"), aIsOut == 1 ? QStringLiteral("1") : QStringLiteral("0"), true};
}

TOutBackRow OutBackRow(bool aGoingOut, const QDateTime& aNow, const QDateTime& aOnTime) {
  if (aGoingOut) return {0, QStringLiteral("正常")};
  return {1, aNow > aOnTime ? QStringLiteral("迟到") : QStringLiteral("正常")};
}
