/*
 * Does decimal arithmetic, parsing and formatting on an amount held as a 64-bit count of
 * ten-thousandths. Arithmetic that rounds works in 128-bit integers and comes back through
 * checked, which raises when the result does not fit. Double factors and divisors are taken apart
 * into their shortest decimal digits, so the rounding sees 0.07 and not its binary neighbour.
 * Multiplication, division and round() send ties to the even neighbour; parsing, fromDouble,
 * roundTo and the text forms send them away from zero.
 */
#include "platform/currency.h"

#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
using i128 = __int128;

// Raised for results out of range and also for NaN or infinite operands, which have no Currency
// value.
[[noreturn]] void overflow() { throw ECurrencyError("Floating point overflow"); }
[[noreturn]] void zeroDivide() { throw ECurrencyError("Floating point division by zero"); }
[[noreturn]] void invalidText(const QString& text) {
  throw ECurrencyError(QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
}

// Narrows a 128-bit intermediate to the stored 64 bits, raising where a plain cast would wrap.
int64_t checked(i128 v) {
  if (v > i128(INT64_MAX) || v < i128(INT64_MIN)) overflow();
  return int64_t(v);
}

// n may be at most 38: 10^38 is the largest power of ten that fits a signed 128-bit integer, so
// callers test larger exponents first.
i128 pow10(int n) {
  i128 r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

// n / d rounded to nearest, ties to even.
i128 divHalfEven(i128 n, i128 d) {
  i128 q = n / d;
  i128 r = n % d;
  if (r == 0) return q;
  const i128 ar = r < 0 ? -r : r;
  const i128 ad = d < 0 ? -d : d;
  // The sign comes from the operands because q may be 0, as in -7 / 10, where it must still step
  // to -1.
  const int sign = ((n < 0) != (d < 0)) ? -1 : 1;
  // With d = 10000, n = 25000 is a tie on the even 2 and stays, while 35000 is a tie on the odd 3
  // and becomes 4.
  if (2 * ar > ad || (2 * ar == ad && (q & 1) != 0)) q += sign;
  return q;
}

// n / d rounded to nearest, ties away from zero.
i128 divHalfAway(i128 n, i128 d) {
  // Division truncates toward zero, so a remainder of half or more moves q outward: 25000 / 10000
  // gives 3 and -25000 / 10000 gives -3.
  i128 q = n / d;
  i128 r = n % d;
  const i128 ar = r < 0 ? -r : r;
  const i128 ad = d < 0 ? -d : d;
  if (2 * ar >= ad && r != 0) q += ((n < 0) != (d < 0)) ? -1 : 1;
  return q;
}

// A finite double as its shortest round-trip decimal: mantissa * 10^exponent.
struct Decimal {
  int64_t mantissa = 0;
  int exponent = 0;
};

// v must be finite, as the loop expects only digits and a point before the e. 1.5 prints as
// 1.5e+00 and becomes mantissa 15, exponent -1. The shortest form has at most 17 digits, so the
// mantissa fits 64 bits.
Decimal shortestDecimal(double v) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  const char* p = buf;
  const char* end = res.ptr;
  bool neg = false;
  if (*p == '-') {
    neg = true;
    ++p;
  }
  Decimal d;
  int fractionDigits = 0;
  bool inFraction = false;
  for (; p < end && *p != 'e'; ++p) {
    if (*p == '.') {
      inFraction = true;
      continue;
    }
    d.mantissa = d.mantissa * 10 + (*p - '0');
    if (inFraction) ++fractionDigits;
  }
  int exp = 0;
  // from_chars accepts a leading minus but no plus, so a plus has to be skipped here.
  if (p < end) std::from_chars(p[1] == '+' ? p + 2 : p + 1, end, exp);
  d.exponent = exp - fractionDigits;
  if (neg) d.mantissa = -d.mantissa;
  return d;
}

// value * 10^exp, raising when it leaves 128 bits (and so any Currency).
i128 scaleUp(i128 value, int exp) {
  // Zero is answered before the exponent test, so a zero with a huge exponent does not raise.
  if (value == 0) return 0;
  if (exp > 38) overflow();
  i128 r;
  if (__builtin_mul_overflow(value, pow10(exp), &r)) overflow();
  return r;
}

// Shared text builder: magnitude of raw already rounded to `decimals` places.
struct Digits {
  QString integer;   // without leading zeros ("" for zero)
  QString fraction;  // exactly `decimals` digits
  bool negative = false;
};

// For raw 12345 and two decimals the unit is 100, rounded is 123, and the parts are "1" and "23".
Digits splitDigits(int64_t raw, int decimals) {
  decimals = std::clamp(decimals, 0, 4);
  const i128 unit = pow10(4 - decimals);
  const i128 rounded = divHalfAway(raw, unit);  // in units of 10^-decimals
  Digits d;
  // The sign is taken after rounding: raw -4 at two decimals rounds to 0 and is not negative.
  d.negative = rounded < 0;
  unsigned __int128 mag = rounded < 0 ? (unsigned __int128)(-rounded) : (unsigned __int128)rounded;
  char frac[4];
  for (int i = decimals - 1; i >= 0; --i) {
    frac[i] = char('0' + int(mag % 10));
    mag /= 10;
  }
  d.fraction = QString::fromLatin1(frac, decimals);
  char intBuf[24];
  int n = 0;
  while (mag > 0) {
    intBuf[n++] = char('0' + int(mag % 10));
    mag /= 10;
  }
  d.integer.reserve(n);
  for (int i = n - 1; i >= 0; --i) d.integer.append(QLatin1Char(intBuf[i]));
  return d;
}

// Parses the text into raw ten-thousandths, halves away from zero.
bool parseRaw(const QString& text, int64_t* out) {
  // The whole trimmed text must be a number; what is left over makes it fail, and *out is written
  // only on success. "1,234.5" collects the digits 12345 with pointAt 4.
  const QStringView s = QStringView(text).trimmed();
  qsizetype i = 0;
  const qsizetype n = s.size();
  bool negative = false;
  if (i < n && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  // Digits of the number in order, and where the decimal point stands.
  QVarLengthArray<char, 64> digits;
  qsizetype pointAt = -1;
  qsizetype groupLen = -1;  // digits since the last thousands separator, -1 when none met
  bool sawSeparator = false;
  qsizetype intDigits = 0;
  for (; i < n; ++i) {
    const QChar c = s[i];
    if (c >= u'0' && c <= u'9') {
      digits.push_back(char(c.unicode()));
      if (pointAt < 0) {
        ++intDigits;
        if (groupLen >= 0) ++groupLen;
      }
    } else if (c == u',' && pointAt < 0) {
      // A separator follows one to three leading digits or a full group.
      if (intDigits == 0 || (groupLen < 0 ? intDigits > 3 : groupLen != 3)) return false;
      groupLen = 0;
      sawSeparator = true;
    } else if (c == u'.' && pointAt < 0) {
      pointAt = digits.size();
    } else {
      break;
    }
  }
  // The last group must be full too: "1,234" passes, "1,23" does not.
  if (sawSeparator && groupLen != 3) return false;
  if (digits.empty()) return false;
  if (pointAt < 0) pointAt = digits.size();
  int exponent = 0;
  if (i < n && (s[i] == u'e' || s[i] == u'E')) {
    ++i;
    bool expNeg = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) expNeg = s[i++] == u'-';
    if (i >= n) return false;
    for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i) {
      // The cap keeps a long run of exponent digits from overflowing the int; values this large
      // already decide the outcome.
      if (exponent < 100000) exponent = exponent * 10 + (s[i].unicode() - '0');
    }
    if (expNeg) exponent = -exponent;
  }
  if (i != n) return false;
  // The digit at index k has the weight 10^(pointAt - 1 - k + exponent).
  const qsizetype point = pointAt + exponent;  // digits before the decimal point
  i128 value = 0;
  // For "1.23456" the point is 1 and keep is 5, so 12345 is accumulated and the following 6 rounds
  // it to 12346.
  const qsizetype keep = point + 4;  // digits down to the fourth place
  for (qsizetype k = 0; k < digits.size() && k < keep; ++k) {
    value = value * 10 + (digits[k] - '0');
    // The bound lets the magnitude of INT64_MIN through, since the sign is applied later; the last
    // range test refuses it for a positive number. Stopping here also keeps value far inside 128
    // bits.
    if (value > i128(INT64_MAX) + 1) return false;
  }
  if (keep > digits.size()) {
    for (qsizetype k = std::max<qsizetype>(digits.size(), 0); k < keep; ++k) {
      // Zero stays zero however large the exponent, so "0e99999" need not run through the loop.
      if (value == 0) break;
      value *= 10;
      if (value > i128(INT64_MAX) + 1) return false;
    }
  }
  // The first dropped digit alone settles a half-away rounding. keep can be 0, as in "5e-5", which
  // becomes one ten-thousandth; when it is negative the number is too small to round up.
  if (keep >= 0 && keep < digits.size() && digits[keep] >= '5') ++value;
  if (negative) value = -value;
  if (value > i128(INT64_MAX) || value < i128(INT64_MIN)) return false;
  *out = int64_t(value);
  return true;
}
}  // namespace

Currency Currency::fromInt64(int64_t units) {
  int64_t r;
  if (__builtin_mul_overflow(units, Scale, &r)) overflow();
  return fromRaw(r);
}

Currency Currency::fromDouble(double value) {
  // The limit is 2^63 ten-thousandths; NaN fails the finite test and raises as well.
  if (!std::isfinite(value) || std::fabs(value) >= 922337203685477.5808) overflow();
  const double scaled = value * double(Scale);
  // Most amounts are whole ten-thousandths already.
  if (std::fabs(scaled) < 9007199254740992.0 && scaled == std::trunc(scaled)) return fromRaw(int64_t(scaled));
  // 1.00005 yields mantissa 100005 and exponent -5, so e is -1 and 100005 / 10 rounds to 10001,
  // that is 1.0001, whichever side of the tie the binary value lies on.
  const Decimal d = shortestDecimal(value);
  // mantissa * 10^(exponent + 4), halves away from zero.
  const int e = d.exponent + 4;
  if (e >= 0) return fromRaw(checked(scaleUp(d.mantissa, e)));
  // A mantissa of at most 17 digits divided by 10^21 or more rounds to zero; leaving here also
  // keeps pow10 within its range.
  if (-e > 20) return Currency();
  return fromRaw(checked(divHalfAway(d.mantissa, pow10(-e))));
}

Currency Currency::parse(const QString& text) {
  int64_t raw;
  if (!parseRaw(text, &raw)) invalidText(text);
  return fromRaw(raw);
}

// On failure *out keeps its value; out may be null when only the check is wanted.
bool Currency::tryParse(const QString& text, Currency* out) {
  int64_t raw;
  if (!parseRaw(text, &raw)) return false;
  if (out) *out = fromRaw(raw);
  return true;
}

double Currency::toDouble() const { return double(FValue) / double(Scale); }

int64_t Currency::trunc() const { return FValue / Scale; }

// Ties go to the even unit, so 2.5 gives 2 here, whereas roundTo(0) gives 3.
int64_t Currency::round() const { return int64_t(divHalfEven(FValue, Scale)); }

Currency Currency::roundTo(int places) const {
  places = std::clamp(places, 0, 4);
  const i128 unit = pow10(4 - places);
  // Rounding outward near the ends of the range can pass 64 bits, hence the check after
  // multiplying back.
  return fromRaw(checked(divHalfAway(FValue, unit) * unit));
}

namespace {
// The "0.00" and "#,##0.00" forms in one pass over a stack buffer.
QString fixedText(int64_t raw, int decimals, bool thousands, bool dropTrailingZeros) {
  // The text is built from the right end of buf toward the left, least significant digit first, so
  // p always marks its start.
  decimals = std::clamp(decimals, 0, 4);
  const i128 rounded = divHalfAway(raw, pow10(4 - decimals));
  unsigned __int128 mag = rounded < 0 ? (unsigned __int128)(-rounded) : (unsigned __int128)rounded;
  char16_t buf[48];
  int p = 48;
  int frac = decimals;
  if (dropTrailingZeros) {
    // Raw 12500 loses two zeros and reads 1.25; raw 20000 loses all four, and then the point is
    // left out too.
    while (frac > 0 && mag % 10 == 0) {
      mag /= 10;
      --frac;
    }
  }
  for (int i = 0; i < frac; ++i) {
    buf[--p] = char16_t(u'0' + int(mag % 10));
    mag /= 10;
  }
  if (frac > 0) buf[--p] = u'.';
  int n = 0;
  // Runs at least once, so an amount below one still gets its leading 0.
  do {
    if (thousands && n > 0 && n % 3 == 0) buf[--p] = u',';
    buf[--p] = char16_t(u'0' + int(mag % 10));
    mag /= 10;
    ++n;
  } while (mag > 0);
  if (rounded < 0) buf[--p] = u'-';
  return QString(reinterpret_cast<const QChar*>(buf + p), 48 - p);
}
}  // namespace

QString Currency::toString() const { return fixedText(FValue, 4, false, true); }
QString Currency::toFixed(int decimals) const { return fixedText(FValue, decimals, false, false); }
QString Currency::toThousands(int decimals) const { return fixedText(FValue, decimals, true, false); }

namespace {
// Splits a mask into its sections at ';' outside quotes.
QStringList maskSections(const QString& mask) {
  // Quotes stay in the sections because formatSection reads them again. The result has at least
  // one section, even for an empty mask, and format relies on that.
  QStringList sections;
  QString cur;
  QChar quote;
  for (const QChar c : mask) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      cur.append(c);
    } else if (c == u'"' || c == u'\'') {
      quote = c;
      cur.append(c);
    } else if (c == u';') {
      sections.append(cur);
      cur.clear();
    } else {
      cur.append(c);
    }
  }
  sections.append(cur);
  return sections;
}

// Formats the magnitude of raw through one section; the sign is the caller's.
QString formatSection(const QString& section, int64_t raw, bool withMinus) {
  // Survey the placeholders.
  int intPlaceholders = 0, intMin = 0, fracMax = 0, fracMin = 0;
  bool thousands = false, sawPoint = false, sawZero = false;
  {
    // First pass: counts placeholders outside quotes. From the first 0 on, each integer
    // placeholder demands a digit, so "#,##0" needs one and "0##" three; after the point, the last
    // 0 sets the minimum.
    QChar quote;
    for (const QChar c : section) {
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
        continue;
      }
      if (c == u'"' || c == u'\'') {
        quote = c;
      } else if (c == u'0' || c == u'#') {
        if (sawPoint) {
          ++fracMax;
          if (c == u'0') fracMin = fracMax;
        } else {
          ++intPlaceholders;
          if (c == u'0') sawZero = true;
          if (sawZero) ++intMin;
        }
      } else if (c == u'.') {
        sawPoint = true;
      } else if (c == u',' && !sawPoint) {
        thousands = true;
      }
    }
  }
  // Only four places are stored, so a longer mask gets its further places as padding zeros below.
  const Digits d = splitDigits(raw, std::min(fracMax, 4));
  QString intDigits = d.integer;
  while (intDigits.size() < intMin) intDigits.prepend(QLatin1Char('0'));
  QString frac = d.fraction;
  while (frac.size() < fracMax) frac.append(QLatin1Char('0'));
  while (frac.size() > fracMin && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
  const bool isZero = d.integer.isEmpty() && d.fraction.count(QLatin1Char('0')) == d.fraction.size();

  QString out;
  if (withMinus && d.negative && !isZero) out.append(QLatin1Char('-'));
  const qsizetype nInt = intDigits.size();
  qsizetype nextInt = 0;  // next integer digit to write
  int intSeen = 0;        // integer placeholders met so far
  int fracSeen = 0;
  bool pointDone = false;
  auto writeIntDigit = [&](qsizetype idx) {
    out.append(intDigits.at(idx));
    // Separators follow the digit's place in the number, not where the mask has its comma.
    const qsizetype fromRight = nInt - idx - 1;  // digits still to come
    if (thousands && fromRight > 0 && fromRight % 3 == 0) out.append(QLatin1Char(','));
  };
  // Integer digits not yet written must come before the point. With no fraction digits left the
  // point is dropped, so "0.##" shows 3 as "3".
  auto writePoint = [&]() {
    if (pointDone) return;
    pointDone = true;
    while (nextInt < nInt) writeIntDigit(nextInt++);  // a mask with no integer placeholder
    if (!frac.isEmpty()) out.append(QLatin1Char('.'));
  };
  QChar quote;
  for (const QChar c : section) {
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      else
        out.append(c);
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
    } else if ((c == u'0' || c == u'#') && !pointDone) {
      // For 1234567 and "#,##0", the first of four placeholders has upTo 4 and writes "1,234,";
      // the other three write one digit each. With fewer digits than placeholders, upTo is not
      // positive at first and nothing is written.
      ++intSeen;
      // The placeholder count from the right decides which digits go here;
      // the first one takes every digit beyond the placeholders.
      const qsizetype upTo = nInt - (intPlaceholders - intSeen);
      while (nextInt < upTo) writeIntDigit(nextInt++);
    } else if (c == u'0' || c == u'#') {
      // Placeholders past the kept digits print nothing, since optional trailing zeros were
      // chopped.
      if (fracSeen < frac.size()) out.append(frac.at(fracSeen));
      ++fracSeen;
    } else if (c == u'.') {
      writePoint();
    } else if (c == u',') {
      // placed by the thousands rule
    } else {
      out.append(c);
    }
  }
  // A mask without a point or integer placeholders still shows the number, after its literal text.
  if (!pointDone) {
    while (nextInt < nInt) writeIntDigit(nextInt++);
  }
  return out;
}
}  // namespace

QString Currency::format(const QString& mask) const {
  // The second section gets no automatic minus, so "0.00;(0.00)" shows -1.5 as "(1.50)". An empty
  // second or third section falls back to the first, which adds the minus itself.
  const QStringList sections = maskSections(mask);
  if (FValue < 0 && sections.size() >= 2 && !sections[1].isEmpty())
    return formatSection(sections[1], FValue, false);
  if (FValue == 0 && sections.size() >= 3 && !sections[2].isEmpty())
    return formatSection(sections[2], FValue, false);
  return formatSection(sections[0], FValue, true);
}

Currency Currency::operator+(Currency o) const {
  int64_t r;
  if (__builtin_add_overflow(FValue, o.FValue, &r)) overflow();
  return fromRaw(r);
}

Currency Currency::operator-(Currency o) const {
  int64_t r;
  if (__builtin_sub_overflow(FValue, o.FValue, &r)) overflow();
  return fromRaw(r);
}

Currency Currency::operator-() const {
  // INT64_MIN has no positive counterpart in 64 bits.
  if (FValue == INT64_MIN) overflow();
  return fromRaw(-FValue);
}

Currency& Currency::operator+=(Currency o) { return *this = *this + o; }
Currency& Currency::operator-=(Currency o) { return *this = *this - o; }

Currency Currency::operator*(Currency o) const {
  // The raw product carries the scale twice, so one is divided out: 1.5 * 2.5 is 15000 * 25000 /
  // 10000 = 37500, or 3.75.
  return fromRaw(checked(divHalfEven(i128(FValue) * o.FValue, Scale)));
}

Currency Currency::operator*(int64_t n) const {
  int64_t r;
  if (__builtin_mul_overflow(FValue, n, &r)) overflow();
  return fromRaw(r);
}

Currency Currency::operator*(double factor) const {
  if (!std::isfinite(factor)) overflow();
  if (FValue == 0 || factor == 0) return Currency();
  // 100 * 0.07 uses mantissa 7 and exponent -2: 1000000 * 7 / 100 = 70000, exactly 7.
  const Decimal d = shortestDecimal(factor);
  const i128 product = i128(FValue) * d.mantissa;  // below 2^120
  if (d.exponent >= 0) return fromRaw(checked(scaleUp(product, d.exponent)));
  // The product is below 10^37, so dividing by 10^39 or more gives zero, and pow10 could not hold
  // that divisor.
  if (-d.exponent > 38) return Currency();
  return fromRaw(checked(divHalfEven(product, pow10(-d.exponent))));
}

Currency Currency::operator/(Currency o) const {
  if (o.FValue == 0) zeroDivide();
  // Scaling the dividend first keeps four decimals in the quotient: 10 / 3 is 100000 * 10000 /
  // 30000, rounded to 33333.
  return fromRaw(checked(divHalfEven(i128(FValue) * Scale, o.FValue)));
}

Currency Currency::operator/(int64_t n) const {
  if (n == 0) zeroDivide();
  return fromRaw(checked(divHalfEven(FValue, n)));
}

Currency Currency::operator/(double divisor) const {
  if (divisor == 0) zeroDivide();
  // An infinite divisor raises as NaN does; it does not give zero.
  if (!std::isfinite(divisor)) overflow();
  if (FValue == 0) return Currency();
  // 1 / 0.25 has mantissa 25 and exponent -2: 10000 * 100 / 25 = 40000, or 4. If scaleUp leaves
  // 128 bits, the quotient by a 17-digit mantissa would not fit a Currency either, so raising is
  // right.
  const Decimal d = shortestDecimal(divisor);
  // raw / (m * 10^e) = raw * 10^-e / m
  if (d.exponent <= 0) return fromRaw(checked(divHalfEven(scaleUp(FValue, -d.exponent), d.mantissa)));
  if (d.exponent > 38) return Currency();
  i128 denominator;
  // A denominator beyond 128 bits dwarfs any 64-bit raw value, so the quotient rounds to zero and
  // is no overflow.
  if (__builtin_mul_overflow(i128(d.mantissa), pow10(d.exponent), &denominator)) return Currency();
  return fromRaw(checked(divHalfEven(FValue, denominator)));
}

Currency& Currency::operator*=(Currency o) { return *this = *this * o; }
Currency& Currency::operator/=(Currency o) { return *this = *this / o; }
