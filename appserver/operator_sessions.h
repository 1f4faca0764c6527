// TOperatorSessions: who is logged in at a workstation, as the server knows
// it. A successful operator login opens a session and answers its token (32
// random bytes, hex) once; the workstation sends it with every later call
// (ServerMethodWire::SessionHeader). The sessions live in the database
// (T_OPERATORSESSION, keyed by the token's SHA-256, never the token), so
// every server of a chain knows them. A session ends with the operator's
// logout, with the workstation's callback registration (callback_hub.h) or
// after the idle limit without a call. The saves of operators and roles
// renew the rights of their sessions (Renew), so every server checks the
// rights in force from the next call on. What an approval lends a session (a right for one action,
// or an operator's fingerprint enrolment after that operator's password was
// checked) is kept beside it for a short time and taken by the one call it
// was lent for.
#pragma once
#include <QString>
#include <QStringList>
#include <chrono>
#include <mutex>
#include <unordered_map>

class TDatabase;

class TOperatorSessions {
 public:
  explicit TOperatorSessions(TDatabase& db) : FDb(db) {}

  // A session unused for this long ends ([Security] SessionIdleMinutes).
  std::chrono::milliseconds IdleLimit = std::chrono::hours(4);
  // How long an approval's loan waits for its call.
  static constexpr std::chrono::minutes LoanLife{10};

  struct TSession {
    bool found = false;
    QString key;  // the token's digest
    QString user;
    QString rights;  // the plain rights string of the login
  };

  // A new session of the operator; its token.
  QString Open(const QString& user, const QString& rights, const QString& peer);
  // The live session of the token (found false for none, an ended or an
  // idle one); its last use is moved on.
  TSession Find(const QString& token);
  // Ends the session of the token (nothing for an unknown one).
  void Close(const QString& token);
  // Ends every session of the operator.
  void CloseAllOf(const QString& user);
  // Ends the sessions of these keys (digests).
  void End(const QStringList& keys);
  // Ends those of these keys that no server has used for aUnusedFor: a
  // channel dropped as gone here may have moved to another server of the
  // chain, whose calls and polls keep the session's last use moving.
  void EndUnused(const QStringList& keys, std::chrono::milliseconds aUnusedFor);
  // These sessions are in use (the workstations polling this server):
  // their last use is moved on, at most every aStep each.
  void TouchKeys(const QStringList& keys, std::chrono::milliseconds aStep);
  // After a save of operators or roles, in its transaction: the sessions
  // of the operators named and of the operators of the roles named take
  // their rights as they are now; those of an operator deleted or stopped
  // end.
  void Renew(const QStringList& names);
  // An operator's sessions follow a new name.
  void Rename(const QString& oldName, const QString& newName);
  // Lends the session right aRight (aSubject empty) or, with aRight 0, the
  // fingerprint enrolment of operator aSubject, for one call.
  void Lend(const TSession& session, int aRight, const QString& aSubject);
  // Takes such a loan; false when there is none.
  bool TakeLoan(const TSession& session, int aRight, const QString& aSubject);

  // The right at 1-based position aRight of a plain rights string.
  static bool HasRight(const QString& aRights, int aRight);
  // The digest a token is stored under.
  static QString Key(const QString& token);

 private:
  qint64 Now() const;
  qint64 TouchStep() const;
  TDatabase& FDb;
  std::mutex FMutex;
  std::unordered_map<QString, qint64> FTouched;  // key: when this server last wrote its last use
};
