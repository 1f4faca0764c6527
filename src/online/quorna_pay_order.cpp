#include "online/quorna_pay_order.h"

#include "online/cloud_http.h"
#include "online/json_value.h"
#include "online/quorna_auth.h"

QString TQuornaPayOrder::GetClientCheckout(const QString& pvOrderID, int CheckTime) {
  THTTP http(Quorna_URI);
  http.SetAuthToken(GetQuornaToken());
  THTTPResult r;
  http.GetSync(QStringLiteral("client/payorder/%1/checkTime/%2").arg(CloudPathSegment(pvOrderID)).arg(CheckTime), r);
  if (r.IfAuthIssue) {
    try {
      QuornaReLogin();
    } catch (...) {
      // The next tick asks with the new token.
    }
  }
  if (r.IfResponseEmpty || !r.IfOk) return QString();
  const auto reply = TJsonValue::Parse(r.Response.toUtf8());
  if (!reply || !reply->IsObject()) return QString();
  const TJsonValue* id = reply->Find(QStringLiteral("clientId"));
  return id ? id->Text() : QString();
}
