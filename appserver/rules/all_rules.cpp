#include "appserver/rule_registry.h"
#include "appserver/rules/connect_alive_rule.h"

// One line per rule class.
void RegisterAllRules(TRuleRegistry& registry) {
  TConnectAliveRule::Register(registry);
}
