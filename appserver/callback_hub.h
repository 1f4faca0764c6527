// TCallbackHub: the server's callback channels. A workstation registers a
// callback id under its client id on a named channel and receives a secret
// that only it holds; with that secret it long-polls for the messages sent
// to its callbacks, registers more callbacks or unregisters. A broadcast
// appends one message to the channel's log (the last MaxQueuedMessages are
// kept) and completes the waiting polls; each client only keeps how far it
// has read, so a client costs the same whatever is broadcast. A client that
// has not polled for longer than the drop time is forgotten; it registers
// again when it comes back. Callbacks are bounded per source address (the
// address that registered the client) and in all; one past a bound is
// refused with a text.
// A client is bound to the operator session its last registration or poll
// carried (the session's key, operator_sessions.h). When the client ends
// (it unregisters its last callback, not to register again, or it is
// dropped as stale) and no other client is bound to that session, the key
// is queued for TakeEndedSessions (unregistered: the session ends with the
// registration) or TakeDroppedSessions (dropped: the workstation may be
// polling another server of the chain now).
#pragma once
#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TCallbackHub {
 public:
  using Clock = std::chrono::steady_clock;

  struct TPollResult {
    bool registered = true;  // false: unknown client or wrong secret (register again)
    QJsonArray messages;     // {"id":n,"callback":id,"arg":value}
    // The server may have missed messages (Interrupt): the client is
    // forgotten and should act as after a lost link.
    bool lost = false;
  };
  struct TRegistration {
    bool registered = false;
    QString secret;  // the client's secret (new for a new client)
    QString refusal;  // why a registration over the bounds was refused
  };
  using TPollDone = std::function<void(TPollResult)>;

  static constexpr int MaxQueuedMessages = 1000;

  // now: the clock of the drop rule (tests drive one of their own).
  explicit TCallbackHub(std::chrono::milliseconds dropAfter = std::chrono::seconds(90),
                        std::function<Clock::time_point()> now = &Clock::now);
  ~TCallbackHub();

  // The bounds on callbacks (the server sets them from its settings;
  // none until then).
  void SetLimits(int perAddress, int total);

  // A new client gets a new secret; a known one must give its secret.
  // address: where the request came from; session: the key of the operator
  // session the request carried ("" none; nullopt: the binding stays).
  TRegistration Register(const QString& channel, const QString& client, const QString& callback,
                         const QString& secret = QString(), const QString& address = QString(),
                         const std::optional<QString>& session = std::nullopt);
  // False for an unknown client or a wrong secret. A client without
  // callbacks is forgotten; relinking: it registers again at once (a link
  // recovery), so its session stays.
  bool Unregister(const QString& channel, const QString& client, const QString& callback, const QString& secret,
                  bool relinking = false);
  // The keys of the sessions whose clients unregistered since the last call.
  QStringList TakeEndedSessions();
  // The keys of the sessions whose clients were dropped as stale since the
  // last call.
  QStringList TakeDroppedSessions();
  // The keys of the sessions of the clients polling now or within the last
  // third of DropAfter.
  QStringList BoundSessions() const;
  // How long a client may go without a poll before it is dropped.
  std::chrono::milliseconds DropAfter() const { return FDropAfter; }

  // Calls done with the messages not yet read, at once when there are some
  // (or the client is unknown or the secret wrong), else when a message is
  // queued, the client is forgotten, the hub shuts down or EndPoll is
  // called. done runs without the hub's lock held, exactly once. Answers the
  // waiter's number, 0 when done has already run.
  uint64_t StartPoll(const QString& channel, const QString& client, const QString& secret, TPollDone done,
                     const std::optional<QString>& session = std::nullopt);
  // Completes a waiting poll with what is queued (its wait is over).
  void EndPoll(uint64_t waiter);
  // StartPoll that waits on the calling thread up to `wait`.
  TPollResult Poll(const QString& channel, const QString& client, const QString& secret,
                   std::chrono::milliseconds wait, const std::optional<QString>& session = std::nullopt);

  // Appends the message to the channel's log; the number of callbacks on
  // the channel.
  int Broadcast(const QString& channel, const QJsonValue& arg);
  // The same for a message another server broadcast: not relayed again.
  int Deliver(const QString& channel, const QJsonValue& arg);
  // Called with every Broadcast after the local delivery (the chain's
  // link to the other servers); none by default.
  void SetRelay(std::function<void(const QString& channel, const QJsonValue& arg)> relay);
  // Forgets the clients that have not polled for the drop time; the
  // number forgotten. Called by the server's timer; register, poll and
  // broadcast do it too.
  int DropStale();
  // Completes every poll as unregistered and refuses new ones (stopping).
  void Shutdown();
  // Forgets every client and takes polls again (a restart).
  void Reset();
  // Messages may have been missed: each client's waiting or next poll is
  // answered as lost and the client forgotten, so that it registers again
  // and refreshes as after a lost link.
  void Interrupt();

  int ClientCount(const QString& channel) const;
  int CallbackCount(const QString& channel) const;
  int WaitingPolls() const;

  // A short tag of a client id for the log (never the id itself).
  static QString LogTag(const QString& client);

 private:
  struct TClient;
  struct TChannel;
  struct TWaiter {
    QString channel, client;
    TPollDone done;
  };
  using TIdleList = std::list<std::pair<QString, QString>>;  // channel, client: oldest first
  struct TClient {
    std::vector<QString> callbacks;
    QString address;  // where it registered first
    QByteArray secretDigest;
    uint64_t readUpTo = 0;  // the last message sequence number read
    Clock::time_point lastSeen;
    TIdleList::iterator idle;  // FIdle's end() while polling
    uint64_t waiter = 0;
    bool lost = false;  // interrupted while not polling
    QString session;    // the key of the operator session it carried
  };
  struct TMessage {
    uint64_t seq;
    QJsonValue arg;
  };
  struct TChannel {
    std::deque<TMessage> log;
    uint64_t lastSeq = 0;
    std::unordered_map<QString, TClient> clients;
    std::unordered_set<uint64_t> waiters;
    int callbacks = 0;
  };
  using TDone = std::vector<std::pair<TPollDone, TPollResult>>;

  TClient* FindLocked(const QString& channel, const QString& client);
  bool SecretMatches(const TClient& c, const QString& secret) const;
  int DropStaleLocked(Clock::time_point now, TDone& done);
  // How a client's registration ends: with it its session may end.
  enum class TEnd { Kept, Unregistered, Dropped };
  void EraseClientLocked(const QString& channel, const QString& client, TDone& done, TEnd end = TEnd::Kept);
  TPollResult TakeLocked(TChannel& ch, TClient& c);
  void CompleteLocked(uint64_t waiter, bool registered, TDone& done);
  void Touch(TClient& c, const QString& channel, const QString& client, Clock::time_point now);
  static void Run(TDone& done);
  void CountLocked(const QString& address, int delta);

  mutable std::mutex FMutex;
  std::map<QString, TChannel> FChannels;
  std::unordered_map<uint64_t, TWaiter> FWaiters;
  TIdleList FIdle;
  std::chrono::milliseconds FDropAfter;
  std::function<Clock::time_point()> FNow;
  std::unordered_map<QString, int> FCallbacksPerAddress;
  int FCallbacks = 0;
  int FMaxPerAddress = std::numeric_limits<int>::max();
  int FMaxCallbacks = std::numeric_limits<int>::max();
  uint64_t FNextWaiter = 1;
  bool FShutdown = false;
  std::function<void(const QString&, const QJsonValue&)> FRelay;
  QStringList FEndedSessions, FDroppedSessions;
};
