# Online pay orders of members confirmed by WeChat.
class TPayOrderRule
CheckOrderState(APayOrderId: text): int32
CheckHaveOrder(AOrderId: text; aCheckTime: int32): text
GetClientIDByPayOrderID(APayOrderId: text): text
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetPayOrderDataByDate(aStart: text; aEnd: text; aShopID: text): packet
GetPayOrderDataByPayOrderId(APayOrderId: text): packet
GetClientIDByWeiXin(ANonceStr: text): text
GetClientDataByWeiXin(AShopID: text; AStart: text; AEnd: text): packet
FinishOrder(APayOrderId: text; aUserName: text; aCheckOutID: text): bool
