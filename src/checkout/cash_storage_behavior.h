// TCashStorageBehavior: stock taken out of the default depot for the goods
// a bill consumed. The take-out rows are saved through the stock service,
// which moves the month's out-quantity of each goods in the same
// transaction, so two workstations never lose each other's take-outs.
#pragma once

#include "checkout/cash_base_behavior.h"

class TClientDataSet;

class TCashStorageBehavior : public TCashBaseBehavior {
 public:
  explicit TCashStorageBehavior(TBillSession& aBill) : TCashBaseBehavior(aBill) {}
  // Take-out for the lines of the open bill (AutoUpdateStorageType 1: the
  // reception's rows are replaced at each save; 2: the checkout's rows).
  // aIsAddReceive: the save has just added the reception.
  void CalcStorage(bool aIsAddReceive);
  // Take-out for the free items of the given receptions after a checkout.
  bool CalcStorageByGratistTea(TClientDataSet* cdsReceive, TClientDataSet* cdsCheckOut,
                                      TClientDataSet* cdsVGoods, TClientDataSet* cdsVGoodUnit);
  // Before a save: false when stock is short and the operator declines to
  // save. New lines count with their whole amount.
  bool CheckStorage();
};
