# Stock.
class TDepotRule
GetAll(): packet
GetAllByShopID(aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
