/*
 * Sends requests to a base URI plus a resource and turns the answers into results that can be read
 * as JSON. The blocking calls all end in Send, which fills a THTTPResult; the shorter overloads
 * reduce that to the trimmed body and flags. The callback calls go through Async, which works on a
 * detached thread and posts the outcome back to the application's thread. The resource is shared
 * state: a call with an empty one uses the resource of the call before. The JSON readers of
 * THTTPResult parse the body anew on each call, so repeated reads of a large reply cost a parse
 * each.
 */
#include "online/cloud_http.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QUrl>
#include <thread>

#include "foundation/app_info.h"
#include "platform/http_get.h"

HTTPException::HTTPException() : std::runtime_error("HTTP请求器不可用, 未设置ROOT请求URI") {}

// --- THTTPResult -------------------------------------------------------------

std::optional<TJsonValue> THTTPResult::GetJsonObject() const {
  // The status is not looked at here, so the JSON body of an error reply can be read as well;
  // GetJsonArray, by contrast, gives null unless the status is 200.
  if (IfResponseEmpty) return std::nullopt;
  auto v = TJsonValue::Parse(Response.toUtf8());
  if (!v || !v->IsObject()) return std::nullopt;
  return v;
}

std::optional<TJsonValue> THTTPResult::GetJsonValue() const {
  if (IfResponseEmpty) return std::nullopt;
  return TJsonValue::Parse(Response.toUtf8());
}

std::optional<TJsonValue> THTTPResult::GetJsonArray() const {
  if (IfResponseEmpty || IfAuthIssue || !IfOk) return std::nullopt;
  auto v = TJsonValue::Parse(Response.toUtf8());
  if (!v) return std::nullopt;
  if (!v->IsArray()) throw EJsonTypeError(QStringLiteral("Invalid class typecast: the reply is no JSON array"));
  return v;
}

std::optional<TJsonValue> THTTPResult::Item(int pvIndex) const {
  if (IfResponseEmpty) return std::nullopt;
  auto v = TJsonValue::Parse(Response.toUtf8());
  if (!v) return std::nullopt;
  if (!v->IsArray()) throw EJsonTypeError(QStringLiteral("Invalid class typecast: the reply is no JSON array"));
  // An index outside the array and an element that is no object both give null, so a caller cannot
  // tell the two apart.
  if (pvIndex < 0 || pvIndex >= v->Count() || !v->At(pvIndex).IsObject()) return std::nullopt;
  return v->At(pvIndex);
}

// The returned pointer leads into holder, which the caller owns and must keep alive while using
// it. That is why S, I, B and C each declare the holder before the call.
const TJsonValue* THTTPResult::AtPath(const QString& pvPath, std::optional<TJsonValue>& holder) const {
  if (IfResponseEmpty) return nullptr;
  holder = TJsonValue::Parse(Response.toUtf8());
  if (!holder) return nullptr;
  if (!holder->IsObject()) throw EJsonTypeError(QStringLiteral("Invalid class typecast: the reply is no JSON object"));
  return holder->FindPath(pvPath);
}

QString THTTPResult::S(const QString& pvPath) const {
  std::optional<TJsonValue> holder;
  const TJsonValue* v = AtPath(pvPath, holder);
  if (!v || v->IsNull()) return QString();
  return v->Text();
}

// Accepts a number or a string holding one, so both 12 and " 12 " give 12. A stored -1 looks the
// same as a missing value.
int THTTPResult::I(const QString& pvPath) const {
  std::optional<TJsonValue> holder;
  const TJsonValue* v = AtPath(pvPath, holder);
  qint64 n = 0;
  // The range is checked before narrowing: 3000000000 fits qint64 but not int, and gives -1
  // instead of a wrapped number.
  if (v && v->IsNumber() && v->ToInt64(&n) && n >= INT_MIN && n <= INT_MAX) return int(n);
  if (v && v->IsString()) {
    bool ok = false;
    const int parsed = v->AsString().trimmed().toInt(&ok);
    if (ok) return parsed;
  }
  return -1;
}

// A JSON boolean or the string "true" in any letter case counts; a number does not, so 1 gives
// false.
bool THTTPResult::B(const QString& pvPath) const {
  std::optional<TJsonValue> holder;
  const TJsonValue* v = AtPath(pvPath, holder);
  if (v && v->IsBool()) return v->AsBool();
  if (v && v->IsString()) return v->AsString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  return false;
}

Currency THTTPResult::C(const QString& pvPath) const {
  std::optional<TJsonValue> holder;
  const TJsonValue* v = AtPath(pvPath, holder);
  Currency c;
  if (v && (v->IsNumber() || v->IsString()) && Currency::tryParse(v->AsString().trimmed(), &c)) return c;
  return Currency::fromInt64(-1);
}

// --- object mapper -----------------------------------------------------------

TJsonValue MapObjectToJson(const TJsonMappable& object) {
  TJsonValue json = TJsonValue::MakeObject();
  for (const TMappedField& f : object.MappedFields()) {
    // One capital F is dropped, so "FtableName" becomes "tableName" and "FFlag" becomes "Flag". A
    // field whose real name starts with F needs the extra one in front, or it loses its first
    // letter.
    const QString name = f.FieldName.startsWith(u'F') ? f.FieldName.mid(1) : f.FieldName;
    json.Add(name, f.Value);
  }
  return json;
}

TJsonValue MapDateTime(TDateTime value) {
  // The separators are quoted so that the formatter copies them instead of reading them as format
  // codes. Minutes are "nn", because "mm" is the month.
  return TJsonValue(value.FormatDateTime(QStringLiteral("yyyy'-'mm'-'dd'T'hh':'nn':'ss'.'zzz'Z'")));
}

// Slashes are encoded too, "a/b" giving "a%2Fb", so pass single values and not a whole path.
QString CloudPathSegment(const QString& value) { return QString::fromLatin1(value.toUtf8().toPercentEncoding()); }

// --- THTTP -------------------------------------------------------------------

namespace {
// The settings' time-outs; a value below 1 counts as the default.
void TimeOuts(int* connectSeconds, int* readSeconds) {
  const TAppInfo settings;
  // Each value falls back on its own: settings of 0 and 45 give 10 seconds to connect and 45 to
  // read.
  const int connect = settings.HttpConnectSeconds(), read = settings.HttpReadSeconds();
  *connectSeconds = connect >= 1 ? connect : 10;
  *readSeconds = read >= 1 ? read : 30;
}
}  // namespace

THTTP::THTTP(const QString& aBaseUri) {
  if (!aBaseUri.isEmpty()) SetBaseUri(aBaseUri);
}

// Joins the two parts with exactly one slash: "base/" and "/list" give "base/list". Without a
// resource the base is returned trimmed, with its trailing slashes kept.
QString THTTP::Url() const {
  QString base = FBaseUri.trimmed();
  if (FResource.isEmpty()) return base;
  QString res = FResource;
  while (base.endsWith(u'/')) base.chop(1);
  while (res.startsWith(u'/')) res.remove(0, 1);
  return base + u'/' + res;
}

THTTPResult THTTP::Send(const QString& res, const TSent& sent) {
  if (!Available()) throw HTTPException();
  // The resource is remembered, so an empty res repeats the previous one; Get() relies on this.
  if (!res.isEmpty()) FResource = res;
  THttpHeaders headers;
  // The token becomes the whole header value. A scheme word, if the service wants one, has to be
  // part of what SetAuthToken was given.
  if (sent.WithToken && !FAuthToken.isEmpty()) headers.append({"Authorization", FAuthToken.toUtf8()});
  const QString url = Url();
  int connectSeconds = 0, readSeconds = 0;
  TimeOuts(&connectSeconds, &readSeconds);
  // A null pointer means no body at all, which differs from a body that is present but empty.
  const THttpAnswer answer = HttpRequest(sent.Method, url, headers, sent.Body ? &*sent.Body : nullptr,
                                         sent.ContentType, connectSeconds, readSeconds);
  if (!answer.Answered()) {
    // The query is cut off to keep parameter values out of the error text; RequestUrl below keeps
    // the full address.
    const QString shown = url.section(u'?', 0, 0);
    throw EHttpTransportError(
        QStringLiteral("%1 %2: %3").arg(QString::fromLatin1(sent.Method), shown, answer.Error));
  }
  THTTPResult r;
  r.Response = QString::fromUtf8(answer.Body);
  r.StatusCode = quint32(answer.Status);
  r.StatusText = answer.StatusText;
  // Other 2xx answers, such as 201, leave IfOk false here, although Async reports them as success.
  r.IfOk = answer.Status == 200;
  r.IfAuthIssue = answer.Status == 401;
  r.IfResponseEmpty = r.Response.trimmed().isEmpty();
  r.RequestUrl = url;
  r.RequestMethod = QString::fromLatin1(sent.Method);
  return r;
}

namespace {
constexpr const char* kJsonType = "application/json";

// The body is returned whatever the status, so callers must check the flag before taking it for
// data.
QString Trimmed(const THTTPResult& r, bool& if200OK) {
  if200OK = r.IfOk;
  return r.Response.trimmed();
}
}  // namespace

QString THTTP::Get() {
  const THTTPResult r = Send(QString(), {"GET", std::nullopt, QByteArray(), false});
  return r.IfOk ? r.Response.trimmed() : QString();
}

QString THTTP::GetSync(const QString& res, bool& if200OK) {
  return Trimmed(Send(res, {"GET", std::nullopt, QByteArray()}), if200OK);
}

QString THTTP::GetSync(const QString& res, bool& if200OK, bool& if401UnAuthed) {
  const THTTPResult r = Send(res, {"GET", std::nullopt, QByteArray()});
  if401UnAuthed = r.IfAuthIssue;
  return Trimmed(r, if200OK);
}

void THTTP::GetSync(const QString& res, THTTPResult& httpResult) {
  httpResult = Send(res, {"GET", std::nullopt, QByteArray()});
}

QString THTTP::PostSync(const QString& res, const TJsonValue* body, bool& if200OK) {
  bool unused = false;
  return PostSync(res, body, if200OK, unused);
}

QString THTTP::PostSync(const QString& res, const QString& body, bool& if200OK) {
  bool unused = false;
  return PostSync(res, body, if200OK, unused);
}

QString THTTP::PostSync(const QString& res, const QString& body, bool& if200OK, bool& if401UnAuthed) {
  THTTPResult r;
  PostSync(res, body, r);
  if401UnAuthed = r.IfAuthIssue;
  return Trimmed(r, if200OK);
}

QString THTTP::PostSync(const QString& res, const TJsonValue* body, bool& if200OK, bool& if401UnAuthed) {
  THTTPResult r;
  PostSync(res, body, r);
  if401UnAuthed = r.IfAuthIssue;
  return Trimmed(r, if200OK);
}

void THTTP::PostSync(const QString& res, const TJsonValue* body, THTTPResult& httpResult) {
  // The JSON content type is set even without a body.
  TSent sent{"POST", std::nullopt, kJsonType};
  if (body) sent.Body = body->ToJson();
  httpResult = Send(res, sent);
}

void THTTP::PostSync(const QString& res, const QString& body, THTTPResult& httpResult) {
  httpResult = Send(res, {"POST", body.toUtf8(), "text/plain; charset=utf-8"});
}

void THTTP::PostObjectSync(const QString& res, const TJsonMappable* obj, THTTPResult& httpResult) {
  if (!obj) {
    // The cast names the JSON overload, so a null object is posted as a request without a body.
    PostSync(res, static_cast<const TJsonValue*>(nullptr), httpResult);
    return;
  }
  const TJsonValue json = MapObjectToJson(*obj);
  PostSync(res, &json, httpResult);
}

QString THTTP::PostObjectSync(const QString& res, const TJsonMappable* obj, bool& if200OK) {
  bool unused = false;
  return PostObjectSync(res, obj, if200OK, unused);
}

QString THTTP::PostObjectSync(const QString& res, const TJsonMappable* obj, bool& if200OK, bool& if401UnAuthed) {
  THTTPResult r;
  PostObjectSync(res, obj, r);
  if401UnAuthed = r.IfAuthIssue;
  return Trimmed(r, if200OK);
}

void THTTP::Async(const QString& res, const QByteArray& method, const QString& body, TCallbackEvent aOnSuccess,
                  TCallbackEvent aOnError) {
  if (!Available()) throw HTTPException();
  if (!res.isEmpty()) FResource = res;
  const QString url = Url();
  std::optional<QByteArray> sentBody;
  // A POST or PUT carries a body even when the text is empty; a GET has none. It is sent as JSON,
  // unlike the text body of PostSync.
  if (method != "GET") sentBody = body.toUtf8();
  int connectSeconds = 0, readSeconds = 0;
  TimeOuts(&connectSeconds, &readSeconds);
  // Everything used here is copied and no member is touched, so the THTTP object may be gone
  // before the answer comes. Whatever the callbacks themselves refer to must still exist when they
  // run.
  std::thread([=] {
    const THttpAnswer answer =
        HttpRequest(method, url, {}, sentBody ? &*sentBody : nullptr, kJsonType, connectSeconds, readSeconds);
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event loop to deliver to, and neither callback
    // runs.
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [=] {
          const int status = answer.Status;
          const QString text = QString::fromUtf8(answer.Body);
          if (status >= 200 && status <= 299) {
            if (aOnSuccess) aOnSuccess(status, text);
          } else if (status >= 400 || status == 0) {
            // Status 0 means that no answer came, so the transport's reason takes the place of the
            // body.
            if (aOnError) aOnError(status, status == 0 ? answer.Error : text);
          }
        },
        Qt::QueuedConnection);
  }).detach();
}

void THTTP::Get(const QString& res, TCallbackEvent aOnSuccess, TCallbackEvent aOnError) {
  Async(res, "GET", QString(), std::move(aOnSuccess), std::move(aOnError));
}

void THTTP::Post(const QString& res, const QString& body, TCallbackEvent aOnSuccess, TCallbackEvent aOnError) {
  Async(res, "POST", body, std::move(aOnSuccess), std::move(aOnError));
}

void THTTP::Put(const QString& res, const QString& body, TCallbackEvent aOnSuccess, TCallbackEvent aOnError) {
  Async(res, "PUT", body, std::move(aOnSuccess), std::move(aOnError));
}

// The base URI and the token stay set.
void THTTP::Clear() { FResource.clear(); }
