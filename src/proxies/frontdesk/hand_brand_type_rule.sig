# Hand-tag types.
class THandBrandTypeRule
GetByShopID(aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
