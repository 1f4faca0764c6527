// The server-method transport: round trips, save-all packets and many
// connections at once, each beside its floor (a bare HTTP echo with the
// same library; the same rows written by plain SQL in one transaction).
#include "bench/bench_run.h"
#include <httplib.h>

#include <QCoreApplication>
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
#include <mutex>
#include <thread>
#include <unistd.h>

#include "appserver/app_server.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rule_registry.h"
#include "platform/data_packet.h"
#include "platform/dbx_command.h"
#include "platform/sql_connection.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTables = 12;

class TBenchRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  static void Register(TRuleRegistry& r) {
    r.Class<TBenchRule>(QStringLiteral("TBenchRule")).Method(u"SaveAll", &TBenchRule::SaveAll);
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

// A server for the whole run, on a temporary SQLite database with the
// server's own settings (synchronous FULL), or with synchronous NORMAL.
struct TBenchServer {
  QTemporaryDir dir;
  std::unique_ptr<TAppServer> server;
  TAppServerSettings settings;
  explicit TBenchServer(const QString& synchronous) {
    settings.database.synchronous = synchronous;
    settings.address = QStringLiteral("127.0.0.1");
    settings.port = 0;
    settings.threads = 64;
    settings.dsUser = QStringLiteral("bench");
    settings.dsPassword = QStringLiteral("bench-secret");
    settings.database.file = dir.filePath(QStringLiteral("bench.db"));
    server = std::make_unique<TAppServer>(settings);
    TBenchRule::Register(server->Registry());
    server->Start();
    server->Database().ExecuteScript(TablesSql());
    server->Database().ReloadCatalog();
  }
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

std::unique_ptr<TBenchServer> gServers[2];

// 0: synchronous FULL (the server's default), 1: NORMAL.
TBenchServer& Server(int which = 0) {
  static std::mutex m;
  std::lock_guard lock(m);
  if (!gServers[which]) gServers[which] = std::make_unique<TBenchServer>(which ? "NORMAL" : "FULL");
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
BENCHMARK(BM_CallRoundTrip)->MinTime(BenchMinTime(2.0))->UseRealTime();

// Floor: the same request body posted to a bare echo server of the same
// library, with the same keep-alive and socket settings.
void BM_HttpEchoFloor(benchmark::State& state) {
  httplib::Server echo;
  echo.set_tcp_nodelay(true);
  echo.set_keep_alive_max_count(std::numeric_limits<size_t>::max());
  echo.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.body, "application/json; charset=utf-8");
  });
  const int port = echo.bind_to_any_port("127.0.0.1");
  std::thread t([&] { echo.listen_after_bind(); });
  while (!echo.is_running()) std::this_thread::yield();
  {
    httplib::Client c("127.0.0.1", port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    c.set_basic_auth("bench", "bench-secret");
    const std::string body =
        R"({"class":"TConnectAliveRule","method":"CheckSum","params":[{"o":0,"t":"int32","v":1},{"o":1,"t":"int32","v":2}]})";
    std::vector<double> us;
    us.reserve(1 << 16);
    for (auto _ : state) {
      const auto t0 = Clock::now();
      auto res = c.Post("/echo", body, "application/json; charset=utf-8");
      if (!res || res->status != 200) state.SkipWithError("echo failed");
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    state.SetItemsProcessed(state.iterations());
    ReportLatencies(state, us);
  }
  echo.stop();
  t.join();
}
BENCHMARK(BM_HttpEchoFloor)->MinTime(BenchMinTime(2.0))->UseRealTime();

std::atomic<int> gSerial{0};

// 12 tables, `total` inserted rows in all (40: four tables of four rows,
// eight of three), with fresh keys.
std::vector<TDataPacket> MakeDeltas(int total = 40) {
  std::vector<TDataPacket> deltas;
  const int serial = ++gSerial;
  for (int t = 1; t <= kTables; ++t) {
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

// A save-all packet of 12 tables and 40, 400 or 4,000 rows through the
// transport (arguments: durability, rows).
void BM_SaveAll12Tables(benchmark::State& state) {
  auto conn = Server(int(state.range(0))).Connect();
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
BENCHMARK(BM_SaveAll12Tables)->ArgsProduct({{0, 1}, {40, 400, 4000}})->MinTime(BenchMinTime(2.0))->UseRealTime()->Unit(benchmark::kMillisecond);

// A plain connection to the server's database with the server's settings.
QSqlDatabase FloorConnection(benchmark::State& state, TBenchServer& s, const char* name) {
  QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
  db.setDatabaseName(s.settings.database.file);
  db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
  if (!db.open()) state.SkipWithError("cannot open the database");
  QSqlQuery(db).exec("PRAGMA journal_mode=WAL");
  QSqlQuery(db).exec("PRAGMA synchronous=" + s.settings.database.synchronous);
  return db;
}

// Floor: the same rows written by plain prepared INSERTs in one
// transaction on a connection of the same settings.
void BM_PlainSqlFloor(benchmark::State& state) {
  TBenchServer& s = Server(int(state.range(0)));
  const int total = int(state.range(1));
  {
    QSqlDatabase db = FloorConnection(state, s, "bench-floor");
    std::vector<double> us;
    for (auto _ : state) {
      state.PauseTiming();
      const std::vector<TDataPacket> deltas = MakeDeltas(total);
      state.ResumeTiming();
      const auto t0 = Clock::now();
      QSqlQuery(db).exec("BEGIN IMMEDIATE");
      for (int t = 0; t < int(deltas.size()); ++t) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO T_B%1 (F_ID, F_NAME, F_MONEY, F_QTY, F_TIME) VALUES (?, ?, ?, ?, ?)")
                      .arg(t + 1, 2, 10, QLatin1Char('0')));
        for (const TPacketRow& r : deltas[size_t(t)].Rows) {
          q.addBindValue(r.Values[0].toString());
          q.addBindValue(r.Values[1].toString());
          q.addBindValue(r.Values[2].toCurrency().toDouble());
          q.addBindValue(r.Values[3].toInt());
          q.addBindValue(r.Values[4].toDateTime().FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz"));
          if (!q.exec()) state.SkipWithError(q.lastError().text().toStdString().c_str());
        }
      }
      QSqlQuery(db).exec("COMMIT");
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    ReportLatencies(state, us);
  }
  QSqlDatabase::removeDatabase("bench-floor");
}
BENCHMARK(BM_PlainSqlFloor)->ArgsProduct({{0, 1}, {40, 400, 4000}})->MinTime(BenchMinTime(2.0))->UseRealTime()->Unit(benchmark::kMillisecond);

std::atomic<int> gFailures{0};

// Before each of the concurrent saves and their floor: the write-ahead log
// folded back into the database and the disk's dirty pages written, so both
// start from the same state and not from the save-all runs' backlog.
void SettleDisk(benchmark::State& state, TBenchServer& s) {
  {
    QSqlDatabase db = FloorConnection(state, s, "bench-settle");
    QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
  }
  QSqlDatabase::removeDatabase("bench-settle");
  ::sync();
}

// N connections at once, each saving a one-table, one-row save-all packet
// per call (every call writes, so the database's single writer is shared).
void BM_ConcurrentSaves(benchmark::State& state) {
  static std::mutex setup;
  std::unique_ptr<TSQLConnection> conn;
  {
    std::lock_guard lock(setup);
    conn = Server().Connect();
  }
  auto cmd = Command(*conn, "TBenchRule.SaveAll");
  if (state.thread_index() == 0) {
    gFailures = 0;
    SettleDisk(state, Server());
  }
  for (auto _ : state) {
    // Only the one row sent is made: a workstation's own work is elsewhere.
    std::vector<TDataPacket> one = MakeDeltas(1);
    one.resize(1);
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
BENCHMARK(BM_ConcurrentSaves)->Threads(1)->Threads(2)->Threads(5)->Threads(10)->Threads(20)->MinTime(BenchMinTime(2.0))->UseRealTime();

// Floor of the concurrent saves: the disk's one-row commit rate, one plain
// connection of the server's settings (FULL) committing one inserted row per
// transaction, back to back.
void BM_OneRowCommitFloor(benchmark::State& state) {
  SettleDisk(state, Server());
  {
    QSqlDatabase db = FloorConnection(state, Server(), "bench-commit-floor");
    QSqlQuery begin(db), insert(db), commit(db);
    insert.prepare(QStringLiteral("INSERT INTO T_B12 (F_ID, F_NAME) VALUES (?, ?)"));
    const int serial = ++gSerial;
    int n = 0;
    for (auto _ : state) {
      begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
      insert.addBindValue(QStringLiteral("c%1-%2").arg(serial).arg(++n));
      insert.addBindValue(QStringLiteral("足浴 项目"));
      if (!insert.exec()) state.SkipWithError(insert.lastError().text().toStdString().c_str());
      commit.exec(QStringLiteral("COMMIT"));
    }
    state.SetItemsProcessed(state.iterations());
  }
  QSqlDatabase::removeDatabase("bench-commit-floor");
}
BENCHMARK(BM_OneRowCommitFloor)->MinTime(BenchMinTime(2.0))->UseRealTime();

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

}  // namespace

// The servers stop before Qt's own globals go away.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rc = RunBenchmarks(argc, argv);
  for (auto& s : gServers) s.reset();
  return rc;
}
