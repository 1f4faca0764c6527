// The background service's schedule: which automatic jobs are on (the
// options of "BackgroundGridini\BackGroundService.Ini" and the shop's
// parameters), their intervals, and one scheduler pass in its fixed order.
// The job bodies come from the modules (registered background jobs by the
// names below); the schedule itself holds no window and reads its clocks
// through TBackgroundClock, so a test drives every pass.
#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/background_service_options.h"
#include "foundation/module_registry.h"
#include "foundation/service_slot.h"
#include "platform/date_time.h"

// The shop's values the configuration reads (copies: a pass reads nothing
// of the user-interface thread's).
struct TBackgroundShopValues {
  int AutoSpeakInterval = 0;  // minutes
  int XunLingRemindTimeOutMinutes = 0;
  int XunLingRoomCallTimeOutMinutes = 0;
  int TimeOutAutoSendInterval = 0;  // minutes
  bool IsUseWalkthrough = false;
  bool IsAutoRedeploymentWalkthrough = false;
  bool IsOpenSMSMonthFee = false;
  bool IsDataUpLoad = false;
  // The remind schemes: tea on, hurry-up on, the room of the room check
  // (empty when off).
  bool IsRemindSchemeTea = false;
  bool IsRemindSchemeReceive = false;
  QString RemindSchemeCleanRoomID;
  int ShiftTimePoints = 0;  // shift start and end times collected
  bool IsSecondScreen = false;  // a monitor screen is in use
  bool IsLockScreen = false;    // keep the pointer on the window's display
};

// The clocks: local time, a 64-bit monotonic millisecond count, the
// server's time text and the setter of the local clock.
struct TBackgroundClock {
  std::function<TDateTime()> Now;
  std::function<int64_t()> Ticks;
  std::function<QString()> ServerTime;
  std::function<bool(TDateTime)> SetLocal;
};

class TBackgroundSchedule {
 public:
  // aJobs: the modules' job bodies by name; aSystemIni: "System.ini".
  TBackgroundSchedule(std::vector<TBackgroundServiceJob> aJobs, TBackgroundClock aClock, QString aSystemIni);

  // The configuration: switches, intervals and the clock's starting point;
  // every job that is on first runs one interval from now.
  void Configure(const TBackgroundServiceOptions& aOptions, const TBackgroundShopValues& aShop);
  // One pass.
  void CheckTime();

  // The log line of a job.
  std::function<void(const QString& aJob, const QString& aMessage)> Log;
  // Keeps the pointer on the window's display (the window's).
  std::function<void()> KeepPointer;
  // Queues the report-file job.
  std::function<void()> QueueReportFiles;
  // The copies the jobs look names up in while the pass runs off the
  // user-interface thread; null on that thread.
  std::shared_ptr<const TBackgroundLookups> Lookups;

  bool IsOn(const QString& aJob) const;
  int Interval(const QString& aJob) const;  // seconds; -1 when off
  bool IsSynchDateTime() const { return FIsSynchDateTime; }
  bool IsCheckSMS() const { return FIsCheckSMS; }
  // The idle lock of System.ini [SoftSet] ("IsLock", "LockSec").
  bool IsLockSoft() const { return FIsLockSoft; }
  int LockSoftSec() const { return FLockSoftSec; }
  int LeaveTime() const { return FLeaveTime; }

 private:
  struct TEntry {
    QString Name;
    bool On = false;
    int Interval = 0;
    TDateTime LastUpdateTime;
  };
  TEntry* Entry(const QString& aName);
  const TEntry* Entry(const QString& aName) const;
  void Switch(const QString& aName, bool aOn, int aInterval);
  bool Due(TEntry& aEntry, TDateTime aNow);
  void RunJob(const QString& aName, TDateTime aNow);
  void RunDue(const QString& aName);
  void KeepClock();
  void CheckSMSMonthFee();
  void AddLog(const QString& aJob, const QString& aMessage);

  std::vector<TBackgroundServiceJob> FJobs;
  TBackgroundClock FClock;
  QString FSystemIni;
  TBackgroundServiceOptions FOptions;
  std::vector<TEntry> FEntries;
  bool FAutomaticLeave = false;
  int FLeaveTime = 0;
  bool FIsAutoWorkerQueue = false;
  bool FIsLockScreen = false;
  bool FIsSynchDateTime = false;
  TDateTime FServerDateTime;
  int64_t FSynchBeginTick = 0;
  bool FIsCheckSMS = false;
  bool FIsLockSoft = false;
  int FLockSoftSec = 30;
  bool FIsOpenSMSMonthFee = false;
  bool FFeeMissingLogged = false;
  int FConfiguration = 0;
};

// The pointer kept on its display: an x right of the display's right edge
// goes 5 pixels inside it, one left of its left edge 5 pixels right of it;
// y stays. True when it moved.
bool KeepPointInside(int& aX, int aScreenLeft, int aScreenWidth);

// The log memo's line "【time job】: message", and its trim: with more than
// 200 lines, the first 50 go before the next line is added.
QString BackgroundLogLine(TDateTime aTime, const QString& aJob, const QString& aMessage);
void AppendBackgroundLogLine(QStringList& aLines, const QString& aLine);
