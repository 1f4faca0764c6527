/*
 * Converts day-count doubles to and from calendar fields, text and Qt's date types. A reading goes
 * through toMilliseconds onto a straight millisecond timeline, is split into day number and time
 * of day, and reaches year, month and day through civilFromDays. Writing runs the other way: the
 * parts are checked, dayNumber gives the day, and compose folds the time in with the sign the
 * representation wants. Formatting decodes a value once into Fields and walks the format string,
 * while parsing moves a Scanner over the text. The Try forms report bad input as false, and their
 * throwing counterparts are built on them.
 */
#include "platform/date_time.h"

#include <climits>

#include <cmath>
#include <cstdlib>

namespace {
constexpr int64_t MsPerDay = TDateTime::MSecsPerDay;
constexpr int64_t MinDay = -693593;    // 0001-01-01
constexpr int64_t MaxDay = 2958465;    // 9999-12-31
constexpr int64_t UnixOffset = 25569;  // 1970-01-01 as a day number

[[noreturn]] void rangeError() { throw EConvertError("Invalid argument to date encode"); }

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
constexpr int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The counted year starts in March, so January and February belong to the year before. That puts
  // the leap day at the very end of a year, where it shifts no other month.
  y -= m <= 2;
  // An era is 400 years, after which the Gregorian calendar repeats. Subtracting 399 first makes
  // the truncating division round down for negative years, so yoe stays within 0..399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // The term with 153 gives the days before a month counted from March: 0 for March, 306 for
  // January. It works because the lengths from March on repeat every five months with 153 days.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in an era. 719468 is the distance from 0000-03-01 to 1970-01-01
  // and must be the same in civilFromDays.
  return era * 146097 + int64_t(doe) - 719468;
}

struct Civil {
  int year, month, day;
};

// The inverse of daysFromCivil, with the same March-based years. For z = 0: 719468 lies in era 4
// with doe 135080, which gives yoe 369 and y 1969; doy 306 gives mp 10 and d 1, so the result is
// 1970-01-01.
constexpr Civil civilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  // Takes the leap days out of the day count before dividing by 365. Without these corrections the
  // last days of a long cycle would spill into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // mp 10 and 11 are January and February, which belong to the following calendar year, so the
  // year borrowed in daysFromCivil is given back here.
  return {int(y + (m <= 2)), int(m), int(d)};
}

// Ties the offset to the calendar arithmetic: a change to either that moves day 0 away from
// 1899-12-30 stops the build.
static_assert(daysFromCivil(1899, 12, 30) == -UnixOffset);

// Division rounding down, where C++ rounds towards zero. One millisecond before day 0 is linear
// -1: the quotient 0 is lowered to -1, so split gives day -1 and msec 86399999 rather than a
// negative time of day.
int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The split of a value into its day number and milliseconds of the day.
struct Parts {
  int64_t day;   // calendar day, negative before 1899-12-30
  int64_t msec;  // 0 .. MsPerDay-1
};

// Expects a value on the straight timeline, not the raw double times MsPerDay; the two differ
// before 1899-12-30.
Parts split(int64_t linear) {
  const int64_t day = floorDiv(linear, MsPerDay);
  return {day, linear - day * MsPerDay};
}

// The way back from Parts to the stored form. For negative days the fraction is subtracted: day -2
// at 18:00 becomes -2.75, not -1.25, which would mean 06:00 on day -1.
double compose(int64_t day, int64_t msec) {
  const double frac = double(msec) / double(MsPerDay);
  return day >= 0 ? double(day) + frac : double(day) - frac;
}

int64_t dayNumber(int y, int m, int d) { return daysFromCivil(y, unsigned(m), unsigned(d)) + UnixOffset; }

bool validDate(int y, int m, int d) {
  // The month is tested before DaysInAMonth is asked, and that answers 0 for a month out of range,
  // so no day could pass there either.
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= TDateTime::DaysInAMonth(y, m);
}

bool validTime(int h, int n, int s, int ms) {
  return h >= 0 && h < 24 && n >= 0 && n < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000;
}

// The check is on the day number after the split, so the last millisecond of 9999-12-31 still
// passes and the next one raises.
TDateTime fromLinearChecked(int64_t linear) {
  const Parts p = split(linear);
  if (p.day < MinDay || p.day > MaxDay) rangeError();
  return TDateTime(compose(p.day, p.msec));
}

// Both the product and the sum are checked, because the increments take any 64-bit count. A huge
// number of hours raises EConvertError instead of wrapping round to a plausible date.
int64_t addChecked(int64_t a, int64_t n, int64_t unit) {
  int64_t delta, r;
  if (__builtin_mul_overflow(n, unit, &delta) || __builtin_add_overflow(a, delta, &r)) rangeError();
  return r;
}

const char16_t* const ShortDayNames[] = {u"周日", u"周一", u"周二", u"周三", u"周四", u"周五", u"周六"};
const char16_t* const LongDayNames[] = {u"星期日", u"星期一", u"星期二", u"星期三",
                                        u"星期四", u"星期五", u"星期六"};
const char16_t* const LongMonthNames[] = {u"一月", u"二月", u"三月", u"四月", u"五月",   u"六月",
                                          u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月"};
}  // namespace

// ---- encoding and decoding -------------------------------------------------

int64_t TDateTime::toMilliseconds() const {
  // Beyond 1e9 days the value reads as 0, like a non-finite one. The bound keeps the product below
  // about 8.64e16, well inside int64_t, so the conversion on the next line is defined.
  if (!std::isfinite(FValue) || std::fabs(FValue) > 1e9) return 0;
  const int64_t total = int64_t(std::nearbyint(FValue * double(MsPerDay)));
  // Unfolds the signed form: -2.75 gives total -237600000, day -2 and msec 64800000, so the result
  // is -108000000, which split reads as day -2 at 18:00. Between -1 and 0 the day is 0 and the
  // sign is lost, so -0.25 and 0.25 are the same moment.
  const int64_t day = total / MsPerDay;  // towards zero, as the representation
  const int64_t msec = std::llabs(total % MsPerDay);
  return day * MsPerDay + msec;
}

TDateTime TDateTime::fromMilliseconds(int64_t msecs) {
  const Parts p = split(msecs);
  return TDateTime(compose(p.day, p.msec));
}

bool TDateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int TDateTime::DaysInAMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TDateTime::TryEncodeDate(int year, int month, int day, TDateTime* out) {
  if (!validDate(year, month, day)) return false;
  // A null out is allowed and turns the call into a plain validity test; on failure *out keeps its
  // old value. The other Try forms do the same.
  if (out) *out = TDateTime(double(dayNumber(year, month, day)));
  return true;
}

bool TDateTime::TryEncodeTime(int hour, int minute, int second, int msec, TDateTime* out) {
  if (!validTime(hour, minute, second, msec)) return false;
  const int64_t ms = ((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + msec;
  // 06:00 is 21600000 ms and gives 0.25. Hour 24 and second 60 are refused by validTime, so the
  // result stays below 1.
  if (out) *out = TDateTime(double(ms) / double(MsPerDay));
  return true;
}

bool TDateTime::TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec,
                                  TDateTime* out) {
  if (!validDate(year, month, day) || !validTime(hour, minute, second, msec)) return false;
  const int64_t ms = ((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + msec;
  if (out) *out = TDateTime(compose(dayNumber(year, month, day), ms));
  return true;
}

TDateTime TDateTime::EncodeDate(int year, int month, int day) {
  TDateTime r;
  if (!TryEncodeDate(year, month, day, &r)) throw EConvertError("Invalid argument to date encode");
  return r;
}

TDateTime TDateTime::EncodeTime(int hour, int minute, int second, int msec) {
  TDateTime r;
  if (!TryEncodeTime(hour, minute, second, msec, &r)) throw EConvertError("Invalid argument to time encode");
  return r;
}

TDateTime TDateTime::EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                                    int msec) {
  // The date is tested on its own first so that the message names the right part: once it has
  // passed, TryEncodeDateTime can fail only because of the time.
  if (!validDate(year, month, day)) throw EConvertError("Invalid argument to date encode");
  TDateTime r;
  if (!TryEncodeDateTime(year, month, day, hour, minute, second, msec, &r))
    throw EConvertError("Invalid argument to time encode");
  return r;
}

void TDateTime::DecodeDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second,
                               int* msec) const {
  // Date and time come from one rounding, so they agree: a value a fraction of a millisecond
  // before midnight gives the next day together with 00:00:00.000, never the old day with that
  // time.
  const Parts p = split(toMilliseconds());
  const Civil c = civilFromDays(p.day - UnixOffset);
  if (year) *year = c.year;
  if (month) *month = c.month;
  if (day) *day = c.day;
  const int ms = int(p.msec);
  if (hour) *hour = ms / 3600000;
  if (minute) *minute = ms / 60000 % 60;
  if (second) *second = ms / 1000 % 60;
  if (msec) *msec = ms % 1000;
}

void TDateTime::DecodeDate(int* year, int* month, int* day) const {
  DecodeDateTime(year, month, day, nullptr, nullptr, nullptr, nullptr);
}

void TDateTime::DecodeTime(int* hour, int* minute, int* second, int* msec) const {
  DecodeDateTime(nullptr, nullptr, nullptr, hour, minute, second, msec);
}

TDateTime TDateTime::Now() { return fromQDateTime(QDateTime::currentDateTime()); }
// Date and Time each read the clock anew, so around midnight the two may belong to different days.
// Code that needs both for one moment has to split a single Now.
TDateTime TDateTime::Date() { return Now().DatePart(); }
TDateTime TDateTime::Time() { return Now().TimePart(); }

TDateTime TDateTime::DatePart() const { return TDateTime(double(split(toMilliseconds()).day)); }
TDateTime TDateTime::TimePart() const {
  return TDateTime(double(split(toMilliseconds()).msec) / double(MsPerDay));
}

int TDateTime::Year() const {
  int y;
  DecodeDate(&y, nullptr, nullptr);
  return y;
}
int TDateTime::Month() const {
  int m;
  DecodeDate(nullptr, &m, nullptr);
  return m;
}
int TDateTime::Day() const {
  int d;
  DecodeDate(nullptr, nullptr, &d);
  return d;
}
int TDateTime::Hour() const { return int(split(toMilliseconds()).msec / 3600000); }
int TDateTime::Minute() const { return int(split(toMilliseconds()).msec / 60000 % 60); }
int TDateTime::Second() const { return int(split(toMilliseconds()).msec / 1000 % 60); }
int TDateTime::MilliSecond() const { return int(split(toMilliseconds()).msec % 1000); }

// 1899-12-30 was a Saturday.
int TDateTime::DayOfWeek() const {
  // Day 0 has to come out as 7, hence the shift by 6: day 0 gives 6 and then 7, day 1 gives 7,
  // remainder 0 and then 1 for Sunday. floorDiv keeps the remainder in 0..6 for days before day 0.
  const int64_t d = split(toMilliseconds()).day + 6;
  return int(d - floorDiv(d, 7) * 7) + 1;
}
int TDateTime::DayOfTheWeek() const { return DayOfWeek() == 1 ? 7 : DayOfWeek() - 1; }

TDateTime TDateTime::StartOfTheDay() const { return DatePart(); }
TDateTime TDateTime::EndOfTheDay() const {
  // Goes through compose because adding the fraction to a negative day number would land on a
  // different time of day.
  return TDateTime(compose(split(toMilliseconds()).day, MsPerDay - 1));
}

// ---- increments and differences ---------------------------------------------

TDateTime TDateTime::IncDay(double days) const {
  // Fractions of a day are rounded to whole milliseconds, so IncDay(0.5) adds exactly 43200000.
  // The check below comes before the cast, since converting a non-finite or too large double to
  // int64_t is undefined.
  const double delta = std::nearbyint(days * double(MsPerDay));
  if (!std::isfinite(delta) || std::fabs(delta) > 1e15) rangeError();
  return fromLinearChecked(addChecked(toMilliseconds(), int64_t(delta), 1));
}
TDateTime TDateTime::IncHour(int64_t hours) const {
  return fromLinearChecked(addChecked(toMilliseconds(), hours, 3600000));
}
TDateTime TDateTime::IncMinute(int64_t minutes) const {
  return fromLinearChecked(addChecked(toMilliseconds(), minutes, 60000));
}
TDateTime TDateTime::IncSecond(int64_t seconds) const {
  return fromLinearChecked(addChecked(toMilliseconds(), seconds, 1000));
}
TDateTime TDateTime::IncMilliSecond(int64_t msecs) const {
  return fromLinearChecked(addChecked(toMilliseconds(), msecs, 1));
}

TDateTime TDateTime::IncMonth(int months) const {
  const Parts p = split(toMilliseconds());
  const Civil c = civilFromDays(p.day - UnixOffset);
  // Counts months from year 0 with January as 0, so adding is plain arithmetic. 2024-01-31 plus
  // one month: total 24289, year 2024, month 2, and the day is clamped from 31 to 29.
  const int64_t total = int64_t(c.year) * 12 + (c.month - 1) + months;
  // Rounding down keeps the month within 1..12 even when a large negative step takes the total
  // below zero.
  const int64_t year = floorDiv(total, 12);
  const int month = int(total - year * 12) + 1;
  if (year < 1 || year > 9999) rangeError();
  const int day = std::min(c.day, DaysInAMonth(int(year), month));
  return TDateTime(compose(dayNumber(int(year), month, day), p.msec));
}

TDateTime TDateTime::IncYear(int years) const {
  // Bounds the count before it is multiplied by 12 in int. The widening to 64 bits lets std::abs
  // take the smallest int too. February 29 moved to a common year becomes February 28 through
  // IncMonth.
  if (std::abs(int64_t(years)) > 10000) rangeError();
  return IncMonth(years * 12);
}

int64_t TDateTime::MilliSecondsBetween(TDateTime a, TDateTime b) {
  // The differences are taken on the timeline, not on the doubles, so they also hold across
  // 1899-12-30. The whole-unit functions and the spans all build on this one.
  return std::llabs(a.toMilliseconds() - b.toMilliseconds());
}
int64_t TDateTime::SecondsBetween(TDateTime a, TDateTime b) { return MilliSecondsBetween(a, b) / 1000; }
int64_t TDateTime::MinutesBetween(TDateTime a, TDateTime b) { return MilliSecondsBetween(a, b) / 60000; }
int64_t TDateTime::HoursBetween(TDateTime a, TDateTime b) { return MilliSecondsBetween(a, b) / 3600000; }
int64_t TDateTime::DaysBetween(TDateTime a, TDateTime b) { return MilliSecondsBetween(a, b) / MsPerDay; }

double TDateTime::DaySpan(TDateTime a, TDateTime b) {
  return double(MilliSecondsBetween(a, b)) / double(MsPerDay);
}
double TDateTime::HourSpan(TDateTime a, TDateTime b) { return double(MilliSecondsBetween(a, b)) / 3600000.0; }
double TDateTime::MinuteSpan(TDateTime a, TDateTime b) { return double(MilliSecondsBetween(a, b)) / 60000.0; }
double TDateTime::SecondSpan(TDateTime a, TDateTime b) { return double(MilliSecondsBetween(a, b)) / 1000.0; }

std::partial_ordering TDateTime::operator<=>(const TDateTime& o) const {
  // Must come before the conversion: toMilliseconds reads not-a-number as 0 and would make it
  // equal to 1899-12-30. As a result, not-a-number is not equal even to itself.
  if (std::isnan(FValue) || std::isnan(o.FValue)) return std::partial_ordering::unordered;
  return toMilliseconds() <=> o.toMilliseconds();
}

bool TDateTime::operator==(const TDateTime& o) const { return (*this <=> o) == 0; }

// ---- Qt ----------------------------------------------------------------------

QDate TDateTime::toQDate() const {
  int y, m, d;
  DecodeDate(&y, &m, &d);
  return QDate(y, m, d);
}

QTime TDateTime::toQTime() const {
  return QTime::fromMSecsSinceStartOfDay(int(split(toMilliseconds()).msec));
}

QDateTime TDateTime::toQDateTime() const {
  const Parts p = split(toMilliseconds());
  // Tested here because toQDate does not check the range itself.
  if (p.day < MinDay || p.day > MaxDay) return QDateTime();
  return QDateTime(toQDate(), toQTime());
}

TDateTime TDateTime::fromQDate(const QDate& d) {
  if (!d.isValid()) return TDateTime();
  // 2415019 is the Julian day number of 1899-12-30, so that date gives 0.
  return TDateTime(double(d.toJulianDay() - 2415019));
}

TDateTime TDateTime::fromQTime(const QTime& t) {
  if (!t.isValid()) return TDateTime();
  return TDateTime(double(t.msecsSinceStartOfDay()) / double(MsPerDay));
}

TDateTime TDateTime::fromQDateTime(const QDateTime& dt) {
  if (!dt.isValid()) return TDateTime();
  // Takes the date and time as the QDateTime shows them in its own time zone or offset; the zone
  // itself is dropped and nothing is converted.
  const QDate d = dt.date();
  const QTime t = dt.time();
  return TDateTime(compose(d.toJulianDay() - 2415019, t.msecsSinceStartOfDay()));
}

// ---- formatting ----------------------------------------------------------------

namespace {
struct Fields {
  int year, month, day, hour, minute, second, msec, dow;  // dow 0 Sunday
  bool hasTime;
};

void appendNumber(QString& out, int value, int width) {
  // Digits are gathered from the last to the first and written out backwards. The width is a
  // minimum: 7 at width 2 gives 07, while 123 at width 2 keeps all three digits. The buffer holds
  // 12, so the width must not exceed that.
  char16_t buf[12];
  int n = 0;
  unsigned v = unsigned(value < 0 ? -value : value);
  do {
    buf[n++] = char16_t(u'0' + v % 10);
    v /= 10;
  } while (v > 0);
  while (n < width) buf[n++] = u'0';
  if (value < 0) out.append(QLatin1Char('-'));
  for (int i = n - 1; i >= 0; --i) out.append(QChar(buf[i]));
}

// Writes a number of exactly `width` digits at p.
void putDigits(char16_t* p, int value, int width) {
  // Fills from the right and pads with zeros. The value must not be negative, and digits beyond
  // the width are dropped.
  for (int i = width - 1; i >= 0; --i) {
    p[i] = char16_t(u'0' + value % 10);
    value /= 10;
  }
}

// ASCII letters only: the specifiers are ASCII.
char16_t upper(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u;
}

// The length of a run of the same letter (either case) at i.
int runLength(const QString& f, qsizetype i) {
  const char16_t c = upper(f[i]);
  int n = 1;
  while (i + n < f.size() && upper(f[i + n]) == c) ++n;
  return n;
}

bool startsWithCI(const QString& f, qsizetype i, QLatin1StringView what) {
  return QStringView(f).mid(i).startsWith(what, Qt::CaseInsensitive);
}

// True when an am/pm specifier follows before the next hour specifier.
bool twelveHourClock(const QString& f, qsizetype from) {
  // The search starts after the hour specifier and stops at the next one, so each hour looks only
  // at its own am/pm. Quoted text is skipped, so an "a/p" inside quotes does not switch the clock;
  // after an unclosed quote the rest is literal and the answer is false.
  for (qsizetype i = from; i < f.size(); ++i) {
    const QChar c = f[i];
    if (c == u'"' || c == u'\'') {
      const qsizetype close = f.indexOf(c, i + 1);
      if (close < 0) return false;
      i = close;
      continue;
    }
    if (c == u'h' || c == u'H') return false;
    if (c != u'a' && c != u'A') continue;
    if (startsWithCI(f, i, QLatin1StringView("am/pm")) || startsWithCI(f, i, QLatin1StringView("a/p")) ||
        startsWithCI(f, i, QLatin1StringView("ampm")))
      return true;
  }
  return false;
}

// Appends v to out as f says. Formats that stand for another format (c, t, ddddd, dddddd) call it
// again with depth + 1, and at depth 2 they write nothing, so a default format that referred to
// itself could not recurse without end.
void formatInto(QString& out, const QString& f, const Fields& v, int depth) {
  QChar lastToken;  // the last specifier letter met, upper case
  qsizetype i = 0;
  while (i < f.size()) {
    const QChar c = f[i];
    if (c == u'"' || c == u'\'') {
      const qsizetype close = f.indexOf(c, i + 1);
      // An unclosed quote takes everything up to the end of the format as text.
      const qsizetype end = close < 0 ? f.size() : close;
      out.append(QStringView(f).mid(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    QChar token(upper(c));
    if (token >= u'A' && token <= u'Z') {
      // Only letters update lastToken, so the ':' in "HH:mm" does not come between them and mm
      // means minutes. The token is then stored as N, so a later mm in the same format is the
      // month again.
      if (token == u'M' && lastToken == u'H') token = u'N';
      lastToken = token;
    }
    const int n = runLength(f, i);
    switch (token.unicode()) {
      case u'Y':
        if (n <= 2)
          appendNumber(out, v.year % 100, 2);
        else
          appendNumber(out, v.year, 4);
        i += n;
        break;
      case u'M':
        if (n == 1) appendNumber(out, v.month, 1);
        if (n == 2) appendNumber(out, v.month, 2);
        if (n == 3) out.append(QString::number(v.month) + QStringLiteral("月"));
        if (n >= 4) out.append(QString::fromUtf16(LongMonthNames[v.month - 1]));
        // A run longer than the longest form is cut there and the rest is read as a new specifier:
        // "mmmmm" gives the month's name followed by its number.
        i += std::min(n, 4);
        break;
      case u'D':
        if (n == 1) appendNumber(out, v.day, 1);
        if (n == 2) appendNumber(out, v.day, 2);
        if (n == 3) out.append(QString::fromUtf16(ShortDayNames[v.dow]));
        if (n == 4) out.append(QString::fromUtf16(LongDayNames[v.dow]));
        if (n == 5 && depth < 2)
          formatInto(out, QString::fromUtf16(TDateTime::ShortDateFormat), v, depth + 1);
        if (n >= 6 && depth < 2) formatInto(out, QString::fromUtf16(TDateTime::LongDateFormat), v, depth + 1);
        i += std::min(n, 6);
        break;
      case u'H': {
        int h = v.hour;
        // Looks only within f, so an am/pm in an outer format does not reach the hours written by
        // c or t; these stay on the 24-hour clock. With am/pm, hour 0 and hour 12 both show as 12,
        // and 13 as 1.
        if (twelveHourClock(f, i + n)) {
          h %= 12;
          if (h == 0) h = 12;
        }
        appendNumber(out, h, n >= 2 ? 2 : 1);
        i += std::min(n, 2);
        break;
      }
      case u'N':
        appendNumber(out, v.minute, n >= 2 ? 2 : 1);
        i += std::min(n, 2);
        break;
      case u'S':
        appendNumber(out, v.second, n >= 2 ? 2 : 1);
        i += std::min(n, 2);
        break;
      case u'Z':
        appendNumber(out, v.msec, n >= 3 ? 3 : 1);
        i += std::min(n, 3);
        break;
      case u'T':
        if (depth < 2)
          formatInto(out, QString::fromUtf16(n >= 2 ? TDateTime::LongTimeFormat : TDateTime::ShortTimeFormat),
                     v, depth + 1);
        i += std::min(n, 2);
        break;
      case u'C':
        if (depth < 2) {
          formatInto(out, QString::fromUtf16(TDateTime::ShortDateFormat), v, depth + 1);
          if (v.hasTime) {
            out.append(QLatin1Char(' '));
            formatInto(out, QString::fromUtf16(TDateTime::LongTimeFormat), v, depth + 1);
          }
        }
        i += 1;
        break;
      case u'A': {
        const bool pm = v.hour >= 12;
        if (startsWithCI(f, i, QLatin1StringView("am/pm"))) {
          // The case follows the half of the specifier that is used: index 0 for the a, index 3
          // for the p of "am/pm". For the short form the letter itself is copied from index 0 or
          // 2.
          const bool upper = f[i + (pm ? 3 : 0)].isUpper();
          out.append(upper ? (pm ? QStringLiteral("PM") : QStringLiteral("AM"))
                           : (pm ? QStringLiteral("pm") : QStringLiteral("am")));
          i += 5;
        } else if (startsWithCI(f, i, QLatin1StringView("a/p"))) {
          const QChar letter = f[i + (pm ? 2 : 0)];
          out.append(letter);
          i += 3;
        } else if (startsWithCI(f, i, QLatin1StringView("ampm"))) {
          out.append(pm ? QStringLiteral("下午") : QStringLiteral("上午"));
          i += 4;
        } else {
          // An a that starts no am/pm form is ordinary text.
          out.append(c);
          i += 1;
        }
        break;
      }
      case u'/':
        out.append(QChar(TDateTime::DateSeparator));
        i += 1;
        break;
      case u':':
        out.append(QChar(TDateTime::TimeSeparator));
        i += 1;
        break;
      default:
        out.append(c);
        i += 1;
        break;
    }
  }
}

Fields fieldsOf(const TDateTime& t) {
  Fields v{};
  t.DecodeDateTime(&v.year, &v.month, &v.day, &v.hour, &v.minute, &v.second, &v.msec);
  // Shifted to 0..6 to index the day name tables.
  v.dow = t.DayOfWeek() - 1;
  // Milliseconds count as well, so half a second past midnight makes c write the time, which then
  // shows as 00:00:00.
  v.hasTime = v.hour != 0 || v.minute != 0 || v.second != 0 || v.msec != 0;
  return v;
}
}  // namespace

QString TDateTime::FormatDateTime(const QString& format) const {
  QString out;
  out.reserve(format.size() + 8);
  formatInto(out, format, fieldsOf(*this), 0);
  return out;
}

QString TDateTime::toDateString() const {
  int y, m, d;
  DecodeDate(&y, &m, &d);
  char16_t buf[10] = {0, 0, 0, 0, u'-', 0, 0, u'-', 0, 0};
  putDigits(buf, y, 4);
  putDigits(buf + 5, m, 2);
  putDigits(buf + 8, d, 2);
  // The length is passed because buf has no terminator. The cast relies on QChar being a single
  // 16-bit code unit, as char16_t is.
  return QString(reinterpret_cast<const QChar*>(buf), 10);
}

QString TDateTime::toTimeString() const {
  int h, n, s;
  DecodeTime(&h, &n, &s, nullptr);
  char16_t buf[8] = {0, 0, u':', 0, 0, u':', 0, 0};
  putDigits(buf, h, 2);
  putDigits(buf + 3, n, 2);
  putDigits(buf + 6, s, 2);
  return QString(reinterpret_cast<const QChar*>(buf), 8);
}

QString TDateTime::toDateTimeString() const {
  int y, m, d, h, n, s;
  DecodeDateTime(&y, &m, &d, &h, &n, &s, nullptr);
  char16_t buf[19] = {0, 0, 0, 0, u'-', 0, 0, u'-', 0, 0, u' ', 0, 0, u':', 0, 0, u':', 0, 0};
  putDigits(buf, y, 4);
  putDigits(buf + 5, m, 2);
  putDigits(buf + 8, d, 2);
  putDigits(buf + 11, h, 2);
  putDigits(buf + 14, n, 2);
  putDigits(buf + 17, s, 2);
  return QString(reinterpret_cast<const QChar*>(buf), 19);
}

QString TDateTime::toString() const { return FormatDateTime(QStringLiteral("c")); }

// ---- parsing -------------------------------------------------------------------

namespace {
// A reading position over text it does not own; the text has to outlive it. A failed take leaves
// the position alone, but a failed number may already have passed some digits, so a caller that
// wants to try another form must set the position back.
class Scanner {
 public:
  explicit Scanner(QStringView s) : FText(s) {}
  bool atEnd() const { return FPos >= FText.size(); }
  QChar peek() const { return atEnd() ? QChar() : FText[FPos]; }
  bool take(QChar c) {
    if (peek() != c) return false;
    ++FPos;
    return true;
  }
  // Reads between min and max digits.
  bool number(int minDigits, int maxDigits, int* out) {
    int v = 0, n = 0;
    // The bound at 0x80 keeps out digits of other scripts, which isDigit accepts but which the
    // subtraction of '0' would turn into wrong values.
    while (n < maxDigits && !atEnd() && peek().isDigit() && peek().unicode() < 0x80) {
      v = v * 10 + (FText[FPos].unicode() - '0');
      ++FPos;
      ++n;
    }
    if (n < minDigits) return false;
    *out = v;
    return true;
  }
  qsizetype pos() const { return FPos; }
  void setPos(qsizetype p) { FPos = p; }

 private:
  QStringView FText;
  qsizetype FPos = 0;
};

// yyyy-M-d, yyyy/M/d or yyyyMMdd.
bool scanDate(Scanner& sc, int64_t* day) {
  int y, m, d;
  const qsizetype start = sc.pos();
  if (!sc.number(4, 4, &y)) return false;
  const QChar sep = sc.peek();
  if (sep == u'-' || sep == u'/') {
    sc.take(sep);
    // Taking the same sep again refuses mixed forms such as "2024-01/05".
    if (!sc.number(1, 2, &m) || !sc.take(sep) || !sc.number(1, 2, &d)) return false;
  } else {
    // Without a separator the text can only be yyyyMMdd, so it is read again from the start with
    // fixed widths.
    sc.setPos(start);
    if (!sc.number(4, 4, &y) || !sc.number(2, 2, &m) || !sc.number(2, 2, &d)) return false;
  }
  if (!validDate(y, m, d)) return false;
  *day = dayNumber(y, m, d);
  return true;
}

// H:mm[:ss[.zzz]]
bool scanTime(Scanner& sc, int64_t* msec) {
  int h, n, s = 0, z = 0;
  if (!sc.number(1, 2, &h) || !sc.take(u':') || !sc.number(1, 2, &n)) return false;
  if (sc.take(u':')) {
    if (!sc.number(1, 2, &s)) return false;
    if (sc.take(u'.')) {
      const qsizetype before = sc.pos();
      if (!sc.number(1, 3, &z)) return false;
      // Pads by the number of digits read, not by the value, so ".05" becomes 50 and ".050" is
      // also 50.
      for (qsizetype k = sc.pos() - before; k < 3; ++k) z *= 10;  // ".5" is 500 ms
    }
  }
  if (!validTime(h, n, s, z)) return false;
  *msec = ((int64_t(h) * 60 + n) * 60 + s) * 1000 + z;
  return true;
}

enum class Want { Date, Time, DateTime };

bool parseText(const QString& text, Want want, TDateTime* out) {
  // Kept in a named variable because the Scanner only views it.
  const QString t = text.trimmed();
  Scanner sc(t);
  int64_t day = 0, msec = 0;
  // scanDate stores a day only on success, so a time alone is composed with day 0.
  if (want != Want::Time && scanDate(sc, &day)) {
    if (want == Want::DateTime && !sc.atEnd()) {
      // After a date, anything left must be a T or at least one blank and then a full time;
      // "2024-01-05T" is refused.
      if (sc.take(u'T')) {
      } else if (sc.take(u' ')) {
        while (sc.take(u' ')) {
        }
      } else {
        return false;
      }
      if (!scanTime(sc, &msec)) return false;
    }
  } else {
    if (want == Want::Date) return false;
    // The failed date attempt may have consumed digits: for "10:30" it has already passed the 10,
    // so the time must be read from the beginning.
    sc.setPos(0);
    if (!scanTime(sc, &msec)) return false;
  }
  // Text left over makes the whole input invalid, and *out is still untouched at this point.
  if (!sc.atEnd()) return false;
  if (out) *out = TDateTime(compose(day, msec));
  return true;
}
}  // namespace

bool TDateTime::TryStrToDate(const QString& text, TDateTime* out) { return parseText(text, Want::Date, out); }
bool TDateTime::TryStrToTime(const QString& text, TDateTime* out) { return parseText(text, Want::Time, out); }
bool TDateTime::TryStrToDateTime(const QString& text, TDateTime* out) {
  return parseText(text, Want::DateTime, out);
}

TDateTime TDateTime::StrToDate(const QString& text) {
  TDateTime r;
  if (!TryStrToDate(text, &r))
    throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text).toStdString());
  return r;
}

TDateTime TDateTime::StrToTime(const QString& text) {
  TDateTime r;
  if (!TryStrToTime(text, &r))
    throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(text).toStdString());
  return r;
}

TDateTime TDateTime::StrToDateTime(const QString& text) {
  TDateTime r;
  if (!TryStrToDateTime(text, &r))
    throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text).toStdString());
  return r;
}

namespace {
// The base year of a pattern without a year: this year, asked only when a
// date is read (asking the clock reads the time zone).
constexpr int ThisYear = INT_MIN;
}  // namespace

bool TDateTime::TryParse(const QString& text, const QString& pattern, TDateTime* out) {
  return TryParse(text, pattern, out, ThisYear);
}

bool TDateTime::TryParse(const QString& text, const QString& pattern, TDateTime* out, int baseYear) {
  // Unlike parseText this does not trim: a blank around the text has to be matched by the pattern.
  Scanner sc(text);
  int year = baseYear, month = 1, day = 1, hour = 0, minute = 0, second = 0, msec = 0;
  bool hasDate = false;
  QChar lastToken;
  qsizetype i = 0;
  while (i < pattern.size()) {
    const QChar c = pattern[i];
    if (c == u'"' || c == u'\'') {
      const qsizetype close = pattern.indexOf(c, i + 1);
      const qsizetype end = close < 0 ? pattern.size() : close;
      for (qsizetype k = i + 1; k < end; ++k)
        if (!sc.take(pattern[k])) return false;
      i = end + 1;
      continue;
    }
    QChar token(upper(c));
    if (token >= u'A' && token <= u'Z') {
      // The same rule as in formatInto; the two must agree for a pattern to read back what it
      // wrote.
      if (token == u'M' && lastToken == u'H') token = u'N';
      lastToken = token;
    }
    const int n = runLength(pattern, i);
    auto field = [&](int* target, int maxSingle) {
      return n >= 2 ? sc.number(n, n, target) : sc.number(1, maxSingle, target);
    };
    bool ok = true;
    switch (token.unicode()) {
      case u'Y': {
        int y;
        ok = field(&y, 4);
        // Two digits mean the years 2000 to 2099, so 99 gives 2099. Other lengths are taken as
        // they stand.
        if (ok) year = n == 2 ? 2000 + y : y;
        hasDate = true;
        i += n;
        break;
      }
      case u'M':
        // Names cannot be read back, so mmm and longer fail here, as ddd does for the day.
        ok = n <= 2 && field(&month, 2);
        hasDate = true;
        i += n;
        break;
      case u'D':
        ok = n <= 2 && field(&day, 2);
        hasDate = true;
        i += n;
        break;
      case u'H':
        ok = n <= 2 && field(&hour, 2);
        i += n;
        break;
      case u'N':
        ok = n <= 2 && field(&minute, 2);
        i += n;
        break;
      case u'S':
        ok = n <= 2 && field(&second, 2);
        i += n;
        break;
      case u'Z':
        // The number is taken as plain milliseconds: "5" under a single z is 5 ms, whereas
        // scanTime reads the digits after the point as a decimal fraction.
        ok = n <= 3 && field(&msec, 3);
        i += n;
        break;
      case u'/':
        // Accepts the separator that FormatDateTime writes for '/' as well as a literal slash.
        ok = sc.take(QChar(TDateTime::DateSeparator)) || sc.take(u'/');
        i += 1;
        break;
      default:
        // Everything else must match exactly, letters in their case too; this includes ':' and the
        // letters of am/pm, which are not specifiers here.
        ok = sc.take(c);
        i += 1;
        break;
    }
    if (!ok) return false;
  }
  if (!sc.atEnd()) return false;
  if (!validTime(hour, minute, second, msec)) return false;
  const int64_t ms = ((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + msec;
  // Without a date part the base year is not looked at, and the clock is not asked.
  if (!hasDate) {
    if (out) *out = TDateTime(double(ms) / double(MsPerDay));
    return true;
  }
  if (year == ThisYear) year = QDate::currentDate().year();
  // Checked only now because the day depends on the year: "02-29" under "MM-dd" succeeds with base
  // year 2024 and fails with 2023.
  if (!validDate(year, month, day)) return false;
  if (out) *out = TDateTime(compose(dayNumber(year, month, day), ms));
  return true;
}
