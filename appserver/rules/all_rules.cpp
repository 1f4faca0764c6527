#include "appserver/rule_registry.h"
#include "appserver/rules/connect_alive_rule.h"
#include "appserver/rules/rule_groups.h"

void RegisterAllRules(TRuleRegistry& registry) {
  TConnectAliveRule::Register(registry);
  RegisterAutoIDRules(registry);
  RegisterParameterRules(registry);
  RegisterBaseDataRules(registry);
  RegisterBackgroundJobRules(registry);
  RegisterRoutineRules(registry);
  RegisterStartupRules(registry);
  RegisterUserRules(registry);
  RegisterRotationRules(registry);
}
