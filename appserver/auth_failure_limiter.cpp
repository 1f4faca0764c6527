/*
 * Failures are kept per address under one mutex, with two counters: one sets the delay and starts
 * again after a quiet time, the other feeds the summary and is emptied by TakeCounts.
 */
#include "appserver/auth_failure_limiter.h"

#include <algorithm>

TAuthFailureLimiter::TAuthFailureLimiter(int freeFailures, std::chrono::milliseconds firstDelay,
                                         std::chrono::milliseconds maxDelay, std::chrono::milliseconds forgetAfter)
    : FFree(freeFailures), FFirstDelay(firstDelay), FMaxDelay(maxDelay), FForgetAfter(forgetAfter) {}

// The caller holds FMutex. Entries with unreported failures stay, however old, so the summary
// loses none.
void TAuthFailureLimiter::PruneLocked(Clock::time_point now) {
  for (auto it = FEntries.begin(); it != FEntries.end();) {
    if (it->second.unreported == 0 && now - it->second.last > FForgetAfter)
      it = FEntries.erase(it);
    else
      ++it;
  }
}

std::chrono::milliseconds TAuthFailureLimiter::Failed(const std::string& address, Clock::time_point now) {
  std::lock_guard lock(FMutex);
  // Pruning walks the whole map, so it happens only when a new address meets a full one.
  if (FEntries.size() >= MaxAddresses && !FEntries.count(address)) PruneLocked(now);
  TEntry& e = FEntries[address];
  if (e.failures > 0 && now - e.last > FForgetAfter) e.failures = 0;
  e.last = now;
  ++e.unreported;
  const int over = ++e.failures - FFree;
  if (over <= 0) return std::chrono::milliseconds(0);
  // firstDelay · 2^(over-1), capped.
  std::chrono::milliseconds delay = FFirstDelay;
  // With the defaults, failures 1 to 5 give 0, the 6th 250 ms, the 7th 500 and the 10th 4000; the
  // 11th reaches 8000 and is cut to 5000. Stopping at the ceiling also keeps the doubling from
  // overflowing.
  for (int i = 1; i < over && delay < FMaxDelay; ++i) delay *= 2;
  return std::min(delay, FMaxDelay);
}

std::vector<std::pair<std::string, long long>> TAuthFailureLimiter::TakeCounts(Clock::time_point now) {
  std::vector<std::pair<std::string, long long>> counts;
  std::lock_guard lock(FMutex);
  for (auto& [address, e] : FEntries) {
    if (e.unreported == 0) continue;
    counts.emplace_back(address, e.unreported);
    e.unreported = 0;
  }
  PruneLocked(now);
  std::sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return counts;
}
