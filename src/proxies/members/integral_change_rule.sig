# Points, arrears and the balance log.
class TIntegralChangeRule
GetByAutoID(aAutoID: int32): packet
GetVByDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetVByDateWithClientID(aStartDate: text; aEndDate: text; aShopID: text; aClientID: text): packet
# The save with the gifts' stock lines, booked by the goods rules.
served by TIntegralChangeStockRule
Save(aIntegralChangeDelta: packet; aClientDelta: packet; aMoneyLogDelta: packet; aStockDelta: packet; out oErrorCount: int32; out oMessage: text)
