# Messages.
class TWeiXinPushRule
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetToBeSentMsg(aShopId: text): packet
SaveWeChatPushMsg(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetToPushMsgByShopID(aShopId: text): packet
GetMsgByShopIDAndDate(aShopId: text; aStartDateTime: text; aEndDateTime: text; IsAll: bool): packet
