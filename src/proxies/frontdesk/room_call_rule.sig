# Room calls, tea reminders and add-clock reminders, with their reports.
class TRoomCallRule
GetRoomCallState(aShopID: text; aRoomID: text; aType: text): int32
AddNewRoom(aShopID: text; aRoomID: text; aType: text): int32
SucceedRoom(aShopID: text; aRoomID: text; aWorkerID: text; out oType: text): int32
GetRoomCallDataByShopID(aShopID: text): packet
GetRoomCallDataByDate(aStart: text; aEnd: text; aShopID: text): packet
GetRoomCallEfficiencyDataByDate(aStart: text; aEnd: text; aShopID: text; aWorkerID: text): packet
ProssRoomCall(aShopID: text; aRoomID: text; aType: text; RoomCallInterval: int32): int32
GetIsAutoTeaByRoomID(ARoomID: text; AShopID: text): bool
SetRoomAutoTeaStopByRoomID(ARoomID: text; AShopID: text; AIsStop: bool): bool
AddWorkerAddClockAwake(AAutoID: text; AShopID: text; AWorkerID: text; ARoomID: text; AMsg: text): bool
CancelWorkerAddClockAwake(AID: text; AUserName: text): bool
CancelWorkerAddClockAwakeByRoomID(aUserName: text; aRoomID: text): bool
CancelTeaAwakeByRoomID(aRoomID: text): bool
CheckWorkerHaveNotStartConsume(AWorkerID: text; AShopID: text): bool
GetRemoteRoomCallByServe(aShopID: text): packet
SaveRoomCallByServe(aDelta: packet; out oErrorCount: int32; out oMessage: text)
AsyncNotifyGenerateRoom(pvShopID: text)
