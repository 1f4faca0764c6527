# Stock.
class TAttemperRule
GetByAutoID(aAutoID: int32): packet
GetVByBetweenMonth(aStartMonth: text; aEndMonth: text; aShopID: text): packet
GetVByBetweenDate(aStartDate: text; aEndDate: text; aShopID: text): packet
Save(aDelta: packet; aDetailDelta: packet; aDataUpLoadLogDelta: packet; out oErrorCount: int32; out oMessage: text)
GetByID(aID: text): packet
DeleteByAutoID(aAutoID: int32; out oMessage: text): bool
UpdateTransmitGroupByIDStr(aAutoIDStr: text; aTransmitGroup: text): bool
