// The member searches over bases of several sizes (WEXO_MEMBER_SEARCH_SIZES,
// a comma list; 10,000, 100,000 and 1,000,000 members by default, 2,000 in
// a smoke run), on SQLite and on PostgreSQL: the card payment dialog's
// search and the browser's typed search through the proxies, each beside
// its floor (the same members read one by one by id through the proxies)
// and the plain LIKE statement of before on the database alone. The
// members are made by one statement on the database, their indexes by its
// triggers.
#include <QSqlQuery>
#include <QStringList>
#include <cstdlib>
#include <memory>

#include "appserver/database.h"
#include "bench/bench_run.h"
#include "bench/members_by_id.h"
#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"
#include "tests/support/proxy_fixture.h"

namespace {

using Kind = TSqlDialect::Kind;

// Members M0000000…: one of ten surnames with "会员" and the number, spell
// code HY and the number, mobile 139 and the number in eight digits.
class TSearchBase {
 public:
  TSearchBase(Kind kind, int members) : FFixture(nullptr, 4, {}, kind) {
    TDatabase& db = FFixture.Server().Database();
    TWriteTransaction tx(db);
    if (kind == Kind::SQLite)
      db.Exec(QStringLiteral(
                  "INSERT INTO T_CLIENT (F_ID, F_NAME, F_NAMEABC, F_MOVETEL, F_STATE, F_SHOPID, F_CANCOSTMONEY, F_INTEGRAL) "
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                  "SELECT printf('M%07d', i), substr('张王李赵刘陈杨黄周吴', i % 10 + 1, 1) || '会员' || i, 'HY' || i, "
                  "printf('139%08d', i), CASE WHEN i % 20 = 0 THEN '停用' ELSE '正常' END, '001', i % 1000, i % 300 FROM n"),
              {members});
    else
      db.Exec(QStringLiteral(
                  "INSERT INTO T_CLIENT (F_ID, F_NAME, F_NAMEABC, F_MOVETEL, F_STATE, F_SHOPID, F_CANCOSTMONEY, F_INTEGRAL) "
                  "SELECT 'M' || lpad(i::text, 7, '0'), substr('张王李赵刘陈杨黄周吴', i % 10 + 1, 1) || '会员' || i, "
                  "'HY' || i, '139' || lpad(i::text, 8, '0'), CASE WHEN i % 20 = 0 THEN '停用' ELSE '正常' END, '001', "
                  "i % 1000, i % 300 FROM generate_series(0, ? - 1) i"),
              {members});
    tx.Commit();
    db.Exec(QStringLiteral("ANALYZE"));
    CurrentShopID = QStringLiteral("001");
  }
  TDatabase& Database() { return FFixture.Server().Database(); }

 private:
  TProxyFixture FFixture;
};

std::unique_ptr<TSearchBase>& BaseHolder() {
  static std::unique_ptr<TSearchBase> base;
  return base;
}

// One base at a time: the benchmarks of a size and database run together.
TSearchBase& Base(Kind kind, int members) {
  std::unique_ptr<TSearchBase>& base = BaseHolder();
  static std::pair<Kind, int> made{Kind::SQLite, 0};
  if (!base || made != std::pair{kind, members}) {
    base.reset();
    base = std::make_unique<TSearchBase>(kind, members);
    made = {kind, members};
  }
  return *base;
}

const QString DialogText = QStringLiteral(u"会员1234");
const QStringList TypedTexts{QStringLiteral(u"会员1234"), QStringLiteral("00001234")};

QStringList Ids(const Variant& packet) {
  TClientDataSet ds;
  ds.SetData(packet);
  QStringList ids;
  for (ds.First(); !ds.Eof(); ds.Next()) ids << ds.FieldByName(QStringLiteral("F_ID"))->AsString();
  return ids;
}

int Rows(QSqlQuery q) {
  int n = 0;
  while (q.next()) ++n;
  return n;
}

QString Containing(const QString& text) { return u'%' + text + u'%'; }

void CardDialogSearch(benchmark::State& state, Kind kind, int members) {
  Base(kind, members);
  int rows = 0;
  for (auto _ : state) {
    rows = Ids(TClientRuleClient().GetByNameByPhoneByMoveTelByNameABCOrderByShopId(DialogText, QStringLiteral("001")))
               .size();
    if (rows == 0) state.SkipWithError("the search found nothing");
  }
  state.counters["rows"] = rows;
}

void CardDialogSearchByIDFloor(benchmark::State& state, Kind kind, int members) {
  Base(kind, members);
  ReadMembersById(state, Ids(TClientRuleClient().GetByNameByPhoneByMoveTelByNameABCOrderByShopId(DialogText, QStringLiteral("001"))));
}

// The statement of before the indexes, on the database alone.
void CardDialogPlainLike(benchmark::State& state, Kind kind, int members) {
  TDatabase& db = Base(kind, members).Database();
  const QString like = Containing(DialogText);
  for (auto _ : state)
    benchmark::DoNotOptimize(Rows(db.Exec(
        QStringLiteral("SELECT c.F_ID, c.F_NAME, c.F_SEX, c.F_MOVETEL, c.F_TELEPHONE, c.F_ADDRESS, c.F_STATE, c.F_SHOPID, "
                       "c.F_NAMEABC, c.F_CARDTYPEID, t.F_NAME AS F_CardTypeName, c.F_CANCOSTMONEY, c.F_PRESENTMONEY "
                       "FROM T_CLIENT c LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
                       "WHERE c.F_NAME LIKE ? OR c.F_TELEPHONE LIKE ? OR c.F_MOVETEL LIKE ? OR UPPER(c.F_NAMEABC) LIKE ? "
                       "ORDER BY CASE WHEN c.F_SHOPID = ? THEN 0 ELSE 1 END, c.F_SHOPID, c.F_ID"),
        {like, like, like, like, QStringLiteral("001")})));
}

// Part of a name, then part of a mobile number.
void TypedSearch(benchmark::State& state, Kind kind, int members) {
  Base(kind, members);
  int rows = 0;
  for (auto _ : state) {
    rows = 0;
    for (const QString& text : TypedTexts) {
      const int found = Ids(TClientRuleClient().GetVByIDNamePhoneMoveTel(text, QStringLiteral("001"))).size();
      if (found == 0) state.SkipWithError("the search found nothing");
      rows += found;
    }
  }
  state.counters["rows"] = rows;
}

void TypedSearchByIDFloor(benchmark::State& state, Kind kind, int members) {
  Base(kind, members);
  QStringList ids;
  for (const QString& text : TypedTexts) ids << Ids(TClientRuleClient().GetVByIDNamePhoneMoveTel(text, QStringLiteral("001")));
  ReadMembersById(state, ids);
}

void TypedSearchPlainLike(benchmark::State& state, Kind kind, int members) {
  TDatabase& db = Base(kind, members).Database();
  for (auto _ : state)
    for (const QString& text : TypedTexts) {
      const QString like = Containing(text);
      benchmark::DoNotOptimize(Rows(db.Exec(
          QStringLiteral("SELECT * FROM T_CLIENT WHERE F_ID = ? OR F_INTERNALCARDID = ? OR UPPER(F_NAME) LIKE ? "
                         "OR UPPER(F_NAMEABC) LIKE ? OR F_MOVETEL LIKE ? OR F_TELEPHONE LIKE ?"),
          {text, text, like, like, like, like})));
    }
}

std::vector<int> Sizes() {
  if (BenchSmokeRun()) return {2000};
  const char* env = std::getenv("WEXO_MEMBER_SEARCH_SIZES");
  std::vector<int> sizes;
  for (const QString& s : QString::fromLatin1(env ? env : "10000,100000,1000000").split(u',', Qt::SkipEmptyParts))
    if (s.trimmed().toInt() > 0) sizes.push_back(s.trimmed().toInt());
  return sizes;
}

const bool Registered = [] {
  using TBody = void (*)(benchmark::State&, Kind, int);
  const std::pair<const char*, TBody> bodies[] = {
      {"BM_MemberSearchCardDialog", CardDialogSearch},   {"BM_MemberSearchCardDialogByIDFloor", CardDialogSearchByIDFloor},
      {"BM_MemberSearchCardDialogPlainLike", CardDialogPlainLike}, {"BM_MemberSearchTyped", TypedSearch},
      {"BM_MemberSearchTypedByIDFloor", TypedSearchByIDFloor}, {"BM_MemberSearchTypedPlainLike", TypedSearchPlainLike}};
  for (const Kind kind : {Kind::SQLite, Kind::PostgreSQL})
    for (const int members : Sizes())
      for (const auto& [name, body] : bodies)
        benchmark::RegisterBenchmark(
            (std::string(name) + (kind == Kind::SQLite ? "/SQLite/" : "/PostgreSQL/") + std::to_string(members)).c_str(),
            [body = body, kind, members](benchmark::State& state) { body(state, kind, members); })
            ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

// The base's server and cluster go before the application does.
void CloseMemberSearchBases() { BaseHolder().reset(); }
