# Checkouts (T_CHECKOUT) and their payment rows: the checkout save, takings lists, bill deletion and pay-type changes, petty cash and the local-middleware bill repair.
class TCheckOutRule
GetByID(aID: text): packet
GetVIPCardByDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetByDate(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetByDateID(aStartDate: text; aEndDate: text; aID: text): packet
GetByBetweenDateType(aStartDate: text; aEndDate: text; aType: text): packet
SaveByAllDelta(aAllData: packet; out oErrorCount: int32; out oMessage: text)
SaveByAllDeltaLocal(aAllData: packet; out oErrorCount: int32; out oMessage: text)
DeleteByID(aIsChange: bool; aID: text; aUserID: text; aShopID: text; out oErrorCount: int32; out oMessage: text)
GetGroupByEffect(aStartDate: text; aEndDate: text; aShopID: text): packet
GetConsumeByPart(aStartDate: text; aEndDate: text; aPart: text; aShopID: text): packet
GetGroupByPart(aStartDate: text; aEndDate: text; aPart: text; aShopID: text): packet
GetGroupByShopIDByDate(aStartDate: text; aEndDate: text): packet
GetGroupPresentByShopIDByDate(aStartDate: text; aEndDate: text): packet
GetCheckOutInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text; aSkipNum: text; aIsFilteredBankBusinessData: bool): packet
GetCheckOutTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetCheckOutPaymentInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text; aSkipNum: text; aIsFilteredBankBusinessData: bool): packet
GetCheckOutPaymentTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetCheckOutByDate(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text; aSkipNum: text): packet
UpEffectByCheckOutID(aCheckOutID: text; aEffect: text)
GetCheckOutByDateForShow(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text; aSkipNum: text; aIsFilteredBankBusinessData: bool): packet
CheckHandWorkId(aHandWorkId: text): bool
SaveByClientDelta(aAllData: packet; out oErrorCount: int32; out oMessage: text)
LoadServerReceiveData(aSql: text): packet
LoadLocalReceiveData(aSql: text): packet
SaveLocalReceiveData(aTableName: text; aDelta: packet; out oErrorCount: int32; out oErrorMsg: text)
SaveLocalBusinessData(aAllData: packet; out oErrorCount: int32; out oMessage: text)
DelDataByLocalByTableByID(aTableName: text; aFieldName: text; aID: text): bool
GetDataForUpLoadByServerByTable(aTableName: text; aFieldName: text; aID: text): packet
SeverIsMiddleWare(): bool
DelLocalDataByReceiveID(aReceiveID: text): bool
GetCheckOutPaymentInfoByPackage(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text; aSkipNum: text; aIsFilteredBankBusinessData: bool): packet
GetCheckOutPaymentTotalInfoByPackage(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
UpDateCheckOutType(aCheckOutID: text; aCheckoutType: text): bool
GetLastCheckOutDateTime(aShopID: text): datetime
IsHavePriorCheckOut(aHandBrandID: text): bool
GetVCheckOutByTimeAndAutoID(aStartDate: text; aEndDate: text; aShopID: text; aSpacingTime: int32; out oExceptCheckOutCount: int32): packet
GetExceptCheckOutCountCount(aStartDate: text; aEndDate: text; aShopID: text; aSpacingTime: int32): int32
GetMoneyByPart(aStartDate: text; aEndDate: text; aPart: text; aShopID: text): packet
GetCardSaleByPart(aStartDate: text; aEndDate: text; aPart: text; aShopID: text; aCardType: text): packet
GetOneDayImprestData(aStartDate: text; aEndDate: text; aUserName: text; aShopID: text): packet
SaveImprestDelta(aDelta: packet; out oErrorCount: int32; out oMessage: text)
CheckWeiXinPayWord(aPayWord: text): packet
SaveWeiXinPayToLoaclData(aDelta: packet; aID: text)
CreateLocalBillLog(aCheckOutID: text; aReceiveIDs: text; aShopId: text; aChangeInfo: text): bool
GetDeleteCheckoutCount(aStartDate: text; aEndDate: text; aShopID: text): int32
GetReCheckoutCount(aStartDate: text; aEndDate: text; aShopID: text): int32
GetCheckoutSHandbrandCount(aStartDate: text; aEndDate: text; aShopID: text): int32
GetCheckoutHandBrands(aStartTime: text; aShopID: text): packet
GetCheckoutByTimeCount(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text; aIsTotal: bool; aStartTime: text; aEndTime: text): packet
GetLocalByID(aID: text): packet
GetLocalCheckOutPaymentByCheckID(aID: text): packet
