// Server rule classes that play the server side of the routines under test:
// they record every call and answer as the test sets them up.
#pragma once
#include <QStringList>
#include <mutex>

#include "appserver/rule_registry.h"
#include "platform/variant.h"

// What the test rules heard and how they answer; reset by each test.
struct TRuleScript {
  std::mutex lock;
  QStringList calls;
  QString refuse;  // a method that answers false / an error count
  QString refuseMessage = QStringLiteral("服务器拒绝");
  QByteArray queue;  // the queue rows GetByShopID answers
  QString workerState = QStringLiteral("4");
  int saveErrors = 0, changeFileErrors = 0;
  Variant savedQueueDelta, savedStatistics, savedLog, savedDispose, savedChangeFile;

  void Reset() {
    std::lock_guard<std::mutex> g(lock);
    calls.clear();
    refuse.clear();
    queue.clear();
    workerState = QStringLiteral("4");
    saveErrors = changeFileErrors = 0;
    savedQueueDelta = savedStatistics = savedLog = savedDispose = savedChangeFile = Variant();
  }
  void Call(const QString& text) {
    std::lock_guard<std::mutex> g(lock);
    calls << text;
  }
  QStringList Calls() {
    std::lock_guard<std::mutex> g(lock);
    return calls;
  }
};
TRuleScript& Script();

void RegisterRoutineTestRules(TRuleRegistry& r);
