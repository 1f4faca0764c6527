#include "appserver/rule_registry.h"

void RegisterAllRules(TRuleRegistry& registry) { RegisterGeneratedRules(registry); }
