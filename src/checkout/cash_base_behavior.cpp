#include "checkout/cash_base_behavior.h"

#include "checkout/bill_session.h"
#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"

int* TCashBaseBehavior::FConsumeAutoID = nullptr;
bool* TCashBaseBehavior::FIsPriorCheckOut = nullptr;
QString* TCashBaseBehavior::FSplitReceiveID = nullptr;
TClientDataSet* const* TCashBaseBehavior::FTicketEdit = nullptr;
TClientDataSet* const* TCashBaseBehavior::FTicketClone = nullptr;
TClientDataSet* const* TCashBaseBehavior::FWeiXinPayLocal = nullptr;
TClientDataSet* const* TCashBaseBehavior::FVPromotion = nullptr;
TClientDataSet* const* TCashBaseBehavior::FVGoodUnit = nullptr;
TClientDataSet* const* TCashBaseBehavior::FConsumeWorker = nullptr;
QString TCashBaseBehavior::FHeadShipIDs;
QString TCashBaseBehavior::FDefaultDepotID;
bool TCashBaseBehavior::FIsGoodsType1Sum = false;
int TCashBaseBehavior::FSycCalMode = 0;
uintptr_t TCashBaseBehavior::FFormHandle = 0;

std::optional<int> TCashBaseBehavior::MapSycCalMode(int aShopValue) {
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

void TCashBaseBehavior::RegisterCashForm(TBillSession& aBill, TCashFormContext& aForm, uintptr_t aHandle) {
  aForm.consumeAutoID = -10000;
  SetConsumeAutoID(&aForm.consumeAutoID);
  SetIsPriorCheckOut(&aForm.isPriorCheckOut);
  SetSplitReceiveID(&aForm.splitReceiveID);
  SetTicketEdit(&aBill.cdsTicketEdit);
  SetTicketClone(&aBill.cdsTicketClone);
  SetWeiXinPayLocal(&aBill.cdsWeiXinPayLocal);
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

QString TCashBaseBehavior::NextConsumeAutoID() {
  if (!FConsumeAutoID) throw EWexoException(QStringLiteral(u"收银窗口未登记消费编号计数器!"));
  const QString id = QString::number(*FConsumeAutoID);
  ++*FConsumeAutoID;
  return id;
}

void TCashBaseBehavior::ResetContext() {
  FConsumeAutoID = nullptr;
  FIsPriorCheckOut = nullptr;
  FSplitReceiveID = nullptr;
  FTicketEdit = FTicketClone = FWeiXinPayLocal = FVPromotion = FVGoodUnit = FConsumeWorker = nullptr;
  FHeadShipIDs.clear();
  FDefaultDepotID.clear();
  FIsGoodsType1Sum = false;
  FSycCalMode = 0;
  FFormHandle = 0;
}

bool IsTemporaryID(const QString& aID) {
  if (aID.size() < 2 || aID.at(0) != QLatin1Char('-')) return false;
  for (qsizetype i = 1; i < aID.size(); ++i)
    if (!aID.at(i).isDigit()) return false;
  return true;
}
