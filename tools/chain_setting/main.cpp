// wexo-chain-setting FOLDER SHOP: sets the shop of the workstation in
// FOLDER ([Shop] ID of its System.ini, enciphered with the folder's
// settings key) and reads it back as the program does.
#include <QCoreApplication>
#include <cstdio>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/wexo_app_info.h"
#include "foundation/wexo_system.h"
#include "platform/ini_file.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: wexo-chain-setting FOLDER SHOP\n");
    return 2;
  }
  SetWexoAppPath(QString::fromLocal8Bit(argv[1]));
  const QString shop = QString::fromLocal8Bit(argv[2]);
  try {
    TIniFile(WexoAppFile(QStringLiteral("System.ini")))
        .WriteString(QStringLiteral("Shop"), QStringLiteral("ID"), TWexoSystem::ZarnEncry(shop, SettingsKey()));
    if (TWexoAppInfo().ShopID() == shop) return 0;
    std::fprintf(stderr, "wexo-chain-setting: the shop read back differs\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wexo-chain-setting: %s\n", e.what());
  }
  return 1;
}
