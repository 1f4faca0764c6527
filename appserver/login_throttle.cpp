#include "appserver/login_throttle.h"

#include "appserver/rules/server_now.h"

TLoginThrottle::TAttempt::TAttempt(TAttempt&& other) noexcept
    : FThrottle(other.FThrottle), FKey(std::move(other.FKey)) {
  other.FThrottle = nullptr;
}

TLoginThrottle::TAttempt::~TAttempt() {
  if (FThrottle) FThrottle->End(FKey, 0);
}

void TLoginThrottle::TAttempt::Succeeded() {
  if (FThrottle) FThrottle->End(FKey, 1);
  FThrottle = nullptr;
}

void TLoginThrottle::TAttempt::Failed() {
  if (FThrottle) FThrottle->End(FKey, -1);
  FThrottle = nullptr;
}

QString TLoginThrottle::Key(const QString& name, const QString& address) {
  return name + QChar(u'\0') + address;
}

void TLoginThrottle::PruneLocked(TDateTime now) {
  for (auto it = FEntries.begin(); it != FEntries.end();) {
    const TEntry& e = it->second;
    if (e.inFlight == 0 && !(now < e.lockedUntil))
      it = FEntries.erase(it);
    else
      ++it;
  }
}

TLoginThrottle::TAttempt TLoginThrottle::Begin(const QString& name, const QString& address) {
  const QString key = Key(name, address);
  const TDateTime now = ServerNow();
  std::lock_guard lock(FMutex);
  if (FEntries.size() >= MaxEntries && !FEntries.count(key)) PruneLocked(now);
  TEntry& e = FEntries[key];
  if (now < e.lockedUntil || e.failures + e.inFlight >= MaxFailures) return TAttempt(nullptr, QString());
  ++e.inFlight;
  return TAttempt(this, key);
}

bool TLoginThrottle::IsLocked(const QString& name, const QString& address) {
  std::lock_guard lock(FMutex);
  auto it = FEntries.find(Key(name, address));
  return it != FEntries.end() && ServerNow() < it->second.lockedUntil;
}

void TLoginThrottle::End(const QString& key, int outcome) {
  std::lock_guard lock(FMutex);
  auto it = FEntries.find(key);
  if (it == FEntries.end()) return;
  TEntry& e = it->second;
  --e.inFlight;
  if (outcome > 0) {
    e.failures = 0;
  } else if (outcome < 0 && ++e.failures >= MaxFailures) {
    e.failures = 0;
    e.lockedUntil = ServerNow().IncMinute(LockMinutes);
  }
  if (e.inFlight == 0 && e.failures == 0 && !(ServerNow() < e.lockedUntil)) FEntries.erase(it);
}

int TLoginThrottle::FailureCount() {
  std::lock_guard lock(FMutex);
  int n = 0;
  for (const auto& [key, e] : FEntries) n += e.failures;
  return n;
}

void TLoginThrottle::Clear() {
  std::lock_guard lock(FMutex);
  FEntries.clear();
}
