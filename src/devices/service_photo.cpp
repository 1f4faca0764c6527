#include "devices/service_photo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "devices/ip_camera.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/log4wexo.h"
#include "foundation/module_registry.h"
#include "platform/ini_file.h"

namespace {

std::atomic<bool> CameraEnabled{false};
std::atomic<bool> CameraOnLine{false};
std::atomic<bool> CameraLog{false};
QString CameraJPGDir, CameraAddress, CameraPort2;
TDateTime CameraOfflineSince;
TServicePhoto* ThePhotoService = nullptr;

const char* FlagText(bool aValue) { return aValue ? "True" : "False"; }

void CameraInfo(const QString& aText) {
  if (CameraLog) LogInfo(aText);
}

// The gate of every operation: switched on, online and the service made.
bool CameraGate() { return CameraEnabled && CameraOnLine && ThePhotoService != nullptr; }

QString CameraIniFile() { return WexoAppPath() + QStringLiteral("IPCamera.ini"); }

struct TCameraMessage {
  int Id = 0;
  QStringList Texts;
  int Value = 0;
};

// Waits at most aMs for aDone, the lock held.
template <class Pred>
bool WaitAtMost(std::unique_lock<std::mutex>& aLock, std::condition_variable& aCv, int aMs, Pred aDone) {
  return aCv.wait_for(aLock, std::chrono::milliseconds(aMs), aDone);
}

}  // namespace

int TServicePhoto::PollMilliseconds = 5000;

struct TServicePhoto::TWorker {
  std::mutex Lock;
  std::condition_variable Changed;
  std::deque<TCameraMessage> Queue;
  bool Stop = false;
  bool Busy = false;
  bool Done = false;
  std::shared_ptr<TIPCameraLibrary> Library;
  std::thread Thread;

  void Execute(const TCameraMessage& m) {
    QElapsedTimer t;
    t.start();
    switch (m.Id) {
      case 76:
        if (Library->Has(QStringLiteral("IPCamera_SetKeyID")))
          Library->SetKeyID(m.Texts.value(0), m.Texts.value(1), m.Texts.value(2), m.Texts.value(3));
        CameraInfo(QStringLiteral(u"接收到SetKeyID,(%1,%2)处理耗时: %3").arg(m.Texts.value(0), m.Texts.value(1)).arg(t.elapsed()));
        break;
      case 77:
        if (Library->Has(QStringLiteral("IPCamera_TakeOne"))) Library->TakeOne();
        CameraInfo(QStringLiteral(u"接收到TakeOne,处理耗时: %1").arg(t.elapsed()));
        break;
      case 78:
        if (Library->Has(QStringLiteral("IPCamera_EndNew"))) Library->EndNew(m.Value);
        CameraInfo(QStringLiteral(u"接收到EndNew,(%1)处理耗时: %2").arg(m.Value).arg(t.elapsed()));
        break;
      case 997:
        if (Library->Has(QStringLiteral("IPCamera_End"))) Library->End(m.Value);
        CameraInfo(QStringLiteral(u"接收到FINISH(%1),处理耗时: %2").arg(m.Value).arg(t.elapsed()));
        break;
      default:
        break;
    }
  }

  static void Run(std::shared_ptr<TWorker> self) {
    std::unique_lock<std::mutex> lock(self->Lock);
    while (true) {
      self->Changed.wait(lock, [&] { return self->Stop || !self->Queue.empty(); });
      if (self->Stop) break;
      const TCameraMessage m = self->Queue.front();
      self->Queue.pop_front();
      self->Busy = true;
      lock.unlock();
      self->Execute(m);
      lock.lock();
      self->Busy = false;
      self->Changed.notify_all();
    }
    self->Done = true;
    self->Changed.notify_all();
  }
};

struct TServicePhoto::TPoll {
  std::mutex Lock;
  std::condition_variable Changed;
  bool Stop = false;
  bool Done = false;
  std::shared_ptr<TIPCameraLibrary> Library;
  QPointer<TServicePhoto> Owner;
  std::thread Thread;

  static void Run(std::shared_ptr<TPoll> self) {
    std::unique_lock<std::mutex> lock(self->Lock);
    while (!self->Stop) {
      if (WaitAtMost(lock, self->Changed, TServicePhoto::PollMilliseconds, [&] { return self->Stop; })) break;
      lock.unlock();
      const bool reachable = self->Library->Has(QStringLiteral("IPCamera_State")) && self->Library->State() == 1;
      lock.lock();
      // Posted under the lock: the owner stops the poll before it goes.
      if (self->Stop || !self->Owner) break;
      TServicePhoto* owner = self->Owner.data();
      QMetaObject::invokeMethod(owner, [owner, reachable] { owner->StateChanged(reachable); }, Qt::QueuedConnection);
    }
    self->Done = true;
    self->Changed.notify_all();
  }
};

void TServicePhoto::Startup() {
  const QString file = CameraIniFile();
  if (!QFileInfo::exists(file)) {
    CameraEnabled = false;
    LogInfo(QStringLiteral(u"栖鹭守望被禁用,因为IPCamera配置文件不存在"));
    return;
  }
  const TIniFile ini(file);
  const QString device = QStringLiteral("Device"), server = QStringLiteral("Server");
  CameraEnabled = ini.ReadBool(device, QStringLiteral("Enable"), false);
  if (CameraEnabled) LogInfo(QStringLiteral(u"栖鹭守望启用"));
  CameraLog = ini.ReadBool(device, QStringLiteral("MainLog"), false);
  if (CameraLog) LogInfo(QStringLiteral(u"栖鹭守望客戶端日志启用"));
  CameraJPGDir = ini.ReadString(device, QStringLiteral("JPGDir"), WexoAppPath() + QStringLiteral("Capture"));
  CameraAddress = ini.ReadString(server, QStringLiteral("Address"), QStringLiteral("127.0.0.1"));
  CameraPort2 = ini.ReadString(server, QStringLiteral("Port2"), QStringLiteral("12138"));
  LogInfo(QStringLiteral("JPGDir=") + CameraJPGDir);
  LogInfo(QStringLiteral("Address=") + CameraAddress);
  LogInfo(QStringLiteral("Port2=") + CameraPort2);
  LogInfo(ini.ReadInteger(device, QStringLiteral("DeviceVersion"), 1) == 2 ? QStringLiteral(u"使用新型设备")
                                                                            : QStringLiteral(u"不是使用新型设备"));
  if (!CameraEnabled) return;
  const QStringList missing = CheckCameraFiles();
  if (!missing.isEmpty()) {
    const QString text = missing.join(u'\n');
    AppMessageBox(text, AppCaption, MB::ICONINFORMATION);
    LogError(text);
    CameraEnabled = false;
    LogInfo(QStringLiteral(u"栖鹭守望被禁用,因為文件缺失"));
    return;
  }
  const QString address = ini.ReadString(device, QStringLiteral("IPAddress"), QStringLiteral("192.168.1.199"));
  if (ProbeTcpPort(address, ini.ReadInteger(device, QStringLiteral("Port"), 80))) {
    CameraOnLine = true;
    LogInfo(QStringLiteral(u"栖鹭守望在线"));
  } else {
    CameraOnLine = false;
    LogInfo(QStringLiteral(u"栖鹭守望离线"));
    CameraOfflineSince = TDateTime::Now();
  }
  if (ThePhotoService == nullptr) {
    ThePhotoService = new TServicePhoto();
    ThePhotoService->SendStartGetState();
  }
}

void TServicePhoto::Shutdown() {
  delete ThePhotoService;
  CameraJPGDir.clear();
  CameraAddress.clear();
  CameraPort2.clear();
  CameraEnabled = false;
  CameraOnLine = false;
  CameraOfflineSince = TDateTime();
}

TServicePhoto* TServicePhoto::Instance() { return ThePhotoService; }
bool TServicePhoto::IsEnabled() { return CameraEnabled; }
bool TServicePhoto::IsOnLine() { return CameraOnLine; }
bool TServicePhoto::LogEnabled() { return CameraLog; }
void TServicePhoto::SetLogEnabled(bool aValue) { CameraLog = aValue; }
QString TServicePhoto::JPGDir() { return CameraJPGDir; }
QString TServicePhoto::Address() { return CameraAddress; }
QString TServicePhoto::Port2() { return CameraPort2; }
TDateTime TServicePhoto::OfflineSince() { return CameraOfflineSince; }
void TServicePhoto::SetOfflineSinceForTest(TDateTime aValue) { CameraOfflineSince = aValue; }

void TServicePhoto::SetServerSettings(const QString& aJPGDir, const QString& aAddress, const QString& aPort2) {
  CameraJPGDir = aJPGDir;
  CameraAddress = aAddress;
  CameraPort2 = aPort2;
}

QStringList TServicePhoto::CheckCameraFiles() {
  const std::shared_ptr<TIPCameraLibrary> library = LoadIPCameraLibrary();
  QStringList missing;
  for (const QString& name : library ? library->CompanionFiles() : MakerCameraFiles())
    if (!QFileInfo::exists(WexoAppFile(name))) missing << QStringLiteral("[IPCamera] ") + name + QStringLiteral(u" 未找到");
  return missing;
}

TServicePhoto::TServicePhoto() : QObject(QCoreApplication::instance()) {
  ThePhotoService = this;
  FLibrary = LoadIPCameraLibrary();
  if (!FLibrary) {
    // No entry is called for the rest of the run: offline, no poll.
    AppMessageBox(QStringLiteral(u"WexoIPCamera.dll 加载失败") + QString::number(ENOENT), AppCaption, MB::ICONINFORMATION);
    CameraOnLine = false;
    CameraOfflineSince = TDateTime::Now();
    return;
  }
  if (FLibrary->Has(QStringLiteral("IPCamera_SyncTime")) && FLibrary->SyncTime() == 0)
    CameraInfo(QStringLiteral(u"同步时间成功!"));
  if (FLibrary->Has(QStringLiteral("IPCamera_GotoPreSet")) && FLibrary->GotoPreSet(0) == 0)
    CameraInfo(QStringLiteral(u"回到预设位置成功!"));
  if (!FLibrary->Has(QStringLiteral("IPCamera_Begin")) || FLibrary->Begin() == 0) {
    CameraOnLine = false;
    CameraOfflineSince = TDateTime::Now();
  }
  FWorker = std::make_shared<TWorker>();
  FWorker->Library = FLibrary;
  FWorker->Thread = std::thread(&TWorker::Run, FWorker);
}

TServicePhoto::~TServicePhoto() {
  if (FPoll) {
    std::unique_lock<std::mutex> lock(FPoll->Lock);
    FPoll->Stop = true;
    FPoll->Changed.notify_all();
    const bool done = WaitAtMost(lock, FPoll->Changed, 10, [this] { return FPoll->Done; });
    lock.unlock();
    // A state call that hangs keeps its thread; it holds what it uses.
    if (done) FPoll->Thread.join();
    else FPoll->Thread.detach();
    FPoll.reset();
  }
  if (FWorker) {
    Post(997, {}, 0);
    std::unique_lock<std::mutex> lock(FWorker->Lock);
    WaitAtMost(lock, FWorker->Changed, 100, [this] { return FWorker->Queue.empty() && !FWorker->Busy; });
    FWorker->Stop = true;
    FWorker->Changed.notify_all();
    const bool done = WaitAtMost(lock, FWorker->Changed, 10, [this] { return FWorker->Done; });
    lock.unlock();
    if (done) FWorker->Thread.join();
    else FWorker->Thread.detach();
    FWorker.reset();
  }
  FLibrary.reset();
  if (ThePhotoService == this) ThePhotoService = nullptr;
}

void TServicePhoto::Post(int aId, const QStringList& aTexts, int aValue) {
  if (!FWorker) return;
  std::lock_guard<std::mutex> lock(FWorker->Lock);
  FWorker->Queue.push_back({aId, aTexts, aValue});
  FWorker->Changed.notify_all();
}

void TServicePhoto::SendTakeOne() {
  if (!CameraGate()) {
    CameraInfo(QString::asprintf("调用了 SendTakeOne ,但是因为 IsEnabled:%s IsOnLine:%s", FlagText(CameraEnabled),
                                 FlagText(CameraOnLine)));
    return;
  }
  ThePhotoService->Post(77, {}, 0);
}

void TServicePhoto::SendSetKeyID(const QString& aKeyID, const QString& aType) {
  if (!CameraGate()) {
    CameraInfo(QString::asprintf("调用了 SendSetKeyID KeyID:%s Type:%s ,但是因为 IsEnabled:%s IsOnLine:%s",
                                 qUtf8Printable(aKeyID), qUtf8Printable(aType), FlagText(CameraEnabled),
                                 FlagText(CameraOnLine)));
    return;
  }
  ThePhotoService->Post(76, {aKeyID, aType, QStringLiteral("-1"), QStringLiteral("-1")}, 0);
}

void TServicePhoto::SendSetUserShopID() {
  if (!CameraGate()) {
    CameraInfo(QString::asprintf("调用了 SendSetUserShopID ,但是因为 IsEnabled:%s IsOnLine:%s", FlagText(CameraEnabled),
                                 FlagText(CameraOnLine)));
    return;
  }
  ThePhotoService->Post(76, {QStringLiteral("-1"), QStringLiteral("-1"), LoginUserName, CurrentShopID}, 0);
}

void TServicePhoto::SendEndNew(int aFlag) {
  if (!CameraGate()) {
    CameraInfo(QString::asprintf("调用了 SendEndNew Flag:%d ,但是因为 IsEnabled:%s IsOnLine:%s", aFlag,
                                 FlagText(CameraEnabled), FlagText(CameraOnLine)));
    return;
  }
  ThePhotoService->Post(78, {}, aFlag);
}

void TServicePhoto::SendSyncFiles() {
  if (!CameraGate()) {
    CameraInfo(QString::asprintf("调用了 SendSyncFiles ,但是因为 IsEnabled:%s IsOnLine:%s", FlagText(CameraEnabled),
                                 FlagText(CameraOnLine)));
    return;
  }
  if (ThePhotoService->FLibrary->Has(QStringLiteral("IPCamera_Sync"))) ThePhotoService->FLibrary->Sync();
  CameraInfo(QStringLiteral(u"接收到同步照片消息"));
}

bool TServicePhoto::SetPreSetLocation() {
  if (!CameraGate()) {
    CameraInfo(QString::asprintf("调用了 SetPreSetLocation ,但是因为 IsEnabled:%s IsOnLine:%s", FlagText(CameraEnabled),
                                 FlagText(CameraOnLine)));
    return false;
  }
  const std::shared_ptr<TIPCameraLibrary>& library = ThePhotoService->FLibrary;
  return library->Has(QStringLiteral("IPCamera_SetPreSet")) && library->SetPreSet(0) == 0;
}

void TServicePhoto::SendStartGetState() {
  if (ThePhotoService == nullptr || !FLibrary) return;
  FAlertMinutes = TQlswPushSettings::QlswOffLineSendMsg();
  CameraInfo(QStringLiteral(u"读取到故障推送微信的时间为 %1 分钟").arg(FAlertMinutes));
  FPoll = std::make_shared<TPoll>();
  FPoll->Library = FLibrary;
  FPoll->Owner = this;
  FPoll->Thread = std::thread(&TPoll::Run, FPoll);
}

void TServicePhoto::StateChanged(bool aReachable) {
  if (!FLibrary) return;
  if (aReachable && !CameraOnLine) {
    if (FLibrary->Has(QStringLiteral("IPCamera_Begin")) && FLibrary->Begin() != 0) {
      CameraOnLine = true;
      LogInfo(QStringLiteral(u"栖鹭守望连接恢复,重新登录成功"));
      SendSetUserShopID();
    } else {
      LogInfo(QStringLiteral(u"栖鹭守望离线,重新登录失败"));
    }
  } else if (!aReachable && CameraOnLine) {
    CameraOnLine = false;
    LogInfo(QStringLiteral(u"栖鹭守望离线或网络状态不佳"));
    CameraOfflineSince = TDateTime::Now();
    if (FLibrary->Has(QStringLiteral("IPCamera_Offline_LogOut"))) FLibrary->OfflineLogOut();
  } else if (!aReachable) {
    OutageAlert();
  }
}

// One alert a day once the camera has been offline for the threshold; the
// day counts as alerted only when every post went out, so a failed one is
// tried again at the next check.
void TServicePhoto::OutageAlert() {
  const TDateTime now = TDateTime::Now();
  const qint64 minutes = (now.toMilliseconds() - CameraOfflineSince.toMilliseconds()) / 60000;
  if (minutes < FAlertMinutes) return;
  const QString last = TQlswPushSettings::QlswMsgSendLastTime();
  TDateTime lastTime;
  if (last.isEmpty() || !TDateTime::TryStrToDateTime(last, &lastTime) || lastTime.toQDate() != now.toQDate())
    TQlswPushSettings::SetQlswMsgSendedToday(false);
  if (!TQlswPushSettings::IsQlswSend() || TQlswPushSettings::QlswMsgSendedToday()) return;
  LogInfo(QStringLiteral(u"栖鹭守望断线超过%1分钟未恢复,推送微信到设置微信号").arg(FAlertMinutes));
  TQLSWMsg message;
  message.LastTime = QString::number(FAlertMinutes) + QStringLiteral(u" 分钟");
  message.ExceptTime = CameraOfflineSince.FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"));
  const TCameraOutagePush* push = FindService<TCameraOutagePush>();
  if (push == nullptr || !push->PushQLSWMsg) {
    LogError(QStringLiteral(u"栖鹭守望断线消息未推送: 没有推送服务"));
    return;
  }
  // Only ids are pushed: empty pieces of the list are left out.
  bool failed = false;
  for (const QString& id : TQlswPushSettings::QlswWorkerIDs().split(u';', Qt::SkipEmptyParts)) {
    if (id.trimmed().isEmpty()) continue;
    message.UserOpenId = id.trimmed();
    const QString failure = push->PushQLSWMsg(message);
    if (!failure.isEmpty()) {
      LogError(failure);
      failed = true;
    }
  }
  if (failed) return;
  TQlswPushSettings::SetQlswMsgSendedToday(true);
  TQlswPushSettings::SetQlswMsgSendLastTime(now.FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn")));
}
