# What guests consume on their bills: consumption lines, technician lines and clocks, the walkthrough order, tea orders and gratis lines, physiotherapy records and consumption statistics.
class TConsumeRule
GetByReceiveID(aReceiveID: text): packet
GetConsumeByTimeByCheckOutID(aID: text): packet
GetNotCheckOut(aShopID: text): packet
GetNotCheckOutByReceiveId(aReceiveId: text; MinisterHeadshipID: text): packet
GetNotCheckOutForTouchByReceiveId(aReceiveId: text; aMinisterHeadshipID: text): packet
GetRemindBillDate(aShopID: text): packet
Save(aAllData: packet; out oErrorCount: int32; out oMessage: text; aIsSaveReceiveData: bool)
SaveByCheckout(aAllData: packet; out oErrorCount: int32; out oMessage: text; aIsSaveReceiveData: bool)
SaveConsume(aDelta: packet; out oErrorCount: int32; out oMessage: text)
UpdateState(aAutoID: text; aState: text; out oMessage: text): bool
GetVConsumeNotCheckOutByID(aID: text): packet
GetConsumeByCheckOutID(aID: text): packet
GetCheckOutedBetweenDate(aShopID: text; aStartDate: text; aEndDate: text): packet
GetRoomIDByConsumeID(aConsumeID: text): text
GetConsumeByAutoID(aAutoID: text): packet
GetConsumeAndStopByAutoID(aAutoID: text): packet
CheckConsumeStopByAutoID(aAutoID: text): bool
GetStopConsumeByAutoID(aAutoID: text): packet
GetConsumeByAutoIDS(aAutoIDs: text): packet
GetInReceiveID(aReceiveID: text): packet
GetInExpenseCardID(aExpenseCardID: text): packet
GetInExpenseCardIDByDate(aExpenseCardID: text; aStartDate: text; aEndDate: text): packet
GetExpenseCardByCardAndDate(aExpenseCardID: text; aStartDate: text; aEndDate: text): packet
SaveTurnData(aDelta: packet; aDetailDetla: packet; aChangeLogDelta: packet; aReceiveFromId: text; aReceiveToID: text; out oErrorCount: int32; out oMessage: text)
GetConsumeInfoByReceiveId(aReceiveId: text; out oTotalBigAmount: money; out oTotalSmallAmount: money; out oTotalBigMoney: money; out oTotalSmallMoney: money; out oTotalMoney: money)
GetByReceiveIDByCheckOut(aReceiveID: text): packet
GetHandBrandCostDataByHandBrandID(aShopId: text; aHandBrandId: text): packet
GetConsumeDataByRoomidAndGoodsidAndWorkerID(aRoomID: text; aGoodsID: text; aWorkerID: text; aMinisterHeadShipIDs: text): packet
DeleteConsumeByID(aConsumeID: text; out oMessage: text): bool
CheckAllcompletedByRoomId(aShopid: text; aRoomID: text; aCleanGoodsId: text): bool
GetExtervalVoiceConsume(aShopId: text): packet
GetByReceiveIDS(aReceiveIDS: text): packet
AsyncNotifyGenerateRoom(pvShopID: text)
CheckNotCheckOutForSpecialSwitch(aRoomId: text; aSpecialGoodsIds: text): bool
GetConsumeByRoomID(pvShopID: text; pvRoomID: text): packet
GetConsumeByHandBrandID(pvShopID: text; pvHandBrandID: text): packet
GetHandBrandInfobyRoomID(pvShopID: text; pvRoomID: text): packet
SaveConsumeChangeLog(aDelta: packet; out oErrorCount: int32; out oErrorMsg: text)
GetConsumeChangeLog(aShopID: text; aStartDate: text; aEndDate: text): packet
GetBathAmount(aReceiveID: text): packet
GetOverNightAmount(aReceiveID: text): packet
AsyncNotifyGenerateSurcharge(pvFindType: text; pvFindValue: text)
CheckAllcompletedByReceiveId(aShopid: text; aReceiveIdID: text; aCleanGoodsId: text): bool
GetHandBrandInfobyRoomIDByWorkerId(pvShopID: text; pvRoomID: text; pvWorkerId: text): packet
GetHandBrandInfobyRoomIDByWorkerIdForExpenseCard(pvShopID: text; pvRoomID: text; pvWorkerId: text): packet
GetConsumeByWorkerID(pvShopID: text; pvRoomID: text; pvWorkerID: text): packet
GetConsumeByWorkerIDForExpenseCard(pvShopID: text; pvRoomID: text; pvWorkerID: text): packet
GetCheckOutIdByConsumeID(aConsumeId: text): text
GetVByWorkerIDAndDate(aWorkerID: text; BeginDate: text; EndDate: text): packet
GetNotCheckOutEnd(aShopID: text; aMinisterHeadShipIds: text): packet
GetNotCheckOutEndBySex(aShopID: text): packet
GetNotCheckOutEndByWorkerId(aShopID: text; aWorkerID: text; IsGetRoomData: bool): packet
GetPedicureWaitByWorkerId(aShopID: text; aWorkerID: text; aMinisterHeadShipIds: text): packet
GetRecommendWorkerByReceiveID(aShopID: text; aReceiveID: text): packet
GetConsumeWorkerByRecieveID(aID: text): packet
GetConsumeWorkerByExpenseCardID(aCardID: text): packet
GetConsumeWorkerByExpenseCardIDAndDate(aCardID: text; aStartDate: text; aEndDate: text): packet
GetConsumeWorkerByCheckOutID(aID: text): packet
GetVConsumeWorkerByCheckOutID(aID: text): packet
GetVConsumeNotCheckOut(aShopID: text; aFilterMinisterHeadShipID: text): packet
GetVConsumeNotCheckOutWithOutStopClock(aShopID: text; aFilterMinisterHeadShipID: text): packet
GetVConsumeStopClockNotCheckOut(aShopID: text; aFilterMinisterHeadShipID: text): packet
UpdateTime(aConSumeAutoID: text; aWorkerID: text; aShopId: text; aToReceiveID: text; ToRoomID: text; IsStart: bool; aIsUseTheWatch: bool; out oMessage: text): bool
UpdateEnterDatetimeByWorkerIdAndRoom(aWorkerID: text; aGoodsId: text; aRoomId: text): bool
GetConsumeWorkerByAutoID(aAutoID: text): packet
GetConsumeWorkerByConsumeID(aConsumeID: text): packet
GetRoomHaveHeadShipWorker(aRoomID: text): packet
GetNotCheckOutEndByRoomId(aShopID: text; aRoomId: text): packet
GetNotCheckOutEndByRoomIdByWorkerID(aShopID: text; aRoomId: text; aWorkerID: text; aMinisterCostHeadShipId: text): packet
GetNotCheckOutEndAndIsEndByRoomIdByWorkerID(aShopID: text; aRoomId: text; aWorkerID: text; aMinisterCostHeadShipId: text): packet
GetVNotCheckOutEndByRoomIdByWorkerID(aShopID: text; aRoomId: text; aWorkerID: text; aMinisterCostHeadShipId: text): packet
GetCheckOutEndByRoomIdByWorkerID(aShopID: text; aRoomId: text; aWorkerID: text; aMinisterCostHeadShipId: text): packet
GetConsumeWorkerByAutoIDS(aAutoIDS: text): packet
GetConsumeWorkerInRecieveID(aID: text): packet
GetVConsumeNotCheckOutByWorkerId(aWorkerId: text; aDefaultQueueGoodsId: text): packet
UpdateTimeByAutoIdList(aConSumeAutoIDList: text; aWorkerID: text; IsStart: bool; aIsUseTheWatch: bool; out oMessage: text): bool
ConfirmConsumeOperatorByCard(aConsumeID: text; aCardID: text; aUserName: text; out oMessage: text): bool
GetConsumeWorkerByAutoIDByWorkerID(aConsumeWorkerAutoID: text; aWorkerId: text; aConsumeAutoID: text): packet
GetCheckOutEndByAutoIdByWorkerID(aConsumeAutoId: text; aWorkerID: text): packet
UpdateConsumeWorkerUpAndDownDateTime(aConsumeWorkerId: text; isUp: bool): bool
GetCheckOutEndByRoomIdByReceiveId(aReceiveId: text; aWorkerID: text): packet
GetWQSNotCheckOutEnd(aShopID: text; aMinisterHeadShipIds: text): packet
GetNotCheckOutEndByRoomIdForTouch(aShopID: text; aRoomId: text): packet
GetIsBigGoodsByWorkerForSmart(aReceiveId: text; aWorkerID: text; aMinisterHeadShipId: text): bool
CheckRecommendByConsumeID(aConsumeID: text; aMinisterHeadShipId: text): packet
UpdateEnterDatetimeByAutoID(aDateTime: text; aAutoID: text): bool
GetFirstStopClockConsumeAutoid(aWorkerId: text; aRoomId: text; aShopId: text): text
GetLastWalkthroughIndex(aShopId: text): int32
GetConsumeWorkerIdByWalkthrough(aShopId: text; aWorkerId: text; aWorkerSex: text; aAnySex: text): text
UpdateWalkthrough(aShopId: text; aUpdateAutoId: text; aAfterUpdateIndex: int32; aBeferUpdateIndex: int32; out oMessage: text): bool
GetConsumeWorkerByRecieveIDByCheckout(aID: text): packet
GetVCNC_And_WokerNotNull_ByRoomID(aShopId: text; aRoomId: text): packet
GetVCNC_And_WokerNotNull_ByRoomIDAtBathHall(aShopId: text; aRoomId: text): packet
UpdateIsStopWalkthrough(aUpdateAutoId: text; aIsStopWalkthrough: int32; out oMessage: text): bool
GetNotCheckOutEndByStartTime(aShopID: text; HeadShipId: text): packet
GetConsumeWorkerNotCheckOutById(aShopID: text; aConsumeWorkerID: text; aMinisterHeadShipIds: text): packet
GetVConsumeNotCheckOutByDefaultWorker(aShopID: text; aDefaultWorkerList: text): packet
UpdateWalkthroughByRoomID(aShopID: text; aRoomID: text; aDefaultWorkerList: text; aAmount: int32; out oMessage: text): bool
GetWalkthroughByWorkerId(aShopId: text; aWorkerId: text; aWorkerSex: text; aAnySex: text; aGetType: text; aWorkerHeadShipTrait: int32): packet
GetVCNC_And_WokerNotNull_ByHandBrandID(aShopId: text; aHandBrandId: text): packet
GetConsumeIdByRoomIdByWorkerID(aShopID: text; aRoomId: text; aWorkerID: text; aMinisterCostHeadShipId: text): text
GetNotCheckOutEndByReceiveID(aShopID: text; aReceiveID: text; aMinisterCostHeadShipId: text; IsSmall: bool): packet
GetNotCheckOutRecommendByReceiveID(aShopID: text; aReceiveID: text; aMinisterCostHeadShipId: text; IsSmall: bool): packet
GetStartUnfinishedList(aShopId: text; aMinisterCostHeadShipId: text): packet
GetNotStartNamedWorkerList(aShopId: text; aMinisterCostHeadShipId: text): packet
GetNotStartWorkerList(aShopId: text; aMinisterCostHeadShipId: text): packet
GetNotStartWorkerData(aShopId: text; aMinisterCostHeadShipId: text): packet
GetNotStartWorkerListByHeadship(aShopId: text; aMinisterCostHeadShipId: text; aOneByOneHeadshipId: text): packet
GetYuPaiWorkerListByHeadship(aShopId: text; aMinisterCostHeadShipId: text; aOneByOneHeadshipId: text): packet
GetNotClockAmountByHeadShipID(aShopID: text; aHeadShipID: text): packet
GetNotClockRoomByWorkerID(aShopID: text; aWorkerID: text; aMinisterCostHeadShipId: text): packet
GetNotCheckOutEndByPriorType(aShopID: text; aRoomId: text; aType: int32): packet
GetVConsumeWorkerByProirCheckOutID(aID: text): packet
CheckWorkerIsClock(aWorkerID: text; aShopID: text; aIsAll: bool): packet
GetConsumeWorkerByRecieveIDS(aReceiveIDS: text): packet
GetWorkerGoodsPrintData(aShopID: text): packet
SaveWorkerGoodsPrintLog(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetNotStartClockByWorkerID(aWorkerID: text; aShopId: text; aMinisterCostHeadShipId: text): packet
GetNotEndClockByWorkerID(aWorkerID: text; aShopId: text; aMinisterCostHeadShipId: text): packet
GetNotCheckOutByRoomAndWorker(aRoomId: text; aWorkerId: text): packet
GetNotEndClockByRoomAndWorker(aRoomId: text; aWorkerId: text): packet
GetAllNotStartConsumeByShop(aShopId: text): packet
GetSingleWorkerByRoomId(aRoomId: text; aHeadShipId: text): text
GetLastGoodsIDByWorkerID(aShopID: text; aRoomId: text; aWorkerID: text; aMinisterCostHeadShipId: text): text
GetVGratisGoodsByReceiveID(aRoomID: text): packet
GetVByDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetVByDateUserID(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetVByDateSums(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetGoodsSaleFilterDetailA(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetGoodsSaleFilterDetailAWithRoomArea(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetGoodsSaleDetail(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetGoodsSaleDetailWithRoomArea(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetGoodsSaleStatA(aStartDate: text; aEndDate: text; aShopID: text; Option: int32): packet
GetGoodsSaleStatAWithRoomArea(aStartDate: text; aEndDate: text; aShopID: text): packet
GetGoodsSaleStat(aStartDate: text; aEndDate: text; aShopID: text; aIsShowAllNoCheckout: bool; Option: int32): packet
GetGoodsSaleStatWithRoomArea(aStartDate: text; aEndDate: text; aShopID: text; aIsShowAllNoCheckout: bool): packet
GetConsumeWorkerCount(aClientID: text): packet
GetConsumeGoodsCount(aClientID: text; aWorkerid: text): packet
DelGratistByGoodsid(aReceive: text; Goodsid: text; out oMessage: text): bool
GetConInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text; aSkipNum: text; aIsFilteredBankBusinessData: bool): packet
GetConTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetConInfoBySex(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text; aIsTotal: bool): packet
GetConInfoByNamed(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text; aIsTotal: bool): packet
GetNonArrivalTea(aShopID: text; aRoomId: text; aChargeTeaTypeID: text; aGoodsType1Fileter: text): packet
GetArrivalTea(aShopID: text; aRoomId: text; aGoodsType1Fileter: text; FloorFilter: text): packet
GetGoodsSaleFilterDetail(aStartDate: text; aEndDate: text; aShopID: text; aIsShowAllNoCheckout: bool; aUserID: text): packet
GetGoodsSaleFilterDetailWithRoomArea(aStartDate: text; aEndDate: text; aShopID: text; aIsShowAllNoCheckout: bool; aUserID: text): packet
GetGoodsSaleDetailHead(aStartDate: text; aEndDate: text; aShopID: text; aLines: int32; aUserID: text; aRoomArea: bool; aRows: int32): packet
GetGoodsSaleDetailSums(aStartDate: text; aEndDate: text; aShopID: text; aLines: int32; aUserID: text): packet
GetTeaBillByReceiveID(aReceiveID: text): packet
SaveConsumeAndTeaBillData(aConsumeDelta: packet; aTeaBillDetla: packet; aConsumeWorkerDelta: packet; aIsParsent: int32; out oErrorCount: int32; out oMessage: text)
UpdateTeaBillByRoomID(aWorkerID: text; aRoomID: text; aShopID: text; aFormatDefaultTeaType: text; IsRemindSchemeTea: bool; out oMessage: text): bool
UpdateTeaBillByID(aWorkerID: text; aRoomID: text; aId: text; aShopID: text; aFormatDefaultTeaType: text; IsRemindSchemeTea: bool; teaInfoType: int32; out oMessage: text): bool
GetGratisConsumeByAutoID(aAutoID: text): packet
GetTeaBillByNoCheckout(aShopID: text): packet
GetGratisConsumeByReceiveID(aReceiveID: text): packet
GetConsumeWorkerDuctAll(aStartDataTime: text; aEndDateTime: text; aWorkerId: text; aShopId: text; aReceiveId: text; aJiShiChaZhongShiJian: int32): packet
GetConsumeWorkerDuctAllByLastReceive(aStartDataTime: text; aEndDateTime: text; aWorkerId: text): packet
GetConsumeWorkerDuctAllByDate(aStartDataTime: text; aEndDateTime: text; aWorkerId: text): packet
GetConsumeWorkerDuctSum(aStartDataTime: text; aEndDateTime: text; aWorkerId: text; aMinisterID: text; aJiShiChaZhongShiJian: int32; out oMoney: money; out oDeduct: money; out oSatisfiedDedcut: money; out oNamedAmount: int32; out oNoNamedAmount: int32; out oAddAmount: int32)
GetVCheckoutPayment(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
SaveByTeaConsumeForRestService(aAllData: packet; out oErrorCount: int32; out oMessage: text)
CancelTeaBillByRoomID(aRoomID: text; aShopID: text; aFormatDefaultTeaType: text; out oMessage: text): bool
GetConsumeWorkerAmount(aStartDataTime: text; aEndDateTime: text; aWorkerId: text; aMinisterID: text; aSpiceType: text; aJiShiChaZhongShiJian: int32; out oBigAmount: money; out oSmallAmount: money; out oSpiceAmount: money; out oMinisterAmount: money)
GetNotCheckoutDataByShopID(aShopID: text): packet
GetNotCheckoutRoomListByShopID(aShopID: text): packet
GetTeaStateByReceiveID(aReceiveID: text; aFormatDefaultTeaType: text): packet
GetClockInfoByTime(aStartDate: text; aEndDate: text; aShopID: text): packet
GetConsumeCheckOutPaymentDetail(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text; aIsTotal: bool): packet
GetVGratisGoodsByPriorType(aShopID: text; aRoomID: text; aType: int32): packet
GetConsumeCaseHistroryByReceiveId(aReceiveId: text; aMinisterHeadShipIDs: text): packet
GetVConsumeCaseHistory(aType: text; aValue: text; aShopId: text; aCount: text): packet
GetVConsumeCaseHistoryByNotCheckout(aType: text; aValue: text; aShopId: text): packet
GetConsumeCaseHistoryById(aId: text): packet
SaveConsumeCaseHistory(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetConsumeCaseHistoryByConsumeId(aConsumeId: text): packet
SaveConsumeCaseHistoryForSmart(aReceiveDelta: packet; aConsumeDelta: packet; aConsumeCaseHistoryDelta: packet; out oErrorCount: int32; out oMessage: text)
GetConsumeCaseHistoryInfoMsgByConsumeId(aConsumeId: text): packet
GetDayConsumeDataByDateAndShopID(aShopID: text; aStartDate: text; aEndDate: text): packet
GetTimePhaseConsumeGoodsTypeDataByDateAndShopID(aShopID: text; aStartDate: text; aEndDate: text): packet
GetTimePhaseConsumeGoodsDataByDateAndShopID(aShopID: text; aStartDate: text; aEndDate: text): packet
GetRevenueDataByShopAndDate(aShopID: text; aStartDate: text; aEndDate: text): packet
GetWorkerClcokDetail(aStartDataTime: text; aEndDateTime: text; aWorkerId: text; aShopId: text; aJiShiChaZhongShiJian: int32): packet
SaveConsumeCaseHistoryBindReceive(aDelta: packet; aReceiveID: text; aClientId: text; out oErrorCount: int32; out oMessage: text)
GetConsumeCaseHistoryInfoMsgByReceiveId(aReceiveId: text): packet
GetCheckoutPaymentByRowToCol(pvStartDate: text; pvEndDate: text; pvShopID: text; pvUserID: text; pvCol: text): packet
GetCheckoutTicket(pvStartDate: text; pvEndDate: text; pvShopID: text; pvUserID: text): packet
SaveTeaBill(aGratisConsumDelta: packet; aConsumeDelta: packet; aTeaBillDetla: packet; aConsumeWorkerDelta: packet; aExpenseCardDelta: packet; aTicketDetla: packet; out oErrorCount: int32; out oMessage: text)
GetTeaInfoByRoomID(pvShopID: text; pvRoomID: text; pvFormatDefaultTeaType: text): packet
GetTeaInfoByHandBrandID(pvShopID: text; pvHandBrandID: text; pvFormatDefaultTeaType: text): packet
GetAllBathAmount(aStartDate: text; aEndDate: text; aStratTime: text; aEndTime: text; aShopID: text; aUserID: text; aIsTotal: bool): packet
GetGoodsSaleStatByUserId(aStartDate: text; aEndDate: text; aShopID: text; aUserId: text): packet
GetConsumeTicketByUserId(aStartDate: text; aEndDate: text; aShopID: text; aUserId: text): packet
