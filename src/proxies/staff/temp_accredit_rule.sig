# Worker records.
class TTempAccreditRule
DelDataByDate(aStartDate: text; aEndDate: text; aShopID: text): bool
GetDataByBetweenDate(aStartDate: text; aEndDate: text; aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
