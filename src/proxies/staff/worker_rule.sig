# Workers.
class TWorkerRule
GetAll(): packet
GetNaturalByShopID(aShopID: text): packet
GetNeedAttendanceDataByShopID(aShopID: text): packet
GetAllNatural(aIsReGet: bool): packet
GetByID(aID: text): packet
GetRemoteByID(aID: text): packet
GetByIDByServer(aID: text): packet
GetByArchivesId(aID: text): packet
GetByShopID(aID: text): packet
GetVByShopID(aID: text): packet
GetWorkerList(aIsReGet: bool): packet
Save(aDelta: packet; aContactDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByID(aID: text; out oMessage: text): bool
DeleteWorkerCommemorateByAutoId(aAutoId: text; out oMessage: text): bool
GetWorkerCommemoratebyWorkerid(aWorkerId: text): packet
SaveWorkerCommemorate(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetWorkerCommemoratebyDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetAwokeWorkerCommemoratebyDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetVAllNatural(aIsReGet: bool): packet
GetVNaturalByShopID(aShopID: text): packet
GetNormalByShopID(aShopID: text): packet
GetConsumeWorker(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetConsumeWorkerSums(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetWorkerDetial(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopId: text; aWorkerId: text; aJiShiChaZhongShiJian: int32; aSelectModel: bool): packet
GetWorkerService(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aWorkerID: text; aJiShiChaZhongShiJian: int32; aIsWorkerShopId: bool; IsSmallGoodsIsNamed: bool): packet
GetWorkerServiceNamed(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aWorkerID: text; aJiShiChaZhongShiJian: int32; aIsWorkerShopId: bool; IsSmallGoodsIsNamed: bool): packet
GetWorkerGoods(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aWorkerId: text; aJiShiChaZhongShiJian: int32; aIsWorkerShopId: bool): packet
GetWorkerSuppleMent(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aWorkerID: text; aUserID: text; aIsWorkerShopId: bool): packet
GetVNaturalHaveFlagByShopID(aShopID: text): packet
GetWorkerQueueDetial(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopId: text; aWorkerId: text): packet
GetWorkerByAttId(aATTD: int32; aShopID: text): packet
GetWorkerQueueAmount(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopId: text; aWorkerId: text): packet
UpdateWorkerRecomment(aWorkerID: text; aIsRecomment: bool): bool
GetStartWorkingDataByShop(aShopID: text): packet
GetShowWorker(aShopID: text): packet
SaveShowWorker(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetNotDisposeWorker(aShopID: text; aDate: text): packet
GetDisposeByWorker(aWorkerID: text): text
CheckCardIdIsUsed(aWorekrID: text; aCardId: text; out oWorkerId: text): bool
CheckByTwoCode(aConsumeWorekrID: text; aWorkerId: text; out oGoodsID: text): bool
GetContactPersonByWorkerID(aWorkerID: text): packet
GetWorkerSatisfied(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aWorkerID: text; aJiShiChaZhongShiJian: int32; aIsWorkerShopId: bool): packet
GetWorkerExpendGoods(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopId: text; aWorkerId: text; aMinstrHeadShipIDs: text): packet
GetWorkerExpendGoodsCollect(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopId: text; aWorkerId: text; aMinstrHeadShipIDs: text): packet
GetWorkerCardChangeByID(AID: text): packet
GetWorkerCardChangeByDate(AShopID: text; AStartDate: text; AEndDate: text): packet
SaveWorkerCardChange(aDelta: packet; AWorkerDelta: packet; out oErrorCount: int32; out oMessage: text)
GetWorkerYearCountByShopId(aID: text): int32
GetVBirthDayAwokeCount(aStartMmDd: text; aEndMmDd: text; aLunaryStartMmDd: text; aLunaryEndMmDd: text; aShopID: text): int32
GetVBirthDayAwoke(aStartMmDd: text; aEndMmDd: text; aLunaryStartMmDd: text; aLunaryEndMmDd: text; aShopID: text): packet
GetLocalWorkerHaveGoods(aWorkerID: text): int32
GetNaturalByID(aShopID: text): packet
UpdateLocalWorkerData(aShopID: text)
GetConWorkerDeduct(aStartDate: text; aEndDate: text; aShopID: text; aWokerID: text; IsWorkerShopID: bool; aCommendHeadShipID: text; AUserName: text; aJiShiChaZhongShiJian: int32): packet
GetConWorkerClockAmount(aStartDate: text; aEndDate: text; aShopID: text; aCommendHeadShipID: text): packet
GetConWorkerDeductTotal(aStartDate: text; aEndDate: text; aShopID: text): packet
GetConWorkerDeductInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text; aSkipNum: text): packet
GetConWorkerDeductTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetSupWorkerDeductInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text): packet
GetSupTeamDeductInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text): packet
GetSupWorkerDeductTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetTotalSalaryByShopID(aID: text): money
GetWorkerStateById(aID: text): text
GetVWorkerImageByShop(aShopId: text): packet
GetWorkerImageWorker(aWorker: text): packet
GetImageDataByShop(aShopId: text): packet
GetAllWorkerBreviaryImage(aShopId: text): packet
GetVQueueByShopByState(aShopId: text; aState: text): packet
GetVWorkerImageByRecommend(aShopId: text): packet
GetByCARDID(aID: text): packet
GetWorkerCardChangeTotalInfo(aStartDate: text; aEndDate: text; aShopID: text): packet
GetWorkerCardChangeInfo(aStartDate: text; aEndDate: text; aShopID: text): packet
AddWorkerOutLog(aWorkerId: text; aUserName: text; aShopID: text; aIsOut: bool): bool
GetConWorkerPrice(aStartDate: text; aEndDate: text; aShopID: text; aWokerID: text; IsWorkerShopID: bool; aCommendHeadShipID: text; AUserName: text): packet
GetProirConsumeWorker(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
