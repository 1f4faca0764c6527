// TWexoPayPeer: the shop's pay gateway of a test on a web peer. It checks
// every request's MD5 signature with the key it holds for the caller (a
// terminal's activation key until its first check-in, then the terminal
// key it issued; the e-coupon key for coupons), keeps orders by the
// caller's order number (paid at once, or IN_PROGRESS until the test pays
// or cancels them), writes an e-coupon off once, and counts what it did.
// Faults ("405 Not Allowed", an empty reply) come from the web peer's
// scripts (Peer()).
#pragma once
#include <QJsonObject>
#include <QString>
#include <map>
#include <mutex>
#include <set>

#include "tests/support/web_peer.h"

class TWexoPayPeer {
 public:
  TWexoPayPeer();

  TWebPeer& Peer() { return FPeer; }
  QString BaseUrl() const { return FPeer.BaseUrl(); }

  // A terminal the gateway's operator set up, with its activation key.
  void AddTerminal(const QString& aTerminalSn, const QString& aActivationKey);
  QString TerminalKey(const QString& aTerminalSn) const;  // the last issued
  int CheckIns() const;
  void SetECouponKey(const QString& aKey);
  // A coupon whose receipt and original price are aAmount.
  void AddECoupon(const QString& aCode, const QString& aName, const QString& aAmount);
  bool ECouponUsed(const QString& aCode) const;
  // Scanned codes starting with this text stay IN_PROGRESS until Pay().
  void SetPendingPrefix(const QString& aPrefix);
  void Pay(const QString& aOrderSn);
  // The order's state: "CREATED", "PAID", "PAY_CANCELED", "REFUNDED"; empty
  // when unknown.
  QString OrderStatus(const QString& aOrderSn) const;
  int BadSignatures() const;

  // The signature the gateway expects (independent of the client's).
  static QString SignOf(const QJsonObject& aRequest, const QString& aKey);

 private:
  bool Serve(const TWebPeer::Request& req, TWebPeer::Answer& a);
  std::string Answer(const QString& aCode, const QJsonObject& aData, const QString& aError = QString()) const;

  TWebPeer FPeer;
  mutable std::mutex FLock;
  std::map<QString, QString> FActivation, FIssued;  // by terminal
  int FCheckIns = 0, FBadSignatures = 0, FNextKey = 0, FNextSn = 7000;
  QString FECouponKey, FPendingPrefix;
  std::map<QString, QJsonObject> FECoupons;
  std::set<QString> FUsedECoupons;
  std::map<QString, QJsonObject> FOrders;  // by client_order_sn
};
