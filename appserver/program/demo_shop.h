// The demo shop: a foot-bath house "岚舟足道 (演示店)", shop "001", with its
// floors, rooms, hand tags, technicians in the rotation queue, goods and
// services, card and pay types, the operators 管理员 and 收银员, the shop's
// parameters, group and depot, a business day and month, and this
// computer in the computer list. Made only in a database without shops;
// made once.
#pragma once
#include <QString>

class TDatabase;

struct TDemoShopResult {
  bool created = false;  // false: nothing changed (see message)
  QString message;
};

struct TDemoPasswords {
  QString admin;
  QString cashier;
};

// Within one transaction. Raises EStorageError on a database failure and
// EServerSettingsError when a password is missing.
TDemoShopResult InitDemoShop(TDatabase& db, const TDemoPasswords& passwords);

// [Demo] AdminPassword and CashierPassword of the settings file, or the
// environment variables WEXO_DEMO_ADMIN_PASSWORD / WEXO_DEMO_CASHIER_PASSWORD,
// which win.
TDemoPasswords LoadDemoPasswords(const QString& iniPath);

// wexo-appserver --init-demo: opens (creates) the database named by the
// settings file and makes the demo shop there.
TDemoShopResult InitDemoShopFromSettings(const QString& iniPath);
