#include "serverlink/lost_answer.h"

#include <exception>

#include "platform/client_data_set.h"
#include "platform/dbx_error.h"

bool LostAnswer::Stored(const std::function<Variant()>& aRead, const std::function<bool(TClientDataSet&)>& aHolds) {
  try {
    TClientDataSet rows;
    rows.SetData(aRead());
    return rows.Active() && rows.RecordCount() > 0 && (!aHolds || aHolds(rows));
  } catch (const std::exception&) {
    return false;
  }
}

bool LostAnswer::Stored(const std::function<Variant()>& aRead, const char* aField, const QString& aValue) {
  return Stored(aRead, [&](TClientDataSet& aRows) { return aRows.Locate(QLatin1String(aField), Variant(aValue)); });
}

void LostAnswer::Save(const std::function<void()>& aSave, const std::function<bool()>& aStored) {
  try {
    aSave();
  } catch (const TDBXNetworkError&) {
    if (!aStored()) throw;
  }
}
