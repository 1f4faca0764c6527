// The engines over a generated month of a busy shop: their totals are the
// raw rows summed.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/demo_history.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "reports/engines/worker_report_rule.h"
#include "tests/support/proxy_fixture.h"

namespace {

class GeneratedHistory : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FFixture = new TProxyFixture({}, 8);
    TDatabase& db = FFixture->Server().Database();
    db.Exec(QStringLiteral("INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ISQUEUE) VALUES ('H1', '技师', 0, 1)"));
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
    ASSERT_EQ(r.bills, 600);
  }
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
  }
  void SetUp() override { SetWexoAppPath(FFixture->Folder()); }

  // The sum of a money column over the rows of a statement.
  static Currency Sum(const QString& sql) {
    TDatabase& db = FFixture->Server().Database();
    QSqlQuery q = db.Exec(sql, {});
    Currency s;
    while (q.next()) s += db.FromDb(q.value(0), TColumnKind::Money).toCurrency(true);
    return s;
  }
  static Currency Column(TClientDataSet& ds, const char* field) {
    Currency s;
    for (ds.First(); !ds.Eof(); ds.Next())
      if (!ds.FieldByName(QString::fromLatin1(field))->IsNull()) s += ds.FieldByName(QString::fromLatin1(field))->AsCurrency();
    return s;
  }

  static inline TProxyFixture* FFixture = nullptr;
};

const QString MonthStart = QStringLiteral("2024-04-01 10:00:00"), MonthEnd = QStringLiteral("2024-05-01 02:00:00");

TEST_F(GeneratedHistory, TotalsAndDaysAddUpToTheSavedRows) {
  const Currency lines = Sum(QStringLiteral(
      "SELECT cw.F_MONEY FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
      "JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID JOIN T_CHECKOUT co ON co.F_ID = r.F_CHECKOUTID "
      "WHERE co.F_CHECKOUTDATETIME <= '2024-05-01 02:00:00'"));
  const Currency sold = Sum(QStringLiteral("SELECT F_MONEY FROM T_SUPPLEMENTWORKER"));
  ASSERT_GT(lines, Currency(10000));
  TClientDataSet totals;
  TWorkerReportRule::GetWorkerSaleTotal(false, true, MonthStart, MonthEnd, QStringLiteral("10:00:00"), QStringLiteral("02:00:00"),
                                        QStringLiteral("'001'"), QString(), &totals, QString(), true, true);
  EXPECT_EQ(totals.RecordCount(), 6);
  EXPECT_EQ(Column(totals, "f_NOserverMONEY") + Column(totals, "f_serverMONEY") + Column(totals, "f_GoodMONEY"), lines);
  EXPECT_EQ(Column(totals, "F_SUPPLEMENT"), sold);
  TClientDataSet days;
  TWorkerReportRule::GetWorkerSale(TDateTime::StrToDateTime(MonthStart), TDateTime::StrToDateTime(MonthEnd), QStringLiteral("10:00:00"),
                                   QStringLiteral("02:00:00"), QStringLiteral("'001'"), QString(), false, &days,
                                   QStringLiteral("F_DATE;F_WORKERID"), false, true, true, true);
  EXPECT_EQ(days.RecordCount(), 30 * 6);
  // One row per technician and business day: the first-row rule loses nothing.
  EXPECT_EQ(Column(days, "f_NOserverMONEY") + Column(days, "f_serverMONEY") + Column(days, "f_GoodMONEY"), lines);
  EXPECT_EQ(Column(days, "F_SUPPLEMENT"), sold);
}

}  // namespace
