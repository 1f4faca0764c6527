// TCallbackHub: the server's callback channels. A workstation registers a
// callback id under its client id on a named channel, then long-polls for
// the messages sent to its callbacks; a broadcast queues one message for
// every callback registered on the channel and wakes the waiting polls.
// A client that has stopped polling for longer than the drop time is
// forgotten; it registers again when it comes back.
#pragma once
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>

class TCallbackHub {
 public:
  using Clock = std::chrono::steady_clock;

  struct TPollResult {
    bool registered = true;  // false: the client is unknown (register again)
    QJsonArray messages;     // {"id":n,"callback":id,"arg":value}
  };

  static constexpr int MaxQueuedMessages = 1000;

  // now: the clock of the drop rule (tests drive one of their own).
  explicit TCallbackHub(std::chrono::milliseconds dropAfter = std::chrono::seconds(90),
                        std::function<Clock::time_point()> now = &Clock::now);

  bool Register(const QString& channel, const QString& client, const QString& callback);
  void Unregister(const QString& channel, const QString& client, const QString& callback);
  // Waits up to `wait` for messages; returns at once when some are queued.
  TPollResult Poll(const QString& channel, const QString& client, std::chrono::milliseconds wait);
  // Queues the message for every callback on the channel; the number of
  // callbacks it was queued for.
  int Broadcast(const QString& channel, const QJsonValue& arg);
  // Wakes every poll and refuses new ones (the server is stopping).
  void Shutdown();
  // Forgets every client and takes polls again (a restart).
  void Reset();

  int ClientCount(const QString& channel) const;
  int CallbackCount(const QString& channel) const;

 private:
  struct TClient {
    std::set<QString> callbacks;
    std::deque<QJsonValue> queue;
    Clock::time_point lastSeen;
    int polling = 0;
  };
  using Key = std::pair<QString, QString>;  // channel, client
  void DropStale(Clock::time_point now);

  mutable std::mutex FMutex;
  std::condition_variable FWake;
  std::map<Key, TClient> FClients;
  std::chrono::milliseconds FDropAfter;
  std::function<Clock::time_point()> FNow;
  qint64 FNextId = 1;
  bool FShutdown = false;
};
