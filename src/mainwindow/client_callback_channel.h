// The workstation's end of the server's callback channel: one process-wide
// TClientCallBackChannel owns the channel manager and the callback the server
// runs ("1" rooms changed, "2" base data and parameters changed, "3" day
// lock); its watcher thread registers the callback again after the server
// link was lost and came back.
#pragma once
#include <QJsonValue>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/ds_client_callback_channel_manager.h"

class TClientCallBackChannel;

// The tick count of the last registration attempt (WexoTickCount).
extern std::atomic<uint32_t> LastRegisterTick;

// ComputerIdentity() & the date and time & a GUID of 32 hex digits; empty
// when a part cannot be made.
QString MakeCallbackClientId();

// The callback the server runs; always answers true.
class TClientCallback : public TDBXCallback {
 public:
  QJsonValue Execute(const QJsonValue& Arg) override;
};

// Registers the callback again once the link works after a loss.
class TDSClientCallAliveThread {
 public:
  explicit TDSClientCallAliveThread(TClientCallBackChannel* aChannel);
  ~TDSClientCallAliveThread();  // ends the thread and waits for it

  void Start();
  void Terminate();
  void WaitFor();
  // One pass, as the thread runs it every 500 ms.
  void RunPass();

  std::atomic<bool> FReDSClientCallback{false};

 private:
  void Execute();
  TClientCallBackChannel* FChannel;
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FTerminated = false;
  std::thread FThread;
};

class TClientCallBackChannel {
 public:
  // Refuses: "不能直接创建!". The instance comes from Instance().
  TClientCallBackChannel();
  ~TClientCallBackChannel();
  TClientCallBackChannel(const TClientCallBackChannel&) = delete;
  TClientCallBackChannel& operator=(const TClientCallBackChannel&) = delete;

  // The instance, made on first call (manager, callback id, watcher
  // started, nothing registered).
  static TClientCallBackChannel* Instance();
  // Frees the instance: watcher ended, callback unregistered, manager freed.
  static void Release();
  // The instance while it exists, else nullptr.
  static TClientCallBackChannel* Current();
  // 0 answers the instance, 1 creates it when missing, 2 forgets it; any
  // other code raises "非法参数!".
  static TClientCallBackChannel* Access(int aAction);

  // Stores the connection values unless a registration is in force.
  void InitChannelInfo(const QString& ChannelName, const QString& DSHostname, const QString& DSPort,
                       const QString& DSUserName, const QString& DSPassword);
  bool RegeditCallBackChannel();
  // Gives up the registration for a new one (a link recovery): the
  // callback id in force is unregistered, keeping the operator's session,
  // and a fresh one is taken.
  void UnRegeditCallBackChannel();

  QString CallbackId() const;
  bool IsRegedit() const { return FIsRegedit.load(); }
  TDSClientCallbackChannelManager* Manager() const { return FDSClientCallbackChannelManager.get(); }
  TDSClientCallAliveThread* Watcher() const { return FWatcher.get(); }

 private:
  struct TPrivate {};
  explicit TClientCallBackChannel(TPrivate);
  void OnChannelManagerEvent(const TDSClientChannelEventItem& aItem);
  void SetManagerProperties();
  bool RegisterNewCallback();

  std::unique_ptr<TDSClientCallbackChannelManager> FDSClientCallbackChannelManager;
  std::unique_ptr<TDSClientCallAliveThread> FWatcher;
  std::mutex FRegisterMutex;  // one registration step at a time
  mutable std::mutex FMutex;  // the id and the connection values
  QString FDSClientCallbackId;
  std::atomic<bool> FIsRegedit{false};
  QString FChannelName;
  QString FDSHostname;
  QString FDSPort;
  QString FDSUserName;
  QString FDSPassword;
};
