// The member import of a workbook of 2,000 rows: each row in its own call
// through the proxies on loopback (member, balance-log row, numbering),
// beside the floor of the same inserts run on the database in one
// transaction.
#include "bench/bench_run.h"

#include <QSqlQuery>

#include "appserver/database.h"
#include "foundation/app_info.h"
#include "members/client_import.h"
#include "platform/client_data_set.h"
#include "tests/support/proxy_fixture.h"

namespace {

// Sheet and both "rows" counters take the number from here, so the reported count agrees with the
// rows really made, in a smoke run too.
int ImportRows() { return BenchSmokeRun() ? 50 : 2000; }

TProxyFixture& Server() {
  static TProxyFixture fixture(nullptr, 4);
  CurrentShopID = QStringLiteral("001");
  LoginUserName = QStringLiteral(u"管理员");
  return fixture;
}

// The cells are matched by position, by the import as well as by the floor, which reads cells 0 to
// 7. In run 2, row 7 has the id I2-00007 and a balance of 7; balances start again at 0 every 500
// rows.
std::vector<QStringList> Sheet(int aRun) {
  std::vector<QStringList> rows;
  for (int i = 0; i < ImportRows(); ++i)
    rows.push_back({QStringLiteral("I%1-%2").arg(aRun).arg(i, 5, 10, QChar(u'0')), QStringLiteral(u"导入会员%1").arg(i),
                    QStringLiteral(u"女"), QString(), QStringLiteral("139%1").arg(i, 8, 10, QChar(u'0')),
                    QString::number(i % 500), QStringLiteral("1990-05-01"), QStringLiteral("001"), QStringLiteral("95"),
                    QString(), QString(), QString(), QStringLiteral("10"), QString()});
  return rows;
}

void Clear(TDatabase& aDb) {
  aDb.Exec(QStringLiteral("DELETE FROM T_CLIENT WHERE F_ID LIKE 'I%'"), {});
  aDb.Exec(QStringLiteral("DELETE FROM T_MONEYLOG WHERE F_MEMBERID LIKE 'I%'"), {});
}

void BM_MemberImport(benchmark::State& state) {
  TDatabase& db = Server().Server().Database();
  // Starts at 0 in each call of the function, so ids such as I1-00000 come back; Clear at the top
  // of the loop keeps them from meeting their predecessors.
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Clear(db);
    TClientImport import;
    QStringList errors, done, failed;
    import.ReadRows(Sheet(++run), errors);
    state.ResumeTiming();
    import.Import(done, failed, {}, Server().Folder() + QStringLiteral("/InportClientError.xlsx"));
    // An import counts as complete only when no row is reported as failed and none is left in the
    // import's own dataset.
    if (!failed.isEmpty() || import.Rows().RecordCount() != 0) state.SkipWithError("a row was refused");
  }
  state.counters["rows"] = ImportRows();
}
BENCHMARK(BM_MemberImport)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3));

// The floor: the member and its balance-log row inserted on the database,
// every row in one transaction.
void BM_MemberImportFloor(benchmark::State& state) {
  TDatabase& db = Server().Server().Database();
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Clear(db);
    const std::vector<QStringList> sheet = Sheet(++run);
    state.ResumeTiming();
    // Opened after the timing resumes, so preparing the statements and the commit are part of the
    // floor.
    TWriteTransaction tx(db);
    QSqlQuery member = db.Prepare(QStringLiteral(
        "INSERT INTO T_CLIENT (F_AUTOID, F_ID, F_NAME, F_SEX, F_TELEPHONE, F_MOVETEL, F_SHOPID, F_CANCOSTMONEY, "
        "F_SERVEREBATE, F_STATE, F_REBATE, F_BORNDATE, F_PASSWORD, F_INTEGRAL) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 100, ?, ?, ?)"));
    QSqlQuery log = db.Prepare(QStringLiteral(
        "INSERT INTO T_MONEYLOG (F_ID, F_DATETIME, F_ACTION, F_USERID, F_OLDMONEY, F_CURMONEY, F_KEYID, F_SHOPID, "
        "F_MEMBERID, F_MEMBERNAME, F_REMARK) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)"));
    int n = 0;
    for (const QStringList& r : sheet) {
      ++n;
      // Values are bound in the order of the question marks, which is not that of the sheet: the
      // shop in cell 7 comes before the balance in cell 5. F_REBATE is written into the statement
      // and has no value here. The keys 900001 onwards repeat in each run, which again relies on
      // Clear.
      for (const QVariant& v : {QVariant(900000 + n), QVariant(r[0]), QVariant(r[1]), QVariant(r[2]), QVariant(r[3]),
                                QVariant(r[4]), QVariant(r[7]), QVariant(r[5].toInt()), QVariant(95),
                                QVariant(QStringLiteral(u"正常")), QVariant(r[6]), QVariant(QStringLiteral("x")),
                                QVariant(10)})
        member.addBindValue(v);
      db.Exec(member);
      for (const QVariant& v : {QVariant(QStringLiteral("IL%1-%2").arg(run).arg(n)), QVariant(r[6]),
                                QVariant(QStringLiteral(u"批量导会员")), QVariant(QStringLiteral(u"管理员")),
                                QVariant(r[5].toInt()), QVariant(r[0]), QVariant(QStringLiteral("001")), QVariant(r[0]),
                                QVariant(r[1]), QVariant(QStringLiteral(u"通过[批量导会员]余额从[0]变化到[%1]").arg(r[5]))})
        log.addBindValue(v);
      db.Exec(log);
    }
    tx.Commit();
  }
  state.counters["rows"] = ImportRows();
}
BENCHMARK(BM_MemberImportFloor)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3));

}  // namespace
