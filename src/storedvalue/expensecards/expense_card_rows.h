// Small helpers of the consumption-card editors: a fixed text, a
// dataset's delta or null when it holds no change, and whether the server
// holds a record whose save lost its answer.
#pragma once
#include <QString>
#include <exception>
#include <functional>

#include "platform/client_data_set.h"
#include "platform/variant.h"

namespace expensecards {
inline QString S(const char16_t* s) { return QString::fromUtf16(s); }
inline Variant DeltaOrNull(const TClientDataSet& ds) {
  return ds.Active() && ds.ChangeCount() > 0 ? ds.Delta() : Variant::Null();
}
// Whether the rows aRead answers hold the record aID; false when the
// server cannot be asked either.
inline bool StoredOnServer(const std::function<Variant()>& aRead, const QString& aID) {
  try {
    TClientDataSet rows;
    rows.SetData(aRead());
    return rows.Active() && rows.Locate(QStringLiteral("F_ID"), Variant(aID));
  } catch (const std::exception&) {
    return false;
  }
}
}  // namespace expensecards
