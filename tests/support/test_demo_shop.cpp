#include "tests/support/test_demo_shop.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <mutex>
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

QString Quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

QStringList Tables(TDatabase& db, const QString& schema) {
  QStringList tables;
  QSqlQuery q = db.Exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                       "ORDER BY name")
                            .arg(schema),
                        {});
  while (q.next()) tables << q.value(0).toString();
  return tables;
}

// Every row of the copy's tables in place of the database's, in one
// transaction; false when the two do not have the same tables.
bool CopyInto(TDatabase& db, const QString& file) {
  db.Exec(QStringLiteral("ATTACH DATABASE ? AS wexo_demo"), {file});
  bool copied = false;
  try {
    const QStringList tables = Tables(db, QStringLiteral("wexo_demo"));
    if (tables == Tables(db, QStringLiteral("main"))) {
      TWriteTransaction tx(db);
      for (const QString& t : tables) {
        db.Exec(QStringLiteral("DELETE FROM main.%1").arg(Quoted(t)));
        db.Exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM wexo_demo.%1").arg(Quoted(t)));
      }
      if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM wexo_demo.sqlite_master WHERE name = 'sqlite_sequence'")).toInt()) {
        db.Exec(QStringLiteral("DELETE FROM main.sqlite_sequence"));
        db.Exec(QStringLiteral("INSERT INTO main.sqlite_sequence SELECT * FROM wexo_demo.sqlite_sequence"));
      }
      tx.Commit();
      copied = true;
    }
  } catch (const EStorageError&) {
    copied = false;
  }
  db.Exec(QStringLiteral("DETACH DATABASE wexo_demo"));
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
