#include "reception/cashier_host.h"

namespace {
TCashierHost* Host = nullptr;
}

TCashierHost* CashierHost() { return Host; }
void SetCashierHost(TCashierHost* aHost) { Host = aHost; }
