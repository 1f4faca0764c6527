# Worker records.
class TTempAccreditRule
DelDataByDate(aStartDate: text; aEndDate: text; aShopID: text): bool
GetDataByBetweenDate(aStartDate: text; aEndDate: text; aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
SaveChecked(aUserName: text; aPassword: text; aByFingerPrint: bool; aPopedom: int32; aDelta: packet; out oCheck: int32; out oMessage: text): bool
