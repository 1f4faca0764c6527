# Member prices, care consumption, usage statistics and lost customers.
class TClientUsedStatRule
GetClientsByShopID(aShopID: text): packet
GetClientGoods(aClientID: text; aStartDate: text; aEndDate: text; aFormatDefaultTeaType: text): packet
GetClientTea(aClientID: text; aStartDate: text; aEndDate: text; aFormatDefaultTeaType: text): packet
GetClientWorker(aClientID: text; aStartDate: text; aEndDate: text; aFormatDefaultTeaType: text; aMinisterHeadShipID: text): packet
GetClientRoom(aClientID: text; aStartDate: text; aEndDate: text): packet
GetTableInformation(aTableName: text): packet
Save(aTableName: text; aClientID: text; aType: int32; aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetDataGoods(aClientID: text): packet
GetDataTea(aClientID: text): packet
GetDataWorker(aClientID: text): packet
GetDataRoom(aClientID: text): packet
Start(aShopID: text; aStartDate: text; aEndDate: text; aFormatDefaultTeaType: text; aMinisterHeadShipID: text): bool
Stop()
