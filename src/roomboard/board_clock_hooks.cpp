/*
 * Builds one hook table on first use and shares it.
 */
#include "roomboard/board_clock_hooks.h"

TBoardClockHooks& BoardClockHooks() {
  static TBoardClockHooks hooks;
  return hooks;
}
