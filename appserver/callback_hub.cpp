/*
 * Keeps the clients of each channel and their long polls under one mutex, FMutex, and answers the
 * polls outside it. Methods that can end polls collect them in a local TDone while they hold the
 * lock and pass it to Run after releasing it; the methods ending in Locked, like Touch and
 * SecretMatches, rely on the caller holding it. While the hub is running, a client is either
 * waiting, with its number in FWaiters and in its channel, or listed in FIdle, from which stale
 * clients are dropped. StartPoll answers at once from the channel's log or leaves a waiter, which
 * Deliver, EndPoll or the end of the client completes through CompleteLocked.
 */
#include "appserver/callback_hub.h"

#include <malloc.h>
#include <openssl/crypto.h>

#include <QCryptographicHash>
#include <QJsonObject>
#include <QRandomGenerator>
#include <algorithm>
#include <condition_variable>
#include <utility>

namespace {

QByteArray Digest(const QString& text) {
  return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

// Eight 32-bit words from the system's generator make 32 bytes, so the secret is 64 hex digits.
QString NewSecret() {
  quint32 words[8];
  QRandomGenerator::system()->fillRange(words);
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

// Dropping this many clients at once gives the freed memory back to the
// system.
constexpr int TrimAfterDropping = 256;

}  // namespace

TCallbackHub::TCallbackHub(std::chrono::milliseconds dropAfter, std::function<Clock::time_point()> now)
    : FDropAfter(dropAfter), FNow(std::move(now)) {}

// Polls still waiting are answered as unregistered, so their done functions run before the hub
// goes.
TCallbackHub::~TCallbackHub() { Shutdown(); }

// The first 8 hex digits, that is 4 bytes, of the id's digest.
QString TCallbackHub::LogTag(const QString& client) {
  return QString::fromLatin1(Digest(client).toHex().left(8));
}

// Values below 1 count as 1. Callbacks already held stay when a bound is lowered; only further
// ones are refused.
void TCallbackHub::SetLimits(int perAddress, int total) {
  std::lock_guard lock(FMutex);
  FMaxPerAddress = std::max(1, perAddress);
  FMaxCallbacks = std::max(1, total);
}

// An address whose count falls to zero is removed, so the map grows only with the addresses that
// hold callbacks now.
void TCallbackHub::CountLocked(const QString& address, int delta) {
  FCallbacks += delta;
  auto it = FCallbacksPerAddress.try_emplace(address, 0).first;
  it->second += delta;
  if (it->second <= 0) FCallbacksPerAddress.erase(it);
}

// Must be called without FMutex: a done function may call the hub again, and the mutex is not
// recursive.
void TCallbackHub::Run(TDone& done) {
  for (auto& [fn, result] : done) fn(std::move(result));
  done.clear();
}

// The pointer stays good while other clients come and go, but not past the erasure of this client
// or its channel.
TCallbackHub::TClient* TCallbackHub::FindLocked(const QString& channel, const QString& client) {
  auto ch = FChannels.find(channel);
  if (ch == FChannels.end()) return nullptr;
  auto it = ch->second.clients.find(client);
  return it == ch->second.clients.end() ? nullptr : &it->second;
}

// Both sides are SHA-256 digests of equal length, and the comparison takes the same time wherever
// they differ.
bool TCallbackHub::SecretMatches(const TClient& c, const QString& secret) const {
  const QByteArray d = Digest(secret);
  return CRYPTO_memcmp(d.constData(), c.secretDigest.constData(), size_t(d.size())) == 0;
}

// Moves the client to the end of FIdle with a new lastSeen. Appending keeps the list ordered by
// lastSeen, which DropStaleLocked needs to stop early.
void TCallbackHub::Touch(TClient& c, const QString& channel, const QString& client, Clock::time_point now) {
  if (c.idle != FIdle.end()) FIdle.erase(c.idle);
  c.lastSeen = now;
  c.idle = FIdle.insert(FIdle.end(), {channel, client});
}

// Undoes all that refers to the client: its waiter, its idle entry and its share of the three
// callback counts. The last client takes the channel and its log along, so a channel made again
// under that name numbers its messages from 1. The names are read after the idle entry is erased,
// so they must not refer to that entry.
void TCallbackHub::EraseClientLocked(const QString& channel, const QString& client, TDone& done, TEnd end) {
  auto ch = FChannels.find(channel);
  if (ch == FChannels.end()) return;
  auto it = ch->second.clients.find(client);
  if (it == ch->second.clients.end()) return;
  TClient& c = it->second;
  // Copied now because c is gone once the client is erased. It stays empty for TEnd::Kept, which
  // ends the method before a session is queued.
  const QString session = end != TEnd::Kept ? c.session : QString();
  // Done while the client is still in the map, so that CompleteLocked can find it and clear its
  // waiter.
  if (c.waiter) CompleteLocked(c.waiter, false, done);
  if (c.idle != FIdle.end()) FIdle.erase(c.idle);
  ch->second.callbacks -= int(c.callbacks.size());
  if (!c.callbacks.empty()) CountLocked(c.address, -int(c.callbacks.size()));
  ch->second.clients.erase(it);
  if (ch->second.clients.empty()) FChannels.erase(ch);
  if (session.isEmpty()) return;
  // A workstation's new client may carry the session already.
  for (const auto& [name, other] : FChannels)
    for (const auto& [id, o] : other.clients)
      if (o.session == session) return;
  (end == TEnd::Dropped ? FDroppedSessions : FEndedSessions) << session;
}

QStringList TCallbackHub::TakeEndedSessions() {
  std::lock_guard lock(FMutex);
  return std::exchange(FEndedSessions, QStringList());
}

// A client without an idle entry is polling now. With a drop time of 90 s, an idle one counts if
// it was last seen less than 30 s ago.
QStringList TCallbackHub::BoundSessions() const {
  std::lock_guard lock(FMutex);
  const auto now = FNow();
  QStringList keys;
  for (const auto& [name, ch] : FChannels)
    for (const auto& [id, c] : ch.clients)
      if (!c.session.isEmpty() && (c.idle == FIdle.end() || now - c.lastSeen < FDropAfter / 3)) keys << c.session;
  keys.removeDuplicates();
  return keys;
}

QStringList TCallbackHub::TakeDroppedSessions() {
  std::lock_guard lock(FMutex);
  return std::exchange(FDroppedSessions, QStringList());
}

// The front of FIdle is the client idle longest, so the first one still within the time ends the
// search. With 90 s, clients idle for 95, 91 and 90 s lose the first two; exactly 90 s is kept.
// Waiting clients are not in the list and cannot go stale.
int TCallbackHub::DropStaleLocked(Clock::time_point now, TDone& done) {
  int dropped = 0;
  while (!FIdle.empty()) {
    // A copy, not a reference: EraseClientLocked removes this list entry while it still uses the
    // names.
    const auto [channel, client] = FIdle.front();
    TClient* c = FindLocked(channel, client);
    if (c && now - c->lastSeen <= FDropAfter) break;
    if (c)
      EraseClientLocked(channel, client, done, TEnd::Dropped);
    else
      FIdle.pop_front();
    ++dropped;
  }
  return dropped;
}

int TCallbackHub::DropStale() {
  TDone done;
  int dropped = 0;
  {
    std::lock_guard lock(FMutex);
    dropped = DropStaleLocked(FNow(), done);
  }
  Run(done);
  if (dropped >= TrimAfterDropping) malloc_trim(0);
  return dropped;
}

TCallbackHub::TRegistration TCallbackHub::Register(const QString& channel, const QString& client,
                                                   const QString& callback, const QString& secret,
                                                   const QString& address, const std::optional<QString>& session) {
  TRegistration r;
  TDone done;
  // Refusals too complete the polls that dropping stale clients ended.
  [&] {
    std::lock_guard lock(FMutex);
    if (FShutdown) return;
    const auto now = FNow();
    // Before the channel is looked up, since dropping its last client would erase the channel and
    // leave ch dangling.
    DropStaleLocked(now, done);
    TChannel& ch = FChannels[channel];
    auto it = ch.clients.find(client);
    if (it == ch.clients.end()) {
      it = ch.clients.emplace(client, TClient()).first;
      // Marks the client as having no idle entry yet; Touch compares the iterator with end()
      // before erasing.
      it->second.idle = FIdle.end();
      it->second.readUpTo = ch.lastSeq;  // nothing sent before it registered
      it->second.address = address;
      // The plain secret leaves only in the answer; the hub keeps its digest.
      r.secret = NewSecret();
      it->second.secretDigest = Digest(r.secret);
    } else if (!SecretMatches(it->second, secret)) {
      return;
    } else {
      r.secret = secret;
    }
    TClient& c = it->second;
    // A callback registered again is not counted twice and cannot be refused; the call then only
    // renews the client's time and session.
    if (std::find(c.callbacks.begin(), c.callbacks.end(), callback) == c.callbacks.end()) {
      auto from = FCallbacksPerAddress.find(c.address);
      // The count used is that of the address the client first registered from, not of this
      // request's. With a bound of 2 per address, a third callback is refused. When both bounds
      // are reached, the text names the total.
      if (FCallbacks >= FMaxCallbacks || (from != FCallbacksPerAddress.end() && from->second >= FMaxPerAddress)) {
        r.refusal = FCallbacks >= FMaxCallbacks
                        ? QStringLiteral("The server holds its limit of %1 callback registrations").arg(FMaxCallbacks)
                        : QStringLiteral("The server holds its limit of %1 callback registrations from one address")
                              .arg(FMaxPerAddress);
        r.secret.clear();
        // A client just created for this callback must not stay behind empty; one with other
        // callbacks keeps them.
        if (c.callbacks.empty()) EraseClientLocked(channel, client, done);
        return;
      }
      c.callbacks.push_back(callback);
      ++ch.callbacks;
      CountLocked(c.address, 1);
    }
    // A waiting client must stay out of FIdle, or it could be dropped in the middle of its poll.
    if (!c.waiter) Touch(c, channel, client, now);
    if (session) c.session = *session;
    r.registered = true;
  }();
  Run(done);
  return r;
}

// A callback that is not registered still answers true, as long as the client and its secret
// match.
bool TCallbackHub::Unregister(const QString& channel, const QString& client, const QString& callback,
                              const QString& secret, bool relinking) {
  TDone done;
  {
    std::lock_guard lock(FMutex);
    TClient* c = FindLocked(channel, client);
    if (!c || !SecretMatches(*c, secret)) return false;
    auto it = std::find(c->callbacks.begin(), c->callbacks.end(), callback);
    if (it != c->callbacks.end()) {
      c->callbacks.erase(it);
      --FChannels[channel].callbacks;
      CountLocked(c->address, -1);
    }
    if (c->callbacks.empty())
      EraseClientLocked(channel, client, done, relinking ? TEnd::Kept : TEnd::Unregistered);
  }
  Run(done);
  return true;
}

// Gives one entry per unread message and callback, then marks the whole log as read. With readUpTo
// 5, a log of 4 to 7 and two callbacks, messages 6 and 7 make four entries.
TCallbackHub::TPollResult TCallbackHub::TakeLocked(TChannel& ch, TClient& c) {
  TPollResult r;
  // The log is in order: start at the first message after readUpTo.
  auto first = std::upper_bound(ch.log.begin(), ch.log.end(), c.readUpTo,
                                [](uint64_t seq, const TMessage& m) { return seq < m.seq; });
  for (auto it = first; it != ch.log.end(); ++it)
    for (const QString& cb : c.callbacks)
      r.messages.append(QJsonObject{{QStringLiteral("id"), qint64(it->seq)}, {QStringLiteral("callback"), cb},
                                    {QStringLiteral("arg"), it->arg}});
  c.readUpTo = ch.lastSeq;
  return r;
}

// Takes the waiter out of FWaiters and queues its done function for Run. A number no longer there
// does nothing, which is what makes each poll complete once even when EndPoll and a broadcast
// race. With registered true the client gets its unread messages and returns to FIdle; with false
// the caller decides what becomes of the client.
void TCallbackHub::CompleteLocked(uint64_t waiter, bool registered, TDone& done) {
  auto w = FWaiters.find(waiter);
  if (w == FWaiters.end()) return;
  TPollResult r;
  auto ch = FChannels.find(w->second.channel);
  if (ch != FChannels.end()) {
    ch->second.waiters.erase(waiter);
    auto c = ch->second.clients.find(w->second.client);
    if (c != ch->second.clients.end() && c->second.waiter == waiter) {
      c->second.waiter = 0;
      if (registered) {
        r = TakeLocked(ch->second, c->second);
        Touch(c->second, w->second.channel, w->second.client, FNow());
      }
    }
  }
  r.registered = registered;
  done.emplace_back(std::move(w->second.done), std::move(r));
  FWaiters.erase(w);
}

uint64_t TCallbackHub::StartPoll(const QString& channel, const QString& client, const QString& secret,
                                 TPollDone done, const std::optional<QString>& session) {
  TDone ready;
  uint64_t id = 0;
  {
    std::lock_guard lock(FMutex);
    const auto now = FNow();
    DropStaleLocked(now, ready);
    TClient* c = FShutdown ? nullptr : FindLocked(channel, client);
    if (!c || !SecretMatches(*c, secret)) {
      TPollResult r;
      r.registered = false;
      ready.emplace_back(std::move(done), std::move(r));
    } else if (c->lost) {
      // c is dangling after this; the answer is built without it.
      EraseClientLocked(channel, client, ready);
      TPollResult r;
      r.registered = false;
      r.lost = true;
      ready.emplace_back(std::move(done), std::move(r));
    } else {
      if (session) c->session = *session;
      TChannel& ch = FChannels[channel];
      if (c->waiter) CompleteLocked(c->waiter, true, ready);  // one poll per client waits
      if (!ch.log.empty() && ch.log.back().seq > c->readUpTo) {
        TPollResult r = TakeLocked(ch, *c);
        Touch(*c, channel, client, now);
        ready.emplace_back(std::move(done), std::move(r));
      } else {
        // Numbers start at 1, so 0 can mean that no poll waits.
        id = FNextWaiter++;
        FWaiters.emplace(id, TWaiter{channel, client, std::move(done)});
        ch.waiters.insert(id);
        c->waiter = id;
        // Out of FIdle while it waits; CompleteLocked puts it back with a fresh time.
        if (c->idle != FIdle.end()) {
          FIdle.erase(c->idle);
          c->idle = FIdle.end();
        }
      }
    }
  }
  Run(ready);
  return id;
}

void TCallbackHub::EndPoll(uint64_t waiter) {
  TDone done;
  {
    std::lock_guard lock(FMutex);
    CompleteLocked(waiter, true, done);
  }
  Run(done);
}

TCallbackHub::TPollResult TCallbackHub::Poll(const QString& channel, const QString& client, const QString& secret,
                                             std::chrono::milliseconds wait, const std::optional<QString>& session) {
  struct TState {
    std::mutex m;
    std::condition_variable cv;
    bool ready = false;
    TPollResult result;
  };
  // Shared with the done function, which may still be notifying on another thread when this method
  // has returned.
  auto state = std::make_shared<TState>();
  const uint64_t id = StartPoll(channel, client, secret, [state](TPollResult r) {
    {
      std::lock_guard lock(state->m);
      state->result = std::move(r);
      state->ready = true;
    }
    state->cv.notify_all();
  }, session);
  std::unique_lock lock(state->m);
  // An id of 0 means that done has already run on this thread and the result is there.
  if (id && !state->cv.wait_for(lock, wait, [&] { return state->ready; })) {
    // EndPoll may run done on this thread, and done locks the same mutex.
    lock.unlock();
    EndPoll(id);
    lock.lock();
    // Another thread may have taken the waiter just before EndPoll; its done function is then
    // still to come.
    state->cv.wait(lock, [&] { return state->ready; });
  }
  return std::move(state->result);
}

// The relay is copied under the lock and called outside it, so a slow one does not hold up the
// hub.
int TCallbackHub::Broadcast(const QString& channel, const QJsonValue& arg) {
  const int count = Deliver(channel, arg);
  std::function<void(const QString&, const QJsonValue&)> relay;
  {
    std::lock_guard lock(FMutex);
    relay = FRelay;
  }
  if (relay) relay(channel, arg);
  return count;
}

void TCallbackHub::SetRelay(std::function<void(const QString&, const QJsonValue&)> relay) {
  std::lock_guard lock(FMutex);
  FRelay = std::move(relay);
}

// A channel without clients does not exist, so a message to it is not kept and the count is 0. The
// count is of registered callbacks, whether or not their clients are polling.
int TCallbackHub::Deliver(const QString& channel, const QJsonValue& arg) {
  TDone done;
  int count = 0;
  {
    std::lock_guard lock(FMutex);
    DropStaleLocked(FNow(), done);
    auto ch = FChannels.find(channel);
    if (ch != FChannels.end()) {
      TChannel& c = ch->second;
      c.log.push_back(TMessage{++c.lastSeq, arg});
      if (int(c.log.size()) > MaxQueuedMessages) c.log.pop_front();
      count = c.callbacks;
      // A copy, because CompleteLocked erases from c.waiters.
      const std::vector<uint64_t> waiting(c.waiters.begin(), c.waiters.end());
      for (uint64_t w : waiting) CompleteLocked(w, true, done);
    }
  }
  Run(done);
  return count;
}

// The flag is set under the same lock that collects the waiters, so no new poll can slip in
// between. Clients stay registered, and a second call finds nothing left to complete.
void TCallbackHub::Shutdown() {
  TDone done;
  {
    std::lock_guard lock(FMutex);
    FShutdown = true;
    std::vector<uint64_t> all;
    for (const auto& [id, w] : FWaiters) all.push_back(id);
    for (uint64_t id : all) CompleteLocked(id, false, done);
  }
  Run(done);
}

// Waiters are completed before the maps they refer to are cleared. The bounds, the relay and the
// queued session keys stay, and waiter numbers go on, so a late EndPoll cannot hit a new poll.
void TCallbackHub::Reset() {
  TDone done;
  {
    std::lock_guard lock(FMutex);
    std::vector<uint64_t> all;
    for (const auto& [id, w] : FWaiters) all.push_back(id);
    for (uint64_t id : all) CompleteLocked(id, false, done);
    FChannels.clear();
    FIdle.clear();
    FCallbacksPerAddress.clear();
    FCallbacks = 0;
    FShutdown = false;
  }
  Run(done);
}

// Idle clients are only marked and learn of it at their next StartPoll. Waiting ones are collected
// first, as erasing them inside the loop would change the maps being walked. Their sessions are
// not queued as ended.
void TCallbackHub::Interrupt() {
  TDone done;
  {
    std::lock_guard lock(FMutex);
    std::vector<std::pair<QString, QString>> waiting;
    for (auto& [name, ch] : FChannels)
      for (auto& [id, c] : ch.clients) {
        if (c.waiter)
          waiting.emplace_back(name, id);
        else
          c.lost = true;
      }
    for (const auto& [name, id] : waiting) {
      const size_t before = done.size();
      EraseClientLocked(name, id, done);
      // Only the results this erasure added are marked as lost.
      for (size_t i = before; i < done.size(); ++i) done[i].second.lost = true;
    }
  }
  Run(done);
}

// Uses find, so asking about an unknown channel answers 0 without creating it.
int TCallbackHub::ClientCount(const QString& channel) const {
  std::lock_guard lock(FMutex);
  auto ch = FChannels.find(channel);
  return ch == FChannels.end() ? 0 : int(ch->second.clients.size());
}

int TCallbackHub::CallbackCount(const QString& channel) const {
  std::lock_guard lock(FMutex);
  auto ch = FChannels.find(channel);
  return ch == FChannels.end() ? 0 : ch->second.callbacks;
}

int TCallbackHub::WaitingPolls() const {
  std::lock_guard lock(FMutex);
  return int(FWaiters.size());
}
