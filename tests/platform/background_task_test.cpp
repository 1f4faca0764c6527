#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "platform/background_task.h"

namespace {

// What an owner saw of its task, in the order it saw it.
struct TaskLog {
  QStringList events;
  bool allOnUiThread = true;

  void Watch(TBackgroundTask* task) {
    QObject::connect(task, &TBackgroundTask::Message,
                     [this](int id, const QVariant& v) { Note(QString("%1:%2").arg(id).arg(v.toString())); });
    QObject::connect(task, &TBackgroundTask::Finished, [this] { Note("finished"); });
    QObject::connect(task, &TBackgroundTask::Failed, [this](const QString& text) { Note("failed:" + text); });
  }
  void Note(const QString& e) {
    allOnUiThread = allOnUiThread && QThread::currentThread() == qApp->thread();
    events << e;
  }
};

// A gate the work waits at until the test opens it.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  void Open() {
    std::lock_guard<std::mutex> l(m);
    open = true;
    cv.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> l(m);
    cv.wait(l, [this] { return open; });
  }
};

TEST(BackgroundTask, MessagesArriveOnTheUiThreadInOrderThenTheEnd) {
  QObject owner;
  TaskLog log;
  std::atomic<bool> workOffUiThread{false};
  QString seenName;
  TBackgroundTask* task = TBackgroundTask::Run(&owner, "RefreshTask", [&](TTaskContext& ctx) {
    workOffUiThread = QThread::currentThread() != qApp->thread();
    seenName = ctx.Name();
    for (int i = 1; i <= 200; ++i) ctx.Comm(i, QString::number(i * 10));
    ctx.Comm(997);
  });
  EXPECT_EQ(task->parent(), &owner);
  EXPECT_EQ(task->Name(), "RefreshTask");
  log.Watch(task);
  QSignalSpy finished(task, &TBackgroundTask::Finished);
  ASSERT_TRUE(finished.wait(10000));
  QStringList expected;
  for (int i = 1; i <= 200; ++i) expected << QString("%1:%2").arg(i).arg(i * 10);
  expected << "997:"
           << "finished";
  EXPECT_EQ(log.events, expected);
  EXPECT_TRUE(log.allOnUiThread);
  EXPECT_TRUE(workOffUiThread);
  EXPECT_EQ(seenName, "RefreshTask");
  EXPECT_FALSE(task->Running());
}

TEST(BackgroundTask, ExceptionReachesTheOwnerAfterTheMessages) {
  QObject owner;
  TaskLog log;
  TBackgroundTask* task = TBackgroundTask::Run(&owner, "ReportTask", [](TTaskContext& ctx) {
    ctx.Comm(10, 1);
    ctx.Comm(11, 2);
    throw std::runtime_error("连接服务器失败");
  });
  log.Watch(task);
  QSignalSpy failed(task, &TBackgroundTask::Failed);
  ASSERT_TRUE(failed.wait(10000));
  EXPECT_EQ(log.events, QStringList({"10:1", "11:2", QStringLiteral("failed:连接服务器失败")}));
  EXPECT_TRUE(log.allOnUiThread);

  TBackgroundTask* odd = TBackgroundTask::Run(&owner, "Odd", [](TTaskContext&) { throw 42; });
  QSignalSpy oddFailed(odd, &TBackgroundTask::Failed);
  ASSERT_TRUE(oddFailed.wait(10000));
  EXPECT_EQ(oddFailed.at(0).at(0).toString(), QStringLiteral("未知异常"));
}

TEST(BackgroundTask, TerminateAndBoundedWait) {
  QObject owner;
  Gate started;
  TBackgroundTask* task = TBackgroundTask::Run(&owner, "Loop", [&](TTaskContext& ctx) {
    started.Open();
    while (!ctx.Terminated()) QThread::yieldCurrentThread();
  });
  started.Wait();
  EXPECT_TRUE(task->Running());
  EXPECT_FALSE(task->WaitFor(0));
  QSignalSpy finished(task, &TBackgroundTask::Finished);
  task->Terminate();
  EXPECT_TRUE(task->WaitFor(10000));
  EXPECT_FALSE(task->Running());
  EXPECT_TRUE(finished.wait(10000));

  // Work that does not look at Terminated: the wait gives up after its time.
  Gate release;
  TBackgroundTask* stubborn =
      TBackgroundTask::Run(&owner, "Stubborn", [&](TTaskContext&) { release.Wait(); });
  stubborn->Terminate();
  EXPECT_FALSE(stubborn->WaitFor(20));
  EXPECT_TRUE(stubborn->Running());
  release.Open();
  EXPECT_TRUE(stubborn->WaitFor(10000));
}

TEST(BackgroundTask, DestroyingTheOwnerStopsTheWorkAndDeliversNothingMore) {
  auto* owner = new QObject;
  std::atomic<int> received{0};
  std::atomic<bool> sawTerminated{false};
  Gate sending;
  QObject listener;
  TBackgroundTask* task = TBackgroundTask::Run(owner, "Busy", [&](TTaskContext& ctx) {
    for (int i = 0; !ctx.Terminated(); ++i) {
      ctx.Comm(1, i);
      if (i == 100) sending.Open();
    }
    sawTerminated = true;
    ctx.Comm(2);
  });
  QObject::connect(task, &TBackgroundTask::Message, &listener, [&] { ++received; });
  QObject::connect(task, &TBackgroundTask::Finished, &listener, [&] { ++received; });
  sending.Wait();
  delete owner;  // deletes the task, which stops and waits for the work
  EXPECT_TRUE(sawTerminated);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(received, 0);
}

}  // namespace
