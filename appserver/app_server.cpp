/*
 * Settings are read and checked first; one object then owns the parts of the server and brings
 * them up and down in a fixed order. Start opens the database, builds the endpoint, links to the
 * other servers on PostgreSQL and begins listening last, and Stop takes this apart again. The
 * parts reach each other through references and raw pointers held in callbacks, so the order of
 * creation and destruction matters. Whether d->http is set tells if the server is up.
 */
#include "appserver/app_server.h"

#include <fcntl.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "appserver/callback_hub.h"
#include "appserver/chain_link.h"
#include "appserver/http_server.h"
#include "appserver/login_throttle.h"
#include "appserver/operator_sessions.h"
#include "appserver/rule_registry.h"
#include "appserver/rules/operator_rights.h"
#include "appserver/rules/user_query_limit.h"
#include "appserver/server_endpoint.h"
#include "platform/ini_file.h"

namespace {

// A variable that is set but empty counts as not set, so it cannot blank out a value from the
// settings file.
QString EnvOr(const char* name, const QString& value) {
  const QByteArray v = qgetenv(name);
  return v.isEmpty() ? value : QString::fromUtf8(v);
}

}  // namespace

// Starts from the defaults of the struct and passes each one as the fallback of its key, so a key
// left out keeps its default. Relative paths are resolved against the directory of the settings
// file, not the working directory, so the server finds the same files wherever it is started.
TAppServerSettings TAppServerSettings::Load(const QString& iniPath) {
  if (!QFileInfo::exists(iniPath)) throw EServerSettingsError(QStringLiteral("配置文件不存在:") + QFileInfo(iniPath).absoluteFilePath());
  const TIniFile ini(iniPath);
  TAppServerSettings s;
  s.address = ini.ReadString(QStringLiteral("Server"), QStringLiteral("Address"), s.address);
  s.port = ini.ReadInteger(QStringLiteral("Server"), QStringLiteral("Port"), s.port);
  // Out-of-range numbers are pulled to the nearest limit instead of being refused: Threads=1
  // becomes 2 and Threads=5000 becomes 1024.
  auto number = [&](const char* key, int value, int low, int high) {
    return std::clamp(ini.ReadInteger(QStringLiteral("Server"), QLatin1String(key), value), low, high);
  };
  s.threads = number("Threads", s.threads, 2, 1024);
  s.passwordThreads = number("PasswordThreads", s.passwordThreads, 1, 64);
  s.ioThreads = number("IoThreads", s.ioThreads, 1, 64);
  const int maxBody = ini.ReadInteger(QStringLiteral("Server"), QStringLiteral("MaxBodyBytes"), int(s.maxBodyBytes));
  // Unlike the clamped numbers, a zero or negative size is ignored and the default stays.
  if (maxBody > 0) s.maxBodyBytes = maxBody;
  const int bodyBudget = ini.ReadInteger(QStringLiteral("Server"), QStringLiteral("MaxBodyBytesPerAddress"),
                                         int(s.maxBodyBytesPerAddress));
  if (bodyBudget > 0) s.maxBodyBytesPerAddress = bodyBudget;
  s.maxCallbacks = number("MaxCallbacks", s.maxCallbacks, 16, 10000000);
  s.maxCallbacksPerAddress = number("MaxCallbacksPerAddress", s.maxCallbacksPerAddress, 4, 10000000);
  s.maxConnections = number("MaxConnections", s.maxConnections, 16, 1000000);
  s.maxConnectionsPerAddress = number("MaxConnectionsPerAddress", s.maxConnectionsPerAddress, 4, 1000000);
  // The file gives seconds and the struct holds milliseconds. The default goes through the same
  // conversion: 10000 ms is offered as 10 s and comes back as 10000, while a 0 in the file becomes
  // 1 s.
  s.headerTimeoutMs = number("HeaderTimeoutSeconds", s.headerTimeoutMs / 1000, 1, 3600) * 1000;
  s.readTimeoutMs = number("ReadTimeoutSeconds", s.readTimeoutMs / 1000, 1, 3600) * 1000;
  s.keepAliveMs = number("KeepAliveSeconds", s.keepAliveMs / 1000, 1, 3600) * 1000;
  // The lower limit of 40 s keeps the drop time above the 30 s default of pollMaxWaitMs, so a
  // workstation in a long poll is not taken for gone.
  s.channelDropMs = number("ChannelDropSeconds", s.channelDropMs / 1000, 40, 86400) * 1000;
  s.queryLimitMs = number("QueryLimitSeconds", s.queryLimitMs / 1000, 1, 86400) * 1000;
  s.logFile = ini.ReadString(QStringLiteral("Server"), QStringLiteral("LogFile"), QString());
  // An empty name must stay empty, since CreateServerLogger takes it to mean standard error;
  // resolving it would give the directory itself.
  if (!s.logFile.isEmpty()) s.logFile = QFileInfo(iniPath).absoluteDir().absoluteFilePath(s.logFile);
  s.logMaxBytes = number("LogMaxBytes", int(s.logMaxBytes), 64 * 1024, 1 << 30);
  s.logFiles = number("LogFiles", s.logFiles, 1, 100);
  s.logLevel = ini.ReadString(QStringLiteral("Server"), QStringLiteral("LogLevel"), s.logLevel);
  s.cipherKey = ini.ReadString(QStringLiteral("Security"), QStringLiteral("CipherKey"), s.cipherKey);
  s.resetPassword = ini.ReadString(QStringLiteral("Security"), QStringLiteral("ResetPassword"), s.resetPassword);
  s.verificationKey = ini.ReadString(QStringLiteral("Security"), QStringLiteral("VerificationKey"), s.verificationKey);
  // Between one minute and seven days (10080 minutes); the default 240 gives 14400000 ms.
  s.sessionIdleMs = qint64(std::clamp(ini.ReadInteger(QStringLiteral("Security"), QStringLiteral("SessionIdleMinutes"), 240),
                                      1, 7 * 24 * 60)) *
                    60 * 1000;
  s.dsUser = ini.ReadString(QStringLiteral("DataSnap"), QStringLiteral("UserName"), QString());
  s.dsPassword = EnvOr("WEXO_DS_PASSWORD", ini.ReadString(QStringLiteral("DataSnap"), QStringLiteral("Password"), QString()));
  // Checked after the environment has had its say, so either source alone is enough.
  if (s.dsPassword.isEmpty())
    throw EServerSettingsError(QStringLiteral("No DataSnap password: set [DataSnap] Password in %1 or WEXO_DS_PASSWORD")
                                   .arg(QFileInfo(iniPath).fileName()));
  // Lower-cased, so the driver may be written in any case; without the key it is SQLite.
  const QString driver = ini.ReadString(QStringLiteral("Database"), QStringLiteral("Driver"), QStringLiteral("sqlite")).toLower();
  TDatabaseSettings& db = s.database;
  if (driver == QLatin1String("sqlite")) {
    db.kind = TSqlDialect::Kind::SQLite;
  } else if (driver == QLatin1String("postgresql") || driver == QLatin1String("postgres")) {
    db.kind = TSqlDialect::Kind::PostgreSQL;
  } else {
    throw EServerSettingsError(QStringLiteral("Unknown database driver %1 (sqlite or postgresql)").arg(driver));
  }
  const QDir base = QFileInfo(iniPath).absoluteDir();
  // An absolute path in the file is kept as it is; only a relative one is joined to the directory.
  db.file = base.absoluteFilePath(ini.ReadString(QStringLiteral("Database"), QStringLiteral("File"), QStringLiteral("wexo.db")));
  db.host = ini.ReadString(QStringLiteral("Database"), QStringLiteral("Host"), db.host);
  db.port = ini.ReadInteger(QStringLiteral("Database"), QStringLiteral("Port"), db.port);
  db.name = ini.ReadString(QStringLiteral("Database"), QStringLiteral("Name"), QStringLiteral("wexo"));
  db.user = ini.ReadString(QStringLiteral("Database"), QStringLiteral("UserName"), QString());
  db.password = EnvOr("WEXO_DB_PASSWORD", ini.ReadString(QStringLiteral("Database"), QStringLiteral("Password"), QString()));
  db.busyTimeoutMs = ini.ReadInteger(QStringLiteral("Database"), QStringLiteral("BusyTimeoutMs"), db.busyTimeoutMs);
  db.synchronous = ini.ReadString(QStringLiteral("Database"), QStringLiteral("Synchronous"), db.synchronous);
  return s;
}

std::shared_ptr<spdlog::logger> CreateServerLogger(const TAppServerSettings& settings) {
  if (settings.logFile.isEmpty()) {
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    return std::make_shared<spdlog::logger>("wexo-appserver", std::move(sink));
  }
  const QFileInfo fi(settings.logFile);
  // The directory has to exist before the handler below can create the log in it, since open()
  // makes no directories.
  QDir().mkpath(fi.absolutePath());
  spdlog::file_event_handlers handlers;
  // Each new file (the first and every rotated one) is made 0600 before
  // spdlog opens it.
  handlers.before_open = [](const spdlog::filename_t& name) {
    // There is no O_TRUNC, so a log that already exists keeps its content. A failure here is
    // passed over, and spdlog then meets it in its own open.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  };
  // spdlog counts only the rotated files, hence one less than logFiles: 5 means the current file
  // and 4 old ones. The false stops it from rotating on opening, so a restart goes on in the
  // current file.
  auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
      QFile::encodeName(fi.absoluteFilePath()).toStdString(), size_t(settings.logMaxBytes),
      size_t(std::max(0, settings.logFiles - 1)), false, handlers);
  return std::make_shared<spdlog::logger>("wexo-appserver", std::move(sink));
}

// Members are built in this order and destroyed in reverse. sessions is constructed from db and
// must come after it, and endpoint holds on to the registry, database, hub and throttle declared
// above it, so it has to go before they do.
struct TAppServer::Impl {
  TAppServerSettings settings;
  std::shared_ptr<spdlog::logger> log;
  TDatabase db;
  TCallbackHub hub;
  TLoginThrottle throttle;
  TOperatorSessions sessions;
  TRuleRegistry registry;
  std::unique_ptr<TServerEndpoint> endpoint;
  std::unique_ptr<THttpServer> http;
  std::unique_ptr<TChainLink> chain;  // on PostgreSQL: the other servers of the database

  Impl(const TAppServerSettings& s, std::shared_ptr<spdlog::logger> l)
      : settings(s), log(std::move(l)), db(s.database), hub(std::chrono::milliseconds(s.channelDropMs)), sessions(db) {
    // Settings filled in without Load have not been clamped, so a limit of zero or less is raised
    // to 1 ms here.
    sessions.IdleLimit = std::chrono::milliseconds(std::max<qint64>(1, s.sessionIdleMs));
  }
};

// Only prepares the object: opening the database and listening are left to Start, which gives the
// caller time to register further rule classes.
TAppServer::TAppServer(const TAppServerSettings& settings, std::shared_ptr<spdlog::logger> logger)
    : d(std::make_unique<Impl>(settings, std::move(logger))) {
  RegisterAllRules(d->registry);
  SetServerSecuritySettings(settings.cipherKey, settings.resetPassword, settings.verificationKey);
  SetUserQueryLimitMs(settings.queryLimitMs);
}

// The serving threads use the members of Impl, so they must have ended before Impl is destroyed.
TAppServer::~TAppServer() { Stop(); }

TRuleRegistry& TAppServer::Registry() { return d->registry; }
TDatabase& TAppServer::Database() { return d->db; }
TCallbackHub& TAppServer::Hub() { return d->hub; }
TLoginThrottle& TAppServer::LoginThrottle() { return d->throttle; }
TOperatorSessions& TAppServer::Sessions() { return d->sessions; }
TChainLink* TAppServer::Chain() { return d->chain.get(); }
// d->http is set only after listening has succeeded, so before Start, after a failed one and after
// Stop these give 0 or false.
int TAppServer::Port() const { return d->http ? d->http->Port() : 0; }
bool TAppServer::IsRunning() const { return d->http && d->http->IsRunning(); }
int TAppServer::ConnectionCount() const { return d->http ? d->http->ConnectionCount() : 0; }

void TAppServer::Start() {
  // A second Start while serving does nothing.
  if (d->http) return;
  // Stop shuts the hub down, so a server that is started again has to reset it first.
  d->hub.Reset();
  d->hub.SetLimits(d->settings.maxCallbacksPerAddress, d->settings.maxCallbacks);
  d->db.Open();
  if (d->log)
    d->log->info("database {} ({}), schema version {}", d->settings.database.kind == TSqlDialect::Kind::SQLite
                                                            ? d->settings.database.file.toStdString()
                                                            : d->settings.database.name.toStdString(),
                 d->db.Dialect().Name().toStdString(), d->db.SchemaVersion());
  d->endpoint = std::make_unique<TServerEndpoint>(d->registry, d->db, d->hub, d->throttle, d->settings.dsUser,
                                                  d->settings.dsPassword, d->log);
  d->endpoint->PollMaxWaitMs = d->settings.pollMaxWaitMs;
  d->endpoint->Sessions = &d->sessions;
  // On PostgreSQL any number of servers may share the database: their
  // callbacks, caches and login counts go through it.
  if (d->settings.database.kind == TSqlDialect::Kind::PostgreSQL) {
    d->chain = std::make_unique<TChainLink>(d->settings.database, d->hub, d->log);
    // The link starts before d->http is set, so a failure reported in between finds no server and
    // is dropped.
    d->chain->onRemoteAuthFailure = [this](const std::string& address) {
      if (d->http) d->http->NoteAuthFailure(address);
    };
    try {
      d->chain->Start();
    } catch (...) {
      // d->http is still null, so Stop would do nothing; what was built is taken down here before
      // the error goes on to the caller.
      d->chain.reset();
      d->endpoint.reset();
      throw;
    }
    TChainLink* chain = d->chain.get();
    // The raw pointer holds because calls come in through the HTTP server, which Stop destroys
    // before the link.
    d->endpoint->AfterWrite = [chain] { chain->PublishWrite(); };
    d->throttle.UseDatabase(&d->db);
  }

  THttpServerSettings h;
  h.address = d->settings.address.toStdString();
  h.port = d->settings.port;
  h.workers = d->settings.threads;
  h.passwordWorkers = d->settings.passwordThreads;
  h.maxBodyBytesPerAddress = d->settings.maxBodyBytesPerAddress;
  h.ioThreads = d->settings.ioThreads;
  h.maxBodyBytes = d->settings.maxBodyBytes;
  h.maxConnections = d->settings.maxConnections;
  h.maxConnectionsPerAddress = d->settings.maxConnectionsPerAddress;
  h.headerTimeout = std::chrono::milliseconds(d->settings.headerTimeoutMs);
  h.readTimeout = std::chrono::milliseconds(d->settings.readTimeoutMs);
  h.keepAliveTimeout = std::chrono::milliseconds(d->settings.keepAliveMs);
  // A quarter of the drop time, between 10 ms and 1 s. The default 90000 gives 22500 and so 1000;
  // only drop times under 4 s, set without Load, make it shorter, such as 200 giving 50.
  h.housekeepingInterval = std::chrono::milliseconds(std::clamp(d->settings.channelDropMs / 4, 10, 1000));
  if (d->chain) {
    TChainLink* chain = d->chain.get();
    h.onAuthFailure = [chain](const std::string& address) { chain->PublishAuthFailure(address); };
  }
  TDatabase& db = d->db;
  TCallbackHub& hub = d->hub;
  TServerEndpoint& endpoint = *d->endpoint;
  std::shared_ptr<spdlog::logger> log = d->log;
  // A workstation's channel dropped as gone ends its operator's session,
  // unless another server has seen it used since; the sessions of the
  // workstations polling here are used.
  auto housekeeping = [&hub, &endpoint, log] {
    hub.DropStale();
    try {
      endpoint.TouchPollingSessions();
    } catch (const std::exception& e) {
      if (log) log->error("the sessions of polling workstations were not marked used: {}", e.what());
    }
    const QStringList ended = hub.TakeEndedSessions(), dropped = hub.TakeDroppedSessions();
    if (ended.isEmpty() && dropped.isEmpty()) return;
    try {
      endpoint.EndSessions(ended);
      endpoint.EndDroppedSessions(dropped);
    } catch (const std::exception& e) {
      if (log) log->error("the sessions of dropped channels were not ended: {}", e.what());
    }
  };
  // Kept in a local until it listens, so that d->http never names a server that failed to start.
  // The first callback lets a thread of the server give up its own database connection.
  auto http = std::make_unique<THttpServer>(
      h, *d->endpoint, d->log, [&db] { db.ReleaseThreadConnection(); }, housekeeping);
  try {
    http->Start();
  } catch (const std::runtime_error& e) {
    if (d->chain) d->chain->Stop();
    d->chain.reset();
    d->endpoint.reset();
    // The caller gets the reason as an EServerSettingsError with the same text.
    throw EServerSettingsError(QString::fromStdString(e.what()));
  }
  d->http = std::move(http);
  // The port is asked of the server because the settings may say 0, any free port.
  if (d->log) d->log->info("listening on {}:{}", h.address, d->http->Port());
}

// The link stops first. The hub is shut down while the HTTP server still runs, so that waiting
// polls can be answered. The HTTP server goes before the link and the endpoint, which its calls
// and callbacks use. Without d->http there is nothing to do, so calling it twice, or before the
// destructor, is harmless.
void TAppServer::Stop() {
  if (!d->http) return;
  if (d->chain) d->chain->Stop();
  d->hub.Shutdown();
  d->http->Stop();
  d->http.reset();
  d->chain.reset();
  d->throttle.UseDatabase(nullptr);
  d->endpoint.reset();
  if (d->log) d->log->info("stopped");
}
