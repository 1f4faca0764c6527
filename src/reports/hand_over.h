// The cashier's hand-over: the SMS text of the takings rows,
// the cashier anomaly message, and the services of other subsystems the
// hand-over calls: the day's petty cash (the shop's message script is
// TMsgFunctionScript of the common routines).
#pragma once
#include <QString>
#include <functional>

#include "foundation/service_slot.h"
#include "online/wechat_push.h"
#include "platform/currency.h"

class TClientDataSet;

// The day's petty cash of the cashier (备用金), as the petty cash window
// recorded it; 0 when none.
struct TReportPettyCash {
  std::function<Currency()> Amount;
};
WEXO_SERVICE_SLOT(TReportPettyCash);

// The day's petty cash; 0 while its slot is empty.
Currency HandOverPettyCash();

// The template text for each row of aMain whose F_CONSUME + F_CARDSALESUM is
// not 0 and whose F_ShopName holds no "-", each preceded by ";" (an empty
// template empties the text). aUser replaces "[收银员]" unless aSendAll.
QString HandOverTemplateText(TClientDataSet* aMain, const QString& aTemplate, bool aSendAll, const QString& aUser,
                             Currency aPettyCash);

// The WeChat template-message service (TWexoWeChatPush.PushMessage): posts
// a message text.
struct TReportTemplateMessage {
  std::function<void(const QString& aMsg)> PushMessage;
};
WEXO_SERVICE_SLOT(TReportTemplateMessage);

// The cashier anomaly message (message type "005").
using TUnusualCashierMsgNew = online::TUnusualCashierMsgNew;
// An open id text is neither blank nor "null" after trimming.
bool IsValidReceiverOpenID(const QString& aOpenID);
// Its template-message JSON text.
QString UnusualCashierMsgText(const TUnusualCashierMsgNew& aMsg);
