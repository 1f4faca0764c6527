# Points, arrears and the balance log.
class TArrearageRule
DeleteByAutoID(aAutoID: text; aID: text; arrearageMoney: money; out oMessage: text): bool
GetByAutoID(aAutoID: text): packet
Save(aAllData: packet; out oErrorCount: int32; out oMessage: text)
GetTotalMoneyBySupplementID(aSupplementID: text): money
GetVArrearageByShopID(aStartDate: text; aEndDate: text; aClientID: text; aShopID: text): packet
GetAwokeVArrearageByShopID(aStartDate: text; aEndDate: text; aShopID: text): packet
GetVBackArrearageByShopID(aClientID: text; aShopID: text): packet
GetAlreadyBackMoneyByAutoID(aBackAutoID: text): money
UpdateStateByAutoID(aAutoID: text): bool
GetArrearageByClientID(aStartDate: text; aEndDate: text; aClientID: text): packet
GetNotCostMoneyByClientID(aClientID: text): money
GetSupplementDataBySupplementID(aSupplementID: text): packet
GetVByAutoID(aAutoID: text): packet
GetVAll(aStartDate: text; aEndDate: text): packet
GetVAllByShopID(aStartDate: text; aEndDate: text; aShopID: text): packet
GetArrearageInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text): packet
GetArrearageTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
