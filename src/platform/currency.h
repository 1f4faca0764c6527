// Money: a 64-bit fixed-point value of ten-thousandths, never a double.
//
// Rounding rules:
// - Construction from text and from doubles keeps four places, rounding the
//   fifth half away from zero. A double counts as the shortest decimal that
//   reads back as it (0.85 is 0.85, not 0.84999...).
// - Products and quotients are computed exactly and rounded to four places
//   half to even, as the original stores them; a double factor counts as its
//   shortest decimal too.
// - Sums and differences are exact.
// - Every operation that leaves the range of a 64-bit count of
//   ten-thousandths raises ECurrencyError; no value wraps.
#pragma once
#include <QString>
#include <compare>
#include <cstdint>
#include <stdexcept>
#include <type_traits>

// Raised by Currency::parse and by conversions that cannot hold the value.
class ECurrencyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Currency {
 public:
  static constexpr int64_t Scale = 10000;

  constexpr Currency() = default;
  // Whole units: Currency(5) is 5.0000.
  constexpr Currency(int units) : FValue(int64_t(units) * Scale) {}
  // Other numbers never convert silently (a double would be truncated to
  // int): use fromDouble or fromInt64.
  template <typename T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, int>) Currency(T)
  = delete;

  static constexpr Currency fromRaw(int64_t tenThousandths) {
    Currency c;
    c.FValue = tenThousandths;
    return c;
  }
  static Currency fromInt64(int64_t units);
  // Rounded to four places, halves away from zero; raises when out of range or not finite.
  static Currency fromDouble(double value);
  // Text such as "12", "-3.5", "+.5", "1,234.56", " 7.00 ", "1.5E3",
  // "0.00005" (more than four places round half away from zero). Thousands
  // separators must stand between groups of three digits. Raises
  // ECurrencyError ("'abc' is not a valid floating point value") on
  // malformed text, empty text included, and on values out of range.
  static Currency parse(const QString& text);
  // The same, answering false (and leaving *out alone) instead of raising.
  static bool tryParse(const QString& text, Currency* out);

  static constexpr Currency max() { return fromRaw(INT64_MAX); }
  static constexpr Currency min() { return fromRaw(INT64_MIN); }

  constexpr int64_t raw() const { return FValue; }
  double toDouble() const;
  // Whole units, the fraction dropped towards zero.
  int64_t trunc() const;
  // Whole units, rounded half to even (the original platform's Round).
  int64_t round() const;
  // Rounded to the given number of places (0 to 4), halves away from zero.
  Currency roundTo(int places) const;

  // Plain text: no thousands separator, trailing fraction zeros dropped
  // ("12", "12.5", "-0.0001").
  QString toString() const;
  // Fixed number of decimals (0..4), rounded half away from zero ("0.00"
  // form). A value that rounds to zero has no minus sign.
  QString toFixed(int decimals = 2) const;
  // Thousands separated ("#,##0.00" form).
  QString toThousands(int decimals = 2) const;
  // A format mask of the original's FormatFloat kind: '0' a digit always
  // shown, '#' a digit shown when significant, '.' the decimal point (left
  // out when no fraction digit follows), ',' anywhere in the integer part
  // turns on thousands separators, text in quotes and other characters as
  // they stand; up to three sections "positive;negative;zero" (a negative
  // value shown through the second section has no minus sign). Examples:
  // "0.00", "#,##0.00", "0", "0.##", "#,##0.####", "¥0.00".
  QString format(const QString& mask) const;

  // Exact sums and differences; raise on overflow.
  Currency operator+(Currency o) const;
  Currency operator-(Currency o) const;
  Currency operator-() const;
  Currency& operator+=(Currency o);
  Currency& operator-=(Currency o);
  // Products and quotients are computed exactly and the fifth decimal place
  // rounded as the original platform does (half to even); raise on overflow
  // and on division by zero.
  Currency operator*(Currency o) const;
  Currency operator*(int n) const { return *this * int64_t(n); }
  Currency operator*(int64_t n) const;
  Currency operator*(double factor) const;
  Currency operator/(Currency o) const;
  Currency operator/(int n) const { return *this / int64_t(n); }
  Currency operator/(int64_t n) const;
  Currency operator/(double divisor) const;
  Currency& operator*=(Currency o);
  Currency& operator/=(Currency o);
  friend Currency operator*(int n, Currency c) { return c * int64_t(n); }
  friend Currency operator*(int64_t n, Currency c) { return c * n; }
  friend Currency operator*(double factor, Currency c) { return c * factor; }

  constexpr auto operator<=>(const Currency&) const = default;
  constexpr bool isZero() const { return FValue == 0; }

 private:
  int64_t FValue = 0;
};
