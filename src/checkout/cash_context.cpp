/*
 * Ties a cashier window's variables and the bill's own datasets to the checkout engine, and hands
 * out temporary line ids from the window's counter. Registration must come before the first id is
 * drawn, and Reset before the window's variables are destroyed, since their addresses are kept.
 */
#include "checkout/cash_context.h"

#include "checkout/bill_session.h"
#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"

// Zero is a real mode (shop value 2 gives 0), so an unknown value needs the empty optional.
std::optional<int> TCashContext::MapSycCalMode(int aShopValue) {
  switch (aShopValue) {
    case 0:
      return 2;
    case 1:
      return 1;
    case 2:
      return 0;
    case 3:
      return 3;
    default:
      return std::nullopt;
  }
}

void TCashContext::RegisterCashForm(TCashFormContext& aForm, uintptr_t aHandle) {
  aForm.consumeAutoID = -10000;
  SetConsumeAutoID(&aForm.consumeAutoID);
  SetIsPriorCheckOut(&aForm.isPriorCheckOut);
  SetSplitReceiveID(&aForm.splitReceiveID);
  SetTicketEdit(&FBill.cdsTicketEdit);
  SetTicketClone(&FBill.cdsTicketClone);
  SetWeiXinPayLocal(&FBill.cdsWeiXinPayLocal);
  SetVPromotion(&aForm.vPromotion);
  SetVGoodUnit(&aForm.vGoodUnit);
  SetConsumeWorker(&aForm.consumeWorker);
  SetHeadShipIDs(GetTechnicianHeadshipIDs());
  TAppInfo info;
  SetDefaultDepotID(info.DefaultDeportID());
  SetIsGoodsType1Sum(info.IsGoodsType1Sum() == 1);
  SetFormHandle(aHandle);
  if (const std::optional<int> mode = MapSycCalMode(ShopParameter.SycCalMode)) SetSycCalMode(*mode);
}

QString TCashContext::NextConsumeAutoID() {
  if (!FConsumeAutoID) throw EWexoException(QStringLiteral(u"收银窗口未登记消费编号计数器!"));
  // Taken before the increment: the first id after registration is "-10000", the next "-9999",
  // negative for 10000 calls.
  const QString id = QString::number(*FConsumeAutoID);
  ++*FConsumeAutoID;
  return id;
}

void TCashContext::Reset() {
  FConsumeAutoID = nullptr;
  FIsPriorCheckOut = nullptr;
  FSplitReceiveID = nullptr;
  // Drops only the addresses; the datasets are not freed.
  FTicketEdit = FTicketClone = FWeiXinPayLocal = FVPromotion = FVGoodUnit = FConsumeWorker = nullptr;
  FHeadShipIDs.clear();
  FDefaultDepotID.clear();
  FIsGoodsType1Sum = false;
  FSycCalMode = 0;
  FFormHandle = 0;
}
