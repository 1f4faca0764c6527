# Member prices, care consumption, usage statistics and lost customers.
class TFlowAwayRule
GetAllDataByDate(aShopID: text; aStartDate: text; aEndDate: text): packet
GetByID(aID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oErrorMsg: text)
GetReportDataByDay(aShopID: text; aStartDate: text; aEndDate: text): packet
GetReportDataByHour(aShopID: text; aStartDate: text; aEndDate: text): packet
