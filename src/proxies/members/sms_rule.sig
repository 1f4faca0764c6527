# Messages.
class TSMSRule
GetVMonthFeeByDateTime(aStartDate: text; aEndDate: text; aShopID: text): packet
GetVMonthFeeByClientID(aStartDate: text; aEndDate: text; aClientID: text): packet
Save(aDelta: packet; aClientDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByAutoID(aAutoID: int32; aDelta: packet; out oMessage: text): bool
GetMaxMonthFeeDataByClientID(aClient: text; aAutoID: int32): packet
GetMonthFeeTotalInfo(aStartDate: text; aEndDate: text; aShopID: text): packet
GetSMSMonthFeeInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text): packet
