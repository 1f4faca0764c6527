# Mobile payments by scanned code and the payment aggregator's per-computer terminal data.
class TMicroPayRule
GetData(aShopID: text; aStartDate: text; aEndDate: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
SetProcessID(aMicroPayID: text; ASupplentID: text; ACheckoutID: text): bool
CheckCheckoutIDIsRefund(aCheckOutID: text; aShopID: text): bool
GetActiveComputerList(aShopID: text): packet
GetCheckInData(aShopID: text; aCpuID: text): packet
GetTerminalData(aShopID: text; aCpuID: text): packet
SaveActiveComputer(aDelta: packet; out oErrorCount: int32; out oMessage: text)
SaveCheckInData(aDelta: packet; out oErrorCount: int32; out oMessage: text)
SaveTerminalData(aDelta: packet; out oErrorCount: int32; out oMessage: text)
