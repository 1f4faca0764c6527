// What every client of the cloud member service shares: the two service
// addresses (shop parameters OnlineMemberServiceURI and
// OnlineAuthServiceURI, fixed when a client is made), the reading of error
// replies, the process-wide access token (memory only: never written,
// logged or shown) and the exception of every cloud error.
#pragma once
#include <QString>
#include <QStringList>

#include "foundation/wexo_errors.h"

class QObject;
struct THTTPResult;
class TJsonValue;

class EQuornaException : public EWexoException {
 public:
  using EWexoException::EWexoException;
};

// Stores the token of a successful login.
void SetQuornaToken(const QString& token);
// The stored token; raises EQuornaException "Quorna服务未登录" when there is
// none. Every cloud call reads it before it sends anything.
QString GetQuornaToken();
// Forgets the token (tests; the program keeps it until it ends).
void ResetQuornaToken();

class TQuornaBase {
 public:
  TQuornaBase();
  virtual ~TQuornaBase() = default;

  static QString GetQuornaBaseUri();
  static QString GetQuornaAuthUri();
  // The checked shops of a shop check-combo box, else DefaultShopList
  // without quotes, split at "," (empty pieces skipped).
  static QStringList GetShopID(const QObject* aComPonent);
  // Shows the reply's "messages" with its "timeStamp"; nothing without
  // messages.
  static void HandleQuornaMessage(const TJsonValue* json);

  // Always raise EQuornaException: the four labelled lines of a JSON error
  // object, else "非法的返回内容" (text) or "非法的返回体 ..." (record).
  [[noreturn]] virtual void HandleError(const QString& content);
  [[noreturn]] virtual void HandleError(const THTTPResult& httpResult);

 protected:
  QString Quorna_URI;
  QString Quorna_Auth;
};
