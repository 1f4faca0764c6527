// One business day's takings as the takings journal, the takings report,
// the daily takings report and the cashier's hand-over show them to an
// operator with right 108 (no skip number, no scaling, though the shop has
// both), against the day's checkout and payment rows summed directly: a
// generated day, live checkouts paid every way, a deleted and an edited bill.
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <map>

#include "appserver/program/demo_history.h"
#include "foundation/popedom.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "reportengine/report.h"
#include "reports/engines/pay_type_rows.h"
#include "reports/taking_report_form.h"
#include "reports/worker_sale_report_form.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "tests/reports/live_checkout.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/table_fill.h"
#include "tests/support/app_server_fixture.h"

namespace {

// The shop's day runs past midnight, and DayFigures counts both ends as inside it. So FG7 at 01:30
// on 11 June belongs to this day and FG8 at 03:00 does not.
const QString FiguresDayStart = QStringLiteral("2024-06-10 10:00:00"), FiguresDayEnd = QStringLiteral("2024-06-11 02:00:00");
// These texts serve both as F_TYPE values of the payment rows and as column names in the report
// data, so they must match character for character.
const QString Cash = QStringLiteral("现金"), Stored = QStringLiteral("储值卡"), Gift = QStringLiteral("储值卡赠送"),
              Bank = QStringLiteral("银行卡");

// The payments go into byType and total, while ticket and consume come from the bill rows. A
// voucher is therefore never part of total: FG5 adds 70 to total and 30 to ticket.
struct TDayFigures {
  std::map<QString, Currency> byType;
  Currency total, ticket, consume;
  int bills = 0;
};

// Moves the data set's cursor and leaves it past the last row. A null value or a column that is
// not there adds nothing, so the result is then zero.
Currency FiguresSum(TClientDataSet& aData, const QString& aField) {
  Currency s;
  for (aData.First(); !aData.Eof(); aData.Next())
    if (const TField* f = aData.FindField(aField); f && !f->IsNull()) s += f->AsCurrency();
  return s;
}

QDateTime FiguresMoment(const QString& aText) { return QDateTime::fromString(aText, QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Takes back a saved checkout, with aIsChange false to delete the bill and true to undo it for an
// edit. ASSERT_EQ leaves only this helper when it fails; the calling test is marked failed but
// runs on.
void Correct(const QString& aBill, bool aIsChange) {
  int errors = 0;
  QString message;
  TCheckOutRuleClient().DeleteByID(aIsChange, aBill, LoginUserName, QStringLiteral("001"), errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();
}

class TakingsFigures : public ReportWorkstationTest {
 protected:
  // Runs once for the suite, so the generated day is shared. The base call comes first because the
  // statements below need its database.
  static void SetUpTestSuite() {
    ReportServerTest::SetUpTestSuite();
    Sql("INSERT INTO T_CHECKOUTTYPE (F_ID, F_NAME, F_ORDERINDEX) VALUES ('P1', '现金', 1), ('P2', '储值卡', 2), "
        "('P3', '银行卡', 3), ('P4', '微信', 4)");
    TDemoHistoryOptions o;
    o.firstDay = TDateTime::EncodeDate(2024, 6, 10);
    o.days = 1;
    o.billsPerDay = 60;
    o.keyPrefix = QStringLiteral("FG");
    ASSERT_EQ(GenerateDemoHistory(Db(), o).bills, 60);
  }
  void SetUp() override {
    ReportWorkstationTest::SetUp();
    NightBusinessDay();
    TShopWorkerQueueParameter p;
    // Neither value is neutral, so a screen that applied the percentage or the skip number to this
    // operator would depart from the plain sums of DayFigures.
    p.BusinessPercentage = 80;
    p.SkipNum = 3;
    ReplaceShopParameter(std::move(p));
    // The whole comparison rests on this right, so the test stops here if the session lacks it.
    ASSERT_TRUE(HasPopedom(108));
    LoginUserName = QStringLiteral("收银员");
    FillTable(FModule.cdsShop(), {{"F_ID", ftWideString, 10}, {"F_NAME", ftWideString, 50}}, {{"001", "一店"}, {"002", "二店"}});
    CdsDSSM = &FModule;
    // The workstation's own list of pay types, holding the same ids and names as the rows inserted
    // in SetUpTestSuite; change both together.
    FillTable(FBase.cdsT_CHECKOUTTYPE, {{"F_ID", ftWideString, 10}, {"F_NAME", ftWideString, 50}},
              {{"P1", "现金"}, {"P2", "储值卡"}, {"P3", "银行卡"}, {"P4", "微信"}});
    BaseDSSM = &FBase;
  }
  void TearDown() override {
    // The globals point at members of this fixture object, which is destroyed after each test, so
    // they are cleared while the members still exist.
    BaseDSSM = nullptr;
    CdsDSSM = nullptr;
    LoginUserName.clear();
    ReportWorkstationTest::TearDown();
  }

  // The bills of the day in shop 001 (of one operator when given), summed
  // from the rows the saves wrote.
  static TDayFigures DayFigures(const QString& aUser = QString()) {
    // The values are bound by position: start, end, then the operator if one is given. Both
    // queries use the same list with the same condition, so they cover the same bills.
    QVariantList values{Db().ToDb(Variant(TDateTime::StrToDateTime(FiguresDayStart)), TColumnKind::DateTime),
                        Db().ToDb(Variant(TDateTime::StrToDateTime(FiguresDayEnd)), TColumnKind::DateTime)};
    QString where = QStringLiteral(" c.F_SHOPID = '001' AND c.F_CHECKOUTDATETIME >= ? AND c.F_CHECKOUTDATETIME <= ?");
    if (!aUser.isEmpty()) {
      where += QStringLiteral(" AND c.F_USERID = ?");
      values << aUser;
    }
    auto money = [](const QSqlQuery& q, int i) { return Db().FromDb(q.value(i), TColumnKind::Money).toCurrency(true); };
    TDayFigures f;
    // Bills and payments are read by separate queries. In one join a bill paid two ways, such as
    // FG3, would come back twice and its count, voucher and consumption would be doubled.
    QSqlQuery bills = Db().Exec(QStringLiteral("SELECT c.F_TICKET, c.F_CONSUME FROM T_CHECKOUT c WHERE") + where, values);
    while (bills.next()) {
      ++f.bills;
      f.ticket += money(bills, 0);
      f.consume += money(bills, 1);
    }
    QSqlQuery pays = Db().Exec(
        QStringLiteral("SELECT p.F_TYPE, p.F_GATHERING FROM T_CHECKOUTPAYMENT p JOIN T_CHECKOUT c ON c.F_ID = p.F_CHECKOUTID WHERE") +
            where,
        values);
    while (pays.next()) {
      // A type seen for the first time starts at zero, and several payments of one type add up:
      // the two cards of FG7 give 60 + 40.23 = 100.23. Types without a payment get no entry, which
      // the lookups below must allow for.
      f.byType[pays.value(0).toString()] += money(pays, 1);
      f.total += money(pays, 1);
    }
    return f;
  }

  TCdsDSSM FModule;
  TBaseDSSM FBase;
};

// Builds a bill with one reception and lines of amount 1, without checking that the payments cover
// the lines. The callers keep that balance and set a member, voucher or other operator before the
// checkout.
live_checkout::TBill FiguresBill(const char* aId, const char* aAt, const QString& aType, std::vector<std::pair<QString, Currency>> aPays,
                                 std::initializer_list<std::pair<const char*, Currency>> aLines) {
  live_checkout::TBill b{QString::fromLatin1(aId), aType, QString(), TDateTime::StrToDateTime(QString::fromLatin1(aAt))};
  b.User = QStringLiteral("收银员");
  const QString reception = b.Id + QStringLiteral("R");
  b.Receptions = {{reception, QString(), QString()}};
  int n = 0;
  for (const auto& [goods, price] : aLines)
    b.Lines.push_back({b.Id + QStringLiteral("L%1").arg(++n), reception, QString::fromLatin1(goods), 1, price});
  b.Payments = std::move(aPays);
  return b;
}

// All checkouts and corrections come first, then the expected figures are read from the rows, and
// only then are the windows opened. A bill saved later would make the expectation stale.
TEST_F(TakingsFigures, JournalReportsAndHandOverAgreeWithTheDaysBillsPerPayTypeAndInTotal) {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  using live_checkout::CheckOut;
  CheckOut(FiguresBill("FG1", "2024-06-10 13:00:00", Cash, {{Cash, 140}}, {{"S1", 100}, {"G1", 40}}));
  CheckOut(FiguresBill("FG2", "2024-06-10 14:00:00", Bank, {{Bank, 100}}, {{"S1", 100}}));
  {
    // The card's paid part and its gift part are two payments, 100 + 20 for lines of 120. The
    // reports show them as 120 in F_CARD but only 100 in F_CARDNET.
    live_checkout::TBill b = FiguresBill("FG3", "2024-06-10 15:00:00", Stored, {{Stored, 100}, {Gift, 20}}, {{"S1", 100}, {"G1", 20}});
    b.Member = QStringLiteral("M001");
    CheckOut(b);
  }
  {
    // Amounts with odd cents on a split payment: 80.50 + 119.51 = 200.01, the sum of the two
    // lines.
    live_checkout::TBill b = FiguresBill("FG4", "2024-06-10 16:00:00", QStringLiteral("现金|银行卡"),
                                         {{Cash, Currency::parse(QStringLiteral("80.50"))}, {Bank, Currency::parse(QStringLiteral("119.51"))}},
                                         {{"S1", 100}, {"S1", Currency::parse(QStringLiteral("100.01"))}});
    // The second line moves to a second reception, yet this stays one bill in the count.
    b.Receptions.push_back({QStringLiteral("FG4R2"), QString(), QString()});
    b.Lines[1].Reception = QStringLiteral("FG4R2");
    CheckOut(b);
  }
  {
    live_checkout::TBill b = FiguresBill("FG5", "2024-06-10 17:00:00", QStringLiteral("微信"), {{QStringLiteral("微信"), 70}}, {{"S1", 100}});
    // The voucher covers what the payment leaves open: 70 + 30 = 100.
    b.Ticket = Currency(30);
    CheckOut(b);
  }
  {
    live_checkout::TBill b = FiguresBill("FG6", "2024-06-10 18:00:00", QStringLiteral("挂账"), {{QStringLiteral("挂账"), 100}}, {{"S1", 100}});
    b.Member = QStringLiteral("M001");
    b.User = QStringLiteral("值班经理");
    // The session's operator has to be the bill's user during the checkout, and is set back
    // afterwards for the bills that follow.
    TAppServerFixture::NameTestOperator(b.User);  // that operator's workstation
    CheckOut(b);
    TAppServerFixture::NameTestOperator(LoginUserName);
  }
  // Two bank cards on one bill, after midnight but within the day.
  CheckOut(FiguresBill("FG7", "2024-06-11 01:30:00", Bank, {{Bank, 60}, {Bank, Currency::parse(QStringLiteral("40.23"))}},
                       {{"S1", Currency::parse(QStringLiteral("100.23"))}}));
  // After the day's end.
  CheckOut(FiguresBill("FG8", "2024-06-11 03:00:00", Cash, {{Cash, 100}}, {{"S1", 100}}));
  CheckOut(FiguresBill("FG9", "2024-06-10 19:00:00", Cash, {{Cash, 100}}, {{"S1", 100}}));
  CheckOut(FiguresBill("FG10", "2024-06-10 20:00:00", Bank, {{Bank, 100}}, {{"S1", 100}}));
  // What these two corrections leave behind is not assumed: DayFigures reads the rows as they
  // stand afterwards.
  Correct(QStringLiteral("FG9"), false);
  Correct(QStringLiteral("FG10"), true);

  const TDayFigures day = DayFigures();
  // Guards against an empty comparison. With hardly any bills, or with a pay type missing, zero on
  // both sides would agree and prove nothing.
  ASSERT_GT(day.bills, 40);
  for (const QString& type : {Cash, Stored, Gift, Bank, QStringLiteral("微信"), QStringLiteral("挂账")})
    ASSERT_GT(day.byType.count(type), 0u) << type.toStdString();
  ASSERT_EQ(day.ticket, Currency(30));
  // The other operator's credit bill is not in the hand-over.
  ASSERT_EQ(DayFigures(QStringLiteral("收银员")).total, day.total - Currency(100));

  {
    TTakingReporTForm journal;
    // The load begun at opening has to end before the dates change, and the second wait below lets
    // the search finish before its rows are read.
    journal.WaitForLoad();
    journal.dbdtehStart->setDateTime(FiguresMoment(FiguresDayStart));
    journal.dbdtehEnd->setDateTime(FiguresMoment(FiguresDayEnd));
    journal.SearchCheckOut();
    journal.WaitForLoad();
    TClientDataSet& j = *journal.cdsCheckOut();
    EXPECT_EQ(j.RecordCount(), day.bills);
    Currency columns;
    // Runs over the journal's columns, so a column without payments must sum to zero.
    for (const QString& type : pay_type_rows::PayTypeFields(j)) {
      const auto want = day.byType.find(type);
      EXPECT_EQ(FiguresSum(j, type), want == day.byType.end() ? Currency() : want->second) << type.toStdString();
      columns += FiguresSum(j, type);
    }
    // Catches the opposite case: a pay type of the day that has no column would leave this sum
    // short.
    EXPECT_EQ(columns, day.total);
    EXPECT_EQ(FiguresSum(j, QStringLiteral("F_PRACTICESUM")), day.total);
    EXPECT_EQ(FiguresSum(j, QStringLiteral("F_GATHERINGSUM")), day.total);
    EXPECT_EQ(FiguresSum(j, QStringLiteral("F_TICKET")), day.ticket);
    EXPECT_EQ(FiguresSum(j, QStringLiteral("F_CONSUME")), day.consume);
    // Splitting first makes each comparison one of whole items, so an amount cannot match as the
    // tail of a longer one. The order of the items is not checked.
    const QStringList footer = journal.FooterText().split(QStringLiteral("    "));
    QStringList shown{QStringLiteral("数量:%1").arg(day.bills), QStringLiteral("实刷:") + day.total.toFixed(2),
                      QStringLiteral("消费券:") + day.ticket.toFixed(2)};
    for (const auto& [type, sum] : day.byType) shown << type + u':' + sum.toFixed(2);
    for (const QString& item : shown) EXPECT_TRUE(footer.contains(item)) << item.toStdString() << "\n" << footer.join(u'\n').toStdString();
  }

  TDialogAnswerer answerer;
  const struct {
    TPrintModal kind;
    QString user;
  } kinds[] = {{cTakingReport, QString()}, {cTakingDaily, QString()}, {cHandOverReport, QStringLiteral("收银员")}};
  for (const auto& [kind, user] : kinds) {
    SCOPED_TRACE(int(kind));
    // The hand-over covers one operator, so the expectation is summed anew for each kind with the
    // same restriction.
    const TDayFigures want = DayFigures(user);
    TWorkerSaleReporTForm w;
    w.SetPrintModal(kind);
    // A click on a disabled button does nothing, so the window must be idle before the dates are
    // set and the refresh is clicked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000));
    w.dbdtehStart->setDateTime(FiguresMoment(FiguresDayStart));
    w.dbdtehEnd->setDateTime(FiguresMoment(FiguresDayEnd));
    w.bbtnRefsh->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000));
    // The daily report keeps its rows in another data set than the other two kinds.
    TClientDataSet& d = *(kind == cTakingDaily ? w.cdsTaking() : w.cdsMain());
    ASSERT_TRUE(d.Active());
    int bills = 0;
    // A row can stand for several bills, so the bill counts are added up instead of counting rows.
    for (d.First(); !d.Eof(); d.Next()) bills += d.FieldByName(QStringLiteral("F_TAKINGAMOUNT"))->AsInteger();
    EXPECT_EQ(bills, want.bills);
    const auto paid = [&](const QString& aType) { return want.byType.count(aType) ? want.byType.at(aType) : Currency(); };
    // Everything that is neither cash nor card counts as other, including bank cards, which also
    // have their own column. For FG1 to FG7 alone that is 830.24 - 220.50 - 120 = 489.74.
    const Currency cash = paid(Cash), card = paid(Stored) + paid(Gift), other = want.total - cash - card;
    EXPECT_EQ(FiguresSum(d, QStringLiteral("F_NORMAL")), cash);
    EXPECT_EQ(FiguresSum(d, QStringLiteral("F_CARD")), card);
    EXPECT_EQ(FiguresSum(d, QStringLiteral("F_CARDNET")), paid(Stored));
    EXPECT_EQ(FiguresSum(d, QStringLiteral("F_OtherCheckOut")), other);
    EXPECT_EQ(FiguresSum(d, Bank), paid(Bank));
    EXPECT_EQ(FiguresSum(d, QStringLiteral("F_GATHERINGSUM")), want.total);
    EXPECT_EQ(FiguresSum(d, QStringLiteral("F_TICKET")), want.ticket);
    EXPECT_EQ(FiguresSum(d, QStringLiteral("F_CONSUME")), want.consume);
    // The printed totals: 现金, 刷卡, 其它, 消费券, 消费合计.
    const TPreparedReport& printed = w.Report()->Prepare();
    // A missing cell yields a text that no amount equals, so the check fails readably instead of
    // reading the front of an empty list.
    auto cell = [&](const char* aName) {
      const auto found = printed.Find(QString::fromLatin1(aName));
      return found.empty() ? QStringLiteral("(none)") : found.front()->Text;
    };
    EXPECT_EQ(cell("Sum8"), cash.toFixed(2));
    EXPECT_EQ(cell("Sum9"), card.toFixed(2));
    EXPECT_EQ(cell("Sum10"), other.toFixed(2));
    EXPECT_EQ(cell("Sum11"), want.ticket.toFixed(2));
    EXPECT_EQ(cell("Sum7"), want.consume.toFixed(2));
  }
  // None of the windows above may have asked or told the operator anything.
  EXPECT_TRUE(answerer.Calls().empty()) << answerer.Texts().join(u'|').toStdString();
}

}  // namespace
