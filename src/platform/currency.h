// Money: a 64-bit fixed-point value of ten-thousandths, never a double.
#pragma once
#include <QString>
#include <compare>
#include <cstdint>
#include <stdexcept>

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
  static constexpr Currency fromRaw(int64_t tenThousandths) {
    Currency c;
    c.FValue = tenThousandths;
    return c;
  }
  static Currency fromInt64(int64_t units);
  // Rounded to four places, halves away from zero; raises when out of range or not finite.
  static Currency fromDouble(double value);
  // Text such as "12", "-3.5", "1,234.56", " 7.00 ", "0.00005" (more than four
  // places round half away from zero). Raises ECurrencyError on malformed text.
  static Currency parse(const QString& text);
  // The same, answering false (and leaving *out alone) instead of raising.
  static bool tryParse(const QString& text, Currency* out);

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
  // Fixed number of decimals (0..4), rounded half away from zero ("0.00" form).
  QString toFixed(int decimals = 2) const;
  // Thousands separated ("#,##0.00" form).
  QString toThousands(int decimals = 2) const;
  // A format mask of the original's FormatFloat kind: "0.00", "#,##0.00",
  // "0", "0.##", "#,##0.####".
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
  Currency operator*(int64_t n) const;
  Currency operator*(double factor) const;
  Currency operator/(Currency o) const;
  Currency operator/(int64_t n) const;
  Currency& operator*=(Currency o);
  Currency& operator/=(Currency o);

  constexpr auto operator<=>(const Currency&) const = default;
  constexpr bool isZero() const { return FValue == 0; }

 private:
  int64_t FValue = 0;
};
