/*
 * Hands out the single display port, made on the first call.
 */
#include "cashier/cash_pole_display.h"

TPoleDisplayPort& PoleDisplayPort() {
  static TPoleDisplayPort port;
  return port;
}
