// The workstation's side of the member balance check value: its check key
// and the refusal text; the check value itself is platform/verification_word.h.
#pragma once
#include <QString>

#include "platform/verification_word.h"

// The installation's check key: "System.ini" [Cipher] VerificationKey,
// five characters.
QString VerificationKey();
// "会员余额校验出错,请通知管理员!"
QString VerificationFailedText();
