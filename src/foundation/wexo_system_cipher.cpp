// The string cipher wrappers of TWexoSystem.
#include "foundation/wexo_system.h"
#include "foundation/zarn_des.h"
#include "platform/gbk.h"

QString TWexoSystem::ZarnEncry(const QString& AStr, const QString& AKey) {
  return QString::fromLatin1(TZarnDes().ZarnEncry(Gbk::encode(AStr), Gbk::encode(AKey)));
}

QString TWexoSystem::ZarnDecry(const QString& AStr, const QString& AKey) {
  return Gbk::decode(TZarnDes().ZarnDecry(Gbk::encode(AStr), Gbk::encode(AKey)));
}
