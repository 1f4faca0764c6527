# Worker records.
class TWorkerRedeployRule
GetBetweenDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetByAutoID(aAutoID: int32): packet
GetByArchivesIdAndDate(aArchivesId: text; BeginDate: text; EndDate: text): packet
DeleteByAutoID(aAutoID: int32; out oMessage: text): bool
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
