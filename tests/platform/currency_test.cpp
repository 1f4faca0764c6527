/*
 * Checks a fixed-point money type by sending text, doubles, integers, arithmetic and format masks
 * through it and comparing the raw integer, another amount or the printed text. One unit is 10000
 * raw steps, so expected values are exact integers, not approximations. Two rounding rules are
 * kept apart: parsing, conversion from double, roundTo and printing take halves away from zero,
 * while products, quotients and round() take them to even. Most arithmetic and formatting tests
 * build their operands by parsing, so a parsing failure shows up in those as well.
 */
#include <gtest/gtest.h>

#include "platform/currency.h"
#include "platform_printers.h"

namespace {
// Bypasses scaling: raw(1) is the smallest step, 0.0001, and raw(10000) equals Currency(1).
Currency raw(int64_t r) { return Currency::fromRaw(r); }
// Goes through parse, so a typo in a table's text throws ECurrencyError instead of quietly giving
// zero.
Currency cur(const char* text) { return Currency::parse(QString::fromUtf8(text)); }
}  // namespace

TEST(Currency, ParsesTextRoundingTheFifthPlaceHalfAwayFromZero) {
  struct Case {
    const char* text;
    int64_t raw;
  };
  // 0.00005 is half a step and becomes 1, while 0.000049999 falls short and becomes 0. 25e-5 is
  // 2.5 steps and becomes 3, where half to even would give 2. The last two rows are the exact ends
  // of int64, which a detour through a 53-bit double would lose.
  const Case cases[] = {
      {"0", 0},
      {"12", 120000},
      {"-3.5", -35000},
      {"+.5", 5000},
      {"5.", 50000},
      {" 7.00 ", 70000},
      {"1,234.56", 12345600},
      {"-1,234,567.0001", -12345670001},
      {"0.0001", 1},
      {"0.00005", 1},
      {"0.000049999", 0},
      {"-0.00005", -1},
      {"2.34565", 23457},
      {"1.5E3", 15000000},
      {"25e-5", 3},
      {"000123.4000", 1234000},
      {"922337203685477.5807", INT64_MAX},
      {"-922337203685477.5808", INT64_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(cur(c.text).raw(), c.raw);
  }
}

TEST(Currency, MalformedTextRaisesAndTryParseLeavesTheTargetAlone) {
  // Commas must separate proper groups of three, so "12,34" and "1234,567" fail although
  // "1,234.56" parses above. 922337203685477.5808 is one step past the largest amount: being out
  // of range raises the same error as bad syntax.
  const char* bad[] = {"",
                       "  ",
                       "abc",
                       "12abc",
                       "1.2.3",
                       "--1",
                       "-",
                       ".",
                       "1e",
                       "1e+",
                       "1 2",
                       "12,34",
                       ",123",
                       "1234,567",
                       "1,23.5",
                       "0x10",
                       "¥5",
                       "1,000,",
                       "922337203685477.5808",
                       "1e20",
                       "NaN",
                       "inf"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    const QString t = QString::fromUtf8(text);
    try {
      Currency::parse(t);
      // Reached when parse returns normally, so a missing exception fails the row instead of
      // passing unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const ECurrencyError& e) {
      // The message quotes the input untrimmed: for the row of two blanks, both blanks stand
      // between the quotes.
      EXPECT_EQ(std::string(e.what()), "'" + t.toStdString() + "' is not a valid floating point value");
    }
    // A nonzero start value makes a target that was reset to zero on failure visible.
    Currency kept = raw(42);
    EXPECT_FALSE(Currency::tryParse(t, &kept));
    EXPECT_EQ(kept.raw(), 42);
  }
}

TEST(Currency, FromNumbers) {
  struct Case {
    double value;
    int64_t raw;
  };
  // Values such as 1.00005 have no exact binary form, yet must round as their decimal text reads:
  // 10000.5 steps become 10001. Anything under half a step, like 1e-20, becomes 0 without an
  // error.
  const Case cases[] = {
      {0.85, 8500},
      {12.5, 125000},
      {-0.1, -1000},
      {1.00005, 10001},
      {-1.00005, -10001},
      {2.34565, 23457},
      {0.00004, 0},
      {1e-20, 0},
      {0.1 + 0.2, 3000},  // 0.30000000000000004
      {99999999.9999, 999999999999},
      {-922337203685477.0, -9223372036854770000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Currency::fromDouble(c.value).raw(), c.raw);
  }
  EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()), ECurrencyError);
  EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::infinity()), ECurrencyError);
  // 1e16 would need 1e20 steps, while int64 ends near 9.22e18, so it raises rather than clamps.
  EXPECT_THROW(Currency::fromDouble(1e16), ECurrencyError);
  EXPECT_EQ(Currency(5).raw(), 50000);
  // 922337203685477 times 10000 is 9223372036854770000 and still fits int64. One unit more gives
  // 9223372036854780000, above the limit of 9223372036854775807.
  EXPECT_EQ(Currency::fromInt64(922337203685477).raw(), 9223372036854770000);
  EXPECT_THROW(Currency::fromInt64(922337203685478), ECurrencyError);
  EXPECT_DOUBLE_EQ(cur("1234.5678").toDouble(), 1234.5678);
}

TEST(Currency, ManySmallStepsSumExactly) {
  Currency sum;
  const Currency step = cur("0.0001");
  // A million single steps are exactly 1000000 raw, or 100 units. Adding 0.0001 as a double would
  // accumulate error here.
  for (int i = 0; i < 1000000; ++i) sum += step;
  EXPECT_EQ(sum, Currency(100));
  for (int i = 0; i < 1000000; ++i) sum -= step;
  EXPECT_TRUE(sum.isZero());

  Currency dimes;
  // Each 0.1 becomes 1000 steps before it is added, so ten of them make exactly 10000.
  for (int i = 0; i < 10; ++i) dimes = dimes + Currency::fromDouble(0.1);
  EXPECT_EQ(dimes, Currency(1));
}

TEST(Currency, ProductsAndQuotientsRoundTheFifthPlaceHalfToEven) {
  struct Case {
    const char* a;
    const char* b;
    const char* product;
    const char* quotient;
  };
  // The ties cover both directions: 0.00015 goes up to 0.0002 and 0.00025 goes down to 0.0002, so
  // a rule that always rounds up or always cuts off fails at least one row. Negative rows mirror
  // the positive ones.
  const Case cases[] = {
      {"1.0005", "0.5", "0.5002", "2.001"},  // 0.50025 -> even 0.5002
      {"1.0015", "0.5", "0.5008", "2.003"},  // 0.50075 -> even 0.5008
      {"-1.0005", "0.5", "-0.5002", "-2.001"},
      {"0.0001", "0.5", "0", "0.0002"},        // 0.00005 -> 0
      {"0.0003", "0.5", "0.0002", "0.0006"},   // 0.00015 -> 0.0002
      {"0.0003", "2", "0.0006", "0.0002"},     // 0.00015 -> 0.0002
      {"0.0005", "2", "0.001", "0.0002"},      // 0.00025 -> 0.0002
      {"0.0007", "-2", "-0.0014", "-0.0004"},  // -0.00035 -> -0.0004
      {"25", "0.85", "21.25", "29.4118"},
      {"10", "3", "30", "3.3333"},
      {"20", "3", "60", "6.6667"},
      {"123.4567", "0.0001", "0.0123", "1234567"},      // 0.01234567 -> 0.0123
      {"99999.9999", "99999.9999", "9999999980", "1"},  // 9999999980.00000001
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " and " + c.b);
    EXPECT_EQ(cur(c.a) * cur(c.b), cur(c.product));
    EXPECT_EQ(cur(c.a) / cur(c.b), cur(c.quotient));
  }
  // Integer and double factors follow the same rule; a double counts as its decimal.
  EXPECT_EQ(cur("0.0005") * 0.5, cur("0.0002"));
  EXPECT_EQ(cur("0.0005") * 0.1, cur("0"));       // 0.00005, not 0.000050000000000000003
  EXPECT_EQ(cur("0.0015") * 0.1, cur("0.0002"));  // 0.00015
  EXPECT_EQ(Currency(25) * 0.85, cur("21.25"));
  EXPECT_EQ(0.85 * Currency(25), cur("21.25"));
  EXPECT_EQ(cur("1.0005") * 3, cur("3.0015"));
  EXPECT_EQ(3 * cur("1.0005"), cur("3.0015"));
  EXPECT_EQ(cur("0.0005") / 2, cur("0.0002"));
  EXPECT_EQ(cur("0.0015") / 2, cur("0.0008"));
  // 100 / 0.85 is 117.64705..., so the fifth place lifts the fourth from 0 to 1.
  EXPECT_EQ(cur("100") / 0.85, cur("117.6471"));
  EXPECT_EQ(cur("100") / 1e-3, cur("100000"));
  Currency c = cur("2.5");
  // 2.5 times 1.5 is 3.75, and dividing that by 0.5 gives 7.5, so the second check also depends on
  // the first result being stored in c.
  c *= cur("1.5");
  EXPECT_EQ(c, cur("3.75"));
  c /= cur("0.5");
  EXPECT_EQ(c, cur("7.5"));
}

TEST(Currency, OverflowAndDivisionByZeroRaise) {
  const Currency one = raw(1);
  EXPECT_THROW(Currency::max() + one, ECurrencyError);
  EXPECT_THROW(Currency::min() - one, ECurrencyError);
  // The lowest int64 has no positive counterpart, so negating it must raise instead of wrapping
  // back to itself.
  EXPECT_THROW(-Currency::min(), ECurrencyError);
  EXPECT_THROW(Currency::max() * 2, ECurrencyError);
  EXPECT_THROW(Currency::max() * cur("1.0001"), ECurrencyError);
  EXPECT_THROW(Currency::max() * 1e30, ECurrencyError);
  EXPECT_THROW(Currency::max() / cur("0.5"), ECurrencyError);
  EXPECT_THROW(Currency(1) / 1e-300, ECurrencyError);
  try {
    // A default-built Currency is zero.
    Currency(1) / Currency();
    ADD_FAILURE() << "no error";
  } catch (const ECurrencyError& e) {
    EXPECT_STREQ(e.what(), "Floating point division by zero");
  }
  EXPECT_THROW(Currency(1) / 0, ECurrencyError);
  // Plain double division by 0.0 would give infinity, so the zero check has to cover this divisor
  // type too.
  EXPECT_THROW(Currency(1) / 0.0, ECurrencyError);
  EXPECT_EQ(Currency::max() - Currency::max(), Currency());
  // A result too small to hold is no error: it rounds to zero, unlike one that is too large.
  EXPECT_EQ(Currency::max() * 1e-30, Currency());
}

TEST(Currency, WholeUnitsAndRounding) {
  struct Case {
    const char* value;
    // Cuts toward zero: -2.7 gives -2, where flooring would give -3.
    int64_t trunc;
    int64_t round;    // half to even
    const char* to2;  // roundTo(2), half away from zero
  };
  // 2.5 rounds to 2 but 2.5001 is past the tie and rounds to 3. At two places 1.005 becomes 1.01,
  // while half to even would give 1.00.
  const Case cases[] = {
      {"2.5", 2, 2, "2.5"},     {"3.5", 3, 4, "3.5"},    {"-2.5", -2, -2, "-2.5"},
      {"-2.7", -2, -3, "-2.7"}, {"1.005", 1, 1, "1.01"}, {"-1.005", -1, -1, "-1.01"},
      {"2.5001", 2, 3, "2.5"},  {"0.0049", 0, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(cur(c.value).trunc(), c.trunc);
    EXPECT_EQ(cur(c.value).round(), c.round);
    EXPECT_EQ(cur(c.value).roundTo(2), cur(c.to2));
  }
  EXPECT_EQ(cur("1.23456").roundTo(0), Currency(1));
  // 1.5 becomes 2 under either tie rule, so these lines pin down the zero-places case, not the
  // choice of rule.
  EXPECT_EQ(cur("1.5").roundTo(0), Currency(2));
  EXPECT_EQ(cur("-1.5").roundTo(0), Currency(-2));
}

TEST(Currency, TextForms) {
  struct Case {
    const char* value;
    const char* plain;
    const char* fixed2;
    const char* thousands2;
  };
  // -0.0001 prints as "0.00" without a minus, because the sign goes when the rounded amount is
  // zero. 999.995 carries into a fourth digit and so also gains a separator.
  const Case cases[] = {
      {"0", "0", "0.00", "0.00"},
      {"12", "12", "12.00", "12.00"},
      {"95.5", "95.5", "95.50", "95.50"},
      {"-0.0001", "-0.0001", "0.00", "0.00"},
      {"-0.005", "-0.005", "-0.01", "-0.01"},  // halves away from zero
      {"0.125", "0.125", "0.13", "0.13"},
      {"1234567.891", "1234567.891", "1234567.89", "1,234,567.89"},
      {"-1000", "-1000", "-1000.00", "-1,000.00"},
      {"999.995", "999.995", "1000.00", "1,000.00"},
      {"-922337203685477.5808", "-922337203685477.5808", "-922337203685477.58", "-922,337,203,685,477.58"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const Currency v = cur(c.value);
    EXPECT_EQ(v.toString().toStdString(), c.plain);
    EXPECT_EQ(v.toFixed(2).toStdString(), c.fixed2);
    EXPECT_EQ(v.toThousands(2).toStdString(), c.thousands2);
    EXPECT_EQ(v.format(QStringLiteral("0.00")).toStdString(), c.fixed2);
    EXPECT_EQ(v.format(QStringLiteral("#,##0.00")).toStdString(), c.thousands2);
    EXPECT_EQ(Currency::parse(v.toString()), v);  // plain text reads back
  }
  EXPECT_EQ(cur("12.3457").toFixed(4).toStdString(), "12.3457");
  // Printing rounds 12.5 up to 13, although round() would give 12.
  EXPECT_EQ(cur("12.5").toFixed(0).toStdString(), "13");
  EXPECT_EQ(cur("12345.5").toThousands(0).toStdString(), "12,346");
}

TEST(Currency, FormatMasks) {
  struct Case {
    const char* value;
    const char16_t* mask;
    const char16_t* text;
  };
  // A 0 forces a digit and a # shows one when needed: 7 under "000" gains two zeros, 0.5 under
  // "#.##" loses its own. After semicolons come the negative and the zero section; the negative
  // one replaces the automatic minus. Quoted text is copied without its quotes.
  const Case cases[] = {
      {"12.5", u"0", u"13"},
      {"12.5", u"0.##", u"12.5"},
      {"12", u"0.##", u"12"},
      {"0.5", u"#.##", u".5"},
      {"1234.5", u"#,##0.####", u"1,234.5"},
      {"1234.5678", u"#,##0.####", u"1,234.5678"},
      {"7", u"000", u"007"},
      {"1234567", u"#,##0", u"1,234,567"},
      {"12.5", u"¥0.00", u"¥12.50"},
      {"12.5", u"0.00元", u"12.50元"},
      {"-12.5", u"0.00\"元\"", u"-12.50元"},
      {"-12.5", u"0.00;(0.00)", u"(12.50)"},
      {"0", u"0.00;-0.00;'零'", u"零"},
      {"1.5", u"0.000000", u"1.500000"},
  };
  for (const Case& c : cases) {
    const QString mask = QString::fromUtf16(c.mask);
    SCOPED_TRACE(std::string(c.value) + " " + mask.toStdString());
    EXPECT_EQ(cur(c.value).format(mask), QString::fromUtf16(c.text));
  }
}

TEST(Currency, Compares) {
  EXPECT_LT(cur("-0.0001"), Currency());
  EXPECT_GT(cur("0.0001"), Currency());
  EXPECT_EQ(cur("1.50"), cur("1.5"));
  EXPECT_EQ(Currency(1), raw(10000));
  EXPECT_LT(Currency::min(), Currency::max());
  EXPECT_TRUE(cur("2") > 1);
  // A plain int counts as whole units, 10000 steps each, and may stand on either side.
  EXPECT_TRUE(1 < cur("2"));
  EXPECT_FALSE(Currency(3).isZero());
}
