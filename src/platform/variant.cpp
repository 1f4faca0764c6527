/*
 * Converts a tagged value between text, whole numbers, booleans, money, floating point, date-times
 * and bytes. The conversions dispatch on the type held, while the method called fixes the target.
 * Unassigned gives the target's default value; Null does so only with nullAsDefault and otherwise
 * throws, except in toBytes, which gives empty bytes for both. A value that has no meaning in the
 * target raises EVariantError through a few shared throwing helpers. The last part carries values
 * to and from QVariant, keeping Null and Unassigned apart.
 */
#include "platform/variant.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {
// Merges several lambdas into one overload set for std::visit. Give every alternative its own
// lambda: a missing one need not fail to compile. Without the bool handler, for instance, a bool
// would be promoted to int32_t and true would come out as 1, not -1.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Lets Overloaded{...} deduce its base types from the lambdas it is given.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Both tests compare the whole text, so callers trim it first.
bool isTrueText(const QString& s) { return s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0; }
bool isFalseText(const QString& s) { return s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0; }

// Text as a number, strictly: blanks around it are allowed, nothing else.
bool textToDouble(const QString& text, double* out) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  // The comma passes because the C locale takes it as a group separator: "1,234.5" reads as
  // 1234.5.
  for (const QChar c : t) {
    const char16_t u = c.unicode();
    if (!((u >= '0' && u <= '9') || u == '.' || u == ',' || u == '-' || u == '+' || u == 'e' || u == 'E'))
      return false;  // no "inf", "nan" or hexadecimal
  }
  bool ok = false;
  const double d = QLocale::c().toDouble(t, &ok);
  // Text such as "1e999" passes the character check above but is turned down here, as it has no
  // finite value.
  if (!ok || !std::isfinite(d)) return false;
  *out = d;
  return true;
}

// Takes plain decimal integers that fit 64 bits. Fractions, exponents, group separators and larger
// values fail here, and toInt64As then tries the text as a double.
bool textToInt64(const QString& text, int64_t* out) {
  const QString t = text.trimmed();
  bool ok = false;
  const qlonglong v = t.toLongLong(&ok, 10);
  if (ok) {
    *out = v;
    return true;
  }
  return false;
}
}  // namespace

// Null and Unassigned are separate states: a conversion of Unassigned quietly gives a default,
// while one of Null throws unless the caller passes nullAsDefault.
Variant Variant::Null() {
  Variant v;
  v.FValue = NullTag{};
  return v;
}

Variant::Variant(const QString& s) : FValue(s) {}
Variant::Variant(QString&& s) : FValue(std::move(s)) {}
// Without this overload a string literal would pick the bool constructor, since pointer to bool is
// a built-in conversion and one to QString is user-defined.
Variant::Variant(const char* utf8) : FValue(QString::fromUtf8(utf8)) {}
Variant::Variant(int32_t i) : FValue(i) {}
Variant::Variant(int64_t i) : FValue(i) {}
Variant::Variant(bool b) : FValue(b) {}
Variant::Variant(Currency c) : FValue(c) {}
Variant::Variant(double d) : FValue(d) {}
Variant::Variant(TDateTime dt) : FValue(dt) {}
Variant::Variant(const QByteArray& bytes) : FValue(bytes) {}

bool Variant::isNull() const {
  // Stops the build when the place of Bytes in TVarType no longer matches the place of QByteArray
  // among the alternatives of FValue. Add or reorder both lists together.
  static_assert(
      std::is_same_v<std::variant_alternative_t<size_t(TVarType::Bytes), decltype(FValue)>, QByteArray>);
  return type() == TVarType::Null;
}
bool Variant::isUnassigned() const { return type() == TVarType::Unassigned; }

// These names go into the texts of the conversion errors. There is no default label, so a compiler
// can warn when a new TVarType has no name here; a value outside the enum gives an empty name.
QString Variant::typeName(TVarType t) {
  switch (t) {
    case TVarType::Unassigned:
      return QStringLiteral("Empty");
    case TVarType::Null:
      return QStringLiteral("Null");
    case TVarType::String:
      return QStringLiteral("String");
    case TVarType::Integer:
      return QStringLiteral("Integer");
    case TVarType::Int64:
      return QStringLiteral("Int64");
    case TVarType::Boolean:
      return QStringLiteral("Boolean");
    case TVarType::Currency:
      return QStringLiteral("Currency");
    case TVarType::Double:
      return QStringLiteral("Double");
    case TVarType::DateTime:
      return QStringLiteral("Date");
    case TVarType::Bytes:
      return QStringLiteral("Array Of Byte");
  }
  return QString();
}

QString Variant::typeName() const { return typeName(type()); }

void Variant::throwOverflow(const QString& from, const QString& to) {
  throw EVariantError(QStringLiteral("Overflow while converting variant of type (%1) into type (%2)")
                          .arg(from, to)
                          .toStdString());
}

// Always throws, which is why visitor branches and functions that end in this call return nothing
// after it. The same holds for overflow.
void Variant::cannotConvert(TVarType to) const {
  throw EVariantError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                          .arg(typeName(), typeName(to))
                          .toStdString());
}

void Variant::overflow(TVarType to) const { throwOverflow(typeName(), typeName(to)); }

QString Variant::floatToStr(double d) {
  if (std::isnan(d)) return QStringLiteral("NAN");
  if (std::isinf(d)) return d < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  // Catches negative zero too, so "-0" is never written.
  if (d == 0) return QStringLiteral("0");
  // 15 significant digits: d.dddddddddddddde±x
  char buf[40];
  // One digit before the point and 14 after it make 15, which fit in digits[16]. For 1234.5 the
  // text is "1.23450000000000e+03", leaving digits "12345" and exp 3.
  std::snprintf(buf, sizeof buf, "%.14e", d);
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[16];
  int n = 0;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') digits[n++] = *p;
  // The exponent comes from the printed text and so already reflects rounding: 999999999999999.9
  // prints as 1.00000000000000e+15 and takes the "1E15" form below.
  const int exp = std::atoi(p + 1);
  while (n > 1 && digits[n - 1] == '0') --n;
  QString out;
  if (negative) out.append(QLatin1Char('-'));
  // Scientific form for 1E15 and above and for anything below 0.0001: 1.5e20 gives "1.5E20" and
  // 0.00001 gives "1E-5", with no plus sign or padding in the exponent.
  if (exp >= 15 || exp < -4) {
    out.append(QLatin1Char(digits[0]));
    if (n > 1) out.append(QLatin1Char('.')).append(QLatin1String(digits + 1, n - 1));
    out.append(QLatin1Char('E')).append(QString::number(exp));
  } else if (exp < 0) {
    out.append(QLatin1String("0."));
    // The first significant digit stands at decimal place -exp, so -exp - 1 zeros go before it:
    // 0.00012 has exp -4 and digits "12", giving "0." + "000" + "12".
    out.append(QString(-exp - 1, QLatin1Char('0')));
    out.append(QLatin1String(digits, n));
  } else {
    const int intDigits = exp + 1;
    // Zeros trimmed from the digits are put back up to the decimal point: 1200 has digits "12" and
    // exp 3, so four places are written as "1200".
    for (int i = 0; i < intDigits; ++i) out.append(QLatin1Char(i < n ? digits[i] : '0'));
    if (n > intDigits) out.append(QLatin1Char('.')).append(QLatin1String(digits + intDigits, n - intDigits));
  }
  return out;
}

// Bytes are refused and not decoded, since nothing here says which encoding they would have.
QString Variant::toString(bool nullAsDefault) const {
  return std::visit(Overloaded{
                        [](std::monostate) { return QString(); },
                        [&](NullTag) -> QString {
                          if (!nullAsDefault) cannotConvert(TVarType::String);
                          return QString();
                        },
                        [](const QString& s) { return s; },
                        [](int32_t i) { return QString::number(i); },
                        [](int64_t i) { return QString::number(i); },
                        [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); },
                        [](Currency c) { return c.toString(); },
                        [](double d) { return floatToStr(d); },
                        [](TDateTime t) { return t.toString(); },
                        [&](const QByteArray&) -> QString { cannotConvert(TVarType::String); },
                    },
                    FValue);
}

// The shared route to whole numbers. The target only names the type in error texts; the result is
// held to 64 bits, and toInt applies the narrower range itself.
int64_t Variant::toInt64As(TVarType target, bool nullAsDefault) const {
  auto fromDouble = [&](double d) -> int64_t {
    // In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(d);
    // Written as a negated range so that NaN, which fails both comparisons, also overflows. The
    // upper bound is exclusive because 2^63 is an exact double but one more than int64_t can hold;
    // casting it would be undefined.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) overflow(target);
    return int64_t(r);
  };
  return std::visit(Overloaded{
                        [](std::monostate) -> int64_t { return 0; },
                        [&](NullTag) -> int64_t {
                          if (!nullAsDefault) cannotConvert(target);
                          return 0;
                        },
                        [&](const QString& s) -> int64_t {
                          int64_t i;
                          // Integers are tried before doubles to stay exact: "9007199254740993"
                          // would lose its last digit through a double and become
                          // 9007199254740992.
                          if (textToInt64(s, &i)) return i;
                          double d;
                          if (textToDouble(s, &d)) return fromDouble(d);
                          const QString t = s.trimmed();
                          // True is -1 in the numeric conversions, as text or as a bool. Empty
                          // text matches none of these attempts and throws.
                          if (isTrueText(t)) return -1;
                          if (isFalseText(t)) return 0;
                          cannotConvert(target);
                        },
                        [](int32_t i) -> int64_t { return i; },
                        [](int64_t i) -> int64_t { return i; },
                        [](bool b) -> int64_t { return b ? -1 : 0; },
                        [](Currency c) -> int64_t { return c.round(); },
                        [&](double d) -> int64_t { return fromDouble(d); },
                        [&](TDateTime t) -> int64_t { return fromDouble(t.value()); },
                        [&](const QByteArray&) -> int64_t { cannotConvert(target); },
                    },
                    FValue);
}

int64_t Variant::toInt64(bool nullAsDefault) const { return toInt64As(TVarType::Int64, nullAsDefault); }

int32_t Variant::toInt(bool nullAsDefault) const {
  if (type() == TVarType::Integer) return std::get<int32_t>(FValue);
  const int64_t v = toInt64As(TVarType::Integer, nullAsDefault);
  // Checked after rounding: 2147483647.4 rounds down and fits, while 2147483647.5 rounds to
  // 2147483648 and overflows.
  if (v < INT32_MIN || v > INT32_MAX) overflow(TVarType::Integer);
  return int32_t(v);
}

bool Variant::toBool(bool nullAsDefault) const {
  return std::visit(Overloaded{
                        [](std::monostate) { return false; },
                        [&](NullTag) {
                          if (!nullAsDefault) cannotConvert(TVarType::Boolean);
                          return false;
                        },
                        [&](const QString& s) {
                          double d;
                          // Numeric text is judged by its value, so "0.00" is false and "-1" is
                          // true. Other text must be True or False in any letter case; empty text
                          // throws.
                          if (textToDouble(s, &d)) return d != 0;
                          const QString t = s.trimmed();
                          if (isTrueText(t)) return true;
                          if (isFalseText(t)) return false;
                          cannotConvert(TVarType::Boolean);
                        },
                        [](int32_t i) { return i != 0; },
                        [](int64_t i) { return i != 0; },
                        [](bool b) { return b; },
                        [](Currency c) { return !c.isZero(); },
                        [](double d) { return d != 0; },
                        [](TDateTime t) { return t.value() != 0; },
                        [&](const QByteArray&) -> bool { cannotConvert(TVarType::Boolean); },
                    },
                    FValue);
}

Currency Variant::toCurrency(bool nullAsDefault) const {
  // Range errors from Currency arrive as ECurrencyError and leave as the variant overflow error,
  // so callers have the same error type to handle as for the other targets.
  try {
    return std::visit(Overloaded{
                          [](std::monostate) { return Currency(); },
                          [&](NullTag) {
                            if (!nullAsDefault) cannotConvert(TVarType::Currency);
                            return Currency();
                          },
                          [&](const QString& s) {
                            Currency c;
                            // The text goes straight to Currency's own parser, with no detour
                            // through a double that could blur the decimals.
                            if (Currency::tryParse(s, &c)) return c;
                            const QString t = s.trimmed();
                            if (isTrueText(t)) return Currency(-1);
                            if (isFalseText(t)) return Currency();
                            cannotConvert(TVarType::Currency);
                          },
                          [](int32_t i) { return Currency(i); },
                          [](int64_t i) { return Currency::fromInt64(i); },
                          [](bool b) { return Currency(b ? -1 : 0); },
                          [](Currency c) { return c; },
                          [](double d) { return Currency::fromDouble(d); },
                          [](TDateTime t) { return Currency::fromDouble(t.value()); },
                          [&](const QByteArray&) -> Currency { cannotConvert(TVarType::Currency); },
                      },
                      FValue);
  } catch (const ECurrencyError&) {
    overflow(TVarType::Currency);
  }
}

// Not exact for every source: an Int64 beyond 2^53 may be rounded to the nearest double.
double Variant::toDouble(bool nullAsDefault) const {
  return std::visit(Overloaded{
                        [](std::monostate) { return 0.0; },
                        [&](NullTag) {
                          if (!nullAsDefault) cannotConvert(TVarType::Double);
                          return 0.0;
                        },
                        [&](const QString& s) {
                          double d;
                          if (textToDouble(s, &d)) return d;
                          const QString t = s.trimmed();
                          if (isTrueText(t)) return -1.0;
                          if (isFalseText(t)) return 0.0;
                          cannotConvert(TVarType::Double);
                        },
                        [](int32_t i) { return double(i); },
                        [](int64_t i) { return double(i); },
                        [](bool b) { return b ? -1.0 : 0.0; },
                        [](Currency c) { return c.toDouble(); },
                        [](double d) { return d; },
                        [](TDateTime t) { return t.value(); },
                        [&](const QByteArray&) -> double { cannotConvert(TVarType::Double); },
                    },
                    FValue);
}

TDateTime Variant::toDateTime(bool nullAsDefault) const {
  return std::visit(Overloaded{
                        [](std::monostate) { return TDateTime(); },
                        [&](NullTag) {
                          if (!nullAsDefault) cannotConvert(TVarType::DateTime);
                          return TDateTime();
                        },
                        [&](const QString& s) {
                          TDateTime t;
                          // Text must parse as a date-time. Unlike in the numeric conversions,
                          // True and False are not tried as a fallback, though a real bool still
                          // converts, as -1.0 or 0.0.
                          if (TDateTime::TryStrToDateTime(s, &t)) return t;
                          cannotConvert(TVarType::DateTime);
                        },
                        [](int32_t i) { return TDateTime(double(i)); },
                        [](int64_t i) { return TDateTime(double(i)); },
                        [](bool b) { return TDateTime(b ? -1.0 : 0.0); },
                        [](Currency c) { return TDateTime(c.toDouble()); },
                        [](double d) { return TDateTime(d); },
                        [](TDateTime t) { return t; },
                        [&](const QByteArray&) -> TDateTime { cannotConvert(TVarType::DateTime); },
                    },
                    FValue);
}

// Null never throws here, so an empty result does not tell Null, Unassigned and an empty byte
// array apart; test isNull or isUnassigned first where that matters.
QByteArray Variant::toBytes() const {
  switch (type()) {
    case TVarType::Unassigned:
    case TVarType::Null:
      return QByteArray();
    case TVarType::Bytes:
      return std::get<QByteArray>(FValue);
    default:
      cannotConvert(TVarType::Bytes);
  }
}

// Unassigned becomes an invalid QVariant and Null a valid one holding nullptr, which fromQVariant
// tells apart again. Money does not survive the round trip as money: it leaves as a double and
// comes back as Double.
QVariant Variant::toQVariant() const {
  return std::visit(Overloaded{
                        [](std::monostate) { return QVariant(); },
                        [](NullTag) { return QVariant::fromValue(nullptr); },
                        [](const QString& s) { return QVariant(s); },
                        [](int32_t i) { return QVariant(int(i)); },
                        [](int64_t i) { return QVariant(qlonglong(i)); },
                        [](bool b) { return QVariant(b); },
                        [](Currency c) { return QVariant(c.toDouble()); },
                        [](double d) { return QVariant(d); },
                        [](TDateTime t) { return QVariant(t.toQDateTime()); },
                        [](const QByteArray& b) { return QVariant(b); },
                    },
                    FValue);
}

Variant Variant::fromQVariant(const QVariant& v) {
  // Must come before the null test, because an invalid QVariant also reports isNull and would turn
  // from Unassigned into Null.
  if (!v.isValid()) return Variant();
  // A QVariant that has a type but no value ends here too, so the switch does not turn it into 0
  // or empty text.
  if (v.isNull()) return Null();
  switch (v.typeId()) {
    case QMetaType::QString:
      return Variant(v.toString());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return Variant(int32_t(v.toInt()));
    // Unsigned int goes to 64 bits because its upper half does not fit int32_t: 3000000000 stays
    // positive.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
      return Variant(int64_t(v.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      return Variant(v.toULongLong());
    case QMetaType::Bool:
      return Variant(v.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
      return Variant(v.toDouble());
    case QMetaType::QDateTime:
      return Variant(TDateTime::fromQDateTime(v.toDateTime()));
    case QMetaType::QDate:
      return Variant(TDateTime::fromQDate(v.toDate()));
    case QMetaType::QTime:
      return Variant(TDateTime::fromQTime(v.toTime()));
    case QMetaType::QByteArray:
      return Variant(v.toByteArray());
    default:
      // Other types are kept as text when Qt can convert them, such as a QChar; the original type
      // is lost. The rest throw.
      if (v.canConvert<QString>()) return Variant(v.toString());
      throw EVariantError(QStringLiteral("Could not convert variant of type (%1) into type (Variant)")
                              .arg(QString::fromLatin1(v.typeName()))
                              .toStdString());
  }
}

// Compares type and value with no conversion: Integer 1 differs from Int64 1 and from Double 1.0.
// A Double holding NaN is not equal even to itself.
bool Variant::operator==(const Variant& o) const { return FValue == o.FValue; }
