// The server-method transport: round trips, save-all packets and many
// connections at once, on SQLite and PostgreSQL, each beside its floor: an
// echo on the same HTTP client and server, the same rows written through the
// database's own C interface in one transaction, one-row commits back to
// back, the packet parse that the answer's check guards.
#include "bench/bench_run.h"
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "appserver/app_server.h"
#include "appserver/delta_tables.h"
#include "appserver/http_server.h"
#include "appserver/http_service.h"
#include "appserver/packet_service.h"
#include "appserver/rule_registry.h"
#include "platform/client_data_set.h"
#include "platform/data_packet.h"
#include "platform/dbx_command.h"
#include "platform/dbx_connection.h"
#include "platform/server_method_wire.h"
#include "platform/sql_connection.h"
#include "tests/support/postgres_cluster.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTables = 12;

class TBenchRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  static void Register(TRuleRegistry& r) {
    r.Class<TBenchRule>(QStringLiteral("TBenchRule"))
        .Method(u"SaveAll", &TBenchRule::SaveAll)
        .Method(u"Open", &TBenchRule::Open);
  }
  // The worker's connection opened (the schema read), the worker then held a
  // while so that calls made at once reach every worker.
  void Open(int& oCount) {
    oCount = Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_B01")).toInt();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  void SaveAll(const Variant& aAllData, int& oErrorCount, QString& oMessage) {
    static const TDeltaTables tables({u"TBenchRule.SaveAll"},
                                     {u"T_B01", u"T_B02", u"T_B03", u"T_B04", u"T_B05", u"T_B06", u"T_B07",
                                      u"T_B08", u"T_B09", u"T_B10", u"T_B11", u"T_B12"});
    const TApplyResult a = Packets().SaveAll(aAllData, tables);
    oErrorCount = a.errorCount;
    oMessage = a.message;
  }
};

QString TablesSql() {
  QString sql;
  for (int t = 1; t <= kTables; ++t)
    sql += QStringLiteral("CREATE TABLE T_B%1 (F_ID VARCHAR(30) NOT NULL PRIMARY KEY, F_NAME VARCHAR(50), "
                          "F_MONEY NUMERIC(19,4), F_QTY INTEGER, F_TIME TIMESTAMP, F_NOTE VARCHAR(100));\n")
               .arg(t, 2, 10, QLatin1Char('0'));
  return sql;
}

// The databases of the run: 0 SQLite with the server's own settings
// (synchronous FULL), 1 SQLite with synchronous NORMAL, 2 PostgreSQL (a
// cluster of the run's own that keeps every commit through a power loss).
enum TWhich { SqliteFull = 0, SqliteNormal = 1, Postgres = 2 };

// A server for the whole run on a database of its own.
struct TBenchServer {
  QTemporaryDir dir;
  std::unique_ptr<TAppServer> server;
  TAppServerSettings settings;
  explicit TBenchServer(int which) {
    if (which == Postgres) {
      // The single run's figures mean nothing: it spares itself the fsyncs.
      TPostgresCluster& cluster = BenchSmokeRun() ? TPostgresCluster::Instance() : TPostgresCluster::Durable();
      settings.database = cluster.NextDatabase();
      cluster.CreateDatabase(settings.database.name, true);
    } else {
      settings.database.synchronous = which == SqliteNormal ? QStringLiteral("NORMAL") : QStringLiteral("FULL");
      settings.database.file = dir.filePath(QStringLiteral("bench.db"));
    }
    settings.address = QStringLiteral("127.0.0.1");
    settings.port = 0;
    settings.threads = 64;
    settings.dsUser = QStringLiteral("bench");
    settings.dsPassword = QStringLiteral("bench-secret");
    server = std::make_unique<TAppServer>(settings);
    TBenchRule::Register(server->Registry());
    server->Start();
    server->Database().ExecuteScript(TablesSql());
    server->Database().ReloadCatalog();
  }
  bool IsPostgres() const { return settings.database.kind == TSqlDialect::Kind::PostgreSQL; }
  std::unique_ptr<TSQLConnection> Connect() {
    auto c = std::make_unique<TSQLConnection>();
    c->Params.SetValue("HostName", "127.0.0.1");
    c->Params.SetValue("Port", QString::number(server->Port()));
    c->Params.SetValue("DSAuthenticationUser", settings.dsUser);
    c->Params.SetValue("DSAuthenticationPassword", settings.dsPassword);
    c->Open();
    return c;
  }
};

std::unique_ptr<TBenchServer> gServers[3];
void Warm(TBenchServer& s);
void EmptyLog(benchmark::State& state, TBenchServer& s);

TBenchServer& Server(int which = SqliteFull) {
  static std::mutex m;
  std::lock_guard lock(m);
  if (!gServers[which]) {
    gServers[which] = std::make_unique<TBenchServer>(which);
    Warm(*gServers[which]);
  }
  return *gServers[which];
}

std::unique_ptr<TDBXCommand> Command(TSQLConnection& c, const char* text) {
  std::unique_ptr<TDBXCommand> cmd(c.DBXConnection()->CreateCommand());
  cmd->CommandType = QString::fromUtf16(TDBXCommand::ServerMethodType);
  cmd->Text = QString::fromLatin1(text);
  cmd->Prepare();
  return cmd;
}

void ReportLatencies(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

// A trivial method over loopback on one keep-alive connection.
void BM_CallRoundTrip(benchmark::State& state) {
  auto conn = Server().Connect();
  auto cmd = Command(*conn, "TConnectAliveRule.CheckSum");
  std::vector<double> us;
  us.reserve(1 << 16);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    cmd->Parameters()->GetParameterByOrdinal(0)->Value()->SetInt32(1);
    cmd->Parameters()->GetParameterByOrdinal(1)->Value()->SetInt32(2);
    cmd->ExecuteUpdate();
    benchmark::DoNotOptimize(cmd->Parameters()->GetParameterByOrdinal(2)->Value()->GetInt32());
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  state.SetItemsProcessed(state.iterations());
  ReportLatencies(state, us);
}
BENCHMARK(BM_CallRoundTrip)->MinTime(BenchMinTime(0.5))->UseRealTime()->Apply(BenchRepeated);

// The echo floor's service: the credentials accepted as the endpoint
// accepts a connection's second header (one comparison), the body answered
// as it came, on the I/O thread as a quick call is.
class TEchoService : public THttpService {
 public:
  bool Authenticate(const std::string& authorization, QString* user, TAcceptedCredential* accepted) const override {
    if (!accepted->authorization.empty() && accepted->authorization == authorization) {
      *user = accepted->user;
      return true;
    }
    accepted->authorization = authorization;
    accepted->user = *user = QStringLiteral("bench");
    return true;
  }
  void Handle(const std::string&, const QString&, const std::string& body, const QString&, const QString&,
              const TDefer&, TDone done, const TDefer&) override {
    done(TEndpointAnswer(200, body));
  }
  uint64_t StartPoll(const std::string&, std::function<void(TEndpointAnswer)> done, std::chrono::milliseconds*,
                     const QString&) override {
    done(TEndpointAnswer(200, "{}"));
    return 0;
  }
  void EndPoll(uint64_t) override {}
};

// Floor: the trivial call's request body posted by the workstation's own
// HTTP client to the server's own HTTP side, whose service echoes it.
void BM_HttpEchoFloor(benchmark::State& state) {
  TEchoService echo;
  THttpServerSettings hs;
  hs.address = "127.0.0.1";
  hs.port = 0;
  THttpServer server(hs, echo, nullptr, nullptr, nullptr);
  server.Start();
  {
    TDBXConnection c;
    TDBXConnectionOptions o;
    o.port = server.Port();
    o.user = QStringLiteral("bench");
    o.password = QStringLiteral("bench-secret");
    c.Open(o);
    const QByteArray body =
        R"({"class":"TConnectAliveRule","method":"CheckSum","params":[{"o":0,"t":"int32","v":1},{"o":1,"t":"int32","v":2}]})";
    std::vector<double> us;
    us.reserve(1 << 16);
    for (auto _ : state) {
      const auto t0 = Clock::now();
      if (c.PostText(ServerMethodWire::CallPath, body).size() != body.size()) state.SkipWithError("echo failed");
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    state.SetItemsProcessed(state.iterations());
    ReportLatencies(state, us);
  }
  server.Stop();
}
BENCHMARK(BM_HttpEchoFloor)->MinTime(BenchMinTime(0.5))->UseRealTime()->Apply(BenchRepeated);

std::atomic<int> gSerial{0};

// The first `tables` of the 12 tables, `total` inserted rows in all over
// the 12 (40: four tables of four rows, eight of three), with fresh keys.
std::vector<TDataPacket> MakeDeltas(int total = 40, int tables = kTables) {
  std::vector<TDataPacket> deltas;
  const int serial = ++gSerial;
  for (int t = 1; t <= tables; ++t) {
    TDataPacket p;
    p.Fields = {{"F_ID", ftString, 30, 0, 0, true, false, true},
                {"F_NAME", ftWideString, 50},
                {"F_MONEY", ftCurrency},
                {"F_QTY", ftInteger},
                {"F_TIME", ftDateTime},
                {"F_NOTE", ftWideString, 100}};
    const int rows = total / kTables + (t <= total % kTables ? 1 : 0);
    for (int r = 0; r < rows; ++r) {
      TPacketRow row;
      row.State = TPacketRowState::Inserted;
      row.Values = {Variant(QStringLiteral("%1-%2-%3").arg(serial).arg(t).arg(r)), Variant(QStringLiteral("足浴 项目")),
                    Variant(Currency::parse("128.5")), Variant(int32_t(r + 1)),
                    Variant(TDateTime::EncodeDateTime(2024, 5, 1, 8, r / 60 % 60, r % 60, 0)), Variant::Null()};
      p.Rows.push_back(std::move(row));
    }
    deltas.push_back(std::move(p));
  }
  return deltas;
}

Variant SaveAllPacket(const std::vector<TDataPacket>& deltas) {
  TDataPacket all;
  all.Fields = {{"F_Table", ftString, 50, 0, 0, true}, {"F_Delta", ftBlob, 0, 0, 0, true}};
  for (int t = 0; t < int(deltas.size()); ++t) {
    TPacketRow row;
    row.State = TPacketRowState::Inserted;
    row.Values = {Variant(QStringLiteral("T_B%1").arg(t + 1, 2, 10, QLatin1Char('0'))), Variant(deltas[size_t(t)].ToJson())};
    all.Rows.push_back(std::move(row));
  }
  return Variant(all.ToJson());
}

// A shop's server that has run a while: every worker has its connection (a
// call goes to the worker idle last, so one call from each of as many
// connections at once as there are workers), the saves' statements prepared.
void Warm(TBenchServer& s) {
  if (BenchSmokeRun()) return;
  std::mutex setup;
  std::vector<std::thread> callers;
  for (int n = 0; n < s.settings.threads; ++n)
    callers.emplace_back([&] {
      std::unique_ptr<TSQLConnection> conn;
      std::unique_ptr<TDBXCommand> cmd;
      {
        std::lock_guard lock(setup);
        conn = s.Connect();
        cmd = Command(*conn, "TBenchRule.Open");
      }
      cmd->ExecuteUpdate();
    });
  for (std::thread& t : callers) t.join();
  auto conn = s.Connect();
  auto cmd = Command(*conn, "TBenchRule.SaveAll");
  for (int i = 0; i < 2 * s.settings.threads; ++i) {
    cmd->Parameters()->GetParameterByOrdinal(0)->Value()->SetAsVariant(SaveAllPacket(MakeDeltas(kTables)));
    cmd->ExecuteUpdate();
  }
}

// A save-all packet of 12 tables and 40, 400 or 4,000 rows through the
// transport (arguments: the database, rows).
void BM_SaveAll12Tables(benchmark::State& state) {
  TBenchServer& s = Server(int(state.range(0)));
  EmptyLog(state, s);
  auto conn = s.Connect();
  const int total = int(state.range(1));
  auto cmd = Command(*conn, "TBenchRule.SaveAll");
  std::vector<double> us;
  for (auto _ : state) {
    state.PauseTiming();
    const Variant packet = SaveAllPacket(MakeDeltas(total));
    state.ResumeTiming();
    const auto t0 = Clock::now();
    cmd->Parameters()->GetParameterByOrdinal(0)->Value()->SetAsVariant(packet);
    cmd->ExecuteUpdate();
    if (cmd->Parameters()->GetParameterByOrdinal(1)->Value()->GetInt32() != 0)
      state.SkipWithError(cmd->Parameters()->GetParameterByOrdinal(2)->Value()->GetWideString().toStdString().c_str());
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  ReportLatencies(state, us);
}
// The databases and sizes of the saves and their floors, each the median of
// its repeated runs.
void SaveSizes(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{0, 1, 2}, {40, 400, 4000}})
      ->MinTime(BenchMinTime(0.5))
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  BenchRepeated(b);
}
BENCHMARK(BM_SaveAll12Tables)->Apply(SaveSizes);

// A connection to the server's database through the database's own C
// interface, with the server's settings.
class TFloorConnection {
 public:
  TFloorConnection(benchmark::State& state, TBenchServer& s) : FState(state) {
    const TDatabaseSettings& d = s.settings.database;
    if (s.IsPostgres()) {
      const QByteArray info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                  .arg(d.host).arg(d.port).arg(d.name, d.user).toUtf8();
      FPg = PQconnectdb(info.constData());
      if (PQstatus(FPg) != CONNECTION_OK) Fail(PQerrorMessage(FPg));
      return;
    }
    if (sqlite3_open(QFile::encodeName(d.file).constData(), &FLite) != SQLITE_OK) Fail(sqlite3_errmsg(FLite));
    sqlite3_busy_timeout(FLite, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec(("PRAGMA synchronous=" + d.synchronous.toStdString()).c_str());
    Exec("PRAGMA temp_store=MEMORY");
  }
  ~TFloorConnection() {
    for (auto& [sql, st] : FStatements) sqlite3_finalize(st);
    if (FLite) sqlite3_close(FLite);
    if (FPg) PQfinish(FPg);
  }
  TFloorConnection(const TFloorConnection&) = delete;
  TFloorConnection& operator=(const TFloorConnection&) = delete;

  bool IsPostgres() const { return FPg != nullptr; }
  void Exec(const char* sql) {
    if (FPg) {
      PGresult* r = PQexec(FPg, sql);
      if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) Fail(PQerrorMessage(FPg));
      PQclear(r);
    } else if (sqlite3_exec(FLite, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      Fail(sqlite3_errmsg(FLite));
    }
  }
  // SQLite: the statement of this text, prepared once.
  sqlite3_stmt* Statement(const std::string& sql) {
    sqlite3_stmt*& st = FStatements[sql];
    if (!st && sqlite3_prepare_v2(FLite, sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK)
      Fail(sqlite3_errmsg(FLite));
    return st;
  }
  void Step(sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) Fail(sqlite3_errmsg(FLite));
    sqlite3_reset(st);
  }
  // PostgreSQL: the statement prepared once under this name.
  void Prepare(const std::string& name, const std::string& sql, int params) {
    if (FStatements.count(name)) return;
    PGresult* r = PQprepare(FPg, name.c_str(), sql.c_str(), params, nullptr);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) Fail(PQerrorMessage(FPg));
    PQclear(r);
    FStatements[name] = nullptr;
  }
  void Run(const std::string& name, const std::vector<const char*>& values) {
    PGresult* r = PQexecPrepared(FPg, name.c_str(), int(values.size()), values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) Fail(PQerrorMessage(FPg));
    PQclear(r);
  }

 private:
  void Fail(const char* text) { FState.SkipWithError(text); }
  benchmark::State& FState;
  sqlite3* FLite = nullptr;
  PGconn* FPg = nullptr;
  std::map<std::string, sqlite3_stmt*> FStatements;
};

// The rows of the deltas as plain values, made before the floor's clock runs.
struct TPlainRow {
  std::string id, name, money, qty, time;
  double moneyValue;
  int qtyValue;
};
std::vector<std::vector<TPlainRow>> PlainRows(const std::vector<TDataPacket>& deltas) {
  std::vector<std::vector<TPlainRow>> tables;
  for (const TDataPacket& d : deltas) {
    auto& rows = tables.emplace_back();
    for (const TPacketRow& r : d.Rows)
      rows.push_back({r.Values[0].toString().toStdString(), r.Values[1].toString().toStdString(),
                      r.Values[2].toCurrency().toString().toStdString(), std::to_string(r.Values[3].toInt()),
                      r.Values[4].toDateTime().FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz").toStdString(),
                      r.Values[2].toCurrency().toDouble(), r.Values[3].toInt()});
  }
  return tables;
}

std::string FloorInsertSql(int table, bool postgres) {
  return std::string("INSERT INTO T_B") + (table < 10 ? "0" : "") + std::to_string(table) +
         " (F_ID, F_NAME, F_MONEY, F_QTY, F_TIME) VALUES " + (postgres ? "($1, $2, $3, $4, $5)" : "(?, ?, ?, ?, ?)");
}

// Floor: the same rows written in one transaction through the database's
// own C interface, a statement per table prepared once, one bind per value.
void BM_PlainSqlFloor(benchmark::State& state) {
  TBenchServer& s = Server(int(state.range(0)));
  const int total = int(state.range(1));
  EmptyLog(state, s);
  TFloorConnection db(state, s);
  std::vector<double> us;
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<std::vector<TPlainRow>> tables = PlainRows(MakeDeltas(total));
    state.ResumeTiming();
    const auto t0 = Clock::now();
    db.Exec(db.IsPostgres() ? "BEGIN" : "BEGIN IMMEDIATE");
    for (int t = 0; t < int(tables.size()); ++t) {
      const std::string sql = FloorInsertSql(t + 1, db.IsPostgres());
      if (db.IsPostgres()) {
        const std::string name = "floor" + std::to_string(t + 1);
        db.Prepare(name, sql, 5);
        for (const TPlainRow& r : tables[size_t(t)])
          db.Run(name, {r.id.c_str(), r.name.c_str(), r.money.c_str(), r.qty.c_str(), r.time.c_str()});
        continue;
      }
      sqlite3_stmt* st = db.Statement(sql);
      for (const TPlainRow& r : tables[size_t(t)]) {
        sqlite3_bind_text(st, 1, r.id.data(), int(r.id.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, r.name.data(), int(r.name.size()), SQLITE_STATIC);
        sqlite3_bind_double(st, 3, r.moneyValue);
        sqlite3_bind_int(st, 4, r.qtyValue);
        sqlite3_bind_text(st, 5, r.time.data(), int(r.time.size()), SQLITE_STATIC);
        db.Step(st);
      }
    }
    db.Exec("COMMIT");
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  ReportLatencies(state, us);
}
BENCHMARK(BM_PlainSqlFloor)->Apply(SaveSizes);

std::atomic<int> gFailures{0};

// Before each run of a save-all and of its floor on SQLite: the write-ahead
// log folded back into the database and emptied, so that both start from
// the same state, not from the log the run before left (its size, frames
// not yet checkpointed, a checkpoint due).
void EmptyLog(benchmark::State& state, TBenchServer& s) {
  if (!s.IsPostgres()) TFloorConnection(state, s).Exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// Before each of the concurrent saves and their floor: the log emptied and
// the disk's dirty pages written, so both start from the same state and not
// from the save-all runs' backlog.
void SettleDisk(benchmark::State& state, TBenchServer& s) {
  EmptyLog(state, s);
  if (!BenchSmokeRun()) ::sync();  // seconds on a busy disk
}

// N connections at once, each saving a one-table, one-row save-all packet
// per call (every call writes, so the database's single writer is shared;
// argument: the database, FULL or PostgreSQL).
void BM_ConcurrentSaves(benchmark::State& state) {
  static std::mutex setup;
  TBenchServer& s = Server(int(state.range(0)));
  std::unique_ptr<TSQLConnection> conn;
  {
    std::lock_guard lock(setup);
    conn = s.Connect();
  }
  auto cmd = Command(*conn, "TBenchRule.SaveAll");
  if (state.thread_index() == 0) {
    gFailures = 0;
    SettleDisk(state, s);
  }
  for (auto _ : state) {
    // Only the one row sent is made: a workstation's own work is elsewhere.
    const std::vector<TDataPacket> one = MakeDeltas(1, 1);
    try {
      cmd->Parameters()->GetParameterByOrdinal(0)->Value()->SetAsVariant(SaveAllPacket(one));
      cmd->ExecuteUpdate();
      if (cmd->Parameters()->GetParameterByOrdinal(1)->Value()->GetInt32() != 0) ++gFailures;
    } catch (const std::exception&) {
      ++gFailures;
    }
  }
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) state.counters["failures"] = gFailures.load();
}
// Both it and its floor run seven times: the rate is the median of the
// runs' rates, the failures' mean is above 0 when any run had one.
BENCHMARK(BM_ConcurrentSaves)->Arg(SqliteFull)->Arg(Postgres)->Threads(1)->Threads(2)->Threads(5)->Threads(10)->Threads(20)->MinTime(BenchMinTime(2.0))->UseRealTime()->Apply(BenchRepeated);

// Floor of the concurrent saves: the disk's one-row commit rate, one
// connection of the server's settings through the database's C interface
// committing one inserted row per transaction, back to back.
void BM_OneRowCommitFloor(benchmark::State& state) {
  TBenchServer& s = Server(int(state.range(0)));
  SettleDisk(state, s);
  TFloorConnection db(state, s);
  const std::string serial = "c" + std::to_string(++gSerial) + "-";
  const std::string name = "足浴 项目";
  int n = 0;
  const char* sql = db.IsPostgres() ? "INSERT INTO T_B12 (F_ID, F_NAME) VALUES ($1, $2)"
                                    : "INSERT INTO T_B12 (F_ID, F_NAME) VALUES (?, ?)";
  if (db.IsPostgres()) db.Prepare("commit", sql, 2);
  sqlite3_stmt* st = db.IsPostgres() ? nullptr : db.Statement(sql);
  for (auto _ : state) {
    const std::string id = serial + std::to_string(++n);
    if (db.IsPostgres()) {
      db.Run("commit", {id.c_str(), name.c_str()});  // its own transaction
      continue;
    }
    db.Exec("BEGIN IMMEDIATE");
    sqlite3_bind_text(st, 1, id.data(), int(id.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, name.data(), int(name.size()), SQLITE_STATIC);
    db.Step(st);
    db.Exec("COMMIT");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneRowCommitFloor)->Arg(SqliteFull)->Arg(Postgres)->MinTime(BenchMinTime(2.0))->UseRealTime()->Apply(BenchRepeated);

// N connections at once calling the trivial method: the transport's own
// scaling, without the database.
void BM_ConcurrentCalls(benchmark::State& state) {
  static std::mutex setup;
  std::unique_ptr<TSQLConnection> conn;
  {
    std::lock_guard lock(setup);
    conn = Server().Connect();
  }
  auto cmd = Command(*conn, "TConnectAliveRule.CheckSum");
  if (state.thread_index() == 0) gFailures = 0;
  for (auto _ : state) {
    try {
      cmd->Parameters()->GetParameterByOrdinal(0)->Value()->SetInt32(1);
      cmd->Parameters()->GetParameterByOrdinal(1)->Value()->SetInt32(2);
      cmd->ExecuteUpdate();
    } catch (const std::exception&) {
      ++gFailures;
    }
  }
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) state.counters["failures"] = gFailures.load();
}
BENCHMARK(BM_ConcurrentCalls)->Threads(1)->Threads(2)->Threads(5)->Threads(10)->Threads(20)->MinTime(BenchMinTime(2.0))->UseRealTime();


// An answer such as a query's: one packet parameter of `rows` rows of six
// columns (texts in Chinese, money, counts, moments, an empty note).
QByteArray PacketOfRows(int rows) {
  std::vector<TDataPacket> tables = MakeDeltas(rows);
  TDataPacket p = tables[0];
  for (int t = 1; t < kTables; ++t)
    for (TPacketRow& r : tables[size_t(t)].Rows) p.Rows.push_back(std::move(r));
  for (TPacketRow& r : p.Rows) r.State = TPacketRowState::Unmodified;
  return p.ToJson();
}
QByteArray AnswerOf(const QByteArray& packet) {
  return QByteArray(R"({"params":[{"o":0,"t":"packet","v":)") + packet + R"(},{"o":1,"t":"int32","v":0}]})";
}

// The workstation's strict check of an answer that carries a packet
// (argument: the packet's rows).
void BM_AnswerCheck(benchmark::State& state) {
  const QByteArray answer = AnswerOf(PacketOfRows(int(state.range(0))));
  std::vector<ServerMethodWire::TAnswerParam> params;
  for (auto _ : state) {
    if (!ServerMethodWire::ReadCallAnswer(answer, &params, false)) state.SkipWithError("the answer was refused");
    benchmark::DoNotOptimize(params.data());
  }
  state.SetBytesProcessed(state.iterations() * answer.size());
}
BENCHMARK(BM_AnswerCheck)->Arg(40)->Arg(400)->Arg(4000)->MinTime(BenchMinTime(1.0))->Unit(benchmark::kMicrosecond);

// Floor of the answer's check: the parse of the packet it guards, into the
// workstation's data set.
void BM_AnswerPacketParse(benchmark::State& state) {
  const QByteArray packet = PacketOfRows(int(state.range(0)));
  for (auto _ : state) {
    TClientDataSet ds;
    ds.SetDataPacket(packet);
    benchmark::DoNotOptimize(ds.RecordCount());
  }
  state.SetBytesProcessed(state.iterations() * packet.size());
}
BENCHMARK(BM_AnswerPacketParse)->Arg(40)->Arg(400)->Arg(4000)->MinTime(BenchMinTime(1.0))->Unit(benchmark::kMicrosecond);

}  // namespace

// The servers stop before Qt's own globals go away.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rc = RunBenchmarks(argc, argv);
  for (auto& s : gServers) s.reset();
  return rc;
}
