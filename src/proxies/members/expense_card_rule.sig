# Consumption cards and master/sub cards.
class TExpenseCardRule
GetByID(aID: text): packet
GetByUniqueCode(aUniqueCode: text): packet
GetByCardID(aCardID: text): packet
GetVByCardIDAndState(aCardID: text; aState: text): packet
GetUniqueCodeByCardID(aCardID: text): text
GetCardIDByInternalCardID(aInternalCardID: text): text
Save(aDelta: packet; aHandBrandDelta: packet; out oErrorCount: int32; out oMessage: text)
SaveLog(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetLogByTime(aStartDateTime: text; aEndDateTime: text; aShopID: text): packet
GetAll(ashopID: text): packet
GetVAllByState(aShopID: text; aState: text): packet
GetClientByCardId(pvCardId: text; out oErrorCount: int32): packet
GetExpenseCardInfoByCardID(pvCardId: text): packet
UpdateRoomState(pvRoomIds: text; pvShopId: text; aIsRoomCheckOutState: bool)
UpdateHandBrandState(pvHandBrandIds: text)
IsExistByCardIDAndState(aCardID: text; aState: text): bool
CheckAllowConsumption(aCardID: text; aConsumption: packet; out oClientData: packet; out oErrorCount: int32; out oMessage: text): packet
CheckAllowDeleteReceivesByCheckout(aReceiveIDs: text; aIsChange: bool; out oErrorCount: int32; out oMessage: text): packet
CheckOutByUniqueCode(aUniqueCode: text; aUserInfo: packet; out oErrorCount: int32; out oMessage: text)
CalculationComputation(pvHandBeandId: text; pvComputation: packet; pvShopId: text; out oTicketDetla: packet): packet
GetClientByHandBeandId(pvHandBeandId: text; out oErrorCount: int32): packet
CheckIsExpenseCardByHandBeandId(pvHandBeandId: text): bool
GetCardIdByInternalId(pvShopId: text; pvInternalId: text): text
GetCanCostMoneyInfoByCardId(pvCardId: text): packet
GetRoomAreaByReceiveId(pvReceiveId: text): text
GetClientInfoByExpenseCardID(aCardID: text): packet
AutoDeleteEmptyRecieve(pvReceiveId: text)
GetDeleteTicketDetla(pvConsumeId: text): packet
GetPackageTicketByCardIds(pvShopId: text; pvCardIds: text): packet
GenExpenseConsumeAwoke(pvShopID: text; pvRoomId: text; pvCardId: text; pvConsumeMoney: money)
# The checkout's side: bills paid from a card or through its hand tags.
served by TExpenseCardCheckoutRule
CheckAllowDeleteReceives(aReceiveIDs: text; out oErrorCount: int32; out oMessage: text): packet
SaveDirectOrderByExpenseCard(aCardID: text; aConsumption: packet; aUserInfo: packet; aTicket: packet; out oErrorCount: int32; out oMessage: text)
BillingByHandBrandId(aBindExpenseCardID: text; aHandBrandId: text; aConsumption: packet; aUserInfo: packet; aTicket: packet; out oErrorCount: int32; out oMessage: text)
CheckOutByHandBrandId(aHandBrandId: text; aUserInfo: packet; out oErrorCount: int32; out oMessage: text)
CheckOutByExpenseCard(aCardID: text; aUserInfo: packet; out oErrorCount: int32; out oMessage: text)
ApplyCheckout(aReceiveIDs: text; aUserInfo: packet; out oErrorCount: int32; out oMessage: text)
CheckAllowConsumptionByCash(pvReceiveIds: text; pvCardComputationData: packet; out oErrorCount: int32; out oMessage: text): packet
GetMasterCardIdByHandBeandId(pvHandBeandId: text): text
GetMasterCardIdByCardId(pvCardId: text): text
CheckIsExpenseCardByCardId(pvCardId: text): bool
AutoCheckoutByExpenseCard(pvShopId: text)
GetCheckoutByID(aID: text): packet
GetConsumeByCheckOutID(aID: text): packet
ChangeHandBrand(pvOldHandBrandId: text; pvNewHandBrandId: text; out oErrorCount: int32; out oMessage: text): packet
CheckIsPackageTicket(pvConsumeId: text): bool
GetPackageTicketByCardId(pvShopId: text; pvHandBeandId: text; pvGoodsId: text): packet
CalculationPackageTicketByCash(pvHandBeandId: text; pvCardId: text; pvComputation: packet; pvShopId: text; out oTicketDetla: packet): packet
# The member view of the hand-tag member mode.
served by TExpenseCardMemberRule
GetVByIDNamePhoneMoveTelOtherShop(aValue: text; aShopID: text; IfShowOtherShop: bool): packet
GetVByIDNamePhoneMoveTel(aValue: text; aShopID: text): packet
GetVByShopID(aShopID: text): packet
GetVPageByShopID(topCount: int32; nextPageCount: int32; aShopID: text; IsOnlyNormal: bool): packet
GetVTotalDataByShopID(aShopID: text): packet
GetVMemberByTimeAll(): packet
