// The cross-shop member consumption over the in-process server: members of
// the chosen shops in other shops and other shops' members in the chosen
// shops, the card payment, the balance after each row, footer, failure
// prefix and print title.
#include <gtest/gtest.h>

#include <map>

#include <QDateTimeEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "foundation/check_combo_box.h"
#include "platform/client_data_set.h"
#include "proxies/members/client_rule_client.h"
#include "reportengine/report.h"
#include "reports/client_stride_consume_form.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

namespace {

class ClientStrideConsume : public ReportWorkstationTest {
 protected:
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::SQLite); }
  static void SetUpSuiteOn(TSqlDialect::Kind aKind) {
    ReportServerTest::SetUpTestSuiteOn(aKind);
    Sql("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', '一店'), ('002', '二店')");
    // M001 (of 001) in shop 002, 80 of it by card; a member of 002 in 001.
    Bill("X1", "002", "2024-05-02 18:00:00", {{"S1", 1, 100, "", false, 0}}, "M001");
    Sql("INSERT INTO T_CHECKOUTPAYMENT (F_ID, F_CHECKOUTID, F_TYPE, F_GATHERING) VALUES ('P1', 'CX1', '储值卡', 80)");
    Sql("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_CANCOSTMONEY) VALUES ('M201', '赵女士', '002', 300)");
    Bill("X2", "001", "2024-05-02 19:00:00", {{"G1", 1, 20, "", false, 0}}, "M201");
  }
  static void Search(TClientStrideConsumeForm& w) {
    w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 4), QTime(2, 0)));
    w.bbtnSearchClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnSearch->isEnabled() && !w.IsBusy(); }, 10000));
  }
  void EachRowShowsTheBalanceAfterIt();
};

class ClientStrideConsumeOnPostgres : public ClientStrideConsume {
 protected:
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(ClientStrideConsume, BothDirectionsOfTheChosenShops) {
  TClientStrideConsumeForm w;
  Search(w);
  TClientDataSet* d = w.cdsVClientConsume();
  ASSERT_EQ(d->RecordCount(), 1);
  EXPECT_EQ(d->FieldByName("F_ID")->AsString(), QStringLiteral("CX1"));
  EXPECT_EQ(d->FieldByName("F_CLIENTSHOPNAME")->AsString(), QStringLiteral("一店"));
  EXPECT_EQ(d->FieldByName("F_SHOPNAME")->AsString(), QStringLiteral("二店"));
  EXPECT_EQ(d->FieldByName("F_CANCOSTMONEY")->AsCurrency(), Currency(80));
  EXPECT_EQ(d->FieldByName("F_TYPE")->AsString(), QStringLiteral("消费"));
  EXPECT_TRUE(w.FooterText().startsWith(QStringLiteral("合计:1    实际金额:100.00    刷卡金额:80.00    余额:600.00")))
      << w.FooterText().toStdString();
  w.rbOtherMembers->setChecked(true);
  Search(w);
  ASSERT_EQ(d->RecordCount(), 1);
  EXPECT_EQ(d->FieldByName("F_CLIENTID")->AsString(), QStringLiteral("M201"));
  EXPECT_TRUE(d->FieldByName("F_CANCOSTMONEY")->IsNull());
  // Without a shop shown in the box the title says only the direction.
  EXPECT_EQ(w.TitleText(), QStringLiteral("会员在外消费"));
  w.BuildReport();
  EXPECT_TRUE(w.Report()->HasMemo(QStringLiteral("mmTitle")));
  w.resize(1100, 500);
  w.show();
  // The date column shows its whole date and time.
  const QModelIndex date = w.cxgdbbtvMain->model()->index(0, 0);
  EXPECT_GT(w.cxgdbbtvMain->columnWidth(0),
            w.cxgdbbtvMain->fontMetrics().horizontalAdvance(date.data().toString()));
  SaveScreenshot(&w, QStringLiteral("client_stride_consume"));
}

TEST_F(ClientStrideConsume, ARechargeInTheOtherShopFillsTheTopUpColumns) {
  Sql("UPDATE T_CHECKOUT SET F_CLIENTREBATE = 90 WHERE F_ID = 'CX1'");
  Sql("INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_DATETIME, F_CLIENTID, F_USERID, F_MONEY, F_FACTMONEY) "
      "VALUES ('SX1', '002', ?, 'M001', '收银员', 200, 250)",
      {Time("2024-05-02 20:00:00")});
  TClientStrideConsumeForm w;
  Search(w);
  Sql("DELETE FROM T_SUPPLEMENT WHERE F_ID = 'SX1'");
  TClientDataSet* d = w.cdsVClientConsume();
  ASSERT_EQ(d->RecordCount(), 2);
  d->First();
  EXPECT_EQ(d->FieldByName("F_ID")->AsString(), QStringLiteral("CX1"));
  EXPECT_EQ(d->FieldByName("F_REBATE")->AsCurrency(), Currency(90));
  EXPECT_TRUE(d->FieldByName("F_ADDSUPPLEMENTMONEY")->IsNull());
  d->Next();
  EXPECT_EQ(d->FieldByName("F_ID")->AsString(), QStringLiteral("SX1"));
  EXPECT_EQ(d->FieldByName("F_TYPE")->AsString(), QStringLiteral("充值"));
  EXPECT_EQ(d->FieldByName("F_SHOPNAME")->AsString(), QStringLiteral("二店"));
  EXPECT_EQ(d->FieldByName("F_ADDSUPPLEMENTMONEY")->AsCurrency(), Currency(200));
  EXPECT_EQ(d->FieldByName("F_ADDFACTSUPPLEMENTMONEY")->AsCurrency(), Currency(250));
  EXPECT_TRUE(w.FooterText().contains(QStringLiteral("补充金额:200.00    补充实际金额:250.00"))) << w.FooterText().toStdString();
}

// 余额 is the member's balance after each row, not the balance of today
// (here and in the member day report): a card payment as it stored it, a
// recharge that stored none as the balance log gave it for the row, a bill
// paid otherwise as the log stood at its time, or, before the log's first
// row, as that row found it.
void ClientStrideConsume::EachRowShowsTheBalanceAfterIt() {
  Sql("UPDATE T_CHECKOUT SET F_CLIENTCANCOSTMONEY = 520 WHERE F_ID = 'CX1'");
  Sql("INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_DATETIME, F_CLIENTID, F_USERID, F_MONEY, F_FACTMONEY, "
      "F_CANCOSTMONEY, F_CLIENTCANCOSTMONEY) VALUES ('SX2', '002', ?, 'M001', '收银员', 200, 200, 200, 0)",
      {Time("2024-05-02 20:00:00")});
  Bill("X3", "002", "2024-05-02 21:00:00", {{"G1", 1, 30, "", false, 0}}, "M001");
  Bill("X0", "002", "2024-05-01 11:00:00", {{"G1", 1, 10, "", false, 0}}, "M001");
  const char* log = "INSERT INTO T_MONEYLOG (F_ID, F_DATETIME, F_ACTION, F_OLDMONEY, F_CURMONEY, F_KEYID, F_MEMBERID) "
                    "VALUES (?, ?, ?, ?, ?, ?, 'M001')";
  Sql(log, {QStringLiteral("ML1"), Time("2024-05-02 18:00:00"), QStringLiteral("刷卡消费"), 600, 520, QString()});
  Sql(log, {QStringLiteral("ML2"), Time("2024-05-02 20:00:00"), QStringLiteral("会员充值"), 520, 720, QStringLiteral("SX2")});
  Sql(log, {QStringLiteral("ML3"), Time("2024-05-03 10:00:00"), QStringLiteral("刷卡消费"), 720, 600, QStringLiteral("B9")});
  TClientStrideConsumeForm w;
  Search(w);
  // The member day report's rows of the same member in that shop.
  TClientDataSet day;
  day.SetData(TClientRuleClient().GetClientOneDay(QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("2024-05-04 02:00:00"),
                                                  QStringLiteral("'002'"), QStringLiteral("M001")));
  Sql("DELETE FROM T_MONEYLOG WHERE F_ID IN ('ML1', 'ML2', 'ML3')");
  Sql("DELETE FROM T_SUPPLEMENT WHERE F_ID = 'SX2'");
  for (const char* bill : {"X3", "X0"}) {
    Sql("DELETE FROM T_CONSUME WHERE F_RECEIVEID = ?", {QString::fromLatin1(bill)});
    Sql("DELETE FROM T_RECEIVE WHERE F_ID = ?", {QString::fromLatin1(bill)});
    Sql("DELETE FROM T_CHECKOUT WHERE F_ID = ?", {QStringLiteral("C") + QString::fromLatin1(bill)});
  }
  Sql("UPDATE T_CHECKOUT SET F_CLIENTCANCOSTMONEY = NULL WHERE F_ID = 'CX1'");
  TClientDataSet* d = w.cdsVClientConsume();
  std::map<QString, Currency> balances;
  for (d->First(); !d->Eof(); d->Next())
    balances[d->FieldByName("F_ID")->AsString()] = d->FieldByName("F_CLIENTCANCOSTMONEY")->AsCurrency();
  const std::map<QString, Currency> expected = {
      {QStringLiteral("CX0"), Currency(600)}, {QStringLiteral("CX1"), Currency(520)},
      {QStringLiteral("SX2"), Currency(720)}, {QStringLiteral("CX3"), Currency(720)}};
  EXPECT_EQ(balances, expected);
  balances.clear();
  for (day.First(); !day.Eof(); day.Next())
    balances[day.FieldByName("F_ID")->AsString()] = day.FieldByName("F_CLIENTCANCOSTMONEY")->AsCurrency();
  EXPECT_EQ(balances, expected);
}

TEST_F(ClientStrideConsume, EachRowShowsTheBalanceAfterIt) { EachRowShowsTheBalanceAfterIt(); }
TEST_F(ClientStrideConsumeOnPostgres, EachRowShowsTheBalanceAfterIt) { EachRowShowsTheBalanceAfterIt(); }

}  // namespace
