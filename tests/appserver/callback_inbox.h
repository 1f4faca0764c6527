// What a test workstation's callbacks received, and its channel's states.
#pragma once
#include <QJsonValue>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ds_client_callback_channel_manager.h"

// The mutex m guards both lists, and cv is signalled after an addition to either. Callbacks and
// channel managers keep references to the inbox, so declare it before them and let it die after
// them.
struct TInbox {
  std::mutex m;
  std::condition_variable cv;
  std::deque<QJsonValue> args;
  std::vector<TDSChannelState> states;

  // n is the total since the inbox was made, not the number of new arrivals. Returns false when
  // the limit passes first.
  bool WaitArgs(size_t n, std::chrono::seconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(m);
    return cv.wait_for(lock, limit, [&] { return args.size() >= n; });
  }
  // States before index after are ignored. Take StateCount() before causing the change, or an
  // earlier state of the same kind satisfies the wait at once.
  bool WaitState(TDSChannelState s, size_t after, std::chrono::seconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(m);
    return cv.wait_for(lock, limit, [&] {
      for (size_t i = after; i < states.size(); ++i)
        if (states[i] == s) return true;
      return false;
    });
  }
  size_t Count() {
    std::lock_guard lock(m);
    return args.size();
  }
  size_t StateCount() {
    std::lock_guard lock(m);
    return states.size();
  }
};

class TRecordingCallback : public TDBXCallback {
 public:
  explicit TRecordingCallback(TInbox& inbox) : FInbox(inbox) {}
  QJsonValue Execute(const QJsonValue& arg) override {
    {
      std::lock_guard lock(FInbox.m);
      FInbox.args.push_back(arg);
    }
    // Signalled after the lock is released, so a woken waiter can take the mutex straight away.
    FInbox.cv.notify_all();
    return true;
  }

 private:
  TInbox& FInbox;
};

// A workstation's callback channel manager on a server, its states kept
// in the inbox; nothing registered yet.
inline std::unique_ptr<TDSClientCallbackChannelManager> MakeChannelManager(int port, const QString& user,
                                                                           const QString& password,
                                                                           const QString& id, TInbox& inbox) {
  auto m = std::make_unique<TDSClientCallbackChannelManager>();
  m->ChannelName = QStringLiteral("LZDLAChannel");
  m->DSHostname = QStringLiteral("127.0.0.1");
  m->DSPort = QString::number(port);
  m->UserName = user;
  m->Password = password;
  m->ManagerId = id;
  // A short interval, so that tests which cut a link or restart a server do not wait long.
  m->RetryIntervalMs = 20;
  m->OnChannelStateChange = [&inbox](const TDSClientChannelEventItem& e) {
    {
      std::lock_guard lock(inbox.m);
      inbox.states.push_back(e.State);
    }
    inbox.cv.notify_all();
  };
  return m;
}
