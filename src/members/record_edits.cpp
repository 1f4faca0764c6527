/*
 * Gives access by name to the fields of a dataset's current record, writing a text back only where
 * it differs.
 */
#include "members/record_edits.h"

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"

void PutRecordText(TClientDataSet& aRecord, const char* aField, const QString& aText) {
  TField* f = aRecord.FieldByName(QLatin1String(aField));
  // Null also reads as "", so the null test lets a stored empty text still be turned into null.
  if (f->AsString() == aText && f->IsNull() == aText.isEmpty()) return;
  if (aRecord.State() == dsBrowse) aRecord.Edit();
  if (aText.isEmpty())
    f->Clear();
  else
    f->SetAsString(aText);
}

QString RecordText(TClientDataSet& aRecord, const char* aField) {
  return FieldText(aRecord, aField);
}

Currency RecordMoney(TClientDataSet& aRecord, const char* aField) {
  const TField* f = aRecord.FindField(QLatin1String(aField));
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}
