/*
 * Resolves a payment code in two steps: the web service's reply is taken as a member id, and that
 * id loads the member into the caller's data set.
 */
#include "online/member_code.h"

#include "foundation/system_parameter.h"
#include "online/cloud_http.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"

QString MemberCodeURI(const QString& aCode) {
  QString uri = ShopParameter.LorVaneServiceApi + QStringLiteral("member/shoping_code/client/{crmConfigId}/{shopingCode}");
  uri.replace(QStringLiteral("{crmConfigId}"), CloudPathSegment(ShopParameter.OnlineDestineTenantId));
  uri.replace(QStringLiteral("{shopingCode}"), CloudPathSegment(aCode));
  return uri;
}

TMemberCodeAnswer QueryClientByCode(const QString& aCode, TClientDataSet* aClient) {
  TMemberCodeAnswer answer;
  // Without a service address nothing is requested and aClient keeps its contents.
  if (ShopParameter.LorVaneServiceApi.trimmed().isEmpty()) {
    answer.Message = HTTPException().message();
    return answer;
  }
  THTTP http(MemberCodeURI(aCode));
  const QString reply = http.Get();
  if (reply.isEmpty()) {
    answer.Notice = MemberCodeNoticeText;
    return answer;
  }
  // From here on the previous contents of aClient are lost, even if no member is found.
  aClient->Close();
  aClient->SetData(TClientRuleClient().GetVByID(reply));
  // A reply that loads no member is taken for the service's message.
  if (!aClient->Active() || aClient->IsEmpty()) {
    answer.Message = reply;
    return answer;
  }
  answer.Found = true;
  answer.ClientID = aClient->FieldByName(QStringLiteral("F_ID"))->AsString();
  return answer;
}
