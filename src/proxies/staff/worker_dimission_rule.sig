# Worker records.
class TWorkerDimissionRule
GetBetweenDate(aStartDate: text; aEndDate: text): packet
GetAwokeBetweenDate(aStartDate: text; aEndDate: text): packet
GetByAutoID(aAutoID: int32): packet
DeleteByAutoID(aAutoID: int32; out oMessage: text): bool
Save(aDelta: packet; aWokerDelta: packet; out oErrorCount: int32; out oMessage: text)
