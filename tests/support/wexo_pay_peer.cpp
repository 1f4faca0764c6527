/*
 * Plays the gateway's side of a payment from maps kept in memory. The handler set under "/api/"
 * runs on the web peer's threads while the test sets up and inspects the same maps from its own,
 * so FLock guards both sides. Serve() parses the JSON body, checks the signature with the key that
 * fits the path, and only then reads or changes coupons and orders. A wrong signature is answered
 * with an outer result_code of 400; a business failure keeps the outer 200 and says FAIL inside
 * the body.
 */
#include "tests/support/wexo_pay_peer.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QStringList>
#include <algorithm>

namespace {

// Numbers and booleans are signed as their text: 100 gives "100", true gives "true".
QString Text(const QJsonValue& v) { return v.isString() ? v.toString() : v.toVariant().toString(); }

}  // namespace

TWexoPayPeer::TWexoPayPeer() {
  // Set in the constructor's body, when the maps and counters the handler uses exist.
  FPeer.AddHandler("/api/", [this](const TWebPeer::Request& req, TWebPeer::Answer& a) { return Serve(req, a); });
}

// A second call for the same terminal replaces its activation key; a terminal key already issued
// stays in force.
void TWexoPayPeer::AddTerminal(const QString& aTerminalSn, const QString& aActivationKey) {
  std::lock_guard lock(FLock);
  FActivation[aTerminalSn] = aActivationKey;
}

QString TWexoPayPeer::TerminalKey(const QString& aTerminalSn) const {
  std::lock_guard lock(FLock);
  // find() rather than [], which would add an entry and isn't possible in a const method. Empty
  // until the terminal's first check-in.
  const auto i = FIssued.find(aTerminalSn);
  return i == FIssued.end() ? QString() : i->second;
}

int TWexoPayPeer::CheckIns() const {
  std::lock_guard lock(FLock);
  return FCheckIns;
}

int TWexoPayPeer::BadSignatures() const {
  std::lock_guard lock(FLock);
  return FBadSignatures;
}

void TWexoPayPeer::SetECouponKey(const QString& aKey) {
  std::lock_guard lock(FLock);
  FECouponKey = aKey;
}

void TWexoPayPeer::AddECoupon(const QString& aCode, const QString& aName, const QString& aAmount) {
  std::lock_guard lock(FLock);
  FECoupons[aCode] = QJsonObject{{"ticketCode", aCode}, {"itemName", aName}, {"receiptAmount", aAmount},
                                 {"originalPrice", aAmount}};
}

bool TWexoPayPeer::ECouponUsed(const QString& aCode) const {
  std::lock_guard lock(FLock);
  return FUsedECoupons.count(aCode) > 0;
}

void TWexoPayPeer::SetPendingPrefix(const QString& aPrefix) {
  std::lock_guard lock(FLock);
  FPendingPrefix = aPrefix;
}

void TWexoPayPeer::Pay(const QString& aOrderSn) {
  std::lock_guard lock(FLock);
  // The count() check keeps [] from creating an order for an unknown number. The order becomes
  // PAID whatever state it was in.
  if (FOrders.count(aOrderSn)) FOrders[aOrderSn]["order_status"] = "PAID";
}

QString TWexoPayPeer::OrderStatus(const QString& aOrderSn) const {
  std::lock_guard lock(FLock);
  const auto i = FOrders.find(aOrderSn);
  return i == FOrders.end() ? QString() : i->second.value("order_status").toString();
}

// Signs every field but "sign" as name=value, sorted by name, joined by "&", with the key last.
// {"b": 2, "a": "x"} with key "k" hashes the text "a=x&b=2&key=k"; the result is the MD5 as 32 hex
// digits in capitals.
QString TWexoPayPeer::SignOf(const QJsonObject& aRequest, const QString& aKey) {
  QStringList names;
  for (auto i = aRequest.begin(); i != aRequest.end(); ++i)
    if (i.key() != u"sign") names << i.key();
  // The object's own order puts capitals before small letters ("B" before "a"); the signature
  // needs them sorted regardless of case ("a" before "B").
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  QStringList parts;
  for (const QString& n : names) parts << n + u'=' + Text(aRequest.value(n));
  if (parts.isEmpty()) return QString();
  const QByteArray text = (parts.join(u'&') + QStringLiteral("&key=") + aKey).toUtf8();
  return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toUpper());
}

// aCode is the business result inside the body, while the outer code is fixed at 200. The error
// text is left out when empty, so a success carries no error_code_des.
std::string TWexoPayPeer::Answer(const QString& aCode, const QJsonObject& aData, const QString& aError) const {
  QJsonObject body{{"result_code", aCode}, {"data", aData}};
  if (!aError.isEmpty()) body["error_code_des"] = aError;
  return QJsonDocument(QJsonObject{{"result_code", "200"}, {"body", body}}).toJson(QJsonDocument::Compact).toStdString();
}

bool TWexoPayPeer::Serve(const TWebPeer::Request& req, TWebPeer::Answer& a) {
  const QJsonObject r = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
  const QString path = QString::fromStdString(req.path);
  // Held until the answer is built. The mutex isn't recursive, so nothing called from here on may
  // lock it again: not Pay(), OrderStatus() or the other public methods that do.
  std::lock_guard lock(FLock);
  // Answers true because the request was dealt with; false would turn the refusal into a 404.
  auto refuse = [&](const char* why) {
    a.body = QJsonDocument(QJsonObject{{"result_code", "400"}, {"error_code_des", QString::fromUtf8(why)}})
                 .toJson(QJsonDocument::Compact)
                 .toStdString();
    return true;
  };
  const QString terminal = r.value("terminal_sn").toString();
  const QString sign = r.value("sign").toString();
  if (path == u"/api/terminal/checkin") {
    const auto issued = FIssued.find(terminal);
    const auto activation = FActivation.find(terminal);
    // Either key will do for a check-in: the issued one renews it, and the activation key still
    // works after the first check-in.
    const bool byIssued = issued != FIssued.end() && SignOf(r, issued->second) == sign;
    const bool byActivation = activation != FActivation.end() && SignOf(r, activation->second) == sign;
    if (!byIssued && !byActivation) {
      ++FBadSignatures;
      return refuse("签名错误");
    }
    ++FCheckIns;
    // The counter runs over all terminals: T1 gets "T1-key-1", then T2 gets "T2-key-2". Storing
    // the new key ends the terminal's previous one at once.
    const QString key = QStringLiteral("%1-key-%2").arg(terminal).arg(++FNextKey);
    FIssued[terminal] = key;
    a.body = QJsonDocument(QJsonObject{{"result_code", "200"},
                                       {"body", QJsonObject{{"terminal_sn", terminal}, {"terminal_key", key}}}})
                 .toJson(QJsonDocument::Compact)
                 .toStdString();
    return true;
  }
  // Stands before the terminal check below because coupon requests are signed with the e-coupon
  // key. Any path under this prefix writes the coupon off, and until a key is set each one is
  // refused.
  if (path.startsWith(u"/api/ticket/")) {
    if (FECouponKey.isEmpty() || SignOf(r, FECouponKey) != sign) {
      ++FBadSignatures;
      return refuse("签名错误");
    }
    const QString code = r.value("ticketCode").toString();
    if (!FECoupons.count(code)) {
      a.body = Answer("FAIL", {}, QStringLiteral(u"券码不存在"));
      return true;
    }
    if (FUsedECoupons.count(code)) {
      a.body = Answer("FAIL", {}, QStringLiteral(u"券码已使用"));
      return true;
    }
    FUsedECoupons.insert(code);
    // A copy, so the stored coupon never gets a transaction number. The code is already in the
    // set, so the first coupon written off gets TR1, the second TR2.
    QJsonObject used = FECoupons[code];
    used.insert("ticketTransId", QStringLiteral("TR%1").arg(FUsedECoupons.size()));
    a.body = Answer("SUCCESS", used);
    return true;
  }
  // From here on only the last issued key counts; a terminal that hasn't checked in is refused
  // even with its activation key.
  const auto issued = FIssued.find(terminal);
  if (issued == FIssued.end() || SignOf(r, issued->second) != sign) {
    ++FBadSignatures;
    return refuse("签名错误");
  }
  const QString order = r.value("client_order_sn").toString();
  // The part of an order the caller sees. trade_no repeats sn and appears only once money has
  // moved, so a CREATED or cancelled order has none.
  auto data = [&](const QJsonObject& o) {
    QJsonObject d{{"sn", o.value("sn")}, {"order_status", o.value("order_status")},
                  {"client_order_sn", order}, {"total_free", o.value("total_free")},
                  {"payway", o.value("payway")}, {"sub_payway", o.value("sub_payway")}};
    if (o.contains("qr_code")) d["qr_code"] = o.value("qr_code");
    if (o.value("order_status").toString() == u"PAID" || o.value("order_status").toString() == u"REFUNDED") d["trade_no"] = o.value("sn");
    return d;
  };
  if (path == u"/api/spay/v1/scanpay" || path == u"/api/spay/v1/precreate") {
    const bool scan = path.endsWith(u"scanpay");
    // Numbers start at 7001, as FNextSn is raised before use. A repeated client_order_sn replaces
    // the earlier order under a new number.
    QJsonObject o{{"sn", QString::number(++FNextSn)}, {"total_free", r.value("total_free")},
                  {"payway", r.value("payway")}, {"sub_payway", scan ? QStringLiteral("1") : r.value("sub_payway").toString()}};
    // A precreated order always waits for its payer. A scan waits only if its code has the pending
    // prefix: with "99", "9912" stays CREATED and "1299" is PAID. The empty prefix is ruled out
    // first, since every text starts with it.
    const bool pending = !scan || (!FPendingPrefix.isEmpty() && r.value("dynamic_id").toString().startsWith(FPendingPrefix));
    o["order_status"] = pending ? "CREATED" : "PAID";
    if (!scan) o["qr_code"] = QStringLiteral("https://qr.test/") + o.value("sn").toString();
    FOrders[order] = o;
    // A waiting scan answers IN_PROGRESS; a precreate answers SUCCESS though its order is still
    // CREATED, because making the QR code is all it was asked for.
    a.body = Answer(scan && !pending ? "SUCCESS" : scan ? "IN_PROGRESS" : "SUCCESS", data(o));
    return true;
  }
  // Looked up before the path is, so an unknown order answers FAIL on any remaining path.
  const auto found = FOrders.find(order);
  if (found == FOrders.end()) {
    a.body = Answer("FAIL", {}, QStringLiteral(u"订单不存在"));
    return true;
  }
  // A reference: the state changes below must reach FOrders, where later queries and OrderStatus()
  // read them.
  QJsonObject& o = found->second;
  if (path == u"/api/spay/v1/query") {
    a.body = Answer("SUCCESS", data(o));
  } else if (path == u"/api/spay/v1/cancel") {
    // Only a waiting order can be cancelled. The refusal still carries the order, so the caller
    // sees, say, that it was PAID meanwhile.
    if (o.value("order_status").toString() != u"CREATED") {
      a.body = Answer("FAIL", data(o), QStringLiteral(u"订单不可撤销"));
    } else {
      o["order_status"] = "PAY_CANCELED";
      a.body = Answer("SUCCESS", data(o));
    }
  } else if (path == u"/api/spay/v1/refund") {
    // A refund takes the whole order and reads no amount; a second one fails, as the state is then
    // REFUNDED.
    if (o.value("order_status").toString() != u"PAID") {
      a.body = Answer("FAIL", {}, QStringLiteral(u"订单未支付"));
    } else {
      o["order_status"] = "REFUNDED";
      a.body = Answer("SUCCESS", data(o));
    }
  } else {
    return false;
  }
  return true;
}
