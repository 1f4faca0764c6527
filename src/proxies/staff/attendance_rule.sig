# Attendance and roster.
class TAttendanceRule
GetVByDate(aDate: text; aShopID: text): packet
GetByAutoID(autoID: text): packet
GetByDateID(aStartDate: text; aEndDate: text; aWorkerID: text; aScheduleID: text; aShopID: text; IsOut: bool): packet
GetVByDateID(aStartDate: text; aEndDate: text; aShopID: text; aWorkerId: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetExDataByDateID(aStartDate: text; aEndDate: text; aShopID: text; aWorkerId: text): packet
GetCountByWorkerId(aStartDate: text; aEndDate: text; aWorkerID: text; aScheduleID: text; aShopID: text; out oAttendanceCount: int32; out oOutCount: int32)
GetVAttenDanceDeferByDate(aStartDate: text; aEndDate: text; aShopID: text; aWorkerID: text): packet
DeleteByID(aID: text; out oMessage: text): bool
GetAttenDanceDeferByWorkerId(aWorkerID: text; aDate: text): packet
GetAttenDanceDeferByID(aID: text): packet
SaveAttenDanceDefer(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteAttenDanceDataByID(aAutoID: text; out oMessage: text): bool
SaveAttenDance(aDelta: packet; pvShopId: text; pvWorkerID: text; pvState: text; pvIsOut: text; pvIsCheckClock: bool; out oErrorCount: int32; out oMessage: text)
CheckIsAfterAtt(aDateTime: text; aSysWorkerId: text): bool
GetByOnTime(aStartDate: text; aEndDate: text; aWorkerID: text; aScheduleID: text; aShopID: text): packet
GetTotalData(aStartDate: datetime; aEndDate: datetime; aStratTime: text; aEndTime: text; aShopID: text): packet
GetVUpDownByDateID(aStartDate: text; aEndDate: text; aShopID: text; aWorkerId: text): packet
GetHaveWorkingDataByDateID(aStartDate: text; aEndDate: text; aShopID: text): packet
SaveExData(aDelta: packet; out oErrorCount: int32; out oMessage: text)
