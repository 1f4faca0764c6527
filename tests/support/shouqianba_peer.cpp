/*
 * Plays the payment service in memory. Signed requests go through Serve, which notes the body,
 * checks the signature, then follows the path to change a terminal or an order; the test reads the
 * outcome through the getters and stands in for the guest with Pay. Serve runs on the web peer's
 * threads, so one lock guards the state on both sides. A single counter numbers terminals, keys,
 * orders and trades.
 */
#include "tests/support/shouqianba_peer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonDocument>

namespace {

std::string Reply(const QString& aResult, const QJsonObject& aBiz) {
  return QJsonDocument(QJsonObject{{"result_code", aResult}, {"biz_response", aBiz}}).toJson().toStdString();
}
// Builds the two layers of a payment reply: the outer result_code is "200" even for a refusal, and
// the outcome stands in biz_response. A refused code gives PAY_FAIL inside, with error_code
// EXPIRED_BARCODE and the message "EXPIRED_BARCODE message".
std::string PayReply(const QString& aBizCode, const QJsonObject& aData, const QString& aError = QString()) {
  QJsonObject biz{{"result_code", aBizCode}, {"data", aData}};
  if (!aError.isEmpty()) {
    biz["error_code"] = aError;
    biz["error_message"] = aError + QStringLiteral(" message");
  }
  return Reply(QStringLiteral("200"), biz);
}

}  // namespace

TShouQianBaPeer::TShouQianBaPeer(const QString& aVendorSn, const QString& aVendorKey, const QString& aCode)
    : FVendorSn(aVendorSn), FVendorKey(aVendorKey), FCode(aCode) {
  // The peer already listens at this point, so the handler is added in the constructor body, when
  // the members Serve uses exist. The prefix "/" takes every path.
  FPeer.AddHandler("/", [this](const TWebPeer::Request& req, TWebPeer::Answer& a) { return Serve(req, a); });
}

bool TShouQianBaPeer::Serve(const TWebPeer::Request& req, TWebPeer::Answer& a) {
  std::lock_guard lock(FLock);
  const QString path = QString::fromStdString(req.path);
  // Images are answered before the signature check and leave no trace in FLast; every order gets
  // the same black square.
  if (path.startsWith(QStringLiteral("/upay/qr/"))) {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::black);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    a.contentType = "image/png";
    a.body = png.toStdString();
    return true;
  }
  // The signature covers the bytes as they arrived. Serialising the parsed object again could
  // change spacing or key order, and with them the MD5.
  const QByteArray raw = QByteArray::fromStdString(req.body);
  const QJsonObject body = QJsonDocument::fromJson(raw).object();
  // Noted before the signature is checked, so LastBody also shows requests that were refused.
  FLast[path] = body;
  // "Authorization: <sn> <md5(body + key)>"
  const QString auth = QString::fromStdString(req.Header("Authorization"));
  const QString signer = auth.section(u' ', 0, 0), sign = auth.section(u' ', 1);
  // A terminal has no key before its activation, so that call is signed with the vendor's; other
  // calls need the key FTerminals holds for the signer now.
  const QString key = path == u"/terminal/activate" ? (signer == FVendorSn ? FVendorKey : QString())
                                                     : (FTerminals.count(signer) ? FTerminals[signer] : QString());
  const QString expected =
      QString::fromLatin1(QCryptographicHash::hash(raw + key.toUtf8(), QCryptographicHash::Md5).toHex());
  // An unknown signer leaves the key empty and is refused for that alone, even if its sign equals
  // the MD5 of the bare body.
  if (key.isEmpty() || sign != expected) {
    ++FBadSignatures;
    a.body = Reply(QStringLiteral("400"), {{"error_code", "ILLEGAL_SIGN"}, {"error_message", "bad sign"}});
    return true;
  }
  auto newKey = [this] { return QStringLiteral("tk-%1").arg(++FNext); };
  if (path == u"/terminal/activate") {
    if (body.value("code").toString() != FCode) {
      a.body = Reply(QStringLiteral("400"), {{"error_code", "ACTIVATE_FAIL"}, {"error_message", "bad code"}});
      return true;
    }
    ++FActivations;
    // With the counter starting at 100, a first activation yields terminal T-101 with key tk-102,
    // and a check-in right after it yields tk-103.
    const QString sn = QStringLiteral("T-%1").arg(++FNext);
    FTerminals[sn] = newKey();
    a.body = Reply(QStringLiteral("200"), {{"terminal_sn", sn}, {"terminal_key", FTerminals[sn]}});
    return true;
  }
  const QString terminal = body.value("terminal_sn").toString();
  if (path == u"/terminal/checkin") {
    ++FCheckIns;
    // The new key replaces the old one at once: a later request still signed with the old one
    // counts as a bad signature.
    FTerminals[terminal] = newKey();
    a.body = Reply(QStringLiteral("200"), {{"terminal_sn", terminal}, {"terminal_key", FTerminals[terminal]}});
    return true;
  }
  const QString client = body.value("client_sn").toString();
  QJsonObject* order = nullptr;
  if (!client.isEmpty() && FOrders.count(client)) order = &FOrders[client];
  // The caller's number is tried first. The service's own sn is no key of the map, so finding an
  // order by it means walking them all. The pointer leads into the map, so cancel and refund below
  // change the stored order itself.
  if (!order && body.contains("sn"))
    for (auto& [c, o] : FOrders)
      if (o.value("sn") == body.value("sn")) order = &o;
  if (path == u"/upay/v2/pay" || path == u"/upay/v2/precreate") {
    // Set before the outcome is known, so it also names a payment that is then refused.
    FLastClientSn = client;
    QJsonObject o{{"sn", QStringLiteral("SQB%1").arg(++FNext)},
                  {"client_sn", client},
                  {"total_amount", body.value("total_amount")},
                  {"payway", body.value("payway").toString().isEmpty() ? QStringLiteral("3") : body.value("payway").toString()},
                  {"reflect", body.value("reflect")},
                  {"order_status", "CREATED"}};
    if (path == u"/upay/v2/pay") {
      // Returns before anything is stored: a refused code leaves no new order to query, though its
      // number is used up.
      if (body.value("dynamic_id").toString().startsWith(u'F')) {
        a.body = PayReply(QStringLiteral("PAY_FAIL"), {}, QStringLiteral("EXPIRED_BARCODE"));
        return true;
      }
      o["order_status"] = "PAID";
      // The counter is not advanced again, so the numbers match: order SQB103 gets trade TN103 and
      // payer-103.
      o["trade_no"] = QStringLiteral("TN%1").arg(FNext);
      o["payer_uid"] = QStringLiteral("payer-%1").arg(FNext);
      FOrders[client] = o;
      a.body = PayReply(QStringLiteral("PAY_SUCCESS"), o);
      return true;
    }
    // The address leads back to this peer, where the image branch at the top answers it.
    o["qr_code_image_url"] = BaseUrl() + QStringLiteral("/upay/qr/") + o.value("sn").toString() + QStringLiteral(".png");
    FOrders[client] = o;
    a.body = PayReply(QStringLiteral("PRECREATE_SUCCESS"), o);
    return true;
  }
  // Paying and precreating make their order and have returned by now; whatever follows needs an
  // existing one.
  if (!order) {
    a.body = PayReply(QStringLiteral("FAIL"), {}, QStringLiteral("ORDER_NOT_EXISTS"));
    return true;
  }
  if (path == u"/upay/v2/query") {
    a.body = PayReply(QStringLiteral("SUCCESS"), *order);
    return true;
  }
  if (path == u"/upay/v2/cancel") {
    // Once paid, an order can no longer be canceled, only refunded; the status stays PAID.
    if (order->value("order_status").toString() == u"PAID") {
      a.body = PayReply(QStringLiteral("CANCEL_FAIL"), {}, QStringLiteral("ORDER_PAID"));
      return true;
    }
    (*order)["order_status"] = "CANCELED";
    a.body = PayReply(QStringLiteral("CANCEL_SUCCESS"), *order);
    return true;
  }
  if (path == u"/upay/v2/refund") {
    (*order)["order_status"] = "REFUNDED";
    a.body = PayReply(QStringLiteral("REFUND_SUCCESS"), *order);
    return true;
  }
  // Reached only by an unhandled path that names a known order; the web peer turns false into a
  // 404.
  return false;
}

// Changes the stored order without any request, so the program learns of the payment at its next
// query. Call it after the precreate has stored the order.
void TShouQianBaPeer::Pay(const QString& aClientSn) {
  std::lock_guard lock(FLock);
  QJsonObject& o = FOrders[aClientSn];
  o["order_status"] = "PAID";
  o["trade_no"] = QStringLiteral("TN-QR-%1").arg(++FNext);
  o["payer_uid"] = QStringLiteral("payer-qr");
  o["finish_time"] = "1700000000000";
}

// Looks up with find, so asking for an unknown order does not create one.
QString TShouQianBaPeer::OrderStatus(const QString& aClientSn) const {
  std::lock_guard lock(FLock);
  auto it = FOrders.find(aClientSn);
  return it == FOrders.end() ? QString() : it->second.value("order_status").toString();
}

QString TShouQianBaPeer::LastClientSn() const {
  std::lock_guard lock(FLock);
  return FLastClientSn;
}

QString TShouQianBaPeer::TerminalKey(const QString& aTerminalSn) const {
  std::lock_guard lock(FLock);
  auto it = FTerminals.find(aTerminalSn);
  return it == FTerminals.end() ? QString() : it->second;
}

int TShouQianBaPeer::Activations() const {
  std::lock_guard lock(FLock);
  return FActivations;
}

int TShouQianBaPeer::CheckIns() const {
  std::lock_guard lock(FLock);
  return FCheckIns;
}

// Counts missing signatures and unknown signers as well as wrong sums.
int TShouQianBaPeer::BadSignatures() const {
  std::lock_guard lock(FLock);
  return FBadSignatures;
}

// The path must match exactly, leading slash included; an empty object means that no such request
// came.
QJsonObject TShouQianBaPeer::LastBody(const QString& aPath) const {
  std::lock_guard lock(FLock);
  auto it = FLast.find(aPath);
  return it == FLast.end() ? QJsonObject() : it->second;
}
