// The stored-value windows' entries in the module registry: the recharge
// and cash-back commands, the credit and arrears windows and the member
// windows' recharge.
#pragma once

class TModuleRegistry;

void RegisterStoredValueModule(TModuleRegistry& aRegistry);
