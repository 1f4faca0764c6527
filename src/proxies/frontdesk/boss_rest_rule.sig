# Methods of the owner's REST service and the Android monitor screens.
class TBossRestRule
EchoString(Value: text): text
GetRoom(aShopId: text; aMinisterCostHeadShipIds: text): packet
GetHandBrand(aShopId: text): packet
GetShopList(): packet
GetWorkerState(aShopId: text; pvShowWithHeadShip: bool): packet
DeleteAndroidMonitorConfiByID(aID: text; out oMessage: text): bool
GetAndroidMonitorConfig(aShopId: text): packet
GetAndroidMonitorConfigById(aId: text): packet
SaveAndroidMonitorConfig(aDelta: packet; out oErrorCount: int32; out oMessage: text): packet
SaveAndroidMonitorConfigLocal(aDelta: packet; out oErrorCount: int32; out oMessage: text): packet
DownLoadAndroidMonitorConfig(aShopId: text; out oErrorCount: int32; out oMessage: text)
UploadAndroidMonitorConfig(aShopId: text; out oErrorCount: int32; out oMessage: text)
