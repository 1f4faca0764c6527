# Member care.
class TClientVisitRule
GetVByShopID(aStartDate: text; aEndDate: text; aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByID(aAutoID: int32; out oMessage: text): bool
GetByAutoID(aID: int32): packet
GetVByClientID(aClientID: text): packet
GetVByNextDateShopID(aDate: text; aShopID: text): packet
GetAwokeVByNextDateShopID(aDate: text; aShopID: text): packet
GetAll(): packet
GetAworkVByShopID(aStartDate: text; aEndDate: text; aShopID: text): packet
