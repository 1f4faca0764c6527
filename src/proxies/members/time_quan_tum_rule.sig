# Member prices, care consumption, usage statistics and lost customers.
class TTimeQuanTumRule
GetAll(aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByID(aID: text; out oMessage: text): bool
