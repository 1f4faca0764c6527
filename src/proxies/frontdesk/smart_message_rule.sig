# Messages to room devices and the devices' control logs.
class TSmartMessageRule
GetDataByDateTime(AShopID: text; AStartDateTime: text; AEndDateTime: text): packet
GetDataByWorkerID(AShopID: text; AWorkerID: text): packet
GetDataCount(AShopID: text; AWorkerID: text): int32
Save(aSmartMessageDelta: packet; out oErrorCount: int32; out oErrorMsg: text)
SaveSmartLog(aSmartControlLog: packet; out oErrorCount: int32; out oErrorMsg: text)
GetSmartLogByWorkerAndDate(aStartDate: text; aEndDate: text; aShopID: text; aWorkerId: text): packet
GetDataByRoomIDAndDate(aShopID: text; aRoomID: text; aStartDate: text; aEndDate: text): packet
