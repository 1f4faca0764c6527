// Client datasets to JSON and back, for the cloud services. A field's JSON
// key is its ConstraintErrorMessage, else its name without "F_" in lower
// case; "0" leaves it out; calculated and lookup fields are left out. A
// JSON pair fills the field "F_" + its name upper-cased. Values go by the
// field's type: texts as strings, integers and doubles as numbers, money as
// the text "0.00##", dates "yyyy-mm-dd", date-times "yyyy-mm-ddThh:nn:ss",
// times "hh:nn:ss", blobs as arrays of byte values, Booleans as true/false
// or (Origin "Integer") 0/1; null dates, money and times as null. A nested
// dataset field with Origin "JSONObject" goes as its current record (null
// when it has none), "JSONArray" as all its records; any other Origin
// leaves it out. Read back, an object fills the nested record of the same
// number as the outer one, an array goes in as a whole, null changes
// nothing.
#pragma once
#include <QString>
#include <optional>

#include "foundation/wexo_errors.h"
#include "foundation/json_value.h"
#include "platform/currency.h"
#include "platform/date_time.h"

class TClientDataSet;
class TField;

class EDataSetJSONConverterException : public EWexoException {
 public:
  using EWexoException::EWexoException;
};

class TDataSetConverter {
 public:
  TDataSetConverter& Source(TClientDataSet* pDataSet) {
    FSrcDataSet = pDataSet;
    return *this;
  }
  // The current record; none when the dataset is empty. Raises "源数据集无效!"
  // without a source.
  std::optional<TJsonValue> AsJSONObject() const;
  // Every record from the first; none when empty. The position is kept.
  std::optional<TJsonValue> AsJSONArray() const;

 private:
  TClientDataSet* FSrcDataSet = nullptr;
};

class TJSONConverter {
 public:
  TJSONConverter& Source(const TJsonValue* pJSON) {
    FSrc = pJSON;
    return *this;
  }
  // Appends the source's records (an object: one; an array: one each).
  void ToDataSet(TClientDataSet* pDataSet);
  // Writes them into the existing records instead, from the current one.
  void ToRecord(TClientDataSet* pDataSet);

 private:
  void Array(TClientDataSet* ds, const TJsonValue& array);
  void Object(TClientDataSet* ds, const TJsonValue& object, int recNo);
  void Nested(TField* f, const TJsonValue& v, int recNo);
  const TJsonValue* FSrc = nullptr;
  bool FIsRecord = false;
};

class TConverter {
 public:
  TDataSetConverter DataSet(TClientDataSet* pDataSet = nullptr) const {
    TDataSetConverter c;
    c.Source(pDataSet);
    return c;
  }
  TJSONConverter JSON(const TJsonValue* pJSON = nullptr) const {
    TJSONConverter c;
    c.Source(pJSON);
    return c;
  }
};

inline TConverter NewConverter() { return TConverter(); }

std::optional<TJsonValue> DataSetToJSONArray(TClientDataSet* dataSet);
// "" for a missing or empty dataset.
QString DataSetToJSONArrayText(TClientDataSet* dataSet);
std::optional<TJsonValue> DataSetToJSONObject(TClientDataSet* dataSet);
QString DataSetToJSONObjectText(TClientDataSet* dataSet);
// A missing array counts as [].
void JSONArrayToDataSet(TClientDataSet* dataSet, const TJsonValue* array);
void JSONObjectToDataSet(TClientDataSet* dataSet, const TJsonValue& object);
void JSONObjectToRecord(TClientDataSet* dataSet, const TJsonValue& object);
// The same, then the change log merged: the loaded records count as
// unchanged.
void LoadDataSetFromJSONArray(TClientDataSet* dataSet, const TJsonValue* array);
void LoadDataSetFromJSONObject(TClientDataSet* dataSet, const TJsonValue& object);

// The request writer of the cloud recharge: pairs in the order given, each
// name with a leading "F" (either case) dropped and its first letter
// lower-cased; money and doubles as numbers in shortest form, date-times
// "yyyy-mm-ddThh:nn:ss.zzzZ" of the local value; empty texts left out when
// asked.
class TRequestWriter {
 public:
  explicit TRequestWriter(bool aSkipEmptyTexts = false) : FSkipEmpty(aSkipEmptyTexts) {}
  TRequestWriter& Text(const QString& name, const QString& value);
  TRequestWriter& Integer(const QString& name, qint64 value);
  TRequestWriter& Money(const QString& name, const Currency& value);
  TRequestWriter& Float(const QString& name, double value);
  TRequestWriter& Boolean(const QString& name, bool value);
  TRequestWriter& DateTime(const QString& name, TDateTime value);
  const TJsonValue& Json() const { return FJson; }
  QString ToText() const { return QString::fromUtf8(FJson.ToJson()); }
  static QString PairName(const QString& fieldName);

 private:
  TJsonValue FJson = TJsonValue::MakeObject();
  bool FSkipEmpty;
};
