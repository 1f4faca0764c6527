# Consumption cards and master/sub cards.
class TExpenseCardMoneyChangeRule
Save(aDelta: packet; aCardDelta: packet; out oErrorCount: int32; out oMessage: text)
GetBetweenDate(aStartDate: text; aEndDate: text; aShopId: text): packet
