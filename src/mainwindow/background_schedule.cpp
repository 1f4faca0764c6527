/*
 * Runs the workstation's background jobs from one periodic call, CheckTime. Configure turns the
 * options and shop values into switches and intervals, and each pass asks Due which timed jobs
 * have waited long enough and hands them to RunJob. Some jobs have no entry in FEntries and follow
 * their own flags: leave counts passes, the queue job runs in each pass, and clock and monthly fee
 * have their own methods. Configure has to come first, as the timed entries start switched off.
 */
#include "mainwindow/background_schedule.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <exception>

#include "foundation/app_path.h"
#include "platform/ini_file.h"

namespace {

// The job names are keys as well as log text: RunJob compares them with the names of the given
// jobs, so both sides must spell them alike.
const QString KSMSCheck = QStringLiteral("SMSCheck");
const QString KFeeJob = QStringLiteral(u"短信月费扣除");
const QString KClockJob = QStringLiteral(u"同步时间");
const QString KQueueJob = QStringLiteral(u"每天自动整理排钟顺序");
const QString KLeaveJob = QStringLiteral(u"自动请假");
const QString KReportFiles = QStringLiteral("ReportFiles");

}  // namespace

// Moves a point that has left the screen 5 pixels inside the edge it crossed and says whether it
// did. With left 0 and width 1920, 2000 becomes 1915 and -10 becomes 5.
bool KeepPointInside(int& aX, int aScreenLeft, int aScreenWidth) {
  if (aX > aScreenLeft + aScreenWidth) {
    aX = aScreenLeft + aScreenWidth - 5;
    return true;
  }
  if (aX < aScreenLeft) {
    aX = aScreenLeft + 5;
    return true;
  }
  return false;
}

// The widths are minimums: shorter text is padded with blanks on its left, and longer text is kept
// whole. A job name of 4 characters gets 6 blanks.
QString BackgroundLogLine(TDateTime aTime, const QString& aJob, const QString& aMessage) {
  return QStringLiteral(u"【%1 %2】: %3")
      .arg(aTime.toDateTimeString(), 19)
      .arg(aJob, 10)
      .arg(aMessage, 50);
}

void AppendBackgroundLogLine(QStringList& aLines, const QString& aLine) {
  // Trims in blocks instead of line by line: at 201 lines the oldest 50 go, and the new line makes
  // 152.
  if (aLines.size() > 200) aLines.erase(aLines.begin(), aLines.begin() + 50);
  aLines << aLine;
}

TBackgroundSchedule::TBackgroundSchedule(std::vector<TBackgroundServiceJob> aJobs, TBackgroundClock aClock,
                                         QString aSystemIni)
    : FJobs(std::move(aJobs)), FClock(std::move(aClock)), FSystemIni(std::move(aSystemIni)) {
  // Only Now gets a default. The clock's other functions may be missing and are tested before use.
  if (!FClock.Now) FClock.Now = &TDateTime::Now;
  // The pass's timed jobs, in the pass's order.
  for (const char16_t* name :
       {u"自动退钟", u"自动播报", u"自动超时发送（茶水/呼叫）", u"自动预排", u"自动预结完成转结账", u"自动升级卡类型",
        u"自动打印技师核对单", u"自动提醒", u"班次更新", u"自动更新技师预约状态", u"自动发送消息到微信"})
    FEntries.push_back({QString::fromUtf16(name), false, 0, TDateTime()});
  // This entry has no job of that name behind it; CheckTime calls QueueReportFiles when it is due.
  FEntries.push_back({KReportFiles, false, 0, TDateTime()});
}

// Null for a name without an entry, which includes the leave, queue and clock jobs. The pointers
// stay valid because entries are added only in the constructor.
TBackgroundSchedule::TEntry* TBackgroundSchedule::Entry(const QString& aName) {
  for (TEntry& e : FEntries)
    if (e.Name == aName) return &e;
  return nullptr;
}

const TBackgroundSchedule::TEntry* TBackgroundSchedule::Entry(const QString& aName) const {
  return const_cast<TBackgroundSchedule*>(this)->Entry(aName);
}

bool TBackgroundSchedule::IsOn(const QString& aJob) const {
  if (aJob == KLeaveJob) return FAutomaticLeave;
  if (aJob == KQueueJob) return FIsAutoWorkerQueue;
  if (aJob == KClockJob) return FIsSynchDateTime;
  const TEntry* e = Entry(aJob);
  return e && e->On;
}

// In seconds; -1 for a job that is off, unknown or not run by an interval.
int TBackgroundSchedule::Interval(const QString& aJob) const {
  const TEntry* e = Entry(aJob);
  return e && e->On ? e->Interval : -1;
}

void TBackgroundSchedule::AddLog(const QString& aJob, const QString& aMessage) {
  if (Log) Log(aJob, aMessage);
}

// The name must have an entry, as the result is used without a test. Switching on starts the wait
// at the present time, so the first run comes a full interval later, and each Configure starts
// that wait again.
void TBackgroundSchedule::Switch(const QString& aName, bool aOn, int aInterval) {
  TEntry* e = Entry(aName);
  e->On = aOn;
  if (!aOn) return;
  e->Interval = aInterval;
  e->LastUpdateTime = FClock.Now();
  AddLog(aName, QStringLiteral(u"启动"));
}

void TBackgroundSchedule::Configure(const TBackgroundServiceOptions& aOptions, const TBackgroundShopValues& aShop) {
  FOptions = aOptions;
  // Passed to the jobs in their context, so they can tell that the settings were applied anew.
  ++FConfiguration;
  const TDateTime now = FClock.Now();
  TIniFile ini(FSystemIni);
  FIsLockSoft = ini.ReadBool(QStringLiteral("SoftSet"), QStringLiteral("IsLock"), false);
  FLockSoftSec = ini.ReadInteger(QStringLiteral("SoftSet"), QStringLiteral("LockSec"), 30);
  // The day's fee check is forgotten on a later day.
  FIsCheckSMS = ini.ReadBool(KSMSCheck, QStringLiteral("IsChecked"), false);
  const QString checked = ini.ReadString(KSMSCheck, QStringLiteral("CheckedDateTime"), QString());
  // The stored text begins with its date, and those 10 characters are compared with today's date
  // text. Both must keep the same date format.
  if (!checked.isEmpty() && checked.left(10) != now.toDateString()) {
    FIsCheckSMS = false;
    ini.WriteBool(KSMSCheck, QStringLiteral("IsChecked"), false);
  }
  FIsOpenSMSMonthFee = aShop.IsOpenSMSMonthFee;
  // Lets the missing fee service be logged once more after each configuration.
  FFeeMissingLogged = false;

  const auto on = [&](const char* aOption) { return aOptions.On(QString::fromLatin1(aOption)); };
  Switch(QStringLiteral(u"自动退钟"), on("cbChangedWorker"), 30);
  // The shop's value is multiplied by 60 because entries count seconds: 5 becomes 300.
  Switch(QStringLiteral(u"自动播报"), on("cbAutoSpeak"), aShop.AutoSpeakInterval * 60);
  // Needs at least one of the two timeouts and a sending interval above 0; an interval of 0 would
  // be due in each pass.
  Switch(QStringLiteral(u"自动超时发送（茶水/呼叫）"),
         on("chkAutoSendXunlingTimeOut") &&
             (aShop.XunLingRemindTimeOutMinutes > 0 || aShop.XunLingRoomCallTimeOutMinutes > 0) &&
             aShop.TimeOutAutoSendInterval > 0,
         aShop.TimeOutAutoSendInterval * 60);
  FAutomaticLeave = on("cbAutomaticLeave");
  Switch(QStringLiteral(u"自动升级卡类型"), on("chkAutoPromoteClient"), 18000);
  // 300 minutes are the 18000 seconds of the interval, so this job is due in the first pass
  // instead of five hours later.
  if (on("chkAutoPromoteClient")) Entry(QStringLiteral(u"自动升级卡类型"))->LastUpdateTime = now.IncMinute(-300);
  Switch(QStringLiteral(u"自动预结完成转结账"), on("cbAutoChangePriorCheckout"), 100);
  if (aShop.IsSecondScreen) {
    FIsLockScreen = aShop.IsLockScreen;
    if (FIsLockScreen) AddLog(QStringLiteral(u"鼠标锁屏"), QStringLiteral(u"启动"));
  }
  FIsAutoWorkerQueue = on("cbAutoWorkerQueue");
  if (FIsAutoWorkerQueue) AddLog(KQueueJob, QStringLiteral(u"启动"));
  Switch(QStringLiteral(u"自动预排"),
         aShop.IsUseWalkthrough && aShop.IsAutoRedeploymentWalkthrough && on("cbWalkthrough"), 100);
  Switch(QStringLiteral(u"自动提醒"),
         on("cbAutoRemind") && (aShop.IsRemindSchemeTea || aShop.IsRemindSchemeReceive ||
                                !aShop.RemindSchemeCleanRoomID.isEmpty()),
         120);
  Switch(QStringLiteral(u"班次更新"), on("cbUpdateSchdule") && aShop.ShiftTimePoints > 0, 30);
  Switch(QStringLiteral(u"自动更新技师预约状态"), on("cbAutoChangeDestineWorkerState"), 60);
  Switch(QStringLiteral(u"自动发送消息到微信"), on("chkSendMessageToWeiXin"), 30);
  Switch(QStringLiteral(u"自动打印技师核对单"), on("chkAutoPrintWorkerGoods"), 30);
  TEntry* report = Entry(KReportFiles);
  // Not tied to an option: hourly, first one hour after configuration.
  report->On = true;
  report->Interval = 3600;
  report->LastUpdateTime = now;

  // The clock follows the server's from here on.
  FIsSynchDateTime = static_cast<bool>(FClock.ServerTime);
  if (FIsSynchDateTime) {
    // The local time is the fallback when the server's answer fails or cannot be read.
    FServerDateTime = now;
    try {
      TDateTime server;
      if (TDateTime::TryStrToDateTime(FClock.ServerTime(), &server)) FServerDateTime = server;
    } catch (const std::exception& e) {
      AddLog(KClockJob, QString::fromUtf8(e.what()));
    }
    // The tick count that belongs to FServerDateTime; KeepClock measures the time passed from this
    // pair.
    FSynchBeginTick = FClock.Ticks ? FClock.Ticks() : 0;
    AddLog(KClockJob, QStringLiteral(u"启动"));
  }
}

bool TBackgroundSchedule::Due(TEntry& aEntry, TDateTime aNow) {
  if (!aEntry.On) return false;
  // Due when the whole seconds since the last run reach the interval.
  const double seconds = std::floor((aNow.value() - aEntry.LastUpdateTime.value()) * 86400.0 + 1e-6);
  if (seconds < aEntry.Interval) return false;
  // Marked before the job runs, so a job that fails waits its full interval before the next try.
  aEntry.LastUpdateTime = aNow;
  return true;
}

void TBackgroundSchedule::RunJob(const QString& aName, TDateTime aNow) {
  for (TBackgroundServiceJob& job : FJobs) {
    if (job.Name != aName) continue;
    try {
      // Work is preferred and receives the context; Run is used only when Work is missing.
      if (job.Work) {
        TBackgroundJobContext context{Log, [this](const QString& aOption) { return FOptions.On(aOption); }, aNow,
                                      FConfiguration, Lookups};
        job.Work(context);
      } else if (job.Run) {
        job.Run();
      }
    } catch (...) {
      // The reservation-state job fails quietly.
      if (aName != QStringLiteral(u"自动更新技师预约状态")) AddLog(aName, QStringLiteral(u"方法错误"));
    }
  }
}

void TBackgroundSchedule::RunDue(const QString& aName) {
  // One reading of the time serves both the test and the job.
  const TDateTime now = FClock.Now();
  TEntry* e = Entry(aName);
  if (e && Due(*e, now)) RunJob(aName, now);
}

void TBackgroundSchedule::KeepClock() {
  if (!FClock.Ticks) return;
  const TDateTime local = FClock.Now();
  // Expected time is the server time at configuration plus the ticks since. From 10:00:00 and
  // 60000 ticks it is 10:01:00; a local 10:01:03 is corrected, while a difference of up to 1000 ms
  // is left.
  const TDateTime expected = FServerDateTime.IncMilliSecond(FClock.Ticks() - FSynchBeginTick);
  if (TDateTime::MilliSecondsBetween(expected, local) <= 1000) return;
  AddLog(KClockJob, local.toDateTimeString() + QStringLiteral("->") + expected.toDateTimeString());
  TDateTime whole;
  // The trip through text drops the milliseconds, so the clock is set to a whole second.
  if (!TDateTime::TryStrToDateTime(expected.toDateTimeString(), &whole)) return;
  // A refused setting is left alone.
  if (FClock.SetLocal) FClock.SetLocal(whole);
}

void TBackgroundSchedule::CheckSMSMonthFee() {
  // Goes on only with the option set, the shop's fee open and no check yet recorded for the day.
  if (!FOptions.On(QStringLiteral("chkOpenAutoSMSFee")) || !FIsOpenSMSMonthFee || FIsCheckSMS) return;
  TSMSMonthFeeService* fee = ModuleRegistry().Find<TSMSMonthFeeService>();
  if (!fee || !fee->Deduct) {
    if (!FFeeMissingLogged) AddLog(KFeeJob, NotAvailableText);
    FFeeMissingLogged = true;
    return;
  }
  try {
    TBackgroundJobContext context{Log, [this](const QString& aOption) { return FOptions.On(aOption); },
                                  FClock.Now(), FConfiguration, Lookups};
    fee->Deduct(context);
  } catch (...) {
    AddLog(KFeeJob, QStringLiteral(u"内部方法错误"));
    // Leaves the check unrecorded, so the next pass tries again.
    return;
  }
  // The day's check counts whatever the outcome of the save.
  FIsCheckSMS = true;
  TIniFile ini(FSystemIni);
  ini.WriteBool(KSMSCheck, QStringLiteral("IsChecked"), true);
  ini.WriteString(KSMSCheck, QStringLiteral("CheckedDateTime"), FClock.Now().toDateTimeString());
}

// The jobs run one after another in this call, so a slow one holds up the rest. The clock is
// corrected first, and the timed jobs then compare against the corrected time.
void TBackgroundSchedule::CheckTime() {
  if (FIsLockScreen && KeepPointer) KeepPointer();
  if (FIsSynchDateTime) KeepClock();
  RunDue(QStringLiteral(u"自动退钟"));
  RunDue(QStringLiteral(u"自动播报"));
  RunDue(QStringLiteral(u"自动超时发送（茶水/呼叫）"));
  // Counts passes, not seconds: the job runs in every 60th pass and is not affected when the clock
  // is set.
  if (FAutomaticLeave && ++FLeaveTime >= 60) {
    FLeaveTime = 0;
    RunJob(KLeaveJob, FClock.Now());
  }
  RunDue(QStringLiteral(u"自动预排"));
  RunDue(QStringLiteral(u"自动预结完成转结账"));
  RunDue(QStringLiteral(u"自动升级卡类型"));
  RunDue(QStringLiteral(u"自动打印技师核对单"));
  if (FIsAutoWorkerQueue) RunJob(KQueueJob, FClock.Now());
  RunDue(QStringLiteral(u"自动提醒"));
  RunDue(QStringLiteral(u"班次更新"));
  CheckSMSMonthFee();
  RunDue(QStringLiteral(u"自动更新技师预约状态"));
  TEntry* report = Entry(KReportFiles);
  // Due is asked first, so the hour starts again even when no QueueReportFiles is set.
  if (Due(*report, FClock.Now()) && QueueReportFiles) QueueReportFiles();
}
