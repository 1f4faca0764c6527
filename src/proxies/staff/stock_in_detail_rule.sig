# Stock.
class TStockInDetailRule
GetByAutoID(aTableName: text; aAutoID: int32): packet
GetByID(aTableName: text; aID: text): packet
GetByIDList(aTableName: text; aID: text): packet
GetVByBetweenMonth(aTableName: text; aStartMonth: text; aEndMonth: text; aShopID: text; aDepotID: text): packet
GetVByBetweenDate(aTableName: text; aStartDate: text; aEndDate: text; aShopID: text; aDepotID: text): packet
SaveByAllDelta(aTableName: text; aAllData: packet; out oErrorCount: int32; out oMessage: text)
GetByIDOrID1(aTableName: text; aID: text; aID1: text): packet
Save(aTableName: text; aDelta: packet; aDetailDelta: packet; aDataUpLoadLogDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByAutoID(aTableName: text; aAutoID: int32; out oMessage: text): bool
