# Reservations of rooms and technicians, their room-device messages and day views, and online reservations.
class TDestineRule
GetAll(): packet
GetByID(aID: text): packet
GetVByWorkerID(aWorkerID: text; aStartDateTime: text; aEndDateTime: text): packet
GetWorkerIDByID(aID: text): packet
GetVByDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetVByControlDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetVByComeDate(aComeDate: text; aShopID: text): packet
GetVNatural(aShopID: text): packet
Save(aDelta: packet; aDestineWorkerDelta: packet; aSmartMessageDelta: packet; out oErrorCount: int32; out oMessage: text)
SaveWeiXinDestine(aWeiXinDelta: packet; aDelta: packet; aDestineWorkerDelta: packet; aSmartMessageDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByID(aID: text; out oMessage: text): bool
UpdateState(aID: text; aState: text; out oMessage: text): bool
UpdateStartDateTime(aID: text; aStartDateTime: text; aEndDateTime: text; out oMessage: text): bool
GetDestineByDate(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text): packet
GetDestineTotalByDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetDestineByClientID(aClientID: text; aShopId: text; aRecordCount: int32): packet
GetDestineByTelephone(aTelephone: text; aShopId: text; aRecordCount: int32): packet
GetOneDayDataByCurTime(aStartDateTime: text; aEndDateTime: text; aShopID: text): packet
SaveToLoaclData(aDelta: packet)
GetWorkerOneDayDestineData(aStartDateTime: text; aEndDateTime: text; aWorkerID: text; aCurDatetime: text; aShopID: text): packet
CheckCurRoomDestineState(aStartDateTime: text; aEndDateTime: text; aRoomID: text; aCurDatetime: text; aShopID: text): bool
GetOneDayDestineData(aStartDateTime: text; aEndDateTime: text; aID: text; aShopID: text; aType: int32): packet
GetCurRoomDestineState(aStartDateTime: text; aEndDateTime: text; aRoomID: text; aCurDatetime: text; aShopID: text): packet
GetDestineWorkerByID(aID: text): packet
GetDestinDailyInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text): packet
GetDestineDailyTotalInfo(aStartDate: text; aEndDate: text; aShopID: text): packet
GetOneDayAllDestineData(aStartDateTime: text; aEndDateTime: text; aShopID: text): packet
GetWorkerDestineInfoByDate(aStartDateTime: text; aEndDateTime: text; aWorkerID: text; aShopID: text): packet
GetRoomDestineInfoByDate(aStartDateTime: text; aEndDateTime: text; aRoomID: text; aShopID: text): packet
GetByReceiveID(aID: text): packet
GetAwokeVWeiXinDestineNoticeByShopID(aStartDateTime: text; aEndDateTime: text; aShopID: text; aType: int32): packet
GetAwokeWeiXinDestineNoticeByShopID(aStartDateTime: text; aEndDateTime: text; aShopID: text; aType: int32): packet
GetFASTDESTINEWORKERBYWorkerID(aStartDateTime: text; aEndDateTime: text; aShopID: text; aWorkerID: text): packet
SaveHttpDestine(aDestineDelta: packet; aGoodsDelta: packet; out oErrorCount: int32; out oMessage: text)
GetHttpDestineInfoByShop(aShopID: text; aCode: text; aState: int32): packet
GetHttpDestineInfoByDate(aShopID: text; aStartDate: text; aEndDate: text; aState: int32): packet
GetHttpDestineCount(aShopID: text; aState: int32): int32
GetHttpDestineGoods(aShopID: text; aState: int32): packet
UpdateDestineState(tradeNo: text; aState: int32; out oMessage: text): bool
