// TField: one column of a client dataset, with the original platform's
// value access (AsString, AsInteger, AsFloat, AsCurrency, AsBoolean,
// AsDateTime, AsVariant) and its conversion rules.
//
// Conversion rules, by the field's kind (a conversion the table does not
// name raises EDatabaseError "Cannot access field 'F_X' as type Boolean"):
// - text (string, wide string, memo): AsInteger/AsLargeInt, AsFloat,
//   AsCurrency and AsDateTime read the text ("'abc' is not a valid integer
//   value", "'abc' is not a valid floating point value", "'x' is not a valid
//   date and time", raised as EConvertError; a null text counts as "" and
//   raises too); AsBoolean is true when the text starts with T, t, Y or y.
//   Setting a number writes its text; setting a Boolean writes "T" or "F".
//   Longer texts than Size are cut to Size.
// - integers (16/32/64-bit, auto-increment): null reads as 0 / "" / 0.0;
//   AsString is the number; setting "" clears, other text must be an
//   integer; AsFloat and AsCurrency sets round half to even; a value outside
//   the kind's range raises "70000 is not a valid value for field 'F_X'.
//   The allowed range is -32768 to 32767".
// - Boolean: AsString "True"/"False"; setting text takes "True"/"False",
//   "T"/"F", "Yes"/"No", "Y"/"N", "1"/"0" (any case), "" clears, others
//   raise "'x' is not a valid boolean value for field 'F_X'". AsInteger
//   raises, as the original does.
// - double: AsString FloatToStr (15 digits); AsInteger rounds half to even;
//   AsCurrency rounds to four places.
// - Currency and BCD: exact ten-thousandths; AsString is Currency::toString
//   ("12.5"); BCD values are rounded to the field's scale (at most 4).
//   AsFloat is the nearest double; AsInteger rounds half to even.
// - date, time, date-time: AsString "yyyy-MM-dd", "HH:mm:ss", or
//   DateTimeToStr for date-time; AsFloat the TDateTime value; setting text
//   parses it ("'x' is not a valid date"/"... time"/"... date and time").
// - blob: AsString the bytes as Latin-1; AsVariant an array of bytes.
// Null is distinct from "" for every kind: IsNull is true only after Clear,
// a null load or an assignment of a null Variant. Reading a null field
// through AsString gives "", through the number kinds 0 (text kinds raise,
// as above), through AsBoolean false, through AsDateTime 0.
//
// Writes need the dataset in edit or insert mode ("Dataset not in edit or
// insert mode"), refuse a read-only field ("Field 'F_X' cannot be
// modified"), run OnValidate (which reads the new value through the field)
// and then OnChange. Calculated and lookup fields take writes only while
// the dataset calculates fields.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/variant.h"

class TClientDataSet;

// Errors of datasets and fields, with the original platform's texts
// ("Field 'F_NAME' must have a value"). Errors raised through a named
// dataset carry its name in front as the original does ("cdsRoom: Field
// 'F_X' not found").
class EDatabaseError : public std::runtime_error {
 public:
  explicit EDatabaseError(const QString& message);
  QString message() const { return QString::fromUtf8(what()); }
};

enum TFieldType {
  ftUnknown,
  ftString,      // text of at most Size characters
  ftWideString,  // the same, wide in the original
  ftSmallint,    // 16-bit integer
  ftInteger,     // 32-bit integer
  ftLargeint,    // 64-bit integer
  ftAutoInc,     // 32-bit integer numbered by the database
  ftBoolean,
  ftFloat,     // double
  ftCurrency,  // exact money (Currency)
  ftBCD,       // exact decimal with Precision and Scale (Scale at most 4)
  ftDate,
  ftTime,
  ftDateTime,
  ftMemo,  // text of any length
  ftBlob,  // bytes
  // A nested dataset: the field owns a child dataset (NestedDataSet) whose
  // fields are defined and opened on it. The field holds no value of its
  // own and no column in the packet: it reads as null and refuses writes.
  ftDataSet,
};

// The type's name as the original prints it in errors ("String", "Integer").
QString FieldTypeName(TFieldType type);

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };

class TField {
 public:
  using TFieldNotifyEvent = std::function<void(TField* sender)>;
  // Gives the shown (displayText true) or edited text of the field.
  using TFieldGetTextEvent = std::function<void(TField* sender, QString& text, bool displayText)>;
  using TFieldSetTextEvent = std::function<void(TField* sender, const QString& text)>;

  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;
  ~TField();

  TClientDataSet* DataSet() const { return FDataSet; }
  const QString& FieldName() const { return FFieldName; }
  TFieldType DataType() const { return FDataType; }
  TFieldKind FieldKind() const { return FFieldKind; }
  int Size() const { return FSize; }            // characters of a text field
  int Precision() const { return FPrecision; }  // digits of a BCD field
  int Scale() const { return FScale; }          // decimals of a BCD field
  int Index() const { return FIndex; }          // position in Fields()
  bool IsBlob() const { return FDataType == ftMemo || FDataType == ftBlob; }
  bool Calculated() const { return FFieldKind == fkCalculated || FFieldKind == fkInternalCalc; }
  bool Lookup() const { return FFieldKind == fkLookup; }
  // The child dataset of an ftDataSet field; null for every other type.
  TClientDataSet* NestedDataSet() const { return FNested.get(); }

  // Properties of the field (plain members, as the original's published ones).
  bool Required = false;
  bool ReadOnly = false;
  bool Visible = true;
  // Part of the table's key: a delta locates modified and deleted rows by
  // the key fields when there are any (carried in the packet).
  bool InKey = false;
  // A constant for new rows: a number, 'text' in quotes, True or False.
  QString DefaultExpression;
  // The field's JSON key for the cloud services ("0": left out of the JSON;
  // empty: the name without "F_", lower-cased).
  QString ConstraintErrorMessage;
  // How a Boolean field is written to JSON: "Boolean", "Integer" or
  // anything else ("Unknown"); a nested-dataset field: "JSONObject" (its
  // current record), "JSONArray" (all its records) or anything else (left
  // out).
  QString Origin;
  QString DisplayFormat;  // FormatFloat / FormatDateTime mask for DisplayText
  QString EditFormat;
  int DisplayWidth = 0;
  void SetDisplayLabel(const QString& label) { FDisplayLabel = label; }
  const QString& DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
  const QString& DisplayName() const { return DisplayLabel(); }

  // Lookup fields: the value of LookupResultField of the row of
  // LookupDataSet whose LookupKeyFields equal this dataset's KeyFields
  // (";"-separated lists of the same length); null when none.
  TClientDataSet* LookupDataSet = nullptr;
  QString KeyFields;
  QString LookupKeyFields;
  QString LookupResultField;

  TFieldNotifyEvent OnChange;
  TFieldNotifyEvent OnValidate;
  TFieldGetTextEvent OnGetText;
  TFieldSetTextEvent OnSetText;

  // Value access.
  bool IsNull() const;
  void Clear();
  QString AsString() const;
  void SetAsString(const QString& value);
  int32_t AsInteger() const;
  void SetAsInteger(int32_t value);
  int64_t AsLargeInt() const;
  void SetAsLargeInt(int64_t value);
  double AsFloat() const;
  void SetAsFloat(double value);
  Currency AsCurrency() const;
  void SetAsCurrency(Currency value);
  bool AsBoolean() const;
  void SetAsBoolean(bool value);
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime value);
  QByteArray AsBytes() const;
  void SetAsBytes(const QByteArray& value);
  // Null as a null Variant; otherwise the kind's own: String, Integer
  // (16/32-bit and auto-increment), Int64, Boolean, Double, Currency (also
  // BCD), DateTime, Bytes (blob).
  Variant AsVariant() const;
  void SetAsVariant(const Variant& value);  // Null or Unassigned clear
  Variant Value() const { return AsVariant(); }
  void SetValue(const Variant& value) { SetAsVariant(value); }
  // The value before the row's first change since the change log was last
  // merged (the current value for an unmodified row, null for an inserted
  // one).
  Variant OldValue() const;

  // Texts through OnGetText/OnSetText: DisplayText for showing (DisplayFormat
  // applied to numbers and dates), Text for editing (EditFormat).
  QString DisplayText() const;
  QString Text() const;
  void SetText(const QString& text);

 private:
  friend class TClientDataSet;
  friend struct TDataSetAccess;
  TField(TClientDataSet* dataSet, const QString& name, TFieldType type, int size, TFieldKind kind);

  [[noreturn]] void accessError(const QString& typeName) const;
  void setChecked(const Variant& value);
  Variant textToValue(const QString& text) const;
  QString formatText(const QString& format) const;

  TClientDataSet* FDataSet;
  QString FFieldName;
  QString FDisplayLabel;
  TFieldType FDataType;
  TFieldKind FFieldKind;
  int FSize = 0;
  int FPrecision = 0;
  int FScale = 0;
  int FIndex = 0;
  int FColumn = -1;  // storage column of a data field, calc slot of others
  bool FPersistent = false;
  std::unique_ptr<TClientDataSet> FNested;
};
