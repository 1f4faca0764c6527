# Reception bills: opening, groups, prepayments, hang records, locks, moves between rooms and hand tags, and the bills' life up to checkout.
class TReceiveRule
GetByID(aID: text): packet
GetByIDs(aIds: text): packet
GetNotCheckOut(aShopID: text): packet
GetNotCheckOutDataTime(aShopID: text): packet
GetNotCheckOutAndJoin(aShopID: text): packet
GetCheckOutedBetweenDate(aShopID: text; aStartDate: text; aEndDate: text): packet
GetNotCheckOutRoom(aShopID: text; aRoomID: text): packet
GetNotCheckOutHandBrand(aShopID: text; aHandBrandID: text): packet
GetNotCheckOutID(aShopID: text; aID: text; aGetIsCheckOut: bool): packet
GetNotCheckOutJoinID(aShopID: text; aJoinID: text; aIsAutoLoadByJoinId: bool): packet
Save(aReceiveDelta: packet; aDestineDelta: packet; out oErrorCount: int32; out oMessage: text)
SaveByCheckout(aReceiveDelta: packet; aDestineDelta: packet; out oErrorCount: int32; out oMessage: text)
GetGroupByPart(aStartDate: text; aEndDate: text; aPart: text; aShopID: text): packet
GetRecInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text; aSkipNum: text; aIsFilteredBankBusinessData: bool): packet
GetRecTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetRecByCheckOut(aStartDate: text; aEndDate: text; aShopID: text): packet
GetNotCheckOutPart(aShopID: text): packet
GetNotCheckOutAndJoinNotNull(aShopID: text): packet
GetNotCheckOutRoomAddFlag(aShopID: text; aRoomID: text): packet
GetNotCheckOutHandBrandAddFlag(aShopID: text; aHandBrandID: text): packet
SaveReceiveFast(aDelta: packet; out oErrorCount: int32; out oMessage: text)
UpdateHandBrandId(aReceiveId: text; aHandBradnId: text; aRoomId: text): bool
UpdateRoomByReceiveID(aReceiveId: text; aRoomId: text; aRemark: text): bool
UpdateAmount(aReceiveId: text; aTotalAmount: int32; aMaleAmount: int32): bool
GetRoomIdByReceiveId(aReceiveId: text): text
GetNotCheckOutByPriorType(aShopID: text; aID: text; cRPriorType: int32): packet
CheckNotCheckOutByPriorType(aShopID: text; aID: text; cRPriorType: int32): bool
GetPriorNotCheckOutPart(aShopID: text): packet
UpdatePriorReceive(aShopID: text; aID: text; aDataUpLoadDelta: packet; out oErrorCount: int32): bool
SaveAndConsume(aReceiveDelta: packet; aConsumeDelta: packet; out oErrorCount: int32; out oMessage: text)
GetDepurateByShopID(aShopID: text): packet
SaveAndChangeConsumeRoom(aReceiveDelta: packet; aReceiveID: text; aRoomID: text; aHandBrandID: text; out oErrorCount: int32; out oMessage: text)
CheckDontWorkerByReceiveID(aID: text; aWorkerID: text; aIdType: text): bool
AddDontWorkerByConsumeWorkerID(aConsumeWorkerID: text; aWorkerID: text): bool
GetByCheckOutID(aID: text): packet
UpdateNotCheckOutIdByType(aShopID: text; aFromId: text; aToId: text; aRemark: text; cRPriorType: int32): bool
UpdateNotCheckOutIdByReceiveID(aShopID: text; aReceiveID: text; aHandBrand: text; aRemark: text): bool
GetByIDByCheckout(aID: text): packet
UpdateJoinIDByReceiveIDs(aIDs: text; aJoinID: text; aShopID: text): bool
UpdateTotalAmount(aReceiveIdS: text): bool
GetPriorCheckoutData(aShopID: text): packet
GetLastCheckoutTimeByHandBrand(aHandBrandId: text; aHour: int32): text
GetHandBrandByRoomID(aRoomID: text; aShopID: text): packet
SaveByDelete(aDataUpLoadDelta: packet; aReceiveDelta: packet; aDestineDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByExpenseCard(aReceiveIDs: text; aDataUpLoadDelta: packet; aReceiveDelta: packet; aDestineDelta: packet; aExpenseCardDelta: packet; out oErrorCount: int32; out oMessage: text)
SaveByDeleteNew(aDataUpLoadDelta: packet; aReceiveDelta: packet; aDestineDelta: packet; aSynReceiveAction: packet; out oErrorCount: int32; out oMessage: text)
CheckReceiveHaveConsumeWorker(aShopID: text; aId: text; cRPriorType: int32): bool
GetNotCheckOutByIDs(aShopID: text; aIds: text): packet
GetUsagByRoomID(aShopID: text; aStartDate: text; aEndDate: text): packet
CheckIsCheckOutByReceiveId(aReceiveId: text): bool
GetRoomIDByCheckoutID(ACheckOutID: text): packet
GetReceiveIDByConsumeWorkerID(aShopID: text; aConsumeWorkerID: text): text
CheckIsAddSatisfyCardGoodsID(aConsumeWorkerID: text; aWorkerId: text; aGoodsId: text): bool
GetHandbrandOverTimeData(aShopID: text): packet
GetRecieveTimingMoneyOutnumberLockingData(aShopID: text): packet
CheckAllReceiveTimingMoneyOutnumberLocking(aShopID: text): bool
CheckReceiveTimingMoneyOutnumberLocking(aReceiveID: text; aShopID: text): bool
CancelReceiveTimingMoneyOutnumberLocking(aReceiveID: text): bool
ResetReceiveTimingMoneyOutnumberLocking(aReceiveID: text): bool
SetHandBrandLockingState(aHandBrandID: text; aIsLock: bool): bool
GetHandBrandLockingState(aHandBrandID: text): bool
GetHandBrandLockingStateByReceiveID(aReceiveID: text): bool
GetEntryStatisticData(aShopID: text; aStartDate: text; aEndDate: text): packet
GetEntryStatisticCount(aShopID: text; aStartDate: text; aEndDate: text; out oEnterSum: int32; out oEnterMan: int32; out oEnterWomen: int32; out oStaySum: int32; out oStayMan: int32; out oStayWomen: int32)
GetLockingHandbrandData(aShopID: text): packet
GetMinisterIDByReceiveID(pvReceiveId: text; pvConsumeID: text; pvWorkerId: text): text
AsyncNotifyGenerateRoom(pvShopID: text)
DeleteCheckoutBusinessDataToBackup(aShopID: text; aDataID: text; aUserID: text; aDelType: text; aDataType: int32): bool
DeleteNotCheckoutBusinessDataToBackup(aShopID: text; aDataID: text; aUserID: text; aDelType: text; aDataType: int32): bool
GetBuckupBusinessDataCheckout(aShopID: text; aStartDate: text; aEndDate: text): packet
GetBuckupBusinessDataReceive(aShopID: text; aStartDate: text; aEndDate: text): packet
GetBuckupBusinessDataConsume(aShopID: text; aStartDate: text; aEndDate: text): packet
GetBuckupBusinessDataConsumeWorker(aShopID: text; aStartDate: text; aEndDate: text): packet
CheckIsAllCheckoutByUniqueCode(pvUniqueCode: text; pvShopId: text): bool
CheckIsAllCheckoutByCardId(pvCardId: text; pvShopId: text): bool
GetByExpenseCardID(aExpenseCardID: text): packet
UpdatePersonAmountByReceiveID(pvReceiveID: text; pvAmount: text): bool
GetReceivePerpayByID(aID: text): packet
SaveReceivePrepay(delta: packet; out oErrorCount: int32; out oMessage: text)
GetRoomReceivePayState(aRoomID: text; aShopID: text): text
GetLocalDataByReceiveID(aReceiveID: text): packet
GetLocalDataByCheckoutID(aCheckoutId: text): packet
GetClockCountByReceiveId(pvReceiveIds: text): packet
GetHangReceiveByRoomID(pvRoomID: text): packet
GetHangReceiveByReceiveID(pvReceiveID: text): packet
AddHangReceive(pvReceiveID: text; pvData: packet; pvEmptyRoom: bool; out oMessage: text): bool
CancelHangReceive(pvID: text; pvUserId: text; pvCancelReason: text; pvShopId: text; out oMessage: text): bool
ModifyHangReceive(pvID: text; pvNewReason: text; out oMessage: text): bool
ModifyHangReceiveWorker(pvID: text; pvNewWorker: text; out oMessage: text): bool
GetPartHanged(aShopID: text): packet
GetPartHangedByDateTime(aShopID: text; aStartDateTime: text; aEndDateTime: text): packet
