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
  return client;
}

}  // namespace

bool HttpGet(const QString& address, QByteArray* body, const THttpHeaders& headers, int connectSeconds,
             int readSeconds) {
  std::string target;
  const auto client = ClientOf(address, &target, connectSeconds, readSeconds);
  if (!client) return false;
  httplib::Headers sent;
  for (const auto& h : headers) sent.emplace(h.first.toStdString(), h.second.toStdString());
  httplib::Result res = client->Get(target, sent);
  if (!res || res->status < 200 || res->status >= 300) return false;
  // httplib answers once the whole body is in.
  *body = QByteArray::fromStdString(res->body);
  return true;
}

bool HttpPost(const QString& address, const QByteArray& body, const QByteArray& contentType, QByteArray* answer,
              int connectSeconds, int readSeconds) {
  std::string target;
  const auto client = ClientOf(address, &target, connectSeconds, readSeconds);
  if (!client) return false;
  httplib::Result res = client->Post(target, body.toStdString(), contentType.toStdString());
  if (!res || res->status < 200 || res->status >= 300) return false;
  if (answer) *answer = QByteArray::fromStdString(res->body);
  return true;
}
