// A report's first day and the whole's sums, read side by side in its task:
// the messages the window gets, in their order, and the failures of either.
#include <gtest/gtest.h>

#include <QVariant>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/background_task.h"
#include "reports/report_grid.h"

namespace {

struct TTask final : TTaskContext {
  void Comm(int msgId, const QVariant& value) override { sent.emplace_back(msgId, value.toByteArray()); }
  bool Terminated() const override { return stopped; }
  QString Name() const override { return QStringLiteral("test"); }
  std::vector<std::pair<int, QByteArray>> sent;
  bool stopped = false;
};

// The head waits for the sums to start: read one after the other, it
// would wait in vain.
TEST(HeadAndSums, AreReadSideBySideAndSentHeadFirst) {
  std::mutex m;
  std::condition_variable cv;
  bool sumsStarted = false;
  TTask task;
  report_grid::ReadHeadAndSums(
      task,
      [&] {
        std::unique_lock lock(m);
        if (!cv.wait_for(lock, std::chrono::seconds(10), [&] { return sumsStarted; })) return QByteArray("alone");
        return QByteArray("head");
      },
      [&] {
        {
          std::lock_guard lock(m);
          sumsStarted = true;
        }
        cv.notify_all();
        return QByteArray("sums");
      },
      QString());
  const std::vector<std::pair<int, QByteArray>> expected{{995, "head"}, {994, "sums"}};
  EXPECT_EQ(task.sent, expected);
}

TEST(HeadAndSums, FailuresAndAStoppedTask) {
  struct {
    const char* name;
    bool headFails, sumsFail, stopped, withSums;
    std::vector<std::pair<int, QByteArray>> sent;
  } cases[] = {
      {"sums fail", false, true, false, true, {{995, "head"}, {999, "读取失败 - 合计坏了"}}},
      {"stopped after the head", false, false, true, true, {{995, "head"}}},
      {"no sums", false, false, false, false, {{995, "head"}}},
      {"head fails", true, false, false, true, {}},
  };
  for (const auto& c : cases) {
    TTask task;
    task.stopped = c.stopped;
    std::atomic<bool> sumsEnded{false};
    bool raised = false;
    try {
      report_grid::ReadHeadAndSums(
          task,
          [&] {
            if (c.headFails) throw std::runtime_error("头坏了");
            return QByteArray("head");
          },
          c.withSums ? std::function<QByteArray()>([&] {
            sumsEnded = true;
            if (c.sumsFail) throw std::runtime_error("合计坏了");
            return QByteArray("sums");
          })
                     : nullptr,
          QString::fromUtf8("读取失败 - "));
    } catch (const std::runtime_error& e) {
      raised = true;
      EXPECT_STREQ(e.what(), "头坏了") << c.name;
      // Raised only once the sums' thread, which reads the caller's values, is done.
      EXPECT_TRUE(sumsEnded) << c.name;
    }
    EXPECT_EQ(raised, c.headFails) << c.name;
    EXPECT_EQ(task.sent, c.sent) << c.name;
  }
}

}  // namespace
