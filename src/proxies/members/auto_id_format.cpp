/*
 * Formats numbers with a printf-like pattern without handing that pattern to a printf function.
 * The pattern is first parsed into a prefix, one integer conversion and a suffix, and the number
 * is then laid out from those parts. A pattern that does not parse is replaced by the default one,
 * so formatting always yields a text.
 */
#include "proxies/members/auto_id_format.h"

#include <optional>

namespace {

struct TIntConversion {
  QString prefix, suffix;
  bool left = false, plus = false, space = false, zero = false;
  int width = 0;
  // -1 means that no precision was given, which differs from an explicit 0.
  int precision = -1;
};

// Reads a pattern with exactly one %d or %i conversion ("%%" stands for '%').
std::optional<TIntConversion> parse(const QString& f) {
  TIntConversion c;
  bool seen = false;
  // Literal text goes to the prefix until the conversion has been read, then to the suffix.
  QString* out = &c.prefix;
  for (int i = 0; i < f.size(); ++i) {
    if (f[i] != QLatin1Char('%')) {
      out->append(f[i]);
      continue;
    }
    if (++i >= f.size()) return std::nullopt;
    if (f[i] == QLatin1Char('%')) {
      out->append(QLatin1Char('%'));
      continue;
    }
    // A second conversion refuses the whole pattern, as there is only one number to format.
    if (seen) return std::nullopt;
    for (; i < f.size(); ++i) {
      const QChar ch = f[i];
      if (ch == QLatin1Char('-'))
        c.left = true;
      else if (ch == QLatin1Char('+'))
        c.plus = true;
      else if (ch == QLatin1Char(' '))
        c.space = true;
      else if (ch == QLatin1Char('0'))
        c.zero = true;
      else
        break;
    }
    auto digits = [&](int& value) {
      while (i < f.size() && f[i].isDigit() && f[i].unicode() < 128) {
        value = value * 10 + (f[i].unicode() - '0');
        // Widths and precisions above 64 are refused, which also stops long digit runs before the
        // int can overflow.
        if (value > 64) return false;
        ++i;
      }
      return true;
    };
    if (!digits(c.width)) return std::nullopt;
    if (i < f.size() && f[i] == QLatin1Char('.')) {
      ++i;
      c.precision = 0;
      if (!digits(c.precision)) return std::nullopt;
    }
    // Whatever is left must be the conversion letter, so "%s", "%ld" and "%*d" all end here.
    if (i >= f.size() || (f[i] != QLatin1Char('d') && f[i] != QLatin1Char('i'))) return std::nullopt;
    seen = true;
    out = &c.suffix;
  }
  if (!seen) return std::nullopt;
  return c;
}

QString apply(const TIntConversion& c, int number) {
  // Widened first because the smallest int has no positive counterpart in 32 bits.
  const qint64 v = number;
  QString digits = QString::number(v < 0 ? -v : v);
  if (c.precision >= 0 && digits.size() < c.precision)
    digits = QString(c.precision - digits.size(), QLatin1Char('0')) + digits;
  // As in printf, a zero with precision 0 has no digits.
  if (c.precision == 0 && v == 0) digits.clear();
  QString sign = v < 0     ? QStringLiteral("-")
                 : c.plus  ? QStringLiteral("+")
                 : c.space ? QStringLiteral(" ")
                           : QString();
  QString body = sign + digits;
  if (body.size() < c.width) {
    const int pad = c.width - body.size();
    if (c.left)
      body += QString(pad, QLatin1Char(' '));
    else if (c.zero && c.precision < 0)
      body = sign + QString(pad, QLatin1Char('0')) + digits;
    else
      body = QString(pad, QLatin1Char(' ')) + body;
  }
  return c.prefix + body + c.suffix;
}

}  // namespace

QString FormatAutoIDNumber(int number, const QString& format) {
  std::optional<TIntConversion> c = format.isEmpty() ? std::nullopt : parse(format);
  // The result is dereferenced below without a test, so DefaultAutoIDFormat must itself stay
  // parseable.
  if (!c) c = parse(DefaultAutoIDFormat);
  return apply(*c, number);
}

QString AutoIDText(int number, const QString& format, const QString& shopID) {
  const QString text = FormatAutoIDNumber(number, format);
  return shopID.isEmpty() ? text : shopID + QLatin1Char('-') + text;
}
