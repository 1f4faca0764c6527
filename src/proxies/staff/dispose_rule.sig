# Attendance and roster.
class TDisposeRule
GetByIDDate(aWorkID: text; aDate: datetime): packet
GetByMonth(aMonth: datetime; aShopId: text): packet
GetByBetweenMonth(aStartMonth: datetime; aEndMonth: datetime): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetByLastMonthAndDay(aMonth: text; aDay: text; aShopID: text): packet
GetDispose(): packet
GetServerByMonth(aMonth: datetime; aShopId: text): packet
SaveToLocal(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetServerByIDDate(aWorkID: text; aDate: datetime): packet
GetCurDayNOScheduleData(aShopID: text): packet
GetAll(): packet
GetByWorkerIDAndLastMonthAndDay(aWorkerID: text; aMonth: text; aDay: text; aShopID: text): packet
