// Variant: the value kind that data packets and server-method parameters
// travel in, with the original platform's conversions between kinds.
#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <stdexcept>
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
  Variant(const char* utf8);
  Variant(int32_t i);
  Variant(int64_t i);
  Variant(bool b);
  Variant(Currency c);
  Variant(double d);
  Variant(TDateTime dt);
  Variant(const QByteArray& bytes);

  TVarType type() const;
  bool isNull() const;        // VarIsNull
  bool isUnassigned() const;  // VarIsEmpty
  bool isEmptyOrNull() const { return isNull() || isUnassigned(); }  // VarIsClear
  // Type name as the original prints it in errors: "Null", "Empty", "String",
  // "Integer", "Int64", "Boolean", "Currency", "Double", "Date", "Array Of Byte".
  QString typeName() const;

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

  // Bridges to Qt: Null becomes a null QVariant, Unassigned an invalid one.
  QVariant toQVariant() const;
  static Variant fromQVariant(const QVariant& v);

  // Same kind and same value (Null equals Null).
  bool operator==(const Variant& o) const;
  bool operator!=(const Variant& o) const { return !(*this == o); }

 private:
  struct NullTag {
    bool operator==(const NullTag&) const { return true; }
  };
  std::variant<std::monostate, NullTag, QString, int32_t, int64_t, bool, Currency, double, TDateTime, QByteArray> FValue;
};
