// Small helpers of the consumption-card editors: a fixed text, and a
// dataset's delta or null when it holds no change.
#pragma once
#include <QString>

#include "platform/client_data_set.h"
#include "platform/variant.h"

namespace expensecards {
inline QString S(const char16_t* s) { return QString::fromUtf16(s); }
inline Variant DeltaOrNull(const TClientDataSet& ds) {
  return ds.Active() && ds.ChangeCount() > 0 ? ds.Delta() : Variant::Null();
}
}  // namespace expensecards
