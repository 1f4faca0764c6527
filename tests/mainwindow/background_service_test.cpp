// The scheduler of the automatic jobs, driven by a test clock: order, due
// times, switches, a failing job, and the passes of the timer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <stdexcept>

#include "foundation/module_registry.h"
#include "mainwindow/background_service.h"

namespace {

TDateTime PassAt(int second) { return TDateTime::EncodeDateTime(2026, 12, 17, 9, 0, 0, 0) + second / 86400.0; }

TEST(BackgroundServiceTest, EachPassRunsTheDueSwitchedOnJobsInOrder) {
  int clock = 0;
  bool leaveOn = false;
  QStringList ran;
  TModuleRegistry r;
  r.AddBackgroundJob({QStringLiteral("late"), 20, 30, nullptr, [&] { ran << QStringLiteral("late"); }});
  r.AddBackgroundJob({QStringLiteral("queue"), 10, 1, nullptr, [&] { ran << QStringLiteral("queue"); }});
  r.AddBackgroundJob({QStringLiteral("leave"), 15, 60, [&] { return leaveOn; }, [&] { ran << QStringLiteral("leave"); }});
  r.AddBackgroundJob({QStringLiteral("broken"), 5, 10, nullptr, [&] {
                        ran << QStringLiteral("broken");
                        throw std::runtime_error("down");
                      }});
  TBackgroundService service(r, nullptr, [&] { return PassAt(clock); });
  EXPECT_EQ(service.JobNames(), (QStringList{"broken", "queue", "leave", "late"}));

  service.CheckTime();  // the first run comes one interval after the set-up
  EXPECT_TRUE(ran.isEmpty());
  clock = 1;
  service.CheckTime();
  EXPECT_EQ(ran, QStringList{"queue"});
  clock = 10;
  ran.clear();
  service.CheckTime();  // the failure is the job's own: the pass goes on
  EXPECT_EQ(ran, (QStringList{"broken", "queue"}));
  clock = 15;
  ran.clear();
  service.CheckTime();  // a failed job waits for its next turn
  EXPECT_EQ(ran, QStringList{"queue"});
  clock = 60;
  ran.clear();
  service.CheckTime();  // switched off: not run, whatever is due
  EXPECT_EQ(ran, (QStringList{"broken", "queue", "late"}));
  leaveOn = true;
  clock = 61;
  ran.clear();
  service.CheckTime();
  EXPECT_EQ(ran, (QStringList{"queue", "leave"}));
}

TEST(BackgroundServiceTest, TheTimerRunsPassAfterPassUntilStopped) {
  int runs = 0;
  int clock = 0;
  TModuleRegistry r;
  r.AddBackgroundJob({QStringLiteral("queue"), 0, 1, nullptr, [&] { ++runs; }});
  TBackgroundService service(r, nullptr, [&] { return PassAt(++clock); });
  service.Start();
  QElapsedTimer t;
  t.start();
  while (runs < 2 && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  EXPECT_GE(runs, 2);
  service.Stop();
  EXPECT_FALSE(service.Running());
}

}  // namespace
