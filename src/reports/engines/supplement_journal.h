// The recharge journal's rules: the list's fields with a column per pay
// type, the payment rows spread into one row per recharge, and the reversal
// of a recharge on the shop server (every change in one save, or none).
#pragma once
#include <QString>
#include <QStringList>

#include "platform/currency.h"
#include "platform/date_time.h"

class TClientDataSet;

namespace supplement_journal {

// The list's fields in order, then 赠送金额 (aPresentMoney) and one field per
// pay type: "现金", "银行卡", then aOtherTypes (duplicates skipped).
void CreateListFields(TClientDataSet& aList, const QStringList& aOtherTypes, bool aPresentMoney);
// The payment rows (one per recharge and pay type, those of a recharge
// adjacent) spread into aList, one row per recharge. A pay type the list has
// no field for gets one. aShowMobile false masks F_MOVETEL.
void SpreadPayments(TClientDataSet& aList, TClientDataSet& aRows, bool aShowMobile, bool aPresentMoney);

// The point scheme the reversal reads (money per point, whole points, the
// introducer's rates).
struct TPointScheme {
  Currency SupplementMoney;
  bool IntegralMod = false;
  Currency FirstBonusRate;
  Currency BonusRate;
};

// The member's discount after a reversal of M paid and C credited from the
// balance B at discount P: (B × P / 100 − M) / (B − C) × 100, 0 when B = C,
// kept within 0 and 100.
Currency RebateAfterReversal(Currency aBalance, Currency aRebate, Currency aPaid, Currency aCredited);

// The reversal of the journal's current recharge (aRow) at aAt. Asks and
// reports through the message box; aInteractive false leaves out the
// question, the cash-back message and the error (as the journal's caller
// asks). aRememberUser writes the operator into the reversed recharge's
// F_USERID. True when saved.
bool ReverseOnServer(TClientDataSet* aRow, const TDateTime& aAt, const TPointScheme& aScheme, bool aInteractive,
                     bool aRememberUser);

}  // namespace supplement_journal

namespace supplement_journal {

// The pay-type dialog's refusal of a change from aCurrent to aChosen
// ("此类型不能修改！" for a stored-value or credit type, "类型相同！无需修改");
// empty when the change may be made.
QString PayTypeChangeRefusal(const QString& aCurrent, const QString& aChosen);
// A recharge's pay type that cannot be changed to one type (several types).
inline const QString SeveralPayTypesText = QStringLiteral(u"不允许修改多种付款方式的充值类型！");

}  // namespace supplement_journal
