# Checkout requests that guests send from their rooms.
class TAwokeCheckoutRule
GetAwokeData(aShopID: text): packet
GetAwokeDataByReceiveID(aReceiveID: text): packet
GetAllData(aShopID: text; aStartDate: text; aEndDate: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
