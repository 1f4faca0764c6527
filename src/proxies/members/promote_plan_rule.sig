# Member care.
class TPromotePlanRule
GetDataByShopID(aShopID: text): packet
GetPromoteClientData(aShopID: text): packet
SavePromoteLogAndClient(aPromoteLogDelta: packet; aClientDelta: packet; out oErrorCount: int32; out oErrorMsg: text)
GetPromoteClientLogData(aShopID: text; aStartDate: text; aEndDate: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oErrorMsg: text)
GetPromoteLogDataByShopID(aShopID: text; aStartDate: text; aEndDate: text): packet
SavePromoteLog(aDelta: packet; out oErrorCount: int32; out oErrorMsg: text)
