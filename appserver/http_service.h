// THttpService: what THttpServer asks of the service behind it for each
// request: the credentials check, the answer of a request and the waits of
// long polls. TServerEndpoint is the application server's.
#pragma once
#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

struct TEndpointAnswer {
  TEndpointAnswer(int aStatus = 200, std::string aBody = {}, std::string aSession = {})
      : status(aStatus), body(std::move(aBody)), session(std::move(aSession)) {}
  int status;
  std::string body;     // JSON
  std::string session;  // a session a login opened (ServerMethodWire::SessionHeader)
  // A packet the JSON holds at byte packetAt of body, sent from its own
  // block (body is the text around it).
  QByteArray packet;
  size_t packetAt = 0;
};

class THttpService {
 public:
  virtual ~THttpService() = default;

  // A header this service accepted on one connection, and its user.
  struct TAcceptedCredential {
    std::string authorization;
    QString user;
  };
  // The credentials check; the header accepted last on the same connection
  // (*accepted) may be accepted again without its digests.
  virtual bool Authenticate(const std::string& authorization, QString* user, TAcceptedCredential* accepted) const = 0;

  // Hands a job to a pool of threads.
  using TDefer = std::function<void(std::function<void()>)>;
  using TDone = std::function<void(TEndpointAnswer)>;
  // A request whose credentials were accepted: done runs once with the
  // answer. Called on an I/O thread with toWorkers (the service may hand the
  // work on to it) or on a worker without.
  virtual void Handle(const std::string& path, const QString& user, const std::string& body, const QString& peer,
                      const QString& session, const TDefer& toPasswordPool, TDone done,
                      const TDefer& toWorkers = nullptr) = 0;
  // A channel poll: done runs once with the answer, at once or later; *wait
  // is how long the poll may wait, after which the server calls EndPoll
  // with the number answered (0: done already ran); session: the operator
  // session's token the poll carried.
  virtual uint64_t StartPoll(const std::string& body, std::function<void(TEndpointAnswer)> done,
                             std::chrono::milliseconds* wait, const QString& session = QString()) = 0;
  virtual void EndPoll(uint64_t waiter) = 0;
};
