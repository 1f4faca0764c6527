// TCloudPeer: the cloud member service of a test, two handlers on one web
// peer: the login service under /auth/ and the member service under
// /member/. Every member-service call must carry the token of the last
// login in its Authorization header (401 otherwise). An in-memory cloud of
// members, timed items, recharges, credit, arrears, checkouts and log rows
// answers the service's paths; error replies carry "path", "error",
// "exception" and "message". Faults per path come from the web peer's
// scripts (Peer()).
#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <mutex>

#include "tests/support/web_peer.h"

class TCloudPeer {
 public:
  explicit TCloudPeer(TWebPeer::Tls tls = TWebPeer::Tls::None);

  TWebPeer& Peer() { return FPeer; }
  QString AuthUri() const { return FPeer.BaseUrl() + "/auth/"; }
  QString MemberUri() const { return FPeer.BaseUrl() + "/member/"; }

  // The token the next login hands out is "token-<n>"; the current one.
  QString Token() const;
  // Makes the current token invalid (the next call answers 401).
  void ExpireToken();
  // Refuses logins with status 403 and this body while set.
  void RefuseLogins(const QString& body);
  int Logins() const;

  // The cloud's tables; "members", "memberByTime", "supplements",
  // "supplementTimes", "supplementWorkers", "supplementPayments", "credits",
  // "consumes", "arrearages", "backArrearages", "cardManagers",
  // "checkouts", "updateLogs", "cardChanges", "payOrders" (orderId and the
  // clientId that confirmed it), "moneyLogs", "integralChanges",
  // "clientStateChangeLogs", "nonces" (a recharge's nonceStr and the
  // clientId that confirmed it), "finishedPayOrders" (the bodies posted).
  void Put(const QString& table, const QJsonObject& row);
  QJsonArray Table(const QString& table) const;

 private:
  bool Serve(const TWebPeer::Request& req, TWebPeer::Answer& a);
  bool Login(const TWebPeer::Request& req, TWebPeer::Answer& a);

  TWebPeer FPeer;
  mutable std::mutex FLock;
  int FLogins = 0;
  QString FToken;
  QString FRefusal;
  bool FRefuse = false;
  int FNextAutoId = 100;
  std::map<QString, QJsonArray> FTables;
};
