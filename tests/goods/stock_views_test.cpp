// The stock windows' workstation computations: units text, safety filter,
// unit cost, the two months' differences, the goods-id filter, the ledger
// and the month-end's choices.
#include <gtest/gtest.h>

#include "goods/stock_views.h"

namespace {

// Parses an amount from Latin-1 text, so fractional and negative amounts can be written exactly,
// while whole ones use Currency(int) directly.
Currency Qty(const char* s) { return Currency::parse(QString::fromLatin1(s)); }

TEST(StockViews, UnitsText) {
  // Both unit lists run from the larger size to the smaller. 50 against boxes of 24 gives 2箱 with
  // 2 left over for the 1-sized unit, hence 2箱2瓶.
  const std::vector<TStockUnit> boxes{{Currency(24), QStringLiteral(u"箱")}, {Currency(1), QStringLiteral(u"瓶")}};
  const std::vector<TStockUnit> halves{{Currency(1), QStringLiteral(u"瓶")}, {Qty("0.5"), QStringLiteral(u"半瓶")}};
  const struct {
    const std::vector<TStockUnit>* units;
    const char* amount;
    // The expected text separates two remainders. 48 leaves nothing after 2箱, so no second unit is
    // printed, while 2.3 leaves 0.3 after 2瓶, which is less than one 0.5 unit but still prints
    // 0半瓶.
    const char16_t* text;
  } cases[] = {
      {&boxes, "50", u"2箱2瓶"}, {&boxes, "48", u"2箱"},      {&boxes, "23", u"23瓶"},  {&boxes, "0", u""},
      {&boxes, "-5", u""},       {&halves, "2.3", u"2瓶0半瓶"}, {&halves, "2.5", u"2瓶1半瓶"}, {&halves, "-1.5", u"-1半瓶"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StockUnitsText(q(c.amount), *c.units), QString::fromUtf16(c.text)) << c.amount;
  // A unit of size zero must be passed over rather than divided by. The whole 5 then falls to the
  // next unit.
  EXPECT_EQ(StockUnitsText(Qty("5"), {{Currency(), QStringLiteral("x")}, {Currency(1), QStringLiteral(u"瓶")}}),
            QStringLiteral(u"5瓶"));
}

TEST(StockViews, SafetyFilterCostDifferencesAndGoodsFilter) {
  EXPECT_EQ(SafetyFilter(true, false), QStringLiteral("F_AMOUNT < F_SAFEAMOUNT"));
  EXPECT_EQ(SafetyFilter(false, true), QStringLiteral("F_AMOUNT > F_SAFEAMOUNT"));
  // With neither box ticked the filter is a condition true for every row, not empty text, so it
  // can stand wherever a condition is required.
  EXPECT_EQ(SafetyFilter(false, false), QStringLiteral("1=1"));
  // Both boxes together give two conditions that no row can meet at once, so the list goes empty
  // rather than showing both groups.
  EXPECT_EQ(SafetyFilter(true, true), QStringLiteral("F_AMOUNT < F_SAFEAMOUNT and F_AMOUNT > F_SAFEAMOUNT"));

  // With "%" the second value is a percentage of the first: 20 * 60 / 100 = 12. With "1" it is the
  // cost itself, and the 20 plays no part.
  EXPECT_EQ(UnitCost(Currency(20), Currency(60), QStringLiteral("%")), std::optional<Currency>(Currency(12)));
  EXPECT_EQ(UnitCost(Currency(20), Currency(8), QStringLiteral("1")), std::optional<Currency>(Currency(8)));
  // Either value missing gives no cost at all, which callers must tell apart from a cost of zero.
  EXPECT_FALSE(UnitCost(std::nullopt, Currency(8), QStringLiteral("%")));
  EXPECT_FALSE(UnitCost(Currency(20), std::nullopt, QString()));

  // Each side is rounded to a whole number, halves to the even one, before subtracting: 2.5 and
  // 1.5 both become 2, so the result is 0. Subtracting first would give 1.
  EXPECT_EQ(WholeDifference(Qty("2.5"), Qty("1.5")), 0);
  // 3.6 becomes 4 and 1.2 becomes 1, giving 3; rounding the difference of 2.4 would give 2.
  EXPECT_EQ(WholeDifference(Qty("3.6"), Qty("1.2")), 3);
  EXPECT_EQ(WholeDifference(Qty("-0.5"), Qty("0.5")), 0);

  // Blank input gives no filter text, otherwise the id is trimmed and matched as a prefix. Quotes
  // are doubled, so typed text stays inside the SQL literal.
  EXPECT_EQ(GoodsIdPrefixFilter(QStringLiteral("   ")), QString());
  EXPECT_EQ(GoodsIdPrefixFilter(QStringLiteral(" 01 ")), QStringLiteral("F_GOODSID LIKE '01%'"));
  EXPECT_EQ(GoodsIdPrefixFilter(QStringLiteral("0' or '1")), QStringLiteral("F_GOODSID LIKE '0'' or ''1%'"));
}

// Headings for every month and depot, goods without movements left out,
// the running balance from the opening, and the closing from the stock row.
TEST(StockViews, LedgerInOnePass) {
  const std::vector<TLedgerName> depots{{QStringLiteral("01"), QStringLiteral("Main")}, {QStringLiteral("02"), QStringLiteral("Bar")}};
  // G2 stands before G1 on purpose: the ledger must follow the order of this list, not the order
  // of the ids or of the movements.
  const std::vector<TLedgerName> goods{{QStringLiteral("G2"), QStringLiteral("Tea")}, {QStringLiteral("G1"), QStringLiteral("Beer")}};
  auto move = [](const char* month, const char* depot, const char* g, int id, int in, int out) {
    TLedgerMove m;
    m.Month = QString::fromLatin1(month);
    m.DepotID = QString::fromLatin1(depot);
    m.GoodsID = QString::fromLatin1(g);
    m.AutoID = id;
    m.In = Currency(in);
    m.Out = Currency(out);
    return m;
  };
  const std::vector<TLedgerMove> moves{move("202603", "01", "G1", 1, 5, 2), move("202603", "01", "G2", 2, 0, 1),
                                       move("202603", "01", "G1", 3, 0, 4), move("202604", "02", "G1", 4, 1, 0)};
  // G1 closes at 99 although its movements end at 10 + 5 - 2 - 4 = 9, which shows that the closing
  // is not computed. G2 has two rows for the same month and depot, and the expected ledger uses
  // neither: it opens and closes at 0.
  const std::vector<TLedgerStock> stock{{QStringLiteral("202603"), QStringLiteral("01"), QStringLiteral("G1"), Currency(10), Currency(99)},
                                        {QStringLiteral("202603"), QStringLiteral("01"), QStringLiteral("G2"), Currency(3), Currency(2)},
                                        {QStringLiteral("202603"), QStringLiteral("01"), QStringLiteral("G2"), Currency(3), Currency(2)}};
  const std::vector<TLedgerRow> rows =
      BuildStockLedger(QStringLiteral("001"), {QStringLiteral("202603"), QStringLiteral("202604")}, depots, goods, moves, stock);
  QStringList shown;
  // Movement rows have no RuleType here, so they show as "|13". Headings and blank lines carry no
  // balance, which differs from a balance of 0.
  for (const TLedgerRow& r : rows)
    shown << r.RuleType + u'|' + (r.Balance ? r.Balance->toString() : QString());
  EXPECT_EQ(shown.join(u','),
            QStringLiteral(u"月结月份:202603    店号:001    仓库:Main|,|,"
                           u"产品编号(G2)|,期初结存|0,|-1,期末结存|0,|,"
                           u"产品编号(G1)|,期初结存|10,|13,|9,期末结存|99,|,"
                           u"月结月份:202603    店号:001    仓库:Bar|,|,"
                           u"月结月份:202604    店号:001    仓库:Main|,|,"
                           u"月结月份:202604    店号:001    仓库:Bar|,|,"
                           u"产品编号(G1)|,期初结存|0,|1,期末结存|0,|"));
  // Row 2 is the goods heading, which borrows the Date column for the goods name; row 3 is its
  // opening and leaves that column empty.
  EXPECT_EQ(rows[3].Date, QString());
  EXPECT_EQ(rows[2].Date, QStringLiteral(u"产品名称:Tea"));
}

TEST(StockViews, MonthEndChoicesAndChecks) {
  // The years start one before the current one, so that in January the previous month can still be
  // chosen.
  EXPECT_EQ(PickerYears(2026).first(), QStringLiteral("2025"));
  EXPECT_EQ(PickerYears(2026).size(), 10);
  // The arguments are the chosen year, the current year and the current month. The choice starts
  // at the month before the current one: in January 2026 that is only 12 of 2025, and in May 2026
  // it is 04 onwards.
  EXPECT_EQ(PickerMonths(2025, 2026, 1), QStringList{QStringLiteral("12")});
  EXPECT_EQ(PickerMonths(2026, 2026, 1).size(), 12);
  EXPECT_EQ(PickerMonths(2026, 2026, 5).first(), QStringLiteral("04"));
  EXPECT_EQ(PickerMonths(2027, 2026, 5).first(), QStringLiteral("01"));
  EXPECT_EQ(NextMonthRefusal(QString(), QStringLiteral("202403")), QStringLiteral(u"请先输入下个月份！"));
  // Months are yyyymm text. The same month is refused as well as a missing one, and an empty
  // result means the month is accepted.
  EXPECT_EQ(NextMonthRefusal(QStringLiteral("202403"), QStringLiteral("202403")), QStringLiteral(u"下个月份不能比当前月份小！"));
  EXPECT_EQ(NextMonthRefusal(QStringLiteral("202404"), QStringLiteral("202403")), QString());
}

}  // namespace
