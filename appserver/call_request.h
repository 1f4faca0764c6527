// The decoding of a request body of the server-method transport: the steps
// the endpoint takes before a rule runs, apart from HTTP and the rules.
#pragma once
#include <QString>
#include <string>
#include <vector>

class QJsonObject;
class QJsonValue;
class TDBXValue;
struct TRuleParamInfo;
namespace ServerMethodWire {
struct TParamMembers;
}

namespace CallRequest {
inline constexpr int MaxNameLength = 200;

// The body as a JSON object; false with *error when it is not one.
bool ParseBody(const std::string& body, QJsonObject* request, QString* error);
// A text member of the request that must be a plain name.
bool NameMember(const QJsonObject& request, const char* key, QString* out, QString* error);
bool NameMember(const QJsonValue& value, const char* key, QString* out, QString* error);
// The same for a text read already.
bool NameText(const QString& text, const char* key, QString* error);
// The "params" of a call of `text` (TClass.Method) declared with params:
// *values gets one entry per parameter and one for the result, the in and
// var parameters decoded. False with *error when a parameter is malformed,
// given twice or missing.
bool DecodeParams(const QJsonObject& request, const std::vector<TRuleParamInfo>& params, const QString& text,
                  std::vector<TDBXValue>* values, QString* error);
// The same from parameters read as plain objects (ServerMethodWire::ReadPlainCall).
bool DecodeParams(const std::vector<ServerMethodWire::TParamMembers>& items, const std::vector<TRuleParamInfo>& params,
                  const QString& text, std::vector<TDBXValue>* values, QString* error);
}  // namespace CallRequest
