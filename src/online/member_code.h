// The member found by the payment code (QR or bar code) his member app
// shows: the member-code web service names the member id, which is loaded
// from the application server. TSlashBarCodeForm "请扫客人二维码/条码"
// reads the code; the card dialog at checkout and the recharge windows
// open it through the TMemberCodeWindow slot.
#pragma once
#include <QString>

#include "foundation/service_slot.h"

class TClientDataSet;

// The outcome of one lookup. Found: ClientID set, aClient loaded. Otherwise
// Notice (the red notice for an unknown or expired code) or Message (a box:
// the service's message text, or the missing service address).
struct TMemberCodeAnswer {
  bool Found = false;
  QString ClientID, Notice, Message;
};

inline const QString MemberCodeNoticeText = QStringLiteral(u"查询会员失败, 支付码失效或无此会员!");

// The address asked for a code: LorVaneServiceApi +
// "member/shoping_code/client/{crmConfigId}/{shopingCode}" with the tenant
// id and the code, the code percent-encoded as a path segment.
QString MemberCodeURI(const QString& aCode);
// GETs the address (no token; only a 200 answer counts) and loads the
// member it names into aClient (TClientRule.GetVByID). Transport errors
// raise.
TMemberCodeAnswer QueryClientByCode(const QString& aCode, TClientDataSet* aClient);

// The scanning window: the member id on OK, empty otherwise.
struct TMemberCodeWindow {
  std::function<QString(class QWidget* aOwner)> Scan;
};
WEXO_SERVICE_SLOT(TMemberCodeWindow);
