#include "appserver/rules/connect_alive_rule.h"

void TConnectAliveRule::Register(TRuleRegistry& registry) {
  registry.Class<TConnectAliveRule>(QStringLiteral("TConnectAliveRule"))
      .Method(u"CheckSum", &TConnectAliveRule::CheckSum, {u"a", u"b"});
}

// Wraps as 32-bit arithmetic does on the workstation's side.
int TConnectAliveRule::CheckSum(int a, int b) { return int(uint32_t(a) + uint32_t(b)); }
