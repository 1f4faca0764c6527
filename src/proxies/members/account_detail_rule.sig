# Business reports and accounts.
class TAccountDetailRule
GetByAutoID(aAutoID: int32): packet
GetVByBetweenDate(aStartDate: text; aEndDate: text; aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetSumByBetweenDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetByID(aID: text): packet
DeleteByAutoID(aAutoID: int32; out oMessage: text): bool
GetAccountInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text): packet
GetAVGAmountByDate(aDate: text; aShopID: text): money
GetSumAmountByAVGDate(aDate: text; aShopID: text): money
GetAccountTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
