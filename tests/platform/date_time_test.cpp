/*
 * Pins down how TDateTime maps calendar moments to a double that counts days from 1899-12-30, and
 * how it reads, formats, parses, shifts and compares them. The table-driven tests loop over local
 * cases, usually with SCOPED_TRACE naming the row, and lean on dt to build moments and fmt to
 * print them. Negative values appear in many tests because their fraction still runs forward from
 * midnight: -1.25 is 06:00 on 1899-12-29, so plain arithmetic on the double goes wrong there. Many
 * checks compare value() exactly, which demands the same double from different routes to one
 * moment.
 */
#include <gtest/gtest.h>

#include "platform/date_time.h"
#include "platform_printers.h"

namespace {
// Omitted time parts mean midnight. Bad parts make EncodeDateTime raise EConvertError, so dt
// serves the error cases as well as the expected values.
TDateTime dt(int y, int m, int d, int h = 0, int n = 0, int s = 0, int z = 0) {
  return TDateTime::EncodeDateTime(y, m, d, h, n, s, z);
}
// Returns std::string so that results compare with plain char literals and print directly in
// failure messages.
std::string fmt(TDateTime t, const char16_t* f) {
  return t.FormatDateTime(QString::fromUtf16(f)).toStdString();
}
// Minutes are nn here, since mm means the month unless it follows an hour. The text goes down to
// the millisecond, so an error of one millisecond shows.
const char16_t* const Full = u"yyyy-mm-dd hh:nn:ss.zzz";
}  // namespace

TEST(TDateTime, EncodesDaysSince18991230) {
  struct Case {
    int y, m, d, h, n, s, z;
    double value;
  };
  // 2024-01-05 18:00 is day 45296 plus 18/24, giving 45296.75. For 1899-12-28 18:00 the day is -2
  // and the .75 extends its magnitude, giving -2.75; a plain sum would give -1.25, which is
  // another moment.
  const Case cases[] = {
      {1899, 12, 30, 0, 0, 0, 0, 0.0},
      {1899, 12, 30, 6, 0, 0, 0, 0.25},
      {1899, 12, 31, 0, 0, 0, 0, 1.0},
      {1900, 3, 1, 0, 0, 0, 0, 61.0},  // 1900 is no leap year
      {2024, 1, 5, 18, 0, 0, 0, 45296.75},
      {2024, 2, 29, 12, 0, 0, 0, 45351.5},
      // Before 1899-12-30 the whole part is negative, the fraction still counts forward.
      {1899, 12, 29, 0, 0, 0, 0, -1.0},
      {1899, 12, 29, 6, 0, 0, 0, -1.25},
      {1899, 12, 28, 18, 0, 0, 0, -2.75},
      {1800, 6, 15, 12, 0, 0, 0, -36357.5},
      {1600, 2, 29, 0, 0, 0, 0, -109512.0},
      {1, 1, 1, 0, 0, 0, 0, -693593.0},
      {9999, 12, 31, 0, 0, 0, 0, 2958465.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const TDateTime t = dt(c.y, c.m, c.d, c.h, c.n, c.s, c.z);
    EXPECT_DOUBLE_EQ(t.value(), c.value);
    int y, m, d, h, n, s, z;
    // Decodes the literal from the table, not t, so an encoding error cannot be hidden by a
    // matching decoding error.
    TDateTime(c.value).DecodeDateTime(&y, &m, &d, &h, &n, &s, &z);
    EXPECT_EQ(std::vector<int>({y, m, d, h, n, s, z}), std::vector<int>({c.y, c.m, c.d, c.h, c.n, c.s, c.z}));
  }
  // A time alone sits on day zero, so 18:00 is just 18/24; a date alone has no fraction.
  EXPECT_DOUBLE_EQ(TDateTime::EncodeTime(18, 0, 0).value(), 0.75);
  EXPECT_DOUBLE_EQ(TDateTime::EncodeDate(2024, 1, 5).value(), 45296.0);
}

TEST(TDateTime, InvalidPartsRaise) {
  struct Case {
    int y, m, d, h, n, s, z;
    const char* message;
  };
  // Each row breaks one part only, so the message shows whether the date check or the time check
  // rejected it. 1900-02-29 fails because a century year is a leap year only when 400 divides it.
  const Case cases[] = {
      {2024, 13, 1, 0, 0, 0, 0, "Invalid argument to date encode"},
      {2023, 2, 29, 0, 0, 0, 0, "Invalid argument to date encode"},
      {1900, 2, 29, 0, 0, 0, 0, "Invalid argument to date encode"},
      {0, 1, 1, 0, 0, 0, 0, "Invalid argument to date encode"},
      {10000, 1, 1, 0, 0, 0, 0, "Invalid argument to date encode"},
      {2024, 1, 0, 0, 0, 0, 0, "Invalid argument to date encode"},
      {2024, 1, 1, 24, 0, 0, 0, "Invalid argument to time encode"},
      {2024, 1, 1, 0, 60, 0, 0, "Invalid argument to time encode"},
      {2024, 1, 1, 0, 0, 60, 0, "Invalid argument to time encode"},
      {2024, 1, 1, 0, 0, 0, 1000, "Invalid argument to time encode"},
      {2024, 1, 1, -1, 0, 0, 0, "Invalid argument to time encode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d << " " << c.h << ":" << c.n);
    // EXPECT_THROW would check the type alone; the catch block compares the message too, and
    // ADD_FAILURE reports a call that returns normally.
    try {
      dt(c.y, c.m, c.d, c.h, c.n, c.s, c.z);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // 7 is a marker: the Try form reports failure through its result and must leave the output as it
  // was.
  TDateTime kept(7);
  EXPECT_FALSE(TDateTime::TryEncodeDate(2023, 2, 29, &kept));
  EXPECT_EQ(kept.value(), 7);
}

TEST(TDateTime, ReadingRoundsToTheMillisecond) {
  struct Case {
    double value;
    const char* text;
  };
  // One millisecond is 1/86400000 of a day. 0.99999999999 is about 0.0009 ms short of midnight and
  // rounds into the next day, while 45296.9999999 is 8.64 ms short and stays at 23:59:59.991. The
  // signed value is expected to round as a whole before it is split: -1.99999999999 becomes -2.0,
  // which is 1899-12-28.
  const Case cases[] = {
      {0.99999999999, "1899-12-31 00:00:00.000"},  // within half a millisecond of midnight
      {45296.9999999, "2024-01-05 23:59:59.991"},
      {45296.0 + 0.4 / 86400000.0, "2024-01-05 00:00:00.000"},
      {45296.0 + 0.6 / 86400000.0, "2024-01-05 00:00:00.001"},
      {-0.25, "1899-12-30 06:00:00.000"},  // no whole part: the fraction alone
      {-1.99999999999, "1899-12-28 00:00:00.000"},
      {-1.0 - 86399999.0 / 86400000.0, "1899-12-29 23:59:59.999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(fmt(TDateTime(c.value), Full), c.text);
  }
  // Truncating the raw double would give day 0, although the same value formats as 1899-12-31.
  EXPECT_EQ(TDateTime(0.99999999999).DatePart().value(), 1.0);  // consistent with what it reads as
  // NaN is expected to read as day zero instead of raising.
  EXPECT_EQ(TDateTime(std::numeric_limits<double>::quiet_NaN()).toDateString().toStdString(), "1899-12-30");
}

TEST(TDateTime, RoundTripsThroughQDateTimeAndTextAtDayBoundaries) {
  struct Case {
    int y, m, d, h, n, s, z;
  };
  // The rows sit around midnight, leap day, year end, 1899-12-30 and the two ends of the year
  // range, where day and time are easiest to split wrongly.
  const Case cases[] = {
      {2024, 2, 29, 23, 59, 59, 999},  {2024, 3, 1, 0, 0, 0, 0},   {2023, 12, 31, 23, 59, 59, 0},
      {2024, 1, 1, 0, 0, 0, 1},        {1899, 12, 30, 0, 0, 0, 0}, {1899, 12, 30, 23, 59, 59, 999},
      {1899, 12, 29, 23, 59, 59, 999}, {1899, 12, 29, 0, 0, 0, 0}, {1899, 12, 29, 0, 0, 0, 1},
      {1800, 6, 15, 12, 30, 45, 500},  {1, 1, 1, 0, 0, 0, 0},      {9999, 12, 31, 23, 59, 59, 999},
  };
  for (const Case& c : cases) {
    // Qt builds the same moment and its text without TDateTime, which gives the conversions an
    // outside reference.
    const QDateTime q(QDate(c.y, c.m, c.d), QTime(c.h, c.n, c.s, c.z));
    const std::string text = q.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
    SCOPED_TRACE(text);
    const TDateTime t = dt(c.y, c.m, c.d, c.h, c.n, c.s, c.z);
    EXPECT_EQ(t.toQDateTime(), q);
    EXPECT_EQ(t.toQDate(), q.date());
    EXPECT_EQ(t.toQTime(), q.time());
    EXPECT_EQ(TDateTime::fromQDateTime(q).value(), t.value());
    EXPECT_EQ(fmt(t, Full), text);
    // MM and mm are one specifier to FormatDateTime; its place after HH turns the second into
    // minutes, so this Qt-style pattern must give the same text as Full.
    EXPECT_EQ(fmt(t, u"yyyy-MM-dd HH:mm:ss.zzz"), text);
    EXPECT_EQ(TDateTime::StrToDateTime(QString::fromStdString(text)).value(), t.value());
    // toDateTimeString stops at whole seconds, so the expected value leaves out c.z: 23:59:59.999
    // comes back as 23:59:59, cut and not rounded up to midnight.
    EXPECT_EQ(TDateTime::StrToDateTime(t.toDateTimeString()).value(),
              dt(c.y, c.m, c.d, c.h, c.n, c.s).value());
    EXPECT_EQ(TDateTime::StrToDate(t.toDateString()).value(), t.DatePart().value());
    EXPECT_EQ(TDateTime::StrToTime(t.toTimeString()).value(), TDateTime::EncodeTime(c.h, c.n, c.s).value());
    // With no separators the text can be split only by digit counts. zzz carries the milliseconds,
    // so this round trip loses nothing.
    TDateTime parsed;
    ASSERT_TRUE(TDateTime::TryParse(t.FormatDateTime(QStringLiteral("yyyymmddhhnnsszzz")),
                                    QStringLiteral("yyyymmddhhnnsszzz"), &parsed));
    EXPECT_EQ(parsed.value(), t.value());
  }
  EXPECT_EQ(TDateTime::fromQDate(QDate(1899, 12, 29)).value(), -1.0);
  EXPECT_EQ(TDateTime::fromQTime(QTime(6, 0)).value(), 0.25);
  // An invalid QDateTime maps to zero. In the other direction, a value past 2958465 (9999-12-31)
  // maps to an invalid QDateTime.
  EXPECT_EQ(TDateTime::fromQDateTime(QDateTime()).value(), 0.0);
  EXPECT_FALSE(TDateTime(3000000.0).toQDateTime().isValid());
}

TEST(TDateTime, PartsOfTheDay) {
  const TDateTime t = dt(2024, 1, 5, 13, 45, 30, 250);
  EXPECT_EQ(t.DatePart(), dt(2024, 1, 5));
  EXPECT_EQ(t.TimePart(), TDateTime::EncodeTime(13, 45, 30, 250));
  EXPECT_EQ(t.StartOfTheDay(), dt(2024, 1, 5));
  EXPECT_EQ(t.EndOfTheDay(), dt(2024, 1, 5, 23, 59, 59, 999));
  EXPECT_EQ(
      std::vector<int>({t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(), t.Second(), t.MilliSecond()}),
      std::vector<int>({2024, 1, 5, 13, 45, 30, 250}));
  // Before 1899-12-30.
  const TDateTime b(-1.25);
  // -1.25 splits into day -1 and a positive 0.25: the sign stays with the day.
  EXPECT_EQ(b.DatePart().value(), -1.0);
  EXPECT_EQ(b.TimePart().value(), 0.25);
  EXPECT_EQ(b.EndOfTheDay(), dt(1899, 12, 29, 23, 59, 59, 999));
  // Later on a negative day means a smaller double: 23:59:59.999 on day -1 is about -1.99999999.
  EXPECT_LT(b.EndOfTheDay().value(), -1.9999);

  struct Dow {
    TDateTime day;
    int dayOfWeek;     // 1 Sunday
    int dayOfTheWeek;  // 1 Monday
  };
  // 2024-01-05, a Friday, is 6 counted from Sunday and 5 counted from Monday. 1899-12-29 23:00 is
  // about -1.958, so rounding or flooring the double would pick day -2, a Thursday.
  const Dow days[] = {
      {dt(1899, 12, 30), 7, 6}, {dt(1899, 12, 31), 1, 7}, {dt(1899, 12, 29, 23), 6, 5},
      {dt(2024, 1, 5), 6, 5},   {dt(2024, 1, 7), 1, 7},   {dt(2024, 1, 8), 2, 1},
      {dt(1, 1, 1), 2, 1},      {dt(1800, 6, 15), 1, 7},
  };
  for (const Dow& d : days) {
    SCOPED_TRACE(d.day.toDateString().toStdString());
    EXPECT_EQ(d.day.DayOfWeek(), d.dayOfWeek);
    EXPECT_EQ(d.day.DayOfTheWeek(), d.dayOfTheWeek);
  }
}

TEST(TDateTime, IncrementsCrossDayAndEpochBoundaries) {
  struct Case {
    TDateTime result;
    const char* text;
  };
  // The increments run while this table is built, so an unexpected exception ends the test before
  // any row is compared. Adding 0.5 straight to -1.25 would give -0.75, 18:00 on 12-30; the result
  // wanted is -1.75, 18:00 on 12-29. Month and year steps keep the day of the month unless the
  // target month is shorter, then take its last day: 2024-03-31 less 13 months is 2023-02-28.
  const Case cases[] = {
      {dt(1899, 12, 30, 0, 30).IncHour(-1), "1899-12-29 23:30:00.000"},
      {dt(1899, 12, 29, 23, 30).IncMinute(45), "1899-12-30 00:15:00.000"},
      {dt(1899, 12, 29, 6).IncDay(-1), "1899-12-28 06:00:00.000"},
      {dt(1899, 12, 29, 6).IncDay(0.5), "1899-12-29 18:00:00.000"},
      {dt(2024, 2, 28, 23, 59, 59).IncSecond(), "2024-02-29 00:00:00.000"},
      {dt(2024, 12, 31, 23, 59, 59, 999).IncMilliSecond(), "2025-01-01 00:00:00.000"},
      {dt(2024, 1, 5, 10).IncMinute(24 * 60 * 365), "2025-01-04 10:00:00.000"},
      {dt(2024, 1, 31, 8).IncMonth(), "2024-02-29 08:00:00.000"},
      {dt(2024, 3, 31).IncMonth(-13), "2023-02-28 00:00:00.000"},
      {dt(2024, 11, 15).IncMonth(2), "2025-01-15 00:00:00.000"},
      {dt(1900, 1, 31, 6).IncMonth(-1), "1899-12-31 06:00:00.000"},
      {dt(1899, 12, 15, 6).IncMonth(), "1900-01-15 06:00:00.000"},
      {dt(2024, 2, 29).IncYear(), "2025-02-28 00:00:00.000"},
      {dt(2024, 2, 29).IncYear(-4), "2020-02-29 00:00:00.000"},
  };
  for (const Case& c : cases) EXPECT_EQ(fmt(c.result, Full), c.text);
  // Many small steps stay on the millisecond.
  TDateTime t = dt(2024, 1, 5);
  // 1/1440 has no exact binary form, so 1440 raw additions would gather error. Exact equality with
  // the next midnight needs the steps to settle on whole milliseconds.
  for (int i = 0; i < 24 * 60; ++i) t = t.IncMinute();
  EXPECT_EQ(t.value(), dt(2024, 1, 6).value());
  // Results outside years 1 to 9999 must raise. INT64_MAX minutes does not even fit int64_t once
  // turned into milliseconds, so it has to be rejected rather than wrap round to a plausible date.
  EXPECT_THROW(dt(9999, 12, 31, 23).IncHour(1), EConvertError);
  EXPECT_THROW(dt(1, 1, 1).IncDay(-1), EConvertError);
  EXPECT_THROW(dt(9999, 12, 1).IncMonth(), EConvertError);
  EXPECT_THROW(dt(2024, 1, 1).IncMinute(INT64_MAX), EConvertError);
}

TEST(TDateTime, WholeUnitDifferencesAreTruncated) {
  struct Case {
    TDateTime a, b;
    int64_t days, hours, minutes, seconds, msecs;
  };
  // Units are cut, not rounded: 10:00 to 10:59:59.999 is 3599999 ms, so 59 minutes and 0 hours.
  // 23:59 to 00:01 crosses a date yet counts 0 days. Subtracting the doubles would make -1.25 to
  // 0.25 a day and a half, while the real gap is 24 hours.
  const Case cases[] = {
      {dt(2024, 1, 5, 10), dt(2024, 1, 5, 10, 59, 59, 999), 0, 0, 59, 3599, 3599999},
      {dt(2024, 1, 5, 10), dt(2024, 1, 5, 11), 0, 1, 60, 3600, 3600000},
      {dt(2024, 1, 5, 10), dt(2024, 1, 5, 9, 0, 0, 1), 0, 0, 59, 3599, 3599999},
      {dt(2024, 1, 5, 23, 59), dt(2024, 1, 6, 0, 1), 0, 0, 2, 120, 120000},
      {dt(2024, 1, 5, 12), dt(2024, 1, 7, 11, 59), 1, 47, 2879, 172740, 172740000},
      // Across 1899-12-30: 1899-12-29 06:00 (-1.25) to 1899-12-30 06:00 (0.25) is one day.
      {TDateTime(-1.25), TDateTime(0.25), 1, 24, 1440, 86400, 86400000},
      {TDateTime(-1.75), TDateTime(-1.25), 0, 12, 720, 43200, 43200000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt(c.a, Full) + " / " + fmt(c.b, Full));
    // Both orders must give the same counts, as the differences carry no sign.
    for (const auto& [x, y] : {std::pair(c.a, c.b), std::pair(c.b, c.a)}) {
      EXPECT_EQ(TDateTime::DaysBetween(x, y), c.days);
      EXPECT_EQ(TDateTime::HoursBetween(x, y), c.hours);
      EXPECT_EQ(TDateTime::MinutesBetween(x, y), c.minutes);
      EXPECT_EQ(TDateTime::SecondsBetween(x, y), c.seconds);
      EXPECT_EQ(TDateTime::MilliSecondsBetween(x, y), c.msecs);
      // The Span functions keep the fraction that the Between functions drop.
      EXPECT_DOUBLE_EQ(TDateTime::MinuteSpan(x, y), c.msecs / 60000.0);
      EXPECT_DOUBLE_EQ(TDateTime::DaySpan(x, y), c.msecs / 86400000.0);
    }
  }
  // Values made by arithmetic on the double still count whole minutes right.
  const TDateTime start(45296.0 + 10.0 / 24);
  // 10/24 and 5/1440 are inexact as doubles, so the raw difference could fall just under five
  // minutes and truncate to 4 if the times were not first brought to whole milliseconds.
  EXPECT_EQ(TDateTime::MinutesBetween(start, TDateTime(start.value() + 5.0 / 1440)), 5);
  EXPECT_DOUBLE_EQ(TDateTime::HourSpan(start, start.IncMinute(90)), 1.5);
  EXPECT_DOUBLE_EQ(TDateTime::SecondSpan(start, start.IncMilliSecond(1500)), 1.5);
}

TEST(TDateTime, ComparesByTheMomentMeant) {
  // -1.5 is 1899-12-29 12:00, later than -1.25 (06:00) though smaller as a double.
  EXPECT_GT(TDateTime(-1.5), TDateTime(-1.25));
  // Midnight on day -1 comes before 06:00 on the same day.
  EXPECT_LT(TDateTime(-1.0), TDateTime(-1.25));
  EXPECT_LT(TDateTime(-1.99), TDateTime(0.0));
  // With a whole part of zero the sign changes nothing: both are 06:00 on 1899-12-30.
  EXPECT_EQ(TDateTime(-0.25), TDateTime(0.25));
  // Comparison works at millisecond resolution: 0.4 ms rounds away, a full millisecond does not.
  EXPECT_EQ(TDateTime(45296.5), TDateTime(45296.5 + 0.4 / 86400000));
  EXPECT_LT(TDateTime(45296.5), TDateTime(45296.5 + 1.0 / 86400000));
  const TDateTime nan(std::numeric_limits<double>::quiet_NaN());
  // NaN has no place in the order and does not equal even itself, so callers cannot assume that
  // one of <, == or > holds.
  EXPECT_EQ(nan <=> TDateTime(0), std::partial_ordering::unordered);
  EXPECT_FALSE(nan == nan);
}

TEST(TDateTime, FormatsTheOriginalsFormatStrings) {
  const TDateTime t = dt(2024, 1, 5, 9, 7, 3, 45);
  const TDateTime pm = dt(2024, 1, 5, 21, 7, 3);
  struct Case {
    TDateTime value;
    const char16_t* format;
    const char16_t* text;
  };
  // Specifiers ignore case, so mm is told apart by context: minutes after an hour, otherwise the
  // month. A single letter drops leading zeros, so 45 ms prints as 45 with z and 045 with zzz. c
  // leaves out the time at midnight. With an am/pm marker hour 21 prints as 9, and both 0 and 12
  // print as 12.
  const Case cases[] = {
      {t, u"yyyy-MM-dd", u"2024-01-05"},
      {t, u"HH:mm:ss", u"09:07:03"},  // mm after hh: minutes
      {t, u"yyyy-MM-dd HH:mm:ss", u"2024-01-05 09:07:03"},
      {t, u"yyyy-mm-dd hh:nn:ss", u"2024-01-05 09:07:03"},
      {t, u"yyyyMMdd", u"20240105"},
      {t, u"MM-dd", u"01-05"},
      {t, u"MMDD", u"0105"},
      {t, u"yyyymm", u"202401"},
      {t, u"hh:nn", u"09:07"},
      {t, u"hh:mm", u"09:07"},
      {t, u"mm:ss", u"01:03"},  // mm not after an hour is the month, as the original
      {t, u"h:n:s.z", u"9:7:3.45"},
      {t, u"MM月DD日hh:nn", u"01月05日09:07"},
      {t, u"YYMMDDHHMMSSZZZ", u"240105090703045"},
      {t, u"YYMMDDHHNNSS", u"240105090703"},
      {t, u"yyyy/mm/dd", u"2024-01-05"},  // '/' is the date separator
      {t, u"yyyy'/'mm'/'dd", u"2024/01/05"},
      {t, u"\"Day\" d, m", u"Day 5, 1"},
      {t, u"yy", u"24"},
      {t, u"ddd dddd", u"周五 星期五"},
      {t, u"mmm mmmm", u"1月 一月"},
      {t, u"c", u"2024-01-05 09:07:03"},
      {dt(2024, 1, 5), u"c", u"2024-01-05"},
      {t, u"ddddd", u"2024-01-05"},
      {t, u"dddddd", u"2024年1月5日"},
      {t, u"t tt", u"09:07 09:07:03"},
      {t, u"hh:nn am/pm", u"09:07 am"},
      {pm, u"h:nn AM/PM", u"9:07 PM"},
      {pm, u"hh a/p", u"09 p"},
      {pm, u"h:nn ampm", u"9:07 下午"},
      {pm, u"ampm h:nn", u"下午 21:07"},  // only a specifier after the hour makes it 12-hour
      {dt(2024, 1, 5, 0, 30), u"h:nn am/pm", u"12:30 am"},
      {dt(2024, 1, 5, 12, 30), u"h:nn am/pm", u"12:30 pm"},
      {TDateTime(-1.25), u"yyyy-mm-dd hh:nn", u"1899-12-29 06:00"},
      {dt(5, 3, 7), u"yyyy-m-d", u"0005-3-7"},
  };
  for (const Case& c : cases) {
    // Patterns and expected text are UTF-16 literals, which keeps the Chinese characters
    // independent of the narrow character encoding.
    const QString f = QString::fromUtf16(c.format);
    SCOPED_TRACE(f.toStdString());
    EXPECT_EQ(c.value.FormatDateTime(f), QString::fromUtf16(c.text));
  }
  EXPECT_EQ(t.toDateString().toStdString(), "2024-01-05");
  EXPECT_EQ(t.toTimeString().toStdString(), "09:07:03");
  EXPECT_EQ(t.toDateTimeString().toStdString(), "2024-01-05 09:07:03");
  // Like the c format, toString is expected to drop a midnight time.
  EXPECT_EQ(dt(2024, 1, 5).toString().toStdString(), "2024-01-05");
}

TEST(TDateTime, ParsesTheSystemsTextForms) {
  struct Case {
    const char* text;
    TDateTime value;
  };
  // Month and day may have one digit, outer spaces are ignored, and eight bare digits read as
  // year, month, day. StrToDateTime must take the same texts and yield midnight.
  const Case dates[] = {
      {"2024-01-05", dt(2024, 1, 5)}, {"2024-1-5", dt(2024, 1, 5)},       {"2024/01/05", dt(2024, 1, 5)},
      {"20240105", dt(2024, 1, 5)},   {" 1899-12-29 ", dt(1899, 12, 29)}, {"1900-01-01", dt(1900, 1, 1)},
      {"3000-01-01", dt(3000, 1, 1)},
  };
  for (const Case& c : dates) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TDateTime::StrToDate(QString::fromUtf8(c.text)).value(), c.value.value());
    EXPECT_EQ(TDateTime::StrToDateTime(QString::fromUtf8(c.text)).value(), c.value.value());
  }
  // Seconds are optional and T may stand for the space. Digits after the point are a decimal
  // fraction, so .5 is 500 ms, not 5. A time without a date lands on day zero.
  const Case moments[] = {
      {"2024-01-05 09:07:03", dt(2024, 1, 5, 9, 7, 3)},
      {"2024-01-05 23:59:59", dt(2024, 1, 5, 23, 59, 59)},
      {"2024-01-05 9:07", dt(2024, 1, 5, 9, 7)},
      {"2024-01-05T09:07:03.5", dt(2024, 1, 5, 9, 7, 3, 500)},
      {"1899-12-29 06:00:00", TDateTime(-1.25)},
      {"09:07:03", TDateTime::EncodeTime(9, 7, 3)},
      {"00:00", TDateTime(0)},
  };
  for (const Case& c : moments) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TDateTime::StrToDateTime(QString::fromUtf8(c.text)).value(), c.value.value());
  }
  EXPECT_EQ(TDateTime::StrToTime(QStringLiteral("23:59:59.999")).value(),
            TDateTime::EncodeTime(23, 59, 59, 999).value());

  struct Bad {
    const char* text;
    bool date, time, dateTime;  // which of the three accept it
  };
  // The last two rows are not bad for every parser: a date with a time suits TryStrToDateTime
  // alone, and a bare time is refused only by TryStrToDate.
  const Bad bad[] = {
      {"", false, false, false},
      {"abc", false, false, false},
      {"2024-13-01", false, false, false},
      {"2023-02-29", false, false, false},
      {"2024-01-05 24:00:00", false, false, false},
      {"2024-01-05 10:60", false, false, false},
      {"2024-01", false, false, false},
      {"2024-01-05x", false, false, false},
      {"2024-01/05", false, false, false},
      {"240105", false, false, false},
      {"10", false, false, false},
      {"2024-01-05 10:00:00", false, false, true},
      {"10:00", false, true, true},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    const QString text = QString::fromUtf8(b.text);
    // The three calls share out. Rows refused by TryStrToDateTime are refused by the other two as
    // well, so 7 must survive all three calls; the remaining rows overwrite it and skip that
    // check.
    TDateTime out(7);
    EXPECT_EQ(TDateTime::TryStrToDate(text, &out), b.date);
    EXPECT_EQ(TDateTime::TryStrToTime(text, &out), b.time);
    EXPECT_EQ(TDateTime::TryStrToDateTime(text, &out), b.dateTime);
    if (!b.dateTime) {
      EXPECT_EQ(out.value(), 7);
      try {
        TDateTime::StrToDateTime(text);
        ADD_FAILURE() << "no error";
      } catch (const EConvertError& e) {
        // The message quotes the input as it was passed in.
        EXPECT_EQ(std::string(e.what()), "'" + text.toStdString() + "' is not a valid date and time");
      }
    }
  }
  EXPECT_THROW(TDateTime::StrToDate(QStringLiteral("10:00")), EConvertError);
  // StrToTime ends its message with "time" alone, unlike StrToDateTime, so the two need separate
  // checks.
  try {
    TDateTime::StrToTime(QStringLiteral("2024-01-05"));
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'2024-01-05' is not a valid time");
  }
}

TEST(TDateTime, ParsesAGivenPattern) {
  struct Case {
    const char* text;
    const char16_t* pattern;
    int baseYear;
    bool ok;
    TDateTime value;
  };
  // baseYear supplies the year when a pattern has a month and day but no year, so 02-29 works with
  // 2024 and fails with 2023. A pattern of only hours and minutes stays on day zero, and a missing
  // day becomes the 1st. hh insists on two digits where h accepts one. The whole text must be used
  // up: one digit too few or too many for yyyyMMdd is a failure.
  const Case cases[] = {
      {"20240105", u"yyyyMMdd", 2023, true, dt(2024, 1, 5)},
      {"01-05", u"MM-dd", 2023, true, dt(2023, 1, 5)},
      {"0229", u"mmdd", 2024, true, dt(2024, 2, 29)},
      {"02-29", u"MM-dd", 2023, false, TDateTime()},  // no 29th in the base year
      {"09:05", u"hh:nn", 2023, true, TDateTime::EncodeTime(9, 5, 0)},
      {"9:5", u"h:n", 2023, true, TDateTime::EncodeTime(9, 5, 0)},
      {"9:05", u"hh:nn", 2023, false, TDateTime()},  // hh wants two digits
      {"2024-1-5 9:07", u"yyyy-m-d h:nn", 2023, true, dt(2024, 1, 5, 9, 7)},
      {"2024-01-05 09:07:03", u"yyyy-MM-dd HH:mm:ss", 2023, true, dt(2024, 1, 5, 9, 7, 3)},
      {"2024/01/05", u"yyyy/mm/dd", 2023, true, dt(2024, 1, 5)},
      {"2024-01-05", u"yyyy/mm/dd", 2023, true, dt(2024, 1, 5)},  // '/' as the date separator
      {"24年1月5日", u"yy'年'm'月'd'日'", 2023, true, dt(2024, 1, 5)},
      {"202401", u"yyyymm", 2023, true, dt(2024, 1, 1)},
      {"2024010", u"yyyyMMdd", 2023, false, TDateTime()},
      {"202401055", u"yyyyMMdd", 2023, false, TDateTime()},
      {"20241305", u"yyyyMMdd", 2023, false, TDateTime()},
      {"25:00", u"hh:nn", 2023, false, TDateTime()},
      {"x01-05", u"MM-dd", 2023, false, TDateTime()},
  };
  for (const Case& c : cases) {
    const QString pattern = QString::fromUtf16(c.pattern);
    SCOPED_TRACE(std::string(c.text) + " as " + pattern.toStdString());
    TDateTime out(7);
    EXPECT_EQ(TDateTime::TryParse(QString::fromUtf8(c.text), pattern, &out, c.baseYear), c.ok);
    // A failed parse must leave the marker 7 in place.
    EXPECT_EQ(out.value(), c.ok ? c.value.value() : 7.0);
  }
  // With no baseYear argument, the year comes from the current date.
  TDateTime thisYear;
  ASSERT_TRUE(TDateTime::TryParse(QStringLiteral("03-01"), QStringLiteral("MM-dd"), &thisYear));
  EXPECT_EQ(thisYear.Year(), QDate::currentDate().year());
}

TEST(TDateTime, NowIsTheLocalClock) {
  const QDateTime before = QDateTime::currentDateTime();
  const TDateTime now = TDateTime::Now();
  const QDateTime after = QDateTime::currentDateTime();
  // Now is read between two Qt clock readings and must lie between them; the 1 ms of slack on each
  // side allows for rounding to the millisecond.
  EXPECT_GE(now.toQDateTime(), before.addMSecs(-1));
  EXPECT_LE(now.toQDateTime(), after.addMSecs(1));
  // Time carries no day and Date no fraction, so Time stays below 1.0 and the time part of Date is
  // exactly zero.
  EXPECT_EQ(TDateTime::Time().value() < 1.0, true);
  EXPECT_EQ(TDateTime::Date().TimePart().value(), 0.0);
}
