# Member care.
class TPhoneLogRule
GetByShopIDBetweenDate(aID: text; aStartDate: text; aEndDate: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetStruct(): packet
DeleteByBetween(aStartDate: text; aEndDate: text; out oMessage: text): bool
