# Member prices, care consumption, usage statistics and lost customers.
class TClientPriceRule
GetVClientPrice(aShopID: text): packet
GetVClientPriceByGoodsID(aGoodsID: text): packet
GetClientPriceByID(aID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByID(aID: text; out oMessage: text): bool
CheckExist(aShopId: text; aGoodsID: text; aCardTypeID: text; aTimQuantun: text): bool
