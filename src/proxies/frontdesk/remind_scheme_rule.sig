# Reminder schemes, the automatic processing of due reminders, room reminder states, reminder notes and timed-out tea and call bills.
class TRemindSchemeRule
GetByShopID(aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oErrorMsg: text)
AutoPrccessRemind(aShopID: text; out oRemindBill: packet): bool
CancelrccessRemindState(aRoomID: text; aType: int32; aMinute: int32): bool
SaveRemindNotes(aDelta: packet; aRoomID: text; out oErrorCount: int32; out oErrorMsg: text)
GetRemindNotes(aStartDateTime: text; aEndDateTime: text; aShopID: text; aWorkerID: text): packet
UpdateCleanBill(aWorkerID: text; aRoomID: text; aShopID: text; out oMessage: text): bool
GetTimeOutBill(aShopID: text; aTeaMinute: int32; aCallMinute: int32): packet
AsyncNotifyGenerateRoom(pvShopID: text)
