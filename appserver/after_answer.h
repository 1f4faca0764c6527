// Work a server call leaves for after its answer: the caller is answered
// first, the work then runs on the same thread with the same database
// connection. Outside a call the work runs at once.
#pragma once
#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace spdlog {
class logger;
}

// Runs the work once the current call is answered, or at once outside one.
void AfterAnswer(std::function<void()> aWork);

// Waits until the work the calls left for after their answers has run, at
// most aTimeout; false when some is still waiting. A caller holding an
// answer finds its call's work counted.
bool WaitForWorkAfterAnswers(std::chrono::milliseconds aTimeout);

// Marks the calling thread as carrying out a call; Run() (or the end of the
// scope) runs the work the call left, in the order it was left, a failure
// written to the log (when there is one).
class TAnswerScope {
 public:
  explicit TAnswerScope(spdlog::logger* aLog);
  ~TAnswerScope();
  TAnswerScope(const TAnswerScope&) = delete;
  TAnswerScope& operator=(const TAnswerScope&) = delete;
  void Run();

 private:
  spdlog::logger* FLog;
  std::vector<std::function<void()>>* FOuter;
  std::vector<std::function<void()>> FWork;
};

// Work that a burst of calls asks for again and again, run once after the
// burst: on a thread of its own, aQuiet after its last asking and at most
// aLongest after its first. Until it has run it counts as work after the
// answers (WaitForWorkAfterAnswers).
class TBurstWork {
 public:
  // aThreadEnd runs on the work's thread as it ends.
  TBurstWork(std::chrono::milliseconds aQuiet, std::chrono::milliseconds aLongest, spdlog::logger* aLog,
             std::function<void()> aThreadEnd);
  ~TBurstWork();  // the work still waiting runs first
  TBurstWork(const TBurstWork&) = delete;
  TBurstWork& operator=(const TBurstWork&) = delete;
  // The key's work, run with the flags of every asking since it last ran
  // (or-ed); the first asking's work runs.
  void Ask(const QString& aKey, unsigned aFlags, std::function<void(unsigned)> aWork);

 private:
  using TClock = std::chrono::steady_clock;
  struct TWaiting {
    std::function<void(unsigned)> work;
    unsigned flags = 0;
    TClock::time_point first, last;
  };
  TClock::time_point Due(const TWaiting& w) const;
  void Run();

  const std::chrono::milliseconds FQuiet, FLongest;
  spdlog::logger* const FLog;
  const std::function<void()> FThreadEnd;
  std::mutex FMutex;
  std::condition_variable FWake;
  std::map<QString, TWaiting> FWaiting;
  bool FStop = false;
  std::thread FThread;  // started at the first asking
};
