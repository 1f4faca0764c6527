// 微信充值订单 over the in-process server: the orders of the picked days
// (the end day whole), or of a typed card whatever the days, with the
// window's default of the last 24 hours and its menu item.
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reports/reports_module.h"
#include "reports/trade_no_browse_form.h"
#include "tests/reports/report_fixture.h"

namespace {

class TradeNoBrowse : public ReportWorkstationTest {
 protected:
  void SetUp() override {
    ReportWorkstationTest::SetUp();
    // The suite's tests share one database, so each starts from an empty order table.
    Sql("DELETE FROM T_TRADENO");
    // The times sit around the edges of 1 to 2 May: a minute before the first day, exactly at its
    // start, late on the last day, and on the morning after.
    const struct {
      int id;
      const char *card, *at, *state;
      int money;
    } orders[] = {{1, "M001", "2024-04-30 23:59:00", "支付成功", 500},
                  {2, "M001", "2024-05-01 00:00:00", "支付成功", 300},
                  {3, "M002", "2024-05-02 23:30:00", "待支付", 200},
                  {4, "M001", "2024-05-03 08:00:00", "支付失败", 100}};
    for (const auto& o : orders)
      Sql("INSERT INTO T_TRADENO (id, openid, outtradeno, cardid, maketime, money, state, paytype) VALUES "
          "(?, 'oOPEN', ?, ?, ?, ?, ?, '微信支付')",
          {o.id, QStringLiteral("WX%1").arg(o.id), o.card, Time(o.at), o.money, QString::fromUtf8(o.state)});
  }
  // Returns the ids in the order of the data set and leaves its cursor past the last row.
  static QList<int> Ids(TTradeNoBrowseForm& w) {
    QList<int> ids;
    TClientDataSet* d = w.DataSet();
    for (d->First(); !d->Eof(); d->Next()) ids << d->FieldByName(QStringLiteral("id"))->AsInteger();
    return ids;
  }

  // Kept as a fixture method so that the SQLite and PostgreSQL suites run the same steps.
  void ReadsByDaysOrByCard();
};

void TradeNoBrowse::ReadsByDaysOrByCard() {
  TTradeNoBrowseForm w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("微信充值订单"));
  // The last 24 hours, read at opening.
  EXPECT_EQ(w.dbdtehStart->date(), QDate::currentDate().addDays(-1));
  EXPECT_EQ(w.dbdtehEnd->date(), QDate::currentDate());
  EXPECT_TRUE(w.DataSet()->Active());
  // The orders inserted in SetUp date from 2024, too old for the default period.
  EXPECT_EQ(w.DataSet()->RecordCount(), 0);

  w.dbdtehStart->setDate(QDate(2024, 5, 1));
  w.dbdtehEnd->setDate(QDate(2024, 5, 2));
  w.bbtnRefresh->click();
  EXPECT_EQ(Ids(w), (QList<int>{2, 3}));  // 2 May 23:30 lies in the end day
  // Rows count from zero, so row 1 is the second one, order 3.
  EXPECT_EQ(w.Shown(1, QStringLiteral("state")), QStringLiteral("待支付"));
  EXPECT_EQ(w.Shown(1, QStringLiteral("cardid")), QStringLiteral("M002"));
  EXPECT_EQ(w.Shown(1, QStringLiteral("money")), QStringLiteral("200.00"));
  EXPECT_EQ(w.Shown(1, QStringLiteral("maketime")), QStringLiteral("2024-05-02 23:30:00"));
  // Needed because Ids left the cursor at the end; the first row is order 2 with 300.
  w.DataSet()->First();
  EXPECT_EQ(w.DataSet()->FieldByName(QStringLiteral("money"))->AsCurrency(), Currency(300));
  EXPECT_EQ(w.FooterText(), QString());

  // A card: its orders of every day; the picked days are not sent.
  w.edtCardID->setText(QStringLiteral(" M001 "));
  // Return in the card field searches like the button, and the blanks around the number do not
  // matter. Orders 1 and 4 lie outside the days still picked.
  Q_EMIT w.edtCardID->returnPressed();
  EXPECT_EQ(Ids(w), (QList<int>{1, 2, 4}));
  w.edtCardID->setText(QStringLiteral("NONE"));
  w.bbtnRefresh->click();
  // An unknown card gives an empty list; the search does not fall back to the picked days.
  EXPECT_TRUE(Ids(w).isEmpty());
  // Brings rows back so that the screenshot shows a filled grid.
  w.edtCardID->setText(QStringLiteral("M001"));
  w.bbtnRefresh->click();
  w.resize(1100, 500);
  Screenshot(&w, QStringLiteral("微信充值订单"));
}

TEST_F(TradeNoBrowse, OrdersOfThePickedDaysOrOfOneCardWhateverTheDays) { ReadsByDaysOrByCard(); }

class TradeNoBrowseOnPostgres : public TradeNoBrowse {
 protected:
  // Hides the base's static method of the same name, so googletest sets this suite up on
  // PostgreSQL while SetUp and its orders are inherited.
  static void SetUpTestSuite() { SetUpTestSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(TradeNoBrowseOnPostgres, OrdersOfThePickedDaysOrOfOneCardWhateverTheDays) { ReadsByDaysOrByCard(); }

TEST_F(TradeNoBrowse, MenuItemOpensTheWindow) {
  TModuleRegistry registry;
  RegisterReportWindowCommands(registry);
  EXPECT_EQ(OpenedCaption(registry, QStringLiteral("mmiTradeNoBrowse")), QStringLiteral("微信充值订单"));
}

}  // namespace
