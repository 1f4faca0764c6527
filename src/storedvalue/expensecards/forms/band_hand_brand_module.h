// Registers the hand-tag binding and the quick sale in the consumption
// card manager's window slots.
#pragma once

class TModuleRegistry;

void RegisterHandTagWindows(TModuleRegistry& aRegistry);
