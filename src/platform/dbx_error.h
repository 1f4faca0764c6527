// Errors of the server-method transport.
//
// TDBXError: the server refused or failed a call; the message is the server's
// own text (a refused login: "Authentication manager rejected user
// credentials ...").
// TDBXNetworkError: the server could not be reached or the link broke; the
// message is a socket error in the form the error handler knows
// ("Socket Error # 10061" + CRLF + "Connection refused.").
#pragma once
#include <QString>
#include <stdexcept>

class TDBXError : public std::runtime_error {
 public:
  explicit TDBXError(const QString& message, int errorCode = 0)
      : std::runtime_error(message.toStdString()), FErrorCode(errorCode) {}
  QString Message() const { return QString::fromUtf8(what()); }
  // The HTTP status of a refusal; 0 for errors raised on this side.
  int ErrorCode() const { return FErrorCode; }

 private:
  int FErrorCode;
};

class TDBXNetworkError : public TDBXError {
 public:
  TDBXNetworkError(int socketError, const QString& text)
      : TDBXError(QStringLiteral("Socket Error # %1\r\n%2").arg(socketError).arg(text)),
        FSocketError(socketError) {}
  int SocketError() const { return FSocketError; }

 private:
  int FSocketError;
};

// The text a refused login carries, as the server sends it.
inline constexpr const char16_t* DBXAuthenticationRejectedText = u"Authentication manager rejected user credentials";
