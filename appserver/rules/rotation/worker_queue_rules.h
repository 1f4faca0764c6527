// The rotation queue's server methods (registered by hand).
#pragma once

class TRuleRegistry;

void RegisterRotationRules(TRuleRegistry& registry);
