# Staff expenses, talks, rewards and customer profile cards.
class TDyeBurnRule
GetByAutoID(aAutoID: int32): packet
GetByBetweenDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetAworkByBetweenDate(aStartDate: text; aEndDate: text; aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByAutoID(aAutoID: int32; out oMessage: text): bool
