// TShouQianBaPeer: the payment aggregator of a test on a web peer. It
// checks every request's signature (MD5 of the body and the key: the
// vendor's for an activation, the terminal key it issued otherwise),
// activates terminals by the activation code, renews the terminal key at
// each check-in, keeps orders by the caller's order number (a scanned code
// is paid at once, refused when it starts with "F"; a QR order waits until
// the test pays it), cancels and refunds, and serves the QR image of an
// order. Faults come from the web peer's scripts (Peer()).
#pragma once
#include <QJsonObject>
#include <QString>
#include <map>
#include <mutex>

#include "tests/support/web_peer.h"

class TShouQianBaPeer {
 public:
  TShouQianBaPeer(const QString& aVendorSn, const QString& aVendorKey, const QString& aCode);

  TWebPeer& Peer() { return FPeer; }
  QString BaseUrl() const { return FPeer.BaseUrl(); }

  // The order (by client_sn as it arrived) paid by the guest.
  void Pay(const QString& aClientSn);
  // "CREATED", "PAID", "CANCELED", "REFUNDED"; empty when unknown.
  QString OrderStatus(const QString& aClientSn) const;
  QString LastClientSn() const;
  QString TerminalKey(const QString& aTerminalSn) const;
  int Activations() const;
  int CheckIns() const;
  int BadSignatures() const;
  // The body of the last request to a path ("/upay/v2/pay").
  QJsonObject LastBody(const QString& aPath) const;

 private:
  bool Serve(const TWebPeer::Request& req, TWebPeer::Answer& a);

  TWebPeer FPeer;
  QString FVendorSn, FVendorKey, FCode;
  mutable std::mutex FLock;
  std::map<QString, QString> FTerminals;   // sn -> key
  std::map<QString, QJsonObject> FOrders;  // client_sn -> order
  std::map<QString, QJsonObject> FLast;    // path -> body
  QString FLastClientSn;
  int FActivations = 0, FCheckIns = 0, FBadSignatures = 0, FNext = 100;
};
