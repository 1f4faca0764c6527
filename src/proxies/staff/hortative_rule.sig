# Staff expenses, talks, rewards and customer profile cards.
class THortativeRule
GetVAll(aStartTime: text; aEndTime: text; aWorkerId: text; aShopID: text): packet
GetByAutoID(aAutoID: int32): packet
GetVByWorkerIDAndDate(aWorkerID: text; BeginDate: text; EndDate: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByAutoID(aAutoID: int32; out oMessage: text): bool
GetVAllForSum(aStartTime: text; aEndTime: text; aShopID: text): packet
GetPKRuleByShopID(aSHOPID: text): packet
SavePKRule(aDelta: packet; out oErrorCount: int32; out oMessage: text)
