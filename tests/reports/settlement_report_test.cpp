// The members' settlement windows over the in-process server with the demo
// history, on SQLite and PostgreSQL: each card's opening and closing
// balances against the money log at the period's bounds and their
// difference by the period's movements, exact in Currency; the daily
// balances day by day and the chart's switches; the shop summary.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QSqlQuery>
#include <QtCharts/QAbstractSeries>
#include <QtCharts/QChart>
#include <array>
#include <map>
#include <vector>

#include "appserver/program/demo_history.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reports/analysis_chart.h"
#include "reports/settlement_report_forms.h"
#include "tests/reports/report_fixture.h"

namespace {

// One row of T_MONEYLOG, holding the card's balance just before and just after a single movement.
// The signed size of the movement is after minus before, so a payment from 100 to 70 counts as
// -30.
struct TLogRow {
  TDateTime at;
  QString id;
  Currency before, after;
  QString action;
};

// The checks are protected methods rather than test bodies, so that the same code runs under this
// fixture and under the PostgreSQL one derived from it. The suite's tests share one database, so a
// check that adds rows has to take them out again.
class Settlement : public ReportWorkstationTest {
 protected:
  static void SetUpSuiteOn(TSqlDialect::Kind aKind) {
    ReportServerTest::SetUpTestSuiteOn(aKind);
    TDemoHistoryOptions o;
    o.firstDay = TDateTime::StrToDateTime(QStringLiteral("2024-04-01 00:00:00"));
    o.days = 21;
    o.billsPerDay = 12;
    GenerateDemoHistory(Db(), o);
    // The daily check works out its 10:00 and 02:00 bounds by hand, so these two values and that
    // arithmetic must change together.
    Sql("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '10:00:00' WHERE F_ID = 'BusinessStartTime'");
    Sql("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '02:00:00' WHERE F_ID = 'BusinessEndTime'");
  }
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::SQLite); }

  // Every card's money log in time order, and the cards' balances now.
  static std::map<QString, std::vector<TLogRow>> Log() {
    // Each vector inherits the query's order, by time and then by F_ID for rows of the same
    // moment. BalanceAt depends on that order, because it takes the last matching row as the
    // latest one.
    std::map<QString, std::vector<TLogRow>> log;
    QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_MEMBERID, F_DATETIME, F_ID, F_OLDMONEY, F_CURMONEY, F_ACTION FROM "
                                           "T_MONEYLOG ORDER BY F_MEMBERID, F_DATETIME, F_ID"), {});
    while (q.next())
      log[q.value(0).toString()].push_back({Db().FromDb(q.value(1), TColumnKind::DateTime).toDateTime(), q.value(2).toString(),
                                            Db().FromDb(q.value(3), TColumnKind::Money).toCurrency(true),
                                            Db().FromDb(q.value(4), TColumnKind::Money).toCurrency(true),
                                            q.value(5).toString()});
    return log;
  }
  // The balance before aAt (aInclusive: at aAt too), as the log tells it.
  static Currency BalanceAt(const std::vector<TLogRow>& rows, TDateTime aAt, bool aInclusive) {
    // The rows must be sorted and not empty. With rows 100 to 150 on the 5th and 150 to 120 on the
    // 8th, the balance on the 6th is 150, the after of the first row. On the 4th no row matches,
    // so the answer is 100, what the card held before its first movement.
    const TLogRow* last = nullptr;
    for (const TLogRow& r : rows)
      if (r.at < aAt || (aInclusive && !(aAt < r.at))) last = &r;
    if (last) return last->after;
    return rows.front().before;
  }

  void CardsAgreeWithTheMoneyLog() {
    const auto log = Log();
    // Without a minimum number of cards, the loop below could pass while comparing almost nothing.
    ASSERT_GT(log.size(), 5u);
    TClientMonthSettlementReportForm w;
    const TDateTime start = TDateTime::StrToDateTime(QStringLiteral("2024-04-05 10:00:00"));
    const TDateTime end = TDateTime::StrToDateTime(QStringLiteral("2024-04-15 10:00:00"));
    w.dbdtehStart->setDateTime(start.toQDateTime());
    w.dbdtehEnd->setDateTime(end.toQDateTime());
    w.LoadReport();
    TClientDataSet& d = *w.DataSet();
    ASSERT_TRUE(d.Active());
    int cards = 0, moved = 0;
    for (const auto& [card, rows] : log) {
      // A card whose first movement lies after the period is left out of the count. As the record
      // count must equal that count at the end, the report may not show a row for such a card
      // either.
      if (end < rows.front().at) continue;
      ++cards;
      ASSERT_TRUE(Find(d, QStringLiteral("F_ID"), {Variant(card)}));
      // The opening leaves out a movement at the very start and the closing takes in one at the
      // very end. The loop below counts movements at both bounds, so the two balances and the
      // movements cover exactly the same rows.
      const Currency opening = BalanceAt(rows, start, false), closing = BalanceAt(rows, end, true);
      Currency recharges, spent, conversions;
      for (const TLogRow& r : rows) {
        if (r.at < start || end < r.at) continue;
        // Actions beginning with 转卡 are card conversions and keep their sign. Card payments are
        // turned round so that spending is positive. Any other action lands in the recharges,
        // including one added to the log later.
        if (r.action.startsWith(QStringLiteral("转卡")))
          conversions += r.after - r.before;
        else if (r.action == u"刷卡消费")
          spent += r.before - r.after;
        else
          recharges += r.after - r.before;
      }
      EXPECT_EQ(Money(d, "F_OPENINGBALANCE"), opening) << card.toStdString();
      EXPECT_EQ(Money(d, "F_BALANCE"), closing) << card.toStdString();
      EXPECT_EQ(Money(d, "F_SUPPLEMENTSUM"), recharges) << card.toStdString();
      EXPECT_EQ(Money(d, "F_CHECKOUTSUM"), spent) << card.toStdString();
      EXPECT_EQ(Money(d, "F_CARDCHANGE"), conversions) << card.toStdString();
      // The identity ties the log to itself as well as to the report. Opening at 100, recharging
      // 50 and spending 30 closes at 120, and 120 - 100 equals 50 - 30 + 0. It fails if one row's
      // before does not continue from the previous row's after.
      EXPECT_EQ(closing - opening, recharges - spent + conversions) << card.toStdString();
      // Counts the cards whose balance really changed, so that the test cannot pass on a period in
      // which opening and closing are equal everywhere.
      if (closing != opening) ++moved;
    }
    EXPECT_EQ(d.RecordCount(), cards);
    EXPECT_GT(moved, 5);
    EXPECT_TRUE(w.FooterText().startsWith(QStringLiteral("合计:%1").arg(cards))) << w.FooterText().toStdString();
  }

  void DaysAgreeWithTheMoneyLog() {
    const auto log = Log();
    std::map<QString, Currency> now;
    {
      // Cards without a log row have no history to read a balance from, so their present balance
      // stands for every day. The map also sets which cards belong to shop 001, since the log
      // covers the cards of all shops.
      QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_ID, F_CANCOSTMONEY FROM T_CLIENT WHERE F_SHOPID = '001'"), {});
      while (q.next()) now[q.value(0).toString()] = Db().FromDb(q.value(1), TColumnKind::Money).toCurrency(true);
    }
    TEverySingleDayForm w;
    w.dbdtehStart->setDate(QDate(2024, 4, 6));
    w.dbdtehEnd->setDate(QDate(2024, 4, 9));
    w.LoadReport();
    TClientDataSet& d = *w.DataSet();
    ASSERT_EQ(d.RecordCount(), 4);
    int day = 0;
    for (d.First(); !d.Eof(); d.Next(), ++day) {
      // The expected date comes from the row's position, so the report must give one row per day
      // in ascending order: row 0 is the 6th and row 3 the 9th.
      const TDateTime date = TDateTime::StrToDateTime(QStringLiteral("2024-04-06 00:00:00")).IncDay(day);
      EXPECT_EQ(d.FieldByName(QStringLiteral("F_DATE"))->AsDateTime().DatePart(), date);
      // The business day 10:00:00 to 02:00:00 the next morning.
      const TDateTime open = date.IncHour(10), close = date.IncDay(1).IncHour(2);
      Currency opening, closing;
      for (const auto& [card, balance] : now) {
        const auto it = log.find(card);
        opening += it == log.end() ? balance : BalanceAt(it->second, open, false);
        closing += it == log.end() ? balance : BalanceAt(it->second, close, true);
      }
      EXPECT_EQ(Money(d, "F_STARTMONEY"), opening) << day;
      EXPECT_EQ(Money(d, "F_ENDMONEY"), closing) << day;
      EXPECT_EQ(d.FieldByName(QStringLiteral("F_SHOPID"))->AsString(), QStringLiteral("001"));
    }
    // The chart: four lines over the four days; a switch hides its line only.
    const QList<QAbstractSeries*> lines = w.Chart()->chart()->series();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(w.Chart()->Labels().size(), 4);
    w.chkStartMoney->setChecked(false);
    EXPECT_FALSE(lines[0]->isVisible());
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(lines[i]->isVisible());
    EXPECT_EQ(d.RecordCount(), 4);
    w.chkStartMoney->setChecked(true);
    w.chkEndTimeMoney->setChecked(false);
    EXPECT_TRUE(lines[0]->isVisible());
    EXPECT_FALSE(lines[3]->isVisible());
    Screenshot(&w, QStringLiteral("会员每日余额"));
    w.pcMain->setCurrentIndex(1);
    w.chkEndTimeMoney->setChecked(true);
    Screenshot(&w, QStringLiteral("会员每日余额走势图"));
  }

  // The shop's timed cards day by day: a holding of 6 bought as 10 on the
  // 7th at noon and 4 used on the 8th in the afternoon, on top of what the
  // shop held before.
  void TimedHoldingsFollowPurchasesAndUses() {
    // Each call builds a new form and loads it again, so the second reading comes from the
    // database after the inserts and not from a data set loaded earlier.
    const auto days = [] {
      TEverySingleDayForm w;
      w.dbdtehStart->setDate(QDate(2024, 4, 6));
      w.dbdtehEnd->setDate(QDate(2024, 4, 9));
      w.LoadReport();
      std::vector<std::array<Currency, 4>> rows;
      TClientDataSet& d = *w.DataSet();
      for (d.First(); !d.Eof(); d.Next())
        rows.push_back({Money(d, "F_STARTTIMECOUNT"), Money(d, "F_ENDTIMECOUNT"), Money(d, "F_STARTTIMEMONEY"),
                        Money(d, "F_ENDTIMEMONEY")});
      return rows;
    };
    // The demo data may already hold timed cards, so the test compares the change between two
    // readings instead of absolute figures.
    const auto before = days();
    ASSERT_EQ(before.size(), 4u);
    const QString card = Db().Scalar(QStringLiteral("SELECT MIN(F_ID) FROM T_CLIENT WHERE F_SHOPID = '001'")).toString();
    // The rows have to agree with each other: 10 bought less 4 used leaves the 6 held now, and 10
    // at a price of 50 make the 500 of the supplement.
    Sql(QStringLiteral("INSERT INTO T_MEMBERBYTIME (F_ID, F_MEMBERID, F_GOODSID, F_AMOUNT, F_PRICE) VALUES ('TB1', ?, 'G1', 6, 50)"),
        {card});
    Sql(QStringLiteral("INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_CLIENTID, F_DATETIME, F_MONEY) VALUES ('TS1', '001', ?, ?, 500)"),
        {card, Time("2024-04-07 12:00:00")});
    Sql(QStringLiteral("INSERT INTO T_SUPPLEMENTBYTIME (F_ID, F_SUPPLEMENTID, F_GOODSID, F_AMOUNT, F_PRICE) "
                       "VALUES ('TSB1', 'TS1', 'G1', 10, 50)"));
    Sql(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_ISTIME, F_TIMEMEMBERID, F_ENTERDATETIME, F_AMOUNT, F_OLDPRICE, "
                       "F_GOODSID, F_RECEIVEID) VALUES ('TC1', 1, ?, ?, 4, 50, 'G1', 'TR1')"),
        {card, Time("2024-04-08 15:00:00")});
    const auto after = days();
    // The rows go before the second reading is asserted. A failed ASSERT returns at once and would
    // otherwise leave them in the database for the suite's other tests.
    Sql(QStringLiteral("DELETE FROM T_MEMBERBYTIME WHERE F_ID = 'TB1'"));
    Sql(QStringLiteral("DELETE FROM T_SUPPLEMENTBYTIME WHERE F_ID = 'TSB1'"));
    Sql(QStringLiteral("DELETE FROM T_SUPPLEMENT WHERE F_ID = 'TS1'"));
    Sql(QStringLiteral("DELETE FROM T_CONSUME WHERE F_ID = 'TC1'"));
    ASSERT_EQ(after.size(), 4u);
    // Counts at each day's 10:00 and the next 02:00.
    const int held[4][2] = {{0, 0}, {0, 10}, {10, 6}, {6, 6}};
    // Columns 0 and 1 are the opening and closing counts, 2 and 3 the same as money at 50 each. On
    // the 7th the day opens before the noon purchase, giving 0 and 10. On the 8th it goes from 10
    // to 6, so the closing money differs by 300.
    for (size_t day = 0; day < 4; ++day)
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(after[day][size_t(i)] - before[day][size_t(i)], Currency(held[day][i % 2] * (i < 2 ? 1 : 50)))
            << day << ' ' << i;
  }

  void ShopSummary() {
    auto* w = new TReportWindow(ClientSettlementReportDefinition(), nullptr);
    // The bounds are entered the wrong way round on purpose; the sums further down use the period
    // in its right order.
    w->dbdtehStart->setDateTime(QDateTime(QDate(2024, 4, 30), QTime(0, 0)));
    w->dbdtehEnd->setDateTime(QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
    // A start after the end goes swapped.
    const TReportArgs a = w->Args();
    EXPECT_EQ(a.start, QStringLiteral("2024-04-01 00:00:00"));
    EXPECT_EQ(a.end, QStringLiteral("2024-04-30 00:00:00"));
    EXPECT_EQ(a.shops, QStringLiteral("001"));
    w->LoadReport();
    TClientDataSet& d = *w->DataSet();
    ASSERT_GT(d.RecordCount(), 0);
    Currency recharged, spent;
    for (d.First(); !d.Eof(); d.Next()) {
      recharged += Money(d, "F_SupplementMoney");
      spent += Money(d, "F_ConsuemGatheringed");
    }
    // Both bounds are bound in this order, so each statement passed in needs exactly two
    // placeholders, the start first.
    const auto sum = [&](const char* sql) {
      return Db().FromDb(Db().Scalar(QString::fromLatin1(sql), {Time("2024-04-01 00:00:00"), Time("2024-04-30 00:00:00")}),
                         TColumnKind::Money)
          .toCurrency(true);
    };
    // The subquery leaves out supplements whose client is not in T_CLIENT, and both bounds are
    // inclusive. The report's rows must add up to the same total.
    EXPECT_EQ(recharged, sum("SELECT SUM(F_MONEY) FROM T_SUPPLEMENT WHERE F_SHOPID = '001' AND F_DATETIME >= ? AND "
                             "F_DATETIME <= ? AND F_CLIENTID IN (SELECT F_ID FROM T_CLIENT)"));
    EXPECT_EQ(spent, sum("SELECT SUM(F_CONSUME) FROM T_CHECKOUT WHERE F_SHOPID = '001' AND F_CHECKOUTDATETIME >= ? AND "
                         "F_CHECKOUTDATETIME <= ? AND F_CLIENTID IN (SELECT F_ID FROM T_CLIENT)"));
    Screenshot(w, QStringLiteral("会员消费分店汇总"));
    delete w;
  }
};

TEST_F(Settlement, CardsOpenAndCloseAsTheMoneyLogAndDifferByTheMovements) { CardsAgreeWithTheMoneyLog(); }
TEST_F(Settlement, DailyBalancesDayByDayAndTheChartSwitches) { DaysAgreeWithTheMoneyLog(); }
TEST_F(Settlement, ShopSummarySwapsThePeriodAndSumsTheShopsMembers) { ShopSummary(); }
TEST_F(Settlement, TimedHoldingsDayByDay) { TimedHoldingsFollowPurchasesAndUses(); }

TEST_F(Settlement, MonthlyReportScreenAndMenuItems) {
  TClientMonthSettlementReportForm w;
  w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 4, 5), QTime(10, 0)));
  w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 4, 15), QTime(10, 0)));
  w.LoadReport();
  Screenshot(&w, QStringLiteral("会员每月结算报表"));
  TModuleRegistry registry;
  RegisterReportWindowCommands(registry);
  // Each command is run through the registry and recognised by the caption of the window it opens,
  // which ties the menu name to the right report.
  EXPECT_EQ(OpenedCaption(registry, QStringLiteral("pmmiClientMonthSettlement")), QStringLiteral("会员每月结算报表"));
  EXPECT_EQ(OpenedCaption(registry, QStringLiteral("pmmiEverySingleDay1")), QStringLiteral("会员每日余额"));
  EXPECT_EQ(OpenedCaption(registry, QStringLiteral("pmmiClientSettlementReport")), QStringLiteral("会员消费分店汇总"));
  // Without right 22 nothing opens.
  UserPopedom[21] = u'5';
  EXPECT_NE(OpenedCaption(registry, QStringLiteral("mmiClientMonthSettlement")), QStringLiteral("会员每月结算报表"));
}

// GoogleTest calls SetUpTestSuite through the fixture class named in TEST_F, so the static method
// here hides the inherited one and the same checks run against PostgreSQL.
class SettlementOnPostgres : public Settlement {
 protected:
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(SettlementOnPostgres, CardsOpenAndCloseAsTheMoneyLogAndDifferByTheMovements) { CardsAgreeWithTheMoneyLog(); }
TEST_F(SettlementOnPostgres, DailyBalancesDayByDayAndTheChartSwitches) { DaysAgreeWithTheMoneyLog(); }
TEST_F(SettlementOnPostgres, ShopSummarySwapsThePeriodAndSumsTheShopsMembers) { ShopSummary(); }
TEST_F(SettlementOnPostgres, TimedHoldingsDayByDay) { TimedHoldingsFollowPurchasesAndUses(); }

}  // namespace
