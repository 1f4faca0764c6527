/*
 * Readies detail rows for saving by removing a blank current row and by writing one key through a
 * cloned cursor.
 */
#include "admin/detail_rows.h"

#include "platform/client_data_set.h"
#include "platform/field.h"

void DropBlankDetailRow(TClientDataSet* aRows, const QString& aField) {
  // A value of spaces alone counts as blank, because it is trimmed first.
  if (!aRows->Active() || aRows->IsEmpty() || !aRows->FieldByName(aField)->AsString().trimmed().isEmpty())
    return;
  if (aRows->State() == dsInsert)
    aRows->Cancel();
  else
    aRows->Delete();
}

void StampDetailKey(TClientDataSet* aRows, const QString& aField, const QString& aKey) {
  // The clone does the walking, so aRows stays on its current row.
  TClientDataSet copy;
  copy.CloneCursor(aRows, true);
  for (copy.First(); !copy.Eof(); copy.Next()) {
    TField* key = copy.FieldByName(aField);
    if (key->AsString() == aKey) continue;
    copy.Edit();
    key->SetAsString(aKey);
    copy.Post();
  }
}
