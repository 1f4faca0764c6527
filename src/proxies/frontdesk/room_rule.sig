# Rooms, room types and cost types, room states, the generated room data of the boards, areas, seats, room-device settings, audio muting, door locks and the room check log.
class TRoomRule
GetVByShopID(aShopID: text): packet
GetByShopID(aShopID: text): packet
GetRoomIDByShopID(aShopID: text): packet
GetShowIDByID(aRoomID: text): text
GetByID(aID: text): packet
DeleteByID(aID: text; out oMessage: text): bool
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
UpdateStateByID(aRoomID: text; IsCheckoutState: bool): bool
UpdateState(aShopID: text): bool
SetRoomState(aRoomId: text; aState: text): bool
GetRoomIstake(aRoomId: text): bool
GetRoomCostType(aShopID: text): packet
GetRoomTypeByID(aID: text): packet
GetRoomCostTypeByTypeID(aShopid: text; aTypeId: text): packet
SaveRoomType(aDelta: packet; aDeltaDetail: packet; out oErrorCount: int32; out oMessage: text)
GetVByShopIDForRoomState(aShopID: text; aFormatDefaultTeaType: text; aFormatDefaultGoods: text; out oTotalCheckInAmount: int32): packet
UpdateTakeByID(aRoomIDs: text; aWorkerID: text; IsCancel: bool): bool
GetRoomSateById(aRoomID: text): text
GetByRoomState(aShopID: text; aFormatDefaultTeaType: text; aFormatDefaultGoods: text; out oTotalCheckInAmount: int32): packet
GetAllXunling(aShopId: text): packet
SaveXunling(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetAllCall(aShopId: text): packet
SaveCall(aDelta: packet; out oErrorCount: int32; out oMessage: text)
UpdateRoomAudioMuting(aRoomId: text; aIsAudioMuting: int32): bool
CheckIsAutoMutingByRoomId(aRoomId: text): bool
GetAllRoomSateByShopId(aShopId: text): packet
GetVByShopIDList(aShopIDs: text): packet
SaveRoomCheckLog(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetAllRoomCheckLog(aStartDateTime: text; aEndDateTime: text; aShopId: text): packet
SetRoomStatePlus(aShopID: text; aRoomID: text; aState: text): bool
AsyncNotifyGenerateRoom(pvShopID: text)
GenerateRoomFastForShow(pvShopID: text)
AsyncNotifyGenerateFastRoom(pvShopID: text)
GetRoomJsonByShopID(pvShopID: text): text
GetLastFreshTimeByShopID(pvShopID: text): text
AddBangWeiAction(aShopID: text; aRoomShowID: text; aBangWeiRoomCode: text; aUserID: text; aState: text): bool
GetFastRoomJsonByShopID(pvShopID: text; States: text; RoomTypeIds: text; FloorAutoIds: text; RoomAmounts: text): text
GetFastLastFreshTimeByShopID(pvShopID: text): text
GetRoomArea(aShopID: text): packet
SaveRoomArea(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetRoomSeat(aShopID: text; aRoomID: text): packet
SaveRoomSeat(aDelta: packet; out oErrorCount: int32; out oMessage: text)
