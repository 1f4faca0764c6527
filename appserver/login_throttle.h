// TLoginThrottle: failed operator logins counted per user name and source
// address together, so that guessing from one workstation locks the name
// there only. Taking a password check and counting it are one step under
// one lock: a check in flight holds its place in the count, so that
// concurrent tries of one name from one address get at most MaxFailures
// checks. MaxFailures failures in a row refuse the name at that address for
// LockMinutes of the server's clock; a success clears the count.
#pragma once
#include <QString>
#include <mutex>
#include <unordered_map>

#include "platform/date_time.h"

class TDatabase;

class TLoginThrottle {
 public:
  static constexpr int MaxFailures = 5;
  static constexpr int LockMinutes = 5;
  static constexpr size_t MaxEntries = 65536;

  // One admitted check. Exactly one of Succeeded and Failed should be
  // called; an attempt dropped without either (an error) counts nothing.
  class TAttempt {
   public:
    TAttempt(TAttempt&& other) noexcept;
    TAttempt& operator=(TAttempt&&) = delete;
    ~TAttempt();
    bool Admitted() const { return FThrottle != nullptr; }
    void Succeeded();
    void Failed();

   private:
    friend class TLoginThrottle;
    TAttempt(TLoginThrottle* throttle, QString key) : FThrottle(throttle), FKey(std::move(key)) {}
    TLoginThrottle* FThrottle;
    QString FKey;
  };

  // Admitted() is false while the name is refused at the address, or while
  // the checks in flight could already reach the limit.
  TAttempt Begin(const QString& name, const QString& address);
  bool IsLocked(const QString& name, const QString& address);
  // The failures counted now, over every name and address.
  int FailureCount();
  // Forgets every count and lock.
  void Clear();
  // Keeps the counts in the database's T_LOGINTHROTTLE instead, shared by
  // every server of the database (a chain); each step is one statement.
  // A check in flight that a server never ended stops counting after
  // StaleInFlightMinutes.
  void UseDatabase(TDatabase* db) { FDb = db; }
  static constexpr int StaleInFlightMinutes = 2;

 private:
  struct TEntry {
    int failures = 0;
    int inFlight = 0;
    TDateTime lockedUntil{0};
  };
  static QString Key(const QString& name, const QString& address);
  void End(const QString& key, int outcome);  // 1 success, -1 failure, 0 neither
  void PruneLocked(TDateTime now);

  std::mutex FMutex;
  std::unordered_map<QString, TEntry> FEntries;
  TDatabase* FDb = nullptr;
};
