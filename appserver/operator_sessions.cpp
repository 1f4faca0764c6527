/*
 * Keeps operator logins and short-lived loans of single rights in two database tables, tied
 * together by the SHA-256 digest of the session's token. Open hands out the token and Find turns
 * it back into a TSession, which Lend and TakeLoan require with found set. Each write goes through
 * Write, so the statements of one such call share one transaction. FTouched, guarded by FMutex,
 * only throttles last-use updates in this process; the tables decide whether a session is live.
 */
#include "appserver/operator_sessions.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <algorithm>
#include <array>

#include "appserver/database.h"
#include "appserver/rules/operator_rights.h"

namespace {

// Writes of the bookkeeping tables: no cache reads them.
template <class F>
void Write(TDatabase& db, F&& statements) {
  // Declared before the transaction, so it is destroyed after it and still covers Commit. When
  // statements throws, Commit is not reached.
  TWritesOutsideGeneration outside;
  TWriteTransaction tx(db);
  statements();
  tx.Commit();
}

// A text that may be null, as '' (a null one binds as NULL): a loan of a
// right has no subject, an operator no rights.
QString NotNull(const QString& aSubject) { return aSubject.isNull() ? QStringLiteral("") : aSubject; }

}  // namespace

qint64 TOperatorSessions::Now() const { return QDateTime::currentMSecsSinceEpoch(); }

// Open, Find and Close must all derive the key here, since rows are found by comparing digests:
// the same token gives the same 64 hex digits.
QString TOperatorSessions::Key(const QString& token) {
  return QString::fromLatin1(QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex());
}

// With "060", right 2 reads index 1 and is held; rights 1 and 3 are not. Position 0 or one past
// the end is simply not held.
bool TOperatorSessions::HasRight(const QString& aRights, int aRight) {
  return aRight >= 1 && aRight <= aRights.size() && aRights[aRight - 1] == u'6';
}

QString TOperatorSessions::Open(const QString& user, const QString& rights, const QString& peer) {
  std::array<quint32, 8> words;
  // Eight 32-bit words from the system's generator make 32 bytes, so the token has 64 hex
  // characters, within the 128 that Find and Close accept.
  QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
  const QString token = QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(words.data()), qsizetype(sizeof(words))).toHex());
  const qint64 now = Now();
  Write(FDb, [&] {
    // Sessions idle past the limit go as new ones come.
    FDb.Exec(QStringLiteral("DELETE FROM T_OPERATORGRANT WHERE F_UNTIL < ?"), {double(now)});
    // Loans go before their sessions: the subquery finds them through the session rows, so in the
    // opposite order it would match nothing.
    FDb.Exec(QStringLiteral("DELETE FROM T_OPERATORGRANT WHERE F_TOKEN IN (SELECT F_TOKEN FROM T_OPERATORSESSION "
                            "WHERE F_LASTUSED < ?)"),
             {double(now - IdleLimit.count())});
    FDb.Exec(QStringLiteral("DELETE FROM T_OPERATORSESSION WHERE F_LASTUSED < ?"), {double(now - IdleLimit.count())});
    FDb.Exec(QStringLiteral("INSERT INTO T_OPERATORSESSION (F_TOKEN, F_USERNAME, F_POPEDOMVALUE, F_PEER, F_STARTED, "
                            "F_LASTUSED) VALUES (?, ?, ?, ?, ?, ?)"),
             {Key(token), user, NotNull(rights), NotNull(peer.left(100)), double(now), double(now)});
  });
  return token;
}

TOperatorSessions::TSession TOperatorSessions::Find(const QString& token) {
  TSession s;
  if (token.isEmpty() || token.size() > 128) return s;
  const QString key = Key(token);
  // Every guarded call looks its session up: the statement stays prepared.
  QString user, rights;
  qint64 lastUsed;
  {
    // The inner block ends the kept read, its values copied out, before Close or TouchKeys writes.
    const TDatabase::TKeptQuery q(FDb.ExecKept(
        QStringLiteral(
            "SELECT F_USERNAME, F_POPEDOMVALUE, F_LASTUSED FROM T_OPERATORSESSION WHERE F_TOKEN = ?"),
        {key}));
    if (!q->next()) return s;
    lastUsed = qint64(q->value(2).toDouble());
    user = q->value(0).toString();
    rights = q->value(1).toString();
  }
  const qint64 now = Now();
  // A session idle for exactly the limit still lives; one millisecond more ends it here, even if
  // no later Open has swept it out.
  if (now - lastUsed > IdleLimit.count()) {
    Close(token);
    return s;
  }
  s.found = true;
  s.key = key;
  s.user = user;
  s.rights = rights;
  // The last use is written at most every quarter of the limit (a minute
  // at most), not on every call.
  if (now - lastUsed >= TouchStep()) TouchKeys({key}, std::chrono::milliseconds(TouchStep()));
  return s;
}

// The default limit of 4 hours has a quarter of 3600000 ms, so the step is 60000; a limit of 2
// minutes gives 30000.
qint64 TOperatorSessions::TouchStep() const { return std::min<qint64>(60000, IdleLimit.count() / 4); }

void TOperatorSessions::TouchKeys(const QStringList& keys, std::chrono::milliseconds aStep) {
  const qint64 now = Now(), step = aStep.count();
  QStringList due;
  {
    std::lock_guard lock(FMutex);
    for (const QString& key : keys) {
      // A key not seen before starts at 0, so its first touch is always due. The time is noted
      // under the lock, so a second thread with the same key skips it, and the lock is released
      // before the database is written.
      qint64& written = FTouched[key];
      if (now - written < step) continue;
      written = now;
      due << key;
    }
    // Bounds the map's memory; a forgotten key merely gets its next update early.
    if (FTouched.size() > 100000) FTouched.clear();
  }
  if (due.isEmpty()) return;
  Write(FDb, [&] {
    for (const QString& key : due)
      FDb.Exec(QStringLiteral("UPDATE T_OPERATORSESSION SET F_LASTUSED = ? WHERE F_TOKEN = ? AND F_LASTUSED < ?"),
               {double(now), key, double(now)});
  });
}

void TOperatorSessions::EndUnused(const QStringList& keys, std::chrono::milliseconds aUnusedFor) {
  if (keys.isEmpty()) return;
  const double since = double(Now() - aUnusedFor.count());
  Write(FDb, [&] {
    for (const QString& key : keys) {
      // Both statements test the last use again in the database, so a session another server has
      // touched since then keeps its row and its loans.
      FDb.Exec(QStringLiteral("DELETE FROM T_OPERATORGRANT WHERE F_TOKEN IN (SELECT F_TOKEN FROM T_OPERATORSESSION "
                              "WHERE F_TOKEN = ? AND F_LASTUSED <= ?)"),
               {key, since});
      FDb.Exec(QStringLiteral("DELETE FROM T_OPERATORSESSION WHERE F_TOKEN = ? AND F_LASTUSED <= ?"), {key, since});
    }
  });
  std::lock_guard lock(FMutex);
  for (const QString& key : keys) FTouched.erase(key);
}

void TOperatorSessions::Close(const QString& token) {
  if (token.isEmpty() || token.size() > 128) return;
  End({Key(token)});
}

void TOperatorSessions::End(const QStringList& keys) {
  Write(FDb, [&] {
    for (const QString& key : keys) {
      FDb.Exec(QStringLiteral("DELETE FROM T_OPERATORGRANT WHERE F_TOKEN = ?"), {key});
      FDb.Exec(QStringLiteral("DELETE FROM T_OPERATORSESSION WHERE F_TOKEN = ?"), {key});
    }
  });
  std::lock_guard lock(FMutex);
  for (const QString& key : keys) FTouched.erase(key);
}

void TOperatorSessions::CloseAllOf(const QString& user) {
  Write(FDb, [&] {
    FDb.Exec(QStringLiteral("DELETE FROM T_OPERATORGRANT WHERE F_TOKEN IN (SELECT F_TOKEN FROM T_OPERATORSESSION "
                            "WHERE F_USERNAME = ?)"),
             {user});
    FDb.Exec(QStringLiteral("DELETE FROM T_OPERATORSESSION WHERE F_USERNAME = ?"), {user});
  });
}

void TOperatorSessions::Renew(const QStringList& names) {
  if (names.isEmpty()) return;
  QStringList users;
  {
    // The left join keeps sessions whose operator has no T_USER row any more, so a deleted
    // operator given by name is still found and closed below.
    QSqlQuery q = FDb.Exec(QStringLiteral("SELECT DISTINCT s.F_USERNAME, u.F_ROLENAME FROM T_OPERATORSESSION s "
                                          "LEFT JOIN T_USER u ON u.F_USERNAME = s.F_USERNAME"),
                           {});
    while (q.next()) {
      const QString user = q.value(0).toString(), role = q.value(1).toString().trimmed();
      // An operator without a role must not match an empty entry in names.
      if (names.contains(user) || (!role.isEmpty() && names.contains(role))) users << user;
    }
  }
  for (const QString& user : users) {
    const TOperatorRecord op = FindOperator(FDb, user);
    if (!op.found || op.state != UsefulNormal) {
      CloseAllOf(user);
      continue;
    }
    Write(FDb, [&] {
      FDb.Exec(QStringLiteral("UPDATE T_OPERATORSESSION SET F_POPEDOMVALUE = ? WHERE F_USERNAME = ?"),
               {NotNull(op.ownRights), user});
    });
  }
}

void TOperatorSessions::Rename(const QString& oldName, const QString& newName) {
  Write(FDb, [&] {
    // Only the name changes: the digest stays, so tokens in use and loans remain valid.
    FDb.Exec(QStringLiteral("UPDATE T_OPERATORSESSION SET F_USERNAME = ? WHERE F_USERNAME = ?"), {newName, oldName});
  });
}

void TOperatorSessions::Lend(const TSession& session, int aRight, const QString& aSubject) {
  if (!session.found) return;
  const qint64 until = Now() + std::chrono::duration_cast<std::chrono::milliseconds>(LoanLife).count();
  Write(FDb, [&] {
    FDb.Exec(QStringLiteral("INSERT INTO T_OPERATORGRANT (F_TOKEN, F_POPEDOM, F_SUBJECT, F_UNTIL) VALUES (?, ?, ?, ?)"),
             {session.key, aRight, NotNull(aSubject), double(until)});
  });
}

bool TOperatorSessions::TakeLoan(const TSession& session, int aRight, const QString& aSubject) {
  if (!session.found) return false;
  int taken = 0;
  Write(FDb, [&] {
    // The delete is both test and taking, so two calls cannot use the same loan. It removes every
    // matching unexpired row, so a right lent twice may go in one call. The subject passes through
    // NotNull as in Lend, because a NULL would equal nothing in SQL.
    taken = FDb.Exec(QStringLiteral("DELETE FROM T_OPERATORGRANT WHERE F_TOKEN = ? AND F_POPEDOM = ? AND F_SUBJECT = ? "
                                    "AND F_UNTIL >= ?"),
                     {session.key, aRight, NotNull(aSubject), double(Now())})
                .numRowsAffected();
  });
  return taken > 0;
}
