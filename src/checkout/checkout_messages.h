// The member's messages about a checkout: the WeChat message records and
// their text, and the outlets the messages leave through, a slot the
// checkout fills with its defaults (tests fill it with their own): a WeChat
// message is posted to the template-message service (the older form goes to
// the server's push table) and the shoe-bar receipt prints on the bill
// printer when the workstation's option asks for it. An empty slot or
// member sends nothing.
#pragma once
#include <QString>
#include <functional>

#include "foundation/service_slot.h"
#include "online/wechat_push.h"

// A stored-value checkout (TCheckoutMsg is the older form, queued through
// the server's push table) and a counted-use checkout.
using TCheckOutMsgNew = online::TCheckOutMsgNew;
using TCheckoutMsg = TCheckOutMsgNew;
using TCheckoutCiKa = online::TCheckoutCiKa;

// The template-message texts of the records.
QString CheckoutMsgText(const TCheckOutMsgNew& aMsg);
QString CheckoutCiKaMsgText(const TCheckoutCiKa& aMsg);

struct TCheckoutMessageOutlets {
  // Posts a message text to the WeChat template-message service.
  std::function<void(const QString& aText)> PushMessage;
  // The older WeChat form: sn id, open id, text.
  std::function<void(const QString& aSnID, const QString& aOpenID, const QString& aText)> SendWeiXin;
  // Stores a message text in the server's push log.
  std::function<void(const QString& aText)> SavePushLog;
  // The shoe-bar receipt on the local printer: checkout id, rooms, hand tags.
  std::function<void(const QString& aCheckOutID, const QString& aRooms, const QString& aHandBrands)>
      PrintShoesCheckout;
};
WEXO_SERVICE_SLOT(TCheckoutMessageOutlets);
// The outlets the checkout fills the slot with.
TCheckoutMessageOutlets DefaultCheckoutMessageOutlets();
