#include "appserver/rule_registry.h"
#include "appserver/rules/checkout/checkout_rules.h"
#include "appserver/rules/rotation/worker_queue_rules.h"

void RegisterAllRules(TRuleRegistry& registry) {
  RegisterGeneratedRules(registry);
  // Rules still registered by hand.
  RegisterCheckoutRules(registry);
  RegisterRotationRules(registry);
}
