#include "platform/server_method_wire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

#include "platform/dbx_error.h"

namespace {

constexpr const char16_t* kKindNames[] = {u"",       u"text",   u"int32",  u"bool",    u"money",
                                          u"datetime", u"double", u"packet", u"dataset", u"stringlist"};

bool IsObjectKind(TDBXKind k) { return k == TDBXKind::DataSet || k == TDBXKind::StringList; }
bool IsNullableKind(TDBXKind k) { return k == TDBXKind::Packet || IsObjectKind(k); }

}  // namespace

QString DBXKindName(TDBXKind kind) { return QString::fromUtf16(kKindNames[static_cast<int>(kind)]); }

TDBXKind DBXKindFromName(QStringView name) {
  for (int i = 1; i < int(std::size(kKindNames)); ++i)
    if (name == QStringView(kKindNames[i])) return static_cast<TDBXKind>(i);
  return TDBXKind::Unknown;
}

QString WireFormatError(const QString& detail) { return QStringLiteral("Malformed server-method request: %1").arg(detail); }

void TDBXValue::Clear() { *this = TDBXValue(); }

void TDBXValue::Set(TDBXKind kind) {
  FKind = kind;
  FNull = false;
  FAssigned = true;
  FPending = true;
}

void TDBXValue::Expect(TDBXKind kind) const {
  if (FKind == kind) return;
  // An unassigned value reads as the empty value of the kind asked for.
  if (!FAssigned && FKind == TDBXKind::Unknown) return;
  throw TDBXError(QStringLiteral("Parameter of type %1 read as %2")
                      .arg(FKind == TDBXKind::Unknown ? QStringLiteral("null") : DBXKindName(FKind),
                           DBXKindName(kind)));
}

void TDBXValue::SetNull() {
  const TDBXKind k = FKind;
  Clear();
  FKind = IsNullableKind(k) ? k : TDBXKind::Unknown;
  FAssigned = true;
  FPending = true;
}

void TDBXValue::SetWideString(const QString& value) {
  Set(TDBXKind::Text);
  FText = value;
}
QString TDBXValue::GetWideString() const {
  Expect(TDBXKind::Text);
  return FText;
}
void TDBXValue::SetInt32(int32_t value) {
  Set(TDBXKind::Int32);
  FInt = value;
}
int32_t TDBXValue::GetInt32() const {
  Expect(TDBXKind::Int32);
  return FInt;
}
void TDBXValue::SetBoolean(bool value) {
  Set(TDBXKind::Bool);
  FBool = value;
}
bool TDBXValue::GetBoolean() const {
  Expect(TDBXKind::Bool);
  return FBool;
}
void TDBXValue::SetAsCurrency(Currency value) {
  Set(TDBXKind::Money);
  FMoney = value;
}
Currency TDBXValue::AsCurrency() const {
  Expect(TDBXKind::Money);
  return FMoney;
}
void TDBXValue::SetAsDateTime(TDateTime value) {
  Set(TDBXKind::DateTime);
  FDateTime = value;
}
TDateTime TDBXValue::AsDateTime() const {
  Expect(TDBXKind::DateTime);
  return FDateTime;
}
void TDBXValue::SetDouble(double value) {
  Set(TDBXKind::Double);
  FDouble = value;
}
double TDBXValue::GetDouble() const {
  Expect(TDBXKind::Double);
  return FDouble;
}

void TDBXValue::SetAsVariant(const Variant& value) {
  Set(TDBXKind::Packet);
  FPacket.clear();
  if (value.isEmptyOrNull()) {
    FNull = true;
    return;
  }
  if (value.type() != TVarType::Bytes)
    throw TDBXError(QStringLiteral("A variant of type (%1) is not a data packet").arg(value.typeName()));
  FPacket = value.toBytes();
}

Variant TDBXValue::AsVariant() const {
  Expect(TDBXKind::Packet);
  if (FNull) return FAssigned ? Variant::Null() : Variant();
  return Variant(FPacket);
}

void TDBXValue::SetJSONValue(const QJsonValue& value, TDBXKind kind) {
  if (!IsObjectKind(kind)) throw TDBXError(QStringLiteral("A JSON value needs an object parameter"));
  Set(kind);
  FJson = value;
  FNull = value.isNull() || value.isUndefined();
}

QJsonValue TDBXValue::GetJSONValue() const {
  if (!IsObjectKind(FKind) && FAssigned && FKind != TDBXKind::Unknown)
    throw TDBXError(QStringLiteral("Parameter of type %1 read as an object").arg(DBXKindName(FKind)));
  return FNull ? QJsonValue(QJsonValue::Null) : FJson;
}

void TDBXValue::WriteWire(QJsonObject* out) const {
  if (FKind != TDBXKind::Unknown) out->insert(QStringLiteral("t"), DBXKindName(FKind));
  if (FNull) {
    out->insert(QStringLiteral("v"), QJsonValue::Null);
    return;
  }
  QJsonValue v;
  switch (FKind) {
    case TDBXKind::Unknown: v = QJsonValue::Null; break;
    case TDBXKind::Text: v = FText; break;
    case TDBXKind::Int32: v = FInt; break;
    case TDBXKind::Bool: v = FBool; break;
    case TDBXKind::Money: v = FMoney.toString(); break;
    case TDBXKind::DateTime:
      if (!std::isfinite(FDateTime.value())) throw TDBXError(QStringLiteral("A date-time value is not a finite number"));
      v = FDateTime.value();
      break;
    case TDBXKind::Double:
      if (!std::isfinite(FDouble)) throw TDBXError(QStringLiteral("A double value is not a finite number"));
      v = FDouble;
      break;
    case TDBXKind::Packet: {
      // A JSON packet travels as itself; any other bytes as Base64.
      QJsonParseError pe;
      const QJsonDocument doc = QJsonDocument::fromJson(FPacket, &pe);
      if (pe.error == QJsonParseError::NoError && doc.isObject()) {
        v = doc.object();
      } else {
        out->insert(QStringLiteral("b64"), QString::fromLatin1(FPacket.toBase64()));
        return;
      }
      break;
    }
    case TDBXKind::DataSet:
    case TDBXKind::StringList: v = FJson; break;
  }
  out->insert(QStringLiteral("v"), v);
}

bool TDBXValue::ReadWire(const QJsonObject& in, TDBXKind expected, TDBXValue* out, QString* error) {
  out->Clear();
  const QJsonValue tv = in.value(QStringLiteral("t"));
  TDBXKind kind = TDBXKind::Unknown;
  if (!tv.isUndefined()) {
    kind = tv.isString() ? DBXKindFromName(tv.toString()) : TDBXKind::Unknown;
    if (kind == TDBXKind::Unknown) {
      *error = QStringLiteral("unknown parameter type %1").arg(tv.isString() ? tv.toString() : QStringLiteral("(not a text)"));
      return false;
    }
  }
  if (expected != TDBXKind::Unknown) {
    if (kind != TDBXKind::Unknown && kind != expected) {
      *error = QStringLiteral("type %1 where %2 is declared").arg(DBXKindName(kind), DBXKindName(expected));
      return false;
    }
    kind = expected;
  }
  const QJsonValue b64 = in.value(QStringLiteral("b64"));
  if (kind == TDBXKind::Packet && b64.isString()) {
    out->Set(kind);
    out->FPacket = QByteArray::fromBase64(b64.toString().toLatin1());
    return true;
  }
  const QJsonValue v = in.value(QStringLiteral("v"));
  if (v.isUndefined()) {
    *error = QStringLiteral("no value");
    return false;
  }
  if (v.isNull()) {
    if (!IsNullableKind(kind)) {
      *error = kind == TDBXKind::Unknown ? QStringLiteral("null without a type")
                                         : QStringLiteral("null where %1 is declared").arg(DBXKindName(kind));
      return false;
    }
    out->FKind = kind;
    out->FAssigned = true;
    out->FPending = true;
    out->FNull = true;
    return true;
  }
  auto bad = [&](const char* what) {
    *error = QStringLiteral("%1 value is not %2").arg(DBXKindName(kind), QLatin1String(what));
    return false;
  };
  switch (kind) {
    case TDBXKind::Unknown: *error = QStringLiteral("a value without a type"); return false;
    case TDBXKind::Text:
      if (!v.isString()) return bad("a text");
      out->SetWideString(v.toString());
      return true;
    case TDBXKind::Int32: {
      if (!v.isDouble()) return bad("a number");
      const double d = v.toDouble();
      if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) return bad("a 32-bit integer");
      out->SetInt32(static_cast<int32_t>(d));
      return true;
    }
    case TDBXKind::Bool:
      if (!v.isBool()) return bad("true or false");
      out->SetBoolean(v.toBool());
      return true;
    case TDBXKind::Money: {
      Currency c;
      if (!v.isString() || !Currency::tryParse(v.toString(), &c)) return bad("a decimal text");
      out->SetAsCurrency(c);
      return true;
    }
    case TDBXKind::DateTime:
      if (!v.isDouble()) return bad("a number of days");
      out->SetAsDateTime(TDateTime(v.toDouble()));
      return true;
    case TDBXKind::Double:
      if (!v.isDouble()) return bad("a number");
      out->SetDouble(v.toDouble());
      return true;
    case TDBXKind::Packet:
      if (!v.isObject()) return bad("a data packet object");
      out->Set(kind);
      out->FPacket = QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
      return true;
    case TDBXKind::DataSet:
      if (!v.isObject()) return bad("a data packet object");
      out->SetJSONValue(v, kind);
      return true;
    case TDBXKind::StringList: {
      if (!v.isArray()) return bad("an array of texts");
      for (const QJsonValue& e : v.toArray())
        if (!e.isString()) return bad("an array of texts");
      out->SetJSONValue(v, kind);
      return true;
    }
  }
  return false;
}
