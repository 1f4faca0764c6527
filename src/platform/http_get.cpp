#include "platform/http_get.h"

#include <httplib.h>

#include <QUrl>
#include <memory>

namespace {

// The client of the address's origin and the request target; no client for
// an address that is no http(s) address.
std::unique_ptr<httplib::Client> ClientOf(const QString& address, std::string* target, int connectSeconds,
                                          int readSeconds) {
  const QUrl url(address.trimmed(), QUrl::TolerantMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) return nullptr;
  QString host = url.host(QUrl::FullyEncoded);
  if (host.contains(u':')) host = u'[' + host + u']';
  const int port = url.port(scheme == u"https" ? 443 : 80);
  const std::string origin = (scheme + QStringLiteral("://") + host + u':' + QString::number(port)).toStdString();

  QString path = url.path(QUrl::FullyEncoded);
  if (path.isEmpty()) path = QStringLiteral("/");
  if (url.hasQuery()) path += u'?' + url.query(QUrl::FullyEncoded);
  *target = path.toStdString();

  auto client = std::make_unique<httplib::Client>(origin);
  if (!client->is_valid()) return nullptr;
  client->set_connection_timeout(connectSeconds, 0);
  client->set_read_timeout(readSeconds, 0);
  client->set_write_timeout(readSeconds, 0);
  client->enable_server_certificate_verification(true);
  return client;
}

QString ErrorText(httplib::Error error) {
  switch (error) {
    case httplib::Error::Connection:
      return QStringLiteral("connection failed");
    case httplib::Error::Read:
      return QStringLiteral("no whole answer (time-out or dropped connection)");
    case httplib::Error::Write:
      return QStringLiteral("the request could not be sent");
    case httplib::Error::SSLConnection:
      return QStringLiteral("TLS connection failed");
    case httplib::Error::SSLServerVerification:
      return QStringLiteral("the server's certificate was refused");
    case httplib::Error::ConnectionTimeout:
      return QStringLiteral("connection time-out");
    default:
      return QString::fromStdString(httplib::to_string(error));
  }
}

}  // namespace

THttpAnswer HttpRequest(const QByteArray& method, const QString& address, const THttpHeaders& headers,
                        const QByteArray* body, const QByteArray& contentType, int connectSeconds,
                        int readSeconds) {
  THttpAnswer answer;
  answer.Url = address;
  std::string target;
  const auto client = ClientOf(address, &target, connectSeconds, readSeconds);
  if (!client) {
    answer.Error = QStringLiteral("no http(s) address");
    return answer;
  }
  httplib::Request req;
  req.method = method.toStdString();
  req.path = target;
  for (const auto& h : headers) req.headers.emplace(h.first.toStdString(), h.second.toStdString());
  if (body) {
    req.body = body->toStdString();
    if (!contentType.isEmpty()) req.headers.emplace("Content-Type", contentType.toStdString());
  } else if (method == "POST" || method == "PUT") {
    req.headers.emplace("Content-Length", "0");
  }
  httplib::Result res = client->send(req);
  if (!res) {
    answer.Error = ErrorText(res.error());
    return answer;
  }
  answer.Status = res->status;
  answer.StatusText = QString::fromStdString(res->reason);
  // httplib answers once the whole body is in.
  answer.Body = QByteArray::fromStdString(res->body);
  return answer;
}

bool HttpGet(const QString& address, QByteArray* body, const THttpHeaders& headers, int connectSeconds,
             int readSeconds) {
  const THttpAnswer res = HttpRequest("GET", address, headers, nullptr, QByteArray(), connectSeconds, readSeconds);
  if (res.Status < 200 || res.Status >= 300) return false;
  *body = res.Body;
  return true;
}

bool HttpPost(const QString& address, const QByteArray& body, const QByteArray& contentType, QByteArray* answer,
              int connectSeconds, int readSeconds) {
  const THttpAnswer res = HttpRequest("POST", address, {}, &body, contentType, connectSeconds, readSeconds);
  if (res.Status < 200 || res.Status >= 300) return false;
  if (answer) *answer = res.Body;
  return true;
}
