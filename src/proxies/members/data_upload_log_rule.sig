# Operators, rights, shops and set-up lists.
class TDataUploadLogRule
GetDataStructure(): packet
GetAllByTime(aStartDateTime: text; aEndDateTime: text; aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetAllByOperation(aOperation: text; aStartDateTime: text; aEndDateTime: text; aShopID: text): packet
GetDataByRoomIDAndDate(aShopID: text; aRoomID: text; aReceiveID: text; aStartDate: text; aEndDate: text): packet
GetDataByTransmitGroup(aTransmitGroup: text): packet
SetAllNullByTransmitGroup(aTransmitGroup: text)
GetLastTime(): text
GetDataByID(aKeyID: text): packet
