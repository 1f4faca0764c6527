/*
 * Compares a member row's id and balance with its stored check word, using a key read from the
 * installation's INI file, and supplies the refusal text for callers.
 */
#include "cards/verification_word.h"

#include "cards/card_dataset_fields.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "platform/ini_file.h"

QString VerificationKey() {
  const QString key = TIniFile(WexoAppPath() + QStringLiteral("System.ini"))
                          .ReadString(QStringLiteral("Cipher"), QStringLiteral("VerificationKey"), QString());
  return key.isEmpty() ? DefaultVerificationKey() : key;
}

QString VerificationFailedText() { return QStringLiteral(u"会员余额校验出错,请通知管理员!"); }

bool MemberWordHolds(const TClientDataSet* aClient) {
  // With the shop switch off the || stops here, so neither the row's fields nor the INI file is
  // read.
  return !ShopParameter.IsCompelVerificationClinetCanMoney ||
         CheckVerificationWord(cardfields::Text(aClient, "F_ID"),
                               cardfields::Money(aClient, "F_CANCOSTMONEY").toString(),
                               cardfields::Text(aClient, "F_VerificationWord"), VerificationKey());
}
