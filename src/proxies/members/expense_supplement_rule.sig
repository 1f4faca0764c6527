# Consumption cards and master/sub cards.
class TExpenseSupplementRule
GetByID(aSupplementID: text): packet
Save(aDelta: packet; aExpenseCardDelta: packet; aPaymentDelta: packet; aCardID: text; IsMaster: bool; out oErrorCount: int32; out oMessage: text)
GetVPaymentByDateAndType(aStartDate: text; aEndDate: text; aType: text; aShopID: text): packet
UpdateSupplementType(aExpenseSupplementID: text; aSupplementType: text; aSupplementTypeStr: text): bool
GetSupplementTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetSupplementInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text): packet
GetSupplementPaymentTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetRefundPaymentTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetSupplementPaymentInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text): packet
GetRefundPaymentInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text): packet
