// The checkout engine's server methods: points, stock take-out, tea bills
// and the member reads of a bill (registered by hand).
#pragma once

class TRuleRegistry;

void RegisterCheckoutRules(TRuleRegistry& registry);
