# Member prices, care consumption, usage statistics and lost customers.
class TMemberCostRule
GetByAutoID(aAutoID: int32): packet
GetVByBetweenDate(aStartDate: text; aEndDate: text): packet
Save(aDelta: packet; aDetailDelta: packet; aDataUpLoadLogDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByAutoID(aAutoID: int32; out oMessage: text): bool
