// The income and expense summary over the in-process server, on SQLite and
// PostgreSQL: the entries of the period and shops summed per type exactly
// (expenses negative), the open and swapped period, an empty period (Null:
// an empty list with its columns), a failing read keeping the list, refresh
// disabled while a read runs, a second read replacing the first, the menu
// item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "foundation/module_registry.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/account_detail_rule_client.h"
#include "reports/account_sum_report_form.h"
#include "reports/reports_module.h"
#include "tests/foundation/msg_form_capture.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/screenshot.h"

namespace {

// The window, with the state of 刷新 after each task message.
class TWatchedAccountSum : public TAccountSumReporTForm {
 public:
  QList<std::pair<int, bool>> Seen;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override {
    TAccountSumReporTForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
    if (aTask == BaseTask()) Seen << std::pair(aMsgID, bbtnRefresh->isEnabled());
  }
};

class AccountSumReport : public ReportServerTest {
 protected:
  static void SetUpSuiteOn(TSqlDialect::Kind aKind) {
    ReportServerTest::SetUpTestSuiteOn(aKind);
    Sql(QStringLiteral("INSERT INTO T_ACCOUNTTYPE (F_ID, F_NAME, F_TYPE) VALUES ('01', '水电费', '支出'), "
                       "('02', '废品收入', '收入'), ('03', '杂项', '收入')"));
    // May in shop 001: two expenses, three small incomes whose sum a float
    // would miss, and an entry of a type since deleted; shop 002's income
    // and June's stay out.
    const struct {
      int id;
      const char *at, *type, *amount, *shop;
    } entries[] = {{1, "2024-05-01 10:00:00", "01", "-100.10", "001"}, {2, "2024-05-02 23:00:00", "01", "-19.90", "001"},
                   {3, "2024-05-01 11:00:00", "02", "0.10", "001"},    {4, "2024-05-02 11:00:00", "02", "0.20", "001"},
                   {5, "2024-05-02 12:00:00", "02", "34.70", "001"},   {6, "2024-05-02 13:00:00", "09", "5", "001"},
                   {7, "2024-05-02 11:00:00", "02", "1000", "002"},    {8, "2024-06-01 11:00:00", "03", "7", "001"}};
    for (const auto& e : entries)
      Sql(QStringLiteral("INSERT INTO T_ACCOUNTDETAIL (F_AUTOID, F_ID, F_DATETIME, F_ACCOUNTTYPEID, F_AMOUNT, F_HANDLEID, "
                         "F_USERNAME, F_SHOPID) VALUES (?, ?, ?, ?, ?, '01', 'u', ?)"),
          {e.id, QStringLiteral("SZ%1").arg(e.id), Time(e.at), QLatin1String(e.type),
           Db().ToDb(Variant(Currency::parse(QLatin1String(e.amount))), TColumnKind::Money), QLatin1String(e.shop)});
  }
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::SQLite); }
  void SetUp() override {
    ReportServerTest::SetUp();
    EveryRightOn001();
  }
  void TearDown() override {
    LeaveWorkstation();
    ReportServerTest::TearDown();
  }
  static bool Settled(TAccountSumReporTForm& w) {
    // The task's work returned; then its queued messages are delivered.
    if (!QTest::qWaitFor([&] { return !w.BaseTask() || !w.BaseTask()->Running(); }, 10000)) return false;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return w.bbtnRefresh->isEnabled();
  }
  static void May(TAccountSumReporTForm& w) {
    w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59)));
  }
  static QStringList Rows(TClientDataSet* d) {
    QStringList rows;
    for (d->First(); !d->Eof(); d->Next())
      rows << d->FieldByName("F_ACCOUNTTYPEID")->AsString() + u'|' + d->FieldByName("F_ACCOUNTTYPENAME")->AsString() + u'|' +
                  d->FieldByName("F_TYPE")->AsString() + u'|' + d->FieldByName("F_SUM")->DisplayText();
    return rows;
  }
  void SumsPerType() {
    // The server's answer itself: typed fields, exact sums, type order.
    TAccountDetailRuleClient rule;
    TClientDataSet sums;
    sums.SetData(rule.GetSumByBetweenDate(QStringLiteral("2024-05-01 00:00:00"), QStringLiteral("2024-05-31 23:59:59"),
                                          QStringLiteral("'001'")));
    ASSERT_EQ(sums.RecordCount(), 3);
    EXPECT_EQ(sums.FieldByName("F_SUM")->DataType(), ftCurrency);
    sums.First();
    EXPECT_EQ(sums.FieldByName("F_SUM")->AsCurrency(), Currency::parse(QStringLiteral("-120")));
    sums.Next();
    EXPECT_EQ(sums.FieldByName("F_SUM")->AsCurrency(), Currency::parse(QStringLiteral("35")));
    // Every shop, and the open bounds.
    sums.SetData(rule.GetSumByBetweenDate(QStringLiteral("1900-01-01 00:00:00"), QStringLiteral("3000-01-01 00:00:00"), QString()));
    sums.FieldByName("F_SUM")->DisplayFormat = QStringLiteral("0.00");
    EXPECT_EQ(Rows(&sums), QStringList({QStringLiteral(u"01|水电费|支出|-120.00"), QStringLiteral(u"02|废品收入|收入|1035.00"),
                                        QStringLiteral(u"03|杂项|收入|7.00"), QStringLiteral(u"09|||5.00")}));
    EXPECT_TRUE(rule.GetSumByBetweenDate(QStringLiteral("2023-01-01 00:00:00"), QStringLiteral("2023-12-31 00:00:00"),
                                         QStringLiteral("'001'"))
                    .isNull());
    // The window: May of shop 001, then the dates reversed.
    TWatchedAccountSum w;
    ASSERT_TRUE(Settled(w));
    May(w);
    w.StartAccountSumLoad();
    ASSERT_TRUE(Settled(w));
    const QStringList may{QStringLiteral(u"01|水电费|支出|-120.00"), QStringLiteral(u"02|废品收入|收入|35.00"),
                          QStringLiteral(u"09|||5.00")};
    EXPECT_EQ(Rows(w.cdsVAccountDetail()), may);
    w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59)));
    w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    w.StartAccountSumLoad();
    ASSERT_TRUE(Settled(w));
    EXPECT_EQ(Rows(w.cdsVAccountDetail()), may);
  }
};

TEST_F(AccountSumReport, SumsPerTypeOfThePeriodAndShops) { SumsPerType(); }

class AccountSumReportOnPostgres : public AccountSumReport {
 protected:
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(AccountSumReportOnPostgres, SumsPerTypeOfThePeriodAndShops) { SumsPerType(); }

TEST_F(AccountSumReport, EmptyPeriodsFailuresAndTheRefreshButton) {
  TWatchedAccountSum w;
  ASSERT_TRUE(Settled(w));
  // 刷新 is off from 998 to 997 of a read.
  ASSERT_GE(w.Seen.size(), 2);
  EXPECT_EQ(w.Seen.first(), std::pair(998, false));
  EXPECT_EQ(w.Seen.last(), std::pair(997, true));
  May(w);
  w.StartAccountSumLoad();
  ASSERT_TRUE(Settled(w));
  TClientDataSet* d = w.cdsVAccountDetail();
  ASSERT_EQ(d->RecordCount(), 3);
  w.resize(1024, 768);
  w.show();
  SaveScreenshot(&w, QStringLiteral("account_sum_report"));
  // A failing read keeps the list and enables 刷新 again.
  Sql(QStringLiteral("ALTER TABLE T_ACCOUNTDETAIL RENAME TO T_ACCOUNTDETAIL_AWAY"));
  w.StartAccountSumLoad();
  const bool settled = Settled(w);
  Sql(QStringLiteral("ALTER TABLE T_ACCOUNTDETAIL_AWAY RENAME TO T_ACCOUNTDETAIL"));
  ASSERT_TRUE(settled);
  EXPECT_EQ(d->RecordCount(), 3);
  // A period without entries: an empty list with its columns.
  w.dbdtehStart->setDateTime(QDateTime(QDate(2023, 1, 1), QTime(0, 0)));
  w.dbdtehEnd->setDateTime(QDateTime(QDate(2023, 1, 31), QTime(0, 0)));
  w.StartAccountSumLoad();
  ASSERT_TRUE(Settled(w));
  ASSERT_TRUE(d->Active());
  EXPECT_EQ(d->RecordCount(), 0);
  EXPECT_NE(d->FindField(QStringLiteral("F_ACCOUNTTYPENAME")), nullptr);
}

TEST_F(AccountSumReport, ASecondReadReplacesTheFirst) {
  TAccountSumReporTForm w;
  // The first read (the business day) may still run under the old dates.
  May(w);
  w.StartAccountSumLoad();
  ASSERT_TRUE(Settled(w));
  EXPECT_EQ(w.cdsVAccountDetail()->RecordCount(), 3);
}

// 打印 previews the list on A4 under the title "收支统计".
TEST_F(AccountSumReport, PrintsOnA4UnderItsTitle) {
  TAccountSumReporTForm w;
  May(w);
  w.StartAccountSumLoad();
  ASSERT_TRUE(Settled(w));
  QString title;
  QSizeF page;
  EXPECT_TRUE(RunWhileShown<QPrintPreviewDialog>([&] { w.bbtnPrint->click(); },
                                                 [&](QPrintPreviewDialog* preview) {
                                                   title = preview->printer()->docName();
                                                   page = preview->printer()->pageLayout().pageSize().size(QPageSize::Millimeter);
                                                   preview->reject();
                                                 }));
  EXPECT_EQ(title, QStringLiteral("收支统计"));
  EXPECT_EQ(page, QSizeF(210, 297));
}

TEST_F(AccountSumReport, TheMenuItemOpensItWithRight72) {
  TModuleRegistry registry;
  RegisterReportsModule(registry);
  bool ran = false;
  const QString opened = OpenedCaptionOf<TAccountSumReporTForm>(
      registry, QStringLiteral("mmiAcocuntCount"), ran,
      [](TAccountSumReporTForm* w) { return w->bbtnRefresh->isEnabled(); });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(opened.startsWith(QStringLiteral("收支统计")));
}

}  // namespace
