// The member's money a checkout takes, written into the member row of the
// bill (cdsClient) before the checkout is stored: the stored value and the
// gift money lowered by what the pay rows took, the balance's check value
// made anew with it, and the credit raised. The server checks the same
// balance and check value when it stores the checkout.
#pragma once
#include <QString>

#include "platform/currency.h"

class TClientDataSet;

namespace storedvalue {

// F_CANCOSTMONEY of aClient's current row becomes aBalance - aPaid, and with
// aStampCheckValue its F_VerificationWord the check value of member
// aClientID's new balance; the row is edited and posted. The new balance.
Currency DebitBalance(TClientDataSet* aClient, const QString& aClientID, Currency aBalance, Currency aPaid,
                      bool aStampCheckValue);
// F_PRESENTMONEY becomes aGift - aPaid.
void DebitGiftMoney(TClientDataSet* aClient, Currency aGift, Currency aPaid);
// F_CREDITMONEY becomes aCredit + aAmount.
void AddCreditMoney(TClientDataSet* aClient, Currency aCredit, Currency aAmount);
// The check value of member aClientID's balance under the installation's key.
QString BalanceCheckValue(const QString& aClientID, Currency aBalance);

}  // namespace storedvalue
