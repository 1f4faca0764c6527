// TDateTime: days since 1899-12-30 as a double, the time of day as the
// fraction, as the original stores and computes dates. Before 1899-12-30
// the whole part is negative and the fraction still counts forward from
// midnight in its absolute value (-1.25 is 1899-12-29 06:00).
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
  constexpr TDateTime() = default;
  constexpr explicit TDateTime(double days) : FValue(days) {}

  static TDateTime Now();
  static TDateTime Date();  // today, 00:00
  static TDateTime Time();  // now, time of day only (whole part 0)

  // Raise EConvertError on an invalid date or time.
  static TDateTime EncodeDate(int year, int month, int day);
  static TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
  static TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec = 0);
  static bool TryEncodeDate(int year, int month, int day, TDateTime* out);
  void DecodeDate(int* year, int* month, int* day) const;
  void DecodeTime(int* hour, int* minute, int* second, int* msec) const;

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

  TDateTime IncDay(double days = 1) const;
  TDateTime IncHour(int64_t hours = 1) const;
  TDateTime IncMinute(int64_t minutes = 1) const;
  TDateTime IncSecond(int64_t seconds = 1) const;
  TDateTime IncMilliSecond(int64_t msecs = 1) const;
  TDateTime IncMonth(int months = 1) const;  // day clamped to the month's end
  TDateTime IncYear(int years = 1) const;

  // Whole-unit differences, always >= 0 and truncated, as DaysBetween,
  // HoursBetween, MinutesBetween, SecondsBetween and MilliSecondsBetween do.
  static int64_t DaysBetween(TDateTime a, TDateTime b);
  static int64_t HoursBetween(TDateTime a, TDateTime b);
  static int64_t MinutesBetween(TDateTime a, TDateTime b);
  static int64_t SecondsBetween(TDateTime a, TDateTime b);
  static int64_t MilliSecondsBetween(TDateTime a, TDateTime b);
  // Signed spans in the unit, fractional (DaySpan, MinuteSpan ...).
  static double DaySpan(TDateTime a, TDateTime b);
  static double HourSpan(TDateTime a, TDateTime b);
  static double MinuteSpan(TDateTime a, TDateTime b);
  static double SecondSpan(TDateTime a, TDateTime b);

  // Local time without a time zone.
  QDateTime toQDateTime() const;
  QDate toQDate() const;
  QTime toQTime() const;
  static TDateTime fromQDateTime(const QDateTime& dt);
  static TDateTime fromQDate(const QDate& d);
  static TDateTime fromQTime(const QTime& t);

  // The original's FormatDateTime format strings: yyyy yy mm m dd d hh h
  // nn n ss s zzz am/pm, "mm" after "hh" meaning minutes as the original
  // reads it, quoted literals. Also accepts Qt style "MM" months and "HH".
  QString FormatDateTime(const QString& format) const;
  QString toDateString() const;      // "yyyy-MM-dd"
  QString toTimeString() const;      // "HH:mm:ss"
  QString toDateTimeString() const;  // "yyyy-MM-dd HH:mm:ss"

  // Parsing of "yyyy-MM-dd", "yyyy-M-d", "yyyy/MM/dd", "yyyyMMdd",
  // "HH:mm:ss", "HH:mm", "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-dd HH:mm".
  // StrToDateTime raises EConvertError with the original's text
  // ("'%s' is not a valid date and time"), TryStrToDateTime answers false.
  static TDateTime StrToDate(const QString& text);
  static TDateTime StrToTime(const QString& text);
  static TDateTime StrToDateTime(const QString& text);
  static bool TryStrToDateTime(const QString& text, TDateTime* out);
  // Parses text in the given pattern ("yyyyMMdd", "MM-dd" with a base year, ...).
  static bool TryParse(const QString& text, const QString& pattern, TDateTime* out);

  // Comparison with the original's tolerance: values that differ by less
  // than half a millisecond are the same moment.
  std::partial_ordering operator<=>(const TDateTime& o) const;
  bool operator==(const TDateTime& o) const;
  TDateTime operator+(double days) const { return TDateTime(FValue + days); }
  TDateTime operator-(double days) const { return TDateTime(FValue - days); }
  double operator-(TDateTime o) const { return FValue - o.FValue; }

 private:
  double FValue = 0;
};
