# Numbering service and base tables.
class TBaseInfoRule
GetAll(aType: int32; aIsReGet: bool; aIfAll: bool): packet
GetAllByShopID(aType: int32; aIsReGet: bool; aIfAll: bool; aShopID: text): packet
Save(aType: int32; aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetBaseTableList(): packet
SaveBaseTableList(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetProcedure(aTableName: text; aPrimaryName: text; aOldkey: text; aNewKey: text)
