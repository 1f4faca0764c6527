# Member care.
class TClientPromotionRule
GetData(): packet
GetAworkPromotion(aShopID: text): int32
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
