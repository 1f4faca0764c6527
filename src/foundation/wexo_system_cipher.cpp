// The string cipher wrappers of TWexoSystem.
#include "foundation/wexo_system.h"
#include "platform/zarn_des.h"

QString TWexoSystem::ZarnEncry(const QString& AStr, const QString& AKey) { return ZarnEncryText(AStr, AKey); }

QString TWexoSystem::ZarnDecry(const QString& AStr, const QString& AKey) { return ZarnDecryText(AStr, AKey); }
