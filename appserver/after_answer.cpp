#include "appserver/after_answer.h"

#include <exception>
#include <spdlog/logger.h>

namespace {
thread_local std::vector<std::function<void()>>* tWork = nullptr;
}  // namespace

void AfterAnswer(std::function<void()> aWork) {
  if (tWork) {
    tWork->push_back(std::move(aWork));
    return;
  }
  aWork();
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
  }
}
