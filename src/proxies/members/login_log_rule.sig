# Operators, rights, shops and set-up lists.
class TLoginLogRule
GetAllByTime(aStartDateTime: text; aEndDateTime: text; aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
SaveLoginLog(aID: text; aType: text; RemarkStr: text)
