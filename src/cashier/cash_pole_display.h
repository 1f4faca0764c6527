// The customer pole display of the cash desk, as the cashier window drives
// it: opened with its serial port and baud rate when the window is made,
// reset when it closes. The devices fill the slot; while it is empty the
// calls do nothing.
#pragma once
#include <functional>

#include "foundation/service_slot.h"

struct TPoleDisplayPort {
  std::function<bool(int aPort, unsigned aBaud)> Init;  // com_init
  std::function<void()> Reset;                          // com_rest
};
WEXO_LATER_SERVICE_SLOT(TPoleDisplayPort, "devices");
