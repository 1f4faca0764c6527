// The voucher windows' entries of the module registry.
#pragma once

class TModuleRegistry;

void RegisterVouchersModule(TModuleRegistry& aRegistry);
