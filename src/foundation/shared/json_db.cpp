/*
 * Converts between client datasets and JSON text in two formats. The plain format is an array with
 * one object per row; the other is an object whose "data" array leaves out empty and zero values.
 * Import appends to the rows already present and matches members to fields by name. Malformed text
 * raises EJSONDBError, except in JsonToCDS, which reports failure as false. Whole-dataset exports
 * move the cursor and leave it at the end.
 */
#include "foundation/shared/json_db.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/field.h"

namespace {

bool IsTextField(const TField* f) {
  const TFieldType t = f->DataType();
  return t == ftString || t == ftWideString || t == ftMemo;
}

bool IsDecimalField(const TField* f) {
  const TFieldType t = f->DataType();
  return t == ftBCD || t == ftCurrency;
}

void EnsureOpen(TClientDataSet* ds) {
  if (!ds->Active()) ds->Open();
}

// A text as a JSON string literal.
QByteArray Quoted(const QString& text) {
  // Qt writes only whole documents, so the text is wrapped in an array and the brackets cut off
  // again: ["a"] becomes "a" with its quotes and escapes intact.
  return QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

// An empty text is a parse error here, not an empty array.
QJsonArray ParseArray(const QString& text) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError)
    throw EJSONDBError(QStringLiteral("JSON 文本无法解析: %1").arg(error.errorString()));
  if (!doc.isArray()) throw EJSONDBError(QStringLiteral("JSON 文本不是数组"));
  return doc.array();
}

// Converts by the field's type, not the JSON type, so numbers may also arrive as strings. A JSON
// null clears the field.
void SetFromJson(TField* f, const QJsonValue& v) {
  if (v.isNull() || v.isUndefined()) {
    f->Clear();
    return;
  }
  switch (f->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
    case ftLargeint: {
      bool ok = false;
      qint64 n = 0;
      if (v.isDouble()) {
        const double d = v.toDouble();
        // Only whole numbers are accepted: 12 is stored as 12, while 12.5 fails the comparison and
        // is stored as 0. Text that is not an integer and JSON booleans also end up as 0.
        ok = d == double(qint64(d));
        n = qint64(d);
      } else if (v.isString()) {
        n = v.toString().trimmed().toLongLong(&ok);
      }
      if (f->DataType() == ftLargeint)
        f->SetAsLargeInt(ok ? n : 0);
      else
        f->SetAsInteger(ok ? int32_t(n) : 0);
      break;
    }
    case ftBoolean:
      if (v.isBool())
        f->SetAsBoolean(v.toBool());
      else if (v.isDouble())
        f->SetAsBoolean(v.toDouble() != 0);
      else
        f->SetAsString(v.toString());
      break;
    case ftFloat:
      if (v.isDouble())
        f->SetAsFloat(v.toDouble());
      else
        f->SetAsString(v.toString());
      break;
    case ftCurrency:
    case ftBCD:
      if (v.isDouble())
        f->SetAsCurrency(Currency::fromDouble(v.toDouble()));
      else
        f->SetAsCurrency(Currency::parse(v.toString().trimmed()));
      break;
    case ftDate:
    case ftTime:
    case ftDateTime:
      // A number is taken as TDateTime's own day count, with the time as the fraction, so .5 means
      // noon.
      if (v.isDouble())
        f->SetAsDateTime(TDateTime(v.toDouble()));
      else
        f->SetAsDateTime(TDateTime::StrToDateTime(v.toString().trimmed()));
      break;
    // Text and remaining types take any JSON value. Numbers get 17 significant digits, enough to
    // restore the same double, so 0.1 becomes 0.10000000000000001; objects and arrays are stored
    // as compact JSON.
    default:
      if (v.isString())
        f->SetAsString(v.toString());
      else if (v.isBool())
        f->SetAsString(v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
      else if (v.isDouble())
        f->SetAsString(QString::number(v.toDouble(), 'g', 17));
      else
        f->SetAsString(QString::fromUtf8((v.isObject() ? QJsonDocument(v.toObject()) : QJsonDocument(v.toArray()))
                                             .toJson(QJsonDocument::Compact)));
      break;
  }
}

}  // namespace

bool TJSONDB::ZeroDataToCds(const QString& aValues, TClientDataSet* cdsData) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(aValues.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject() || !doc.object().value(u"data").isArray())
    throw EJSONDBError(QStringLiteral("零数据文本格式错误: 应为含 data 数组的 JSON 对象"));
  const QJsonArray rows = doc.object().value(u"data").toArray();
  // All elements are checked before the first Append, so a wrongly shaped text adds no rows.
  for (const QJsonValue& r : rows)
    if (!r.isObject()) throw EJSONDBError(QStringLiteral("零数据文本格式错误: data 数组的元素应为对象"));
  // With no rows the dataset is not even opened.
  if (rows.isEmpty()) return true;
  EnsureOpen(cdsData);
  for (const QJsonValue& r : rows) {
    const QJsonObject o = r.toObject();
    cdsData->Append();
    for (auto it = o.begin(); it != o.end(); ++it) {
      TField* f = cdsData->FieldByName(it.key());
      const QString text = it.value().isString() ? it.value().toString() : it.value().toVariant().toString();
      // Only text and decimal fields are filled; a value for a field of another type is ignored.
      if (IsTextField(f))
        f->SetAsString(text);
      else if (IsDecimalField(f))
        f->SetAsCurrency(Currency::parse(text.trimmed()));
    }
    cdsData->Post();
  }
  return true;
}

// Keeps the values that are not empty or zero, whatever the name suggests. A row with F_NAME "A",
// a decimal 0 and an integer 3 gives {"data":[{"F_NAME":"A"}]}, because integers are left out as
// well. Rows with nothing left are dropped. The result is an empty string when no row remains, and
// ZeroDataToCds raises on that, so test for it first.
QString TJSONDB::FilterValuesIsZeroData(TClientDataSet* cdsData) {
  EnsureOpen(cdsData);
  QJsonArray rows;
  for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
    QJsonObject o;
    for (TField* f : cdsData->FieldList()) {
      if (f->FieldKind() != fkData) continue;
      if (IsTextField(f)) {
        if (!f->AsString().isEmpty()) o.insert(f->FieldName(), f->AsString());
      } else if (IsDecimalField(f)) {
        // Decimals are written as text, which spares them the detour through a double.
        if (!f->IsNull() && f->AsCurrency() != Currency()) o.insert(f->FieldName(), f->AsCurrency().toString());
      }
    }
    if (!o.isEmpty()) rows.append(o);
  }
  if (rows.isEmpty()) return QString();
  QJsonObject all;
  all.insert(u"data", rows);
  return QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact));
}

QByteArray TJSONDB::ClientDataSetCurrentToJSON(TClientDataSet* srcCDS) {
  EnsureOpen(srcCDS);
  // QJsonObject keeps its members sorted; the column order is kept by
  // writing the members one by one.
  QByteArray out = "{";
  bool first = true;
  // Fields of every kind are written, and all values as strings, whereas import fills only fkData
  // fields.
  for (TField* f : srcCDS->FieldList()) {
    if (!first) out += ',';
    first = false;
    out += Quoted(f->FieldName()) + ':' + Quoted(f->AsString());
  }
  out += '}';
  return out;
}

QByteArray TJSONDB::ClientDataSetToJSON(TClientDataSet* srcCDS) {
  EnsureOpen(srcCDS);
  QByteArray out = "[";
  bool first = true;
  for (srcCDS->First(); !srcCDS->Eof(); srcCDS->Next()) {
    if (!first) out += ',';
    first = false;
    out += ClientDataSetCurrentToJSON(srcCDS);
  }
  out += ']';
  return out;
}

void TJSONDB::JsonToClientDataSet(const QString& jsonArr, TClientDataSet* dstCDS) {
  if (jsonArr == QLatin1String("[]")) return;
  const QJsonArray rows = ParseArray(jsonArr);
  if (rows.isEmpty()) return;
  // A dataset without fields gets its columns from the first object alone: 100-character strings
  // in the sorted order of its keys. Members that appear only in later objects are ignored.
  if (dstCDS->FieldCount() == 0) {
    if (!rows.first().isObject()) throw EJSONDBError(QStringLiteral("JSON 数组的元素应为对象"));
    dstCDS->Close();
    dstCDS->FieldDefs().Clear();
    for (const QString& name : rows.first().toObject().keys()) dstCDS->FieldDefs().Add(name, ftString, 100);
    dstCDS->CreateDataSet();
  }
  EnsureOpen(dstCDS);
  for (const QJsonValue& r : rows) {
    if (!r.isObject()) throw EJSONDBError(QStringLiteral("JSON 数组的元素应为对象"));
    const QJsonObject o = r.toObject();
    dstCDS->Append();
    try {
      for (TField* f : dstCDS->FieldList()) {
        if (f->FieldKind() != fkData) continue;
        auto it = o.constFind(f->FieldName());
        // A missing member leaves the new row's field untouched, unlike a JSON null, which clears
        // it.
        if (it == o.constEnd()) continue;
        SetFromJson(f, it.value());
      }
      dstCDS->Post();
    } catch (...) {
      // Cancel discards the half-filled row so the dataset does not stay in insert mode; rows
      // posted before it remain.
      dstCDS->Cancel();
      throw;
    }
  }
}

// False means the exact text "[]" or a failed import, and after a failure the rows posted earlier
// are still there. An empty array written with a space inside returns true.
bool TJSONDB::JsonToCDS(const QString& jsonArr, TClientDataSet* dstCDS) {
  if (jsonArr == QLatin1String("[]")) return false;
  try {
    JsonToClientDataSet(jsonArr, dstCDS);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}
