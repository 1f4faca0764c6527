#include "tests/support/test_demo_shop.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <utility>

#include "appserver/database.h"
#include "tests/support/app_server_fixture.h"

namespace {

constexpr qint64 kFreshMs = 30000;

struct TDemoCopy {
  QString file;
  TDemoShopResult result;
  QElapsedTimer made;
};

QStringList Tables(TDatabase& db, const QString& schema) {
  QStringList tables;
  QSqlQuery q = db.Exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                       "ORDER BY name")
                            .arg(schema),
                        {});
  while (q.next()) tables << q.value(0).toString();
  return tables;
}

// The copy's pages in place of the database's, through SQLite's backup in
// one write transaction of the calling thread's connection (the server's
// other connections see the new content at their next read); false when
// the two do not have the same tables. Copying the rows table by table
// took several seconds under the sanitizers, the pages a few milliseconds.
bool CopyInto(TDatabase& db, const QString& file) {
  db.Exec(QStringLiteral("ATTACH DATABASE ? AS wexo_demo"), {file});
  bool same = false;
  try {
    same = Tables(db, QStringLiteral("wexo_demo")) == Tables(db, QStringLiteral("main"));
  } catch (const EStorageError&) {
    same = false;
  }
  db.Exec(QStringLiteral("DETACH DATABASE wexo_demo"));
  if (!same) return false;
  const QVariant handle = db.Connection().driver()->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return false;
  sqlite3* target = *static_cast<sqlite3* const*>(handle.constData());
  sqlite3* source = nullptr;
  bool copied = false;
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    if (sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main")) {
      copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
      copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
    }
  }
  sqlite3_close(source);
  return copied;
}

}  // namespace

TDemoShopResult InitTestDemoShop(TAppServerFixture& server, const TDemoPasswords& passwords) {
  static std::mutex mutex;
  static QTemporaryDir dir;
  static std::map<std::pair<QString, QString>, TDemoCopy> copies;
  TDatabase& db = server.Database();
  if (db.Settings().kind != TSqlDialect::Kind::SQLite || !dir.isValid()) return InitDemoShop(db, passwords);
  const std::lock_guard<std::mutex> lock(mutex);
  const auto key = std::make_pair(passwords.admin, passwords.cashier);
  const auto found = copies.find(key);
  if (found != copies.end() && found->second.made.elapsed() < kFreshMs &&
      db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_SHOP")).toInt() == 0 && CopyInto(db, found->second.file)) {
    // The copy's rows replaced the test session's.
    server.OpenTestSession();
    return found->second.result;
  }
  const TDemoShopResult made = InitDemoShop(db, passwords);
  if (made.created) {
    TDemoCopy copy;
    copy.file = dir.filePath(QStringLiteral("demo-%1.db").arg(copies.size()));
    QFile::remove(copy.file);
    db.Exec(QStringLiteral("VACUUM INTO ?"), {copy.file});
    copy.result = made;
    copy.made.start();
    copies[key] = copy;
  }
  return made;
}
