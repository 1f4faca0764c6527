# Rotation queue.
class TWorkerQueueRule
GetByShopID(aShopID: text): packet
GetVByShopID(aShopID: text; aIsReGet: bool): packet
GetVByNormalByShopID(aShopID: text): packet
GetVByNormalByShopIDByHeadShip(aShopID: text; aHeadShipID: text): packet
GetWorkerStateData(aShopId: text): packet
GetWorkerStateById(aShopId: text; aID: text): text
GetWorkerQueueById(aShopId: text; aID: text): packet
GetWorkerState(aShopID: text; aHeadShipId: text; aWorkerId: text; out oWorkerState: text; out oQueueState: text; out oIsOverTime: bool)
GetWorkerQueueByDynamic(aShopID: text): packet
GetWQSNotCheckOutFinished(aShopID: text; aMinisterHeadShipId: text): packet
GetHeadShipListsByWorkerId(aShopId: text; aWorkerId: text): text
GetFirstWorkerByHeadShip(aReceiveID: text; aShopId: text; aHeadShipId: text; aSex: text; aHeadShipTrait: int32): text
GetWorkerQueueDataForRoomStateMonitor(aShopID: text; aGroupByHeadShip: bool; IsFilterSmallGoods: bool): packet
GetNoWorkerQueueStateData(aShopId: text): packet
GetWorkerQueueHeadShipsData(aShopID: text): packet
GetAbnormalWorkerQueue(aShopId: text): packet
GetByShopIDForLeave(aShopID: text): packet
GetRoomStateForMonitorDataByShopID(aShopID: text): packet
GetWorkerPaidByShopID(aShopID: text): packet
GetWorkerIsOut(aShopID: text; aWorkerID: text): bool
GetWorkerIsTheWatch(aShopID: text; aWorkerID: text): bool
GetWorkerStateByWorkerID(aShopID: text; aWorkerID: text): packet
GetWorkerScheduleIDByWorkerID(aWorkerID: text; aShopID: text): text
GetShowWorkerStateData(aShopId: text): packet
GetWorkerQueueHistory(aShopId: text; aDate: text): packet
GetWorkerIdByHeadShipId(aShopID: text; aHeadShipId: text; aSex: text): text
GetUndischarged(aShopID: text; aHeadShipId: text; aHeadShipTrait: int32): packet
GetWorkerQueueDataForSmart(aShopID: text; aHeadShipId: text): packet
GetCheckIsCurScheduleByWorkerID(aShopID: text; aWorkerID: text): packet
GetWorkerQueueCurMsgByWorkerIDs(aShopID: text; aWorkerIds: text): packet
GetPriorQueueWorkerData(aShopID: text): packet
CheckWorkerInPriorQueue(aShopID: text; aWorkerID: text): bool
GetWaitAmountByHeadShip(aShopId: text): packet
GetWorkerCount(aShopID: text; out oFreeCount: text; out oWorkCount: text; out oRestCount: text; out oLeaveCount: text; out oStopCount: text; out oDestineCount: text; out oApproachingTheOffDutyTimeCount: text)
GetNOQueueWorkerCount(aShopID: text; out oFreeCount: text; out oWorkCount: text; out oRestCount: text)
GetOneDayHumanaAmount(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopId: text; aMinisterHeadShipID: text; aIsGetRemoteData: bool): int32
GetOneDayTotalAmountByShop(aShopID: text; out oOneDayCheckAount: int32; out oOneDayNoCheckAmount: int32; out oNoCheckAmount: int32)
GetTotalAmountByShopAndDate(aShopID: text; aStartDate: text; aEndDate: text; out oCheckAount: int32; out oNoCheckAmount: int32)
GetWorkerCountByHeadShip(aShopID: text; aHeadShipID: text; aSex: text; out oFreeCount: int32; out oWorkCount: int32)
GetConsumeAmountByWorkerIds(aShopID: text; aWorkerIds: text): int32
GetAllWorkerQueueClockAmount(aShopID: text; aStartDateTime: text; aEndDateTime: text; aGroupByHeadShip: bool; IsFilterSmallGoods: bool): packet
GetConsumeStateForSmart(aShopID: text): packet
UpdateQueueState(aShopID: text; aUserID: text; aWorkerID: text; aHeadShipID: text; aQueueState: text; aCount: int32): bool
UpdateState(aShopID: text): bool
UpdateStateByTime(aShopID: text; aStartDateTime: text; aStartTime: text; aEndDateTime: text; aEndTime: text): bool
UpdateWorkerState(aWorkerID: text; aState: text; aIsOut: text): bool
UpdateWorkerStateById(aShopId: text; aWorkerID: text; aState: text): bool
CannelWorkerStateById(aShopId: text; aWorkerID: text; aState: text): bool
UpdateWorkerStateByScheduleId(aShopId: text; aScheduId: text; aState: text): bool
CannelWorkerStateByScheduleId(aShopId: text; aScheduId: text; aState: text): bool
UpdateWorkerByDate(aCurTime: text; aShopId: text): bool
UpdateWorkerStateByListID(aShopId: text; aListWorkerID: text; aState: text; aIsOut: text): bool
UpdateTheWatch(aShopID: text; aListWorkerID: text; aHeadShipID: text): bool
CancelTheWatch(aShopID: text; aListWorkerID: text; aHeadShipID: text): bool
MarkWorkStateyWorkerId(aShopID: text; aWorkerID: text): bool
CannelStopStateByDynamicQueue(aShopId: text; aWorkerID: text): bool
ChangedTheWatchByDynamicQueue(aShopId: text; aTheWatchWorkerID: text; aRepalceWorkerID: text; out oRetMessage: text): bool
ForwardTheWatch(aShopID: text): bool
UpdateWorkerQueue(aShopID: text): bool
UpdateWorkerOverTimeByStartDateTime(aShopID: text): bool
CannelStopStateByAptoticQueue(aShopId: text; aWorkerID: text): bool
CannelQueueState(aShopID: text; aUserID: text; aWorkerID: text; aHeadShipID: text; aQueueState: text; aCount: int32): bool
SetWorkerOut(aShopID: text; aWorkerID: text; aIsOut: bool): bool
UpdateWorkerStateByWorkerID(aShopId: text; aWorkerID: text; aState: text; aIsOut: text; aIsCheckClock: bool): bool
UpdateApplyOverTime(aShopID: text; aWorkerSysId: text; aIsApplyOverTime: int32): bool
GetWQStatisticsInConsumeWorkerAutoID(aAutoIDS: text): packet
GetWQStatisticsHistoryInConsumeWorkerAutoID(aAutoIDS: text): packet
GetTurnTimeByGoodsId(aId: text): int32
GetWorkerQueueStatisticsDetail(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopId: text; aWorkerId: text; aIsGetRemoteData: bool): packet
GetVIRTUALSTATISTICS(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopId: text; aWorkerId: text; aIsGetRemoteData: bool): packet
GetIsSmallGoods(aGoodsId: text; out oIsTimeGoods: bool): bool
GetVirtualStatisticsInConsumeWorkerAutoID(aAutoIDS: text): packet
ModifyWorkerQueueTypeByIDAndType(AID: text; AType: text; ATurntime: int32): bool
GetVStatisticsDataByDate(aStartTime: text; aEndTime: text; aShopID: text; aIsNotAddColock: bool): packet
GetVStatisticsNamedDataByDate(aStartTime: text; aEndTime: text; aShopID: text; aIsNotAddColock: bool): packet
GetVStatisticsAddDataByDate(aStartTime: text; aEndTime: text; aShopID: text; aIsNotAddColock: bool): packet
GetWQStatisticsInConsumeWorkerAutoIDByCheckout(aAutoIDS: text): packet
GetWQStatisticsHistoryInConsumeWorkerAutoIDByCheckout(aAutoIDS: text): packet
GetVirtualStatisticsInConsumeWorkerAutoIDByCheckout(aAutoIDS: text): packet
GetReceiveDateTimeById(aReceidId: text; aIsCheckout: bool; out oRoomID: text): datetime
ModifyWorkerQueueEndDateTimeByID(AID: text; ADateTime: text): bool
ModifyWorkerQueueTypeByIDAndTypeByServe(AID: text; AType: text; ATurntime: int32): bool
CheckIsOverTimeByWokerId(pvShopID: text; pvWorkerId: text; pvHeadShipId: text; pvWorkerQueueDateTime: datetime): bool
GetOneDayWQStatisticsByAptoticQueue(aStartDateTime: text; aEndDateTime: text; aStartTime: text; aEndTime: text; aShopID: text; aWorkerId: text): packet
GetOneDayWQStatisticsByOverTimeByAptoticQueue(aStartDateTime: text; aEndDateTime: text; aStartTime: text; aEndTime: text; aShopID: text): packet
GetWQStatisticsInRecieveID(aID: text): packet
GetWQStatisticsHistoryInRecieveID(aID: text): packet
GetWorkerClockDetail(aStartDate: text; aEndDate: text; aheadshipID: text; aJiShiChaZhongShiJian: int32): packet
GetGratistConsumeDetail(aStartDate: text; aEndDate: text; aJiShiChaZhongShiJian: int32): packet
GetNoCheckOutConsumeWorker(aShopId: text): packet
GetWorkerConsumeByReceiveId(aReceiverID: text; aWorkerID: text): packet
GetWorkerQueueLastEndDateTime(aWorkerID: text; aHeagShipID: text; out oStartTimes: int32; out oStartDataTime: text; out oEndDataTime: text; out oGlomMinutes: int32; out oLastQueueState: text)
Save(aDelta: packet; aStatisticsDelta: packet; aLogDelta: packet; aDisposeDelta: packet; aWorkerQueueStatisticsDelta: packet; aWorkerQueueLog: packet; aCurShopID: text; out oErrorCount: int32; out oMessage: text; aType: int32)
SaveLogData(aDelta: packet; out oErrorCount: int32; out oMessage: text)
ChangeWorker(aShopID: text; aReturnWorkerID: text; aReplaceWorkerID: text; aReturnSHowWorkerID: text; aReplaceSHowWorkerID: text; aReturnWorkerIsPunish: text; aReplaceWorkerIsNamed: text; out OErrorMessage: text; out oOldGoodsID: text; out oOldRoomSysID: text): bool
AutoChangedWorker(aShopId: text; aConsumeWorkerAutoIDs: text; aType: text; aReceiveID: text; out oReplaceWorkerList: text; out oErrorMessage: text; aReplaceSex: text; IsReplaceWithConsumeId: bool): bool
GetWorkerQueueLogByDate(aStartDate: text; aEndDate: text; aShopID: text; aWorkerId: text): packet
DevolveWorkerQueueStatisticsData(aCurShopId: text): bool
DevolveWorkerQueueStatisticsByDate(aDateTime: text; aCurShopId: text): bool
UpdateAutoDispatch(aShopID: text; aIsStopAutoDispatch: bool): bool
GetIsAutoDDispatch(aShopID: text): bool
GetChangeWorker(aShopID: text): packet
GetNotStartedWorker(aShopID: text): packet
GetStartedWorker(aShopID: text): packet
GetSatisfyCardDataByConsumeWorkerID(aShopID: text; aWorkerID: text; aConsumeWorkerID: text; aIsChangeWorker: bool; out oGoodsName: text; out oIsNamed: text; out oHandbrandID: text; out oConsumeWorkerID: text): bool
GetWorkerQueueChangeFile(aStartDate: text; aEndDate: text; aShopID: text; aType: int32): packet
GetWorkerQueueChangeFileDateAndType(aStartDate: text; aEndDate: text; aShopID: text): packet
GetWorkerQueueChangeFileByID(aID: text): packet
SaveWorkerQueueChangeFile(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetAutoWorkerQueueLastTimeByShop(aShopID: text): text
UpdateAutoWorkerQueueLastTimeByShop(aShopID: text; aAutoWorkerQueueLastTime: text): bool
CheckDontWorkerByReceiveID(aReceiveID: text; aWorkerID: text; aIdType: text): bool
GetHByShopID(aDate: text; aShopID: text): packet
SaveDataToH(aDate: text; aShopID: text): bool
GetWorkerHastenData(aShopID: text; aHastenTime: text; aMinTime: int32): packet
GetWorkerWalkthroughByRoom(aShopID: text; aRoomId: text): packet
ChangeConsumeWorkerById(aShopID: text; aConsumeWorkerID: text; aReplaceWorkerID: text; aReplaceWorkerIsNamed: text; out OErrorMessage: text): bool
GetCurDayLastWorkerQueueLogCausationByWorkerID(aWorkerID: text; aWorkerState: text): text
GetWorkerNamedWaitTimeByRoom(aShopID: text; aRoomId: text): packet
CheckWorkerIsMakedAnAppointment(aShopId: text; aWorkerId: text; aDateTime: text; aStartDateTime: text; aEndDateTime: text): bool
GetRemainMinuteByWorkerkID(aShopId: text; aWorkerId: text): money
GetWorkerHastenDataByRoomId(aShopID: text; aRoomId: text; aHastenTime: text; aMinTime: int32): packet
GetWorkerFirstDestineDate(aShopId: text; aWorkerId: text; aDateTime: text; aStartDateTime: text; aEndDateTime: text): text
