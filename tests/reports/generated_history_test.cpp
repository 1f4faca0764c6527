// The engines over a generated month of a busy shop: their totals are the
// raw rows summed.
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <map>
#include <tuple>

#include "appserver/database.h"
#include "appserver/program/demo_history.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/staff/worker_rule_client.h"
#include "reports/engines/worker_report_rule.h"
#include "tests/support/proxy_fixture.h"

namespace {

// Fills one database per suite with a generated April and five hand-made bills in May, then
// compares the reports and the totals kept on members with the raw rows behind them. The checks
// are methods of this base class, each called by two TEST_F lines, so the same body runs on SQLite
// and on PostgreSQL. They read the database without writing to it, so they can share it and run in
// any order. The May bills carry no member and lie after the April limit, which keeps them out of
// the checks on members and on the month.
class GeneratedHistory : public ::testing::Test {
 protected:
  // Runs once per suite, before its first test. The dialect is the one thing that differs between
  // the two suites, so the rows written here must suit both databases.
  static void SetUpSuiteOn(TSqlDialect::Kind aKind) {
    FFixture = new TProxyFixture({}, 8, {}, aKind);
    TDatabase& db = FFixture->Server().Database();
    db.Exec(QStringLiteral("INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ISQUEUE) VALUES ('H1', '技师', 0, 1)"));
    // A technician has two keys: A1 to A6 is the archive id that commission rows refer to, 01 to
    // 06 the job number that reports show. A2 in the edge bills below is therefore 02 in the
    // expected keys.
    for (int i = 1; i <= 6; ++i)
      db.Exec(QStringLiteral("INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_STATE, F_SHOPID, F_HEADSHIPID) "
                             "VALUES (?, ?, ?, '正常', '001', 'H1')"),
              {QStringLiteral("A%1").arg(i), QStringLiteral("0%1").arg(i), QStringLiteral("技师%1").arg(i)});
    db.Exec(QStringLiteral("INSERT INTO T_GOODS (F_ID, F_NAME, F_PRICE, F_TIMEKEEPING, F_HUMANAMOUNT) VALUES ('S1', '足浴', 98, 60, 1)"));
    db.Exec(QStringLiteral("INSERT INTO T_GOODS (F_ID, F_NAME, F_PRICE, F_TIMEKEEPING, F_HUMANAMOUNT) VALUES ('S2', '按摩', 158, 60, 1)"));
    db.Exec(QStringLiteral("INSERT INTO T_GOODS (F_ID, F_NAME, F_PRICE, F_TIMEKEEPING) VALUES ('G1', '可乐', 8, 0)"));
    db.Exec(QStringLiteral("INSERT INTO T_CHECKOUTTYPE (F_ID, F_NAME, F_ORDERINDEX) VALUES ('P1', '现金', 1)"));
    db.Exec(QStringLiteral("INSERT INTO T_CHECKOUTTYPE (F_ID, F_NAME, F_ORDERINDEX) VALUES ('P2', '储值卡', 2)"));
    TDemoHistoryOptions o;
    o.firstDay = TDateTime::EncodeDate(2024, 4, 1);
    o.days = 30;
    o.billsPerDay = 20;
    const TDemoHistoryResult r = GenerateDemoHistory(db, o);
    // 30 days of 20 bills each make 600.
    ASSERT_EQ(r.bills, 600);
    // After the month, bills at the edges of the business day (a small
    // goods item among them) and a line without a commission row's flag.
    db.Exec(QStringLiteral("INSERT INTO T_GOODS (F_ID, F_NAME, F_PRICE, F_TIMEKEEPING, F_ISSMALL) VALUES ('S3', '小项', 30, 30, 1)"));
    const struct {
      const char *at, *goods;
      QVariant named;
    } edges[] = {{"2024-05-05 02:00:00.000", "S1", 1}, {"2024-05-05 02:00:00.500", "S2", 0},
                 {"2024-05-05 01:59:59.999", "S3", 0}, {"2024-05-05 10:00:00.000", "G1", QVariant()},
                 {"2024-05-06 00:00:00.000", "S3", QVariant()}};
    // The counter gives the bills the ids E1 to E5 in the order of the table above.
    int n = 0;
    for (const auto& e : edges) {
      const QString id = QStringLiteral("E%1").arg(++n);
      // The first 19 characters are the time to the second, and the digits after the dot are added
      // as milliseconds: "02:00:00.500" becomes 02:00:00 plus 500. ToDb then brings the value into
      // the form the database at hand stores.
      const QVariant at = db.ToDb(Variant(TDateTime::StrToDateTime(QString::fromLatin1(e.at).left(19)).IncMilliSecond(
                                             QString::fromLatin1(e.at).mid(20).toInt())),
                                  TColumnKind::DateTime);
      // One id serves the bill, its receipt, its line and its commission row, so the joins of the
      // checks find exactly one row of each per edge bill. A missing link in this chain would drop
      // the bill from the raw sums.
      db.Exec(QStringLiteral("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME) VALUES (?, '001', ?)"), {id, at});
      db.Exec(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_CHECKOUTID) VALUES (?, '001', ?)"), {id, id});
      db.Exec(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_AMOUNT) VALUES (?, ?, ?, 1.5)"),
              {id, id, QString::fromLatin1(e.goods)});
      // The money and the deduction have four decimals, which puts steps finer than a cent into
      // the sums compared. A null named flag is written as null, and the expected sums read it as
      // not named.
      db.Exec(QStringLiteral("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_HEADSHIPID, F_WORKERID, F_ISNAMED, F_MONEY, "
                             "F_DEDUCT) VALUES (?, ?, 'H1', 'A2', ?, 33.3333, 0.0001)"),
              {id, id, e.named});
    }
  }
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::SQLite); }
  static void TearDownTestSuite() {
    delete FFixture;
    // The pointer is shared with the PostgreSQL suite, which fills it anew in its own set-up.
    FFixture = nullptr;
  }
  void SetUp() override { SetWexoAppPath(FFixture->Folder()); }

  // The sum of a money column over the rows of a statement.
  static Currency Sum(const QString& sql) {
    // The rows are added here one by one as Currency and not with SUM in the statement, so the
    // expected value does not rest on the arithmetic of the database. No rows give zero.
    TDatabase& db = FFixture->Server().Database();
    QSqlQuery q = db.Exec(sql, {});
    Currency s;
    while (q.next()) s += db.FromDb(q.value(0), TColumnKind::Money).toCurrency(true);
    return s;
  }
  // Null cells are skipped. The walk moves the cursor and leaves it at the end, so a caller that
  // needs a certain row must go to it again.
  static Currency Column(TClientDataSet& ds, const char* field) {
    Currency s;
    for (ds.First(); !ds.Eof(); ds.Next())
      if (!ds.FieldByName(QString::fromLatin1(field))->IsNull()) s += ds.FieldByName(QString::fromLatin1(field))->AsCurrency();
    return s;
  }

  // Walked on SQLite and on PostgreSQL.
  void TotalsAndDaysAddUpToTheSavedRows();
  void BillsKeepTheMembersConsumptionTotals();
  void CardConversionsKeepTheirChangeRecords();
  void RechargesKeepTheMembersTotals();
  void PerformanceReadsEqualTheCommissionRowsSummedByBusinessDay();
  // One pointer for both suites, as the PostgreSQL class inherits it. The inherited tear-down
  // deletes the server and clears the pointer before the next suite starts its own.
  static inline TProxyFixture* FFixture = nullptr;
};

// Replaces the suite set-up and inherits the rest, the tear-down included.
class GeneratedHistoryOnPostgres : public GeneratedHistory {
 protected:
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

// The end is 02:00 on 1 May because the last business day, 30 April, runs past midnight until
// then.
const QString MonthStart = QStringLiteral("2024-04-01 10:00:00"), MonthEnd = QStringLiteral("2024-05-01 02:00:00");

void GeneratedHistory::TotalsAndDaysAddUpToTheSavedRows() {
  // The expected commission, by the time of checkout. No lower limit is needed, as the history
  // begins on 1 April; the upper one leaves out the edge bills of 5 and 6 May.
  const Currency lines = Sum(QStringLiteral(
      "SELECT cw.F_MONEY FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
      "JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID JOIN T_CHECKOUT co ON co.F_ID = r.F_CHECKOUTID "
      "WHERE co.F_CHECKOUTDATETIME <= '2024-05-01 02:00:00'"));
  // This table needs no limit, as the edge bills write nothing to it.
  const Currency sold = Sum(QStringLiteral("SELECT F_MONEY FROM T_SUPPLEMENTWORKER"));
  // Without this floor, an empty history would pass the comparisons below as zero equals zero.
  ASSERT_GT(lines, Currency(10000));
  TClientDataSet totals;
  TWorkerReportRule::GetWorkerSaleTotal(false, true, MonthStart, MonthEnd, QStringLiteral("10:00:00"), QStringLiteral("02:00:00"),
                                        QStringLiteral("'001'"), QString(), &totals, QString(), true, true);
  // One row for each of the six technicians.
  EXPECT_EQ(totals.RecordCount(), 6);
  // The report splits the commission over three columns, so it is their sum that has to meet the
  // raw total. A row counted in two columns or in none would show here.
  EXPECT_EQ(Column(totals, "f_NOserverMONEY") + Column(totals, "f_serverMONEY") + Column(totals, "f_GoodMONEY"), lines);
  EXPECT_EQ(Column(totals, "F_SUPPLEMENT"), sold);
  TClientDataSet days;
  TWorkerReportRule::GetWorkerSale(TDateTime::StrToDateTime(MonthStart), TDateTime::StrToDateTime(MonthEnd), QStringLiteral("10:00:00"),
                                   QStringLiteral("02:00:00"), QStringLiteral("'001'"), QString(), false, &days,
                                   QStringLiteral("F_DATE;F_WORKERID"), false, true, true, true);
  // 180 rows: each of the six technicians has one on each of the 30 business days.
  EXPECT_EQ(days.RecordCount(), 30 * 6);
  // One row per technician and business day: the first-row rule loses nothing.
  EXPECT_EQ(Column(days, "f_NOserverMONEY") + Column(days, "f_serverMONEY") + Column(days, "f_GoodMONEY"), lines);
  EXPECT_EQ(Column(days, "F_SUPPLEMENT"), sold);
}
TEST_F(GeneratedHistory, TotalsAndDaysAddUpToTheSavedRows) { TotalsAndDaysAddUpToTheSavedRows(); }
TEST_F(GeneratedHistoryOnPostgres, TotalsAndDaysAddUpToTheSavedRows) { TotalsAndDaysAddUpToTheSavedRows(); }

// Each member's consumption total and count agree with the bills the
// history checked out for the member, as a checkout keeps them (the member
// list's 消费总额 and 消费次数).
void GeneratedHistory::BillsKeepTheMembersConsumptionTotals() {
  TDatabase& db = FFixture->Server().Database();
  // Money is compared in whole cents: 98.50 becomes 9850 on both sides, so the last digits of a
  // floating sum cannot make equal amounts differ. The inner join leaves out members without a
  // bill, which the count after the loop looks at.
  QSqlQuery q = db.Exec(QStringLiteral(
      "SELECT c.F_ID, ROUND(COALESCE(c.F_CONSUMETOTALMONEY, 0) * 100), ROUND(SUM(co.F_GATHERINGSUM) * 100), "
      "c.F_CONSUMETOTALTIME, COUNT(*) FROM T_CLIENT c JOIN T_CHECKOUT co ON co.F_CLIENTID = c.F_ID "
      "GROUP BY c.F_ID, c.F_CONSUMETOTALMONEY, c.F_CONSUMETOTALTIME"),
      {});
  int members = 0;
  while (q.next()) {
    ++members;
    const std::string id = q.value(0).toString().toStdString();
    // A sum of zero would also match a member whose total was not kept, because COALESCE turns
    // that null into zero.
    EXPECT_GT(q.value(2).toLongLong(), 0) << id;
    EXPECT_EQ(q.value(1).toLongLong(), q.value(2).toLongLong()) << id;
    EXPECT_EQ(q.value(3).toInt(), q.value(4).toInt()) << id;
  }
  // The loop proves nothing when the join finds no rows, so a minimum of members is required.
  EXPECT_GT(members, 20);
  // A member without a bill keeps no total.
  EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CLIENT c WHERE COALESCE(c.F_CONSUMETOTALMONEY, 0) <> 0 AND NOT "
                                     "EXISTS (SELECT 1 FROM T_CHECKOUT co WHERE co.F_CLIENTID = c.F_ID)"),
                      {})
                .toInt(),
            0);
}
TEST_F(GeneratedHistory, BillsKeepTheMembersConsumptionTotals) { BillsKeepTheMembersConsumptionTotals(); }
TEST_F(GeneratedHistoryOnPostgres, BillsKeepTheMembersConsumptionTotals) { BillsKeepTheMembersConsumptionTotals(); }

// Each card conversion of the money log has its change record, as 换卡/转卡管理
// lists it: the two rows name the record, and the record keeps the
// balances those rows leave.
void GeneratedHistory::CardConversionsKeepTheirChangeRecords() {
  TDatabase& db = FFixture->Server().Database();
  // The next two checks count mismatches and expect none, which an empty table would satisfy too.
  EXPECT_GT(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CARDCHANGELOG WHERE F_TYPE = '转卡'"), {}).toInt(), 0);
  // Counts log rows without a fitting record. The row of the card paid out must match the record's
  // old member and old balance, the row of the card paid in the new member and the balance after.
  // With 100 moved, a row from 100 to 0 and one from 50 to 150 fit a record of money 100, old
  // balance 100 and new balance 150. F_AUTOID is cast because F_KEYID is text, and PostgreSQL does
  // not compare a number with text by itself.
  EXPECT_EQ(db.Scalar(QStringLiteral(
                          "SELECT COUNT(*) FROM T_MONEYLOG l WHERE l.F_ACTION IN ('转卡转出', '转卡转入') AND NOT EXISTS "
                          "(SELECT 1 FROM T_CARDCHANGELOG c WHERE CAST(c.F_AUTOID AS VARCHAR(20)) = l.F_KEYID AND "
                          "((l.F_ACTION = '转卡转出' AND l.F_MEMBERID = c.F_CLIENTID AND ROUND(l.F_OLDMONEY * 100) = "
                          "ROUND(c.F_OLDCANCOSTMONEY * 100)) OR (l.F_ACTION = '转卡转入' AND l.F_MEMBERID = c.F_NEWCLIENTID AND "
                          "ROUND(l.F_CURMONEY * 100) = ROUND(c.F_CLIENTCANCOSTMONEY * 100))) AND "
                          "ROUND(ABS(l.F_CURMONEY - l.F_OLDMONEY) * 100) = ROUND(c.F_MONEY * 100))"),
                      {})
                .toInt(),
            0);
  // The other direction: a record with no log row, with one or with three is counted here, while
  // the check above starts from the log and cannot see a record that no row names.
  EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CARDCHANGELOG c WHERE (SELECT COUNT(*) FROM T_MONEYLOG l "
                                     "WHERE l.F_KEYID = CAST(c.F_AUTOID AS VARCHAR(20))) <> 2"),
                      {})
                .toInt(),
            0);
}
TEST_F(GeneratedHistory, CardConversionsKeepTheirChangeRecords) { CardConversionsKeepTheirChangeRecords(); }
TEST_F(GeneratedHistoryOnPostgres, CardConversionsKeepTheirChangeRecords) { CardConversionsKeepTheirChangeRecords(); }

// Each member's recharge total, count and last time agree with the
// recharges the history wrote for the member, as the member overview shows
// them beside its list.
void GeneratedHistory::RechargesKeepTheMembersTotals() {
  TDatabase& db = FFixture->Server().Database();
  // The columns are read by position below: 1 and 2 are the kept and the summed total, 3 and 4 the
  // kept and the counted number, 5 and 6 the kept and the latest time, 7 the sum paid. The total
  // is the amount credited, F_CANCOSTMONEY, and not the amount paid.
  const QString agg = QStringLiteral(
      "SELECT c.F_ID, ROUND(COALESCE(c.F_SUPPLEMENTTOTALMONEY, 0) * 100), ROUND(SUM(s.F_CANCOSTMONEY) * 100), "
      "c.F_SUPPLEMENTTOTALTIME, COUNT(*), c.F_LASTSUPPLEMENTDATETIME, MAX(s.F_DATETIME), ROUND(SUM(s.F_MONEY) * 100) "
      "FROM T_CLIENT c JOIN T_SUPPLEMENT s ON s.F_CLIENTID = c.F_ID GROUP BY c.F_ID, c.F_SUPPLEMENTTOTALMONEY, "
      "c.F_SUPPLEMENTTOTALTIME, c.F_LASTSUPPLEMENTDATETIME");
  QSqlQuery q = db.Exec(agg, {});
  int members = 0;
  while (q.next()) {
    ++members;
    const std::string id = q.value(0).toString().toStdString();
    EXPECT_EQ(q.value(1).toLongLong(), q.value(2).toLongLong()) << id;
    // Strictly greater, so every member in the result needs at least one recharge with a bonus.
    EXPECT_GT(q.value(2).toLongLong(), q.value(7).toLongLong()) << id;  // paid plus the bonus
    EXPECT_EQ(q.value(3).toInt(), q.value(4).toInt()) << id;
    EXPECT_EQ(q.value(5).toString(), q.value(6).toString()) << id;
  }
  // Guards against a join without rows, as above for the bills.
  EXPECT_GT(members, 5);
  // Each recharge keeps its member's card type (a recharge promotion picks
  // recharges by it).
  EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_SUPPLEMENT s JOIN T_CLIENT c ON c.F_ID = s.F_CLIENTID "
                                     "WHERE s.F_ID LIKE 'DHS%' AND COALESCE(s.F_CARDTYPEID, '') <> COALESCE(c.F_CARDTYPEID, '')"),
                      {})
                .toInt(),
            0);
  // The check before this one takes a missing type as an empty text on both sides, so it would
  // also pass if no recharge had a type at all.
  EXPECT_GT(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_SUPPLEMENT WHERE F_ID LIKE 'DHS%' AND F_CARDTYPEID IS NOT NULL"), {})
                .toInt(),
            0);
  // As the recharge journal lists them: the way it was paid on the
  // recharge and in one payment row of its amount, and the balance it left
  // as the money log has it.
  EXPECT_EQ(db.Scalar(QStringLiteral(
                          "SELECT COUNT(*) FROM T_SUPPLEMENT s WHERE s.F_ID LIKE 'DHS%' AND (COALESCE(s.F_TYPE, '') = '' "
                          "OR (SELECT COUNT(*) FROM T_SUPPLEMENTPAYMENT p WHERE p.F_SupplementID = s.F_ID AND p.F_TYPE = s.F_TYPE "
                          "AND ROUND(p.F_Money * 100) = ROUND(s.F_MONEY * 100)) <> 1 OR NOT EXISTS (SELECT 1 FROM T_MONEYLOG l "
                          "WHERE l.F_KEYID = s.F_ID AND ROUND(l.F_CURMONEY * 100) = ROUND(s.F_CLIENTCANCOSTMONEY * 100)))"),
                      {})
                .toInt(),
            0);
}
TEST_F(GeneratedHistory, RechargesKeepTheMembersTotals) { RechargesKeepTheMembersTotals(); }
TEST_F(GeneratedHistoryOnPostgres, RechargesKeepTheMembersTotals) { RechargesKeepTheMembersTotals(); }

// The three performance reads sum in the statement: per technician and
// business day they equal the commission rows summed one by one.
void GeneratedHistory::PerformanceReadsEqualTheCommissionRowsSummedByBusinessDay() {
  TDatabase& db = FFixture->Server().Database();
  // The values are also the indexes into packets below, so the three reads there must stay in this
  // order.
  enum { Rotation, Named, Goods };
  using TKey = std::tuple<int, QString, QString>;  // kind, job number, day
  using TSum = std::tuple<Currency, Currency, Currency>;
  // Builds the expected sums row by row in C++, with the rules for day and kind written out here,
  // so that they do not come from the statements under test.
  auto expected = [&](bool aCrossing, bool aSmallNamed) {
    std::map<TKey, TSum> sums;
    // The outer join keeps a line whose item is not found. Its F_TIMEKEEPING is then null, reads
    // as zero and puts the line under Goods.
    QSqlQuery q = db.Exec(QStringLiteral(
        "SELECT wk.F_ID, co.F_CHECKOUTDATETIME, g.F_TIMEKEEPING, cw.F_ISNAMED, g.F_ISSMALL, c.F_AMOUNT, cw.F_MONEY, "
        "cw.F_DEDUCT FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON "
        "c.F_RECEIVEID = r.F_ID JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID JOIN T_WORKER wk ON "
        "wk.F_ARCHIVESID = cw.F_WORKERID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID"), {});
    while (q.next()) {
      const QDateTime at = db.FromDb(q.value(1), TColumnKind::DateTime).toDateTime().toQDateTime();
      QDate day = at.date();
      // With a business day that crosses midnight, times up to and including 02:00:00.000 belong
      // to the day before. 01:59:59.999 on 5 May counts for 4 May, but 02:00:00.500 is later than
      // the limit and stays on 5 May.
      if (aCrossing && at.time() <= QTime(2, 0)) day = day.addDays(-1);
      // An item with a time is a service; the others are goods, whatever their named flag says.
      const bool service = q.value(2).toInt() > 0;
      // A small item moves from Rotation to Named when aSmallNamed is set, even if its row says
      // not named.
      const bool named = q.value(3).toInt() != 0 || (aSmallNamed && q.value(4).toInt() != 0);
      // A new key starts with three zeros, so the first row needs no special case.
      TSum& s = sums[{!service ? Goods : named ? Named : Rotation, q.value(0).toString(), day.toString(QStringLiteral("yyyy-MM-dd"))}];
      std::get<0>(s) += db.FromDb(q.value(5), TColumnKind::Money).toCurrency(true);
      std::get<1>(s) += db.FromDb(q.value(6), TColumnKind::Money).toCurrency(true);
      std::get<2>(s) += db.FromDb(q.value(7), TColumnKind::Money).toCurrency(true);
    }
    return sums;
  };
  // The first pair ends on the next calendar day, the second stays within one.
  for (const auto& [startTime, endTime] : {std::pair{"10:00:00", "02:00:00"}, std::pair{"00:00:00", "23:59:59"}})
    for (bool smallNamed : {false, true}) {
      std::map<TKey, TSum> read;
      TWorkerRuleClient workers;
      const QString s = QString::fromLatin1(startTime), e = QString::fromLatin1(endTime);
      // The period is wider than the data at both ends, so no row is lost at its limits. The goods
      // read takes no small-item flag, and its result must be the same in both rounds.
      const Variant packets[] = {
          workers.GetWorkerService(QStringLiteral("2024-03-01"), QStringLiteral("2024-05-07"), s, e, QStringLiteral("'001'"), QString(), 0, true, smallNamed),
          workers.GetWorkerServiceNamed(QStringLiteral("2024-03-01"), QStringLiteral("2024-05-07"), s, e, QStringLiteral("'001'"), QString(), 0, true, smallNamed),
          workers.GetWorkerGoods(QStringLiteral("2024-03-01"), QStringLiteral("2024-05-07"), s, e, QStringLiteral("'001'"), QString(), 0, true)};
      for (int kind : {Rotation, Named, Goods}) {
        TClientDataSet ds;
        ds.SetData(packets[kind]);
        for (ds.First(); !ds.Eof(); ds.Next()) {
          // The key must be built just like the expected one: kind, job number, then the day as
          // text.
          const TKey key{kind, ds.FieldByName("F_SHOWWORKERID")->AsString(), ds.FieldByName("F_DATE")->AsString()};
          EXPECT_FALSE(read.count(key)) << "one row per technician and day";
          read[key] = {ds.FieldByName("f_amount")->AsCurrency(), ds.FieldByName("f_MONEY")->AsCurrency(),
                       ds.FieldByName("F_DEDUCT")->AsCurrency()};
        }
      }
      // Comparing the times as text works because both have the form hh:mm:ss: "10:00:00" is
      // greater than "02:00:00" and means a crossing, "00:00:00" is less than "23:59:59" and does
      // not.
      const auto want = expected(s > e, smallNamed);
      // More keys than 30 days of 6 technicians make, so that two empty maps cannot pass as equal.
      EXPECT_GT(want.size(), 30u * 6u);
      // Whole maps are compared, so a row too many fails as surely as a missing row or a wrong
      // sum.
      EXPECT_EQ(read, want) << startTime << " " << smallNamed;
      // The edges: 02:00:00.000 counts for the day before, 02:00:00.500 for its own day.
      if (s > e) {
        EXPECT_TRUE(want.count({smallNamed ? Named : Rotation, QStringLiteral("02"), QStringLiteral("2024-05-04")}));
        // This is the S2 bill, half a second past the limit. It is not a small item, so it stays
        // under Rotation in both rounds.
        EXPECT_TRUE(want.count({Rotation, QStringLiteral("02"), QStringLiteral("2024-05-05")}));
      }
    }
}
TEST_F(GeneratedHistory, PerformanceReadsEqualTheCommissionRowsSummedByBusinessDay) { PerformanceReadsEqualTheCommissionRowsSummedByBusinessDay(); }
TEST_F(GeneratedHistoryOnPostgres, PerformanceReadsEqualTheCommissionRowsSummedByBusinessDay) { PerformanceReadsEqualTheCommissionRowsSummedByBusinessDay(); }

}  // namespace
