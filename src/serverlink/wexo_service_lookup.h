// Small lookups of the voice and print senders over the speak option's lists
// and the device rule tables. A closed dataset, a missing column or an
// empty key finds nothing; nothing here moves a dataset's cursor.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/variant.h"

class TClientDataSet;
class TField;

namespace WexoServiceLookup {
// The value of resultField in the first row whose keyField equals key; Null
// when none.
Variant Lookup(TClientDataSet* ds, const QString& keyField, const QString& key, const QString& resultField);
QString LookupText(TClientDataSet* ds, const QString& keyField, const QString& key, const QString& resultField);
// Several result fields of that row; empty when none.
std::vector<Variant> LookupRow(TClientDataSet* ds, const QString& keyField, const QString& key,
                               const QStringList& resultFields);

// One row of a dataset's view, read without moving its cursor.
class TRowReader {
 public:
  TRowReader(TClientDataSet* ds, int row) : FDataSet(ds), FRow(row) {}
  Variant Value(const char* field) const;
  QString Text(const char* field) const { return Value(field).toString(); }
  int32_t Int(const char* field) const;

 private:
  TClientDataSet* FDataSet;
  int FRow;
};
// The first row of the view whose fields hold the texts (a missing column
// reads as empty); -1 when none or closed. The columns are found once.
int FindRow(TClientDataSet* ds, const QStringList& fields, const QStringList& texts);

// A field of the current row as text (empty when the field is missing) and
// as an integer (0 when missing or null).
QString FieldText(const TField* field);
int32_t FieldInt(const TField* field);

// A flag column holding 1 (or true).
bool IsOne(const Variant& value);
// "男", "女" or "随意": a guest's wish, no technician yet.
bool IsGuestWish(const QString& workerId);
}  // namespace WexoServiceLookup
