#include "cards/verification_word.h"

#include "foundation/app_path.h"
#include "platform/ini_file.h"

QString VerificationKey() {
  const QString key = TIniFile(WexoAppPath() + QStringLiteral("System.ini"))
                          .ReadString(QStringLiteral("Cipher"), QStringLiteral("VerificationKey"), QString());
  return key.isEmpty() ? DefaultVerificationKey() : key;
}

QString VerificationFailedText() { return QStringLiteral(u"会员余额校验出错,请通知管理员!"); }
