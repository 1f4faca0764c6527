// The stored-value windows' entries in the module registry: the recharge
// and cash-back commands, the arrears list and the member windows' recharge.
#pragma once

class TModuleRegistry;

void RegisterStoredValueModule(TModuleRegistry& aRegistry);
