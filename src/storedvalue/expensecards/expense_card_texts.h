// The consumption cards' rules without windows: the remaining minutes of a
// slave's limit and the row tones of the usable list, the limit commands'
// new values and log texts, the pay-type text and payment rows of a
// recharge or refund with the refund's amounts, the group-dissolution text
// of a refund and the transfer's log text.
#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/variant.h"

class TClientDataSet;

namespace expensecards {

inline constexpr int ClearLimitDays = -9999;
inline constexpr int NoLimitMoney = 999999;

// Whole minutes from now to the limit, cut toward zero (negative once it
// has passed); none without a limit date.
std::optional<qint64> RemainingMinutes(const Variant& aLimit, TDateTime aNow);
// "" without a limit, else the minutes.
QString RemainingMinutesText(const Variant& aLimit, TDateTime aNow);

// The background of a usable card's row: 0 < minutes < warning: orange
// (254, 208, 124); minutes <= 0: red (232, 171, 171); else none.
struct TRowTone {
  bool Coloured = false;
  int Red = 0, Green = 0, Blue = 0;
};
TRowTone RowTone(const Variant& aLimit, TDateTime aNow, int aWarningMinutes);

// The new limit date sent for "aDays" more days: "NULL" for ClearLimitDays;
// an empty limit is extended from now.
QString NewLimitDateText(const Variant& aOldLimit, int aDays, TDateTime aNow);
// The log contents of the limit commands.
QString LimitDateLogText(const QString& aCard, const QString& aOperator, const Variant& aOldLimit, int aDays);
QString LimitMoneyLogText(const QString& aCard, const QString& aOperator, const QString& aOldMoney, int aMoney);
// A date-time as the log and the server take it.
QString DateTimeText(const Variant& aValue);

// The four amounts of a recharge or refund tab.
struct TPayAmounts {
  Currency Cash, Bank, Other1, Other2;
  QString Other1Name, Other2Name;
  Currency Total() const { return Cash + Bank + Other1 + Other2; }
};
// "[现金]:a[银行卡]:b[other 1]:c[other 2]:d", each part only when above 0.
QString BuildPayTypeText(const TPayAmounts& aAmounts);
struct TPaymentRow {
  QString Type;
  Currency Money;
};
// One row per amount above 0: cash, bank card, other 1, other 2.
std::vector<TPaymentRow> PaymentRows(const TPayAmounts& aAmounts);
// After the refund cash box changed: negatives to 0, cash at most the
// balance, the bank card the rest.
TPayAmounts RefundCashChanged(TPayAmounts aAmounts, Currency aBalance);
// A money amount as a plain decimal text ("150", "12.5").
QString MoneyText(Currency aMoney);

// The unbinding text of a refund over the card's relation rows (as slave or
// as master); empty without rows.
QString UnbindText(bool aAsSlave, TClientDataSet* aRelations);

// "消费卡转卡[out 转出前可用金额:b]->[in 转入前可用金额:b],金额:amount".
QString TransferLogText(const QString& aOut, Currency aOutBalance, const QString& aIn, Currency aInBalance,
                        const QString& aAmountText);

}  // namespace expensecards
