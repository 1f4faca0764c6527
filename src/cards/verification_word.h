// The workstation's side of the member balance check value: its check key
// and the refusal text; the check value itself is platform/verification_word.h.
#pragma once
#include <QString>

#include "platform/verification_word.h"

class TClientDataSet;

// The installation's check key: "System.ini" [Cipher] VerificationKey,
// five characters.
QString VerificationKey();
// "会员余额校验出错,请通知管理员!"
QString VerificationFailedText();
// The check of the member row at aClient's cursor (F_ID, F_CANCOSTMONEY,
// F_VerificationWord) where the shop compels it
// (IsCompelVerificationClinetCanMoney); true where it does not.
bool MemberWordHolds(const TClientDataSet* aClient);
