#include "appserver/rules/server_now.h"

#include <mutex>

#include "appserver/database.h"

namespace {
std::mutex ClockMutex;
std::function<TDateTime()> Clock;
}  // namespace

TDateTime ServerNow() {
  std::lock_guard lock(ClockMutex);
  return Clock ? Clock() : TDateTime::Now();
}

void SetServerNow(std::function<TDateTime()> now) {
  std::lock_guard lock(ClockMutex);
  Clock = std::move(now);
}

QString ServerNowText() { return ServerNow().FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss")); }

QVariant ServerNowValue(TDatabase& db) { return db.ToDb(Variant(ServerNow()), TColumnKind::DateTime); }
