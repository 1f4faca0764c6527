// The history clearing's goals: clearing and restoring a year of takings of
// a busy shop (100,000 checkouts, each with its reception, two lines, a
// technician per line and a payment) through the server methods, beside the
// floor of a plain INSERT … SELECT and DELETE of the same rows; and a 2 MB
// file stored and read back, beside the floor of the same packet's round
// trip to a save that refuses it before the database.
#include "bench/bench_run.h"

#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/goods/day_sum_bulk.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/file_rule_client.h"
#include "proxies/members/month_rule_client.h"
#include "tests/support/proxy_fixture.h"

namespace {

const QString YearStart = QStringLiteral("2025-01-01 00:00:00");
const QString YearEnd = QStringLiteral("2025-12-31 23:59:59");

class THistoryShop {
 public:
  THistoryShop() : FFixture(nullptr, 4) {
    TDatabase& db = FFixture.Server().Database();
    const int bills = BenchSmokeRun() ? 200 : 100000;
    TWriteTransaction tx(db);
    QSqlQuery checkout = db.Prepare(QStringLiteral(
        "INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_DATETIME, F_CONSUME, F_GATHERING, F_USERID) "
        "VALUES (?, '001', ?, ?, 256, 256, 'u')"));
    QSqlQuery payment = db.Prepare(QStringLiteral(
        "INSERT INTO T_CHECKOUTPAYMENT (F_ID, F_CHECKOUTID, F_TYPE, F_GATHERING) VALUES (?, ?, '现金', 256)"));
    QSqlQuery reception = db.Prepare(QStringLiteral(
        "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_CHECKOUTID, F_STATE, F_DATETIME) VALUES (?, '001', 'R1', ?, '1', ?)"));
    QSqlQuery line = db.Prepare(QStringLiteral(
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_AMOUNT, F_GATHERINGSUM) VALUES (?, ?, 'G1', 128, 1, 128)"));
    QSqlQuery worker = db.Prepare(QStringLiteral(
        "INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, F_MONEY) VALUES (?, ?, ?, 'H1', 'A1', 128)"));
    const auto run = [](QSqlQuery& q, const QVariantList& values) {
      for (const QVariant& v : values) q.addBindValue(v);
      TDatabase::Exec(q);
    };
    for (int i = 1; i <= bills; ++i) {
      const QString id = QStringLiteral("001-%1").arg(i, 6, 10, QLatin1Char('0'));
      // Spread over the year, a bill every few minutes.
      const QString at = QDateTime(QDate(2025, 1, 1), QTime(10, 0))
                             .addSecs(qint64(i) * 365 * 24 * 3600 / (bills + 1))
                             .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      run(checkout, {id, at, at});
      run(payment, {id + QStringLiteral("-P"), id});
      run(reception, {id + QStringLiteral("-R"), id, at});
      for (int n = 1; n <= 2; ++n) {
        const QString lineId = id + QStringLiteral("-C%1").arg(n);
        run(line, {lineId, id + QStringLiteral("-R")});
        run(worker, {id + QStringLiteral("-W%1").arg(n), lineId, id + QStringLiteral("-R")});
      }
    }
    tx.Commit();
    db.ReleaseThreadConnection();
  }
  TProxyFixture& Fixture() { return FFixture; }

 private:
  TProxyFixture FFixture;
};

THistoryShop& Shop() {
  static THistoryShop shop;
  return shop;
}

bool Clear(benchmark::State& state) {
  QString message;
  if (TMonthRuleClient().ClearGathering(YearStart, YearEnd, QStringLiteral("001"), QString(), false, 0, message)) return true;
  state.SkipWithError(message.toStdString().c_str());
  return false;
}

bool Restore(benchmark::State& state) {
  QString message;
  if (TMonthRuleClient().ResumeGathering(YearStart, YearEnd, QStringLiteral("001"), QString(), message)) return true;
  state.SkipWithError(message.toStdString().c_str());
  return false;
}

void BM_ClearYearOfTakings(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    if (!Clear(state)) break;
    state.PauseTiming();
    const bool back = Restore(state);
    state.ResumeTiming();
    if (!back) break;
  }
}
BENCHMARK(BM_ClearYearOfTakings)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3));

void BM_RestoreYearOfTakings(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    state.PauseTiming();
    const bool cleared = Clear(state);
    state.ResumeTiming();
    if (!cleared || !Restore(state)) break;
  }
}
BENCHMARK(BM_RestoreYearOfTakings)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3));

// The floor: the same rows copied out and deleted by plain statements in
// one transaction, then put back the same way, the day-sum triggers held
// by the bulk mark as the clear holds them (and no day summed anew).
void BM_PlainMoveFloor(benchmark::State& state) {
  Shop();
  TDatabase& db = Shop().Fixture().Server().Database();
  const char* const tables[] = {"T_CONSUMEWORKER", "T_CONSUME", "T_RECEIVE", "T_CHECKOUTPAYMENT", "T_CHECKOUT"};
  const auto move = [&](const QString& aFrom, const QString& aTo) {
    TWriteTransaction tx(db);
    DaySumBulk::Begin(db);
    for (const char* t : tables) {
      const QString from = QLatin1String(t) + aFrom, to = QLatin1String(t) + aTo;
      db.Exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(to, from));
      db.Exec(QStringLiteral("DELETE FROM %1").arg(from));
    }
    DaySumBulk::End(db);
    tx.Commit();
  };
  for (auto _ : state) {
    move(QString(), QStringLiteral("_BAK"));
    state.PauseTiming();
    move(QStringLiteral("_BAK"), QString());
    state.ResumeTiming();
  }
  db.ReleaseThreadConnection();
}
BENCHMARK(BM_PlainMoveFloor)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3));

// A new file row of aBytes as a delta.
Variant FileDelta(int aId, const QByteArray& aBytes) {
  TClientDataSet rows;
  rows.SetData(TFileRuleClient().GetFileDataByAutoID(-1));
  rows.Append();
  rows.FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(aId);
  rows.FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(TDateTime::Now());
  rows.FieldByName(QStringLiteral("F_FILE"))->SetAsBytes(aBytes);
  rows.FieldByName(QStringLiteral("F_FILENAME"))->SetAsString(QStringLiteral("bench.xls"));
  rows.Post();
  return rows.Delta();
}

void SetFileLimit(int aKB) {
  TDatabase& db = Shop().Fixture().Server().Database();
  db.Exec(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '%1' WHERE F_ID = 'FileManageSize'").arg(aKB));
  db.ReleaseThreadConnection();
}

void BM_FileStoredAndReadBack(benchmark::State& state) {
  Shop();
  SetFileLimit(4096);
  const QByteArray bytes(2 * 1024 * 1024, 'f');
  int id = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const Variant delta = FileDelta(++id, bytes);
    state.ResumeTiming();
    int errors = 0;
    QString message;
    TFileRuleClient().Save(delta, errors, message);
    TClientDataSet back;
    back.SetData(TFileRuleClient().GetFileDataByAutoID(id));
    if (errors != 0 || back.FieldByName(QStringLiteral("F_FILE"))->AsBytes().size() != bytes.size()) {
      state.SkipWithError("file not stored");
      break;
    }
  }
}
BENCHMARK(BM_FileStoredAndReadBack)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20));

// The floor: the same packet sent to a save that refuses it for its size
// before the database, and the answer back.
void BM_FilePacketRoundTripFloor(benchmark::State& state) {
  Shop();
  SetFileLimit(1);
  const QByteArray bytes(2 * 1024 * 1024, 'f');
  const Variant delta = FileDelta(-5, bytes);
  for (auto _ : state) {
    int errors = 0;
    QString message;
    TFileRuleClient().Save(delta, errors, message);
    if (errors == 0) {
      state.SkipWithError("refusal expected");
      break;
    }
  }
  SetFileLimit(4096);
}
BENCHMARK(BM_FilePacketRoundTripFloor)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20));

}  // namespace
