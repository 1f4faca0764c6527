#include "platform/ds_client_callback_channel_manager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>

#include "platform/dbx_connection.h"
#include "platform/dbx_error.h"
#include "platform/server_method_wire.h"

namespace {

QByteArray Json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

QJsonObject Address(const QString& channel, const QString& manager) {
  return QJsonObject{{QStringLiteral("channel"), channel}, {QStringLiteral("client"), manager}};
}

}  // namespace

TDSClientCallbackChannelManager::TDSClientCallbackChannelManager()
    : FControl(std::make_unique<TDBXConnection>()), FPoll(std::make_unique<TDBXConnection>()) {}

TDSClientCallbackChannelManager::~TDSClientCallbackChannelManager() {
  {
    std::lock_guard lock(FMutex);
    FStop = true;
  }
  FWake.notify_all();
  if (FThread.joinable()) {
    // A poll may be in flight or about to start: break it off until the
    // thread has seen the stop.
    std::atomic<bool> done{false};
    std::thread closer([&] {
      while (!done.load()) {
        FPoll->Close();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    FThread.join();
    done = true;
    closer.join();
  }
  FPoll->Close();
  const QStringList ids = RegisteredCallbackIds();
  for (const QString& id : ids) UnregisterCallback(id);
  FControl->Close();
}

TDBXConnectionOptions TDSClientCallbackChannelManager::Options() const {
  TDBXConnectionOptions o;
  if (!DSHostname.isEmpty()) o.host = DSHostname;
  bool ok = false;
  const int port = DSPort.toInt(&ok);
  if (ok) o.port = port;
  o.user = UserName;
  o.password = Password;
  o.connectTimeoutMs = ConnectTimeoutMs;
  o.communicationTimeoutMs = PollWaitMs + 10000;
  return o;
}

void TDSClientCallbackChannelManager::SetAddress(const QString& channelName, const QString& hostname,
                                                 const QString& port, const QString& userName,
                                                 const QString& password, const QString& managerId,
                                                 const QString& protocol) {
  std::lock_guard lock(FMutex);
  ChannelName = channelName;
  DSHostname = hostname;
  DSPort = port;
  UserName = userName;
  Password = password;
  ManagerId = managerId;
  CommunicationProtocol = protocol;
}

void TDSClientCallbackChannelManager::SetState(TDSChannelState state) {
  if (FState.exchange(state) == state) return;
  std::function<void(const TDSClientChannelEventItem&)> handler;
  TDSClientChannelEventItem item{state, QString(), QString()};
  {
    std::lock_guard lock(FMutex);
    handler = OnChannelStateChange;
    item.ChannelName = ChannelName;
    item.ManagerId = ManagerId;
  }
  if (handler) handler(item);
}

QString TDSClientCallbackChannelManager::Secret() const {
  std::lock_guard lock(FMutex);
  return FSecret;
}

bool TDSClientCallbackChannelManager::SendRegister(TDBXConnection& connection, const QString& channel,
                                                   const QString& manager, const QString& callbackId) {
  QJsonObject o = Address(channel, manager);
  o.insert(QStringLiteral("callback"), callbackId);
  o.insert(QStringLiteral("secret"), Secret());
  const QJsonObject answer = connection.Post(ServerMethodWire::ChannelRegisterPath, Json(o));
  if (!answer.value(QStringLiteral("registered")).toBool()) return false;
  {
    std::lock_guard lock(FMutex);
    FSecret = answer.value(QStringLiteral("secret")).toString();
  }
  FWake.notify_all();
  return true;
}

void TDSClientCallbackChannelManager::EnsureThread() {
  std::lock_guard lock(FMutex);
  if (!FThread.joinable()) FThread = std::thread([this] { Run(); });
}

bool TDSClientCallbackChannelManager::RegisterCallback(const QString& callbackId, TDBXCallback* callback) {
  std::unique_ptr<TDBXCallback> owned(callback);
  QString channel, manager;
  TDBXConnectionOptions options;
  {
    std::lock_guard lock(FMutex);
    if (FStop) return false;
    FCallbacks[callbackId] = std::move(owned);
    channel = ChannelName;
    manager = ManagerId;
    options = Options();
    options.communicationTimeoutMs = 30000;
  }
  EnsureThread();
  bool ok = false;
  {
    std::lock_guard lock(FControlMutex);
    try {
      if (!FControl->IsOpen()) FControl->Open(options);
      ok = SendRegister(*FControl, channel, manager, callbackId);
    } catch (const TDBXError&) {
      FControl->Close();
    }
  }
  {
    std::lock_guard lock(FMutex);
    if (!ok) FNeedRegister = true;
  }
  if (ok) SetState(TDSChannelState::Started);
  FWake.notify_all();
  return ok;
}

bool TDSClientCallbackChannelManager::UnregisterCallback(const QString& callbackId, bool relinking) {
  QString channel, manager;
  TDBXConnectionOptions options;
  bool last = false;
  {
    std::lock_guard lock(FMutex);
    if (FCallbacks.erase(callbackId) == 0) return false;
    last = FCallbacks.empty();
    channel = ChannelName;
    manager = ManagerId;
    options = Options();
    options.communicationTimeoutMs = 30000;
  }
  bool ok = false;
  {
    std::lock_guard lock(FControlMutex);
    try {
      if (!FControl->IsOpen()) FControl->Open(options);
      QJsonObject o = Address(channel, manager);
      o.insert(QStringLiteral("callback"), callbackId);
      o.insert(QStringLiteral("secret"), Secret());
      if (relinking) o.insert(QStringLiteral("relink"), true);
      FControl->Post(ServerMethodWire::ChannelUnregisterPath, Json(o));
      ok = true;
    } catch (const TDBXError&) {
      FControl->Close();
    }
  }
  if (last) {
    // The server forgets a client without callbacks, and its secret.
    std::lock_guard lock(FMutex);
    if (FCallbacks.empty()) FSecret.clear();
  }
  if (last) SetState(TDSChannelState::Stopped);
  return ok;
}

QStringList TDSClientCallbackChannelManager::RegisteredCallbackIds() const {
  std::lock_guard lock(FMutex);
  QStringList ids;
  for (const auto& [id, cb] : FCallbacks) ids << id;
  return ids;
}

bool TDSClientCallbackChannelManager::HasCallback(const QString& callbackId) const {
  std::lock_guard lock(FMutex);
  return FCallbacks.count(callbackId) > 0;
}

bool TDSClientCallbackChannelManager::SleepUnlessStopped(int ms) {
  std::unique_lock lock(FMutex);
  return !FWake.wait_for(lock, std::chrono::milliseconds(ms), [&] { return FStop; });
}

void TDSClientCallbackChannelManager::Run() {
  QJsonArray answers;
  for (;;) {
    QString channel, manager;
    TDBXConnectionOptions options;
    bool needRegister = false;
    QStringList ids;
    int wait = 0;
    {
      std::unique_lock lock(FMutex);
      // Polls wait for the secret of the first registration (or for a
      // registration of their own after it failed).
      FWake.wait(lock, [&] { return FStop || (!FCallbacks.empty() && (!FSecret.isEmpty() || FNeedRegister)); });
      if (FStop) return;
      channel = ChannelName;
      manager = ManagerId;
      options = Options();
      needRegister = FNeedRegister;
      wait = PollWaitMs;
      for (const auto& [id, cb] : FCallbacks) ids << id;
    }
    try {
      if (!FPoll->IsOpen()) FPoll->Open(options);
      if (needRegister) {
        for (const QString& id : ids)
          if (!SendRegister(*FPoll, channel, manager, id)) throw TDBXError(QStringLiteral("registration refused"));
        std::lock_guard lock(FMutex);
        FNeedRegister = false;
      }
      SetState(TDSChannelState::Started);
      const QString secret = Secret();
      QJsonObject req = Address(channel, manager);
      req.insert(QStringLiteral("secret"), secret);
      req.insert(QStringLiteral("wait"), wait);
      req.insert(QStringLiteral("answers"), answers);
      const QJsonObject answer = FPoll->Post(ServerMethodWire::ChannelPollPath, Json(req), wait + 10000);
      answers = QJsonArray();
      if (answer.value(QStringLiteral("unregistered")).toBool()) {
        // The server does not know this client (restarted, or it dropped it).
        // A client given up and registered anew while the poll was out has
        // a new id and secret already: those stay.
        std::lock_guard lock(FMutex);
        if (FSecret == secret && ManagerId == manager) {
          FSecret.clear();
          if (!FCallbacks.empty()) FNeedRegister = true;
        }
        continue;
      }
      for (const QJsonValue& m : answer.value(QStringLiteral("messages")).toArray()) {
        const QJsonObject msg = m.toObject();
        const QString callbackId = msg.value(QStringLiteral("callback")).toString();
        std::shared_ptr<TDBXCallback> callback;
        {
          std::lock_guard lock(FMutex);
          auto it = FCallbacks.find(callbackId);
          if (it != FCallbacks.end()) callback = it->second;
        }
        if (!callback) continue;
        QJsonValue result;
        try {
          result = callback->Execute(msg.value(QStringLiteral("arg")));
        } catch (const std::exception&) {
          result = false;
        }
        answers.append(QJsonObject{{QStringLiteral("id"), msg.value(QStringLiteral("id"))},
                                   {QStringLiteral("callback"), callbackId},
                                   {QStringLiteral("result"), result}});
      }
    } catch (const TDBXError&) {
      {
        std::lock_guard lock(FMutex);
        if (FStop) return;
        FNeedRegister = true;
      }
      FPoll->Close();
      SetState(TDSChannelState::Failed);
      if (!SleepUnlessStopped(RetryIntervalMs)) return;
    }
  }
}
