// TDSClientCallbackChannelManager: the workstation's end of a server
// callback channel. It registers callbacks under its manager id on a named
// channel; a thread of its own long-polls the server for the messages sent
// to them, runs each callback with the message and sends the callback's
// answer with the next poll. When the link fails the state turns Failed and
// the thread retries; when the server is back it registers its callbacks
// again (a restarted server has forgotten them) and the state turns Started.
// The server answers the first registration with a secret that only this
// manager holds; polls, further registrations and unregistrations carry it.
#pragma once
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class TDBXConnection;
struct TDBXConnectionOptions;

// A callback the server can run; Execute runs on the manager's thread.
class TDBXCallback {
 public:
  virtual ~TDBXCallback() = default;
  virtual QJsonValue Execute(const QJsonValue& Arg) = 0;
};

enum class TDSChannelState { Stopped, Started, Failed };

struct TDSClientChannelEventItem {
  TDSChannelState State;
  QString ChannelName;
  QString ManagerId;
};

class TDSClientCallbackChannelManager {
 public:
  TDSClientCallbackChannelManager();
  // Stops the thread and unregisters what is still registered.
  ~TDSClientCallbackChannelManager();
  TDSClientCallbackChannelManager(const TDSClientCallbackChannelManager&) = delete;
  TDSClientCallbackChannelManager& operator=(const TDSClientCallbackChannelManager&) = delete;

  // Read when a callback is registered; set them through SetAddress while
  // the manager's thread runs.
  QString ChannelName;
  QString DSHostname;
  QString DSPort;
  QString UserName;
  QString Password;
  QString ManagerId;
  QString CommunicationProtocol = QStringLiteral("http");
  int ConnectTimeoutMs = 5000;
  int PollWaitMs = 20000;      // how long the server holds a poll
  int RetryIntervalMs = 500;   // pause after a failure

  // Sets the address fields under the lock the manager's thread reads them with.
  void SetAddress(const QString& channelName, const QString& hostname, const QString& port,
                  const QString& userName, const QString& password, const QString& managerId,
                  const QString& protocol);

  // Runs on the manager's thread (or on the caller's for Stopped).
  std::function<void(const TDSClientChannelEventItem&)> OnChannelStateChange;

  // Registers the callback on the server and takes ownership of it (also
  // when the registration fails). False when the server cannot be reached
  // or refuses; the callback then stays listed and the thread keeps trying.
  bool RegisterCallback(const QString& callbackId, TDBXCallback* callback);
  // Forgets the callback here and on the server; false when it was unknown
  // here or the server could not be told. The end of the last callback ends
  // the registration and the operator session with it, unless relinking:
  // a callback registered again at once after a lost link.
  bool UnregisterCallback(const QString& callbackId, bool relinking = false);
  QStringList RegisteredCallbackIds() const;
  bool HasCallback(const QString& callbackId) const;

  TDSChannelState State() const { return FState.load(); }

 private:
  void Run();
  void SetState(TDSChannelState state);
  TDBXConnectionOptions Options() const;
  // Registers and keeps the secret the server answers.
  bool SendRegister(TDBXConnection& connection, const QString& channel, const QString& manager,
                    const QString& callbackId);
  QString Secret() const;
  void EnsureThread();
  bool SleepUnlessStopped(int ms);

  mutable std::mutex FMutex;
  std::condition_variable FWake;
  std::map<QString, std::shared_ptr<TDBXCallback>> FCallbacks;
  bool FStop = false;
  bool FNeedRegister = false;  // the thread must register every callback again
  QString FSecret;             // the server's secret for this manager id ("" before it)
  std::atomic<TDSChannelState> FState{TDSChannelState::Stopped};
  std::unique_ptr<TDBXConnection> FControl;  // register and unregister
  std::unique_ptr<TDBXConnection> FPoll;     // the thread's polls
  std::mutex FControlMutex;
  std::thread FThread;
};
