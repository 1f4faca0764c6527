# Month and day closing.
class TDayReportRule
GetDayReportStructure(aShopID: text; aTableName: text): packet
SaveDayReportStructure(aDetail: packet; out oErrorCount: int32; out oErrorMsg: text)
GetDayReportIsRun(): bool
SetDayReportIsRun(aIsStart: bool): bool
MakeDayReport(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): bool
GetDayReport(ParameterJsonStr: text): packet
GetIsStatisticsByDay(aShopID: text; aDate: text): bool
MoveDataToActiveTable(aShopID: text; aUserID: text; aStartDate: text; aEndDate: text): bool
GetDayReportLog(ParameterJsonStr: text): packet
GetDayReportCountByMonth(aMonth: text; aShopID: text): packet
