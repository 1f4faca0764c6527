// The day sums that the checkout keeps of the lines and their technicians
// for the reports: after every road that writes a bill's rows (checkout,
// an open bill's lines, lines edited and moved, the checkout undone for an
// edit, the bill deleted, a goods item's kind changed, the business end
// time changed, the takings cleared into the history and restored)
// they equal the lines summed anew, on SQLite and on PostgreSQL; and the
// per-day reports read from them give the answers the lines give.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include "appserver/program/demo_history.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/members/business_report_rule_client.h"
#include "proxies/members/month_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "tests/reports/live_checkout.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/app_server_fixture.h"

namespace worker_day_sums {

QString Q(const char* s) { return QString::fromUtf8(s); }

// The day sums' tables with their views of the lines, keys and sums.
struct TSums {
  const char *table, *view, *keys, *sums;
};
const TSums Sums[] = {
    {"T_CONSUMEWORKERSUM", "V_CONSUMEWORKERSHARE",
     "F_DATE, F_BEFORE, F_SHOPID, F_USERID, F_CARDPAY, F_WORKERID, F_SERVICE, F_SMALL, F_TYPE1ID, F_ISNAMED, F_ISADDCLOCK",
     "F_AMOUNT, F_MONEY, F_DEDUCT"},
    {"T_CONSUMESUM", "V_CONSUMESHARE", "F_DATE, F_BEFORE, F_SHOPID, F_BILLSHOPID, F_USERID, F_GOODSID, F_PRICEKEY, F_PRICE",
     "F_AMOUNT, F_SUM, F_GATHERINGSUM, F_PROFIT"},
    {"T_CONSUMEENTRYSUM", "V_CONSUMEENTRYSHARE", "F_DATE, F_BEFORE, F_BILLSHOPID, F_GOODSID, F_PRICEKEY, F_PRICE",
     "F_AMOUNT, F_SUM, F_GATHERINGSUM, F_PROFIT"},
    {"T_CONSUMELINESUM", "V_CONSUMELINESHARE", "F_DATE, F_BEFORE, F_SHOPID, F_USERID",
     "F_SUM, F_COST, F_GATHERINGSUM, F_PRACTICESUM, F_AMOUNT, F_TICKETMONEY, F_OLDPRICE, F_PRICE"},
    {"T_STAFFLINESUM", "V_STAFFLINESHARE", "F_DATE, F_BEFORE, F_SHOPID, F_USERID",
     "F_DEDUCT, F_MONEY, F_GATHERINGSUM, F_AMOUNT"}};

class WorkerDaySums : public ReportServerTest {
 protected:
  static void SetUpSuiteOn(TSqlDialect::Kind aKind) {
    SetUpTestSuiteOn(aKind);
    AddPayTypesAndSmallItem();
    Sql("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '02:00:00' WHERE F_ID = 'BusinessEndTime'");
    Sql("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_CARDTYPEID, F_CANCOSTMONEY) VALUES ('DSM', '会员', '001', 'K1', 1000)");
    TDemoHistoryOptions o;
    o.firstDay = TDateTime::EncodeDate(2024, 5, 4);
    o.days = 3;
    o.billsPerDay = 12;
    o.linesPerBill = 4;
    o.keyPrefix = Q("W");
    GenerateDemoHistory(Db(), o);
    // At the end of a business day and just before it.
    Bill("E1", "001", "2024-05-06 02:00:00", {{"S1", 1, 100, "A02", true, 20}});
    Bill("E2", "001", "2024-05-06 01:59:59", {{"S3", 1, 30, "A02", false, 5}});
  }
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::SQLite); }

  // The rows of a statement as text, in order: aKeys columns as they
  // are, the sums as whole numbers.
  static QStringList Rows(const QString& aSql, int aKeys) {
    QStringList rows;
    QSqlQuery q = Db().Exec(aSql, {});
    while (q.next()) {
      QStringList cells;
      for (int i = 0; i < q.record().count(); ++i)
        cells << (i < aKeys ? q.value(i).toString() : QString::number(q.value(i).toDouble(), 'f', 0));
      rows << cells.join(u'|');
    }
    return rows;
  }

  // Every sum table's rows, as text.
  static QStringList AllSums() {
    QStringList rows;
    for (const TSums& t : Sums)
      rows << Rows(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(Q(t.table), Q(t.keys)), 1000);
    return rows;
  }

  // The day sums kept, beside the lines summed anew.
  static void ExpectSumsOfTheLines(const char* aAfter) {
    for (const TSums& t : Sums) {
      const QString keys = Q(t.keys), sums = Q(t.sums);
      QStringList summed;
      for (const QString& c : sums.split(QStringLiteral(", "))) summed << QStringLiteral("SUM(%1)").arg(c);
      const int n = int(keys.count(u',')) + 1;
      const QStringList kept = Rows(QStringLiteral("SELECT %1, %2, F_ROWS FROM %3 ORDER BY %1").arg(keys, sums, Q(t.table)), n);
      const QStringList lines = Rows(QStringLiteral("SELECT %1, %2, COUNT(*) FROM %3 GROUP BY %1 ORDER BY %1")
                                         .arg(keys, summed.join(QStringLiteral(", ")), Q(t.view)),
                                     n);
      ASSERT_FALSE(lines.isEmpty()) << aAfter << ' ' << t.table;
      EXPECT_EQ(kept, lines) << aAfter << ' ' << t.table;
    }
  }

  void Roads() {
    ExpectSumsOfTheLines("the migration's fill and the history");
    live_checkout::CheckOut(live_checkout::TwoReceptions(Q("DS1"), Q("2024-05-05 15:00:00"), Q("现金")));
    live_checkout::CheckOut(live_checkout::TwoReceptions(Q("DS2"), Q("2024-05-05 23:30:00"), Q("储值卡")));
    live_checkout::CheckOut(live_checkout::TwoReceptions(Q("DS3"), Q("2024-05-06 01:00:00"), Q("现金")));
    ExpectSumsOfTheLines("checkouts");
    // A bill still open: its lines count by their entry.
    Sql("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_DATETIME) VALUES ('DSO', '001', ?)", {Time("2024-05-05 20:00:00")});
    Sql("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_AMOUNT, F_GATHERINGSUM, F_ENTERDATETIME) "
        "VALUES ('DSOL', 'DSO', 'G1', 20, 2, 40, ?)", {Time("2024-05-05 20:05:00")});
    Sql("UPDATE T_CONSUME SET F_ENTERDATETIME = ? WHERE F_ID = 'DSOL'", {Time("2024-05-06 01:00:00")});
    ExpectSumsOfTheLines("an open bill");
    // An update moves the sums only when it changes a column they read of
    // a line they count (an open bill's technicians count in none).
    Sql("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, F_MONEY, F_DEDUCT) "
        "VALUES ('DSOW', 'DSOL', 'DSO', 'H1', 'A01', 40, 6)");
    const struct {
      const char* sql;
      bool moves;
    } updates[] = {
        {"UPDATE T_CONSUME SET F_REMARK = 'x' WHERE F_ID = 'DS1L2'", false},
        {"UPDATE T_CONSUMEWORKER SET F_MONEYFACTOR = 2 WHERE F_ID = 'DS1W1'", false},
        {"UPDATE T_CONSUMEWORKER SET F_DEDUCT = 7, F_MONEY = 30 WHERE F_ID = 'DSOW'", false},
        {"UPDATE T_CONSUME SET F_GATHERINGSUM = 35 WHERE F_ID = 'DSOL'", true},
        {"UPDATE T_CONSUME SET F_GATHERINGSUM = F_GATHERINGSUM - 1 WHERE F_ID = 'DS1L2'", true},
        {"UPDATE T_CONSUMEWORKER SET F_DEDUCT = 9.75 WHERE F_ID = 'DS1W1'", true},
    };
    for (const auto& u : updates) {
      const QStringList before = AllSums();
      Sql(Q(u.sql));
      EXPECT_EQ(AllSums() != before, u.moves) << u.sql;
      ExpectSumsOfTheLines(u.sql);
    }
    // A line's amount and a technician's commission edited, a line moved
    // to another bill, a technician changed.
    Sql("UPDATE T_CONSUME SET F_AMOUNT = 3, F_PRICE = 18.5, F_COST = 4 WHERE F_ID = 'DS1L2'");
    Sql("UPDATE T_CONSUME SET F_TICKETMONEY = 5, F_OLDPRICE = 35 WHERE F_ID = 'DS3L3'");
    Sql("UPDATE T_RECEIVE SET F_SHOPID = '002' WHERE F_ID = 'DS3R2'");
    Sql("UPDATE T_CONSUMEWORKER SET F_DEDUCT = 12.5, F_ISNAMED = 1, F_ISADDCLOCK = 1 WHERE F_ID = 'DS1W1'");
    Sql("UPDATE T_CONSUME SET F_RECEIVEID = 'DS3R1' WHERE F_ID = 'DS2L3'");
    Sql("UPDATE T_CONSUMEWORKER SET F_WORKERID = 'A03' WHERE F_ID = 'DS3W2'");
    ExpectSumsOfTheLines("lines edited and moved");
    // The checkout moved to the next day and to another operator.
    Sql("UPDATE T_CHECKOUT SET F_CHECKOUTDATETIME = ?, F_USERID = '值班经理' WHERE F_ID = 'DS3'", {Time("2024-05-06 02:30:00")});
    ExpectSumsOfTheLines("the checkout moved");
    live_checkout::Undo(Q("DS2"), true);
    ExpectSumsOfTheLines("the checkout undone for an edit");
    live_checkout::Undo(Q("DS1"), false);
    ExpectSumsOfTheLines("the bill deleted");
    Sql("UPDATE T_GOODS SET F_TIMEKEEPING = 0, F_GOODSTYPE1ID = 'T9' WHERE F_ID = 'S3'");
    ExpectSumsOfTheLines("a goods item's kind changed");
    Sql("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '01:00:00' WHERE F_ID = 'BusinessEndTime'");
    ExpectSumsOfTheLines("the business end time changed");
    Sql("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '02:00:00' WHERE F_ID = 'BusinessEndTime'");
    Sql("UPDATE T_GOODS SET F_TIMEKEEPING = 30, F_GOODSTYPE1ID = 'T1' WHERE F_ID = 'S3'");
    ExpectSumsOfTheLines("both back");
  }

  // The per-day reads with the day sums (the shop's business end time is
  // the one asked for) and with the lines alone (it is not).
  void SameAnswersAsTheLines() {
    struct TRead {
      QString name;
      std::function<Variant()> read;
    };
    std::vector<TRead> reads;
    for (const char* shops : {"'001'", "'001','002'"})
      for (bool byWorkerShop : {false, true})
        for (bool small : {false, true}) {
          const QString s = Q(shops), tag = s + (byWorkerShop ? Q(" ws") : QString()) + (small ? Q(" small") : QString());
          reads.push_back({Q("service ") + tag, [=] {
                             return TWorkerRuleClient().GetWorkerService(Q("2024-05-01 10:00:00"), Q("2024-05-10 02:00:00"),
                                                                         Q("10:00:00"), Q("02:00:00"), s, QString(), 0,
                                                                         byWorkerShop, small);
                           }});
          reads.push_back({Q("named ") + tag, [=] {
                             return TWorkerRuleClient().GetWorkerServiceNamed(Q("2024-05-01"), Q("2024-05-09"), Q("10:00:00"),
                                                                              Q("02:00:00"), s, Q("02"), 0, byWorkerShop, small);
                           }});
          reads.push_back({Q("goods ") + tag, [=] {
                             return TWorkerRuleClient().GetWorkerGoods(Q("2024-05-04 00:00:00"), Q("2024-05-06 23:59:59"),
                                                                       Q("10:00:00"), Q("02:00:00"), s, QString(), 0,
                                                                       byWorkerShop);
                           }});
        }
    for (bool total : {false, true})
      reads.push_back({Q("analysis") + (total ? Q(" total") : QString()), [=] {
                         return TBusinessReportRuleClient().GetConsumeAnalyse(
                             TDateTime::StrToDateTime(Q("2024-05-01 10:00:00")), TDateTime::StrToDateTime(Q("2024-05-10 02:00:00")),
                             Q("10:00:00"), Q("02:00:00"), Q("'001','002'"), QString(), true, total);
                       }});
    std::vector<QByteArray> fromSums;
    for (const TRead& r : reads) fromSums.push_back(r.read().toBytes());
    Sql("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '08:00:00' WHERE F_ID = 'BusinessEndTime'");
    for (size_t i = 0; i < reads.size(); ++i) {
      const QByteArray fromLines = reads[i].read().toBytes();
      EXPECT_GT(fromLines.size(), 150) << reads[i].name.toStdString();
      EXPECT_EQ(fromSums[i], fromLines) << reads[i].name.toStdString();
    }
    Sql("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '02:00:00' WHERE F_ID = 'BusinessEndTime'");
  }

  // The journals' footers of a period of whole days (from the day sums)
  // are the sums of its rows as the windows add them up: each line's cost
  // times amount rounded half to even on its own, a line without vouchers
  // left out of 实刷.
  void FootersOfWholeDays() {
    Bill("HR", "001", "2024-05-05 15:00:00", {{"S1", 1, 100, "A01", false, 5}, {"G1", 1, 20, "", false, 0}, {"G1", 1, 20, "B01", true, 1}});
    Sql("UPDATE T_CONSUME SET F_COST = 0.0003, F_AMOUNT = 0.5, F_OLDPRICE = 120 WHERE F_ID = 'HR-L1'");
    Sql("UPDATE T_CONSUME SET F_COST = 0.0003, F_AMOUNT = 0.5, F_TICKETMONEY = 2.5 WHERE F_ID = 'HR-L2'");
    Sql("UPDATE T_CONSUME SET F_COST = 0.0001, F_AMOUNT = -0.5, F_GATHERINGSUM = -10 WHERE F_ID = 'HR-L3'");
    const QString start = Q("2024-05-01 10:00:00"), end = Q("2024-05-10 02:00:00");
    for (const char* user : {"", "收银员"}) {
      SCOPED_TRACE(user);
      TClientDataSet lines, linesSums, staff, staffSums;
      lines.SetData(*user ? TConsumeRuleClient().GetVByDateUserID(start, end, Q("'001'"), Q(user))
                          : TConsumeRuleClient().GetVByDate(start, end, Q("'001'")));
      linesSums.SetData(TConsumeRuleClient().GetVByDateSums(start, end, Q("'001'"), Q(user)));
      staff.SetData(TWorkerRuleClient().GetConsumeWorker(start, end, Q("'001'"), Q(user)));
      staffSums.SetData(TWorkerRuleClient().GetConsumeWorkerSums(start, end, Q("'001'"), Q(user)));
      ASSERT_TRUE(lines.Locate(Q("F_ID"), {Variant(Q("HR-L3"))}));
      ExpectFooterOfTheRows(lines, linesSums);
      ExpectFooterOfTheRows(staff, staffSums);
    }
  }
  // The day sums' tables, every row as text.
  static std::map<QString, QStringList> KeptSums() {
    std::map<QString, QStringList> kept;
    for (const TSums& t : Sums)
      kept[Q(t.table)] = Rows(QStringLiteral("SELECT %1, %2, F_ROWS FROM %3 ORDER BY %1").arg(Q(t.keys), Q(t.sums), Q(t.table)),
                              int(Q(t.keys).count(u',')) + 1);
    return kept;
  }

  // The history's clear and restore move the takings set by set and sum
  // their days anew once: after each every table is the lines summed anew,
  // and after the restore what the triggers kept before the clear.
  void ClearAndRestore() {
    const auto before = KeptSums();
    TMonthRuleClient month;
    QString message;
    // Part of a day and a night past midnight, one shop; then the members'
    // bills of every shop.
    ASSERT_TRUE(month.ClearGathering(Q("2024-05-05 12:00:00"), Q("2024-05-06 01:30:00"), Q("001"), QString(), false, 0,
                                     message))
        << message.toStdString();
    ExpectSumsOfTheLines("a clear");
    EXPECT_NE(KeptSums(), before);
    ASSERT_TRUE(month.ClearGathering(Q("2024-05-01"), Q("2024-05-31"), QString(), Q("DSM"), false, 0, message))
        << message.toStdString();
    ExpectSumsOfTheLines("a member's clear");
    ASSERT_TRUE(month.ResumeGathering(Q("2024-05-06 00:00:00"), Q("2024-05-06 01:30:00"), QString(), QString(), message))
        << message.toStdString();
    ExpectSumsOfTheLines("a part restored");
    ASSERT_TRUE(month.ResumeGathering(Q("1900-01-01"), Q("3000-01-01"), QString(), QString(), message))
        << message.toStdString();
    ExpectSumsOfTheLines("the restore");
    EXPECT_EQ(KeptSums(), before);
  }
  // The goods detail's head shows 毛利 of the whole period before the rows
  // come: it is what the window then sums, each row's (price - cost) times
  // amount rounded half to even, with costs of three and four places.
  void GoodsProfitAsTheWindowSumsIt() {
    Bill("GP", "001", "2024-05-05 16:00:00", {{"S1", 1, 100, "A01", false, 5}, {"G1", 1, 20, "", false, 0}, {"G1", 1, 20, "", false, 0}});
    Sql("UPDATE T_CONSUME SET F_PRICE = 20.01, F_COST = 0.0003, F_AMOUNT = 0.5 WHERE F_ID = 'GP-L1'");
    Sql("UPDATE T_CONSUME SET F_PRICE = 19.99, F_COST = 0.125, F_AMOUNT = 0.25 WHERE F_ID = 'GP-L2'");
    Sql("UPDATE T_CONSUME SET F_PRICE = 0.01, F_COST = 12.3456, F_AMOUNT = -0.5 WHERE F_ID = 'GP-L3'");
    GoodsProfitAsTheRows(Q("2024-05-01 10:00:00"), Q("2024-05-10 02:00:00"), 3);
  }
  // The goods detail's 毛利 of a period is its rows' (more than aRows).
  static void GoodsProfitAsTheRows(const QString& start, const QString& end, int aRows) {
    for (int lines : {0, 1})
      for (const char* user : {"", "收银员"}) {
        SCOPED_TRACE(std::to_string(lines) + user);
        TConsumeRuleClient rule;
        TClientDataSet rows, sums;
        rows.SetData(lines == 0 ? rule.GetGoodsSaleFilterDetailA(start, end, Q("'001'"), Q(user))
                                : rule.GetGoodsSaleFilterDetail(start, end, Q("'001'"), true, Q(user)));
        ASSERT_GT(rows.RecordCount(), aRows);
        sums.SetData(rule.GetGoodsSaleDetailSums(start, end, Q("'001'"), lines, Q(user)));
        Currency profit;
        for (rows.First(); !rows.Eof(); rows.Next()) {
          const auto at = [&](const char* f) { return rows.FieldByName(Q(f))->AsCurrency(); };
          profit += (at("F_PRICE") - at("F_COST")) * at("F_AMOUNT");
        }
        EXPECT_EQ(sums.FieldByName(Q("F_GrossProfit"))->AsCurrency(), profit);
      }
  }
  // Lines whose cost times amount, both in ten-thousandths, is past 64
  // bits save with their bill; the day sums are the lines summed anew and
  // the consumption journal's footer and the goods detail's 毛利 from them
  // are each line's exact products.
  void CostTimesAmountPastSixtyFourBits() {
    // The bills are saved by the cashier of the session.
    TAppServerFixture::NameTestOperator(Q("收银员"));
    const struct {
      Currency cost;
      int amount;
    } cases[] = {{Currency::fromRaw(99999999900), 922337},
                 {Currency::fromRaw(99999999900), -100000},
                 {Currency::fromRaw(12345678900), 7654323}};
    live_checkout::TBill b(Q("BC"), Q("现金"), QString(), TDateTime::StrToDateTime(Q("2024-06-03 15:00:00")));
    b.User = Q("收银员");
    b.Receptions = {{Q("BCR"), QString(), QString()}};
    Currency sum;
    for (const auto& c : cases) {
      b.Lines.push_back(
          {Q("BCL") + QString::number(b.Lines.size() + 1), Q("BCR"), Q("G1"), c.amount, Currency(1), c.cost});
      sum += Currency(c.amount);
    }
    b.Payments = {{Q("现金"), sum}};
    ASSERT_NO_FATAL_FAILURE(live_checkout::CheckOut(b));
    ExpectSumsOfTheLines("lines past 64 bits");
    const QString start = Q("2024-06-01 10:00:00"), end = Q("2024-06-05 02:00:00");
    TClientDataSet rows, sums;
    rows.SetData(TConsumeRuleClient().GetVByDate(start, end, Q("'001'")));
    ASSERT_EQ(rows.RecordCount(), 3);
    sums.SetData(TConsumeRuleClient().GetVByDateSums(start, end, Q("'001'"), QString()));
    ExpectFooterOfTheRows(rows, sums);
    GoodsProfitAsTheRows(start, end, 0);
  }
};

TEST_F(WorkerDaySums, FollowTheLinesOnEveryRoad) { Roads(); }
TEST_F(WorkerDaySums, JournalFootersOfWholeDays) { FootersOfWholeDays(); }
TEST_F(WorkerDaySums, ReadsGiveTheLinesAnswers) { SameAnswersAsTheLines(); }
TEST_F(WorkerDaySums, ClearAndRestoreSumTheirDaysOnce) { ClearAndRestore(); }
TEST_F(WorkerDaySums, GoodsDetailProfitAsTheWindowSumsIt) { GoodsProfitAsTheWindowSumsIt(); }
TEST_F(WorkerDaySums, CostTimesAmountPastSixtyFourBits) { CostTimesAmountPastSixtyFourBits(); }
// SQLite runs an UPDATE OF trigger only for an update that sets one of its
// columns: each names every column whose change its condition waits for
// (the comparisons outside a NOT (...)).
TEST_F(WorkerDaySums, UpdateTriggersNameEveryColumnTheyWaitFor) {
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND sql LIKE '%UPDATE OF%' AND "
                                          "tbl_name IN ('T_CONSUME', 'T_CONSUMEWORKER', 'T_RECEIVE', 'T_CHECKOUT')"), {});
  const QRegularExpression shape(QStringLiteral("UPDATE OF (.*?) ON \\w+ WHEN (.*?) BEGIN"),
                                 QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpression negated(QStringLiteral("NOT \\([^()]*\\)"));
  const QRegularExpression compared(QStringLiteral("old\\.(\\w+) IS NOT new\\.\\1\\b"));
  int triggers = 0;
  while (q.next()) {
    const QString name = q.value(0).toString();
    const QRegularExpressionMatch m = shape.match(q.value(1).toString());
    ASSERT_TRUE(m.hasMatch()) << name.toStdString();
    const QStringList named = m.captured(1).split(QStringLiteral(", "));
    QString when = m.captured(2);
    when.remove(negated);
    int waited = 0;
    for (auto it = compared.globalMatch(when); it.hasNext(); ++waited) {
      const QString column = it.next().captured(1);
      EXPECT_TRUE(named.contains(column)) << name.toStdString() << " " << column.toStdString();
    }
    EXPECT_GT(waited, 0) << name.toStdString();
    ++triggers;
  }
  EXPECT_GE(triggers, 17);
}

class WorkerDaySumsOnPostgres : public WorkerDaySums {
 protected:
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(WorkerDaySumsOnPostgres, FollowTheLinesOnEveryRoad) { Roads(); }
TEST_F(WorkerDaySumsOnPostgres, JournalFootersOfWholeDays) { FootersOfWholeDays(); }
TEST_F(WorkerDaySumsOnPostgres, ReadsGiveTheLinesAnswers) { SameAnswersAsTheLines(); }
TEST_F(WorkerDaySumsOnPostgres, ClearAndRestoreSumTheirDaysOnce) { ClearAndRestore(); }
TEST_F(WorkerDaySumsOnPostgres, GoodsDetailProfitAsTheWindowSumsIt) { GoodsProfitAsTheWindowSumsIt(); }
TEST_F(WorkerDaySumsOnPostgres, CostTimesAmountPastSixtyFourBits) { CostTimesAmountPastSixtyFourBits(); }

}  // namespace worker_day_sums
