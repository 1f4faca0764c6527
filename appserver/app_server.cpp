#include "appserver/app_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <spdlog/spdlog.h>
#include <sys/socket.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <limits>
#include <thread>

#include "appserver/callback_hub.h"
#include "appserver/rule_registry.h"
#include "appserver/server_endpoint.h"
#include "platform/ini_file.h"
#include "platform/server_method_wire.h"

namespace {

// The server's worker threads; each closes its database connection when it
// ends.
class TWorkerPool final : public httplib::TaskQueue {
 public:
  TWorkerPool(int threads, TDatabase& db) : FDb(db) {
    for (int i = 0; i < threads; ++i) FThreads.emplace_back([this] { Work(); });
  }
  void enqueue(std::function<void()> fn) override {
    {
      std::lock_guard lock(FMutex);
      FJobs.push_back(std::move(fn));
    }
    FWake.notify_one();
  }
  void shutdown() override {
    {
      std::lock_guard lock(FMutex);
      FStop = true;
    }
    FWake.notify_all();
    for (auto& t : FThreads) t.join();
    FThreads.clear();
  }

 private:
  void Work() {
    for (;;) {
      std::function<void()> fn;
      {
        std::unique_lock lock(FMutex);
        FWake.wait(lock, [&] { return FStop || !FJobs.empty(); });
        if (FJobs.empty()) break;
        fn = std::move(FJobs.front());
        FJobs.pop_front();
      }
      fn();
    }
    FDb.ReleaseThreadConnection();
  }

  TDatabase& FDb;
  std::mutex FMutex;
  std::condition_variable FWake;
  std::deque<std::function<void()>> FJobs;
  std::vector<std::thread> FThreads;
  bool FStop = false;
};

// The connections that the server accepted on `port`, found among this
// process's open files: their reading side is shut, so that an idle
// keep-alive connection ends at once and a call in progress still writes
// its answer.
void ShutDownAcceptedSockets(int port) {
  const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& name : fds) {
    bool ok = false;
    const int fd = name.toInt(&ok);
    if (!ok) continue;
    sockaddr_storage local{}, peer{};
    socklen_t len = sizeof local, plen = sizeof peer;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0) continue;
    int localPort = -1;
    if (local.ss_family == AF_INET) localPort = ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port);
    else if (local.ss_family == AF_INET6) localPort = ntohs(reinterpret_cast<sockaddr_in6*>(&local)->sin6_port);
    if (localPort != port) continue;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &plen) != 0) continue;
    ::shutdown(fd, SHUT_RD);
  }
}

QString EnvOr(const char* name, const QString& value) {
  const QByteArray v = qgetenv(name);
  return v.isEmpty() ? value : QString::fromUtf8(v);
}

}  // namespace

TAppServerSettings TAppServerSettings::Load(const QString& iniPath) {
  if (!QFileInfo::exists(iniPath)) throw EServerSettingsError(QStringLiteral("配置文件不存在:") + QFileInfo(iniPath).absoluteFilePath());
  const TIniFile ini(iniPath);
  TAppServerSettings s;
  s.address = ini.ReadString(QStringLiteral("Server"), QStringLiteral("Address"), s.address);
  s.port = ini.ReadInteger(QStringLiteral("Server"), QStringLiteral("Port"), s.port);
  s.threads = std::clamp(ini.ReadInteger(QStringLiteral("Server"), QStringLiteral("Threads"), s.threads), 4, 1024);
  const int maxBody = ini.ReadInteger(QStringLiteral("Server"), QStringLiteral("MaxBodyBytes"), int(s.maxBodyBytes));
  if (maxBody > 0) s.maxBodyBytes = maxBody;
  s.logFile = ini.ReadString(QStringLiteral("Server"), QStringLiteral("LogFile"), QString());
  s.logLevel = ini.ReadString(QStringLiteral("Server"), QStringLiteral("LogLevel"), s.logLevel);
  s.dsUser = ini.ReadString(QStringLiteral("DataSnap"), QStringLiteral("UserName"), QString());
  s.dsPassword = EnvOr("WEXO_DS_PASSWORD", ini.ReadString(QStringLiteral("DataSnap"), QStringLiteral("Password"), QString()));
  if (s.dsPassword.isEmpty())
    throw EServerSettingsError(QStringLiteral("No DataSnap password: set [DataSnap] Password in %1 or WEXO_DS_PASSWORD")
                                   .arg(QFileInfo(iniPath).fileName()));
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

struct TAppServer::Impl {
  TAppServerSettings settings;
  std::shared_ptr<spdlog::logger> log;
  TDatabase db;
  TCallbackHub hub;
  TRuleRegistry registry;
  std::unique_ptr<TServerEndpoint> endpoint;
  std::unique_ptr<httplib::Server> http;
  std::thread listener;
  int port = 0;

  Impl(const TAppServerSettings& s, std::shared_ptr<spdlog::logger> l)
      : settings(s), log(std::move(l)), db(s.database) {}
};

TAppServer::TAppServer(const TAppServerSettings& settings, std::shared_ptr<spdlog::logger> logger)
    : d(std::make_unique<Impl>(settings, std::move(logger))) {
  RegisterAllRules(d->registry);
}

TAppServer::~TAppServer() { Stop(); }

TRuleRegistry& TAppServer::Registry() { return d->registry; }
TDatabase& TAppServer::Database() { return d->db; }
TCallbackHub& TAppServer::Hub() { return d->hub; }
int TAppServer::Port() const { return d->port; }
bool TAppServer::IsRunning() const { return d->http && d->http->is_running(); }

void TAppServer::Start() {
  if (d->http) return;
  d->hub.Reset();
  d->db.Open();
  if (d->log)
    d->log->info("database {} ({}), schema version {}", d->settings.database.kind == TSqlDialect::Kind::SQLite
                                                            ? d->settings.database.file.toStdString()
                                                            : d->settings.database.name.toStdString(),
                 d->db.Dialect().Name().toStdString(), d->db.SchemaVersion());
  d->endpoint = std::make_unique<TServerEndpoint>(d->registry, d->db, d->hub, d->settings.dsUser,
                                                  d->settings.dsPassword, d->log);
  d->endpoint->PollMaxWaitMs = d->settings.pollMaxWaitMs;

  auto http = std::make_unique<httplib::Server>();
  const int threads = d->settings.threads;
  TDatabase& db = d->db;
  http->new_task_queue = [threads, &db] { return new TWorkerPool(threads, db); };
  http->set_tcp_nodelay(true);
  http->set_keep_alive_max_count(std::numeric_limits<size_t>::max());
  http->set_keep_alive_timeout(120);
  http->set_read_timeout(30);
  http->set_write_timeout(60);
  http->set_payload_max_length(size_t(d->settings.maxBodyBytes));
  TServerEndpoint* endpoint = d->endpoint.get();
  http->Post(R"(/datasnap/.*)", [endpoint](const httplib::Request& req, httplib::Response& res) {
    TEndpointAnswer a = endpoint->Handle(req.path, req.get_header_value("Authorization"), req.body);
    res.status = a.status;
    res.set_content(std::move(a.body), ServerMethodWire::ContentType);
  });
  const qint64 maxBody = d->settings.maxBodyBytes;
  http->set_error_handler([maxBody](const httplib::Request& req, httplib::Response& res) {
    if (!res.body.empty()) return;
    QString text;
    if (res.status == 413)
      text = QStringLiteral("The request body is larger than the %1 bytes the server accepts").arg(maxBody);
    else if (res.status == 404 || res.status == 405)
      text = QStringLiteral("No such service: %1 %2").arg(QString::fromStdString(req.method), QString::fromStdString(req.path));
    else
      text = QStringLiteral("The request was refused (HTTP status %1)").arg(res.status);
    res.set_content(QJsonDocument(QJsonObject{{QStringLiteral("error"), text}}).toJson(QJsonDocument::Compact).toStdString(),
                    ServerMethodWire::ContentType);
  });

  const std::string host = d->settings.address.toStdString();
  int port = d->settings.port;
  if (port == 0) {
    port = http->bind_to_any_port(host);
    if (port <= 0) throw EServerSettingsError(QStringLiteral("Cannot listen on %1").arg(d->settings.address));
  } else if (!http->bind_to_port(host, port)) {
    throw EServerSettingsError(QStringLiteral("Cannot listen on %1:%2").arg(d->settings.address).arg(port));
  }
  d->port = port;
  httplib::Server* raw = http.get();
  d->http = std::move(http);
  d->listener = std::thread([raw] { raw->listen_after_bind(); });
  // stop() is lost on a server that has not begun to listen yet.
  while (!raw->is_running()) std::this_thread::yield();
  if (d->log) d->log->info("listening on {}:{}", host, port);
}

void TAppServer::Stop() {
  if (!d->http) return;
  d->hub.Shutdown();
  d->http->stop();
  // The listener waits for every connection's worker; idle keep-alive
  // connections would hold it for their whole time-out.
  std::atomic<bool> done{false};
  std::thread closer([&] {
    while (!done.load()) {
      ShutDownAcceptedSockets(d->port);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  if (d->listener.joinable()) d->listener.join();
  done = true;
  closer.join();
  d->http.reset();
  d->endpoint.reset();
  if (d->log) d->log->info("stopped");
}
