// TDateTime: days since 1899-12-30 as a double, the time of day as the
// fraction, as the original stores and computes dates. Before 1899-12-30
// the whole part is negative and the fraction still counts forward from
// midnight in its absolute value (-1.25 is 1899-12-29 06:00).
//
// Every reading of a value first rounds it to the nearest millisecond, as
// the original does, so 0.99999999999 reads as the next day 00:00:00.000;
// increments work on that millisecond timeline and give values of the
// representation above, so they are right across 1899-12-30 too. Dates run
// from 0001-01-01 to 9999-12-31 (proleptic Gregorian); a value that is not
// finite reads as 0.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <compare>
#include <cstdint>
#include <stdexcept>

class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TDateTime {
 public:
  static constexpr int64_t MSecsPerDay = 86400000;
  // The system's formats (start-up sets them so): the short date format,
  // the long and short time formats, and the separators that '/' and ':'
  // of a format string stand for.
  static constexpr const char16_t* ShortDateFormat = u"yyyy-MM-dd";
  static constexpr const char16_t* LongDateFormat = u"yyyy'年'M'月'd'日'";
  static constexpr const char16_t* LongTimeFormat = u"HH:mm:ss";
  static constexpr const char16_t* ShortTimeFormat = u"HH:mm";
  static constexpr char16_t DateSeparator = u'-';
  static constexpr char16_t TimeSeparator = u':';

  constexpr TDateTime() = default;
  constexpr explicit TDateTime(double days) : FValue(days) {}

  static TDateTime Now();
  static TDateTime Date();  // today, 00:00
  static TDateTime Time();  // now, time of day only (whole part 0)

  // Raise EConvertError on an invalid date or time ("Invalid argument to
  // date encode", "Invalid argument to time encode").
  static TDateTime EncodeDate(int year, int month, int day);
  static TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
  static TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                                  int msec = 0);
  static bool TryEncodeDate(int year, int month, int day, TDateTime* out);
  static bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime* out);
  static bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec,
                                TDateTime* out);
  // Any of the pointers may be null.
  void DecodeDate(int* year, int* month, int* day) const;
  void DecodeTime(int* hour, int* minute, int* second, int* msec) const;
  void DecodeDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second, int* msec) const;

  static bool IsLeapYear(int year);
  static int DaysInAMonth(int year, int month);

  constexpr double value() const { return FValue; }
  TDateTime DatePart() const;  // the original's DateOf
  TDateTime TimePart() const;  // TimeOf, whole part 0
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int MilliSecond() const;
  // The original's DayOfWeek: 1 Sunday .. 7 Saturday.
  int DayOfWeek() const;
  // ISO day of the week: 1 Monday .. 7 Sunday (DayOfTheWeek).
  int DayOfTheWeek() const;
  TDateTime StartOfTheDay() const;
  TDateTime EndOfTheDay() const;  // 23:59:59.999

  // Increments raise EConvertError when the result leaves the date range.
  TDateTime IncDay(double days = 1) const;
  TDateTime IncHour(int64_t hours = 1) const;
  TDateTime IncMinute(int64_t minutes = 1) const;
  TDateTime IncSecond(int64_t seconds = 1) const;
  TDateTime IncMilliSecond(int64_t msecs = 1) const;
  TDateTime IncMonth(int months = 1) const;  // day clamped to the month's end
  TDateTime IncYear(int years = 1) const;

  // Whole-unit differences, always >= 0 and truncated, as DaysBetween,
  // HoursBetween, MinutesBetween, SecondsBetween and MilliSecondsBetween do:
  // 10:00 to 10:59:59.999 is 0 hours, to 11:00 one hour.
  static int64_t DaysBetween(TDateTime a, TDateTime b);
  static int64_t HoursBetween(TDateTime a, TDateTime b);
  static int64_t MinutesBetween(TDateTime a, TDateTime b);
  static int64_t SecondsBetween(TDateTime a, TDateTime b);
  static int64_t MilliSecondsBetween(TDateTime a, TDateTime b);
  // Spans in the unit, fractional and, as the original's DaySpan,
  // MinuteSpan ... are, never negative (the distance between a and b).
  static double DaySpan(TDateTime a, TDateTime b);
  static double HourSpan(TDateTime a, TDateTime b);
  static double MinuteSpan(TDateTime a, TDateTime b);
  static double SecondSpan(TDateTime a, TDateTime b);

  // Local time without a time zone. A value outside QDate's range gives an
  // invalid QDateTime; an invalid QDateTime, QDate or QTime gives 0.
  QDateTime toQDateTime() const;
  QDate toQDate() const;
  QTime toQTime() const;
  static TDateTime fromQDateTime(const QDateTime& dt);
  static TDateTime fromQDate(const QDate& d);
  static TDateTime fromQTime(const QTime& t);

  // The original's FormatDateTime format strings, letters in either case:
  // yyyy yy, m mm mmm mmmm (month, or minutes right after an hour
  // specifier), d dd ddd dddd (names) ddddd (short date) dddddd (long date),
  // h hh, n nn, s ss, z zzz, c, t tt, am/pm a/p ampm (12-hour clock),
  // '/' and ':' the separators, text in quotes as it stands. So Qt-style
  // "yyyy-MM-dd HH:mm:ss" gives minutes after "HH", and "MM-dd" gives months.
  QString FormatDateTime(const QString& format) const;
  QString toDateString() const;      // "yyyy-MM-dd"
  QString toTimeString() const;      // "HH:mm:ss"
  QString toDateTimeString() const;  // "yyyy-MM-dd HH:mm:ss"
  // The original's DateTimeToStr: the date, and the time when it is not 00:00:00.
  QString toString() const;

  // Parsing of "yyyy-MM-dd", "yyyy-M-d", "yyyy/MM/dd", "yyyyMMdd",
  // "HH:mm:ss", "HH:mm", "HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss" and
  // "yyyy-MM-dd HH:mm" (a 'T' may stand for the blank); blanks around the
  // text are ignored. StrToDateTime also takes a date alone or a time alone.
  // StrToDate raises EConvertError "'%s' is not a valid date", StrToTime
  // "'%s' is not a valid time", StrToDateTime "'%s' is not a valid date and
  // time"; the Try forms answer false and leave *out alone.
  static TDateTime StrToDate(const QString& text);
  static TDateTime StrToTime(const QString& text);
  static TDateTime StrToDateTime(const QString& text);
  static bool TryStrToDate(const QString& text, TDateTime* out);
  static bool TryStrToTime(const QString& text, TDateTime* out);
  static bool TryStrToDateTime(const QString& text, TDateTime* out);
  // Parses text in the given pattern, read as FormatDateTime reads it
  // ("yyyyMMdd", "MM-dd", "hh:nn", "yyyy-MM-dd HH:mm:ss"): a doubled letter
  // wants exactly that many digits (yyyy four, zzz three), a single one one
  // or two (z up to three); other characters must match. Without a year the
  // base year is used (the current year in the three-argument form), without
  // month or day 1; a pattern with no date part gives a time (whole part 0).
  static bool TryParse(const QString& text, const QString& pattern, TDateTime* out);
  static bool TryParse(const QString& text, const QString& pattern, TDateTime* out, int baseYear);

  // Milliseconds since 1899-12-30 00:00 on a straight line (negative before);
  // the value rounded to the millisecond.
  int64_t toMilliseconds() const;
  static TDateTime fromMilliseconds(int64_t msecs);

  // Comparison on that timeline: values that round to the same millisecond
  // are the same moment; a value before 1899-12-30 compares by the moment it
  // means, not by the raw double. Not-a-number is unordered.
  std::partial_ordering operator<=>(const TDateTime& o) const;
  bool operator==(const TDateTime& o) const;
  // Raw arithmetic on the double, as the original's + and -.
  TDateTime operator+(double days) const { return TDateTime(FValue + days); }
  TDateTime operator-(double days) const { return TDateTime(FValue - days); }
  double operator-(TDateTime o) const { return FValue - o.FValue; }

 private:
  double FValue = 0;
};
