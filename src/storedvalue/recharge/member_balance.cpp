#include "storedvalue/recharge/member_balance.h"

#include "cards/card_dataset_fields.h"
#include "cards/money_log.h"
#include "cards/verification_word.h"
#include "foundation/app_info.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

using namespace cardfields;

namespace storedvalue {

Variant DeltaOf(const TClientDataSet* ds) {
  return ds && ds->Active() && ds->ChangeCount() > 0 ? ds->Delta() : Variant::Null();
}

void AppendMoneyLog(TMoneyLog& aLog, const QString& aAction, TClientDataSet* aClient, Currency aOld, Currency aNew,
                    const QString& aKeyID, const QString& aUnSupplementID) {
  aLog.StartAppend();
  aLog.SetDateTime();
  aLog.SetAutoID(GetNewStringIDByShop(130));
  aLog.SetAction(aAction);
  aLog.SetOldMoney(aOld);
  aLog.SetCurMoney(aNew);
  aLog.SetMemberName(Text(aClient, "F_NAME"));
  aLog.SetUserID(LoginUserName);
  aLog.SetShopID(CurrentShopID);
  aLog.SetMemberID(Text(aClient, "F_ID"));
  if (!aKeyID.isEmpty()) aLog.SetKeyID(aKeyID);
  if (!aUnSupplementID.isEmpty()) aLog.SetUnSupplementID(aUnSupplementID);
  aLog.SetRemark();
  aLog.StopAppend();
}

bool MemberWordChecks(TClientDataSet* aClient) {
  return !ShopParameter.IsCompelVerificationClinetCanMoney ||
         CheckVerificationWord(Text(aClient, "F_ID"), Money(aClient, "F_CANCOSTMONEY").toString(),
                               Text(aClient, "F_VerificationWord"), VerificationKey());
}

void RenewMemberWord(TClientDataSet* aClient) {
  if (ShopParameter.IsCompelVerificationClinetCanMoney)
    Put(aClient, "F_VerificationWord",
        Variant(MakeVerificationWord(Text(aClient, "F_ID"), Money(aClient, "F_CANCOSTMONEY").toString(),
                                     VerificationKey())));
}

}  // namespace storedvalue
