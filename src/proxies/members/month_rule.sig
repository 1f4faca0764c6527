# Month and day closing.
class TMonthRule
GetAll(): packet
GetCurMonth(aShopID: text): text
SaveMonthFinished(aAllData: packet; out oErrorCount: int32; out oMessage: text)
GetLastMonth(aShopID: text): text
ClearConsumeByTime(aStartDateTime: text; aEndDateTime: text; aShopID: text; aMemberID: text; WhetherClearHistory: bool; out oMessage: text): bool
ClearDestine(aStartDateTime: text; aEndDateTime: text; aShopID: text; aMemberID: text; WhetherClearHistory: bool; out oMessage: text): bool
ClearSupplement(aStartDateTime: text; aEndDateTime: text; aShopID: text; aMemberID: text; WhetherClearHistory: bool; out oMessage: text): bool
ClearIntegralChange(aStartDateTime: text; aEndDateTime: text; aShopID: text; aMemberID: text; WhetherClearHistory: bool; out oMessage: text): bool
ClearMemberCost(aStartDateTime: text; aEndDateTime: text; aShopID: text; aMemberID: text; WhetherClearHistory: bool; out oMessage: text): bool
ClearSupplementAmount(aStartDateTime: text; aEndDateTime: text; aShopID: text; aMemberID: text; WhetherClearHistory: bool; out oMessage: text): bool
ClearStopCard(aStartDateTime: text; aEndDateTime: text; aShopID: text; aMemberID: text; WhetherClearHistory: bool; out oMessage: text): bool
ClearGathering(aStartDateTime: text; aEndDateTime: text; aShopID: text; aMemberID: text; WhetherClearHistory: bool; aGatheringType: int32; out oMessage: text): bool
ClearAttendance(aStartDateTime: text; aEndDateTime: text; aShopID: text; out oMessage: text): bool
ClearStockIn(aStartDateTime: text; aEndDateTime: text; aShopID: text; out oMessage: text): bool
ClearTakeOut(aStartDateTime: text; aEndDateTime: text; aShopID: text; out oMessage: text): bool
ClearAdjust(aStartDateTime: text; aEndDateTime: text; aShopID: text; out oMessage: text): bool
ClearAttemper(aStartDateTime: text; aEndDateTime: text; aShopID: text; out oMessage: text): bool
ClearCardChangeData(aStartDateTime: text; aEndDateTime: text; aShopID: text; WhetherClearHistory: bool; out oMessage: text): bool
ClearArrearage(aStartDateTime: text; aEndDateTime: text; out oMessage: text): bool
ClearHistory(aStartDateTime: text; aEndDateTime: text; aShopID: text; aMemberID: text; WhetherClearHistory: bool; aGatheringType: int32; aKinds: text; out oFailedKind: text; out oMessage: text): bool
ResumeSupplement(aStartDateTime: text; aEndDateTime: text; aShopID: text; aMemberID: text; out oMessage: text): bool
ResumeGathering(aStartDateTime: text; aEndDateTime: text; aShopID: text; aMemberID: text; out oMessage: text): bool
GetMonthFinancialAll(): packet
GetMonthByBetweenMonth(aStartMonth: text; aEndMonth: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
ClearDataUpLoadLog(aStartDateTime: text; aEndDateTime: text; aShopID: text; out oMessage: text): bool
