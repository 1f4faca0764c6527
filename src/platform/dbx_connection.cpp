#include "platform/dbx_connection.h"

#include <httplib.h>

#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <chrono>
#include <mutex>

#include "platform/dbx_command.h"
#include "platform/dbx_error.h"

namespace {

void SetTimeout(httplib::Client& c, void (httplib::Client::*setter)(time_t, time_t), int ms) {
  if (ms <= 0) ms = 24 * 3600 * 1000;
  (c.*setter)(ms / 1000, (ms % 1000) * 1000);
}

// The socket error of a failed request, in the words the error handler knows.
[[noreturn]] void RaiseNetworkError(httplib::Error error, bool timedOut) {
  switch (error) {
    case httplib::Error::Connection: throw TDBXNetworkError(10061, QStringLiteral("Connection refused."));
    case httplib::Error::ConnectionTimeout: throw TDBXNetworkError(10060, QStringLiteral("Connection timed out."));
    case httplib::Error::Read:
    case httplib::Error::Write:
      if (timedOut) throw TDBXNetworkError(10060, QStringLiteral("Connection timed out."));
      throw TDBXNetworkError(10054, QStringLiteral("Connection reset by peer."));
    default:
      throw TDBXNetworkError(10053, QStringLiteral("Software caused connection abort (%1).")
                                        .arg(QString::fromStdString(httplib::to_string(error))));
  }
}

std::mutex& SessionMutex() {
  static std::mutex m;
  return m;
}
std::string& SessionToken() {
  static std::string token;
  return token;
}

std::string SessionText() {
  std::lock_guard lock(SessionMutex());
  return SessionToken();
}

}  // namespace

QString OperatorSession() { return QString::fromStdString(SessionText()); }

void SetOperatorSession(const QString& aToken) {
  std::lock_guard lock(SessionMutex());
  SessionToken() = aToken.toStdString();
}

struct TDBXConnection::Impl {
  std::mutex requestMutex;  // one request at a time
  mutable std::mutex mutex;  // client and options
  std::shared_ptr<httplib::Client> client;
  TDBXConnectionOptions options;

  std::shared_ptr<httplib::Client> Client(TDBXConnectionOptions* opts) const {
    std::lock_guard lock(mutex);
    if (opts) *opts = options;
    return client;
  }
};

TDBXConnection::TDBXConnection() : d(std::make_unique<Impl>()) {}
TDBXConnection::~TDBXConnection() = default;

TDBXCommand* TDBXConnection::CreateCommand() { return new TDBXCommand(this); }

bool TDBXConnection::IsOpen() const { return d->Client(nullptr) != nullptr; }

void TDBXConnection::Open(const TDBXConnectionOptions& options) {
  {
    auto c = std::make_shared<httplib::Client>(options.host.toStdString(), options.port);
    c->set_keep_alive(true);
    c->set_tcp_nodelay(true);
    SetTimeout(*c, &httplib::Client::set_connection_timeout, options.connectTimeoutMs);
    SetTimeout(*c, &httplib::Client::set_read_timeout, options.communicationTimeoutMs);
    SetTimeout(*c, &httplib::Client::set_write_timeout, options.communicationTimeoutMs);
    c->set_basic_auth(options.user.toStdString(), options.password.toStdString());
    std::lock_guard lock(d->mutex);
    d->client = std::move(c);
    d->options = options;
  }
  try {
    Post(ServerMethodWire::ConnectPath, QByteArrayLiteral("{}"));
  } catch (...) {
    Close();
    throw;
  }
}

void TDBXConnection::Close() {
  std::shared_ptr<httplib::Client> old;
  {
    std::lock_guard lock(d->mutex);
    old = std::move(d->client);
  }
  // Breaks off a request in flight on another thread.
  if (old) old->stop();
}

QJsonObject TDBXConnection::Post(const char* path, const QByteArray& body) { return Post(path, body, -1); }

QJsonObject TDBXConnection::Post(const char* path, const QByteArray& body, int readTimeoutMs) {
  QJsonParseError pe;
  const QJsonDocument doc = QJsonDocument::fromJson(PostText(path, body, readTimeoutMs), &pe);
  if (pe.error != QJsonParseError::NoError || !doc.isObject())
    throw TDBXError(QStringLiteral("The application server's answer is not a JSON object"));
  return doc.object();
}

QByteArray TDBXConnection::PostText(const char* path, const QByteArray& body, int readTimeoutMs) {
  std::lock_guard lock(d->requestMutex);
  TDBXConnectionOptions options;
  const std::shared_ptr<httplib::Client> client = d->Client(&options);
  if (!client) throw TDBXError(QStringLiteral("The connection to the application server is closed"));
  httplib::Client& c = *client;
  const int timeout = readTimeoutMs >= 0 ? readTimeoutMs : options.communicationTimeoutMs;
  if (readTimeoutMs >= 0) SetTimeout(c, &httplib::Client::set_read_timeout, readTimeoutMs);
  const auto started = std::chrono::steady_clock::now();
  // The answer goes into one buffer of its announced length: a month's
  // packet is tens of megabytes, and each further copy costs its pages.
  QByteArray answer;
  httplib::Request req;
  req.method = "POST";
  req.path = path;
  req.headers.emplace("Content-Type", ServerMethodWire::ContentType);
  if (const std::string session = SessionText(); !session.empty())
    req.headers.emplace(ServerMethodWire::SessionHeader, session);
  req.body.assign(body.constData(), size_t(body.size()));
  req.content_receiver = [&answer](const char* data, size_t n, uint64_t offset, uint64_t length) {
    if (offset == 0) {
      answer.clear();
      // The announced length is the peer's word: reserve no more than a bound.
      if (length > 0) answer.reserve(qsizetype(std::min<uint64_t>(length, uint64_t(256) << 20)));
    }
    answer.append(data, qsizetype(n));
    return true;
  };
  httplib::Result res = c.send(req);
  if (readTimeoutMs >= 0) SetTimeout(c, &httplib::Client::set_read_timeout, options.communicationTimeoutMs);
  if (!res) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    RaiseNetworkError(res.error(), timeout > 0 && elapsed >= timeout);
  }
  if (res->has_header(ServerMethodWire::SessionHeader))
    SetOperatorSession(QString::fromStdString(res->get_header_value(ServerMethodWire::SessionHeader)));
  if (res->status != 200) {
    QString text = QJsonDocument::fromJson(answer).object().value(QStringLiteral("error")).toString();
    if (text.isEmpty())
      text = QStringLiteral("The application server answered HTTP status %1").arg(res->status);
    throw TDBXError(text, res->status);
  }
  return answer;
}
