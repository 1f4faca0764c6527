#include "devices/finger_hasher.h"

#include "foundation/app_path.h"
#include "platform/ini_file.h"

const TFingerHasher& FingerHasher() {
  static const TFingerHasher hasher([] {
    TIniFile ini(WexoAppPath() + QStringLiteral("System.ini"));
    const QString key = ini.ReadString(QStringLiteral("FingerPrints"), QStringLiteral("TemplateKey"), QString());
    return key.isEmpty() ? DefaultFingerTemplateKey : key;
  }());
  return hasher;
}
