#include "mainwindow/background_service.h"

#include <QElapsedTimer>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <exception>

#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "mainwindow/server_clock.h"
#include "proxies/members/system_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "platform/client_data_set.h"

namespace {

// The names the service's own schedule runs.
bool IsScheduleJob(const QString& aName) {
  static const QSet<QString> names = [] {
    QSet<QString> set;
    for (const char16_t* n : {u"自动退钟", u"自动播报", u"自动超时发送（茶水/呼叫）", u"自动请假", u"自动预排",
                              u"自动预结完成转结账", u"自动升级卡类型", u"自动打印技师核对单", u"每天自动整理排钟顺序",
                              u"自动提醒", u"班次更新", u"自动更新技师预约状态", u"自动发送消息到微信"})
      set.insert(QString::fromUtf16(n));
    return set;
  }();
  return names.contains(aName);
}

}  // namespace

TBackgroundService::TBackgroundService(const TModuleRegistry& aRegistry, QObject* aParent,
                                       std::function<TDateTime()> aNow, TBackgroundClock aClock,
                                       QString aSystemIni)
    : QObject(aParent), FNow(aNow ? std::move(aNow) : std::function<TDateTime()>(&RoutineNow)) {
  const TDateTime now = FNow();
  std::vector<TBackgroundServiceJob> own;
  for (TBackgroundServiceJob& job : aRegistry.BackgroundJobs()) {
    if (IsScheduleJob(job.Name)) {
      own.push_back(std::move(job));
      continue;
    }
    if (!job.Run) continue;
    FJobs.push_back({std::move(job), now});
    TWexoLogger::Info(FJobs.back().Job.Name + QStringLiteral(u": 启动"));
  }
  if (!aClock.Now) aClock.Now = FNow;
  if (aSystemIni.isEmpty()) aSystemIni = TAppInfo().SystemFile();
  FSchedule = std::make_unique<TBackgroundSchedule>(std::move(own), std::move(aClock), aSystemIni);
  FSchedule->Log = [this](const QString& aJob, const QString& aMessage) { AddLog(aJob, aMessage); };
  FSchedule->QueueReportFiles = [this] {
    QMetaObject::invokeMethod(this, [] { TWexoBackgroundWorker::Schedule(1006); }, Qt::QueuedConnection);
  };
  FTimer.setSingleShot(true);
  FTimer.setInterval(1000);
  connect(&FTimer, &QTimer::timeout, this, [this] { BeginPass(); });
  FThread.setObjectName(QStringLiteral("BackgroundService"));
  FWorker = new QObject;
  FWorker->moveToThread(&FThread);
  FThread.start();
}

TBackgroundService::~TBackgroundService() {
  FStopped = true;
  FTimer.stop();
  // A running pass ends first.
  FThread.quit();
  FThread.wait();
  delete FWorker;
}

bool TBackgroundService::BeginPass() {
  if (FInPass) return false;
  FInPass = true;
  FSchedule->Lookups = CurrentLookups();
  QMetaObject::invokeMethod(
      FWorker,
      [this] {
        CheckScheduleTime();
        QMetaObject::invokeMethod(this, [this] { EndPass(); }, Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
  return true;
}

void TBackgroundService::EndPass() {
  FSchedule->Lookups.reset();
  FInPass = false;
  ++FPasses;
  if (FConfigurePending) {
    FConfigurePending = false;
    FSchedule->Configure(FOptions, FPendingShop);
  }
  RunOtherJobs();
  if (OnPassEnd) OnPassEnd();
  if (!FStopped) FTimer.start();
}

std::shared_ptr<TBackgroundLookups> TBackgroundService::CurrentLookups() {
  auto lookups = std::make_shared<TBackgroundLookups>();
  if (!CdsDSSM) return lookups;
  // Copies, so the shared lists' cursors and filters stay as they are.
  const auto read = [](TClientDataSet* aList, const char* aKey, const char* aValue, std::map<QString, QString>& aMap) {
    if (!aList || !aList->Active()) return;
    // A filtered list is read from a copy of all its rows.
    TClientDataSet copy;
    TClientDataSet* list = aList;
    if (aList->Filtered()) {
      copy.SetData(aList->Data());
      list = &copy;
    }
    TField* key = list->FindField(QString::fromLatin1(aKey));
    TField* value = list->FindField(QString::fromLatin1(aValue));
    if (!key || !value) return;
    const int rows = list->RecordCount();
    for (int row = 0; row < rows; ++row)
      aMap.emplace(list->ValueAt(row, key->Index()).toString(), list->ValueAt(row, value->Index()).toString());
  };
  read(CdsDSSM->cdsRoom(), "F_ID", "F_SHOWID", lookups->RoomShowID);
  read(CdsDSSM->cdsHandBrand(), "F_ID", "F_SHOWID", lookups->HandBrandShowID);
  read(CdsDSSM->cdsHandBrand(), "F_CardID", "F_SHOWID", lookups->HandBrandShowID);
  read(CdsDSSM->cdsWorkerAllNatural(), "F_ARCHIVESID", "F_ID", lookups->WorkerID);
  if (CdsDSSM->cdsSchedule() && CdsDSSM->cdsSchedule()->Active()) lookups->Shifts = CdsDSSM->cdsSchedule()->Data();
  return lookups;
}

void TBackgroundService::Start() {
  FStopped = false;
  FTimer.start();
}

void TBackgroundService::Stop() {
  FStopped = true;
  FTimer.stop();
}

void TBackgroundService::AddLog(const QString& aJob, const QString& aMessage) {
  const QString line = BackgroundLogLine(FNow(), aJob, aMessage);
  TWexoLogger::Info(aJob + QStringLiteral(": ") + aMessage);
  // A pass's lines reach the memo on the user-interface thread, in order.
  if (QThread::currentThread() != thread())
    QMetaObject::invokeMethod(this, [this, line] { AppendLog(line); }, Qt::QueuedConnection);
  else
    AppendLog(line);
}

void TBackgroundService::AppendLog(const QString& aLine) {
  AppendBackgroundLogLine(FLog, aLine);
  if (OnLog) OnLog(aLine);
}

void TBackgroundService::CheckScheduleTime() {
  try {
    FSchedule->CheckTime();
  } catch (const std::exception& ex) {
    AddLog(QStringLiteral("CheckTime"), QString::fromUtf8(ex.what()));
  } catch (...) {
    AddLog(QStringLiteral("CheckTime"), QStringLiteral(u"方法错误"));
  }
}

void TBackgroundService::CheckTime() {
  if (FInPass) return;
  FInPass = true;
  // The next pass runs whatever this one met.
  CheckScheduleTime();
  RunOtherJobs();
  FInPass = false;
}

void TBackgroundService::RunOtherJobs() {
  for (TEntry& e : FJobs) {
    const TDateTime now = FNow();
    if (e.Job.Enabled && !e.Job.Enabled()) continue;
    // Due when the whole seconds since the last run reach the interval.
    const double seconds = std::floor((now.value() - e.LastUpdateTime.value()) * 86400.0 + 1e-6);
    if (seconds < e.Job.Interval) continue;
    e.LastUpdateTime = now;
    try {
      e.Job.Run();
    } catch (const std::exception& ex) {
      TWexoLogger::Error(e.Job.Name + QStringLiteral(u": 方法错误 ") + QString::fromUtf8(ex.what()));
    } catch (...) {
      TWexoLogger::Error(e.Job.Name + QStringLiteral(u": 方法错误"));
    }
  }
}

QStringList TBackgroundService::JobNames() const {
  QStringList names;
  for (const TEntry& e : FJobs) names << e.Job.Name;
  return names;
}

void TBackgroundService::Configure(const TBackgroundServiceOptions& aOptions, const TBackgroundShopValues& aShop) {
  FOptions = aOptions;
  if (FInPass) {
    FConfigurePending = true;
    FPendingShop = aShop;
    return;
  }
  FSchedule->Configure(aOptions, aShop);
}

void TBackgroundService::LoadServiceSettings() {
  const TBackgroundServiceOptions options = ReadBackgroundServiceOptions(BackgroundServiceOptionsFile());
  Configure(options, CurrentShopValues(options.On(QStringLiteral("cbUpdateSchdule"))));
}

TBackgroundShopValues TBackgroundService::CurrentShopValues(bool aWithShifts) {
  TBackgroundShopValues v;
  v.AutoSpeakInterval = ShopParameter.AutoSpeakInterval;
  v.XunLingRemindTimeOutMinutes = ShopParameter.XunLingRemindTimeOutMinutes;
  v.XunLingRoomCallTimeOutMinutes = ShopParameter.XunLingRoomCallTimeOutMinutes;
  v.TimeOutAutoSendInterval = ShopParameter.TimeOutAutoSendInterval;
  v.IsUseWalkthrough = ShopParameter.IsUseWalkthrough;
  v.IsAutoRedeploymentWalkthrough = ShopParameter.IsAutoRedeploymentWalkthrough;
  v.IsOpenSMSMonthFee = ShopParameter.IsOpenSMSMonthFee;
  v.IsDataUpLoad = SystemParameter.IsDataUpLoad;
  TAppInfo info;
  v.IsSecondScreen = info.IsShowCheckOut() || info.IsShowMonitorByRoomState() || info.IsShowMonitorByRoomState1();
  v.IsLockScreen = info.IsLockScreen();
  if (!CdsDSSM) return v;
  // The remind schemes: the state of the scheme of each type.
  if (TClientDataSet* r = CdsDSSM->cdsRemindScheme(); r && r->Active()) {
    TClientDataSet copy;
    copy.SetData(r->Data());
    for (copy.First(); !copy.Eof(); copy.Next()) {
      const int type = copy.FieldByName(QStringLiteral("F_TYPE"))->AsInteger();
      const bool on = copy.FieldByName(QStringLiteral("F_STATE"))->AsInteger() == 1;
      if (type == 0) v.IsRemindSchemeTea = on;
      if (type == 2) v.IsRemindSchemeReceive = on;
      if (type == 1) v.RemindSchemeCleanRoomID = on ? copy.FieldByName(QStringLiteral("F_ROOMID"))->AsString() : QString();
    }
  }
  // The shifts' start and end times, each text once.
  if (TClientDataSet* s = CdsDSSM->cdsSchedule(); aWithShifts && s && s->Active()) {
    TClientDataSet copy;
    copy.SetData(s->Data());
    QSet<QString> points;
    for (copy.First(); !copy.Eof(); copy.Next()) {
      points.insert(copy.FieldByName(QStringLiteral("F_TIME"))->AsString());
      if (TField* off = copy.FindField(QStringLiteral("F_TIMEOFF")); off && !off->IsNull()) points.insert(off->AsString());
    }
    v.ShiftTimePoints = points.size();
  }
  return v;
}

TBackgroundClock TBackgroundService::ProgramClock() {
  TBackgroundClock clock;
  clock.Ticks = [] {
    static QElapsedTimer monotonic = [] {
      QElapsedTimer t;
      t.start();
      return t;
    }();
    return static_cast<int64_t>(monotonic.elapsed());
  };
  clock.ServerTime = [] { return TSystemRuleClient().SynchDateTime(); };
  clock.SetLocal = [](TDateTime aTime) { return SetLocalClock(aTime); };
  return clock;
}
