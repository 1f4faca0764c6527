/*
 * Answers the current time from one replaceable clock and derives the business date from it. The
 * clock is shared by all threads behind a mutex, while the business hours are read from the system
 * parameters on each call.
 */
#include "appserver/rules/server_now.h"

#include <QTime>
#include <mutex>

#include "appserver/database.h"
#include "appserver/server_rule.h"

namespace {
std::mutex ClockMutex;
std::function<TDateTime()> Clock;
}  // namespace

TDateTime ServerNow() {
  // The clock function runs under this lock, so it must not call ServerNow or SetServerNow itself.
  std::lock_guard lock(ClockMutex);
  return Clock ? Clock() : TDateTime::Now();
}

void SetServerNow(std::function<TDateTime()> now) {
  std::lock_guard lock(ClockMutex);
  Clock = std::move(now);
}

QString ServerNowText() { return ServerNow().FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss")); }

QVariant ServerNowValue(TDatabase& db) { return db.ToDb(Variant(ServerNow()), TColumnKind::DateTime); }

namespace {
QTime BusinessTime(TDatabase& db, const char* id) {
  const QTime t = QTime::fromString(SystemParameterValue(db, QString::fromLatin1(id)).trimmed(), QStringLiteral("HH:mm:ss"));
  // A missing or malformed parameter counts as midnight.
  return t.isValid() ? t : QTime(0, 0);
}
TDateTime BusinessDateOf(TDateTime now, QTime start, QTime end) {
  const TDateTime today = now.DatePart();
  // With start 08:00 and end 02:00, 01:30 on the 5th belongs to the 4th, and 02:01 to the 5th.
  return start >= end && now.toQDateTime().time() <= end ? today.IncDay(-1) : today;
}
}  // namespace

TDateTime BusinessDate(TDatabase& db, TDateTime now) {
  return BusinessDateOf(now, BusinessTime(db, "BusinessStartTime"), BusinessTime(db, "BusinessEndTime"));
}

TDateTime BusinessDayStart(TDatabase& db, TDateTime now) {
  const QTime start = BusinessTime(db, "BusinessStartTime");
  return BusinessDateOf(now, start, BusinessTime(db, "BusinessEndTime")) +
         TDateTime::EncodeTime(start.hour(), start.minute(), start.second()).value();
}
