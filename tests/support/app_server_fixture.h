// TAppServerFixture: the application server in-process on a free loopback
// port, with a temporary SQLite database (or a fresh database of the test
// PostgreSQL cluster) and a random DataSnap password. It hands out
// connection parameters and connected connections, and can stop and start
// the server again on the same port and database.
#pragma once
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "appserver/app_server.h"
#include "platform/sql_connection.h"

class TRuleRegistry;
namespace spdlog {
class logger;
}

class TAppServerFixture {
 public:
  struct Options {
    TSqlDialect::Kind kind = TSqlDialect::Kind::SQLite;
    // Test rule classes, registered before each start.
    std::function<void(TRuleRegistry&)> registerRules;
    // SQL run once after the first start (test tables); dialect
    // placeholders allowed.
    QString setupSql;
    int threads = 16;
    qint64 maxBodyBytes = 32 * 1024 * 1024;
    // Changes to the server's settings (time-outs, bounds) before it starts.
    std::function<void(TAppServerSettings&)> adjust;
    std::shared_ptr<spdlog::logger> logger;
    // Serves the database of another fixture (a second server of a chain)
    // instead of a new one.
    const TAppServerFixture* sameDatabaseAs = nullptr;
    // The server knows the test session (TestSession): calls of this
    // process reach it as an operator with every right. false: no session
    // is opened, the guarded methods are refused.
    bool operatorSession = true;
  };

  // The operator session every fixture's server opens for the process
  // (operator TestOperator, every right); the process's connections carry
  // it from each fixture's start and each test's start (test_main.cpp).
  static QString TestSession();
  static const QString TestOperator;
  // Makes the process's connections carry the test session again.
  static void UseTestSession();
  // The test session's operator on every running fixture's server is
  // aName until the next test's start: for a test whose workstation works
  // as that operator (LoginUserName) and reads back what the server wrote
  // as the operator.
  static void NameTestOperator(const QString& aName);
  // Opens the test session on this server (again, after a test replaced
  // the database's rows).
  void OpenTestSession();
  // Opens it again on every running fixture's server, at each test's start
  // (test_main.cpp): a suite's server outlives the cases, and a case's
  // callback channel that ended took the session with it.
  static void RenewTestSessions();
  // A SQLite database file with every built-in schema file applied, made
  // once and shared: copy it, never open it. Empty when it could not be made.
  static QString MigratedSQLiteTemplate();

  TAppServerFixture();
  explicit TAppServerFixture(Options options);
  ~TAppServerFixture();

  TAppServer& Server() { return *FServer; }
  TDatabase& Database() { return FServer->Database(); }
  int Port() const { return FPort; }
  const QString& User() const { return FUser; }
  const QString& Password() const { return FPassword; }
  const TAppServerSettings& Settings() const { return FSettings; }

  // HostName, Port, DSAuthenticationUser, DSAuthenticationPassword and
  // the time-outs of this server.
  void FillParams(TConnectionParams& params) const;
  // A connection to this server, connected.
  std::unique_ptr<TSQLConnection> Connect() const;

  void Stop();
  // Starts a new server on the same port and database.
  void Start();

 private:
  Options FOptions;
  QTemporaryDir FDir;
  TAppServerSettings FSettings;
  std::unique_ptr<TAppServer> FServer;
  int FPort = 0;
  QString FUser;
  QString FPassword;
};
