# RFID readers, the tag read log and the last reader point of each tag in use.
class TRFIDRule
GetRFIDDriverByShopID(aShopID: text): packet
SaveRFIDDriverData(aDelta: packet; out oErrorCount: int32; out oErrorMsg: text)
GetRFIDLogByShopID(aHandBrandID: text): packet
SaveRFIDLogData(aDelta: packet; out oErrorCount: int32; out oErrorMsg: text)
GetHandBrandByShopID(aShopID: text): packet
SaveHandBrandData(aDelta: packet; out oErrorCount: int32; out oErrorMsg: text)
GetHandbrandLastPoint(aShopID: text; aHandBrandID: text): text
GetAllNotCheckoutHandbrandLastPoint(aShopID: text): packet
GetNotCheckoutReceiveIDByHandbrandID(aShopID: text; aHandbrandID: text; aGoodsID: text): text
SaveConsumeData(aDelta: packet; out oErrorCount: int32; out oErrorMsg: text)
