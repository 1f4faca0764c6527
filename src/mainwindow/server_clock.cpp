/*
 * Reads the server's time text, compares it with the local clock and sets the system clock when
 * the two have drifted apart. The setting goes through a replaceable function held behind a mutex,
 * with the system call as the default. Failures end in a log entry and a false result, and
 * SyncLocalClock answers the server's time either way.
 */
#include "mainwindow/server_clock.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_logger.h"

namespace {

std::mutex setterLock;
TLocalClockSetter& Setter() {
  static TLocalClockSetter setter;
  return setter;
}

// The system clock, as local time; needs the right to set it.
bool SystemClockSetter(TDateTime aTime) {
  const QDateTime local = aTime.toQDateTime();
  if (!local.isValid()) return false;
  const qint64 msecs = local.toMSecsSinceEpoch();
  timespec ts{};
  // clock_settime takes seconds and nanoseconds: 1500 ms becomes 1 s and 500000000 ns.
  ts.tv_sec = static_cast<time_t>(msecs / 1000);
  ts.tv_nsec = static_cast<long>((msecs % 1000) * 1000000);
  if (::clock_settime(CLOCK_REALTIME, &ts) != 0) {
    // Kept at once, because the calls that build the log line may overwrite errno.
    const int error = errno;
    TWexoLogger::Error(QStringLiteral("本地时间未能设置为 %1: %2")
                           .arg(aTime.toDateTimeString(), QString::fromLocal8Bit(std::strerror(error))));
    return false;
  }
  return true;
}

}  // namespace

TDateTime ParseServerTime(const QString& aText) {
  TDateTime parsed;
  if (TDateTime::TryStrToDateTime(aText, &parsed)) return parsed;
  // SyncLocalClock then compares the local time with itself, so an unreadable text leaves the
  // clock alone.
  return RoutineNow();
}

bool ClockNeedsSetting(TDateTime aServer, TDateTime aLocal) {
  return TDateTime::MinutesBetween(aServer, aLocal) >= 2;
}

TDateTime SyncLocalClock(const QString& aServerText) {
  const TDateTime server = ParseServerTime(aServerText);
  if (ClockNeedsSetting(server, RoutineNow())) SetLocalClock(server);
  return server;
}

void SetLocalClockSetter(TLocalClockSetter aSetter) {
  std::lock_guard lock(setterLock);
  Setter() = std::move(aSetter);
}

bool SetLocalClock(TDateTime aTime) {
  TLocalClockSetter setter;
  {
    // The setter is copied under the lock and called outside it, so a slow setter blocks nobody
    // and one that calls SetLocalClockSetter does not deadlock.
    std::lock_guard lock(setterLock);
    setter = Setter();
  }
  try {
    return setter ? setter(aTime) : SystemClockSetter(aTime);
  } catch (const std::exception& e) {
    TWexoLogger::LogException(e);
    return false;
  }
}
