// The program's open bill, which the checkout module offers to the windows
// that start from no bill of their own: the cashier window's creation, the
// customer screen's start and the board's commands on a room's bill. What
// they open is handed the session.
#pragma once
#include <QString>
#include <functional>

#include "foundation/module_registry.h"
#include "foundation/service_slot.h"

class TBillSession;

struct TOpenBill {
  std::function<TBillSession*()> Session;  // null while no bill session lives
};
WEXO_SERVICE_SLOT(TOpenBill);

// The open bill's reception id, empty without one: all that a window
// outside the bill (the recharge's pay order) needs of it.
struct TOpenBillReception {
  std::function<QString()> ReceptionID;
};
WEXO_SERVICE_SLOT(TOpenBillReception);

// The session the slot answers; null while the slot is empty or no bill lives.
inline TBillSession* FindOpenBill() {
  const TOpenBill* slot = FindService<TOpenBill>();
  return slot && slot->Session ? slot->Session() : nullptr;
}
