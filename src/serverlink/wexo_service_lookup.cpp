/*
 * Finds rows and cell values in client data sets by text keys and turns cells into text, integers
 * and flags. Keyed lookups are delegated to the dataset layer, while FindRow scans the view by row
 * number and returns the number that TRowReader needs to read further columns of that row. A
 * failed search shows in the result as Null, an empty list or -1, so callers test the result.
 * TRowReader keeps a pointer to a dataset it does not own, which must outlive it.
 */
#include "serverlink/wexo_service_lookup.h"

#include "platform/client_data_set.h"
#include "serverlink/dssm_fields.h"

namespace WexoServiceLookup {
namespace {
bool CanSearch(TClientDataSet* ds, const QString& keyField, const QString& key) {
  return ds && ds->Active() && !key.isEmpty() && ds->FindField(keyField);
}
}  // namespace

Variant Lookup(TClientDataSet* ds, const QString& keyField, const QString& key, const QString& resultField) {
  // An empty key is answered before the search, so it cannot match a row whose key column is
  // itself empty.
  if (key.isEmpty()) return Variant::Null();
  return LookupValue(ds, keyField, Variant(key), resultField);
}

QString LookupText(TClientDataSet* ds, const QString& keyField, const QString& key, const QString& resultField) {
  return Lookup(ds, keyField, key, resultField).toString();
}

std::vector<Variant> LookupRow(TClientDataSet* ds, const QString& keyField, const QString& key,
                               const QStringList& resultFields) {
  if (!CanSearch(ds, keyField, key)) return {};
  // One missing column empties the whole result, so a caller that finds it non-empty can index the
  // values in the order of resultFields.
  for (const QString& f : resultFields)
    if (!ds->FindField(f)) return {};
  return ds->LookupValues(keyField, {Variant(key)}, resultFields.join(u';'));
}

Variant TRowReader::Value(const char* field) const {
  TField* f = FDataSet->FindField(QString::fromLatin1(field));
  if (!f) return Variant::Null();
  return FDataSet->ValueAt(FRow, f->Index());
}

// Reads through text, so a text cell " 3 " gives 3, while "2.5" and "abc" give 0.
int32_t TRowReader::Int(const char* field) const {
  const Variant v = Value(field);
  if (v.isEmptyOrNull()) return 0;
  bool ok = false;
  const int32_t i = v.toString().trimmed().toInt(&ok);
  return ok ? i : 0;
}

int FindRow(TClientDataSet* ds, const QStringList& fields, const QStringList& texts) {
  if (!ds || !ds->Active()) return -1;
  std::vector<int> columns;
  for (const QString& name : fields) {
    const TField* f = ds->FindField(name);
    // The -1 holds the place of a missing column, which keeps columns and texts paired by
    // position.
    columns.push_back(f ? f->Index() : -1);
  }
  const int count = ds->RecordCount();
  for (int row = 0; row < count; ++row) {
    // texts needs at least as many entries as fields. The first row in view order wins among
    // several matches.
    bool all = true;
    for (size_t i = 0; all && i < columns.size(); ++i)
      all = (columns[i] < 0 ? QString() : ds->ValueAt(row, columns[i]).toString()) == texts[qsizetype(i)];
    if (all) return row;
  }
  return -1;
}

QString FieldText(const TField* field) { return field ? field->AsString() : QString(); }

int32_t FieldInt(const TField* field) {
  if (!field || field->IsNull()) return 0;
  return field->AsInteger();
}

bool IsOne(const Variant& value) {
  if (value.isEmptyOrNull()) return false;
  if (value.type() == TVarType::Boolean) return value.toBool();
  // Compared as text, so 1 and " 1 " count as set, while 2 and -1 do not.
  return value.toString().trimmed() == u"1";
}

bool IsGuestWish(const QString& workerId) {
  return workerId == u"男" || workerId == u"女" || workerId == u"随意";
}
}  // namespace WexoServiceLookup
