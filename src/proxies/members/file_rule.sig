# System services.
class TFileRule
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetFileDataByDate(aStart: text; aEnd: text; aShopID: text; aUserID: text): packet
GetFileDataByAutoID(aAutoID: int32): packet
