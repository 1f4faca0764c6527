# Worker records.
class TWorkerLeaveRule
GetBetweenDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetByAutoID(aAutoID: int32): packet
GetByWorkerIDAndDate(aWorkerID: text; StartDate: text; EndDate: text): packet
GetByWorkerID(aWorkerID: text): packet
DeleteByAutoID(aAutoID: int32; out oMessage: text): bool
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
CheckIsCorssed(aStartDate: text; aEndDate: text; aWorkerID: text): bool
UpdateIsStop(aAutoID: int32): bool
UpdateEedLeaveTime(aAutoID: int32): bool
GetUnLeaveByWorkerId(aWorkerId: text; aShopId: text): packet
GetLeaveAwokeByDay(aDay: int32; aShopID: text): packet
GetAwokeLeaveAwokeByDay(aDay: int32; aShopID: text): packet
GetIsWorkerInLeave(aWorkerID: text): bool
CheckWorkerDontLeave(aWorkerId: text; aShopId: text): bool
GetNotEndLeave(aDateTime: text; aShopID: text): packet
AutoLeave(aShopID: text): bool
