// Readable gtest output for the platform value types.
#pragma once
#include <ostream>

#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/variant.h"

// gtest finds these overloads by argument-dependent lookup, so each must stay in the namespace of
// its type.
inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.toString().toStdString(); }

// The raw number shows differences too small for the formatted milliseconds.
inline void PrintTo(const TDateTime& t, std::ostream* os) {
  *os << t.value() << " (" << t.FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz")).toStdString()
      << ")";
}

inline void PrintTo(const Variant& v, std::ostream* os) {
  *os << v.typeName().toStdString();
  // Bytes, empty and null values print their type name alone.
  if (v.type() != TVarType::Bytes && !v.isEmptyOrNull()) *os << " " << v.toString().toStdString();
}
