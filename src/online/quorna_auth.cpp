#include "online/quorna_auth.h"

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/system_parameter.h"

std::vector<TMappedField> TLoginWexoDTO::MappedFields() const {
  return {{QStringLiteral("userId"), userId},
          {QStringLiteral("tenantId"), tenantId},
          {QStringLiteral("shopCode"), shopCode},
          {QStringLiteral("shopId"), shopId},
          {QStringLiteral("sign"), sign}};
}

TLoginWexoDTO TLoginWexoDTO::Current() {
  const auto shop = ShopParameterCopy();
  TLoginWexoDTO dto;
  dto.userId = LoginUserName;
  dto.tenantId = shop.OnlineDestineTenantId;
  dto.shopCode = shop.OnlineDestineTenantCode;
  dto.shopId = CurrentShopID;
  return dto;
}

bool TQuornaAuth::Login(const TLoginWexoDTO& loginWexoDTO, QString& oMessage) {
  oMessage.clear();
  THTTP http(Quorna_Auth);
  THTTPResult r;
  http.PostObjectSync(QStringLiteral("auth/wexo/login"), &loginWexoDTO, r);
  if (!r.IfOk) {
    oMessage = r.Response.trimmed();
    return false;
  }
  const auto json = TJsonValue::Parse(r.Response.toUtf8());
  const TJsonValue* token = json && json->IsObject() ? json->FindPath(QStringLiteral("data.token")) : nullptr;
  if (!token || !token->IsString() || token->AsString().isEmpty())
    throw EQuornaException(QStringLiteral(u"登录回复中没有 data.token"));
  oMessage = token->AsString();
  SetQuornaToken(oMessage);
  return true;
}

bool TQuornaAuth::Test(QString& oMessage) {
  THTTP http(Quorna_URI);
  http.SetAuthToken(GetQuornaToken());
  bool ok = false;
  const QString body = http.GetSync(QStringLiteral("supplement/test-auth"), ok);
  if (!ok) oMessage = body;
  return ok;
}

bool QuornaDoLogin(QString* status) {
  QString message;
  if (TQuornaAuth().Login(TLoginWexoDTO::Current(), message)) {
    if (status) *status = QStringLiteral(u"登录成功");
    return true;
  }
  if (status) status->clear();
  AppMessageBox(QStringLiteral(u"Quorna登录失败: ") + message, AppCaption, MB::ICONINFORMATION);
  return false;
}

void QuornaReLogin() {
  if (!ShopParameterCopy().EnableOnlineMemberService) return;
  QuornaDoLogin();
}
