# Points, arrears and the balance log.
class TMoneyLogRule
GetLogByDateTimeWithMemberID(aStartTime: datetime; aEndTime: datetime; aID: text): packet
SaveData(aMoneyLogDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteDataByClientID(aClientID: text; out oMessage: text): bool
