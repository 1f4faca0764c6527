# Attendance and roster.
class TBatchDisposeOptionRule
GetByShopID(aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oErrorMsg: text)
