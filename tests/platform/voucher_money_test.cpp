// The voucher part of a line, the one rule the workstation recalculates
// with and the server checks a checkout by.
#include <gtest/gtest.h>

#include "platform/voucher_money.h"

namespace {

Currency M(const char* text) { return Currency::parse(QString::fromLatin1(text)); }

// The initializer is positional, so reordering the fields of TVoucherWorth would silently change
// these helpers. A cash voucher has factor 0 and carries its face value twice.
TVoucherWorth Money(const char* face, bool followsRebate = false) {
  return {0, M(face), M(face), followsRebate, 0, true};
}
// The second place holds the rate here and the third stays zero. In the table below, factor 2
// marks a single-line discount and factor 1 a whole-bill one.
TVoucherWorth Discount(int factor, const char* rate, bool bound) { return {factor, M(rate), Currency(), false, 0, bound}; }

TEST(VoucherMoney, LinePartByTheVouchersAndTheLine) {
  // Worked rows: 30 + 50 = 80 is cut to the sum of 60. A voucher of 50 that follows a rebate of 85
  // is worth 42.5, which oddment 1 brings down to 42. With a whole-bill discount the reception's
  // 30 + 20 = 50 replaces the line's own 30.
  struct TCase {
    const char* name;
    std::vector<TVoucherWorth> line, unbound, reception;
    const char* rebate;
    const char* gathering;
    int oddment;
    const char* expected;
  } cases[] = {
      {"one cash voucher below the sum", {Money("30")}, {}, {}, "100", "100", 0, "30"},
      {"vouchers above the sum are cut to it", {Money("30"), Money("50")}, {}, {}, "100", "60", 0, "60"},
      {"a negative sum absorbs nothing", {Money("30")}, {}, {}, "100", "-10", 0, "0"},
      {"a voucher following the rebate, rounded down", {Money("50", true)}, {}, {}, "85", "100", 1, "42"},
      {"a voucher not following the rebate stays whole", {Money("50")}, {}, {}, "85", "100", 1, "50"},
      // A discount voucher's F_MONEY is a rate, never money.
      {"a single-line discount voucher takes no money off", {Discount(2, "80", true)}, {}, {}, "80", "100", 0, "0"},
      {"a single-line discount drops the line's cash vouchers", {Money("30"), Discount(2, "80", true)}, {}, {}, "80", "100",
       0, "0"},
      {"a whole-bill discount counts the reception's vouchers", {Money("30")}, {Discount(1, "90", false)},
       {Money("30"), Money("20")}, "90", "100", 0, "50"},
      {"a single-line voucher wins over the whole-bill one", {Money("30"), Discount(2, "80", true)},
       {Discount(1, "90", false)}, {Money("30")}, "80", "100", 0, "0"},
      {"a whole-bill rate of 100 keeps the line's own", {Money("30")}, {}, {}, "100", "100", 0, "30"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LineTicketMoney(c.line, c.unbound, c.reception, M(c.rebate), M(c.gathering), c.oddment), M(c.expected));
  }
}

TEST(VoucherMoney, ConsumeTypeOfTheLinesVouchers) {
  TVoucherSum sum;
  TVoucherWorth a = Money("10"), b = Money("10");
  // One voucher keeps the type it was built with and the other gets 2. The sum must end at 1, so
  // it does not simply take over the type of the voucher added last.
  b.ConsumeType = 2;
  AddVoucherMoney(sum, a, Currency(100), 0);
  AddVoucherMoney(sum, b, Currency(100), 0);
  EXPECT_EQ(sum.ConsumeType, 1);
  EXPECT_EQ(sum.Money, M("20"));
}

}  // namespace
