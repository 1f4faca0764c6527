// The background service's schedule under a test clock: the options'
// jobs and intervals, the pass order, the day's fee check across restarts,
// failing jobs, the clock keeping and the log memo; and its window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <stdexcept>

#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "mainwindow/background_schedule.h"
#include "mainwindow/background_service.h"
#include "mainwindow/background_service_form.h"
#include "foundation/shared/lock_form.h"
#include "platform/ini_file.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

// A moment on the given day of December 2026, counted in seconds from 09:00:00. Negative or large
// counts simply move the time on from there.
TDateTime DayAt(int day, int second) {
  return TDateTime::EncodeDateTime(2026, 12, day, 9, 0, 0, 0).IncSecond(second);
}

// Ticks the named options and leaves the rest absent from the map, the state in which these tests
// expect a job to be off.
TBackgroundServiceOptions OptionsOn(const std::vector<const char*>& aNames) {
  TBackgroundServiceOptions o;
  for (const char* n : aNames) o.Checked[QString::fromLatin1(n)] = true;
  return o;
}

// The schedule with a body for every named job, each recording its run.
struct TScheduleFixture : ::testing::Test {
  QTemporaryDir Dir;
  TDateTime Now = DayAt(17, 0);
  // The monotonic count in milliseconds, kept apart from Now. A test that lets time pass moves
  // both by the same amount; moving only one looks like a wrong local clock.
  int64_t Ticks = 0;
  // While empty, the server reports the same time as Now and there is nothing to correct.
  QString ServerText;
  std::vector<TDateTime> SetTimes;
  QStringList Ran;
  QStringList Logged;
  int FeeRuns = 0;
  // The number the last job run was given; -1 until a job has run.
  int Configuration = -1;
  bool FeeFails = false;

  // One file for the whole test, so a second schedule made in the same test reads what the first
  // one stored, as after a restart.
  QString SystemIni() const { return Dir.filePath(QStringLiteral("System.ini")); }

  // Builds a new schedule on the shared clock and file. aThrowing names the jobs that are to fail.
  // The month fee is not in this list, as its body is found through the module registry.
  std::unique_ptr<TBackgroundSchedule> Make(QStringList aThrowing = {}) {
    std::vector<TBackgroundServiceJob> jobs;
    for (const char16_t* n : {u"自动退钟", u"自动播报", u"自动超时发送（茶水/呼叫）", u"自动请假", u"自动预排",
                              u"自动预结完成转结账", u"自动升级卡类型", u"自动打印技师核对单", u"每天自动整理排钟顺序",
                              u"自动提醒", u"班次更新", u"自动更新技师预约状态"}) {
      const QString name = QString::fromUtf16(n);
      jobs.push_back({name, 0, 0, nullptr, nullptr, [this, name, aThrowing](TBackgroundJobContext& c) {
                        // Recorded before the throw, so a failing run still counts as a run.
                        Ran << name;
                        Configuration = c.Configuration;
                        // A job must be given the pass's own time, not one of its own reading.
                        EXPECT_EQ(c.Now.value(), Now.value());
                        if (aThrowing.contains(name)) throw std::runtime_error("down");
                      }});
    }
    TBackgroundClock clock;
    clock.Now = [this] { return Now; };
    clock.Ticks = [this] { return Ticks; };
    clock.ServerTime = [this] { return ServerText.isEmpty() ? Now.toDateTimeString() : ServerText; };
    // Setting the local clock really moves Now, so the next pass sees the corrected time and does
    // not correct it again.
    clock.SetLocal = [this](TDateTime t) {
      SetTimes.push_back(t);
      Now = t;
      return true;
    };
    auto s = std::make_unique<TBackgroundSchedule>(std::move(jobs), clock, SystemIni());
    s->Log = [this](const QString& j, const QString& m) { Logged << j + QLatin1Char('/') + m; };
    // The report files have no job body; this mark shows where in the pass they are queued.
    s->QueueReportFiles = [this] { Ran << QStringLiteral("1006"); };
    return s;
  }

  void SetUp() override {
    ModuleRegistry().Refill<TSMSMonthFeeService>().Deduct = [this](TBackgroundJobContext&) {
      // Counted before the failure, so FeeRuns is the number of attempts, not of successes.
      ++FeeRuns;
      if (FeeFails) throw std::runtime_error("fee");
    };
  }
  // The registry is global and its entry points into this fixture, so it has to be emptied before
  // the fixture goes.
  void TearDown() override { ModuleRegistry().Empty<TSMSMonthFeeService>(); }
};

using BackgroundScheduleTest = TScheduleFixture;

TEST_F(BackgroundScheduleTest, OptionsAndShopValuesSwitchJobsWithTheirIntervals) {
  // Minutes shared by all cases: 3 for the announcement and 5 for the timeout sending. The
  // schedule works in seconds, which makes them 180 and 300.
  TBackgroundShopValues base;
  base.AutoSpeakInterval = 3;
  base.TimeOutAutoSendInterval = 5;
  struct TCase {
    std::vector<const char*> Options;
    std::function<void(TBackgroundShopValues&)> Shop;
    const char16_t* Job;
    // 0 is not off: such a job is due on every pass. Only -1 means that it does not run.
    int Interval;  // -1: off
  };
  // An option alone is not always enough. Several rows come in pairs, first with the shop's own
  // values missing, then with them set, and the job starts only in the second. The 微信 row has no
  // body in Make and still gets its interval.
  const std::vector<TCase> cases = {
      {{"cbChangedWorker"}, nullptr, u"自动退钟", 30},
      {{}, nullptr, u"自动退钟", -1},
      {{"cbAutoSpeak"}, nullptr, u"自动播报", 180},
      {{"cbAutoSpeak"}, [](auto& s) { s.AutoSpeakInterval = 0; }, u"自动播报", 0},
      {{"chkAutoSendXunlingTimeOut"}, nullptr, u"自动超时发送（茶水/呼叫）", -1},  // no minutes
      {{"chkAutoSendXunlingTimeOut"}, [](auto& s) { s.XunLingRoomCallTimeOutMinutes = 4; },
       u"自动超时发送（茶水/呼叫）", 300},
      {{"chkAutoSendXunlingTimeOut"},
       [](auto& s) {
         s.XunLingRemindTimeOutMinutes = 4;
         // Zero minutes switch this job off, unlike the announcement above, where zero means every
         // pass.
         s.TimeOutAutoSendInterval = 0;
       },
       u"自动超时发送（茶水/呼叫）", -1},
      {{"cbAutoChangePriorCheckout"}, nullptr, u"自动预结完成转结账", 100},
      {{"chkAutoPromoteClient"}, nullptr, u"自动升级卡类型", 18000},
      {{"cbWalkthrough"}, nullptr, u"自动预排", -1},
      {{"cbWalkthrough"},
       [](auto& s) { s.IsUseWalkthrough = s.IsAutoRedeploymentWalkthrough = true; }, u"自动预排", 100},
      {{"cbAutoRemind"}, nullptr, u"自动提醒", -1},  // no scheme on
      {{"cbAutoRemind"}, [](auto& s) { s.RemindSchemeCleanRoomID = QStringLiteral("101"); }, u"自动提醒", 120},
      {{"cbUpdateSchdule"}, nullptr, u"班次更新", -1},  // no time points
      {{"cbUpdateSchdule"}, [](auto& s) { s.ShiftTimePoints = 2; }, u"班次更新", 30},
      {{"cbAutoChangeDestineWorkerState"}, nullptr, u"自动更新技师预约状态", 60},
      {{"chkSendMessageToWeiXin"}, nullptr, u"自动发送消息到微信", 30},
      {{"chkAutoPrintWorkerGoods"}, nullptr, u"自动打印技师核对单", 30},
  };
  for (const TCase& c : cases) {
    const QString job = QString::fromUtf16(c.Job);
    SCOPED_TRACE(job.toStdString());
    // A fresh copy for each row, so that one row's change to the shop values does not reach the
    // next.
    TBackgroundShopValues shop = base;
    if (c.Shop) c.Shop(shop);
    Logged.clear();
    auto s = Make();
    s->Configure(OptionsOn(c.Options), shop);
    EXPECT_EQ(s->Interval(job), c.Interval);
    // The start line must be logged for a running job and be absent for one that is off, including
    // the interval 0 case.
    EXPECT_EQ(Logged.contains(job + QStringLiteral(u"/启动")), c.Interval >= 0);
    // Keeping the clock is no option; it starts in every configuration.
    EXPECT_TRUE(Logged.contains(QStringLiteral(u"同步时间/启动")));
  }
}

// All jobs are switched on together, so that the order within one pass can be read from Ran.
TEST_F(BackgroundScheduleTest, APassRunsTheDueJobsInItsFixedOrder) {
  auto s = Make();
  TBackgroundShopValues shop;
  shop.TimeOutAutoSendInterval = 1;
  shop.XunLingRemindTimeOutMinutes = 1;
  shop.IsRemindSchemeTea = true;
  shop.ShiftTimePoints = 1;
  shop.IsUseWalkthrough = shop.IsAutoRedeploymentWalkthrough = true;
  s->Configure(OptionsOn({"cbChangedWorker", "cbAutoSpeak", "chkAutoSendXunlingTimeOut", "cbAutomaticLeave",
                          "cbWalkthrough", "cbAutoChangePriorCheckout", "chkAutoPromoteClient",
                          "chkAutoPrintWorkerGoods", "cbAutoWorkerQueue", "cbAutoRemind", "cbUpdateSchdule",
                          "cbAutoChangeDestineWorkerState"}),
               shop);
  // The first pass: the not-started reminder (every pass at 0 minutes),
  // the card upgrade (due at once) and the queue walk.
  s->CheckTime();
  EXPECT_EQ(Ran, (QStringList{QString::fromUtf16(u"自动播报"), QString::fromUtf16(u"自动升级卡类型"), QString::fromUtf16(u"每天自动整理排钟顺序")}));
  // These are passes 2 to 59 with the clock standing still. The leave job counts passes and not
  // seconds, so it stands at 59 without having run.
  for (int pass = 2; pass < 60; ++pass) s->CheckTime();
  EXPECT_FALSE(Ran.contains(QStringLiteral(u"自动请假")));
  EXPECT_EQ(s->LeaveTime(), 59);
  // The 60th pass, an hour on: everything is due.
  Ran.clear();
  // 18000 seconds is the card upgrade's interval, the longest of those set here, so every timed
  // job is due as well. Both clocks move together to avoid a time correction.
  Now = Now.IncSecond(18000);
  Ticks += 18000 * 1000LL;
  s->CheckTime();
  // The order is part of the contract: the twelve jobs, then the report files last. The leave job
  // runs on this 60th pass and its count goes back to 0.
  EXPECT_EQ(Ran, (QStringList{QString::fromUtf16(u"自动退钟"), QString::fromUtf16(u"自动播报"), QString::fromUtf16(u"自动超时发送（茶水/呼叫）"), QString::fromUtf16(u"自动请假"), QString::fromUtf16(u"自动预排"),
                              QString::fromUtf16(u"自动预结完成转结账"), QString::fromUtf16(u"自动升级卡类型"), QString::fromUtf16(u"自动打印技师核对单"), QString::fromUtf16(u"每天自动整理排钟顺序"),
                              QString::fromUtf16(u"自动提醒"), QString::fromUtf16(u"班次更新"), QString::fromUtf16(u"自动更新技师预约状态"), QString::fromUtf16(u"1006")}));
  EXPECT_EQ(s->LeaveTime(), 0);
}

TEST_F(BackgroundScheduleTest, WithNoOptionOnlyTheClockAndTheReportFilesRun) {
  auto s = Make();
  s->Configure({}, {});
  // One second short of an hour nothing may run; the second added below makes it 3600 and the
  // report files are due.
  Now = Now.IncSecond(3599);
  Ticks = 3599 * 1000LL;
  s->CheckTime();
  EXPECT_TRUE(Ran.isEmpty());
  Now = Now.IncSecond(1);
  Ticks += 1000;
  s->CheckTime();
  EXPECT_EQ(Ran, QStringList{"1006"});
  // Each configuration ("更新服务") is told to the jobs, which reload their lists.
  s->Configure(OptionsOn({"cbAutoWorkerQueue"}), {});
  // The queue job runs on every pass, so a single pass is enough to learn the number it was given.
  s->CheckTime();
  const int first = Configuration;
  // The same options again still count as a new configuration: the number goes up by one, whether
  // or not anything changed.
  s->Configure(OptionsOn({"cbAutoWorkerQueue"}), {});
  s->CheckTime();
  EXPECT_EQ(Configuration, first + 1);
  // "自动销假" alone switches nothing on.
  auto t = Make();
  t->Configure(OptionsOn({"cbAutomaticEndLeave"}), {});
  for (int i = 0; i < 60; ++i) t->CheckTime();
  EXPECT_EQ(t->LeaveTime(), 0);
}

TEST_F(BackgroundScheduleTest, AFailingJobIsLoggedAndThePassGoesOn) {
  // One of the failing jobs comes first in the pass and one last, with a working job between them
  // that must still run.
  auto s = Make({QStringLiteral(u"自动退钟"), QStringLiteral(u"自动更新技师预约状态")});
  s->Configure(OptionsOn({"cbChangedWorker", "cbAutoChangePriorCheckout", "cbAutoChangeDestineWorkerState"}), {});
  // 100 seconds is exactly the interval of the 预结 job and beyond the 30 and 60 of the other two,
  // so all three are due in the same pass.
  Now = Now.IncSecond(100);
  Ticks = 100000;
  s->CheckTime();
  EXPECT_EQ(Ran, (QStringList{QString::fromUtf16(u"自动退钟"), QString::fromUtf16(u"自动预结完成转结账"), QString::fromUtf16(u"自动更新技师预约状态")}));
  EXPECT_TRUE(Logged.contains(QStringLiteral(u"自动退钟/方法错误")));
  // The reservation-state job fails quietly.
  EXPECT_FALSE(Logged.contains(QStringLiteral(u"自动更新技师预约状态/方法错误")));
  // Not repeated before its next turn.
  Ran.clear();
  // Ten seconds are less than the shortest interval of 30. A failed job has used up its turn and
  // waits its full interval like one that succeeded.
  Now = Now.IncSecond(10);
  Ticks += 10000;
  s->CheckTime();
  EXPECT_TRUE(Ran.isEmpty());
}

TEST_F(BackgroundScheduleTest, TheMonthFeeIsCheckedOnceADayAcrossRestarts) {
  const auto options = OptionsOn({"chkOpenAutoSMSFee"});
  TBackgroundShopValues shop;
  // Both the option and this switch of the shop are needed; the end of the test turns only this
  // one off.
  shop.IsOpenSMSMonthFee = true;
  {
    // The block ends the schedule's life, so whatever the next one knows must come from the ini
    // file.
    auto s = Make();
    s->Configure(options, shop);
    s->CheckTime();
    // The second pass of the same day finds the check done and must not charge again.
    s->CheckTime();
    EXPECT_EQ(FeeRuns, 1);
    EXPECT_TRUE(s->IsCheckSMS());
  }
  EXPECT_TRUE(TIniFile(SystemIni()).ReadBool(QStringLiteral("SMSCheck"), QStringLiteral("IsChecked"), false));
  {
    auto s = Make();  // a restart the same day
    s->Configure(options, shop);
    s->CheckTime();
    EXPECT_EQ(FeeRuns, 1);
  }
  {
    auto s = Make();  // the next day
    // The day changes after the schedule is built and before it is configured. The stored mark
    // belongs to the 17th and must not count for the 18th.
    Now = DayAt(18, 0);
    s->Configure(options, shop);
    EXPECT_FALSE(s->IsCheckSMS());
    s->CheckTime();
    EXPECT_EQ(FeeRuns, 2);
  }
  // A failing fee job leaves the day unchecked: the next pass tries again.
  Now = DayAt(19, 0);
  FeeFails = true;
  auto s = Make();
  s->Configure(options, shop);
  s->CheckTime();
  s->CheckTime();
  // Two earlier charges plus two failed attempts make 4. Each failure is logged, and the day stays
  // open.
  EXPECT_EQ(FeeRuns, 4);
  EXPECT_EQ(Logged.count(QStringLiteral(u"短信月费扣除/内部方法错误")), 2);
  EXPECT_FALSE(s->IsCheckSMS());
  // The shop's switch off: nothing.
  FeeFails = false;
  shop.IsOpenSMSMonthFee = false;
  // The same schedule is configured again while the day is still unchecked, so only the shop's
  // switch can be what stops a fifth attempt.
  s->Configure(options, shop);
  s->CheckTime();
  EXPECT_EQ(FeeRuns, 4);
}

TEST_F(BackgroundScheduleTest, WithoutTheFeeServiceTheCheckSaysSoOnceAndStaysOpen) {
  // SetUp has just registered a fee service; it is taken out again for this test.
  ModuleRegistry().Empty<TSMSMonthFeeService>();
  TBackgroundShopValues shop;
  shop.IsOpenSMSMonthFee = true;
  auto s = Make();
  s->Configure(OptionsOn({"chkOpenAutoSMSFee"}), shop);
  s->CheckTime();
  s->CheckTime();
  // Two passes find no service, but the log gets one line only, though the day stays unchecked and
  // is looked at again each time.
  EXPECT_EQ(Logged.count(QStringLiteral(u"短信月费扣除/") + NotAvailableText), 1);
  EXPECT_FALSE(s->IsCheckSMS());
}

TEST_F(BackgroundScheduleTest, TheClockFollowsTheServerOnAMonotonicCount) {
  // The count starts beyond a 32-bit millisecond tick.
  Ticks = (int64_t(1) << 32) - 500;
  ServerText = DayAt(17, 2).toDateTimeString();  // the server is 2 s ahead
  auto s = Make();
  s->Configure({}, {});
  s->CheckTime();
  // An assertion, because the next line reads the first element.
  ASSERT_EQ(SetTimes.size(), 1u);
  EXPECT_EQ(SetTimes[0].toDateTimeString(), DayAt(17, 2).toDateTimeString());
  EXPECT_TRUE(Logged.contains(QStringLiteral(u"同步时间/") + DayAt(17, 0).toDateTimeString() + QStringLiteral("->") +
                              DayAt(17, 2).toDateTimeString()));
  // Across the 32-bit wrap the expected time keeps counting on.
  Ticks += 1000;
  Now = Now.IncSecond(1);
  s->CheckTime();
  EXPECT_EQ(SetTimes.size(), 1u);
  // One second apart is left alone.
  Now = Now.IncSecond(1);
  s->CheckTime();
  EXPECT_EQ(SetTimes.size(), 1u);
  // Now 2.5 seconds ahead in all, past the tolerance, so a second correction follows.
  Now = Now.IncMilliSecond(1500);
  s->CheckTime();
  EXPECT_EQ(SetTimes.size(), 2u);
}

TEST(BackgroundServiceLogTest, TheMemoKeepsItsNewestLinesAndItsFormat) {
  QStringList lines;
  // 201 lines are still kept whole; trimming happens only when a line is added to a memo that is
  // already longer than 200.
  for (int i = 0; i < 201; ++i) AppendBackgroundLogLine(lines, QString::number(i));
  EXPECT_EQ(lines.size(), 201);
  AppendBackgroundLogLine(lines, QStringLiteral("new"));
  EXPECT_EQ(lines.size(), 152);
  EXPECT_EQ(lines.first(), QStringLiteral("50"));
  EXPECT_EQ(lines.last(), QStringLiteral("new"));
  const QString line = BackgroundLogLine(DayAt(17, 0), QStringLiteral(u"自动退钟"), QStringLiteral(u"启动"));
  // The 48 spaces belong to the line's fixed layout, and a change to the padding fails here.
  EXPECT_EQ(line, QStringLiteral(u"【2026-12-17 09:00:00       自动退钟】: ") + QString(48, QLatin1Char(' ')) +
                      QStringLiteral(u"启动"));
}

TEST(BackgroundServiceOptionsTest, TheOptionsFileKeepsEveryControl) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("BackGroundService.Ini"));
  // The file does not exist yet, so this reading gives the defaults alone.
  TBackgroundServiceOptions read = ReadBackgroundServiceOptions(file);
  EXPECT_EQ(BackgroundServiceOptionNames().size(), 23);
  // The radio groups default to "全部".
  EXPECT_TRUE(read.On(QStringLiteral("rbSendAll")));
  EXPECT_TRUE(read.On(QStringLiteral("rbSelectAllTimeOut")));
  EXPECT_FALSE(read.On(QStringLiteral("cbAutoRemind")));
  read.Checked[QStringLiteral("cbAutoRemind")] = true;
  // The interesting direction: this option defaults to on, so its false must be written out, or it
  // would come back as true.
  read.Checked[QStringLiteral("rbSendAll")] = false;
  read.Checked[QStringLiteral("rbAutoSpeak")] = true;
  WriteBackgroundServiceOptions(file, read);
  // Moves the ini cache's clock on by 60, so that the reading after the write goes to the file.
  // The offset is static and has to be set back for later tests.
  TIniFile::SetCacheClockOffsetForTest(60);
  EXPECT_EQ(ReadBackgroundServiceOptions(file).Checked, read.Checked);
  TIniFile::SetCacheClockOffsetForTest(0);
}

TEST(BackgroundServiceFormTest, TheWindowShowsTheOptionsDisabledAndReconfiguresOnItsRight) {
  TDialogAnswerer answers;
  ModuleRegistry().Empty<TSMSMonthFeeService>();
  TModuleRegistry jobs;
  TBackgroundService service(jobs, nullptr, [] { return DayAt(17, 0); }, {}, QTemporaryDir().path() + "/System.ini");
  // Written after the service was built and before the form. The job found running below was
  // therefore switched on by the form's construction.
  WriteBackgroundServiceOptions(BackgroundServiceOptionsFile(), OptionsOn({"cbChangedWorker", "rbSendAll"}));
  TIniFile::SetCacheClockOffsetForTest(60);
  TBackgroundServiceForm form(&service);
  TIniFile::SetCacheClockOffsetForTest(0);
  EXPECT_EQ(form.windowTitle(), QStringLiteral(u"后台服务程序"));
  // The options are looked up by control name below, so the number is asserted first.
  ASSERT_EQ(form.Options.size(), 23);
  // The boxes only display the file's state; they cannot be changed in this window.
  for (QAbstractButton* b : form.Options) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_TRUE(form.Options[QStringLiteral("cbChangedWorker")]->isChecked());
  EXPECT_FALSE(form.Options[QStringLiteral("cbAutoRemind")]->isChecked());
  EXPECT_TRUE(service.Schedule().IsOn(QStringLiteral(u"自动退钟")));
  EXPECT_TRUE(form.mmLog->toPlainText().contains(QStringLiteral(u"自动退钟")));
  form.show();
  SaveScreenshot(&form, QStringLiteral("background_service_form"));
  // The window is hidden and not destroyed, and its buttons are still used below.
  form.close();  // closing hides
  EXPECT_TRUE(form.isHidden());

  // "更新服务" takes the options anew.
  WriteBackgroundServiceOptions(BackgroundServiceOptionsFile(), OptionsOn({"cbAutoChangePriorCheckout"}));
  TIniFile::SetCacheClockOffsetForTest(60);
  form.bbtnUpdate->click();
  TIniFile::SetCacheClockOffsetForTest(0);
  EXPECT_FALSE(service.Schedule().IsOn(QStringLiteral(u"自动退钟")));
  EXPECT_TRUE(service.Schedule().IsOn(QStringLiteral(u"自动预结完成转结账")));
  EXPECT_TRUE(form.Options[QStringLiteral("cbAutoChangePriorCheckout")]->isChecked());

  // "重新配置": right 20, then the parameter window's command.
  const QString kept = UserPopedom;
  // No right is granted at first, so the button must stop at the refusal.
  UserPopedom = QString(300, QLatin1Char('0'));
  answers.Answer(ID::OK);
  form.btnSave->click();
  EXPECT_EQ(answers.Last().text, QStringLiteral(u"对不起，您没有该权限！"));
  // Index 19 is right 20. With it the button gets as far as the command, which no module provides
  // here, hence the other message.
  UserPopedom[19] = QLatin1Char('6');
  answers.Answer(ID::OK);
  form.btnSave->click();
  EXPECT_EQ(answers.Last().text, NotAvailableText);
  // The rights are global and the options file lies outside a temporary folder, so both are put
  // back for the tests that follow.
  UserPopedom = kept;
  QFile::remove(BackgroundServiceOptionsFile());
}

TEST(BackgroundServicePointerTest, ThePointerGoesBackFiveInsideTheEdgeItLeft) {
  struct TCase {
    // X is the pointer, Left and Width the screen's extent, and Kept the place where it should end
    // up. Left may be other than 0, as on a second screen.
    int X, Left, Width, Kept;
    bool Moved;
  };
  // Past the right edge it goes to Left + Width - 5: 0 + 1024 - 5 = 1019, and 1024 + 800 - 5 =
  // 1819. Before the left edge it goes to Left + 5. Exactly on the edge, 1024, it is left alone.
  const TCase cases[] = {{1034, 0, 1024, 1019, true}, {-3, 0, 1024, 5, true},  {500, 0, 1024, 500, false},
                         {1024, 0, 1024, 1024, false}, {1900, 1024, 800, 1819, true}, {1000, 1024, 800, 1029, true}};
  for (const TCase& c : cases) {
    int x = c.X;
    // The point is changed in place and the result says whether it was moved, so both are checked.
    EXPECT_EQ(KeepPointInside(x, c.Left, c.Width), c.Moved) << c.X;
    EXPECT_EQ(x, c.Kept) << c.X;
  }
}

// The idle lock reads System.ini [SoftSet]: idle past LockSec seconds, the
// screen lock opens once over the room board when "NewLock" is in the
// working folder, else the password box asks (accepted here).
TEST(BackgroundServiceIdleLockTest, IdleTimeOpensTheLockOfTheWorkingFolder) {
  TDialogAnswerer answers;
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("System.ini"));
  // The lock settings go into the file before the service is built on it.
  TIniFile(ini).WriteBool(QStringLiteral("SoftSet"), QStringLiteral("IsLock"), true);
  TIniFile(ini).WriteInteger(QStringLiteral("SoftSet"), QStringLiteral("LockSec"), 30);
  TModuleRegistry jobs;
  TBackgroundService service(jobs, nullptr, [] { return DayAt(17, 0); }, {}, ini);
  TBackgroundServiceForm form(&service);
  EXPECT_TRUE(service.Schedule().IsLockSoft());
  EXPECT_EQ(service.Schedule().LockSoftSec(), 30);
  qint64 idle = 30000;
  // Takes the place of the real time since the last input, so the test decides how long the user
  // has been idle.
  form.IdleMilliseconds = [&] { return idle; };
  const QString kept = QDir::currentPath();
  // "NewLock" is looked for in the working folder, so the test moves there and returns at the end.
  QDir::setCurrent(dir.path());
  form.CheckIdleLock();
  EXPECT_EQ(LockForm, nullptr);  // 30 s are not past 30 s
  // An empty file is enough: its presence decides, not its content.
  QFile(dir.filePath(QStringLiteral("NewLock"))).open(QIODevice::WriteOnly);
  idle = 30001;
  // Locking first runs the room board's command. Its message is modal, so the answer must be ready
  // beforehand.
  answers.Answer(ID::OK);  // no board module in this test: its command says so
  form.CheckIdleLock();
  EXPECT_EQ(answers.Last().text, NotAvailableText);
  ASSERT_NE(LockForm, nullptr);
  // The pointer is kept to show that a second check, still past the limit, leaves the open lock as
  // it is instead of making another.
  TLockForm* first = LockForm;
  form.CheckIdleLock();
  EXPECT_EQ(LockForm, first);
  // The second half must start without an open lock, to see which way the missing file leads.
  delete LockForm;

  QFile::remove(dir.filePath(QStringLiteral("NewLock")));
  bool asked = false;
  // The password box blocks CheckIdleLock, so it is accepted from a timer queued beforehand. The
  // flag shows that a box really appeared.
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      asked = true;
      box->accept();
    }
  });
  form.CheckIdleLock();
  EXPECT_TRUE(asked);
  // Leaves the temporary folder before it is removed, and gives later tests the working folder
  // they expect.
  QDir::setCurrent(kept);
}

}  // namespace
