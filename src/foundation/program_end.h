// Ending the program from a window the main window does not own (the
// hand-over's "交班完成，退出系统吗？" answered Yes): a slot the main window
// fills. It quits as the main window's own 退出 does, without asking again.
#pragma once
#include <functional>

#include "foundation/service_slot.h"

struct TProgramEnd {
  std::function<void()> End;
};
WEXO_SERVICE_SLOT(TProgramEnd);
