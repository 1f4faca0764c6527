// The customer pole display of the cash desk, as the cashier window drives
// it: opened with its serial port and baud rate when the window is made,
// reset when it closes. The display's own library is not on this machine;
// without a port installed the calls do nothing.
#pragma once
#include <functional>

struct TPoleDisplayPort {
  std::function<bool(int aPort, unsigned aBaud)> Init;  // com_init
  std::function<void()> Reset;                          // com_rest
};

TPoleDisplayPort& PoleDisplayPort();
