# Rotation queue.
class TWaitingTimeForAutoChangedWorkerRule
GetData(aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oErrorMsg: text)
GetAutoWorkerQueueTimeData(aShopID: text): packet
AutoWorkerQueueTimeSave(aDelta: packet; out oErrorCount: int32; out oErrorMsg: text)
