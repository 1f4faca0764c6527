/*
 * Two ways of putting work off until a call is answered share one process-wide count of unfinished
 * pieces. TAnswerScope gathers what AfterAnswer is given on its thread and runs it in Run, while
 * TBurstWork merges repeated askings per key and runs them on a thread of its own.
 * WaitForWorkAfterAnswers waits for the count to reach zero.
 */
#include "appserver/after_answer.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <spdlog/logger.h>
#include <algorithm>

namespace {
// The list of the innermost open scope on this thread; null outside a scope.
thread_local std::vector<std::function<void()>>* tWork = nullptr;

// The pieces left in open scopes and not yet run, process-wide.
std::mutex gPendingMutex;
std::condition_variable gPendingDone;
long gPending = 0;

void CountPending(long aDelta) {
  std::lock_guard lock(gPendingMutex);
  gPending += aDelta;
  if (gPending == 0) gPendingDone.notify_all();
}
}  // namespace

void AfterAnswer(std::function<void()> aWork) {
  if (tWork) {
    CountPending(1);
    tWork->push_back(std::move(aWork));
    return;
  }
  aWork();
}

bool WaitForWorkAfterAnswers(std::chrono::milliseconds aTimeout) {
  std::unique_lock lock(gPendingMutex);
  return gPendingDone.wait_for(lock, aTimeout, [] { return gPending == 0; });
}

TAnswerScope::TAnswerScope(spdlog::logger* aLog) : FLog(aLog), FOuter(tWork) { tWork = &FWork; }

TAnswerScope::~TAnswerScope() { Run(); }

void TAnswerScope::Run() {
  // Restored before the work runs, so a piece that calls AfterAnswer does not grow the list being
  // walked: its work goes to the outer scope or, without one, runs at once. A second Run finds the
  // list empty.
  if (tWork == &FWork) tWork = FOuter;
  std::vector<std::function<void()>> work = std::move(FWork);
  FWork.clear();
  // Nobody waits for this work any more: a failure is logged, the next
  // piece still runs.
  for (auto& w : work) {
    try {
      w();
    } catch (const std::exception& e) {
      if (FLog) FLog->warn("work after an answer failed: {}", e.what());
    } catch (...) {
      if (FLog) FLog->warn("work after an answer failed");
    }
    // Counted down after a failure too, or waiters would never see zero.
    CountPending(-1);
  }
}

TBurstWork::TBurstWork(std::chrono::milliseconds aQuiet, std::chrono::milliseconds aLongest, spdlog::logger* aLog,
                       std::function<void()> aThreadEnd)
    : FQuiet(aQuiet), FLongest(aLongest), FLog(aLog), FThreadEnd(std::move(aThreadEnd)) {}

TBurstWork::~TBurstWork() {
  {
    std::lock_guard lock(FMutex);
    FStop = true;
  }
  FWake.notify_one();
  if (FThread.joinable()) FThread.join();
}

void TBurstWork::Ask(const QString& aKey, unsigned aFlags, std::function<void(unsigned)> aWork) {
  const TClock::time_point now = TClock::now();
  {
    std::lock_guard lock(FMutex);
    auto [it, added] = FWaiting.try_emplace(aKey);
    TWaiting& w = it->second;
    if (added) {
      w.work = std::move(aWork);
      w.first = now;
      CountPending(1);
    }
    w.flags |= aFlags;
    w.last = now;
    if (!FThread.joinable()) FThread = std::thread([this] { Run(); });
  }
  FWake.notify_one();
}

// With 200 ms quiet and 1000 ms longest, a key asked at 0 and 150 is due at 350; one still asked
// at 950 is due at 1000, not 1150.
TBurstWork::TClock::time_point TBurstWork::Due(const TWaiting& w) const {
  return std::min(w.last + FQuiet, w.first + FLongest);
}

void TBurstWork::Run() {
  std::unique_lock lock(FMutex);
  for (;;) {
    if (FWaiting.empty()) {
      if (FStop) break;
      FWake.wait(lock);
      continue;
    }
    auto it = std::min_element(FWaiting.begin(), FWaiting.end(),
                               [this](const auto& a, const auto& b) { return Due(a.second) < Due(b.second); });
    // Stopping runs what waits at once.
    if (!FStop && TClock::now() < Due(it->second)) {
      // A new asking can postpone this key or bring one due earlier, so the choice is made again
      // after waking.
      FWake.wait_until(lock, Due(it->second));
      continue;
    }
    TWaiting w = std::move(it->second);
    FWaiting.erase(it);
    // The entry is already erased, so an asking for the same key while the work runs makes a new
    // entry and gets a run of its own.
    lock.unlock();
    try {
      w.work(w.flags);
    } catch (const std::exception& e) {
      if (FLog) FLog->warn("work after a burst of answers failed: {}", e.what());
    } catch (...) {
      if (FLog) FLog->warn("work after a burst of answers failed");
    }
    CountPending(-1);
    lock.lock();
  }
  lock.unlock();
  if (FThreadEnd) FThreadEnd();
}
