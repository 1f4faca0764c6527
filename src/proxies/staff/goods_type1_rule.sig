# Goods items and types.
class TGoodsType1Rule
GetAll(aIsReGet: bool; aIfAll: bool): packet
GetAllSale(aIfAll: bool): packet
GetAllStock(aIfAll: bool): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
SetReportGoodsType1Use(aGoodsTypeID: text; aShopID: text; out oMessage: text): bool
GetOneGoodsType1UsedData(aShopID: text; aGoodsTypeID: text): packet
# The sub-types the shop's reports show, kept by the set-up.
served by TGoodsType1ReportRule
GetReportUseType1Data(aShopID: text; aIsGetUseData: bool): packet
SaveReportUseType1Data(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetGoodsType1UsedData(aShopID: text; aIfGetAll: bool): packet
