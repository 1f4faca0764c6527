#include "platform/http_get.h"

#include <httplib.h>

#include <QUrl>

bool HttpGet(const QString& address, QByteArray* body, const THttpHeaders& headers, int connectSeconds,
             int readSeconds) {
  const QUrl url(address.trimmed(), QUrl::TolerantMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) return false;
  QString host = url.host(QUrl::FullyEncoded);
  if (host.contains(u':')) host = u'[' + host + u']';
  const int port = url.port(scheme == u"https" ? 443 : 80);
  const std::string origin = (scheme + QStringLiteral("://") + host + u':' + QString::number(port)).toStdString();

  QString target = url.path(QUrl::FullyEncoded);
  if (target.isEmpty()) target = QStringLiteral("/");
  if (url.hasQuery()) target += u'?' + url.query(QUrl::FullyEncoded);

  httplib::Client client(origin);
  if (!client.is_valid()) return false;
  client.set_connection_timeout(connectSeconds, 0);
  client.set_read_timeout(readSeconds, 0);
  httplib::Headers sent;
  for (const auto& h : headers) sent.emplace(h.first.toStdString(), h.second.toStdString());
  httplib::Result res = client.Get(target.toStdString(), sent);
  if (!res || res->status < 200 || res->status >= 300) return false;
  // httplib answers once the whole body is in.
  *body = QByteArray::fromStdString(res->body);
  return true;
}
