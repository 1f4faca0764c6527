# Attendance and roster.
class TScheduleRule
GetAll(aShopId: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetByShopId(aShopId: text): packet
DeleteByID(aID: text; out oMessage: text): bool
GetAllTime(aShopId: text): packet
SaveTime(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetByID(aID: text): packet
GetWorkerScheduleIDByWorkerID(aWorkerID: text): text
