// The text of a dataset's field, read where a field may be absent.
#pragma once
#include <QString>

#include "platform/client_data_set.h"

// The field's text in the current row, empty when the dataset is null or the
// field is absent (a name's letter case is ignored).
inline QString FieldText(const TClientDataSet* dataSet, const QString& name) {
  const TField* f = dataSet ? dataSet->FindField(name) : nullptr;
  return f ? f->AsString() : QString();
}
inline QString FieldText(const TClientDataSet& dataSet, const QString& name) { return FieldText(&dataSet, name); }
inline QString FieldText(const TClientDataSet* dataSet, const char* name) {
  return FieldText(dataSet, QString::fromLatin1(name));
}
inline QString FieldText(const TClientDataSet& dataSet, const char* name) {
  return FieldText(&dataSet, QString::fromLatin1(name));
}
