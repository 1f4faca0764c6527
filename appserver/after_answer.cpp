#include "appserver/after_answer.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <spdlog/logger.h>

namespace {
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
    CountPending(-1);
  }
}
