/*
 * Runs an application server inside the test process and gives it a database and a shared operator
 * session. The constructor settles the settings, puts the database in place and calls Start, which
 * builds the server, keeps its port and enters the fixture in a process-wide set. That set,
 * guarded by one mutex, is how the static methods reach the running fixtures and how the servers
 * are stopped when the application ends. Stop leaves the set before it destroys the server, and
 * Start may follow it with the same port and settings.
 */
#include "tests/support/app_server_fixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <mutex>
#include <set>
#include <cstdio>
#include <stdexcept>

#include "appserver/operator_sessions.h"
#include "appserver/rule_registry.h"
#include "tests/support/postgres_cluster.h"

// The server's schema files, built in as a resource.
static void InitSchemaResource() { Q_INIT_RESOURCE(schema); }

namespace {

QString RandomSecret() {
  QString s;
  // bounded(26) gives 0 to 25, so the letters run from 'a' to 'z'.
  for (int i = 0; i < 24; ++i) s += QChar(u'a' + QRandomGenerator::global()->bounded(26));
  return s;
}

// The built-in schema files, by name and content.
QByteArray SchemaDigest() {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  const QDir dir(QStringLiteral(":/schema"));
  // Sorted by name, so that the digest does not depend on the order of listing. The name is hashed
  // along with the content, so a renamed file gives a new digest too.
  for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
    QFile f(dir.filePath(name));
    // One unreadable file empties the whole digest, and SchemaTemplate then works without the
    // cache instead of naming a cache file after part of the schema.
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    hash.addData(name.toUtf8());
    hash.addData(f.readAll());
  }
  return hash.result().toHex().left(24);
}

// A database with every built-in schema file applied, made once per process
// (or once per schema in WEXO_TEST_CACHE, which tools/test sets): applying
// them under the sanitizers takes about half a second, copying the file a
// millisecond. Empty when it could not be made.
QString SchemaTemplate() {
  static QTemporaryDir dir;
  static QString file;
  static std::once_flag once;
  // Fixtures made at the same time wait here for the first one. A plain return counts as done,
  // even with the file name left empty, and is not tried again; an exception leaves the flag
  // unset, so the next call starts over.
  std::call_once(once, [] {
    InitSchemaResource();
    const QString cache = qEnvironmentVariable("WEXO_TEST_CACHE");
    const QByteArray digest = cache.isEmpty() ? QByteArray() : SchemaDigest();
    const QString cached = digest.isEmpty() ? QString()
                                            : QStringLiteral("%1/schema-%2.db").arg(cache, QString::fromLatin1(digest));
    if (!cached.isEmpty() && QFile::exists(cached)) {
      file = cached;
      return;
    }
    if (!dir.isValid()) return;
    TDatabaseSettings s;
    s.kind = TSqlDialect::Kind::SQLite;
    s.file = dir.filePath(QStringLiteral("template.db"));
    s.synchronous = QStringLiteral("OFF");
    {
      TDatabase db(s);
      db.Open();
      // The last connection closed folds the journal into the file.
      db.ReleaseThreadConnection();
    }
    // Only the main file is copied later, so a journal still beside it could hold pages that the
    // copies would lack. The name stays empty then.
    if (QFile::exists(s.file + QStringLiteral("-wal"))) return;
    file = s.file;
    // Another process may be making the same file: each writes its own and
    // renames it into place whole.
    if (!cached.isEmpty() && QDir().mkpath(cache)) {
      // The process number keeps the part files of parallel runs apart. std::rename replaces a
      // target that another process put there first, where QFile::rename would refuse.
      const QString part = QStringLiteral("%1.%2.part").arg(cached).arg(QCoreApplication::applicationPid());
      if (QFile::copy(s.file, part) && std::rename(QFile::encodeName(part).constData(),
                                                   QFile::encodeName(cached).constData()) == 0)
        return;
      // A failed copy or rename costs only the cache entry: this process goes on with the template
      // in its own folder.
      QFile::remove(part);
    }
  });
  return file;
}

}  // namespace

const QString TAppServerFixture::TestOperator = QStringLiteral(u"测试操作员");

QString TAppServerFixture::TestSession() {
  // Made at the first call and then kept, so every server started in this process gets the same
  // 48-letter token.
  static const QString token = RandomSecret() + RandomSecret();
  return token;
}

void TAppServerFixture::UseTestSession() { SetOperatorSession(TestSession()); }

QString TAppServerFixture::MigratedSQLiteTemplate() { return SchemaTemplate(); }

namespace {
// The fixtures whose servers run, for RenewTestSessions.
std::mutex& LiveMutex() {
  // Made on first use, so a fixture held in a static of another file finds it ready whatever the
  // order of initialisation.
  static std::mutex m;
  return m;
}
std::set<TAppServerFixture*>& Live() {
  static std::set<TAppServerFixture*> live;
  return live;
}

// A fixture that outlives the application object (a benchmark's shop kept
// in a static) stops its server as the application ends, before Qt closes
// the database connections the server's threads still use. Added after a
// server opened its first connection, it runs before Qt's own clean-up.
void StopLiveServers() {
  std::lock_guard lock(LiveMutex());
  // Stops the server and not the fixture: the fixture's Stop would take the mutex already held
  // here and erase from the set being walked. The server object stays, so the fixture's own Stop
  // calls its Stop once more.
  for (TAppServerFixture* f : Live()) f->Server().Stop();
}
}  // namespace

void TAppServerFixture::RenewTestSessions() {
  // Held during the database work, so that no fixture can leave the set and destroy its server
  // meanwhile.
  std::lock_guard lock(LiveMutex());
  for (TAppServerFixture* f : Live()) f->OpenTestSession();
}

void TAppServerFixture::NameTestOperator(const QString& aName) {
  std::lock_guard lock(LiveMutex());
  for (TAppServerFixture* f : Live()) {
    if (!f->FOptions.operatorSession || !f->FServer) continue;
    TDatabase& db = f->Database();
    {
      // The row is found by the key derived from the token, as OpenTestSession stored it, not by
      // the token itself.
      TWriteTransaction tx(db);
      db.Exec(QStringLiteral("UPDATE T_OPERATORSESSION SET F_USERNAME = ? WHERE F_TOKEN = ?"),
              {aName, TOperatorSessions::Key(TestSession())});
      tx.Commit();
    }
    db.ReleaseThreadConnection();
  }
}

void TAppServerFixture::OpenTestSession() {
  if (!FOptions.operatorSession || !FServer) return;
  TDatabase& db = Database();
  const QString key = TOperatorSessions::Key(TestSession());
  const double now = double(QDateTime::currentMSecsSinceEpoch());
  {
    // Deleting and inserting in one transaction replaces whatever a test left of the row, without
    // a duplicate, and brings back the name TestOperator after NameTestOperator.
    TWriteTransaction tx(db);
    db.Exec(QStringLiteral("DELETE FROM T_OPERATORSESSION WHERE F_TOKEN = ?"), {key});
    db.Exec(QStringLiteral("INSERT INTO T_OPERATORSESSION (F_TOKEN, F_USERNAME, F_POPEDOMVALUE, F_PEER, F_STARTED, "
                           "F_LASTUSED) VALUES (?, ?, ?, '', ?, ?)"),
            {key, TestOperator, QString(1000, u'6'), now, now});
    tx.Commit();
  }
  db.ReleaseThreadConnection();
}

TAppServerFixture::TAppServerFixture() : TAppServerFixture(Options()) {}

TAppServerFixture::TAppServerFixture(Options options) : FOptions(std::move(options)) {
  if (!FDir.isValid()) throw std::runtime_error("Cannot make a temporary folder for the application server");
  FUser = QStringLiteral("wexo");
  FPassword = RandomSecret();
  FSettings.address = QStringLiteral("127.0.0.1");
  // Stays 0 in FSettings even while the server runs; the real port is in FPort.
  FSettings.port = 0;
  FSettings.threads = FOptions.threads;
  FSettings.maxBodyBytes = FOptions.maxBodyBytes;
  FSettings.dsUser = FUser;
  FSettings.dsPassword = FPassword;
  // Another fixture's database goes before the kind option, and is taken as that fixture's own
  // adjust left it.
  if (FOptions.sameDatabaseAs) {
    FSettings.database = FOptions.sameDatabaseAs->Settings().database;
  } else if (FOptions.kind == TSqlDialect::Kind::PostgreSQL) {
    FSettings.database = TPostgresCluster::Instance().NextDatabase();
  } else {
    FSettings.database.kind = TSqlDialect::Kind::SQLite;
    FSettings.database.file = FDir.filePath(QStringLiteral("wexo.db"));
    // The temporary database need not survive a power loss.
    FSettings.database.synchronous = QStringLiteral("NORMAL");
  }
  // Runs after the defaults, so it can override them, and before the database is made, so a
  // changed file or name is the one that gets created.
  if (FOptions.adjust) FOptions.adjust(FSettings);
  // The shared database exists already; this empty branch keeps the ones below from creating or
  // copying anything.
  if (FOptions.sameDatabaseAs) {
  } else if (FOptions.kind == TSqlDialect::Kind::PostgreSQL) {
    TPostgresCluster::Instance().CreateDatabase(FSettings.database.name, FSettings.database.schemaDir.isEmpty());
  } else if (FSettings.database.kind == TSqlDialect::Kind::SQLite && FSettings.database.schemaDir.isEmpty() &&
             !QFile::exists(FSettings.database.file)) {
    const QString schema = SchemaTemplate();
    if (!schema.isEmpty()) QFile::copy(schema, FSettings.database.file);
  }
  Start();
  // Needs the running server's database, hence after Start. A later Stop and Start does not repeat
  // it.
  if (!FOptions.setupSql.isEmpty()) {
    Database().ExecuteScript(FOptions.setupSql);
    Database().ReloadCatalog();
    Database().ReleaseThreadConnection();
  }
}

TAppServerFixture::~TAppServerFixture() { Stop(); }

void TAppServerFixture::Start() {
  if (FServer) return;
  TAppServerSettings s = FSettings;
  // 0 on the first start, which lets the system choose a free port; afterwards the port of the
  // earlier server. A port set by adjust is overwritten here.
  s.port = FPort;
  auto server = std::make_unique<TAppServer>(s, FOptions.logger);
  if (FOptions.registerRules) {
    // The registry belongs to the new server, so the test's rules are registered again on each
    // start, before it serves. Replacing is on for them alone.
    server->Registry().SetReplacing(true);
    FOptions.registerRules(server->Registry());
    server->Registry().SetReplacing(false);
  }
  server->Start();
  FPort = server->Port();
  // Taken over only once the server has started: if Start throws, the fixture still counts as
  // stopped. OpenTestSession below needs it set.
  FServer = std::move(server);
  FServer->Database().ReleaseThreadConnection();
  OpenTestSession();
  if (FOptions.operatorSession) UseTestSession();
  static std::once_flag stopAtExit;
  std::call_once(stopAtExit, [] { qAddPostRoutine(StopLiveServers); });
  // Joined last, so that a walk over the set does not meet a fixture still starting.
  std::lock_guard lock(LiveMutex());
  Live().insert(this);
}

void TAppServerFixture::Stop() {
  {
    // The lock ends with this block, so the server's shutdown does not hold up other fixtures. A
    // second call finds no server and returns below.
    std::lock_guard lock(LiveMutex());
    Live().erase(this);
  }
  if (!FServer) return;
  FServer->Stop();
  FServer.reset();
}

void TAppServerFixture::FillParams(TConnectionParams& params) const {
  params.SetValue(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
  params.SetValue(QStringLiteral("Port"), QString::number(FPort));
  params.SetValue(QStringLiteral("DSAuthenticationUser"), FUser);
  params.SetValue(QStringLiteral("DSAuthenticationPassword"), FPassword);
  params.SetValue(QStringLiteral("ConnectTimeout"), QStringLiteral("10000"));
  params.SetValue(QStringLiteral("CommunicationTimeout"), QStringLiteral("30000"));
}

std::unique_ptr<TSQLConnection> TAppServerFixture::Connect() const {
  auto c = std::make_unique<TSQLConnection>();
  c->DriverName = QStringLiteral("Datasnap");
  FillParams(c->Params);
  c->Open();
  return c;
}
