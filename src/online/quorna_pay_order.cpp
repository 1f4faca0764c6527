/*
 * Asks the cloud, with blocking calls, which member confirmed a pay order or a nonce, and posts
 * the finished order. Both lookups share one helper that turns an empty, failed or unreadable
 * reply into an empty string. Each request takes the current token, and an authentication failure
 * triggers a re-login for later calls; the failed request itself is not repeated.
 */
#include "online/quorna_pay_order.h"

#include "foundation/json_value.h"
#include "online/quorna_auth.h"

namespace {

// A failed re-login is swallowed here, so the caller goes on to judge the reply it already holds.
void ReLoginOn401(const THTTPResult& r) {
  if (!r.IfAuthIssue) return;
  try {
    QuornaReLogin();
  } catch (...) {
    // The next call asks with the new token.
  }
}

QString ClientIdOf(const QString& aBase, const QString& aPath) {
  THTTP http(aBase);
  http.SetAuthToken(GetQuornaToken());
  THTTPResult r;
  http.GetSync(aPath, r);
  ReLoginOn401(r);
  if (r.IfResponseEmpty || !r.IfOk) return QString();
  const auto reply = TJsonValue::Parse(r.Response.toUtf8());
  // A body that is not a JSON object counts as no confirmation, the same as an error status.
  if (!reply || !reply->IsObject()) return QString();
  const TJsonValue* id = reply->Find(QStringLiteral("clientId"));
  return id ? id->Text() : QString();
}

}  // namespace

std::vector<TMappedField> PayOrderDTO::MappedFields() const {
  // The amount is converted to a double so that it goes out as a JSON number.
  return {{QStringLiteral("Fid"), id},
          {QStringLiteral("FshopId"), shopId},
          {QStringLiteral("FdateTime"), MapDateTime(dateTime)},
          {QStringLiteral("FclientId"), clientId},
          {QStringLiteral("FopenId"), openId},
          {QStringLiteral("ForderId"), orderId},
          {QStringLiteral("Fremark"), remark},
          {QStringLiteral("Fmoney"), TJsonValue(money.toDouble())},
          {QStringLiteral("FpayType"), payType},
          {QStringLiteral("FfinishTime"), MapDateTime(finishTime)},
          {QStringLiteral("FfinishUserId"), finishUserId},
          {QStringLiteral("FfinishId"), finishId},
          {QStringLiteral("FpayState"), payState}};
}

QString TQuornaPayOrder::GetClientCheckout(const QString& pvOrderID, int CheckTime) {
  return ClientIdOf(Quorna_URI, QStringLiteral("client/payorder/%1/checkTime/%2").arg(CloudPathSegment(pvOrderID)).arg(CheckTime));
}

QString TQuornaPayOrder::GetClientSupplement(const QString& pvOrderID) {
  const QString id = ClientIdOf(Quorna_URI, QStringLiteral("client/getClientId/nonceStr/") + CloudPathSegment(pvOrderID));
  return id == u"null" ? QString() : id;
}

QString TQuornaPayOrder::FinishPayOrder(const TJsonValue& json) {
  THTTP http(Quorna_URI);
  http.SetAuthToken(GetQuornaToken());
  THTTPResult r;
  http.PostSync(QStringLiteral("client/payorder/finish"), &json, r);
  ReLoginOn401(r);
  return r.Response.trimmed();
}
