// What the checkout engine adds to the program: the background worker's
// job 1001, the change log of a stored checkout (TWexoLogAnalysis), and the
// slots that offer the program's open bill (checkout/open_bill.h).
#pragma once

class TModuleRegistry;

void RegisterCheckoutModule(TModuleRegistry& aRegistry);
