// TServerEndpoint: what the server answers to one request of the
// server-method transport, apart from HTTP itself (THttpServer): the
// credentials check, decoding, dispatch to the rule method, encoding of the
// parameters and the result, the callback channel's requests, and the call
// log.
#pragma once
#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "appserver/callback_hub.h"
#include "appserver/http_service.h"
#include "appserver/rule_registry.h"

namespace spdlog {
class logger;
}
class TBurstWork;
class TDatabase;
class TLoginThrottle;
class TOperatorSessions;

class TServerEndpoint : public THttpService {
 public:
  TServerEndpoint(TRuleRegistry& registry, TDatabase& db, TCallbackHub& hub, TLoginThrottle& throttle, const QString& user,
                  const QString& password, std::shared_ptr<spdlog::logger> logger);
  ~TServerEndpoint() override;  // the work after bursts of calls run first

  QString ChannelName = QStringLiteral("LZDLAChannel");
  int PollMaxWaitMs = 30000;
  // Runs after a call that wrote to the database (the chain tells the
  // other servers); none by default.
  std::function<void()> AfterWrite;
  // The operators' sessions: the guarded methods (method_rights.h) are
  // refused without one holding their right. None: every call is refused
  // that needs one.
  TOperatorSessions* Sessions = nullptr;

  // A request whose credentials were accepted (user: the DataSnap user;
  // peer: the source address; session: the operator session's token the
  // request carried). Runs on a worker thread.
  TEndpointAnswer Handle(const std::string& path, const QString& user, const std::string& body, const QString& peer,
                         const QString& session = QString());
  // Handle, except that a call of a method that checks a password is
  // decoded here and carried out by toPasswordPool (null: here too), and,
  // with toWorkers, any other request but a call of a quick method is
  // carried out by toWorkers; done runs once with the answer, on the thread
  // that carried the call out.
  void Handle(const std::string& path, const QString& user, const std::string& body, const QString& peer,
              const QString& session, const TDefer& toPasswordPool, TDone done,
              const TDefer& toWorkers = nullptr) override;
  // A channel poll: done runs once with the answer, at once or when a
  // message arrives; *wait is how long the poll may wait, after which the
  // server calls EndPoll with the number answered (0: done already ran).
  // session: the operator session's token the poll carried; the channel
  // client is bound to it (callback_hub.h).
  uint64_t StartPoll(const std::string& body, std::function<void(TEndpointAnswer)> done,
                     std::chrono::milliseconds* wait, const QString& session = QString()) override;
  void EndPoll(uint64_t waiter) override;
  // Ends the operator sessions of these keys (the hub's ended registrations).
  void EndSessions(const QStringList& keys);
  // Ends those of the hub's dropped registrations' sessions that no server
  // has seen used since.
  void EndDroppedSessions(const QStringList& keys);
  // The sessions of the workstations polling here count as used.
  void TouchPollingSessions();

  // The credentials check: constant time in the length of the secrets.
  bool Authenticate(const std::string& authorization, QString* user) const;
  // Authenticate, except that the header accepted last on the same
  // connection (*accepted) is accepted again without its digests: the
  // endpoint's credentials stay the same for its life.
  bool Authenticate(const std::string& authorization, QString* user, TAcceptedCredential* accepted) const override;

  static TEndpointAnswer Error(int status, const QString& text);
  // A call that took longer is logged at warn level (others at debug).
  static constexpr double SlowCallMs = 1000;

 private:
  // Decodes the parameters of a call of m.
  using TDecode =
      std::function<bool(const TRuleMethod& m, const QString& text, std::vector<TDBXValue>* values, QString* error)>;
  // A call of cls.method, both names checked already.
  void Call(const QString& cls, const QString& method, const TDecode& decode, const QString& user,
            const QString& peer, const QString& session, const TDefer& toPasswordPool,
            const TDefer& toWorkers, TDone done);
  // Calls a decoded method (text: its "TClass.Method"): the answer, logged.
  TEndpointAnswer Run(const TRuleMethod& m, std::vector<TDBXValue>& values, const QString& text,
                      const QString& user, const QString& peer, const QString& session,
                      std::chrono::steady_clock::time_point started);
  // Empty when the call may run: else why it is refused (method_rights.h).
  // oOperator, oRights: the operator of the call's session and its rights,
  // "" without one.
  QString Refusal(const TRuleMethod& m, const std::vector<TDBXValue>& values, const QString& session,
                  QString& oOperator, QString& oRights);
  TEndpointAnswer Logged(const QString& call, std::chrono::steady_clock::time_point started, TEndpointAnswer a,
                         const QString& failure);
  TEndpointAnswer Describe(const QJsonObject& request);
  TEndpointAnswer Channel(const std::string& path, const QJsonObject& request, const QString& peer,
                          const QString& session);

  TRuleRegistry& FRegistry;
  TDatabase& FDb;
  TCallbackHub& FHub;
  TLoginThrottle& FThrottle;
  QByteArray FUserDigest;
  QByteArray FPasswordDigest;
  std::shared_ptr<spdlog::logger> FLog;
  std::unique_ptr<TBurstWork> FAfterBursts;  // the calls' TRuleContext::afterBursts
};
