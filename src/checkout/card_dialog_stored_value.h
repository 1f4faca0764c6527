// What the card payment dialog opens for the member on it: the recharge
// (充值(&S)) and, after its questions, the credit settlement and the member's
// arrears. Filled by the stored-value windows, which open over the active
// window.
#pragma once

#include <functional>

#include "foundation/service_slot.h"

class QString;

struct TCardDialogStoredValue {
  std::function<void(const QString& aClientID)> Recharge;
  std::function<void(const QString& aClientID)> SettleCredit;
  std::function<void(const QString& aClientID)> RepayArrears;
};
WEXO_SERVICE_SLOT(TCardDialogStoredValue);
