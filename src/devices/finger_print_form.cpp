#include "devices/finger_print_form.h"

#include "foundation/app_info.h"
#include "foundation/shared/data_set_swap.h"
#include "proxies/members/finger_plate_rule_client.h"
#include "serverlink/base_dssm.h"

void TFingerPrinTForm::LoadFingerPrintsData() {
  if (BaseDSSM == nullptr) return;
  SwapThrough<TFingerPlateRuleClient>([](TFingerPlateRuleClient& client, TDataSetSwap& swap) {
    swap.Set(BaseDSSM->cdsFingerPrintsWorker, client.GetLocalAll(FingerKindWorker, CurrentShopID));
    swap.Set(BaseDSSM->cdsFingerPrintsUser, client.GetLocalAll(FingerKindUser, CurrentShopID));
  });
}
