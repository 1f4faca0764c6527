// The login to the cloud member service and its re-login. The login
// carries no secret, as the service speaks it: user, tenant, shop code,
// shop and an empty sign.
#pragma once
#include <QString>

#include "online/cloud_http.h"
#include "online/quorna_base.h"

struct TLoginWexoDTO : TJsonMappable {
  QString userId, tenantId, shopCode, shopId, sign;
  std::vector<TMappedField> MappedFields() const override;
  // The login of this workstation: the operator, the shop parameters'
  // tenant id and code, the current shop, an empty sign.
  static TLoginWexoDTO Current();
};

class TQuornaAuth : public TQuornaBase {
 public:
  // POST "auth/wexo/login" to the login service; on 200 the token in
  // data.token is stored (and given in oMessage); otherwise false with the
  // trimmed body.
  bool Login(const TLoginWexoDTO& loginWexoDTO, QString& oMessage);
  // GET "supplement/test-auth" with the token.
  bool Test(QString& oMessage);
};

// Logs in with Current(): "登录成功" in *status on success, else shows
// "Quorna登录失败: " and the reply. Errors of the login pass on.
bool QuornaDoLogin(QString* status = nullptr);
// Nothing while cloud mode is off; otherwise QuornaDoLogin.
void QuornaReLogin();
