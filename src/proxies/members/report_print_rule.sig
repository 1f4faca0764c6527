# Business reports and accounts.
class TReportPrintRule
AddPrintLog(aShopID: text; aPrintType: text; aConsumeId: text; aId: text; aUserId: text): int32
GetDataByAnyID(aShopID: text; aAnyID: text; aStartDate: text; aEndDate: text): packet
GetDetailDataByAnyID(aShopID: text; aAnyID: text; aStartDate: text; aEndDate: text): packet
