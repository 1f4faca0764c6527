// TAppServer: the application server. It opens the database, registers the
// rule classes and serves the server-method transport over HTTP/1.1
// (THttpServer): a few I/O threads for every connection, rule calls on a
// pool of worker threads, each with its own database connection.
//
// Settings file (wexo-appserver.ini):
//   [Server]   Address (0.0.0.0), Port (211), Threads (32: rule workers),
//              PasswordThreads (2: the password checks of logins),
//              IoThreads (2), MaxBodyBytes (33554432), MaxBodyBytesPerAddress
//              (67108864: bodies being read from one address at once),
//              MaxConnections (4096), MaxConnectionsPerAddress (256),
//              MaxCallbacks (8192), MaxCallbacksPerAddress (256): callback
//              registrations in all and per address, HeaderTimeoutSeconds
//              (10), ReadTimeoutSeconds (30), KeepAliveSeconds (60),
//              ChannelDropSeconds (90), LogFile (empty: standard error),
//              LogMaxBytes (10485760), LogFiles (5), LogLevel (info)
//   [DataSnap] UserName, Password (or the environment variable
//              WEXO_DS_PASSWORD, which wins); a password is required
//   [Database] Driver (sqlite | postgresql), File (wexo.db beside the
//              settings file), Host, Port, Name, UserName, Password (or
//              WEXO_DB_PASSWORD), BusyTimeoutMs (5000), Synchronous (FULL)
//   [Security] CipherKey ("quirm": the workstations' settings key, under
//              which the operators' rights are stored), ResetPassword
//              ("305172": what "重设密码" sets), VerificationKey ("lzWxo":
//              the workstations' member balance check key, with which the
//              server renews the check value of a balance it changes;
//              never logged), SessionIdleMinutes (240: an operator's
//              session unused for this long ends)
//   [Demo]     AdminPassword, CashierPassword (or WEXO_DEMO_ADMIN_PASSWORD,
//              WEXO_DEMO_CASHIER_PASSWORD): the demo operators' passwords
//              for --init-demo
#pragma once
#include <QString>
#include <memory>
#include <stdexcept>

#include "appserver/database.h"
#include "platform/verification_word.h"

namespace spdlog {
class logger;
}
class TRuleRegistry;
class TCallbackHub;
class TLoginThrottle;
class TChainLink;
class TOperatorSessions;

class EServerSettingsError : public std::runtime_error {
 public:
  explicit EServerSettingsError(const QString& m) : std::runtime_error(m.toStdString()) {}
};

struct TAppServerSettings {
  QString address = QStringLiteral("0.0.0.0");
  int port = 211;  // 0: any free port
  int threads = 32;
  int passwordThreads = 2;
  int ioThreads = 2;
  qint64 maxBodyBytes = 32 * 1024 * 1024;
  qint64 maxBodyBytesPerAddress = 64 * 1024 * 1024;
  int maxConnections = 4096;
  int maxConnectionsPerAddress = 256;
  int maxCallbacks = 8192;
  int maxCallbacksPerAddress = 256;
  int headerTimeoutMs = 10000;
  int readTimeoutMs = 30000;
  int keepAliveMs = 60000;
  int channelDropMs = 90000;
  QString dsUser;
  QString dsPassword;  // never logged
  int pollMaxWaitMs = 30000;
  int queryLimitMs = 120000;  // the longest a user query (自定义查询) may run
  QString logFile;
  qint64 logMaxBytes = 10 * 1024 * 1024;
  int logFiles = 5;  // the current file and the rotated ones
  QString logLevel = QStringLiteral("info");
  TDatabaseSettings database;
  QString cipherKey = QStringLiteral("quirm");
  QString resetPassword = QStringLiteral("305172");
  QString verificationKey = DefaultVerificationKey();  // never logged
  qint64 sessionIdleMs = 240LL * 60 * 1000;

  // Reads the settings file; raises EServerSettingsError on a missing
  // file, an unknown driver or a missing password.
  static TAppServerSettings Load(const QString& iniPath);
};

// The server's log: standard error without a log file, else the file,
// rotated at logMaxBytes and kept to logFiles files, each created readable
// by the server's user only.
std::shared_ptr<spdlog::logger> CreateServerLogger(const TAppServerSettings& settings);

class TAppServer {
 public:
  // Without a logger the server logs nothing.
  explicit TAppServer(const TAppServerSettings& settings, std::shared_ptr<spdlog::logger> logger = nullptr);
  ~TAppServer();
  TAppServer(const TAppServer&) = delete;
  TAppServer& operator=(const TAppServer&) = delete;

  // The rule classes; more (a test's) may be registered before Start.
  TRuleRegistry& Registry();
  TDatabase& Database();
  TCallbackHub& Hub();
  TLoginThrottle& LoginThrottle();
  TOperatorSessions& Sessions();
  // The link to the other servers of a PostgreSQL database while serving;
  // null on SQLite.
  TChainLink* Chain();
  // Open connections (for tests and benchmarks).
  int ConnectionCount() const;

  // Opens the database and starts serving on a thread of its own; raises
  // (EStorageError, EServerSettingsError) when either fails.
  void Start();
  // The port it listens on (the one chosen when the settings said 0).
  int Port() const;
  bool IsRunning() const;
  // Stops serving: waiting polls are answered, calls in progress end, and
  // every worker thread closes its database connection.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};
