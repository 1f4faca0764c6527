# Worker records.
class TWorkerRoomRule
GetWorkerRoomData(aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
