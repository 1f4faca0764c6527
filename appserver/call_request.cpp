#include "appserver/call_request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>
#include <set>

#include "appserver/rule_registry.h"
#include "platform/server_method_wire.h"

namespace CallRequest {

bool ParseBody(const std::string& body, QJsonObject* request, QString* error) {
  QJsonParseError pe;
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
  const QJsonValue v = request.value(QLatin1String(key));
  if (!v.isString() || v.toString().isEmpty() || v.toString().size() > MaxNameLength) {
    *error = WireFormatError(QStringLiteral("\"%1\" must be a text of 1 to %2 characters").arg(QLatin1String(key)).arg(MaxNameLength));
    return false;
  }
  *out = v.toString();
  return true;
}

bool DecodeParams(const QJsonObject& request, const std::vector<TRuleParamInfo>& params, const QString& text,
                  std::vector<TDBXValue>* values, QString* error) {
  const int n = int(params.size());
  const QJsonValue paramsValue = request.value(QStringLiteral("params"));
  if (!paramsValue.isUndefined() && !paramsValue.isArray()) {
    *error = WireFormatError(QStringLiteral("\"params\" must be an array"));
    return false;
  }
  values->assign(size_t(n) + 1, TDBXValue());
  std::set<int> seen;
  for (const QJsonValue& pv : paramsValue.toArray()) {
    if (!pv.isObject()) {
      *error = WireFormatError(QStringLiteral("a parameter is not an object"));
      return false;
    }
    const QJsonObject po = pv.toObject();
    const QJsonValue ov = po.value(QStringLiteral("o"));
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
    if (!seen.insert(o).second) {
      *error = QStringLiteral("Parameter %1 of %2 is given twice").arg(o).arg(text);
      return false;
    }
    const TRuleParamInfo& info = params[size_t(o)];
    if (info.mode == TRuleParamMode::Out) continue;  // out parameters carry nothing in
    QString why;
    if (!TDBXValue::ReadWire(po, info.kind, &(*values)[size_t(o)], &why)) {
      *error = QStringLiteral("Parameter %1 (%2) of %3: %4").arg(o).arg(info.name, text, why);
      return false;
    }
  }
  for (int i = 0; i < n; ++i) {
    const TRuleParamInfo& info = params[size_t(i)];
    if ((info.mode == TRuleParamMode::In || info.mode == TRuleParamMode::Var) && !seen.count(i)) {
      *error = QStringLiteral("Parameter %1 (%2) of %3 is missing").arg(i).arg(info.name, text);
      return false;
    }
  }
  return true;
}

}  // namespace CallRequest
