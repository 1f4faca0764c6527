/*
 * Checks how a Variant stores, converts, compares and prints its values. Most tests walk a table
 * whose rows hold a value and its expected answers, with a trace that names the failing row. Two
 * empty states run through the whole file: Unassigned converts quietly to blank or zero, while
 * Null raises EVariantError in most conversions unless the caller asks for a default. The later
 * tests cover the trip through QVariant and back, the sharing of buffers between copies and the
 * text form of doubles.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QUrl>
#include <functional>

#include "platform/variant.h"
#include "platform_printers.h"

namespace {
// Amounts are written as decimal text, so an expected value such as 0.0001 never passes through a
// double first.
Currency variantCur(const char* text) { return Currency::parse(QString::fromUtf8(text)); }
// As a day number this is 45296.4375: day 45296 for the date, and 10.5 hours / 24 = 0.4375 for the
// time. The conversion tables below rely on these figures.
const TDateTime Moment = TDateTime::EncodeDateTime(2024, 1, 5, 10, 30, 0);
}  // namespace

TEST(Variant, KindsAndTheirNames) {
  struct Case {
    Variant v;
    TVarType type;
    const char* name;
  };
  // The C++ type of the argument picks the kind. A short widens to Integer, but 5u becomes Int64,
  // because an unsigned 32-bit value may exceed what a signed one holds.
  const Case cases[] = {
      {Variant(), TVarType::Unassigned, "Empty"},
      {Variant::Null(), TVarType::Null, "Null"},
      {Variant(QStringLiteral("岚舟")), TVarType::String, "String"},
      {Variant("utf8 岚舟"), TVarType::String, "String"},
      {Variant(int32_t(5)), TVarType::Integer, "Integer"},
      {Variant(int64_t(5)), TVarType::Int64, "Int64"},
      {Variant(5LL), TVarType::Int64, "Int64"},
      {Variant(short(5)), TVarType::Integer, "Integer"},
      {Variant(5u), TVarType::Int64, "Int64"},
      {Variant(true), TVarType::Boolean, "Boolean"},
      {Variant(variantCur("1.5")), TVarType::Currency, "Currency"},
      {Variant(1.5), TVarType::Double, "Double"},
      {Variant(Moment), TVarType::DateTime, "Date"},
      {Variant(QByteArray("\x01\x02", 2)), TVarType::Bytes, "Array Of Byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.v.type(), c.type);
    EXPECT_EQ(c.v.typeName().toStdString(), c.name);
  }
  EXPECT_EQ(Variant("utf8 岚舟").toString(), QStringLiteral("utf8 岚舟"));
  // One above INT64_MAX has no signed 64-bit form, so the constructor must throw instead of
  // wrapping round to a negative number.
  EXPECT_THROW(Variant(uint64_t(INT64_MAX) + 1), EVariantError);
}

TEST(Variant, NullTests) {
  // The braces around QString() matter: with parentheses, blank would be parsed as the declaration
  // of a function and not as a variable.
  const Variant empty, null = Variant::Null(), zero(0), blank{QString()};
  EXPECT_TRUE(empty.isUnassigned());
  EXPECT_FALSE(empty.isNull());
  EXPECT_TRUE(empty.isEmptyOrNull());
  EXPECT_TRUE(null.isNull());
  EXPECT_FALSE(null.isUnassigned());
  EXPECT_TRUE(null.isEmptyOrNull());
  EXPECT_FALSE(zero.isEmptyOrNull());
  EXPECT_FALSE(blank.isEmptyOrNull());  // empty text is a value
}

TEST(Variant, ConvertsBetweenKinds) {
  struct Case {
    Variant v;
    const char* text;
    int64_t integer;
    bool boolean;
    const char* currency;
    double dbl;
  };
  // Integers round half to even: 12.5 gives 12, 13.5 gives 14 and -3.5 gives -4. True counts as -1
  // in the numeric conversions. The boolean looks at the value before rounding, so 0.1 and -0.5
  // are true although their integer is 0. Text may carry outer blanks and thousands commas.
  // Currency keeps four decimals, which turns 1.00005 into 1.0001.
  const Case cases[] = {
      {Variant(), "", 0, false, "0", 0},
      {Variant(QStringLiteral("12")), "12", 12, true, "12", 12},
      {Variant(QStringLiteral(" -7 ")), " -7 ", -7, true, "-7", -7},
      {Variant(QStringLiteral("12.5")), "12.5", 12, true, "12.5", 12.5},  // half to even
      {Variant(QStringLiteral("13.5")), "13.5", 14, true, "13.5", 13.5},
      {Variant(QStringLiteral("0")), "0", 0, false, "0", 0},
      {Variant(QStringLiteral("-1")), "-1", -1, true, "-1", -1},
      {Variant(QStringLiteral("True")), "True", -1, true, "-1", -1},
      {Variant(QStringLiteral("false")), "false", 0, false, "0", 0},
      {Variant(QStringLiteral("1,234.5")), "1,234.5", 1234, true, "1234.5", 1234.5},
      {Variant(int32_t(-3)), "-3", -3, true, "-3", -3},
      {Variant(int64_t(5000000000)), "5000000000", 5000000000, true, "5000000000", 5e9},
      {Variant(true), "True", -1, true, "-1", -1},
      {Variant(false), "False", 0, false, "0", 0},
      {Variant(variantCur("2.5")), "2.5", 2, true, "2.5", 2.5},
      {Variant(variantCur("-3.5")), "-3.5", -4, true, "-3.5", -3.5},
      {Variant(variantCur("0.0001")), "0.0001", 0, true, "0.0001", 0.0001},
      {Variant(0.1), "0.1", 0, true, "0.1", 0.1},
      {Variant(2.5), "2.5", 2, true, "2.5", 2.5},
      {Variant(-0.5), "-0.5", 0, true, "-0.5", -0.5},
      {Variant(1.00005), "1.00005", 1, true, "1.0001", 1.00005},
      {Variant(Moment), "2024-01-05 10:30:00", 45296, true, "45296.4375", 45296.4375},
  };
  for (const Case& c : cases) {
    // The text alone would not identify a row: "2.5" occurs both as a Currency and as a Double.
    SCOPED_TRACE(c.v.typeName().toStdString() + " " + c.text);
    EXPECT_EQ(c.v.toString().toStdString(), c.text);
    EXPECT_EQ(c.v.toInt64(), c.integer);
    // The row with 5000000000 does not fit 32 bits, and toInt would raise an overflow error there,
    // so the narrow conversion is checked just where the expected value fits.
    if (c.integer >= INT32_MIN && c.integer <= INT32_MAX) {
      EXPECT_EQ(c.v.toInt(), c.integer);
    }
    EXPECT_EQ(c.v.toBool(), c.boolean);
    EXPECT_EQ(c.v.toCurrency(), variantCur(c.currency));
    EXPECT_DOUBLE_EQ(c.v.toDouble(), c.dbl);
  }
}

TEST(Variant, ImpossibleConversionsRaiseInTheOriginalsWords) {
  using Conv = std::function<void(const Variant&)>;
  // Passing false is needed here, since toString without an argument turns Null into empty text.
  // The numeric, boolean and date conversions raise on Null by default and need no flag.
  const Conv toString = [](const Variant& v) { v.toString(false); };
  const Conv toInt = [](const Variant& v) { v.toInt(); };
  const Conv toInt64 = [](const Variant& v) { v.toInt64(); };
  const Conv toBool = [](const Variant& v) { v.toBool(); };
  const Conv toCurrency = [](const Variant& v) { v.toCurrency(); };
  const Conv toDouble = [](const Variant& v) { v.toDouble(); };
  const Conv toDate = [](const Variant& v) { v.toDateTime(); };
  const Conv toBytes = [](const Variant& v) { v.toBytes(); };
  struct Case {
    Variant v;
    Conv conv;
    const char* message;
  };
  // Two failures are told apart. "Could not convert" means the value has no reading in the target
  // type, as with "12abc", empty text or the badly grouped "12,34". "Overflow" means a number was
  // read but lies outside the target: "99999999999" parses, yet exceeds 32 bits. NaN is reported
  // as an overflow as well.
  const Case cases[] = {
      {Variant(QStringLiteral("abc")), toInt,
       "Could not convert variant of type (String) into type (Integer)"},
      {Variant(QString()), toInt, "Could not convert variant of type (String) into type (Integer)"},
      {Variant(QStringLiteral("12abc")), toInt64,
       "Could not convert variant of type (String) into type (Int64)"},
      {Variant(QStringLiteral("1e")), toDouble,
       "Could not convert variant of type (String) into type (Double)"},
      {Variant(QStringLiteral("inf")), toDouble,
       "Could not convert variant of type (String) into type (Double)"},
      {Variant(QStringLiteral("0x10")), toInt,
       "Could not convert variant of type (String) into type (Integer)"},
      {Variant(QStringLiteral("12,34")), toCurrency,
       "Could not convert variant of type (String) into type (Currency)"},
      {Variant(QStringLiteral("maybe")), toBool,
       "Could not convert variant of type (String) into type (Boolean)"},
      {Variant(QStringLiteral("")), toBool, "Could not convert variant of type (String) into type (Boolean)"},
      {Variant(QStringLiteral("2024-13-01")), toDate,
       "Could not convert variant of type (String) into type (Date)"},
      {Variant(QStringLiteral("abc")), toBytes,
       "Could not convert variant of type (String) into type (Array Of Byte)"},
      {Variant::Null(), toString, "Could not convert variant of type (Null) into type (String)"},
      {Variant::Null(), toInt, "Could not convert variant of type (Null) into type (Integer)"},
      {Variant::Null(), toInt64, "Could not convert variant of type (Null) into type (Int64)"},
      {Variant::Null(), toBool, "Could not convert variant of type (Null) into type (Boolean)"},
      {Variant::Null(), toCurrency, "Could not convert variant of type (Null) into type (Currency)"},
      {Variant::Null(), toDouble, "Could not convert variant of type (Null) into type (Double)"},
      {Variant::Null(), toDate, "Could not convert variant of type (Null) into type (Date)"},
      {Variant(QByteArray("x")), toString,
       "Could not convert variant of type (Array Of Byte) into type (String)"},
      {Variant(QByteArray("x")), toInt,
       "Could not convert variant of type (Array Of Byte) into type (Integer)"},
      {Variant(int32_t(1)), toBytes, "Could not convert variant of type (Integer) into type (Array Of Byte)"},
      {Variant(int64_t(INT32_MAX) + 1), toInt,
       "Overflow while converting variant of type (Int64) into type (Integer)"},
      {Variant(3e9), toInt, "Overflow while converting variant of type (Double) into type (Integer)"},
      {Variant(1e19), toInt64, "Overflow while converting variant of type (Double) into type (Int64)"},
      {Variant(std::numeric_limits<double>::quiet_NaN()), toInt64,
       "Overflow while converting variant of type (Double) into type (Int64)"},
      {Variant(1e16), toCurrency, "Overflow while converting variant of type (Double) into type (Currency)"},
      {Variant(int64_t(INT64_MAX)), toCurrency,
       "Overflow while converting variant of type (Int64) into type (Currency)"},
      {Variant(QStringLiteral("99999999999")), toInt,
       "Overflow while converting variant of type (String) into type (Integer)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      c.conv(c.v);
      // Reached when the conversion returned without throwing. The true lets a Null value be
      // printed in the failure text instead of raising a second error.
      ADD_FAILURE() << "no error for " << c.v.toString(true).toStdString();
    } catch (const EVariantError& e) {
      // The whole text is compared, so exchanging the source and target type names, or naming the
      // wrong kind of failure, breaks the test.
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// With the flag set, Null answers like Unassigned: zero, false or an empty value. toString and
// toBytes behave so without any flag, and a change to their defaults would show up here.
TEST(Variant, NullAsDefaultGivesTheEmptyAnswer) {
  const Variant null = Variant::Null();
  EXPECT_EQ(null.toString(), QString());  // VarToStr
  EXPECT_EQ(null.toInt(true), 0);
  EXPECT_EQ(null.toInt64(true), 0);
  EXPECT_FALSE(null.toBool(true));
  EXPECT_EQ(null.toCurrency(true), Currency());
  EXPECT_EQ(null.toDouble(true), 0.0);
  EXPECT_EQ(null.toDateTime(true).value(), 0.0);
  EXPECT_TRUE(null.toBytes().isEmpty());
  EXPECT_EQ(Variant().toDateTime().value(), 0.0);
}

TEST(Variant, DatesAndBytes) {
  EXPECT_EQ(Variant(QStringLiteral("2024-01-05 10:30:00")).toDateTime(), Moment);
  // Text without a time means midnight, so it equals the date part alone. In the other direction,
  // a value at midnight prints without its time.
  EXPECT_EQ(Variant(QStringLiteral("2024-01-05")).toDateTime(), Moment.DatePart());
  EXPECT_EQ(Variant(45296.4375).toDateTime(), Moment);
  EXPECT_EQ(Variant(int32_t(45296)).toDateTime(), Moment.DatePart());
  EXPECT_EQ(Variant(Moment.DatePart()).toString().toStdString(), "2024-01-05");
  // Day 0 is 1899-12-30. For a negative value the whole part counts days back, but the fraction
  // still counts forward from midnight: -1.25 is one day earlier, 1899-12-29, at 0.25 of a day,
  // 06:00.
  EXPECT_EQ(Variant(TDateTime(-1.25)).toString().toStdString(), "1899-12-29 06:00:00");
  // The length must be given because the first byte is zero; without it QByteArray would stop
  // there and hold nothing.
  const QByteArray bytes("\x00\xff\x10", 3);
  EXPECT_EQ(Variant(bytes).toBytes(), bytes);
}

TEST(Variant, BridgesToQVariantAndBack) {
  struct Case {
    Variant v;
    // Kept apart from v because the kind can change on the way: a Currency comes back as a Double,
    // and equality treats those as different.
    Variant back;  // what comes back from Qt
  };
  const Case cases[] = {
      {Variant(), Variant()},
      {Variant::Null(), Variant::Null()},
      {Variant(QStringLiteral("岚舟")), Variant(QStringLiteral("岚舟"))},
      {Variant(QString()), Variant(QString())},
      {Variant(int32_t(-5)), Variant(int32_t(-5))},
      {Variant(int64_t(1) << 40), Variant(int64_t(1) << 40)},
      {Variant(true), Variant(true)},
      {Variant(2.5), Variant(2.5)},
      {Variant(variantCur("12.3457")), Variant(12.3457)},  // Currency travels as a double
      {Variant(Moment), Variant(Moment)},
      {Variant(QByteArray("ab")), Variant(QByteArray("ab"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v.typeName().toStdString());
    EXPECT_EQ(Variant::fromQVariant(c.v.toQVariant()), c.back);
  }
  // Although the kind is lost, the amount is not: converting the returned double rounds it to four
  // decimals and yields 12.3457 again.
  EXPECT_EQ(Variant::fromQVariant(Variant(variantCur("12.3457")).toQVariant()).toCurrency(), variantCur("12.3457"));
  // The two empty states stay distinct in Qt: Unassigned maps to an invalid QVariant, Null to a
  // valid one that reports isNull.
  EXPECT_FALSE(Variant().toQVariant().isValid());
  EXPECT_TRUE(Variant::Null().toQVariant().isValid());
  EXPECT_TRUE(Variant::Null().toQVariant().isNull());
  EXPECT_EQ(Variant(Moment).toQVariant().toDateTime(), QDateTime(QDate(2024, 1, 5), QTime(10, 30)));

  // What Qt SQL and the rest of Qt hand over.
  EXPECT_TRUE(Variant::fromQVariant(QVariant(QMetaType::fromType<int>())).isNull());  // a typed null
  EXPECT_EQ(Variant::fromQVariant(QVariant(qlonglong(7))), Variant(int64_t(7)));
  EXPECT_EQ(Variant::fromQVariant(QVariant(7u)), Variant(int64_t(7)));
  EXPECT_EQ(Variant::fromQVariant(QVariant(QDate(2024, 1, 5))), Variant(Moment.DatePart()));
  // A time without a date becomes the day fraction alone, 0.4375 for 10:30, on day 0.
  EXPECT_EQ(Variant::fromQVariant(QVariant(QTime(10, 30))), Variant(Moment.TimePart()));
  // 1.5 is exact in binary, so widening the float to a double adds no error and an exact
  // comparison works.
  EXPECT_EQ(Variant::fromQVariant(QVariant(1.5f)), Variant(1.5));
  EXPECT_EQ(Variant::fromQVariant(QVariant(QUrl(QStringLiteral("http://x/")))),
            Variant(QStringLiteral("http://x/")));
  // A map has no matching kind, so it raises an error instead of turning into Null or empty text.
  EXPECT_THROW(Variant::fromQVariant(QVariant(QVariantMap{{QStringLiteral("a"), 1}})), EVariantError);
}

// Comparison never converts: 5 as Integer differs from 5 as Int64 and from the text "5". Within
// one kind the value decides, so the amounts 1.50 and 1.5 are equal.
TEST(Variant, EqualityIsSameKindAndValue) {
  EXPECT_EQ(Variant::Null(), Variant::Null());
  EXPECT_EQ(Variant(), Variant());
  EXPECT_NE(Variant(), Variant::Null());
  EXPECT_EQ(Variant(QStringLiteral("a")), Variant("a"));
  EXPECT_NE(Variant(int32_t(5)), Variant(int64_t(5)));
  EXPECT_NE(Variant(int32_t(5)), Variant(QStringLiteral("5")));
  EXPECT_EQ(Variant(variantCur("1.50")), Variant(variantCur("1.5")));
  EXPECT_NE(Variant(QString()), Variant::Null());
}

TEST(Variant, SmallAndCheapToCopy) {
  // Checked at compile time, so a new member that pushes the object beyond 32 bytes stops the
  // build.
  static_assert(sizeof(Variant) <= 32);
  const QString text = QStringLiteral("一段要共享而不复制的文字");
  const Variant a(text);
  const Variant b = a;  // NOLINT(performance-unnecessary-copy-initialization)
  // Equal data pointers prove that the copy shares the buffer of the source text. Reading through
  // constData matters, because a non-const access could detach and make a copy of its own.
  EXPECT_EQ(b.toString().constData(), text.constData());
  const QByteArray bytes(64, 'x');
  const Variant c(bytes);
  const Variant d = c;
  EXPECT_EQ(d.toBytes().constData(), bytes.constData());
}

TEST(Variant, DoublesPrintAsTheOriginalsFloatToStr) {
  struct Case {
    double value;
    const char* text;
  };
  // At most 15 significant digits are printed, which hides binary noise: 0.1 + 0.2 prints as 0.3.
  // Exponent form starts at 1E15 on the large side and is used for 0.00001 on the small side,
  // while 0.0001 stays plain. The exponent has no plus sign or padding zeros, and negative zero
  // loses its sign.
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {100, "100"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1.5e20, "1.5E20"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {-1.5e-7, "-1.5E-7"},
      {12.3457, "12.3457"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Variant::floatToStr(c.value).toStdString(), c.text);
  }
}
