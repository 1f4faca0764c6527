#include "platform/dbx_connection.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <chrono>
#include <mutex>

#include "platform/dbx_command.h"
#include "platform/dbx_error.h"
#include "platform/http_link.h"

namespace {

// The socket error of a failed request, in the words the error handler knows.
[[noreturn]] void RaiseNetworkError(THttpLink::TFailure failure, bool timedOut) {
  switch (failure) {
    case THttpLink::TFailure::Connect: throw TDBXNetworkError(10061, QStringLiteral("Connection refused."));
    case THttpLink::TFailure::ConnectTimeout: throw TDBXNetworkError(10060, QStringLiteral("Connection timed out."));
    case THttpLink::TFailure::Read:
    case THttpLink::TFailure::Write:
      if (timedOut) throw TDBXNetworkError(10060, QStringLiteral("Connection timed out."));
      throw TDBXNetworkError(10054, QStringLiteral("Connection reset by peer."));
    default:
      throw TDBXNetworkError(10053, QStringLiteral("Software caused connection abort (%1).").arg(int(failure)));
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
  mutable std::mutex mutex;  // link and options
  std::shared_ptr<THttpLink> link;  // sends the credentials' and content type's lines
  TDBXConnectionOptions options;

  std::shared_ptr<THttpLink> Link(int* communicationTimeoutMs = nullptr) const {
    std::lock_guard lock(mutex);
    if (communicationTimeoutMs) *communicationTimeoutMs = options.communicationTimeoutMs;
    return link;
  }
};

TDBXConnection::TDBXConnection() : d(std::make_unique<Impl>()) {}
TDBXConnection::~TDBXConnection() = default;

TDBXCommand* TDBXConnection::CreateCommand() { return new TDBXCommand(this); }

bool TDBXConnection::IsOpen() const { return d->Link() != nullptr; }

void TDBXConnection::Open(const TDBXConnectionOptions& options) {
  {
    const QByteArray credentials = (options.user + QLatin1Char(':') + options.password).toUtf8().toBase64();
    auto link =
        std::make_shared<THttpLink>(options.host.toStdString(), options.port,
                                    "Authorization: Basic " + credentials.toStdString() +
                                        "\r\nContent-Type: " + ServerMethodWire::ContentType + "\r\n");
    link->SetTimeouts(options.connectTimeoutMs, options.communicationTimeoutMs,
                      options.communicationTimeoutMs);
    std::lock_guard lock(d->mutex);
    d->link = std::move(link);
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
  std::shared_ptr<THttpLink> old;
  {
    std::lock_guard lock(d->mutex);
    old = std::move(d->link);
  }
  // Breaks off a request in flight on another thread.
  if (old) old->Abort();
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
  int communicationTimeoutMs = 0;
  const std::shared_ptr<THttpLink> link = d->Link(&communicationTimeoutMs);
  if (!link) throw TDBXError(QStringLiteral("The connection to the application server is closed"));
  const int timeout = readTimeoutMs >= 0 ? readTimeoutMs : communicationTimeoutMs;
  link->SetReadTimeout(timeout);
  const auto started = std::chrono::steady_clock::now();
  std::string sessionLine;
  if (const std::string session = SessionText(); !session.empty())
    sessionLine.append(ServerMethodWire::SessionHeader).append(": ").append(session).append("\r\n");
  THttpLink::TAnswer answer;
  THttpLink::TFailure failure;
  const bool ok = link->Post(path, sessionLine, body, &answer, &failure);
  if (readTimeoutMs >= 0) link->SetReadTimeout(communicationTimeoutMs);
  if (!ok) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    RaiseNetworkError(failure, timeout > 0 && elapsed >= timeout);
  }
  if (const std::string session = answer.Header(ServerMethodWire::SessionHeader); !session.empty())
    SetOperatorSession(QString::fromStdString(session));
  if (answer.status != 200) {
    QString text = QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("error")).toString();
    if (text.isEmpty())
      text = QStringLiteral("The application server answered HTTP status %1").arg(answer.status);
    throw TDBXError(text, answer.status);
  }
  return std::move(answer.body);
}
