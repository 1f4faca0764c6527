// Work a server call leaves for after its answer: the caller is answered
// first, the work then runs on the same thread with the same database
// connection. Outside a call the work runs at once.
#pragma once
#include <chrono>
#include <functional>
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
