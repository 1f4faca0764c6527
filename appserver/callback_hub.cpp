#include "appserver/callback_hub.h"

#include <QJsonObject>

TCallbackHub::TCallbackHub(std::chrono::milliseconds dropAfter, std::function<Clock::time_point()> now)
    : FDropAfter(dropAfter), FNow(std::move(now)) {}

void TCallbackHub::DropStale(Clock::time_point now) {
  for (auto it = FClients.begin(); it != FClients.end();) {
    if (it->second.polling == 0 && now - it->second.lastSeen > FDropAfter)
      it = FClients.erase(it);
    else
      ++it;
  }
}

bool TCallbackHub::Register(const QString& channel, const QString& client, const QString& callback) {
  std::lock_guard lock(FMutex);
  if (FShutdown) return false;
  const auto now = FNow();
  DropStale(now);
  TClient& c = FClients[{channel, client}];
  c.callbacks.insert(callback);
  c.lastSeen = now;
  return true;
}

void TCallbackHub::Unregister(const QString& channel, const QString& client, const QString& callback) {
  {
    std::lock_guard lock(FMutex);
    auto it = FClients.find({channel, client});
    if (it == FClients.end()) return;
    it->second.callbacks.erase(callback);
    if (it->second.callbacks.empty()) FClients.erase(it);
  }
  FWake.notify_all();
}

TCallbackHub::TPollResult TCallbackHub::Poll(const QString& channel, const QString& client,
                                             std::chrono::milliseconds wait) {
  TPollResult result;
  std::unique_lock lock(FMutex);
  const Key key{channel, client};
  auto it = FClients.find(key);
  if (FShutdown || it == FClients.end()) {
    result.registered = false;
    return result;
  }
  ++it->second.polling;
  const auto deadline = Clock::now() + wait;
  FWake.wait_until(lock, deadline, [&] {
    auto i = FClients.find(key);
    return FShutdown || i == FClients.end() || !i->second.queue.empty();
  });
  it = FClients.find(key);
  if (it == FClients.end()) {
    result.registered = false;
    return result;
  }
  if (it->second.polling > 0) --it->second.polling;
  it->second.lastSeen = FNow();
  for (const QJsonValue& m : it->second.queue) result.messages.append(m);
  it->second.queue.clear();
  return result;
}

int TCallbackHub::Broadcast(const QString& channel, const QJsonValue& arg) {
  int count = 0;
  {
    std::lock_guard lock(FMutex);
    DropStale(FNow());
    for (auto& [key, c] : FClients) {
      if (key.first != channel) continue;
      for (const QString& cb : c.callbacks) {
        if (int(c.queue.size()) >= MaxQueuedMessages) c.queue.pop_front();
        c.queue.push_back(QJsonObject{{QStringLiteral("id"), FNextId++}, {QStringLiteral("callback"), cb},
                                      {QStringLiteral("arg"), arg}});
        ++count;
      }
    }
  }
  FWake.notify_all();
  return count;
}

void TCallbackHub::Shutdown() {
  {
    std::lock_guard lock(FMutex);
    FShutdown = true;
  }
  FWake.notify_all();
}

int TCallbackHub::ClientCount(const QString& channel) const {
  std::lock_guard lock(FMutex);
  int n = 0;
  for (const auto& [key, c] : FClients)
    if (key.first == channel) ++n;
  return n;
}

int TCallbackHub::CallbackCount(const QString& channel) const {
  std::lock_guard lock(FMutex);
  int n = 0;
  for (const auto& [key, c] : FClients)
    if (key.first == channel) n += int(c.callbacks.size());
  return n;
}

void TCallbackHub::Reset() {
  std::lock_guard lock(FMutex);
  FClients.clear();
  FShutdown = false;
}
