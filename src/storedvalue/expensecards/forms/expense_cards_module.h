// The consumption-card windows' entries of the module registry.
#pragma once

class TModuleRegistry;

void RegisterExpenseCardsModule(TModuleRegistry& aRegistry);
