/*
 * Turns the JSON body of a server-method call into checked names and typed parameter values.
 * ParseBody gives the request object, NameMember picks a name out of it, and the two forms of
 * DecodeParams feed one shared decoder, from JSON or from members already split. Functions return
 * false with a message in *error, which must not be null, and the outputs are to be used only
 * after true.
 */
#include "appserver/call_request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QVarLengthArray>
#include <cmath>

#include "appserver/rule_registry.h"
#include "platform/server_method_wire.h"

namespace CallRequest {

bool ParseBody(const std::string& body, QJsonObject* request, QString* error) {
  QJsonParseError pe;
  // fromRawData wraps the body without copying it, so body must stay unchanged while it is parsed.
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(body.data(), qsizetype(body.size())), &pe);
  if (pe.error != QJsonParseError::NoError) {
    *error = WireFormatError(QStringLiteral("%1 at offset %2").arg(pe.errorString()).arg(pe.offset));
    return false;
  }
  if (!doc.isObject()) {
    *error = WireFormatError(QStringLiteral("the body is not a JSON object"));
    return false;
  }
  *request = doc.object();
  return true;
}

bool NameMember(const QJsonObject& request, const char* key, QString* out, QString* error) {
  return NameMember(request.value(QLatin1String(key)), key, out, error);
}

// A missing member or one that is no string becomes an empty text, which NameText refuses, so one
// message covers these cases.
bool NameMember(const QJsonValue& v, const char* key, QString* out, QString* error) {
  *out = v.isString() ? v.toString() : QString();
  return NameText(*out, key, error);
}

bool NameText(const QString& text, const char* key, QString* error) {
  if (text.isEmpty() || text.size() > MaxNameLength) {
    *error = WireFormatError(QStringLiteral("\"%1\" must be a text of 1 to %2 characters").arg(QLatin1String(key)).arg(MaxNameLength));
    return false;
  }
  return true;
}

namespace {

// The parameters given by count and item(i) (null: an item that is no
// object).
template <typename Item>
bool DecodeItems(qsizetype count, Item&& item, const std::vector<TRuleParamInfo>& params, const QString& text,
                 std::vector<TDBXValue>* values, QString* error) {
  // Ordinals 0 to n-1 are the parameters and n is the result, hence n+1 values. Slots that get no
  // input keep a default TDBXValue.
  const int n = int(params.size());
  values->assign(size_t(n) + 1, TDBXValue());
  // The ordinals given, on the stack for the usual few.
  QVarLengthArray<bool, 32> seen(n, false);
  for (qsizetype k = 0; k < count; ++k) {
    const ServerMethodWire::TParamMembers* po = item(k);
    if (!po) {
      *error = WireFormatError(QStringLiteral("a parameter is not an object"));
      return false;
    }
    const QJsonValue& ov = po->O;
    // Anything but a number reads as -1 and fails the range check. With 3 parameters, 0 to 3 pass,
    // while 4, -1 and 1.5 are refused.
    const double od = ov.toDouble(-1);
    // The range first: a number beyond int has no int to compare with.
    if (!ov.isDouble() || !(od >= 0 && od <= n) || od != std::floor(od)) {
      *error = QStringLiteral("%1 has %2 parameters; ordinal %3 is not one of them")
                   .arg(text)
                   .arg(n)
                   .arg(ov.isDouble() ? QString::number(od) : QStringLiteral("(missing)"));
      return false;
    }
    const int o = int(od);
    if (o == n) continue;  // a result slot set by the caller is not an input
    if (seen[size_t(o)]) {
      *error = QStringLiteral("Parameter %1 of %2 is given twice").arg(o).arg(text);
      return false;
    }
    // Marked before the mode is looked at, so an out parameter given twice is refused as well,
    // although its value is not read.
    seen[size_t(o)] = true;
    const TRuleParamInfo& info = params[size_t(o)];
    if (info.mode == TRuleParamMode::Out) continue;  // out parameters carry nothing in
    QString why;
    if (!TDBXValue::ReadWire(*po, info.kind, &(*values)[size_t(o)], &why)) {
      *error = QStringLiteral("Parameter %1 (%2) of %3: %4").arg(o).arg(info.name, text, why);
      return false;
    }
  }
  for (int i = 0; i < n; ++i) {
    const TRuleParamInfo& info = params[size_t(i)];
    // An out parameter may be left out; In and Var ones must be given, even if the caller has no
    // particular value for them.
    if ((info.mode == TRuleParamMode::In || info.mode == TRuleParamMode::Var) && !seen[size_t(i)]) {
      *error = QStringLiteral("Parameter %1 (%2) of %3 is missing").arg(i).arg(info.name, text);
      return false;
    }
  }
  return true;
}

}  // namespace

bool DecodeParams(const QJsonObject& request, const std::vector<TRuleParamInfo>& params, const QString& text,
                  std::vector<TDBXValue>* values, QString* error) {
  const QJsonValue paramsValue = request.value(QStringLiteral("params"));
  // A request without "params" counts as an empty list, which is enough for a method that needs no
  // input. An explicit null is not undefined and is refused.
  if (!paramsValue.isUndefined() && !paramsValue.isArray()) {
    *error = WireFormatError(QStringLiteral("\"params\" must be an array"));
    return false;
  }
  const QJsonArray items = paramsValue.toArray();
  // One object is refilled for each item, so the pointer handed out holds only until the next item
  // is asked for. DecodeItems is done with each item before it goes on to the next.
  ServerMethodWire::TParamMembers members;
  const auto item = [&](qsizetype k) -> const ServerMethodWire::TParamMembers* {
    const QJsonValue pv = items.at(k);
    if (!pv.isObject()) return nullptr;
    const QJsonObject po = pv.toObject();
    members = {po.value(QStringLiteral("o")), po.value(QStringLiteral("t")), po.value(QStringLiteral("v")),
               po.value(QStringLiteral("b64")), QByteArray()};
    return &members;
  };
  return DecodeItems(items.size(), item, params, text, values, error);
}

bool DecodeParams(const std::vector<ServerMethodWire::TParamMembers>& items, const std::vector<TRuleParamInfo>& params,
                  const QString& text, std::vector<TDBXValue>* values, QString* error) {
  // The pointers lead straight into items, without a copy, and are never null, so the check for a
  // parameter that is no object cannot fail here.
  return DecodeItems(
      qsizetype(items.size()), [&](qsizetype k) { return &items[size_t(k)]; }, params, text, values, error);
}

}  // namespace CallRequest
