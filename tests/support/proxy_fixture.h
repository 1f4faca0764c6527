// TProxyFixture: the application server in-process with the given test rule
// classes, a temporary program folder whose settings point at it, and a
// connection pool filled from it as GlobalConnectionPool, so that proxies
// created in a test reach the server as they do in the program.
#pragma once
#include <QFile>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "appserver/database.h"
#include "foundation/app_path.h"
#include "foundation/wexo_app_info.h"
#include "platform/ini_file.h"
#include "serverlink/ds_connection.h"
#include "tests/support/app_server_fixture.h"

// Points a program folder at a server of this machine: dsDataBase.Connection
// names its port, System.ini its DataSnap login.
inline void PointProgramFolderAt(const QString& folder, int port, const QString& user, const QString& password) {
  QFile f(folder + QStringLiteral("/dsDataBase.Connection"));
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(QStringLiteral("DriverUnit=Data.DBXDataSnap\nPort=%1\nConnectTimeout=10000\nCommunicationTimeout=30000\n")
              .arg(port)
              .toUtf8());
  f.close();
  TIniFile ini(folder + QStringLiteral("/System.ini"));
  ini.WriteString(QStringLiteral("DataSnap"), QStringLiteral("UserName"), user);
  ini.WriteString(QStringLiteral("DataSnap"), QStringLiteral("Password"), password);
}

// The connection pool of the program folder set (WexoAppPath), filled and
// made GlobalConnectionPool; the owner clears that before freeing it.
inline std::unique_ptr<TDSConnectionPool> OpenWorkstationPool() {
  ::DataBaseFile = QStringLiteral("127.0.0.1");
  WexoPoolSize = 3;
  auto pool = std::make_unique<TDSConnectionPool>();
  pool->Init();
  GlobalConnectionPool = pool.get();
  return pool;
}

// A column of the current row as text, a decimal in its shortest form
// (PostgreSQL hands its numeric columns over with their scale's zeros), a
// null as an empty text (PostgreSQL's driver hands a null over as its
// type's value).
inline QString ColumnText(const QSqlQuery& q, int column) {
  if (q.isNull(column)) return QString();
  const QVariant v = q.value(column);
  if (!v.isNull() && v.typeId() == QMetaType::QString && q.record().field(column).metaType().id() == QMetaType::Double)
    return QString::number(v.toString().toDouble(), 'g', 15);
  return v.toString();
}

// The first column of every row of the statement, in its order, joined by
// the separator.
inline QString JoinedColumn(TDatabase& db, const QString& sql, QChar separator) {
  QSqlQuery q = db.Prepare(sql);
  TDatabase::Exec(q);
  QStringList values;
  while (q.next()) values << ColumnText(q, 0);
  return values.join(separator);
}

// Every row of the statement, in its order, its columns joined by the
// column separator, a null as an empty text; the rows joined by the row
// separator.
inline QString JoinedRows(TDatabase& db, const QString& sql, QChar columnSeparator, QChar rowSeparator) {
  QSqlQuery q = db.Prepare(sql);
  TDatabase::Exec(q);
  QStringList rows;
  while (q.next()) {
    QStringList values;
    for (int i = 0; i < q.record().count(); ++i) values << ColumnText(q, i);
    rows << values.join(columnSeparator);
  }
  return rows.join(rowSeparator);
}

// The moment the statement reads first, in the format (as FormatDateTime
// takes it), the same on both databases; "<none>" without a row.
inline QString ReadMomentOf(TDatabase& db, const QString& sql, const QString& format) {
  QSqlQuery q = db.Prepare(sql);
  TDatabase::Exec(q);
  if (!q.next()) return QStringLiteral("<none>");
  return db.FromDb(q.value(0), TColumnKind::DateTime).toDateTime().FormatDateTime(format);
}

class TProxyFixture {
 public:
  // threads: the server's; each open connection (pooled, callback channel)
  // holds one while it lives.
  // adjust: changes to the server's settings before it starts (a given
  // database file, for one). logger: the server's (none by default).
  // sameDatabaseAs: the server serves that fixture's database (a server of a
  // chain).
  explicit TProxyFixture(std::function<void(TRuleRegistry&)> rules, int threads = 4,
                         std::function<void(TAppServerSettings&)> adjust = {},
                         TSqlDialect::Kind kind = TSqlDialect::Kind::SQLite,
                         std::shared_ptr<spdlog::logger> logger = nullptr,
                         const TAppServerFixture* sameDatabaseAs = nullptr)
      : FServer(options(std::move(rules), threads, std::move(adjust), kind, std::move(logger), sameDatabaseAs)) {
    SetWexoAppPath(FDir.path());
    PointProgramFolderAt(FDir.path(), FServer.Port(), FServer.User(), FServer.Password());
    FPool = OpenWorkstationPool();
  }
  ~TProxyFixture() {
    GlobalConnectionPool = nullptr;
    FPool.reset();
    SetWexoAppPath(QString());
  }
  TProxyFixture(const TProxyFixture&) = delete;
  TProxyFixture& operator=(const TProxyFixture&) = delete;

  TAppServerFixture& Server() { return FServer; }
  TDSConnectionPool& Pool() { return *FPool; }
  // The temporary program folder.
  QString Folder() const { return FDir.path(); }

 private:
  static TAppServerFixture::Options options(std::function<void(TRuleRegistry&)> rules, int threads,
                                            std::function<void(TAppServerSettings&)> adjust, TSqlDialect::Kind kind,
                                            std::shared_ptr<spdlog::logger> logger,
                                            const TAppServerFixture* sameDatabaseAs) {
    TAppServerFixture::Options o;
    o.sameDatabaseAs = sameDatabaseAs;
    o.logger = std::move(logger);
    o.kind = kind;
    o.registerRules = std::move(rules);
    o.threads = threads;
    o.adjust = std::move(adjust);
    return o;
  }
  QTemporaryDir FDir;
  TAppServerFixture FServer;
  std::unique_ptr<TDSConnectionPool> FPool;
};
