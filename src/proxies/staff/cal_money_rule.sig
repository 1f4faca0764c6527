# Commission templates, wage data and team scores.
class TCalMoneyRule
GetFunctionDataByShopID(aShopID: text; aType: text): packet
GetFunctionDataForRun(aShopID: text): packet
GetParameterListData(): packet
SaveParameterList(aDelta: packet; out oErrorCount: int32; out oMessage: text)
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetParameterDataByShopID(aShopID: text; aType: text): packet
GetClassDataByShopID(aShopID: text; aType: text): packet
