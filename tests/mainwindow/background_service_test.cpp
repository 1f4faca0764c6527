// The scheduler of the automatic jobs, driven by a test clock: order, due
// times, switches, a failing job, and the passes of the timer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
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

// A pass runs on the service's own thread with copies to look names up
// in; its lines reach the log on this thread in order, a second pass is
// refused while it runs, and a configuration asked for meanwhile waits for
// its end. The job holds the pass until the test lets it go.
TEST(BackgroundServiceTest, PassesRunOnTheServicesThreadAndReportBackInOrder) {
  QTemporaryDir dir;
  QThread* ranOn = nullptr;
  bool hadCopies = false;
  QSemaphore entered, release;
  TModuleRegistry r;
  r.AddBackgroundJob({QStringLiteral(u"自动退钟"), 0, 0, nullptr, nullptr, [&](TBackgroundJobContext& aContext) {
                        ranOn = QThread::currentThread();
                        hadCopies = aContext.Lookups != nullptr;
                        aContext.Log(QStringLiteral(u"自动退钟"), QStringLiteral("first"));
                        entered.release();
                        release.acquire();
                        aContext.Log(QStringLiteral(u"自动退钟"), QStringLiteral("second"));
                      }});
  int clock = 0;
  TBackgroundService service(r, nullptr, [&] { return PassAt(clock); }, {}, dir.filePath(QStringLiteral("System.ini")));
  int ended = 0;
  service.OnPassEnd = [&] { ++ended; };
  TBackgroundServiceOptions on;
  on.Checked[QStringLiteral("cbChangedWorker")] = true;
  service.Configure(on, {});
  clock = 30;
  ASSERT_TRUE(service.BeginPass());
  entered.acquire();
  EXPECT_FALSE(service.BeginPass());
  service.Configure(TBackgroundServiceOptions(), {});
  EXPECT_TRUE(service.Schedule().IsOn(QStringLiteral(u"自动退钟")));
  release.release();
  while (ended == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  EXPECT_NE(ranOn, QThread::currentThread());
  EXPECT_TRUE(hadCopies);
  const QStringList lines = service.LogLines();
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines[lines.size() - 2].trimmed().endsWith(QStringLiteral("first"))) << lines.join(u'\n').toStdString();
  EXPECT_TRUE(lines.last().trimmed().endsWith(QStringLiteral("second")));
  EXPECT_FALSE(service.Schedule().IsOn(QStringLiteral(u"自动退钟")));
  EXPECT_EQ(service.Passes(), 1);
}

}  // namespace
