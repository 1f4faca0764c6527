# Trade numbers of recharges paid by WeChat.
class TTradeNoRule
GetTradeNoData(aStartDate: text; aEndDate: text): packet
GetTradeNoDataByCardId(aCardId: text): packet
