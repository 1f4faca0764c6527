# Recharge.
class TSupplementRule
GetByAutoID(aAutoID: text): packet
GetVPaymentByAutoID(aAutoID: text): packet
GetSupplementByTimeByAutoID(aAutoID: text): packet
GetVSupplementByTimeByDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetVByDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetVPaymentByDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetVByDateID(aStartDate: text; aEndDate: text; aID: text): packet
SaveByAllDelta(aAllData: packet; out oErrorCount: int32; out oMessage: text)
GetGroupByShopIDByDate(aStartDate: text; aEndDate: text): packet
GetSupplementWorkerByAutoID(aAutoID: text): packet
GetSupplementAnalyse(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetCardChangeAnalyse(aStartDate: text; aEndDate: text; aShopID: text; aUserName: text): packet
GetVSupplementByTimeByID(aStartDate: text; aEndDate: text; aID: text): packet
GetVByModifyByDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetLastSupplementDateTime(aShopID: text): datetime
GetVSupplenmentByTimeAndAutoID(aStartDate: text; aEndDate: text; aShopID: text; out oExceptSupplenmentCount: int32): packet
GetExceptSupplenmentCount(aStartDate: text; aEndDate: text; aShopID: text): int32
GetSupplementWorkerDataBySupplenmentAutoID(aSupplenmentAutoID: text): packet
GetSupplementPaymentDataBySupplenmentAutoID(aSupplenmentAutoID: text): packet
UpDateSupplementType(aSupplementAutoID: text; aSupplementType: text): bool
GetUsePromotionDataByDate(aShopID: text; aStartDate: text; aEndDate: text; aCardTypeID: text): packet
GetVSupplementByDate(aStartDate: text; aEndDate: text; aShopID: text): packet
GetUnSupplementCount(aStartDate: text; aEndDate: text; aShopID: text): int32
GetVSupplementByDateAndUserId(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetSupplementCardType(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
Save(aSupplementDelta: packet; out oErrorCount: int32; out oMessage: text)
GetSupplementInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text): packet
GetSupplementTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetSupplementPaymentInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text): packet
GetSupplementPaymentTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetSupplementOtherInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text): packet
GetSupplementOtherTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetSupplementWorkerDuctSum(aStartDataTime: text; aEndDateTime: text; aWorkerId: text; out oMoney: money; out oCount: money; out oDeduct: money)
GetSupplementByTimeCount(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text; aIsTotal: bool; aStartTime: text; aEndTime: text): packet
