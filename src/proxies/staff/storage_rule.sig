# Stock.
class TStorageRule
GetByGoodsID1(aGoodsID: text; aDepotID: text; aShopID: text; aMonth: text): packet
GetByGoodsID(aGoodsID: text; aDepotIDFrom: text; aDepotIDTo: text; aShopID: text; aMonth: text): packet
GetAmoutByGoodsID(aMonth: text; aGoodsID: text; aDepotID: text; aShopID: text): double
GetVByBetweenMonth(aStartMonth: text; aEndMonth: text; aShopID: text; aDepotID: text): packet
GetAworkStorageMonth(aMonth: text; aShopID: text): packet
GetByMonthAndShopID(aMonth: text; aShopID: text; aShopID1: text): packet
DeleteByAutoID(aAutoID: int32; aIsDataUpLoad: bool; out oMessage: text): bool
GetByMonthAndShopIDAndDepotID(aMonth: text; aShopID: text; aDepotID: text): packet
GetVStorageDetailByBetweenMonth(aStartMonth: text; aEndMonth: text; aShopID: text; aDepotID: text; aGoodsID: text): packet
GetVStorageByBetweenMonth(aStartMonth: text; aEndMonth: text; aShopID: text; aDepotID: text; aGoodsID: text): packet
GetStorageAnalyse(aStartDate: text; aEndDate: text; aShopID: text): packet
GetVStorageMonthAnalysis(aMonth1: text; aMonth2: text; aDepotID: text; aShopID: text): packet
GetByShopID(aShopID: text): packet
GetVByShopID(aShopID: text): packet
GetVByBetweenMonth1(aStartMonth: text; aEndMonth: text; aShopID: text): packet
GetStorageInfo(aStartDate: text; aEndDate: text; aShopID: text): packet
GetStorageTotalInfo(aStartDate: text; aEndDate: text; aShopID: text): packet
