// What the checkout engine adds to the program: the background worker's
// job 1001, the change log of a stored checkout (TWexoLogAnalysis).
#pragma once

class TModuleRegistry;

void RegisterCheckoutModule(TModuleRegistry& aRegistry);
