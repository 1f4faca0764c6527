/*
 * Admits password checks and settles their outcome, in a mutex-guarded map or, once a database is
 * set, in T_LOGINTHROTTLE rows. Begin reserves a place by raising the in-flight count and returns
 * an attempt holding the key. The attempt gives the place back through End, with its outcome or,
 * when dropped, with 0. Failures plus checks in flight stay within MaxFailures at admission, so
 * the reservation has to come before the password is checked.
 */
#include "appserver/login_throttle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/server_now.h"

namespace {

// In-flight checks of a row not touched for the stale time count as none.
const QString LiveInFlight = QStringLiteral("(CASE WHEN T_LOGINTHROTTLE.F_TOUCHED < ? THEN 0 ELSE T_LOGINTHROTTLE.F_INFLIGHT END)");

// The database's key: text without the NUL of the process's key.
QString DbKey(const QString& name, const QString& address) {
  // JSON quoting keeps the pair unambiguous, and a NUL inside either text is escaped.
  return QString::fromUtf8(QJsonDocument(QJsonArray{name, address}).toJson(QJsonDocument::Compact));
}

// With now at 12:03 the limit is 12:01, so a row last touched at 12:00 has its in-flight count
// read as 0.
double StaleBefore(TDateTime now) { return now.IncMinute(-TLoginThrottle::StaleInFlightMinutes).value(); }

}  // namespace

TLoginThrottle::TAttempt::TAttempt(TAttempt&& other) noexcept
    : FThrottle(other.FThrottle), FKey(std::move(other.FKey)) {
  // The moved-from attempt must not end the same check again in its destructor.
  other.FThrottle = nullptr;
}

TLoginThrottle::TAttempt::~TAttempt() {
  if (FThrottle) FThrottle->End(FKey, 0);
}

void TLoginThrottle::TAttempt::Succeeded() {
  if (FThrottle) FThrottle->End(FKey, 1);
  // Clearing the pointer makes the destructor and a second call do nothing, so the place is
  // released once.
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
    // An entry with a check in flight has to stay, since End looks it up by key.
    if (e.inFlight == 0 && !(now < e.lockedUntil))
      it = FEntries.erase(it);
    else
      ++it;
  }
}

TLoginThrottle::TAttempt TLoginThrottle::Begin(const QString& name, const QString& address) {
  const QString key = Key(name, address);
  const TDateTime now = ServerNow();
  if (FDb) {
    const QString dbKey = DbKey(name, address);
    // Admitted and counted in flight in one statement, whichever server asks.
    TWritesOutsideGeneration outside;
    // The values follow the order of the question marks, and LiveInFlight brings one with each
    // use. With 3 failures and 1 live check, 3 + 1 < 5 admits; with 2 live checks the WHERE fails
    // and no row is returned.
    QSqlQuery q = FDb->Exec(
        QStringLiteral("INSERT INTO T_LOGINTHROTTLE (F_KEY, F_FAILURES, F_INFLIGHT, F_LOCKEDUNTIL, F_TOUCHED) "
                       "VALUES (?, 0, 1, 0, ?) ON CONFLICT (F_KEY) DO UPDATE SET F_INFLIGHT = %1 + 1, F_TOUCHED = ? "
                       "WHERE T_LOGINTHROTTLE.F_LOCKEDUNTIL <= ? AND T_LOGINTHROTTLE.F_FAILURES + %1 < ? "
                       "RETURNING F_INFLIGHT")
            .arg(LiveInFlight),
        {dbKey, now.value(), StaleBefore(now), now.value(), now.value(), StaleBefore(now), MaxFailures});
    if (!q.next()) return TAttempt(nullptr, QString());
    return TAttempt(this, dbKey);
  }
  std::lock_guard lock(FMutex);
  if (FEntries.size() >= MaxEntries && !FEntries.count(key)) PruneLocked(now);
  TEntry& e = FEntries[key];
  if (now < e.lockedUntil || e.failures + e.inFlight >= MaxFailures) return TAttempt(nullptr, QString());
  ++e.inFlight;
  return TAttempt(this, key);
}

bool TLoginThrottle::IsLocked(const QString& name, const QString& address) {
  if (FDb) {
    const QVariant until = FDb->Scalar(QStringLiteral("SELECT F_LOCKEDUNTIL FROM T_LOGINTHROTTLE WHERE F_KEY = ?"),
                                       {DbKey(name, address)});
    return !until.isNull() && ServerNow().value() < until.toDouble();
  }
  std::lock_guard lock(FMutex);
  auto it = FEntries.find(Key(name, address));
  return it != FEntries.end() && ServerNow() < it->second.lockedUntil;
}

void TLoginThrottle::End(const QString& key, int outcome) {
  if (FDb) {
    const TDateTime now = ServerNow();
    TWritesOutsideGeneration outside;
    // Begin may have restarted a stale count at 1, so late ends must not push it below zero.
    const QString inFlight = QStringLiteral("CASE WHEN F_INFLIGHT > 0 THEN F_INFLIGHT - 1 ELSE 0 END");
    try {
      if (outcome > 0) {
        FDb->Exec(QStringLiteral("UPDATE T_LOGINTHROTTLE SET F_INFLIGHT = %1, F_FAILURES = 0, F_TOUCHED = ? WHERE F_KEY = ?")
                      .arg(inFlight),
                  {now.value(), key});
      } else if (outcome < 0) {
        // Each right-hand side reads the row as it was before the update: at 4 stored failures,
        // both CASEs see 4 + 1 >= 5, setting the lock and resetting the count to 0.
        FDb->Exec(QStringLiteral("UPDATE T_LOGINTHROTTLE SET F_INFLIGHT = %1, "
                                 "F_LOCKEDUNTIL = CASE WHEN F_FAILURES + 1 >= ? THEN ? ELSE F_LOCKEDUNTIL END, "
                                 "F_FAILURES = CASE WHEN F_FAILURES + 1 >= ? THEN 0 ELSE F_FAILURES + 1 END, "
                                 "F_TOUCHED = ? WHERE F_KEY = ?")
                      .arg(inFlight),
                  {MaxFailures, now.IncMinute(LockMinutes).value(), MaxFailures, now.value(), key});
      } else {
        FDb->Exec(QStringLiteral("UPDATE T_LOGINTHROTTLE SET F_INFLIGHT = %1, F_TOUCHED = ? WHERE F_KEY = ?").arg(inFlight),
                  {now.value(), key});
      }
    } catch (const std::exception&) {
      // The count stays as it was; a stale check stops counting by itself.
    }
    return;
  }
  std::lock_guard lock(FMutex);
  auto it = FEntries.find(key);
  // Clear may have removed the entry while the check ran.
  if (it == FEntries.end()) return;
  TEntry& e = it->second;
  --e.inFlight;
  if (outcome > 0) {
    e.failures = 0;
  } else if (outcome < 0 && ++e.failures >= MaxFailures) {
    e.failures = 0;
    e.lockedUntil = ServerNow().IncMinute(LockMinutes);
  }
  // An entry with no check, failure or running lock equals a fresh one, so it need not be kept.
  if (e.inFlight == 0 && e.failures == 0 && !(ServerNow() < e.lockedUntil)) FEntries.erase(it);
}

int TLoginThrottle::FailureCount() {
  // SUM over an empty table is NULL, hence the COALESCE.
  if (FDb) return FDb->Scalar(QStringLiteral("SELECT COALESCE(SUM(F_FAILURES), 0) FROM T_LOGINTHROTTLE")).toInt();
  std::lock_guard lock(FMutex);
  int n = 0;
  for (const auto& [key, e] : FEntries) n += e.failures;
  return n;
}

void TLoginThrottle::Clear() {
  if (FDb) {
    TWritesOutsideGeneration outside;
    FDb->Exec(QStringLiteral("DELETE FROM T_LOGINTHROTTLE"));
  }
  std::lock_guard lock(FMutex);
  FEntries.clear();
}
