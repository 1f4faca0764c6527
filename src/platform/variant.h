// Variant: the value kind that data packets and server-method parameters
// travel in, with the original platform's conversions between kinds.
//
// Conversions (every impossible one raises EVariantError):
// - Unassigned converts to "" / 0 / false / 0.0 / 1899-12-30 / no bytes.
// - Null raises, as the original does, unless nullAsDefault asks for the
//   Unassigned answer; toString defaults to that (VarToStr gives "").
// - Text to a number fails loudly: "12" and " 12 " convert, "12.5" rounds
//   half to even for the integer kinds, "True"/"False" (any case) read as
//   -1/0; "", "abc" and "12abc" raise. Text to Boolean reads a number
//   (non-zero is true) or "True"/"False"; text to a date reads the forms of
//   TDateTime::StrToDateTime.
// - Boolean true is -1 as a number and "True" as text.
// - Double and Currency to the integer kinds round half to even; values
//   out of the target's range raise ("Overflow while converting ...").
// - A double prints as the original's FloatToStr: 15 significant digits,
//   "0.1", "1E15", "1E-5"; Currency as Currency::toString; a date as
//   TDateTime::toString ("2024-01-05" or "2024-01-05 10:30:00").
// - Bytes convert only to bytes.
// Copies are cheap: text and bytes are shared, not copied.
#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "platform/currency.h"
#include "platform/date_time.h"

// Raised when a conversion between kinds is impossible; the text follows the
// original ("Could not convert variant of type (String) into type (Integer)").
class EVariantError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TVarType { Unassigned, Null, String, Integer, Int64, Boolean, Currency, Double, DateTime, Bytes };

class Variant {
 public:
  Variant() = default;  // Unassigned
  static Variant Null();
  Variant(const QString& s);
  Variant(QString&& s);
  Variant(const char* utf8);
  Variant(int32_t i);
  Variant(int64_t i);
  // Other integer types (long long, unsigned, short ...): Integer when the
  // type fits 32 bits signed, Int64 otherwise; raises above the Int64 range.
  template <std::integral T>
  requires(!std::is_same_v<T, bool> && !std::is_same_v<T, int32_t> && !std::is_same_v<T, int64_t>)
      Variant(T i) {
    if constexpr (std::is_signed_v<T> ? sizeof(T) <= 4 : sizeof(T) < 4) {
      FValue = int32_t(i);
    } else {
      if constexpr (std::is_unsigned_v<T> && sizeof(T) >= 8) {
        if (i > uint64_t(INT64_MAX)) throwOverflow(QStringLiteral("UInt64"), QStringLiteral("Int64"));
      }
      FValue = int64_t(i);
    }
  }
  Variant(bool b);
  Variant(Currency c);
  Variant(double d);
  Variant(TDateTime dt);
  Variant(const QByteArray& bytes);

  TVarType type() const { return TVarType(FValue.index()); }
  bool isNull() const;                                               // VarIsNull
  bool isUnassigned() const;                                         // VarIsEmpty
  bool isEmptyOrNull() const { return isNull() || isUnassigned(); }  // VarIsClear
  // Type name as the original prints it in errors: "Null", "Empty", "String",
  // "Integer", "Int64", "Boolean", "Currency", "Double", "Date", "Array Of Byte".
  QString typeName() const;
  static QString typeName(TVarType t);

  // Conversions. Null and Unassigned give "" / 0 / false only where the
  // original does (Unassigned converts, Null raises) unless nullAsDefault.
  QString toString(bool nullAsDefault = true) const;
  int32_t toInt(bool nullAsDefault = false) const;
  int64_t toInt64(bool nullAsDefault = false) const;
  bool toBool(bool nullAsDefault = false) const;  // "True"/"False", "-1"/"0", numbers
  Currency toCurrency(bool nullAsDefault = false) const;
  double toDouble(bool nullAsDefault = false) const;
  TDateTime toDateTime(bool nullAsDefault = false) const;
  QByteArray toBytes() const;

  // Bridges to Qt: Null becomes a null QVariant (std::nullptr_t), Unassigned
  // an invalid one; Currency travels as a double, TDateTime as a QDateTime.
  // From Qt: an invalid QVariant is Unassigned, a null one (a typed null of
  // Qt SQL too) Null; QDate and QTime become dates; unsigned and long types
  // become Integer or Int64 by range; other kinds that convert to text
  // become text, the rest raise.
  QVariant toQVariant() const;
  static Variant fromQVariant(const QVariant& v);

  // Same kind and same value (Null equals Null).
  bool operator==(const Variant& o) const;
  bool operator!=(const Variant& o) const { return !(*this == o); }

  // The original's FloatToStr.
  static QString floatToStr(double d);

 private:
  [[noreturn]] static void throwOverflow(const QString& from, const QString& to);
  [[noreturn]] void cannotConvert(TVarType to) const;
  [[noreturn]] void overflow(TVarType to) const;
  int64_t toInt64As(TVarType target, bool nullAsDefault) const;

  struct NullTag {
    bool operator==(const NullTag&) const { return true; }
  };
  std::variant<std::monostate, NullTag, QString, int32_t, int64_t, bool, Currency, double, TDateTime,
               QByteArray>
      FValue;
};
