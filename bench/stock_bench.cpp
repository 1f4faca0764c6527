// The stock goals: the month-end of a shop of 5,000 goods after a month of
// 30,000 movements, "开始月结" to the committed month, beside the floor of
// the same aggregation in plain SQL; and the ledger of that month over all
// goods, beside the floor of one pass over its rows.
#include "bench/bench_run.h"

#include <QApplication>
#include <QSqlQuery>

#include "appserver/database.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "goods/month_closing.h"
#include "goods/stock_views.h"
#include "platform/client_data_set.h"
#include "proxies/staff/storage_rule_client.h"
#include "tests/support/proxy_fixture.h"

namespace {

// A tenth of that in the smoke run of the test build.
const int Goods = BenchSmokeRun() ? 500 : 5000, Movements = BenchSmokeRun() ? 3000 : 30000;
// The month that holds all the seeded movements. It stays fixed while ClosedMonth moves on, so the
// ledger and both floors read the same month however many closings have run.
const QString FirstMonth = QStringLiteral("202601");

// Pads to five digits, so 7 becomes S00007. The seed and the ledger's goods list both take their
// keys from here and so match.
QString GoodsID(int i) { return QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0')); }

// Seeds one shop with one depot, which the benchmarks then share through Shop(). The stock rows
// are summed from the very lines inserted, so movements and balances agree; a change to the
// seeding must keep the two in step.
class TStockShop {
 public:
  TStockShop() : FFixture(nullptr, 8) {
    SetWexoAppPath(FFixture.Folder());
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("admin");
    TDatabase& db = FFixture.Server().Database();
    db.ExecuteScript(QStringLiteral(
        "INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', 'bench');"
        "INSERT INTO T_DEPOT (F_ID, F_NAME, F_SHOPID) VALUES ('01', 'main', '001');"
        "INSERT INTO T_MONTHFINANCIAL (F_NAME, F_ISCURMONTH, F_LASTMONTH, F_SHOPID) VALUES ('202601', 1, '202512', '001');"
        "INSERT INTO T_MONTH (F_NAME, F_ISCURMONTH, F_LASTMONTH) VALUES ('202601', 1, '202512')"));
    TWriteTransaction tx(db);
    QSqlQuery goods = db.Prepare(QStringLiteral(
        "INSERT INTO T_GOODS (F_ID, F_ShowID, F_NAME, F_GOODSTYPEID, F_AVAILABLE) VALUES (?, ?, ?, '2', 1)"));
    for (int i = 1; i <= Goods; ++i) {
      // The values bind by position, so they must follow the order of the column list. The goods'
      // ID serves as F_ShowID too.
      for (const QVariant& v : {QVariant(GoodsID(i)), QVariant(GoodsID(i)), QVariant(QStringLiteral(u"商品%1").arg(i))})
        goods.addBindValue(v);
      TDatabase::Exec(goods);
    }
    // The three kinds of note, each line once on its goods' row.
    std::vector<QSqlQuery> lines;
    // The order matters: the index in lines is the kind of the movement (0 in, 1 out, 2 adjust),
    // and the totals below pick their vector by the same number.
    for (const char* table : {"T_STOCKINDETAIL", "T_TAKEOUTDETAIL", "T_ADJUSTDETAIL"})
      lines.push_back(db.Prepare(QStringLiteral("INSERT INTO %1 (F_AUTOID, F_ID, F_MONTH, F_DATE, F_GOODSID, F_AMOUNT, "
                                                "F_DEPOTID, F_SHOPID, F_USERNAME) VALUES (?, ?, ?, ?, ?, ?, '01', '001', 'b')")
                                     .arg(QLatin1String(table))));
    // Goods count from 1, so slot 0 stays unused.
    std::vector<int> in(Goods + 1), out(Goods + 1), adjust(Goods + 1);
    for (int m = 0; m < Movements; ++m) {
      // Movements go round the goods while the kind turns by three. With 5000 goods, S00001 gets m
      // = 0, 5000, 10000, 15000, 20000 and 25000, of kinds 0, 2, 1, 0, 2, 1. If Goods were a
      // multiple of 3, each goods would see one kind only.
      const int g = m % Goods + 1, kind = m % 3;
      QSqlQuery& line = lines[size_t(kind)];
      // Ten movements in a row share a note number (m = 0 to 9 are N0), while F_AUTOID is unique
      // across the three tables. The day runs from 1 to 28 and so stays within January.
      for (const QVariant& v : {QVariant(m + 1), QVariant(QStringLiteral("N%1").arg(m / 10)), QVariant(FirstMonth),
                                db.ToDb(Variant(TDateTime::EncodeDateTime(2026, 1, 1 + m % 28, 10, 0, 0, 0)),
                                        TColumnKind::DateTime),
                                QVariant(GoodsID(g)), QVariant(1 + m % 5)})
        line.addBindValue(v);
      TDatabase::Exec(line);
      (kind == 0 ? in : kind == 1 ? out : adjust)[size_t(g)] += 1 + m % 5;
    }
    QSqlQuery row = db.Prepare(QStringLiteral("INSERT INTO T_STORAGE (F_AUTOID, F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, "
                                              "F_INITIAL, F_IN, F_OUT, F_ADJUST, F_ATTEMPER) VALUES (?, ?, '001', ?, '01', 10, ?, ?, ?, 0)"));
    for (int g = 1; g <= Goods; ++g) {
      // Every goods opens with 10. S00001 has six movements of 1, giving in 2, out 2 and adjust 2,
      // thus a balance of 10 + 2 - 2 + 2 = 12.
      for (const QVariant& v : {QVariant(5000000 + g), QVariant(GoodsID(g)), QVariant(FirstMonth), QVariant(in[size_t(g)]),
                                QVariant(out[size_t(g)]), QVariant(adjust[size_t(g)])})
        row.addBindValue(v);
      TDatabase::Exec(row);
    }
    tx.Commit();
    db.ReleaseThreadConnection();
  }
  TDatabase& Db() { return FFixture.Server().Database(); }

 private:
  TProxyFixture FFixture;
};

// Built on the first call and kept until the program ends, so the seeding happens once, and a
// benchmark sees what earlier ones committed.
TStockShop& Shop() {
  static TStockShop shop;
  return shop;
}

// Expects a month as yyyymm. 202601 gives 202602; 202612 first gives month 13, which rolls over to
// 202701.
QString NextMonth(const QString& month) {
  int y = month.left(4).toInt(), m = month.mid(4, 2).toInt() + 1;
  if (m > 12) {
    m = 1;
    ++y;
  }
  return QStringLiteral("%1%2").arg(y).arg(m, 2, 10, QLatin1Char('0'));
}

// Lives outside the benchmark because the library may call that function several times on the same
// database; each call must go on from the month the last one reached.
QString ClosedMonth = FirstMonth;

// As "开始月结" runs it: the month rows read, every stock row of the month
// read and carried into the packet, and the closing committed.
void BM_MonthEnd(benchmark::State& state) {
  // Called ahead of the loop so that the seeding is not timed.
  Shop();
  for (auto _ : state) {
    const QString next = NextMonth(ClosedMonth);
    TMonthClosing closing;
    closing.Load();
    QString message;
    // A failed closing ends the run with its message and leaves ClosedMonth as it was; the month
    // moves on only after Close has succeeded.
    if (!closing.Close(QStringLiteral("001"), next, ClosedMonth, message)) {
      state.SkipWithError(message.toStdString().c_str());
      break;
    }
    ClosedMonth = next;
  }
}
BENCHMARK(BM_MonthEnd)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(2.0));

// The carried rows made by one INSERT ... SELECT of the month's balances,
// rolled back.
void BM_MonthEndSqlFloor(benchmark::State& state) {
  TDatabase& db = Shop().Db();
  for (auto _ : state) {
    // Local to the pass and never committed: the rollback falls into the timed loop, and the next
    // pass can insert the same F_AUTOID values again.
    TWriteTransaction tx(db);
    // The balance becomes the new F_INITIAL, 12 for S00001, and the other amounts start at zero.
    // Adding 9000000 takes F_AUTOID 5000001 to 14000001, clear of the seeded stock rows.
    db.Exec(QStringLiteral("INSERT INTO T_STORAGE (F_AUTOID, F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, F_INITIAL, F_IN, "
                           "F_OUT, F_ADJUST, F_ATTEMPER) SELECT F_AUTOID + 9000000, F_GOODSID, F_SHOPID, '209901', "
                           "F_DEPOTID, F_INITIAL + F_IN - F_OUT + F_ADJUST + F_ATTEMPER, 0, 0, 0, 0 FROM T_STORAGE "
                           "WHERE F_SHOPID = '001' AND F_MONTH = ?"),
            {FirstMonth});
  }
  db.ReleaseThreadConnection();
}
BENCHMARK(BM_MonthEndSqlFloor)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(2.0));

// The month's movements and stock rows read and the ledger built over
// every goods of the depot.
void BM_LedgerMonth(benchmark::State& state) {
  Shop();
  std::vector<TLedgerName> goods;
  for (int g = 1; g <= Goods; ++g) goods.push_back({GoodsID(g), QStringLiteral(u"商品%1").arg(g)});
  const std::vector<TLedgerName> depots{{QStringLiteral("01"), QStringLiteral("main")}};
  for (auto _ : state) {
    TStorageRuleClient rule;
    TClientDataSet moves, rows;
    moves.SetData(rule.GetVStorageDetailByBetweenMonth(FirstMonth, FirstMonth, QStringLiteral("001"), QString(), QString()));
    rows.SetData(rule.GetVStorageByBetweenMonth(FirstMonth, FirstMonth, QStringLiteral("001"), QString(), QString()));
    std::vector<TLedgerMove> lines;
    lines.reserve(size_t(moves.RecordCount()));
    // Looked up once, since a field gives the value of whichever row the data set stands on.
    TField *month = moves.FieldByName(QStringLiteral("F_MONTH")), *depot = moves.FieldByName(QStringLiteral("F_DEPOTID")),
           *id = moves.FieldByName(QStringLiteral("F_GOODSID")), *in = moves.FieldByName(QStringLiteral("F_STOCKINAMOUNT")),
           *out = moves.FieldByName(QStringLiteral("F_TAKEOUTAMOUNT"));
    for (moves.First(); !moves.Eof(); moves.Next()) {
      TLedgerMove m;
      m.Month = month->AsString();
      m.DepotID = depot->AsString();
      m.GoodsID = id->AsString();
      m.In = in->AsCurrency();
      m.Out = out->AsCurrency();
      lines.push_back(m);
    }
    std::vector<TLedgerStock> stock;
    // Month and depot are filled in as constants, which holds only while the seed has one depot
    // and the read covers one month.
    for (rows.First(); !rows.Eof(); rows.Next())
      stock.push_back({FirstMonth, QStringLiteral("01"), rows.FieldByName(QStringLiteral("F_GOODSID"))->AsString(),
                       rows.FieldByName(QStringLiteral("F_INITIAL"))->AsCurrency(),
                       rows.FieldByName(QStringLiteral("F_AMOUNT"))->AsCurrency()});
    const std::vector<TLedgerRow> ledger = BuildStockLedger(QStringLiteral("001"), {FirstMonth}, depots, goods, lines, stock);
    // Keeps a short result from passing as a fast one. The full run needs exactly 30000 lines and
    // at least 30000 + 4 * 5000 = 50000 ledger rows.
    if (lines.size() != size_t(Movements) || ledger.size() < size_t(Movements + 4 * Goods))
      state.SkipWithError("the ledger is incomplete");
    benchmark::DoNotOptimize(ledger.data());
  }
}
BENCHMARK(BM_LedgerMonth)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(2.0));

// The same two reads, each row visited once.
void BM_LedgerMonthFloor(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    TStorageRuleClient rule;
    TClientDataSet moves, rows;
    moves.SetData(rule.GetVStorageDetailByBetweenMonth(FirstMonth, FirstMonth, QStringLiteral("001"), QString(), QString()));
    rows.SetData(rule.GetVStorageByBetweenMonth(FirstMonth, FirstMonth, QStringLiteral("001"), QString(), QString()));
    Currency sum;
    TField* in = moves.FieldByName(QStringLiteral("F_STOCKINAMOUNT"));
    for (moves.First(); !moves.Eof(); moves.Next()) sum += in->AsCurrency();
    for (rows.First(); !rows.Eof(); rows.Next()) sum += rows.FieldByName(QStringLiteral("F_AMOUNT"))->AsCurrency();
    // The sum is handed over so that the compiler cannot drop the two passes over the rows.
    benchmark::DoNotOptimize(sum);
    if (moves.RecordCount() != Movements) state.SkipWithError("the rows are incomplete");
  }
}
BENCHMARK(BM_LedgerMonthFloor)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(2.0));

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application object must exist before the first benchmark builds the fixture through
  // Shop().
  QCoreApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
