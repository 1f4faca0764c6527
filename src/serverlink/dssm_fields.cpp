/*
 * Builds persistent dataset fields from a compact text list, reads flags and looked-up values
 * without failing on absent fields, and quotes texts for filters.
 */
#include "serverlink/dssm_fields.h"

#include <QStringList>

#include "platform/client_data_set.h"

void AddDataFields(TClientDataSet* dataSet, const char* list) {
  const QStringList items = QString::fromLatin1(list).split(u';', Qt::SkipEmptyParts);
  for (const QString& item : items) {
    const qsizetype colon = item.indexOf(u':');
    const QString name = item.left(colon).trimmed();
    const QString kind = item.mid(colon + 1).trimmed();
    TFieldType type = ftWideString;
    int size = 0;
    switch (kind.isEmpty() ? u's' : kind[0].unicode()) {
      case u'i': type = ftInteger; break;
      case u'm': type = ftCurrency; break;
      case u'f': type = ftFloat; break;
      case u'd': type = ftDateTime; break;
      case u't': type = ftMemo; break;
      case u'b': type = ftBlob; break;
      // An s kind, or an unknown letter, stays wide text. "s10" leaves "10" and gives size 10; a
      // bare "s" leaves an empty text, which converts to 0.
      default: size = kind.mid(1).toInt(); break;
    }
    dataSet->AddField(name, type, size);
  }
}

bool FieldIsOne(const TField* field) {
  if (!field || field->IsNull()) return false;
  switch (field->DataType()) {
    case ftBoolean: return field->AsBoolean();
    case ftString:
    case ftWideString:
    case ftMemo: return field->AsString().trimmed() == QLatin1String("1");
    case ftBlob: return false;
    case ftFloat:
    case ftCurrency:
    // A double is converted to Currency first, so it is compared at that type's precision, not bit
    // for bit.
    case ftBCD: return field->AsCurrency() == Currency(1);
    default: return field->AsLargeInt() == 1;
  }
}

Variant LookupValue(TClientDataSet* dataSet, const QString& keyField, const Variant& key,
                    const QString& resultField) {
  if (!dataSet || !dataSet->Active() || key.isEmptyOrNull()) return Variant::Null();
  // Both names are checked first so that Lookup runs only on fields the dataset has.
  if (!dataSet->FindField(keyField) || !dataSet->FindField(resultField)) return Variant::Null();
  return dataSet->Lookup(keyField, key, resultField);
}

QString QuotedFilterText(const QString& text) {
  QString s = text;
  // Doubling comes before the outer quotes are added, or those would be doubled too: O'Neil
  // becomes 'O''Neil'.
  s.replace(u'\'', QLatin1String("''"));
  return u'\'' + s + u'\'';
}

QString QuotedFilterList(const QStringList& texts) {
  QStringList parts;
  for (const QString& t : texts) parts << QuotedFilterText(t);
  return parts.join(u',');
}
