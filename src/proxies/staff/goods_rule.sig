# Goods items and types.
class TGoodsRule
GetVAll(aIsReGet: bool; aIfAll: bool): packet
GetByID(aID: text): packet
GetVByIsStorage(aShopID: text; aIfAll: bool): packet
GetVByIsSale(aShopID: text; aIfAll: bool): packet
GetVByShop(aShopID: text; aIfAll: bool): packet
DeleteByID(aID: text; out oMessage: text): bool
Save(aAllData: packet; out oErrorCount: int32; out oMessage: text)
SaveDetail(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetVDetailAll(aIsReGet: bool): packet
GetDetailByGoodsID(aGoodsID: text): packet
GetVByShopID(aID: text; aIfAll: bool): packet
GetUnitByGoodsID(aGoodsID: text): packet
GetVAllGoodUnit(aShopID: text; aIfAll: bool): packet
GetGoodsDeductDetailByGoodsID(aGoodsID: text): packet
GetVGoodsDeductDetailByIsSale(aShopID: text): packet
GetVGoodsDeductDetailByGoodsID(aGoodsID: text): packet
GetGoodsDeductDetailByShopID(aShopID: text): packet
GetGoodsTimeByGoodsID(aGoodsID: text): packet
GetAllGoodsTime(aIsReGet: bool): packet
GetVAllDeduct(aIsReGet: bool): packet
GetVTeaByIsSale(aShopID: text; aIfAll: bool): packet
GetExpendGoodsDetail(aShopID: text): packet
GetVGoodsHeadShipDeductByIsSale(aShopID: text): packet
GetGoodsPrice(): packet
SetGoodsArea(aGoodsIDs: text; aArea: text): bool
SaveShopGoodsMode(aDelta: packet; out oErrorCount: int32; out oErrorMsg: text)
GetGoodsDataByShopGoodsMode(aShopID: text): packet
GetShopGoodsData(aShopID: text): packet
GetShopGoodsByGoodsID(aGoodsID: text): packet
GetAllShopGoodsData(): packet
GetVByIsSaleByType(aShopID: text; aType: int32; aIfAll: bool): packet
GetVByIsSaleByPedicure(aShopID: text; aType: int32; aIfAll: bool): packet
GetVByIsSaleAndFilterTea(aShopID: text; aIfAll: bool): packet
GetVConsumeSpiceByIsSale(aShopID: text; aIfAll: bool): packet
UpdateGoodsRecomment(aGoodsID: text; aIsRecomment: bool): bool
GetIsOverTimeByConsumeID(aConsumeID: text): int32
GetIsSaleGoodsByHeadShipID(aShopID: text; aHeadShipId: text): packet
GetShowGoods(aShopID: text): packet
SaveShowGoods(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetGoodsPacketByID(aID: text): packet
GetPacketDetailByPacketID(aID: text): packet
GetNormalPacketDetailByShopID(aShopID: text): packet
GetPacketDetailByShopID(aShopID: text): packet
SaveGoodsPacket(aDelta: packet; aDetailDelta: packet; out oErrorCount: int32; out oMessage: text)
SaveGoodsPlus(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteGoodsPacketByID(aID: text; out oMessage: text): bool
DeleteGoodsPlusByID(aID: text; out oMessage: text): bool
GetGoodsPlusByShopID(aShopID: text): packet
GetGoodsPlusByGoodsID(aGoodsId: text): packet
GetAllGoodsAddClockRule(aShopID: text): packet
GetGoodsAddClockRuleByID(aID: text): packet
SaveGoodsAddClockRule(aDelta: packet; out oErrorCount: int32; out oErrorMsg: text)
GetAllGoodsCustomTypes(aShopID: text): packet
GetGoodsCustomTypesByID(aID: text): packet
GetGoodsCustomTypeDetailsByTypeID(aTypeID: text): packet
SaveGoodsCustomTypeData(aGoodsCustomTypeData: packet; aGoodsCustomTypeDetailData: packet; out oErrorCount: int32; out oMessage: text): bool
GetAllGoodsCustomTypeInfos(aShopID: text): packet
GetTastes(aShopID: text): packet
SaveGoodsTaste(aDelta: packet; out oErrorCount: int32; out oMessage: text)
SaveTaste(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetGoodsTaste(aShopID: text; aGoodsID: text): packet
GetGoodsScheme(pvShopId: text; pvSchemeId: text): packet
GetSchemeDetail(pvShopId: text; pvSchemeId: text): packet
SaveGoodsScheme(pvSchemeDelta: packet; pvSchemeDetailDelta: packet; out oMessage: text): int32
DelGoodsScheme(pvSchemeId: text; out oMessage: text): bool
CheckSchemeInTime(pvSchemeId: text; pvDateTime: datetime; out oMessage: text): bool
GetSchemeDateTime(pvShopId: text; pvName: text): packet
SaveSchemeDateTime(pvSchemeDTDelta: packet; out oMessage: text): int32
DelSchemeDateTime(pvSchemeId: text; out oMessage: text): bool
GetGoodsSchemeWithTime(pvShopId: text): packet
GetShowGoodsByTypeID(aShopID: text; aTypeID: text): packet
GetShowGoodsDetail(aShopID: text): packet
GetGoodsPacketByShopID(aShopID: text): packet
CheckGoodsAddClockRule(aShopID: text; aPreGoodsID: text; aCurGoodsID: text): bool
GetTasteByGoodsID(aShopID: text; aGoodsID: text): text
GetVGoodsScheme(pvShopId: text; pvSchemeId: text): packet
FindSchemeByGoodsId(pvGoodsId: text): packet
