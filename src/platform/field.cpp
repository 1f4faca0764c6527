/*
 * Converts a dataset field's value between its stored form and the type a caller asks for. The
 * value lives in the dataset: reads fetch a Variant from its implementation object, and writes
 * hand one back through setChecked. Conversions are chosen by a coarse Kind that groups the field
 * types; the exact type then settles details such as range, scale and date or time part. Setters
 * call one another, so SetAsFloat on an integer field goes through SetAsLargeInt and gets its
 * range check. An unsupported pairing ends in accessError, unreadable text in EConvertError.
 */
#include "platform/field.h"

#include <cmath>

#include "platform/data_set_impl.h"

// toStdString stores the text as UTF-8, which is what message() decodes again, so letters outside
// ASCII survive the trip through what().
EDatabaseError::EDatabaseError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString FieldTypeName(TFieldType type) {
  switch (type) {
    case ftUnknown:
      return QStringLiteral("Unknown");
    case ftString:
      return QStringLiteral("String");
    case ftWideString:
      return QStringLiteral("WideString");
    case ftSmallint:
      return QStringLiteral("Smallint");
    case ftInteger:
      return QStringLiteral("Integer");
    case ftLargeint:
      return QStringLiteral("Largeint");
    case ftAutoInc:
      return QStringLiteral("AutoInc");
    case ftBoolean:
      return QStringLiteral("Boolean");
    case ftFloat:
      return QStringLiteral("Float");
    case ftCurrency:
      return QStringLiteral("Currency");
    case ftBCD:
      return QStringLiteral("BCD");
    case ftDate:
      return QStringLiteral("Date");
    case ftTime:
      return QStringLiteral("Time");
    case ftDateTime:
      return QStringLiteral("DateTime");
    case ftMemo:
      return QStringLiteral("Memo");
    case ftBlob:
      return QStringLiteral("Blob");
    case ftDataSet:
      return QStringLiteral("DataSet");
  }
  // Reached only for a value that is not one of the enumerators above.
  return QString();
}

namespace {
enum class Kind { Text, Int, Bool, Float, Money, Date, Blob };

// The default takes in the string, wide string and memo types, and also ftUnknown and ftDataSet,
// so a new field type counts as text until it gets a case here.
Kind kindOf(TFieldType t) {
  switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftAutoInc:
      return Kind::Int;
    case ftBoolean:
      return Kind::Bool;
    case ftFloat:
      return Kind::Float;
    case ftCurrency:
    case ftBCD:
      return Kind::Money;
    case ftDate:
    case ftTime:
    case ftDateTime:
      return Kind::Date;
    case ftBlob:
      return Kind::Blob;
    default:
      return Kind::Text;
  }
}

[[noreturn]] void invalidInteger(const QString& s) {
  throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s).toStdString());
}
[[noreturn]] void invalidFloat(const QString& s) {
  throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s).toStdString());
}

// Blanks around the number are allowed, but the error quotes the text as it was given. " 42 "
// gives 42, while "" and "1.5" raise.
int64_t parseInteger(const QString& s) {
  bool ok = false;
  const qlonglong v = s.trimmed().toLongLong(&ok);
  if (!ok) invalidInteger(s);
  return v;
}

double parseFloat(const QString& s) {
  bool ok = false;
  const QString t = s.trimmed();
  const double d = t.toDouble(&ok);
  if (!ok || !std::isfinite(d) || t.contains(QLatin1Char(','))) invalidFloat(s);
  return d;
}

Currency parseMoney(const QString& s) {
  Currency c;
  if (!Currency::tryParse(s, &c)) invalidFloat(s);
  return c;
}

// Returns whether the text was recognised and puts the value in out; out is left unset when the
// result is false, so callers must test the result first.
bool parseBool(const QString& s, bool* out) {
  const QString t = s.trimmed();
  static const char* const yes[] = {"true", "t", "yes", "y", "1", "-1"};
  static const char* const no[] = {"false", "f", "no", "n", "0"};
  for (const char* w : yes)
    if (t.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return *out = true, true;
  for (const char* w : no)
    if (t.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return *out = false, true;
  return false;
}

// Takes the value in 64 bits so that it is tested before a caller narrows it: 70000 for a Smallint
// raises here instead of wrapping to 4464. Types without a case, ftLargeint among them, pass
// unchecked.
void rangeCheck(const TField* f, int64_t v) {
  int64_t lo, hi;
  switch (f->DataType()) {
    case ftSmallint:
      lo = -32768, hi = 32767;
      break;
    case ftInteger:
    case ftAutoInc:
      lo = INT32_MIN, hi = INT32_MAX;
      break;
    default:
      return;
  }
  if (v < lo || v > hi)
    throw EDatabaseError(
        QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
            .arg(v)
            .arg(f->DisplayName())
            .arg(lo)
            .arg(hi));
}

int64_t roundToInt64(double d, const QString& text) {
  const double r = std::nearbyint(d);  // half to even
  if (!std::isfinite(r) || r < -9.2233720368547758e18 || r >= 9.2233720368547758e18) invalidInteger(text);
  return int64_t(r);
}
}  // namespace

TField::TField(TClientDataSet* dataSet, const QString& name, TFieldType type, int size, TFieldKind kind)
    : FDataSet(dataSet), FFieldName(name), FDataType(type), FFieldKind(kind), FSize(size) {
  // For BCD the size argument is the number of decimals, held to 0..4 because Currency keeps four.
  // A size of 6 gives Scale 4 and Size 4.
  if (type == ftBCD) {
    FScale = std::min(std::max(size, 0), 4);
    FSize = FScale;
  }
  if (type == ftDataSet) FNested = std::make_unique<TClientDataSet>(name);
}

// Defined here and not in the header because FNested's deleter needs the complete TClientDataSet,
// which the header only declares.
TField::~TField() = default;

void TField::accessError(const QString& typeName) const {
  throw EDatabaseError(QStringLiteral("Cannot access field '%1' as type %2").arg(DisplayName(), typeName));
}

// The single door for storing a value: the setters and Clear all end here, after conversion and
// range checks are done.
void TField::setChecked(const Variant& value) { FDataSet->d->setValue(this, value); }

Variant TField::AsVariant() const { return FDataSet->d->value(this); }

Variant TField::OldValue() const { return FDataSet->d->oldValue(this); }

bool TField::IsNull() const { return FDataSet->d->isNull(this); }

void TField::Clear() { setChecked(Variant::Null()); }

QString TField::AsString() const {
  // For text kinds the stored text is asked for directly, which spares building a Variant. When
  // storedText returns false, the value is read the general way below.
  if (kindOf(FDataType) == Kind::Text) {
    QString stored;
    if (FDataSet->d->storedText(this, &stored)) return stored;
  }
  const Variant v = AsVariant();
  if (v.isEmptyOrNull()) return QString();
  switch (kindOf(FDataType)) {
    case Kind::Text:
      return v.toString();
    case Kind::Int:
      return QString::number(v.toInt64());
    case Kind::Bool:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Float:
      return Variant::floatToStr(v.toDouble());
    case Kind::Money:
      return v.toCurrency().toString();
    case Kind::Date: {
      const TDateTime dt = v.toDateTime();
      if (FDataType == ftDate) return dt.toDateString();
      if (FDataType == ftTime) return dt.toTimeString();
      return dt.toString();
    }
    case Kind::Blob:
      // Latin-1 maps each byte to one character, so the bytes can be recovered from the text with
      // toLatin1, as textToValue does for blobs.
      return QString::fromLatin1(v.toBytes());
  }
  return QString();
}

int64_t TField::AsLargeInt() const {
  const Kind k = kindOf(FDataType);
  // A null text field reads as "" and so raises here, whereas a null number gives 0 in the cases
  // below.
  if (k == Kind::Text) return parseInteger(AsString());
  const Variant v = AsVariant();
  switch (k) {
    case Kind::Int:
      return v.isEmptyOrNull() ? 0 : v.toInt64();
    case Kind::Float:
      return v.isEmptyOrNull() ? 0 : roundToInt64(v.toDouble(), AsString());
    case Kind::Money:
      return v.isEmptyOrNull() ? 0 : v.toCurrency().round();
    default:
      accessError(QStringLiteral("Largeint"));
  }
}

// The kinds are checked first so that the error names Integer; AsLargeInt would name Largeint. The
// value is then read in 64 bits and tested, so a Largeint of 3000000000 raises instead of being
// cut to 32 bits.
int32_t TField::AsInteger() const {
  const Kind k = kindOf(FDataType);
  if (k != Kind::Text && k != Kind::Int && k != Kind::Float && k != Kind::Money)
    accessError(QStringLiteral("Integer"));
  const int64_t v = AsLargeInt();
  if (v < INT32_MIN || v > INT32_MAX) invalidInteger(QString::number(v));
  return int32_t(v);
}

double TField::AsFloat() const {
  const Kind k = kindOf(FDataType);
  if (k == Kind::Text) return parseFloat(AsString());
  const Variant v = AsVariant();
  // Refused before the null test, so that even a null Boolean or blob raises instead of reading as
  // 0.
  if (k == Kind::Bool || k == Kind::Blob) accessError(QStringLiteral("Float"));
  if (v.isEmptyOrNull()) return 0;
  switch (k) {
    case Kind::Int:
      return double(v.toInt64());
    case Kind::Money:
      return v.toCurrency().toDouble();
    case Kind::Date:
      return v.toDateTime().value();
    default:
      return v.toDouble();
  }
}

// Integers and money convert without passing through a double; dates and floats go through
// fromDouble and are rounded to Currency's four decimals.
Currency TField::AsCurrency() const {
  const Kind k = kindOf(FDataType);
  if (k == Kind::Text) return parseMoney(AsString());
  if (k == Kind::Bool || k == Kind::Blob) accessError(QStringLiteral("Currency"));
  const Variant v = AsVariant();
  if (v.isEmptyOrNull()) return Currency();
  switch (k) {
    case Kind::Int:
      return Currency::fromInt64(v.toInt64());
    case Kind::Money:
      return v.toCurrency();
    case Kind::Date:
      return Currency::fromDouble(v.toDateTime().value());
    default:
      return Currency::fromDouble(v.toDouble());
  }
}

bool TField::AsBoolean() const {
  const Kind k = kindOf(FDataType);
  if (k == Kind::Text) {
    const QString s = AsString();
    // Only the first character counts, so "Tuesday" is true and "1" is false. This differs from
    // parseBool, which serves text set on a Boolean field. The empty test guards s[0].
    return !s.isEmpty() && QStringLiteral("TtYy").contains(s[0]);
  }
  if (k != Kind::Bool) accessError(QStringLiteral("Boolean"));
  const Variant v = AsVariant();
  return !v.isEmptyOrNull() && v.toBool();
}

TDateTime TField::AsDateTime() const {
  const Kind k = kindOf(FDataType);
  if (k == Kind::Text) return TDateTime::StrToDateTime(AsString());
  if (k != Kind::Date) accessError(QStringLiteral("DateTime"));
  const Variant v = AsVariant();
  return v.isEmptyOrNull() ? TDateTime() : v.toDateTime();
}

// Text is given as UTF-8, and SetAsBytes decodes it the same way. Blob bytes come unchanged, and
// the other kinds raise even when the field is null.
QByteArray TField::AsBytes() const {
  const Variant v = AsVariant();
  if (kindOf(FDataType) == Kind::Blob) return v.isEmptyOrNull() ? QByteArray() : v.toBytes();
  if (kindOf(FDataType) == Kind::Text) return AsString().toUtf8();
  accessError(QStringLiteral("Bytes"));
}

// Turns text into the Variant the field stores, without storing it. An empty text means null for
// numbers, Booleans and dates, but stays an empty value for text and blob fields.
Variant TField::textToValue(const QString& s) const {
  switch (kindOf(FDataType)) {
    case Kind::Text:
      // With Size 5, "abcdefg" is cut to "abcde". A Size of 0 or less means no limit, and a memo
      // is not cut whatever its Size.
      if (FSize > 0 && FDataType != ftMemo && s.size() > FSize) return Variant(s.left(FSize));
      return Variant(s);
    case Kind::Int: {
      if (s.isEmpty()) return Variant::Null();
      const int64_t v = parseInteger(s);
      // The range must be checked before the cast to int32_t below, which would drop the high
      // bits.
      rangeCheck(this, v);
      return FDataType == ftLargeint ? Variant(v) : Variant(int32_t(v));
    }
    case Kind::Bool: {
      if (s.isEmpty()) return Variant::Null();
      bool b;
      if (!parseBool(s, &b))
        throw EDatabaseError(
            QStringLiteral("'%1' is not a valid boolean value for field '%2'").arg(s, DisplayName()));
      return Variant(b);
    }
    case Kind::Float:
      if (s.isEmpty()) return Variant::Null();
      return Variant(parseFloat(s));
    case Kind::Money: {
      if (s.isEmpty()) return Variant::Null();
      Currency c = parseMoney(s);
      // BCD keeps only the field's decimals: with Scale 2, "1.239" is stored as 1.24. A plain
      // currency field keeps all four.
      if (FDataType == ftBCD) c = c.roundTo(FScale);
      return Variant(c);
    }
    case Kind::Date: {
      // Blanks alone count as empty for a date, while for the number kinds only "" does and "  "
      // raises.
      if (s.trimmed().isEmpty()) return Variant::Null();
      if (FDataType == ftDate) return Variant(TDateTime::StrToDate(s));
      if (FDataType == ftTime) return Variant(TDateTime::StrToTime(s));
      return Variant(TDateTime::StrToDateTime(s));
    }
    case Kind::Blob:
      return Variant(s.toLatin1());
  }
  return Variant::Null();
}

void TField::SetAsString(const QString& value) { setChecked(textToValue(value)); }

void TField::SetAsLargeInt(int64_t value) {
  switch (kindOf(FDataType)) {
    case Kind::Text:
      // Goes through SetAsString so that the Size limit applies to the digits as well.
      SetAsString(QString::number(value));
      return;
    case Kind::Int:
      rangeCheck(this, value);
      setChecked(FDataType == ftLargeint ? Variant(value) : Variant(int32_t(value)));
      return;
    case Kind::Float:
      setChecked(Variant(double(value)));
      return;
    case Kind::Money: {
      // A whole number has no decimals, so BCD needs no rounding to its scale here.
      setChecked(Variant(Currency::fromInt64(value)));
      return;
    }
    default:
      accessError(QStringLiteral("Largeint"));
  }
}

// Refuses these kinds itself so that the error names Integer, then leaves the range check and
// storing to SetAsLargeInt.
void TField::SetAsInteger(int32_t value) {
  const Kind k = kindOf(FDataType);
  if (k == Kind::Bool || k == Kind::Date || k == Kind::Blob) accessError(QStringLiteral("Integer"));
  SetAsLargeInt(value);
}

void TField::SetAsFloat(double value) {
  switch (kindOf(FDataType)) {
    case Kind::Text:
      SetAsString(Variant::floatToStr(value));
      return;
    case Kind::Int:
      // Rounds half to even first and lets SetAsLargeInt check the range: 2.5 is stored as 2, and
      // 40000.2 on a Smallint raises as 40000.
      SetAsLargeInt(roundToInt64(value, Variant::floatToStr(value)));
      return;
    case Kind::Float:
      setChecked(Variant(value));
      return;
    case Kind::Money: {
      Currency c = Currency::fromDouble(value);
      if (FDataType == ftBCD) c = c.roundTo(FScale);
      setChecked(Variant(c));
      return;
    }
    case Kind::Date:
      // SetAsDateTime checks the date range and strips the part a date or time field does not
      // hold.
      SetAsDateTime(TDateTime(value));
      return;
    default:
      accessError(QStringLiteral("Float"));
  }
}

void TField::SetAsCurrency(Currency value) {
  switch (kindOf(FDataType)) {
    case Kind::Text:
      SetAsString(value.toString());
      return;
    case Kind::Int:
      SetAsLargeInt(value.round());
      return;
    case Kind::Float:
      setChecked(Variant(value.toDouble()));
      return;
    case Kind::Money:
      setChecked(Variant(FDataType == ftBCD ? value.roundTo(FScale) : value));
      return;
    case Kind::Date:
      SetAsDateTime(TDateTime(value.toDouble()));
      return;
    default:
      accessError(QStringLiteral("Currency"));
  }
}

void TField::SetAsBoolean(bool value) {
  switch (kindOf(FDataType)) {
    case Kind::Text:
      // "T" and "F" are chosen by the first letter that AsBoolean looks at, so the value reads
      // back the same.
      SetAsString(value ? QStringLiteral("T") : QStringLiteral("F"));
      return;
    case Kind::Bool:
      setChecked(Variant(value));
      return;
    default:
      accessError(QStringLiteral("Boolean"));
  }
}

void TField::SetAsDateTime(TDateTime value) {
  switch (kindOf(FDataType)) {
    case Kind::Text:
      SetAsString(value.toString());
      return;
    // The range test is written as the negation of being inside, so that NaN, for which both
    // comparisons are false, is refused too.
    case Kind::Date: {
      // 0001-01-01 to 9999-12-31 23:59:59.999
      if (!(value.value() >= -693593.0 && value.value() < 2958466.0))
        throw EConvertError("Invalid argument to date encode");
      // A date field keeps only the day and a time field only the time of day: 45000.75 becomes
      // 45000 or 0.75.
      if (FDataType == ftDate) value = value.DatePart();
      if (FDataType == ftTime) value = value.TimePart();
      setChecked(Variant(value));
      return;
    }
    default:
      accessError(QStringLiteral("DateTime"));
  }
}

void TField::SetAsBytes(const QByteArray& value) {
  switch (kindOf(FDataType)) {
    case Kind::Blob:
      setChecked(Variant(value));
      return;
    case Kind::Text:
      SetAsString(QString::fromUtf8(value));
      return;
    default:
      accessError(QStringLiteral("Bytes"));
  }
}

// Sends the value to the setter of the field's own kind, so that a Variant passes the same
// rounding, range and size rules as a typed write.
void TField::SetAsVariant(const Variant& v) {
  if (v.isEmptyOrNull()) {
    Clear();
    return;
  }
  switch (kindOf(FDataType)) {
    case Kind::Text:
      // Bytes set on a text field are read as Latin-1 here, one character a byte, whereas
      // SetAsBytes reads them as UTF-8.
      if (v.type() == TVarType::Bytes)
        SetAsString(QString::fromLatin1(v.toBytes()));
      else
        SetAsString(v.toString());
      return;
    case Kind::Int:
      SetAsLargeInt(v.toInt64());
      return;
    case Kind::Bool:
      SetAsBoolean(v.toBool());
      return;
    case Kind::Float:
      SetAsFloat(v.toDouble());
      return;
    case Kind::Money:
      SetAsCurrency(v.toCurrency());
      return;
    case Kind::Date:
      SetAsDateTime(v.toDateTime());
      return;
    case Kind::Blob:
      SetAsBytes(v.type() == TVarType::String ? v.toString().toLatin1() : v.toBytes());
      return;
  }
}

// Applies a mask to numbers and dates. Without a mask, and for text, Boolean and blob fields, the
// result is AsString.
QString TField::formatText(const QString& format) const {
  const Variant v = AsVariant();
  if (v.isEmptyOrNull()) return QString();
  if (!format.isEmpty()) {
    switch (kindOf(FDataType)) {
      case Kind::Int:
        return Currency::fromInt64(v.toInt64()).format(format);
      case Kind::Money:
        return v.toCurrency().format(format);
      case Kind::Float: {
        const double d = v.toDouble();
        // The mask works on a Currency, which holds ten-thousandths in 64 bits and so ends near
        // 9.22e14. Larger values, and those that are not finite, fall through to AsString.
        if (std::isfinite(d) && std::fabs(d) < 9e14) return Currency::fromDouble(d).format(format);
        break;
      }
      case Kind::Date:
        return v.toDateTime().FormatDateTime(format);
      default:
        break;
    }
  }
  return AsString();
}

// A handler replaces the formatting entirely: DisplayFormat is not applied, and a handler that
// leaves text alone shows an empty string. The const_cast is needed because the event takes a
// non-const sender.
QString TField::DisplayText() const {
  if (OnGetText) {
    QString text;
    OnGetText(const_cast<TField*>(this), text, true);
    return text;
  }
  return formatText(DisplayFormat);
}

QString TField::Text() const {
  if (OnGetText) {
    QString text;
    OnGetText(const_cast<TField*>(this), text, false);
    return text;
  }
  return formatText(EditFormat);
}

// With a handler nothing is stored unless the handler writes to the field itself.
void TField::SetText(const QString& text) {
  if (OnSetText)
    OnSetText(this, text);
  else
    SetAsString(text);
}
