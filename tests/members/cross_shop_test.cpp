// Members' money across shops: the default range of the business day, the
// detail's lines in both layouts (sized to their sources), the settlement
// between shops exact in Currency, and end to end over three shops on the
// in-process server (SQLite and PostgreSQL), printed with its templates.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTimer>

#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "members/cross_shop.h"
#include "members/forms/client_consume_by_shop_form.h"
#include "members/forms/members_module.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/members/shop_rule_client.h"
#include "reportengine/report.h"
#include "tests/members/members_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"

namespace {

// Checks the cross-shop detail and settlement at two levels: on datasets filled by hand, and
// through the form and the proxies against a server loaded with SQL. Rows builds the hand-made
// tables, M turns literals into exact Currency and Cell reads amounts back, so expected and actual
// values compare without floating point. The server fixture inserts its own shops, recharges and
// checkouts and swaps global rights and the card mode, so its set-up and tear-down must stay
// paired. Its longer test bodies are fixture methods, which lets the PostgreSQL suite run the same
// checks.
Currency M(const char* a) { return Currency::parse(Q(a)); }

// A dataset of text fields (money for names starting "$", moments for "@").
void Rows(TClientDataSet& d, const QStringList& aFields, const std::vector<std::vector<QString>>& aRows) {
  // Closing and clearing the definitions first lets a dataset that already holds a table be
  // rebuilt with other fields.
  d.Close();
  d.FieldDefs().Clear();
  for (QString f : aFields) {
    // The prefix only selects the type and is cut off by mid(1), so "$F_MONEY" becomes a currency
    // field named F_MONEY. Tests look fields up without the prefix.
    if (f.startsWith(u'$'))
      d.FieldDefs().Add(f.mid(1), ftCurrency);
    else if (f.startsWith(u'@'))
      d.FieldDefs().Add(f.mid(1), ftDateTime);
    else
      d.FieldDefs().Add(f, ftWideString, f == Q("F_NAME") || f == Q("F_ID") ? 50 : 20);
  }
  // The definitions must be complete here, because the records appended below are laid out by
  // them.
  d.CreateDataSet();
  for (const auto& r : aRows) {
    std::vector<Variant> values;
    // Values are matched to fields by position, and the type comes from the prefix in aFields, so
    // a row must not be longer than the field list.
    for (size_t i = 0; i < r.size(); ++i) {
      // An empty string stands for NULL whatever the column's type. A row can therefore not hold
      // an empty text that differs from NULL.
      if (r[i].isEmpty())
        values.push_back(Variant::Null());
      else if (aFields[int(i)].startsWith(u'$'))
        values.emplace_back(Currency::parse(r[i]));
      else if (aFields[int(i)].startsWith(u'@'))
        values.emplace_back(TDateTime::StrToDateTime(r[i]));
      else
        values.emplace_back(r[i]);
    }
    d.AppendRecord(values);
  }
}

// An absent column and a NULL both read as zero here, so tests that care whether a cell is blank
// ask IsNull on the field itself.
Currency Cell(TClientDataSet& d, const char* aField) {
  const TField* f = d.FindField(Q(aField));
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

TEST(CrossShopRange, DefaultRangeFollowsTheBusinessDay) {
  struct TCase {
    // An end at or before the start means the business day closes on the next calendar day. With
    // 10:00 to 02:00, 01:30 still belongs to the day opened on the 9th, while 03:00 is past
    // closing and gives the day that opens on the 10th. Equal times make a full 24 hours.
    const char *start, *end, *now, *from, *to;
  } cases[] = {
      {"10:00:00", "02:00:00", "2024-05-10 01:30:00", "2024-05-09 10:00:00", "2024-05-10 02:00:00"},
      {"10:00:00", "02:00:00", "2024-05-10 03:00:00", "2024-05-10 10:00:00", "2024-05-11 02:00:00"},
      {"09:00:00", "22:00:00", "2024-05-10 23:30:00", "2024-05-10 09:00:00", "2024-05-10 22:00:00"},
      {"08:00:00", "08:00:00", "2024-05-10 07:00:00", "2024-05-09 08:00:00", "2024-05-10 08:00:00"},
  };
  const QString f = Q("yyyy-MM-dd HH:mm:ss");
  for (const TCase& c : cases) {
    // The moment is passed in rather than read from the clock, so the cases around midnight give
    // the same result on every run.
    const CrossShop::TRange r = CrossShop::DefaultRange(Q(c.start), Q(c.end), QDateTime::fromString(Q(c.now), f));
    EXPECT_EQ(r.Start.toString(f), Q(c.from)) << c.start << "-" << c.end << " at " << c.now;
    EXPECT_EQ(r.End.toString(f), Q(c.to)) << c.start << "-" << c.end << " at " << c.now;
  }
}

// Feeds BuildDetail from memory, with no server. The rows include a member whose home shop is
// unlisted, a recharge by an unknown member and a recharge in an unlisted shop, so each way of
// failing to match is covered.
class CrossShopDetail : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only these two shops get columns in the layout by shop; the ids Z and Q used below are left
    // out on purpose.
    Rows(shops, {Q("F_ID"), Q("F_NAME")}, {{Q("A"), Q("甲店")}, {Q("B"), Q("乙店")}});
    // Two card numbers alike in their first ten characters, a long name.
    Rows(*sources.Members, {Q("F_ID"), Q("F_NAME"), Q("F_WORKERNAME"), Q("F_SHOPID")},
         {{Q("VIP00000001-1"), Q("欧阳娜娜娜娜娜娜娜娜娜娜"), Q("小王"), Q("A")},
          {Q("VIP00000001-2"), Q("李四"), Q("小张"), Q("B")},
          {Q("VIP3"), Q("王五"), QString(), Q("Z")}});
    // For the first member, 100 and 0.1 fall on the same day in shop A and must add up to 100.1 in
    // the layout by shop. Only the first recharge has a deduction, which makes the commission
    // total 5.
    Rows(*sources.Supplements, {Q("F_CLIENTID"), Q("@F_DATETIME"), Q("F_SHOPID"), Q("$F_MONEY"), Q("$F_DEDUCT")},
         {{Q("VIP00000001-1"), Q("2024-05-02 11:00:00"), Q("A"), Q("100"), Q("5")},
          {Q("VIP00000001-2"), Q("2024-05-02 12:00:00"), Q("A"), Q("50.5"), QString()},
          {Q("VIP00000001-1"), Q("2024-05-02 13:00:00"), Q("A"), Q("0.1"), QString()},
          {Q("NOBODY"), Q("2024-05-02 13:00:00"), Q("A"), Q("999"), QString()},            // not a loaded member
          {Q("VIP00000001-2"), Q("2024-05-02 13:00:00"), Q("Q"), Q("999"), QString()}});   // a shop not listed
    // The first two checkouts share member, day and shop, to show that one layout merges them and
    // the other does not. Only the first has a client rebate and other information, so the second
    // and third exercise the defaults.
    Rows(*sources.CheckOuts,
         {Q("F_CLIENTID"), Q("@F_DATETIME"), Q("F_SHOPID"), Q("$F_CONSUME"), Q("$F_EARNEST"), Q("$F_REBATEMONEY"),
          Q("$F_ODDMENT"), Q("$F_TICKET"), Q("$F_CLIENTREBATE"), Q("F_OTHERINFO")},
         {{Q("VIP00000001-1"), Q("2024-05-02 20:00:00"), Q("B"), Q("30"), QString(), QString(), QString(), QString(), Q("90"), Q("包房")},
          {Q("VIP00000001-1"), Q("2024-05-02 21:00:00"), Q("B"), Q("100"), Q("10"), Q("8.8"), Q("0.2"), Q("1"), QString(), QString()},
          {Q("VIP3"), Q("2024-05-03 09:00:00"), Q("A"), Q("12"), QString(), QString(), QString(), QString(), QString(), QString()}});
  }
  TClientDataSet shops, detail;
  CrossShop::TDetailSources sources;
};

TEST_F(CrossShopDetail, OneLinePerMemberAndDayWithAColumnPerShop) {
  // The last argument selects the layout: false gives one line per member and day, true one line
  // per recharge or checkout.
  CrossShop::BuildDetail(detail, shops, sources, false);
  QStringList names;
  for (int i = 0; i < detail.FieldCount(); ++i) names << detail.Fields(i)->FieldName();
  // The columns are made at run time from the shop list, kind first and shop second, in the order
  // of the shops. The exact list matters because later lookups use these names.
  EXPECT_EQ(names, (QStringList{Q("日期"), Q("卡号"), Q("姓名"), Q("店名"), Q("充值|甲店"), Q("充值|乙店"), Q("消费|甲店"), Q("消费|乙店")}));
  ASSERT_EQ(detail.RecordCount(), 3);
  // Ordered by 店名;日期;卡号: the member of shop Z has no shop name.
  EXPECT_EQ(detail.FieldByName(Q("卡号"))->AsString(), Q("VIP3"));
  // The member is kept although the home shop is unknown; only the name stays blank, which also
  // sorts the line first.
  EXPECT_TRUE(detail.FieldByName(Q("店名"))->AsString().isEmpty());
  EXPECT_EQ(Cell(detail, "消费|甲店"), M("12"));
  // Locate moves the dataset to the matching record, and the checks that follow read from there.
  // It is asserted because after a miss they would read another member's line.
  ASSERT_TRUE(detail.Locate(Q("卡号"), Variant(Q("VIP00000001-1"))));
  EXPECT_EQ(detail.FieldByName(Q("姓名"))->AsString(), Q("欧阳娜娜娜娜娜娜娜娜娜娜"));
  EXPECT_EQ(detail.FieldByName(Q("店名"))->AsString(), Q("甲店"));
  EXPECT_EQ(Cell(detail, "充值|甲店"), M("100.1"));
  // A shop where the member recharged nothing stays NULL rather than zero, so IsNull is asked here
  // instead of Cell.
  EXPECT_TRUE(detail.FieldByName(Q("充值|乙店"))->IsNull());
  EXPECT_EQ(Cell(detail, "消费|乙店"), M("30") + M("80"));  // 100 - 10 - 8.8 - 0.2 - 1
  ASSERT_TRUE(detail.Locate(Q("卡号"), Variant(Q("VIP00000001-2"))));
  EXPECT_EQ(Cell(detail, "充值|甲店"), M("50.5"));
  EXPECT_EQ(detail.FieldByName(Q("店名"))->AsString(), Q("乙店"));
  const QStringList sums = CrossShop::SumColumns(detail, false);
  // Two kinds of money times two shops give the four columns to total.
  EXPECT_EQ(sums.size(), 4);
  // 100.1 of the first member plus 50.5 of the second; the 999 of the unknown member and the 999
  // of the unlisted shop are both absent.
  EXPECT_EQ(CrossShop::ColumnSum(detail, Q("充值|甲店")), M("150.6"));
  EXPECT_EQ(CrossShop::ColumnSum(detail, Q("消费|乙店")), M("110"));
}

TEST_F(CrossShopDetail, CardModeHasALinePerRechargeAndCheckout) {
  CrossShop::BuildDetail(detail, shops, sources, true);
  QStringList names;
  for (int i = 0; i < detail.FieldCount(); ++i) names << detail.Fields(i)->FieldName();
  EXPECT_EQ(names, (QStringList{Q("日期"), Q("卡号"), Q("姓名"), Q("店名"), Q("销售人员"), Q("充值"), Q("充值提成"), Q("消费"),
                                Q("实际折扣"), Q("其它信息")}));
  // Recharges in unlisted shops count in this layout; unknown members never.
  ASSERT_EQ(detail.RecordCount(), 7);
  // Four recharges and three checkouts make the seven lines. One of the two 999 rows counts, the
  // one in shop Q, since this layout has no shop columns it would need to fit.
  EXPECT_EQ(CrossShop::ColumnSum(detail, Q("充值")), M("100") + M("50.5") + M("0.1") + M("999"));
  EXPECT_EQ(CrossShop::ColumnSum(detail, Q("充值提成")), M("5"));
  // The net amounts are 30, 80 and 12; the 80 is 100 less earnest, rebate, oddment and ticket.
  EXPECT_EQ(CrossShop::ColumnSum(detail, Q("消费")), M("122"));
  int checkouts = 0;
  for (detail.First(); !detail.Eof(); detail.Next()) {
    // A NULL consumption marks a recharge line, which has no discount. Checkout lines in turn have
    // no commission, so the two kinds never mix on one line.
    if (detail.FieldByName(Q("消费"))->IsNull()) {
      EXPECT_TRUE(detail.FieldByName(Q("实际折扣"))->IsNull());
      continue;
    }
    ++checkouts;
    EXPECT_TRUE(detail.FieldByName(Q("充值提成"))->IsNull());
    // The amount 30 identifies the one checkout with a rebate of its own, as no other line has
    // that net value.
    if (Cell(detail, "消费") == M("30")) {
      EXPECT_EQ(Cell(detail, "实际折扣"), M("90"));
      EXPECT_EQ(detail.FieldByName(Q("其它信息"))->AsString(), Q("包房"));
    } else {
      EXPECT_EQ(Cell(detail, "实际折扣"), M("100"));  // the default discount
    }
  }
  EXPECT_EQ(checkouts, 3);  // the two checkouts of one member and day stay apart
  // The sort order is derived from the template's file name. The settlement template gets an empty
  // order because it does not print the detail.
  EXPECT_EQ(CrossShop::PrintOrder(Q("会员消费明细(销售人员).frf")), Q("店名;销售人员"));
  EXPECT_EQ(CrossShop::PrintOrder(Q("按其它信息.frf")), Q("店名;其它信息"));
  EXPECT_TRUE(CrossShop::PrintOrder(Q("分店结算.frf")).isEmpty());
}

TEST(CrossShopSettlement, ShopsSettleWhatTheirMembersMovedBetweenThem) {
  TClientDataSet shops, recharges, consumes, s;
  Rows(shops, {Q("F_ID"), Q("F_NAME")}, {{Q("A"), Q("甲店")}, {Q("B"), Q("乙店")}, {Q("C"), Q("丙店")}});
  // F_SHOPID is the shop that took the money and F_ClientSHOPID the member's home shop. The first
  // row is thus 500 abroad for A and 500 incoming for B. X is unlisted, so its 40 shows only on
  // C's side.
  Rows(recharges, {Q("F_SHOPID"), Q("F_ClientSHOPID"), Q("$F_MONEY")},
       {{Q("B"), Q("A"), Q("500")}, {Q("A"), Q("B"), Q("200")}, {Q("A"), Q("A"), Q("70.3")}, {Q("X"), Q("C"), Q("40")}});
  // The two rows of A's members in C are summed to 0.3 and 0.2, values that binary fractions would
  // not hit exactly. The last row has no actual amount, which must count as zero.
  Rows(consumes, {Q("F_SHOPID"), Q("F_ClientSHOPID"), Q("$F_Gatheringed"), Q("$F_Gatheringed1")},
       {{Q("C"), Q("A"), Q("0.1"), Q("0.1")}, {Q("C"), Q("A"), Q("0.2"), Q("0.1")}, {Q("B"), Q("B"), Q("9.99"), Q("9")},
        {Q("A"), Q("C"), Q("1.05"), QString()}});
  CrossShop::BuildSettlement(s, shops, recharges, consumes);
  ASSERT_EQ(s.RecordCount(), 3);
  // Recharges due are abroad less incoming, for A 500 - 200 = 300. Consumption due runs the other
  // way, incoming less abroad, for A 1.05 - 0.3 = 0.75 and for the actual amount 0 - 0.2 = -0.2.
  struct TRow {
    const char* shop;
    // "" and "0" differ here: blank means no rows of that kind, while "0" is a computed result,
    // such as the actual amount of the row that came without one. The due columns are filled even
    // when nothing is owed.
    const char* values[12];  // in the table's order, "" for empty
  } expected[] = {
      {"A", {"70.3", "200", "500", "300", "", "", "0.3", "0.2", "1.05", "0", "0.75", "-0.2"}},
      {"B", {"", "500", "200", "-300", "9.99", "9", "", "", "", "", "0", "0"}},
      {"C", {"", "", "40", "40", "", "", "1.05", "0", "0.3", "0.2", "-0.75", "0.2"}},
  };
  const char* columns[12] = {"本店充值", "外来充值", "在外充值", "应退充值金额", "本店消费", "本店实际消费",
                             "在外消费", "在外实际消费", "外来消费", "外来实际消费", "应退消费金额", "应退实际消费金额"};
  for (const TRow& r : expected) {
    ASSERT_TRUE(s.Locate(Q("店号"), Variant(Q(r.shop))));
    for (int i = 0; i < 12; ++i) {
      const TField* f = s.FieldByName(Q(columns[i]));
      if (*r.values[i] == 0)
        EXPECT_TRUE(f->IsNull()) << r.shop << " " << columns[i];
      else
        EXPECT_EQ(f->AsCurrency(), M(r.values[i])) << r.shop << " " << columns[i];
    }
  }
  // What one shop is owed the others owe: each column sums to nothing.
  for (const char* due : {"应退充值金额", "应退消费金额", "应退实际消费金额"}) {
    Currency sum;
    for (s.First(); !s.Eof(); s.Next()) sum += Cell(s, due);
    // Comparing with a QByteArray compares the characters; two plain char pointers would compare
    // addresses. The recharges due are 300 - 300 + 40, and the 40 remains because its counterpart
    // has no line.
    EXPECT_EQ(sum, due == QByteArray("应退充值金额") ? M("40") : Currency()) << due;  // shop X is not listed
  }
}

// Three shops whose members recharge and spend in each other's.
class CrossShopServer : public MembersTest {
 protected:
  // UserPopedom and SystemParameter are global, so their values are kept before they are
  // overwritten. Clear runs before the inserts so that rows left by an aborted run cannot collide
  // with these ids.
  void SetUp() override {
    MembersTest::SetUp();
    FRights = UserPopedom;
    UserPopedom = QString(400, u'6');
    FCardMode = SystemParameter.IsMoneySaveCard;
    SystemParameter.IsMoneySaveCard = 0;
    Clear();
    Sql(Q("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('X1', '甲店'), ('X2', '乙店'), ('X3', '丙店')"));
    AddMember(Q("MT00000001A"), Q("欧阳娜娜娜娜娜娜娜娜娜娜"), Q("正常"), Q("0"), Q("X1"));
    AddMember(Q("MT00000001B"), Q("李四"), Q("正常"), Q("0"), Q("X1"));
    AddMember(Q("MTB1"), Q("王五"), Q("正常"), Q("0"), Q("X2"));
    AddMember(Q("MTC1"), Q("赵六"), Q("正常"), Q("0"), Q("X3"));
    // The ids get the prefix MT in the helpers, giving MTS1 or MTC1, which are the patterns Clear
    // deletes by. A new row needs an id that fits them.
    Recharge("S1", "X2", "MT00000001A", "500");
    Recharge("S2", "X1", "MTB1", "200");
    Recharge("S3", "X3", "MTC1", "300");
    Recharge("S4", "X1", "MT00000001B", "100");
    Recharge("S5", "X1", "MTC1", "1000", "2024-04-30 23:59:59.000");  // before the range
    CheckOut("C1", "X3", "MT00000001A", "100", "10", "5", "0.5", "60.25");
    CheckOut("C2", "X1", "MTB1", "30.1", "0", "0", "0", "30.1");
    CheckOut("C3", "X1", "MT00000001B", "45", "0", "0", "0", "45");
    // The shop list is loaded only after the shops are inserted, since the form's shop box and the
    // detail's columns depend on it.
    FModule.cdsShop()->SetData(TShopRuleClient().GetAll(true));
    // The report templates are copied into the fixture's folder, where the form's template box has
    // to find them.
    QProcess::execute(Q("cp"), {Q("-r"), TestReportDir(), FFixture->Folder()});
  }
  // GoogleTest calls this even after a failed ASSERT, so the changed globals do not leak into
  // later tests.
  void TearDown() override {
    Clear();
    SystemParameter.IsMoneySaveCard = FCardMode;
    UserPopedom = FRights;
    MembersTest::TearDown();
  }
  static void Clear() {
    Sql(Q("DELETE FROM T_SHOP WHERE F_ID IN ('X1', 'X2', 'X3'); DELETE FROM T_SUPPLEMENT WHERE F_ID LIKE 'MTS%';"
          "DELETE FROM T_CHECKOUT WHERE F_ID LIKE 'MTC%'; DELETE FROM T_CHECKOUTPAYMENT WHERE F_ID LIKE 'MTP%';"));
  }
  static void Recharge(const char* aId, const char* aShop, const char* aClient, const char* aMoney,
                       const char* aAt = "2024-05-02 11:00:00.000") {
    Sql(Q("INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_DATETIME, F_CLIENTID, F_USERID, F_MONEY, F_FACTMONEY, F_DEDUCT) "
          "VALUES ('MT%1', '%2', '%3', '%4', 'admin', %5, %5, 0)")
            .arg(Q(aId), Q(aShop), Q(aAt), Q(aClient), Q(aMoney)));
  }
  // Each checkout gets two payments, the stored-value card with aStored and 1 in cash. Only the
  // card payment may reach the actual amounts of the settlement, so the extra 1 would show up if
  // all payments were summed.
  static void CheckOut(const char* aId, const char* aShop, const char* aClient, const char* aConsume, const char* aRebate,
                       const char* aTicket, const char* aOddment, const char* aStored) {
    Sql(Q("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_DATETIME, F_CLIENTID, F_CONSUME, F_EARNEST, "
          "F_REBATEMONEY, F_TICKET, F_ODDMENT, F_CLIENTREBATE) VALUES ('MT%1', '%2', '2024-05-02 20:00:00.000', "
          "'2024-05-02 20:00:00.000', '%3', %4, 0, %5, %6, %7, 100);"
          "INSERT INTO T_CHECKOUTPAYMENT (F_ID, F_CHECKOUTID, F_TYPE, F_GATHERING) VALUES ('MTP%1', 'MT%1', '储值卡', %8);"
          "INSERT INTO T_CHECKOUTPAYMENT (F_ID, F_CHECKOUTID, F_TYPE, F_GATHERING) VALUES ('MTP%1C', 'MT%1', '现金', 1);")
            .arg(Q(aId), Q(aShop), Q(aClient), Q(aConsume), Q(aRebate), Q(aTicket), Q(aOddment), Q(aStored)));
  }
  // The range ends at midnight on the 3rd, so it covers the 1st and 2nd in full. The recharge one
  // second before the 1st falls just outside.
  static void Period(TClientConsumeByShopForm& w) {
    w.dtpStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    w.dtpEnd->setDateTime(QDateTime(QDate(2024, 5, 3), QTime(0, 0)));
  }

  void DetailAndSettlementOverThreeShops() {
    TClientConsumeByShopForm w;
    EXPECT_EQ(w.windowTitle(), Q("各店会员消费分析"));
    for (int i = 0; i < w.cxccbShop->ItemCount(); ++i) w.cxccbShop->SetChecked(i, true);
    Period(w);
    w.Search();
    TClientDataSet& d = w.Detail();
    // Card numbers alike in their first ten characters keep lines of their own.
    ASSERT_EQ(d.RecordCount(), 4);
    ASSERT_TRUE(d.Locate(Q("卡号"), Variant(Q("MT00000001A"))));
    EXPECT_EQ(d.FieldByName(Q("姓名"))->AsString(), Q("欧阳娜娜娜娜娜娜娜娜娜娜"));
    EXPECT_EQ(Cell(d, "充值|乙店"), M("500"));
    // 100 less rebate 10, ticket 5 and oddment 0.5. The 60.25 paid by card plays no part in this
    // column.
    EXPECT_EQ(Cell(d, "消费|丙店"), M("84.5"));
    ASSERT_TRUE(d.Locate(Q("卡号"), Variant(Q("MT00000001B"))));
    EXPECT_EQ(Cell(d, "充值|甲店"), M("100"));
    EXPECT_EQ(Cell(d, "消费|甲店"), M("45"));
    ASSERT_TRUE(d.Locate(Q("卡号"), Variant(Q("MTB1"))));
    EXPECT_EQ(Cell(d, "充值|甲店"), M("200"));
    EXPECT_EQ(Cell(d, "消费|甲店"), M("30.1"));
    // Shop X1 took 200 from a member of X2 and 100 from its own; the earlier 1000 must not be in
    // the total.
    EXPECT_TRUE(w.FooterText().contains(Q("充值|甲店:") + M("300").toString())) << w.FooterText().toStdString();
    // The footer's two sums a shop wrap: a chain of long shop names once
    // widened the window past the screen.
    EXPECT_LT(w.lblFooter->minimumSizeHint().width(), w.lblFooter->fontMetrics().horizontalAdvance(w.lblFooter->text()));
    EXPECT_TRUE(FitProblems(&w, true).isEmpty()) << FitProblems(&w, true).join(u'\n').toStdString();
    SaveScreenshot(&w, Q("client_consume_by_shop"));
    const QString grid = w.GridPrintHtml();  // "打印表格" is titled with the caption
    EXPECT_TRUE(grid.contains(Q("各店会员消费分析")) && grid.contains(Q("欧阳娜娜娜娜娜娜娜娜娜娜"))) << grid.toStdString();

    // The settlement through its template, the range in StartDate/EndDate.
    ASSERT_GE(w.cbReportFile->findText(CrossShop::SettlementTemplate), 0);
    // The chosen template decides what PrepareReport builds, so it has to be set before that call.
    w.cbReportFile->setCurrentText(CrossShop::SettlementTemplate);
    ASSERT_TRUE(w.PrepareReport());
    TClientDataSet& s = w.Settlement();
    // For X1 the consumption due is 30.1 taken from X2's member less 84.5 spent in X3, which is
    // -54.4. The actual amount due is 30.1 - 60.25 = -30.15.
    struct TRow {
      const char* shop;
      const char *home, *incoming, *abroad, *due, *useDue, *actualDue;
    } expected[] = {
        {"X1", "100", "200", "500", "300", "-54.4", "-30.15"},
        {"X2", "", "500", "200", "-300", "-30.1", "-30.1"},
        {"X3", "300", "", "", "0", "84.5", "60.25"},
    };
    for (const TRow& r : expected) {
      ASSERT_TRUE(s.Locate(Q("店号"), Variant(Q(r.shop)))) << r.shop;
      // Cell reads a blank as zero, so the empty expectations are turned into "0" as well. Whether
      // a cell is truly blank is checked in the settlement test without a server.
      EXPECT_EQ(Cell(s, "本店充值"), M(*r.home ? r.home : "0")) << r.shop;
      EXPECT_EQ(Cell(s, "外来充值"), M(*r.incoming ? r.incoming : "0")) << r.shop;
      EXPECT_EQ(Cell(s, "在外充值"), M(*r.abroad ? r.abroad : "0")) << r.shop;
      EXPECT_EQ(Cell(s, "应退充值金额"), M(r.due)) << r.shop;
      EXPECT_EQ(Cell(s, "应退消费金额"), M(r.useDue)) << r.shop;
      EXPECT_EQ(Cell(s, "应退实际消费金额"), M(r.actualDue)) << r.shop;
    }
    ASSERT_TRUE(s.Locate(Q("店号"), Variant(Q("X1"))));
    EXPECT_EQ(Cell(s, "本店消费"), M("45"));
    EXPECT_EQ(Cell(s, "在外消费"), M("84.5"));
    EXPECT_EQ(Cell(s, "在外实际消费"), M("60.25"));
    // The pages are searched as text, which shows that the range and the amounts reach the
    // printout and not just the dataset.
    const TPreparedReport& printed = w.Report().Prepare();
    QStringList texts;
    for (int p = 0; p < printed.PageCount(); ++p) texts << printed.PageTexts(p);
    const QString all = texts.join(u'\n');
    EXPECT_TRUE(all.contains(Q("2024-05-01 00:00:00")) && all.contains(Q("2024-05-03 00:00:00"))) << all.toStdString();
    EXPECT_TRUE(all.contains(Q("-54.40"))) << all.toStdString();
    const QString pdf = TestOutputFolder() + Q("/client_consume_by_shop_settlement.pdf");
    w.Report().ExportPdf(pdf);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
  }
  // The member checkouts of the detail are the period's checkouts that carry
  // a card, in time and id order, every shop or those of the list, with
  // their amounts as stored.
  void MemberCheckoutsAreThoseThatCarryACard() {
    // One checkout has a NULL card, one an empty card, one is valid and one lies a second past the
    // end. NULL and empty must both count as having no card.
    Sql(Q(
        "INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_CLIENTID, F_CONSUME, F_USERID) VALUES "
        "('MTC4', 'X1', '2024-05-02 09:00:00.000', NULL, 20, 'admin'), "
        "('MTC5', 'X2', '2024-05-02 09:30:00.000', '', 30, 'admin'), "
        "('MTC6', 'X2', '2024-05-02 10:00:00.000', 'MTB1', 40, 'admin'), "
        "('MTC7', 'X2', '2024-05-03 00:00:01.000', 'MTB1', 50, 'admin')"));
    // An empty list means every shop; otherwise the ids are passed already quoted, ready for an
    // SQL list.
    for (const QString& shops : {QString(), Q("'X1','X3'")}) {
      TClientDataSet d;
      d.SetData(
          TCheckOutRuleClient().GetVIPCardByDate(Q("2024-05-01 00:00:00"), Q("2024-05-03 00:00:00"), shops));
      QStringList read, plain;
      for (d.First(); !d.Eof(); d.Next())
        read << d.FieldByName(Q("F_ID"))->AsString() + u' ' + d.FieldByName(Q("F_CLIENTID"))->AsString() +
                    u' ' + d.FieldByName(Q("F_CONSUME"))->AsCurrency().toString();
      // The expected rows are read straight from the database with the same conditions, so order
      // and stored amounts are compared with the table itself.
      QSqlQuery q = FFixture->Server().Database().Exec(
          Q("SELECT F_ID, F_CLIENTID, F_CONSUME FROM T_CHECKOUT WHERE F_ID LIKE 'MTC%' AND "
            "COALESCE(F_CLIENTID, '') <> '' "
            "AND F_CHECKOUTDATETIME BETWEEN '2024-05-01 00:00:00' AND '2024-05-03 00:00:00' ") +
              (shops.isEmpty() ? QString() : Q("AND F_SHOPID IN ('X1', 'X3') ")) +
              Q("ORDER BY F_CHECKOUTDATETIME, F_ID"),
          {});
      // Amounts pass through Currency on both sides, so a different number of decimals in the
      // database's text does not cause a mismatch.
      while (q.next())
        plain << q.value(0).toString() + u' ' + q.value(1).toString() + u' ' +
                     Currency::parse(q.value(2).toString()).toString();
      EXPECT_EQ(read, plain) << shops.toStdString();
      // The counts keep two equally empty lists from passing. MTC1, MTC2, MTC3 and MTC6 are
      // expected for every shop, and without MTC6, which belongs to X2, three remain.
      EXPECT_EQ(read.size(), shops.isEmpty() ? 4 : 3) << shops.toStdString();
    }
  }

  QString FRights;
  int FCardMode = 0;
};

// The body lives in the fixture because a TEST_F body cannot be inherited, while a fixture method
// can be called again from the PostgreSQL suite.
TEST_F(CrossShopServer, DetailAndSettlementOverThreeShops) { DetailAndSettlementOverThreeShops(); }
TEST_F(CrossShopServer, MemberCheckoutsAreThoseThatCarryACard) { MemberCheckoutsAreThoseThatCarryACard(); }

TEST_F(CrossShopServer, CardModeTemplatePrintsBySalesmanAndTheOpenersTestRight150) {
  // The mode is set before the form is constructed, and the form is then checked to have taken it
  // over.
  SystemParameter.IsMoneySaveCard = 1;
  Sql(Q("UPDATE T_SUPPLEMENT SET F_DEDUCT = 12.5 WHERE F_ID = 'MTS1'"));
  TClientConsumeByShopForm w;
  EXPECT_TRUE(w.IsMoneySaveCard);
  for (int i = 0; i < w.cxccbShop->ItemCount(); ++i) w.cxccbShop->SetChecked(i, true);
  Period(w);
  w.Search();
  // Four recharges inside the range and three checkouts, each on a line of its own.
  EXPECT_EQ(w.Detail().RecordCount(), 7);
  EXPECT_EQ(CrossShop::ColumnSum(w.Detail(), Q("充值提成")), M("12.5"));
  // 84.5 + 30.1 + 45, the net amounts of the three checkouts.
  EXPECT_EQ(CrossShop::ColumnSum(w.Detail(), Q("消费")), M("159.6"));
  EXPECT_TRUE(w.FooterText().contains(Q("消费:") + M("159.6").toString())) << w.FooterText().toStdString();
  // The templates of the folder, sorted; the detail one prints the detail.
  ASSERT_GE(w.cbReportFile->count(), 2);
  EXPECT_EQ(w.cbReportFile->currentIndex(), 0);
  w.cbReportFile->setCurrentText(Q("会员消费明细(销售人员).frf"));
  ASSERT_TRUE(w.PrepareReport());
  const TPreparedReport& printed = w.Report().Prepare();
  QStringList texts;
  for (int p = 0; p < printed.PageCount(); ++p) texts << printed.PageTexts(p);
  EXPECT_TRUE(texts.join(u'\n').contains(Q("欧阳娜娜娜娜娜娜娜娜娜娜")));
  // Preparing the report leaves the detail sorted by the order that belongs to the template's
  // name.
  EXPECT_EQ(w.Detail().IndexFieldNames(), Q("店名;销售人员"));
  // "设计报表(&D)" opens the chosen template in the report designer.
  QString designer;
  // The designer runs modally and blocks DesignReport, so the step that inspects and closes it
  // must be queued beforehand and runs inside the dialog's event loop. If no dialog opens, the
  // name stays empty and the check below fails.
  QTimer::singleShot(0, [&] {
    if (QWidget* d = QApplication::activeModalWidget()) {
      designer = QString::fromLatin1(d->metaObject()->className());
      d->close();
    }
  });
  w.DesignReport();
  EXPECT_EQ(designer, Q("TReportDesignerForm"));
  EXPECT_EQ(QDir::currentPath(), QDir(WexoAppPath()).absolutePath());

  TModuleRegistry registry;
  RegisterMembersModule(registry);
  const auto opened = [&](const char* aCommand) { return OpenedCaption(registry, aCommand); };
  EXPECT_EQ(opened("mmiClientAnalysisReport"), Q("各店会员消费分析"));
  EXPECT_EQ(opened("pmmiClientAnalysisReport"), Q("各店会员消费分析"));
  // Rights are numbered from one and the string from zero, so right 150 is at index 149, and '0'
  // withholds it.
  UserPopedom[149] = u'0';
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  EXPECT_TRUE(opened("mmiClientAnalysisReport").isEmpty());
  // Exactly one message is expected: the refusal is told to the user once, and no window opens.
  EXPECT_EQ(answers.Texts().size(), 1u);
}

// The server's reads and sums on PostgreSQL.
class CrossShopOnPostgres : public CrossShopServer {
 protected:
  // This static method hides any inherited one of the same name, so GoogleTest builds the shared
  // FFixture on PostgreSQL once, before the first test of this suite.
  static void SetUpTestSuite() {
    FFixture = new TProxyFixture(nullptr, 4, {}, TSqlDialect::Kind::PostgreSQL);
  }
};

TEST_F(CrossShopOnPostgres, DetailAndSettlementOverThreeShops) { DetailAndSettlementOverThreeShops(); }
TEST_F(CrossShopOnPostgres, MemberCheckoutsAreThoseThatCarryACard) {
  MemberCheckoutsAreThoseThatCarryACard();
}

}  // namespace
