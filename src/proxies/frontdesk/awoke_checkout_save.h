// The in-room checkout requests of a saved checkout: each request row is
// filled with the checkout and saved on its own, and the room's devices are
// reminded after each saved row.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/currency.h"
#include "platform/date_time.h"

class TAwokeCheckoutRuleClient;
class TClientDataSet;

inline const QString AwokeCheckoutSaveErrorText = QStringLiteral("房间申请结帐日志保存失败:");

struct TAwokeCheckoutFill {
  QString CheckoutID;
  Currency CanCostMoney;  // the member's balance
  Currency Consumption;   // the amount taken
  QString PayType;
  TDateTime EndDateTime;  // now
};

// Fills and saves every row of the requests; a row the server refuses is put
// back as it was and its error text ("房间申请结帐日志保存失败:" and the
// server's message) is collected. remind runs after each saved row, on it.
QStringList SaveAwokeCheckouts(TAwokeCheckoutRuleClient& proxy, TClientDataSet& requests,
                               const TAwokeCheckoutFill& fill,
                               const std::function<void(TClientDataSet& row)>& remind);
