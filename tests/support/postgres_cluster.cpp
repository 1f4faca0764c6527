/*
 * Runs PostgreSQL's own programs as child processes to build and start a cluster, then makes
 * databases in it through Qt's driver. The constructor does the whole start: it picks the user,
 * makes the folder, fills the data directory by copy or initdb, starts the server and last the
 * watchdog. A caller takes settings from NextDatabase and passes their name to CreateDatabase
 * before opening that database. The folder, port and user ids settled in the constructor serve the
 * later steps.
 */
#include "tests/support/postgres_cluster.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/screenshot.h"

namespace {

const char* const kBin = "/usr/lib/postgresql/15/bin";

// Binding to port 0 lets the kernel choose an unused port, which getsockname reads back; 0 when
// either call fails. The port is free again on return, so another process may take it before the
// server does, which is why the constructor tries several times.
int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  return port;
}

// Runs a program (as uid/gid when they are not 0), its output to logFile;
// the exit status.
int Run(const std::vector<std::string>& argv, unsigned uid, unsigned gid, const std::string& logFile) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // The group changes first: once setuid has given up root, the process may no longer change it.
    if (gid && ::setgid(gid) != 0) ::_exit(126);
    if (uid && ::setuid(uid) != 0) ::_exit(126);
    // Not the test's folder, which a test may have left for one since removed.
    if (::chdir("/") != 0) ::_exit(126);
    FILE* log = std::fopen(logFile.c_str(), "a");
    if (log) {
      ::dup2(::fileno(log), 1);
      ::dup2(::fileno(log), 2);
    }
    // execv needs a null-terminated array and does no PATH search, so argv[0] must be a full path
    // such as /bin/cp.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and gives -1, so callers that test for 0 see a
  // failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

QString ReadLog(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll()).right(2000);
}

}  // namespace

TPostgresCluster& TPostgresCluster::Instance() {
  // Built on the first call and destroyed at normal exit. When the constructor throws, the next
  // call tries again.
  static TPostgresCluster cluster(false);
  return cluster;
}

TPostgresCluster& TPostgresCluster::Durable() {
  static TPostgresCluster cluster(true);
  return cluster;
}

TPostgresCluster::TPostgresCluster(bool durable) {
  const std::string bin(kBin);
  if (::access((bin + "/initdb").c_str(), X_OK) != 0 || ::access((bin + "/pg_ctl").c_str(), X_OK) != 0)
    throw std::runtime_error(
        "PostgreSQL 15 is not installed (no /usr/lib/postgresql/15/bin/initdb): install the Debian package "
        "postgresql-15 (tools/setup installs 'postgresql')");
  // PostgreSQL refuses to run as root. For other users FUid and FGid stay 0, which Run takes as
  // "keep the current user".
  if (::geteuid() == 0) {
    const passwd* pw = ::getpwnam("postgres");
    if (!pw) pw = ::getpwnam("nobody");
    if (!pw) throw std::runtime_error("The tests run as root and there is no 'postgres' or 'nobody' user to run PostgreSQL");
    FUid = pw->pw_uid;
    FGid = pw->pw_gid;
  }
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char tmpl[] = "/tmp/wexo-pg-XXXXXX";
  if (!::mkdtemp(tmpl)) throw std::runtime_error("Cannot make a temporary folder for PostgreSQL");
  FDir = QString::fromLocal8Bit(tmpl);
  if (FUid && ::chown(tmpl, FUid, FGid) != 0) throw std::runtime_error("Cannot hand the PostgreSQL folder to its user");
  ::chmod(tmpl, 0700);
  const std::string dir(tmpl);
  const std::string data = dir + "/data";
  const std::string log = dir + "/server.log";
  const std::string setupLog = dir + "/setup.log";
  // "-D" stays last because the target folder is appended to a copy of this list. "trust" admits
  // connections without a password, so NextDatabase sets none.
  const std::vector<std::string> initdb = {bin + "/initdb", "-U", "wexo", "-A", "trust", "-E", "UTF8",
                                           "--locale=C.UTF-8", "--no-sync", "-D"};
  // Under CTest every test is a process of its own: initdb runs once into
  // a template in the test output folder, which each copies.
  const QByteArray output = TestOutputFolder().toLocal8Bit();
  bool copied = false;
  if (!output.isEmpty() && QDir().mkpath(QString::fromLocal8Bit(output))) {
    const std::string base = output.toStdString() + "/postgres-15-template";
    const int lock = ::open((base + ".lock").c_str(), O_CREAT | O_RDWR, 0600);
    // One process at a time builds the template; the others wait here, then find it ready and only
    // copy it.
    if (lock >= 0 && ::flock(lock, LOCK_EX) == 0) {
      const std::string tmp = base + ".new";
      // initdb works in ".new" and only a successful result is renamed, so an interrupted run
      // leaves nothing half-made under the final name. Its leftovers are removed first, as initdb
      // rejects a folder that is not empty.
      if (::access((base + "/PG_VERSION").c_str(), R_OK) != 0) {
        QDir(QString::fromStdString(tmp)).removeRecursively();
        ::mkdir(tmp.c_str(), 0700);
        if (FUid && ::chown(tmp.c_str(), FUid, FGid) != 0) QDir(QString::fromStdString(tmp)).removeRecursively();
        std::vector<std::string> args = initdb;
        args.push_back(tmp);
        if (Run(args, FUid, FGid, setupLog) == 0) ::rename(tmp.c_str(), base.c_str());
      }
      if (::access((base + "/PG_VERSION").c_str(), R_OK) == 0)
        copied = Run({"/bin/cp", "-a", base, data}, FUid, FGid, setupLog) == 0;
      ::flock(lock, LOCK_UN);
    }
    if (lock >= 0) ::close(lock);
  }
  // Without a usable template or copy, initdb fills this cluster's own data folder directly.
  if (!copied) {
    std::vector<std::string> args = initdb;
    args.push_back(data);
    if (Run(args, FUid, FGid, setupLog) != 0)
      throw std::runtime_error(("initdb failed: " + ReadLog(QString::fromStdString(setupLog)).toStdString()));
  }
  // Each attempt takes a new port. With -w, pg_ctl returns 0 only once the server is ready, here
  // within 60 seconds.
  for (int attempt = 0; attempt < 5 && !FRunning; ++attempt) {
    FPort = FreePort();
    const std::string opts = "-p " + std::to_string(FPort) + " -k " + dir +
                             " -c listen_addresses=127.0.0.1 -c max_connections=200" +
                             (durable ? "" : " -c fsync=off -c synchronous_commit=off -c full_page_writes=off");
    FRunning = Run({bin + "/pg_ctl", "start", "-w", "-t", "60", "-D", data, "-l", log, "-o", opts}, FUid, FGid,
                   setupLog) == 0;
  }
  if (!FRunning) throw std::runtime_error(("pg_ctl start failed: " + ReadLog(QString::fromStdString(log)).toStdString()));
  StartWatchdog();
}

// A process of its own session that waits for the end of a pipe whose only
// writer is this process: when the tests end in any way, a kill included,
// it stops the cluster and removes its folder.
void TPostgresCluster::StartWatchdog() {
  int fds[2];
  // O_CLOEXEC keeps the write end out of programs started later, such as the server of a second
  // cluster; one that inherited it would keep the watchdog waiting after the tests ended.
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  const std::string dir = FDir.toStdString(), pgCtl = std::string(kBin) + "/pg_ctl";
  // cat blocks until the pipe ends. $0 is pg_ctl and $1 the cluster folder, passed as arguments so
  // that the paths need no quoting inside the script.
  const char* const script =
      "cat >/dev/null; \"$0\" stop -w -m immediate -D \"$1/data\" >/dev/null 2>&1; rm -rf \"$1\"";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    if (FGid && ::setgid(FGid) != 0) ::_exit(126);
    if (FUid && ::setuid(FUid) != 0) ::_exit(126);
    if (::chdir("/") != 0 || ::dup2(fds[0], 0) != 0) ::_exit(126);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::execl("/bin/sh", "sh", "-c", script, pgCtl.c_str(), dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[0]);
  if (pid < 0) {
    ::close(fds[1]);
    return;
  }
  FWatch = fds[1];
}

// The pipe is closed last: if the process dies during the clean-up, the watchdog still finishes
// it, and otherwise it finds nothing left to do. An immediate stop skips the shutdown checkpoint,
// as the data is thrown away.
TPostgresCluster::~TPostgresCluster() {
  const std::string dir = FDir.toStdString();
  if (FRunning)
    Run({std::string(kBin) + "/pg_ctl", "stop", "-w", "-m", "immediate", "-D", dir + "/data"}, FUid, FGid,
        dir + "/setup.log");
  if (!FDir.isEmpty()) QDir(FDir).removeRecursively();
  if (FWatch >= 0) ::close(FWatch);
}

TDatabaseSettings TPostgresCluster::NextDatabase() {
  TDatabaseSettings s;
  s.kind = TSqlDialect::Kind::PostgreSQL;
  s.host = QStringLiteral("127.0.0.1");
  s.port = FPort;
  // Process 4711 gets wexo_test_4711_1, then wexo_test_4711_2; the schema template uses up a
  // number too.
  s.name = QStringLiteral("wexo_test_%1_%2").arg(::getpid()).arg(++FDatabases);
  s.user = QStringLiteral("wexo");
  return s;
}

void TPostgresCluster::CreateDatabase(const QString& name, bool withSchema) {
  // The first request with a schema makes an empty database through the recursive call and opens
  // it to migrate it. The inner block ends db before the copy, because PostgreSQL will not copy a
  // database that has other connections. The name is stored only after Open succeeds, so a failure
  // is not taken for a finished template.
  if (withSchema && FSchemaTemplate.isEmpty()) {
    const TDatabaseSettings t = NextDatabase();
    CreateDatabase(t.name, false);
    {
      TDatabase db(t);
      db.Open();
    }
    FSchemaTemplate = t.name;
  }
  // The block below destroys db and q before removeDatabase, which Qt requires of a connection no
  // longer in use.
  const QString conn = QStringLiteral("wexo-pg-admin");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conn);
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(FPort);
    db.setUserName(QStringLiteral("wexo"));
    db.setDatabaseName(QStringLiteral("postgres"));
    if (!db.open()) throw std::runtime_error(("Cannot reach the test PostgreSQL: " + db.lastError().text()).toStdString());
    QSqlQuery q(db);
    // The names go in unquoted, so they must be plain lower-case identifiers like those from
    // NextDatabase.
    const QString sql = withSchema ? QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, FSchemaTemplate)
                                   : QStringLiteral("CREATE DATABASE %1").arg(name);
    if (!q.exec(sql)) throw std::runtime_error(("CREATE DATABASE failed: " + q.lastError().text()).toStdString());
  }
  QSqlDatabase::removeDatabase(conn);
}
