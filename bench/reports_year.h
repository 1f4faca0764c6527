// A year of a busy shop for the report benchmarks: the demo shop and 300
// bills a day of 5 lines (appserver/demo_history.h) from 2025-01-01 to
// 2025-12-31, generated once into a cached database file (WEXO_BENCH_CACHE,
// else bench-cache beside the program; a smoke run generates two days), and
// the in-process server over it with the workstation's globals set as a
// cashier's login sets them.
#pragma once
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>

#include "appserver/database.h"
#include "appserver/program/demo_history.h"
#include "appserver/program/demo_shop.h"
#include "appserver/sql_dialect.h"
#include "bench/bench_run.h"
#include "bench/read_rows.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "tests/support/proxy_fixture.h"

namespace reports_year {

// The year, a business day and a month of it.
inline const TDateTime FirstDay = TDateTime::EncodeDate(2025, 1, 1);
inline const char* const DayStart = "2025-06-16 10:00:00";
inline const char* const DayEnd = "2025-06-17 02:00:00";
inline const char* const MonthStart = "2025-06-01 10:00:00";
inline const char* const MonthEnd = "2025-07-01 02:00:00";
inline const char* const YearStart = "2025-01-01 10:00:00";
inline const char* const YearEnd = "2026-01-01 02:00:00";

inline QString CacheFile() {
  QString dir = qEnvironmentVariable("WEXO_BENCH_CACHE");
  if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-cache");
  QDir().mkpath(dir);
  return dir + (BenchSmokeRun() ? QStringLiteral("/reports_smoke_v5.db") : QStringLiteral("/reports_year_v5.db"));
}

// The demo shop and the year's history of a day from 10:00 to 02:00, with
// the planner's statistics as a maintained database has them (without them
// SQLite walks every commission row of the year for a month).
inline void MakeYear(TDatabase& db) {
  InitDemoShop(db, {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")});
  // PostgreSQL: the year written without the triggers that keep the day
  // sums, which the change of the business end time below then makes at
  // once (row by row they would take many minutes for a year).
  const bool postgres = db.Dialect().DialectKind() == TSqlDialect::Kind::PostgreSQL;
  // Outside a prepared statement, as ANALYZE below.
  const auto plain = [&](const char* aSql) {
    QSqlQuery q(db.Connection());
    if (!q.exec(QString::fromLatin1(aSql))) throw std::runtime_error(q.lastError().text().toStdString());
  };
  if (postgres) plain("SET session_replication_role = replica");
  TDemoHistoryOptions o;
  o.firstDay = BenchSmokeRun() ? TDateTime::EncodeDate(2025, 6, 16) : FirstDay;
  o.days = BenchSmokeRun() ? 2 : 365;
  o.billsPerDay = 300;
  o.linesPerBill = 5;
  o.keyPrefix = QStringLiteral("Y");
  GenerateDemoHistory(db, o);
  if (postgres) plain("SET session_replication_role = DEFAULT");
  // The technicians' line table, which those triggers keep too, made anew
  // as its schema file fills it.
  if (postgres) {
    plain("DELETE FROM T_CONSUMEWORKERLINE");
    plain("INSERT INTO T_CONSUMEWORKERLINE SELECT * FROM V_CONSUMEWORKERLINE");
  }
  // The business day of the history, as the shop's parameters give it to
  // the windows.
  db.Exec(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '10:00:00' WHERE F_ID = 'BusinessStartTime'"), {});
  db.Exec(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '02:00:00' WHERE F_ID = 'BusinessEndTime'"), {});
  // Outside a prepared statement: PostgreSQL prepares no ANALYZE. On
  // PostgreSQL vacuumed too, as its autovacuum leaves a year's rows long
  // since written (the pages' visibility known, so an index that holds
  // every column a read needs answers it alone).
  plain(postgres ? "VACUUM ANALYZE" : "ANALYZE");
}

// Makes the cached database once.
inline void MakeCache(const QString& aFile) {
  if (QFile::exists(aFile)) return;
  // A file of this process's own: two benchmarks may make it at once.
  const QString part = aFile + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
  QFile::remove(part);
  {
    TProxyFixture server(nullptr, 4, [&](TAppServerSettings& s) { s.database.file = part; });
    MakeYear(server.Server().Database());
  }
  QFile::rename(part, aFile);
}

struct TShop {
  // SQLite: the cached file. PostgreSQL: a database of the benchmark's own
  // cluster, the year generated into it at each run.
  explicit TShop(TSqlDialect::Kind aKind = TSqlDialect::Kind::SQLite)
      : file(aKind == TSqlDialect::Kind::SQLite ? (MakeCache(CacheFile()), CacheFile()) : QString()),
        server(nullptr, 8, [this](TAppServerSettings& s) { if (!file.isEmpty()) s.database.file = file; }, aKind) {
    if (aKind != TSqlDialect::Kind::SQLite) MakeYear(Db());
    SetWexoAppPath(server.Folder());
    // The templates as the build copies them, <build>/bin/Report, from <build>/bench.
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), QCoreApplication::applicationDirPath() +
                                             QStringLiteral("/../bin/Report"), server.Folder()});
    BaseDSSM = &base;
    CdsDSSM = &cds;
    CurrentShopID = QStringLiteral("001");
    DefaultShopList = QStringLiteral("'001'");
    LoginUserName = QStringLiteral("收银员");
    UserPopedom = QString(400, u'6');
    LoadSystemParameter();
    LoadShopParameter(CurrentShopID);
    TGetLocalDataForm form;
    form.GetData();
  }
  ~TShop() {
    CdsDSSM = nullptr;
    BaseDSSM = nullptr;
  }
  TDatabase& Db() { return server.Server().Database(); }
  QString file;
  TProxyFixture server;
  TBaseDSSM base;
  TCdsDSSM cds;
};

// The shop of a database kind, made on first use; the workstation's
// connections and globals then reach it.
inline std::map<TSqlDialect::Kind, std::unique_ptr<TShop>>& Shops() {
  static std::map<TSqlDialect::Kind, std::unique_ptr<TShop>> shops;
  return shops;
}
inline TShop& Shop(TSqlDialect::Kind aKind = TSqlDialect::Kind::SQLite) {
  std::unique_ptr<TShop>& shop = Shops()[aKind];
  if (!shop) shop = std::make_unique<TShop>(aKind);
  GlobalConnectionPool = &shop->server.Pool();
  SetWexoAppPath(shop->server.Folder());
  BaseDSSM = &shop->base;
  CdsDSSM = &shop->cds;
  return *shop;
}

// Ends the shops' servers while the application still runs (main's last
// step: after it their windows' threads and timers are gone).
inline void CloseShops() { Shops().clear(); }

// A time as the database stores it.
inline QVariant Time(const char* aText, TSqlDialect::Kind aKind = TSqlDialect::Kind::SQLite) {
  return Shop(aKind).Db().ToDb(Variant(TDateTime::StrToDateTime(QString::fromUtf8(aText))), TColumnKind::DateTime);
}

// Runs a statement on the shop of a kind and reads every column of every row.
inline int64_t ReadAll(const QString& aSql, const QVariantList& aValues,
                       TSqlDialect::Kind aKind = TSqlDialect::Kind::SQLite) {
  return ReadRows(Shop(aKind).Db(), aSql, aValues);
}

}  // namespace reports_year
