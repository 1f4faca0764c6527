/*
 * Turns dataset records into TJsonValue trees, writes such trees back into datasets, and builds
 * single request objects pair by pair. Outwards, RecordToJson walks the fields and RecordsToJson
 * the rows, and NestedToJson leads back into both for nested datasets. Inwards, ToDataSet hands
 * the source to Array or Object; Object passes a plain field to SetFromJson and a nested dataset
 * through Nested, back into Array or Object. The converters hold bare pointers to the dataset and
 * the JSON, so both must live until the converting call has returned.
 */
#include "foundation/json_converter.h"

#include <cmath>

#include "platform/client_data_set.h"
#include "platform/field.h"

namespace {

// The key of a field; empty when it is left out.
QString JsonKey(const TField* f) {
  if (f->FieldKind() != fkData) return QString();
  QString key = f->ConstraintErrorMessage;
  if (key.isEmpty()) {
    // The first two characters are cut whatever they are: F_SHOPID gives shopid. A name of two
    // characters or fewer would leave nothing, so it is used whole and in its own case.
    key = f->FieldName().mid(2).toLower();
    if (key.isEmpty()) key = f->FieldName();
  }
  // An empty key is the single sign for leaving a field out, so the callers need no second test
  // for "0".
  return key == u"0" ? QString() : key;
}

// Origin serves as a marker for how a field is converted. Blanks around it and its case do not
// count, so " jsonarray " matches JSONArray.
bool OriginIs(const TField* f, const char* origin) {
  return f->Origin.trimmed().compare(QLatin1String(origin), Qt::CaseInsensitive) == 0;
}

// Declared ahead because the functions recurse: a record may hold nested datasets, whose records
// are converted the same way.
TJsonValue RecordToJson(const TClientDataSet& ds);
TJsonValue RecordsToJson(TClientDataSet& ds);

// A nested dataset's current record (null without one) or all its records.
std::optional<TJsonValue> NestedToJson(const TField* f) {
  TClientDataSet* nested = f->NestedDataSet();
  const bool empty = !nested || !nested->Active() || nested->IsEmpty();
  if (OriginIs(f, "JSONObject")) return empty ? TJsonValue() : RecordToJson(*nested);
  if (OriginIs(f, "JSONArray")) return empty ? TJsonValue::MakeArray() : RecordsToJson(*nested);
  // No value at all, unlike the JSON null above: RecordToJson then writes no pair for the field.
  return std::nullopt;
}

// The field's type picks the JSON kind. Only money, dates, times and blobs are tested for null;
// the other types pass on what their accessor returns. The key is needed just for the error text.
TJsonValue FieldToJson(const TField* f, const QString& key) {
  switch (f->DataType()) {
    case ftString:
    case ftWideString:
    case ftMemo:
      return TJsonValue(f->AsString());
    case ftSmallint:
    case ftInteger:
      return TJsonValue(int(f->AsInteger()));
    case ftLargeint:
      return TJsonValue(qint64(f->AsLargeInt()));
    case ftFloat:
      return TJsonValue(f->AsFloat());
    case ftCurrency:
      if (f->IsNull()) return TJsonValue();
      // Two to four decimals: 12.5 gives 12.50, and 1.2345 stays 1.2345.
      return TJsonValue(f->AsCurrency().format(QStringLiteral("0.00##")));
    case ftBoolean:
      if (OriginIs(f, "Integer")) return TJsonValue(f->AsBoolean() ? 1 : 0);
      return TJsonValue(f->AsBoolean());
    case ftDate:
      if (f->IsNull()) return TJsonValue();
      return TJsonValue(f->AsDateTime().FormatDateTime(QStringLiteral("yyyy'-'mm'-'dd")));
    case ftDateTime:
      if (f->IsNull()) return TJsonValue();
      // The quoted characters are written as they stand, so the result does not follow the
      // separators of the locale. nn is the minutes, because mm is the month.
      return TJsonValue(f->AsDateTime().FormatDateTime(QStringLiteral("yyyy'-'mm'-'dd'T'hh':'nn':'ss")));
    case ftTime:
      if (f->IsNull()) return TJsonValue();
      return TJsonValue(f->AsDateTime().FormatDateTime(QStringLiteral("hh':'nn':'ss")));
    case ftBlob: {
      // A null blob gives an empty array, not null. The cast keeps bytes above 127 positive: 0xFF
      // goes out as 255, where a signed char would give -1, which SetFromJson refuses.
      TJsonValue bytes = TJsonValue::MakeArray();
      if (!f->IsNull())
        for (const char c : f->AsBytes()) bytes.Append(int(static_cast<unsigned char>(c)));
      return bytes;
    }
    default:
      // One field of an unsupported type stops the whole conversion. With the key "0" it is
      // skipped in RecordToJson and does not get here.
      throw EDataSetJSONConverterException(QStringLiteral(u"字段类型未知 \"%1\"").arg(key));
  }
}

TJsonValue RecordToJson(const TClientDataSet& ds) {
  TJsonValue object = TJsonValue::MakeObject();
  for (const TField* f : ds.FieldList()) {
    const QString key = JsonKey(f);
    if (key.isEmpty()) continue;
    // Must be handled before FieldToJson, which raises for a dataset field in its default branch.
    if (f->DataType() == ftDataSet) {
      if (auto nested = NestedToJson(f)) object.Add(key, std::move(*nested));
      continue;
    }
    object.Add(key, FieldToJson(f, key));
  }
  return object;
}

// Every record from the first; the position is kept, also on an error.
TJsonValue RecordsToJson(TClientDataSet& ds) {
  // Taken before First moves the cursor.
  const TBookmark mark = ds.GetBookmark();
  // Its destructor restores the dataset on a normal return and when a field raises halfway through
  // the rows. Where the bookmark no longer holds, the cursor stays where the loop left it.
  struct TBack {
    TClientDataSet& ds;
    TBookmark mark;
    ~TBack() {
      ds.EnableControls();
      if (ds.BookmarkValid(mark)) ds.GotoBookmark(mark);
    }
  };
  TJsonValue array = TJsonValue::MakeArray();
  ds.DisableControls();
  // Made after DisableControls, so that the EnableControls in its destructor has a call to answer.
  TBack back{ds, mark};
  for (ds.First(); !ds.Eof(); ds.Next()) array.Append(RecordToJson(ds));
  return array;
}

// Object catches this and adds the field name and the value. The text travels as UTF-8, matching
// the fromUtf8 there.
[[noreturn]] void Fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

// Reads a number at a fixed place, counted from 1: in 2024-03-05, from 6 with count 2 gives 3. A
// text that is too short yields an empty piece and fails like a non-digit does. The separators
// between the places are not looked at.
int Digits(const QString& text, int from, int count) {
  bool ok = false;
  const int v = text.mid(from - 1, count).toInt(&ok);
  if (!ok) Fail(QStringLiteral("'%1' is not a valid date and time").arg(text));
  return v;
}

// text is v.Text(), so a number and a string with the same digits are alike for the integer types,
// while Booleans, doubles and money look at the JSON kind. A dataset field must not come here;
// Object sends it to Nested.
void SetFromJson(TField* f, const TJsonValue& v, const QString& text) {
  switch (f->DataType()) {
    case ftString:
    case ftWideString:
    case ftMemo:
      f->SetAsString(v.IsNull() ? QString() : text);
      return;
    case ftSmallint:
    case ftInteger: {
      bool ok = false;
      const int n = text.toInt(&ok);
      // Whatever does not parse as a whole number, such as null or abc, is stored as 0 and raises
      // nothing.
      f->SetAsInteger(ok ? n : 0);
      return;
    }
    case ftLargeint: {
      bool ok = false;
      const qint64 n = text.toLongLong(&ok);
      f->SetAsLargeInt(ok ? n : 0);
      return;
    }
    case ftBoolean:
      // Any other kind, null included, leaves the field untouched.
      if (v.IsBool()) f->SetAsBoolean(v.AsBool());
      // A flag written as 0 or 1 reads back the same way.
      else if (v.IsNumber() && OriginIs(f, "Integer"))
        f->SetAsBoolean(v.AsDouble() != 0);
      return;
    case ftFloat:
      // Rounded to four decimals: 1.23456 becomes 12345.6, then 12346, then 1.2346. A value that
      // is not a number is stored as 0.
      f->SetAsFloat(v.IsNumber() ? std::round(v.AsDouble() * 10000.0) / 10000.0 : 0.0);
      return;
    case ftCurrency:
      // A null goes out as null and so comes back as null.
      if (v.IsNull()) {
        f->Clear();
        return;
      }
      if (!v.IsNumber()) Fail(QStringLiteral("Invalid class typecast"));
      f->SetAsCurrency(Currency::fromDouble(v.AsDouble()).roundTo(4));
      return;
    case ftDate:
      if (v.IsNull()) {
        f->Clear();
        return;
      }
      f->SetAsDateTime(TDateTime::EncodeDate(Digits(text, 1, 4), Digits(text, 6, 2), Digits(text, 9, 2)));
      return;
    case ftDateTime:
      if (v.IsNull()) {
        f->Clear();
        return;
      }
      // In 2024-03-05T08:30:15 the T is character 11, so the hour starts at 12, the minute at 15
      // and the second at 18. Anything after the seconds is ignored and the milliseconds are set
      // to 0.
      f->SetAsDateTime(TDateTime::EncodeDateTime(Digits(text, 1, 4), Digits(text, 6, 2), Digits(text, 9, 2),
                                                 Digits(text, 12, 2), Digits(text, 15, 2), Digits(text, 18, 2), 0));
      return;
    case ftTime:
      if (v.IsNull()) {
        f->Clear();
        return;
      }
      f->SetAsDateTime(TDateTime::EncodeTime(Digits(text, 1, 2), Digits(text, 4, 2), Digits(text, 7, 2)));
      return;
    case ftBlob: {
      if (v.IsNull()) {
        f->Clear();
        return;
      }
      if (!v.IsArray()) Fail(QStringLiteral("Invalid class typecast"));
      QByteArray bytes;
      for (int i = 0; i < v.Count(); ++i) {
        qint64 b = -1;
        // ToInt64 also refuses fractions and values that are not numbers. The bytes are gathered
        // first, so a bad item raises before the field is changed.
        if (!v.At(i).ToInt64(&b) || b < 0 || b > 255) Fail(QStringLiteral("Invalid byte value"));
        bytes.append(char(b));
      }
      f->SetAsBytes(bytes);
      return;
    }
    default:
      Fail(QStringLiteral(u"无法确定字段: \"%1\" 的字段类型").arg(f->FieldName()));
  }
}

}  // namespace

std::optional<TJsonValue> TDataSetConverter::AsJSONObject() const {
  if (!FSrcDataSet) throw EDataSetJSONConverterException(QStringLiteral(u"源数据集无效!"));
  // A closed dataset counts as empty. The caller gets no value here, whereas a nested dataset in
  // the same state is written as null or [].
  if (!FSrcDataSet->Active() || FSrcDataSet->IsEmpty()) return std::nullopt;
  return RecordToJson(*FSrcDataSet);
}

std::optional<TJsonValue> TDataSetConverter::AsJSONArray() const {
  if (!FSrcDataSet) throw EDataSetJSONConverterException(QStringLiteral(u"源数据集无效!"));
  TClientDataSet& ds = *FSrcDataSet;
  if (!ds.Active() || ds.IsEmpty()) return std::nullopt;
  return RecordsToJson(ds);
}

// The record number 0 tells Object to stay on the current record. A source that is neither object
// nor array raises, and so does a missing one.
void TJSONConverter::ToDataSet(TClientDataSet* pDataSet) {
  if (!FSrc) throw EDataSetJSONConverterException(QStringLiteral(u"JSON值未知!"));
  if (FSrc->IsObject())
    Object(pDataSet, *FSrc, 0);
  else if (FSrc->IsArray())
    Array(pDataSet, *FSrc);
  else
    throw EDataSetJSONConverterException(QStringLiteral(u"JSON值未知!"));
}

void TJSONConverter::ToRecord(TClientDataSet* pDataSet) {
  // The flag stays set on this converter, so a later ToDataSet on it would edit too. The functions
  // below make a new converter for each call.
  FIsRecord = true;
  ToDataSet(pDataSet);
}

// Counts the record number that goes with each item. With three objects and an empty dataset it
// runs 0, 1, 2 while records are appended; in record mode with three records it runs 1, 2, 3 and
// each is edited in turn. An inner array is flattened into the same dataset, and other items are
// skipped.
void TJSONConverter::Array(TClientDataSet* ds, const TJsonValue& array) {
  int recNo = 0;
  for (int i = 0; i < array.Count(); ++i) {
    if (!ds->IsEmpty()) ++recNo;
    // Skipped items raise the count without adding a record. With one record and the items null,
    // null and an object, the number is held at 1.
    if (!FIsRecord && ds->RecordCount() < recNo) recNo = ds->RecordCount();
    const TJsonValue& item = array.At(i);
    if (item.IsArray())
      Array(ds, item);
    else if (item.IsObject())
      Object(ds, item, recNo);
  }
}

// An object goes into the nested record of the same number, an array by its
// own steps; null leaves the nested dataset as it is.
void TJSONConverter::Nested(TField* f, const TJsonValue& v, int recNo) {
  TClientDataSet* nested = f->NestedDataSet();
  const bool asObject = OriginIs(f, "JSONObject");
  // A field whose Origin is neither marker is passed over silently, but a marked one with the
  // wrong JSON kind raises.
  if (!nested || (!asObject && !OriginIs(f, "JSONArray")) || v.IsNull()) return;
  if (asObject ? !v.IsObject() : !v.IsArray()) Fail(QStringLiteral("Invalid class typecast"));
  if (asObject)
    Object(nested, v, recNo);
  else
    Array(nested, v);
}

void TJSONConverter::Object(TClientDataSet* ds, const TJsonValue& object, int recNo) {
  if (recNo > 0 && ds->RecordCount() > 1) ds->SetRecNo(recNo);
  // An empty dataset has no record to edit, so record mode appends there as well.
  if (FIsRecord && !ds->IsEmpty())
    ds->Edit();
  else
    ds->Append();
  for (int i = 0; i < object.Count(); ++i) {
    // The pair shopid looks for F_SHOPID. Pairs without a field are ignored, so the JSON may hold
    // more than the dataset.
    TField* f = ds->FindField(QStringLiteral("F_") + object.NameAt(i).toUpper());
    if (!f) continue;
    // Lets a field named in the JSON end up null. The setting is not put back afterwards.
    f->Required = false;
    const TJsonValue& v = object.At(i);
    const QString text = v.Text();
    try {
      if (f->DataType() == ftDataSet)
        Nested(f, v, recNo);
      else
        SetFromJson(f, v, text);
    } catch (const std::exception& e) {
      // The throw passes Post by, so the record begun above is not posted here. All three texts go
      // into one arg call, so a %1 inside a value is not taken for a placeholder.
      throw EDataSetJSONConverterException(QStringLiteral(u"转换字段:\"%1\"时出错:%2 值:%3")
                                               .arg(f->FieldName(), QString::fromUtf8(e.what()), text));
    }
  }
  ds->Post();
}

std::optional<TJsonValue> DataSetToJSONArray(TClientDataSet* dataSet) {
  return NewConverter().DataSet(dataSet).AsJSONArray();
}

QString DataSetToJSONArrayText(TClientDataSet* dataSet) {
  const auto a = DataSetToJSONArray(dataSet);
  return a ? QString::fromUtf8(a->ToJson()) : QString();
}

std::optional<TJsonValue> DataSetToJSONObject(TClientDataSet* dataSet) {
  return NewConverter().DataSet(dataSet).AsJSONObject();
}

QString DataSetToJSONObjectText(TClientDataSet* dataSet) {
  const auto o = DataSetToJSONObject(dataSet);
  return o ? QString::fromUtf8(o->ToJson()) : QString();
}

void JSONArrayToDataSet(TClientDataSet* dataSet, const TJsonValue* array) {
  // The converter keeps only a pointer, so the stand-by array needs a name and must outlive the
  // call.
  const TJsonValue empty = TJsonValue::MakeArray();
  NewConverter().JSON(array ? array : &empty).ToDataSet(dataSet);
}

void JSONObjectToDataSet(TClientDataSet* dataSet, const TJsonValue& object) {
  NewConverter().JSON(&object).ToDataSet(dataSet);
}

void JSONObjectToRecord(TClientDataSet* dataSet, const TJsonValue& object) {
  NewConverter().JSON(&object).ToRecord(dataSet);
}

namespace {
// The nested datasets' records were loaded too.
void MergeChangeLogs(TClientDataSet* dataSet) {
  // Each dataset has a change log of its own, hence the walk down through the open nested
  // datasets.
  dataSet->MergeChangeLog();
  for (const TField* f : dataSet->FieldList())
    if (TClientDataSet* nested = f->NestedDataSet(); nested && nested->Active()) MergeChangeLogs(nested);
}
}  // namespace

void LoadDataSetFromJSONArray(TClientDataSet* dataSet, const TJsonValue* array) {
  JSONArrayToDataSet(dataSet, array);
  MergeChangeLogs(dataSet);
}

void LoadDataSetFromJSONObject(TClientDataSet* dataSet, const TJsonValue& object) {
  JSONObjectToDataSet(dataSet, object);
  MergeChangeLogs(dataSet);
}

// --- request writer ----------------------------------------------------------

QString TRequestWriter::PairName(const QString& fieldName) {
  // FShopId gives shopId and Amount gives amount. A lone F leaves an empty name, which the test
  // below guards.
  QString name = fieldName;
  if (name.startsWith(u'F') || name.startsWith(u'f')) name.remove(0, 1);
  if (!name.isEmpty()) name[0] = name[0].toLower();
  return name;
}

TRequestWriter& TRequestWriter::Text(const QString& name, const QString& value) {
  // Only texts can be left out; a zero or a false is written even when empty texts are skipped.
  if (!(FSkipEmpty && value.isEmpty())) FJson.Add(PairName(name), TJsonValue(value));
  return *this;
}

TRequestWriter& TRequestWriter::Integer(const QString& name, qint64 value) {
  FJson.Add(PairName(name), TJsonValue(value));
  return *this;
}

TRequestWriter& TRequestWriter::Money(const QString& name, const Currency& value) {
  QString text = value.toString();
  // The decimal text becomes the number directly, without a detour through a double that could
  // change its digits.
  FJson.Add(PairName(name), TJsonValue::NumberText(text));
  return *this;
}

TRequestWriter& TRequestWriter::Float(const QString& name, double value) {
  FJson.Add(PairName(name), TJsonValue(value));
  return *this;
}

TRequestWriter& TRequestWriter::Boolean(const QString& name, bool value) {
  FJson.Add(PairName(name), TJsonValue(value));
  return *this;
}

TRequestWriter& TRequestWriter::DateTime(const QString& name, TDateTime value) {
  FJson.Add(PairName(name),
            TJsonValue(value.FormatDateTime(QStringLiteral("yyyy'-'mm'-'dd'T'hh':'nn':'ss'.'zzz'Z'"))));
  return *this;
}
