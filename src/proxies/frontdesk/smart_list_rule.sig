# Room devices and the CAN adapters they hang on.
class TSmartListRule
GetByShopID(aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetAll(aShopID: text): packet
GetAllCANList(aShopID: text): packet
SaveCAN(aDelta: packet; out oErrorCount: int32; out oMessage: text)
