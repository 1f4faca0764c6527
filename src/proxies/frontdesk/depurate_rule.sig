# Room cleaning: the cleaning list, its technicians, start and end.
class TDepurateRule
AddRoom(aRoomID: text; aShopID: text; aAutoID: text; WorkerIDs: text): int32
AddRoomWithReceive(aRoomID: text; aShopID: text; aAutoID: text; WorkerIDs: text; ReceiveIds: text; aReceiveAmount: int32; aNamedAmount: int32; aNormalAmount: int32; aAddAmount: int32): int32
SetDepurateState(aRoomID: text; aShopID: text; aWorkerID: text; aType: text): bool
GetDepurateDataByDate(aStart: text; aEnd: text; aShopID: text): packet
GetDepurateDataToMonitor(aShopID: text): packet
CheckRoomIsDepurate(aRoomID: text; aShopID: text; aWorkerID: text): int32
GetDepurateEfficiency(aStart: text; aEnd: text; aShopID: text; aWorkerID: text): packet
SetCheckupState(aRoomID: text; aWorkerID: text; aShopID: text): bool
SetHandBrandOutRoom(aRoomID: text; aShopID: text): bool
