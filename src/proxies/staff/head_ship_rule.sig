# Queue parameters, job titles and floor supervisors.
class THeadShipRule
GetByQueue(IsAll: bool; aIfAll: bool): packet
GetTraitAll(aIsReGet: bool): packet
SaveTrait(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetPlusAll(aShopId: text): packet
SavePlus(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetHeadShipMixedAll(aShopId: text): packet
GetMixedAll(ShopId: text): packet
GetMixedByGoodID(GoodID: text): packet
SaveMixed(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByGOODSID(aID: text; out oMessage: text): bool
GetAllMinisterHeadShip(aShopId: text): packet
GetAllHeadShipBytype(aType: int32; aIfAll: bool): packet
GetMinisterHeadShipByID(aId: text; aShopID: text): packet
GetHeadShipByID(aId: text): packet
SaveMinisterHeadship(aDelta: packet; aDeltaDetail: packet; out oErrorCount: int32; out oMessage: text)
GetAllMinisterHeadShipByShopID(aShopId: text): packet
DeleteMinisterHeadShipIDByID(aID: text; out oMessage: text): bool
GetHeadShipSchedule(aShopId: text): packet
SaveHeadShipSchedule(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetAll(): packet
GetHeadShipAllData(): packet
GetDetailByAutoID(aAutoID: int32): packet
SaveDetail(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteDetailByAutoID(aAutoID: int32; out oMessage: text): bool
