#include "appserver/rules/server_now.h"

#include <mutex>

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
