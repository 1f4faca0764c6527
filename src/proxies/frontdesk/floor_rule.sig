# Floors of a shop.
class TFloorRule
GetByShopID(aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
