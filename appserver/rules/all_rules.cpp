/*
 * Fills the registry with the generated rules, then marks four methods as password checks and one
 * as quick; the marks go by class and method name, so a renamed method needs its mark renamed too.
 */
#include "appserver/rule_registry.h"

void RegisterAllRules(TRuleRegistry& registry) {
  RegisterGeneratedRules(registry);
  // The operator password checks (PBKDF2).
  registry.MarkPasswordCheck(QStringLiteral("TUserRule"), QStringLiteral("Login"));
  registry.MarkPasswordCheck(QStringLiteral("TUserRule"), QStringLiteral("UpdatePassword"));
  registry.MarkPasswordCheck(QStringLiteral("TUserRule"), QStringLiteral("ResetPassword"));
  registry.MarkPasswordCheck(QStringLiteral("TTempAccreditRule"), QStringLiteral("SaveChecked"));
  // The connection pool's keep-alive ping.
  registry.MarkQuick(QStringLiteral("TConnectAliveRule"), QStringLiteral("CheckSum"));
}
