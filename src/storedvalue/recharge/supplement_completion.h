// What follows a saved recharge, widget-free: the card content written
// back, the SMS text to the member and the WeChat notice's record.
#pragma once
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/service_slot.h"
#include "platform/currency.h"

class TClientDataSet;

namespace SupplementCompletion {

// The 19 lines written to the card: the member's new values, lines 2 and
// 7 to 10 kept from aReadLines (the content read before the save).
QStringList CardLines(TClientDataSet* aClient, TClientDataSet* aSupplement, const QStringList& aReadLines,
                      const QString& aComputerShopID);

struct TSmsSettings {
  QString CallMan, CallWoman;
  int FormatClientCardByMsg = 4;
  QString FormatDateTimeByMsg;
  bool IsCanSupplementSend = false, TimeCardIsCanSupplementSend = false;
  QString SupplementMsg, TimeCardSupplementMsg, TimeCardAndSupplementMsg;
  static TSmsSettings Load();  // "SMSSetup.ini"
};

// The message of a recharge to aClient's current member; empty when none
// is sent (a top-up, no reminder, no mobile, no template). aTimedItems:
// the recharge's timed items (F_GOODSID, F_AMOUNT, F_GOODSNAME when
// known), aHeld: the member's balances after it.
QString SmsText(TClientDataSet* aClient, TClientDataSet* aSupplement, TClientDataSet* aTimedItems,
                TClientDataSet* aHeld, const TSmsSettings& aSettings);

// The notice of a credit repaid from aClient's balance (SMSSetup.ini
// CreditReturnMsg); empty when none is sent (switched off, no reminder,
// no mobile, no template).
QString CreditReturnSmsText(TClientDataSet* aClient, Currency aAmount);

// "[卡号]": the number, or "尾号" and its last n characters when longer.
QString CardText(const QString& aCardID, int aCount);

struct TSupplementMsgNew {
  QString UserOpenId, Title, AccountType, Account, Amount, Result, Remark;
};
// False for a member without an open id (blank or "null").
bool WeChatNotice(TClientDataSet* aClient, TClientDataSet* aSupplement, const QString& aCardTypeName,
                  const QString& aShopName, const QString& aShopPhone, TSupplementMsgNew& oMsg);

}  // namespace SupplementCompletion

// The WeChat template message of a recharge, sent by the online services
// (the push table or the template-message service).
struct TSupplementWeChatPush {
  std::function<void(const SupplementCompletion::TSupplementMsgNew& aMsg)> Push;
};
WEXO_SERVICE_SLOT(TSupplementWeChatPush);
