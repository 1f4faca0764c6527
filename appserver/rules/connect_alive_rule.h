// TConnectAliveRule: the keep-alive ping of the workstations' connection
// pool.
#pragma once
#include "appserver/rule_registry.h"

class TConnectAliveRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  static void Register(TRuleRegistry& registry);

  int CheckSum(int a, int b);
};
