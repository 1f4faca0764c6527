// A member base of 100,000 members (5 % stopped, a fifth with timed items):
// the browser's refresh to its first page of 50 with the shop's totals, and
// a typed search by part of a name or a mobile number, each through the
// proxies on loopback beside the floor of the same statements run on the
// database alone; the card payment dialog's search beside the same members
// read by id.
#include "bench/bench_run.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include "appserver/database.h"
#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"
#include "tests/support/proxy_fixture.h"

namespace {

constexpr int Members = 100000;

class TMemberBase {
 public:
  TMemberBase() : FFixture(nullptr, 4) {
    TDatabase& db = FFixture.Server().Database();
    const int count = BenchSmokeRun() ? 2000 : Members;
    TWriteTransaction tx(db);
    QSqlQuery member = db.Prepare(QStringLiteral(
        "INSERT INTO T_CLIENT (F_ID, F_NAME, F_NAMEABC, F_MOVETEL, F_STATE, F_SHOPID, F_CANCOSTMONEY, F_INTEGRAL) "
        "VALUES (?, ?, ?, ?, ?, '001', ?, ?)"));
    QSqlQuery timed = db.Prepare(
        QStringLiteral("INSERT INTO T_MEMBERBYTIME (F_ID, F_MEMBERID, F_GOODSID, F_AMOUNT) VALUES (?, ?, 'G01', 5)"));
    const QString surnames = QStringLiteral(u"张王李赵刘陈杨黄周吴");
    for (int i = 0; i < count; ++i) {
      const QString id = QStringLiteral("M%1").arg(i, 6, 10, QChar(u'0'));
      member.addBindValue(id);
      member.addBindValue(surnames.at(i % 10) + QStringLiteral(u"会员") + QString::number(i));
      member.addBindValue(QStringLiteral("HY%1").arg(i));
      member.addBindValue(QStringLiteral("139%1").arg(i, 8, 10, QChar(u'0')));
      member.addBindValue(i % 20 == 0 ? QStringLiteral(u"停用") : QStringLiteral(u"正常"));
      member.addBindValue(i % 1000);
      member.addBindValue(i % 300);
      db.Exec(member);
      if (i % 5 == 0) {
        timed.addBindValue(QStringLiteral("T%1").arg(i));
        timed.addBindValue(id);
        db.Exec(timed);
      }
    }
    tx.Commit();
    db.Exec(QStringLiteral("ANALYZE"), {});
    CurrentShopID = QStringLiteral("001");
  }
  TDatabase& Database() { return FFixture.Server().Database(); }

 private:
  TProxyFixture FFixture;
};

TMemberBase& Base() {
  static TMemberBase base;
  return base;
}

int Rows(QSqlQuery q) {
  int n = 0;
  while (q.next()) ++n;
  return n;
}

// The first page and the totals through the proxies, into the browser's datasets.
void BM_MemberFirstPage(benchmark::State& state) {
  Base();
  int rows = 0;
  for (auto _ : state) {
    TClientRuleClient rule;
    TClientDataSet page, totals;
    page.SetData(rule.GetVPageByShopID(50, 0, QStringLiteral("'001'"), false));
    totals.SetData(rule.GetVTotalDataByShopID(QStringLiteral("'001'")));
    rows = page.RecordCount();
    if (rows != 50 || totals.IsEmpty()) state.SkipWithError("the first page is not 50 members with totals");
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_MemberFirstPage)->Unit(benchmark::kMillisecond);

// The floor: the two statements' plain equivalents on the database.
void BM_MemberFirstPageSqlFloor(benchmark::State& state) {
  TDatabase& db = Base().Database();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Rows(db.Exec(
        QStringLiteral("SELECT c.*, t.F_NAME FROM T_CLIENT c LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
                       "WHERE c.F_SHOPID IN (?) ORDER BY c.F_ID LIMIT 50 OFFSET 0"),
        {QStringLiteral("001")})));
    benchmark::DoNotOptimize(Rows(db.Exec(
        QStringLiteral("SELECT COUNT(*), SUM(F_CANCOSTMONEY), SUM(F_INTEGRAL), SUM(CASE WHEN F_STATE = ? THEN 1 ELSE 0 END) "
                       "FROM T_CLIENT WHERE F_SHOPID IN (?)"),
        {QStringLiteral(u"停用"), QStringLiteral("001")})));
  }
}
BENCHMARK(BM_MemberFirstPageSqlFloor)->Unit(benchmark::kMillisecond);

// A typed search: part of a name, then part of a mobile number.
void BM_MemberTypedSearch(benchmark::State& state) {
  Base();
  int rows = 0;
  for (auto _ : state) {
    TClientRuleClient rule;
    TClientDataSet found;
    found.SetData(rule.GetVByIDNamePhoneMoveTel(QStringLiteral(u"会员1234"), QStringLiteral("001")));
    rows = found.RecordCount();
    found.SetData(rule.GetVByIDNamePhoneMoveTel(QStringLiteral("00001234"), QStringLiteral("001")));
    if (rows == 0 || found.IsEmpty()) state.SkipWithError("the search found nothing");
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_MemberTypedSearch)->Unit(benchmark::kMillisecond);

void BM_MemberTypedSearchSqlFloor(benchmark::State& state) {
  TDatabase& db = Base().Database();
  for (auto _ : state)
    for (const QString& typed : {QStringLiteral(u"会员1234"), QStringLiteral("00001234")}) {
      const QString like = u'%' + typed + u'%';
      benchmark::DoNotOptimize(Rows(db.Exec(
          QStringLiteral("SELECT * FROM T_CLIENT WHERE F_ID = ? OR F_INTERNALCARDID = ? OR UPPER(F_NAME) LIKE ? "
                         "OR UPPER(F_NAMEABC) LIKE ? OR F_MOVETEL LIKE ? OR F_TELEPHONE LIKE ?"),
          {typed, typed, like, like, like, like})));
    }
}
BENCHMARK(BM_MemberTypedSearchSqlFloor)->Unit(benchmark::kMillisecond);

// The card payment dialog's search: part of a name, the shop's members
// first, through the proxies.
void BM_CardDialogSearch(benchmark::State& state) {
  Base();
  int rows = 0;
  for (auto _ : state) {
    TClientDataSet found;
    found.SetData(TClientRuleClient().GetByNameByPhoneByMoveTelByNameABCOrderByShopId(QStringLiteral(u"会员1234"),
                                                                                     QStringLiteral("001")));
    rows = found.RecordCount();
    if (rows == 0) state.SkipWithError("the search found nothing");
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_CardDialogSearch)->Unit(benchmark::kMillisecond);

// The floor beside it: the same members read by id through the proxies.
void BM_CardDialogSearchByIDFloor(benchmark::State& state) {
  Base();
  static QStringList ids;
  if (ids.isEmpty()) {
    TClientDataSet found;
    found.SetData(TClientRuleClient().GetByNameByPhoneByMoveTelByNameABCOrderByShopId(QStringLiteral(u"会员1234"),
                                                                                     QStringLiteral("001")));
    for (found.First(); !found.Eof(); found.Next()) ids << found.FieldByName(QStringLiteral("F_ID"))->AsString();
  }
  for (auto _ : state)
    for (const QString& id : ids) {
      TClientDataSet one;
      one.SetData(TClientRuleClient().GetByID(id));
      if (one.IsEmpty()) state.SkipWithError("a member is missing");
    }
  state.counters["rows"] = ids.size();
}
BENCHMARK(BM_CardDialogSearchByIDFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
