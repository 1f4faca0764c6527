#include "storedvalue/balance_debit.h"

#include "cards/verification_word.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

namespace storedvalue {

QString BalanceCheckValue(const QString& aClientID, Currency aBalance) {
  return MakeVerificationWord(aClientID, aBalance.toString(), VerificationKey());
}

Currency DebitBalance(TClientDataSet* aClient, const QString& aClientID, Currency aBalance, Currency aPaid,
                      bool aStampCheckValue) {
  const Currency now = aBalance - aPaid;
  aClient->Edit();
  aClient->FieldByName(QStringLiteral("F_CANCOSTMONEY"))->SetAsCurrency(now);
  if (aStampCheckValue)
    aClient->FieldByName(QStringLiteral("F_VerificationWord"))->SetAsVariant(Variant(BalanceCheckValue(aClientID, now)));
  aClient->Post();
  return now;
}

void DebitGiftMoney(TClientDataSet* aClient, Currency aGift, Currency aPaid) {
  aClient->Edit();
  aClient->FieldByName(QStringLiteral("F_PRESENTMONEY"))->SetAsCurrency(aGift - aPaid);
  aClient->Post();
}

void AddCreditMoney(TClientDataSet* aClient, Currency aCredit, Currency aAmount) {
  aClient->Edit();
  aClient->FieldByName(QStringLiteral("F_CREDITMONEY"))->SetAsCurrency(aCredit + aAmount);
  aClient->Post();
}

}  // namespace storedvalue
