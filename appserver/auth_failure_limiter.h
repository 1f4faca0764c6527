// TAuthFailureLimiter: failed DataSnap credentials per source address. The
// first few failures of an address are answered at once; after them each
// answer waits, twice as long as the one before up to a ceiling, so that
// guessing from one address stays slow, good credentials from the address
// in between too. An address that has been quiet for the forget time
// starts again. The failures are counted for the log's
// summary, one line per address and minute.
#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class TAuthFailureLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TAuthFailureLimiter(int freeFailures = 5, std::chrono::milliseconds firstDelay = std::chrono::milliseconds(250),
                               std::chrono::milliseconds maxDelay = std::chrono::seconds(5),
                               std::chrono::milliseconds forgetAfter = std::chrono::minutes(10));

  // Records a failure; how long to wait before answering it.
  std::chrono::milliseconds Failed(const std::string& address, Clock::time_point now = Clock::now());
  // The failures per address since the last call, most first; addresses
  // quiet for the forget time are dropped.
  std::vector<std::pair<std::string, long long>> TakeCounts(Clock::time_point now = Clock::now());

  static constexpr size_t MaxAddresses = 65536;

 private:
  struct TEntry {
    int failures = 0;           // since the address was last quiet
    long long unreported = 0;   // since the last summary
    Clock::time_point last;
  };
  void PruneLocked(Clock::time_point now);

  std::mutex FMutex;
  std::unordered_map<std::string, TEntry> FEntries;
  int FFree;
  std::chrono::milliseconds FFirstDelay, FMaxDelay, FForgetAfter;
};
