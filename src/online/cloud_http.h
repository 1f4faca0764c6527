// THTTP: the REST wrapper of the cloud services. One instance is given a
// base URI and optionally an access token, and runs blocking GET and POST
// requests (only 200 counts as OK); the answer comes back as the trimmed
// body with flags or as a THTTPResult. Transport failures (no connection,
// refused certificate, time-out, dropped connection) raise
// EHttpTransportError; HTTP error statuses never raise. Resources are sent
// as given: callers percent-encode the values they put into them
// (CloudPathSegment). Time-outs: System.ini [Http] ConnectSeconds and
// ReadSeconds.
#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "foundation/json_value.h"
#include "platform/currency.h"
#include "platform/date_time.h"

// "HTTP请求器不可用, 未设置ROOT请求URI": a request without a base URI.
class HTTPException : public std::runtime_error {
 public:
  HTTPException();
  QString message() const { return QString::fromUtf8(what()); }
};

// No answer came; the text names the method, the address without its query
// and the reason, never a header.
class EHttpTransportError : public std::runtime_error {
 public:
  explicit EHttpTransportError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromUtf8(what()); }
};

// A JSON reply of another kind than the reader expects.
class EJsonTypeError : public std::runtime_error {
 public:
  explicit EJsonTypeError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromUtf8(what()); }
};

struct THTTPResult {
  QString Response;  // the body as received
  quint32 StatusCode = 0;
  QString StatusText;
  bool IfOk = false;             // status 200
  bool IfAuthIssue = false;      // status 401
  bool IfResponseEmpty = true;   // the trimmed body is empty
  QString RequestUrl;
  QString RequestMethod;

  // Null when empty or not a JSON object.
  std::optional<TJsonValue> GetJsonObject() const;
  // Null when empty or not JSON.
  std::optional<TJsonValue> GetJsonValue() const;
  // Null when empty, 401 or not 200; another JSON kind raises EJsonTypeError.
  std::optional<TJsonValue> GetJsonArray() const;
  // Element pvIndex of the reply array as an object; null when empty or not
  // JSON; another kind raises.
  std::optional<TJsonValue> Item(int pvIndex) const;
  // The value at the path, converted; the default ("", -1, false, -1) when
  // empty, not JSON, missing or not convertible; JSON that is no object
  // raises.
  QString S(const QString& pvPath) const;
  int I(const QString& pvPath) const;
  bool B(const QString& pvPath) const;
  Currency C(const QString& pvPath) const;
  bool Error() const { return !IfResponseEmpty && !IfOk; }
  bool Success() const { return IfOk && !IfResponseEmpty; }

 private:
  const TJsonValue* AtPath(const QString& pvPath, std::optional<TJsonValue>& holder) const;
};

// A record the object mapper turns into JSON: its fields in their order,
// each under its field name ("FtableName"); the mapper drops a leading "F".
struct TMappedField {
  QString FieldName;
  TJsonValue Value;
};
class TJsonMappable {
 public:
  virtual ~TJsonMappable() = default;
  virtual std::vector<TMappedField> MappedFields() const = 0;
};
// The JSON object of a record by the rule above.
TJsonValue MapObjectToJson(const TJsonMappable& object);
// A date-time as the mapper writes it: the stored local value as UTC,
// "yyyy-mm-ddThh:nn:ss.zzzZ".
TJsonValue MapDateTime(TDateTime value);

// A value put into a request path or query: every byte but the unreserved
// ones percent-encoded, so that it can neither change the path nor add a
// parameter.
QString CloudPathSegment(const QString& value);

class THTTP {
 public:
  using TCallbackEvent = std::function<void(int status, const QString& body)>;

  explicit THTTP(const QString& aBaseUri = QString());

  bool Available() const { return !FBaseUri.trimmed().isEmpty(); }
  void SetBaseUri(const QString& uri) { FBaseUri = uri; }
  void SetAuthToken(const QString& token) { FAuthToken = token; }

  // GET of the current resource without a token: the trimmed body when the
  // status is 200, else empty.
  QString Get();
  QString GetSync(const QString& res, bool& if200OK);
  QString GetSync(const QString& res, bool& if200OK, bool& if401UnAuthed);
  void GetSync(const QString& res, THTTPResult& httpResult);
  // A null body object posts no body.
  QString PostSync(const QString& res, const TJsonValue* body, bool& if200OK);
  QString PostSync(const QString& res, const QString& body, bool& if200OK);
  QString PostSync(const QString& res, const QString& body, bool& if200OK, bool& if401UnAuthed);
  QString PostSync(const QString& res, const TJsonValue* body, bool& if200OK, bool& if401UnAuthed);
  void PostSync(const QString& res, const TJsonValue* body, THTTPResult& httpResult);
  void PostSync(const QString& res, const QString& body, THTTPResult& httpResult);
  void PostObjectSync(const QString& res, const TJsonMappable* obj, THTTPResult& httpResult);
  QString PostObjectSync(const QString& res, const TJsonMappable* obj, bool& if200OK);
  QString PostObjectSync(const QString& res, const TJsonMappable* obj, bool& if200OK, bool& if401UnAuthed);

  // Started on a thread of their own, without a token; the outcome arrives
  // on the user-interface thread: 2xx to aOnSuccess, 400 and up to aOnError
  // (a transport failure as status 0), others to neither.
  void Get(const QString& res, TCallbackEvent aOnSuccess, TCallbackEvent aOnError);
  void Post(const QString& res, const QString& body, TCallbackEvent aOnSuccess, TCallbackEvent aOnError);
  void Put(const QString& res, const QString& body, TCallbackEvent aOnSuccess, TCallbackEvent aOnError);
  // Back to the base URI, no resource, no body.
  void Clear();

 private:
  struct TSent {
    QByteArray Method;
    std::optional<QByteArray> Body;
    QByteArray ContentType;
    bool WithToken = true;
  };
  THTTPResult Send(const QString& res, const TSent& sent);
  void Async(const QString& res, const QByteArray& method, const QString& body, TCallbackEvent aOnSuccess,
             TCallbackEvent aOnError);
  QString Url() const;

  QString FBaseUri;
  QString FAuthToken;
  QString FResource;
};
