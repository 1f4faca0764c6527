// Puts the process-wide values that the start-up and the login set back to
// those of a program that has not started, for the next test of the process.
#pragma once
#include "foundation/app_info.h"
#include "foundation/system_parameter.h"
#include "foundation/start_up_values.h"

inline void ResetStartUpValues() {
  SystemParameter = TSystemParameter();
  ShopParameter = TShopWorkerQueueParameter();
  for (QString* value : {&CurrentShopID, &CurrentShopName, &WorkstationShopID, &ComputerPopedom, &ComputerShopID,
                         &LoginUserName, &UserShopID, &UserPopedom, &DefaultShopList, &CurrentMonth,
                         &CurrentProjectCaption, &CurrentWorkstationName})
    value->clear();
  IsChainShop = false;
}
