// Reading and writing the board's dataset columns by name, forgiving of
// what a packet lacks: the room snapshot carries every value as text, the
// other lists typed values, and a missing or null column reads as empty.
#pragma once
#include <QString>
#include <optional>

#include "platform/date_time.h"

class TClientDataSet;
class TField;

namespace BoardFields {

bool IsOpen(const TClientDataSet* aDataSet);
// The current row's value as text; empty when the column is missing or null.
QString Text(const TClientDataSet* aDataSet, const QString& aName);
// The value as an integer; 0 when it is not a number.
int Int(const TClientDataSet* aDataSet, const QString& aName);
double Number(const TClientDataSet* aDataSet, const QString& aName);
// A date-time value or text ("yyyy-MM-dd HH:mm:ss"); none when empty.
std::optional<TDateTime> Date(const TClientDataSet* aDataSet, const QString& aName);
// Sets the column of the row being edited when the dataset has it.
void Set(TClientDataSet* aDataSet, const QString& aName, const QString& aValue);
void SetInt(TClientDataSet* aDataSet, const QString& aName, int aValue);
// Runs fn on every row of the dataset's present view, from the first, with
// the change log off, and leaves the cursor where it was.
template <class Fn>
void EachRow(TClientDataSet* aDataSet, Fn fn);

}  // namespace BoardFields

#include "platform/client_data_set.h"

template <class Fn>
void BoardFields::EachRow(TClientDataSet* ds, Fn fn) {
  if (!IsOpen(ds)) return;
  const TBookmark mark = ds->GetBookmark();
  ds->DisableControls();
  try {
    for (ds->First(); !ds->Eof(); ds->Next()) fn();
  } catch (...) {
    ds->EnableControls();
    throw;
  }
  if (mark.IsValid() && ds->BookmarkValid(mark)) ds->GotoBookmark(mark);
  ds->EnableControls();
}
