// TServerEndpoint: what the server answers to one request of the
// server-method transport, apart from HTTP itself: authentication,
// decoding, dispatch to the rule method, encoding of the parameters and the
// result, the callback channel's requests, and the call log.
#pragma once
#include <QByteArray>
#include <QString>
#include <memory>
#include <string>

#include "appserver/callback_hub.h"
#include "appserver/rule_registry.h"

namespace spdlog {
class logger;
}
class TDatabase;

struct TEndpointAnswer {
  int status = 200;
  std::string body;  // JSON
};

class TServerEndpoint {
 public:
  TServerEndpoint(TRuleRegistry& registry, TDatabase& db, TCallbackHub& hub, const QString& user,
                  const QString& password, std::shared_ptr<spdlog::logger> logger);

  QString ChannelName = QStringLiteral("LZDLAChannel");
  int PollMaxWaitMs = 30000;

  // path: the request path; authorization: the Authorization header.
  TEndpointAnswer Handle(const std::string& path, const std::string& authorization, const std::string& body);

  // The credentials check: constant time in the length of the secrets.
  bool Authenticate(const std::string& authorization, QString* user) const;

  static TEndpointAnswer Error(int status, const QString& text);

 private:
  TEndpointAnswer Call(const QJsonObject& request, const QString& user);
  TEndpointAnswer Describe(const QJsonObject& request);
  TEndpointAnswer Channel(const std::string& path, const QJsonObject& request);

  TRuleRegistry& FRegistry;
  TDatabase& FDb;
  TCallbackHub& FHub;
  QByteArray FUserDigest;
  QByteArray FPasswordDigest;
  std::shared_ptr<spdlog::logger> FLog;
};
