#include "mainwindow/client_callback_channel.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QUuid>
#include <chrono>

#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/wexo_errors.h"
#include "foundation/wexo_logger.h"
#include "platform/computer_identity.h"
#include "serverlink/ds_connection.h"

std::atomic<uint32_t> LastRegisterTick{0};

namespace {
TClientCallBackChannel* channelInstance = nullptr;
}

QString MakeCallbackClientId() {
  try {
    const QString identity = ComputerIdentity();
    const QString guid = QUuid::createUuid().toString(QUuid::Id128);
    if (identity.isEmpty() || guid.size() != 32) return QString();
    return identity + u'&' + RoutineNow().toDateTimeString() + u'&' + guid.toUpper();
  } catch (const std::exception&) {
    return QString();
  }
}

// ---- TClientCallback ---------------------------------------------------------

QJsonValue TClientCallback::Execute(const QJsonValue& Arg) {
  if (!Arg.isString()) return QJsonValue(true);
  const QString text = Arg.toString();
  if (text == u"1") {
    TWexoBackgroundWorker::Schedule(1005);
  } else if (text == u"2") {
    // The parameter update refreshes windows: it runs on the user-interface thread.
    if (QCoreApplication* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(
          app, [] { TWexoBackgroundWorker::UpdateBaseDataAndParameter(); }, Qt::QueuedConnection);
  } else if (text == u"3") {
    TWexoBackgroundWorker::UpdateDayLock();
  }
  return QJsonValue(true);
}

// ---- TDSClientCallAliveThread --------------------------------------------------

TDSClientCallAliveThread::TDSClientCallAliveThread(TClientCallBackChannel* aChannel) : FChannel(aChannel) {}

TDSClientCallAliveThread::~TDSClientCallAliveThread() {
  Terminate();
  WaitFor();
}

void TDSClientCallAliveThread::Start() {
  if (!FThread.joinable()) FThread = std::thread([this] { Execute(); });
}

void TDSClientCallAliveThread::Terminate() {
  {
    std::lock_guard lock(FMutex);
    FTerminated = true;
  }
  FWake.notify_all();
}

void TDSClientCallAliveThread::WaitFor() {
  if (FThread.joinable()) FThread.join();
}

void TDSClientCallAliveThread::Execute() {
  for (;;) {
    {
      std::unique_lock lock(FMutex);
      if (FWake.wait_for(lock, std::chrono::milliseconds(500), [this] { return FTerminated; })) return;
    }
    RunPass();
  }
}

void TDSClientCallAliveThread::RunPass() {
  const bool due = FReDSClientCallback.load();
  const int lost = ReconnectCount.load();
  if (due && lost == 0) {
    try {
      if (uint32_t(WexoTickCount() - LastRegisterTick.load()) > 1000) FChannel->UnRegeditCallBackChannel();
      if (FChannel->RegeditCallBackChannel()) FReDSClientCallback = false;
    } catch (const std::exception& e) {
      TWexoLogger::Error(QStringLiteral("TDSClientCallAliveThread: ") + QString::fromUtf8(e.what()));
    }
  } else if (!due && lost == 1) {
    FReDSClientCallback = true;
  }
}

// ---- TClientCallBackChannel ----------------------------------------------------

TClientCallBackChannel::TClientCallBackChannel() { throw EWexoException(QStringLiteral("不能直接创建!")); }

TClientCallBackChannel::TClientCallBackChannel(TPrivate)
    : FDSClientCallbackChannelManager(std::make_unique<TDSClientCallbackChannelManager>()) {
  FDSClientCallbackChannelManager->OnChannelStateChange = [this](const TDSClientChannelEventItem& item) {
    OnChannelManagerEvent(item);
  };
  FDSClientCallbackId = MakeCallbackClientId();
  FWatcher = std::make_unique<TDSClientCallAliveThread>(this);
  FWatcher->Start();
  FIsRegedit = false;
}

TClientCallBackChannel::~TClientCallBackChannel() {
  if (Access(0) == this) Access(2);
  if (FWatcher) {
    FWatcher->Terminate();
    FWatcher->WaitFor();
  }
  if (FDSClientCallbackChannelManager) {
    FDSClientCallbackChannelManager->UnregisterCallback(CallbackId());
    FDSClientCallbackChannelManager.reset();  // its thread ends: no event after this
  }
  FWatcher.reset();
}

TClientCallBackChannel* TClientCallBackChannel::Access(int aAction) {
  switch (aAction) {
    case 0:
      return channelInstance;
    case 1:
      if (!channelInstance) channelInstance = new TClientCallBackChannel(TPrivate{});
      return channelInstance;
    case 2:
      channelInstance = nullptr;
      return nullptr;
    default:
      throw EWexoException(QStringLiteral("非法参数!"));
  }
}

TClientCallBackChannel* TClientCallBackChannel::Instance() { return Access(1); }

TClientCallBackChannel* TClientCallBackChannel::Current() { return Access(0); }

void TClientCallBackChannel::Release() { delete Access(0); }

QString TClientCallBackChannel::CallbackId() const {
  std::lock_guard lock(FMutex);
  return FDSClientCallbackId;
}

void TClientCallBackChannel::InitChannelInfo(const QString& ChannelName, const QString& DSHostname,
                                             const QString& DSPort, const QString& DSUserName,
                                             const QString& DSPassword) {
  if (FIsRegedit) return;
  std::lock_guard lock(FMutex);
  FChannelName = ChannelName;
  FDSHostname = DSHostname;
  FDSPort = DSPort;
  FDSUserName = DSUserName;
  FDSPassword = DSPassword;
}

void TClientCallBackChannel::SetManagerProperties() {
  std::lock_guard lock(FMutex);
  FDSClientCallbackChannelManager->SetAddress(FChannelName, FDSHostname, FDSPort, FDSUserName, FDSPassword,
                                              FDSClientCallbackId, QStringLiteral("tcp/ip"));
}

bool TClientCallBackChannel::RegisterNewCallback() {
  SetManagerProperties();
  return FDSClientCallbackChannelManager->RegisterCallback(CallbackId(), new TClientCallback());
}

bool TClientCallBackChannel::RegeditCallBackChannel() {
  std::lock_guard registering(FRegisterMutex);
  bool result = false;
  const QString id = CallbackId();
  if (FIsRegedit) {
    result = true;
    if (FDSClientCallbackChannelManager->State() != TDSChannelState::Started) {
      FDSClientCallbackChannelManager->UnregisterCallback(id, true);
      result = RegisterNewCallback();
    }
  } else {
    if (!id.isEmpty()) {
      if (FDSClientCallbackChannelManager->HasCallback(id)) return true;
      result = RegisterNewCallback();
    }
    FIsRegedit = true;
  }
  LastRegisterTick = WexoTickCount();
  return result;
}

void TClientCallBackChannel::UnRegeditCallBackChannel() {
  std::lock_guard registering(FRegisterMutex);
  QString previous;
  {
    std::lock_guard lock(FMutex);
    previous = FDSClientCallbackId;
    FDSClientCallbackId = MakeCallbackClientId();
  }
  // The id given up is the one the manager holds: dropping it keeps the
  // server from running two callbacks of this workstation. A new id follows
  // at once, so the operator stays logged in.
  if (!previous.isEmpty()) FDSClientCallbackChannelManager->UnregisterCallback(previous, true);
  FIsRegedit = false;
}

void TClientCallBackChannel::OnChannelManagerEvent(const TDSClientChannelEventItem& aItem) {
  if (aItem.State != TDSChannelState::Failed) return;
  if (FWatcher) FWatcher->FReDSClientCallback = true;
  ReconnectCount = 1;
}
