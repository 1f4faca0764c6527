// Small readers over the board's and the shared datasets that the dispatch
// rules share: finding a row by a column's text, filtering.
#pragma once
#include <QString>

#include "platform/client_data_set.h"
#include "foundation/board_fields.h"

namespace DispatchData {

using BoardFields::Int;
using BoardFields::IsOpen;
using BoardFields::Number;
using BoardFields::Set;
using BoardFields::SetInt;
using BoardFields::Text;

// Moves to the first row of the present view whose column reads aValue.
inline bool Find(TClientDataSet* aDataSet, const QString& aField, const QString& aValue) {
  if (!IsOpen(aDataSet) || !aDataSet->FindField(aField)) return false;
  for (aDataSet->First(); !aDataSet->Eof(); aDataSet->Next())
    if (Text(aDataSet, aField) == aValue) return true;
  return false;
}

// The same over all rows: the filter is taken off first.
inline bool FindAll(TClientDataSet* aDataSet, const QString& aField, const QString& aValue) {
  if (!IsOpen(aDataSet)) return false;
  aDataSet->SetFiltered(false);
  return Find(aDataSet, aField, aValue);
}

// The column of the row found by another column, all rows; empty when none.
inline QString LookupText(TClientDataSet* aDataSet, const QString& aKey, const QString& aValue, const QString& aResult) {
  if (!IsOpen(aDataSet)) return QString();
  const QString filter = aDataSet->Filter();
  const bool filtered = aDataSet->Filtered();
  const QString found = FindAll(aDataSet, aKey, aValue) ? Text(aDataSet, aResult) : QString();
  aDataSet->SetFilter(filter);
  aDataSet->SetFiltered(filtered);
  return found;
}

inline void FilterOn(TClientDataSet* aDataSet, const QString& aFilter) {
  aDataSet->SetFilter(aFilter);
  aDataSet->SetFiltered(!aFilter.isEmpty());
}

}  // namespace DispatchData
