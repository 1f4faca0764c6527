# Worker records.
class TWorkerStudyRule
GetByAutoID(aAutoID: int32): packet
GetVByWorkerIDAndDate(aWorkerID: text; BeginDate: text; EndDate: text): packet
GetVByBetweenDate(aStartDate: text; aEndDate: text; aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByAutoID1(aAutoID: int32; out oMessage: text): bool
DeleteByAutoID(aAutoID: int32; aDelta: packet; out oMessage: text): bool
