# Points, arrears and the balance log.
class TIntegralProjectRule
GetAll(aIsReGet: bool): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetIntegralType(): text
GetIntegralMoney(): money
GetIntegralMod(): bool
GetIntegralToMoney(): money
GetIntroducerFirstBonusRate(): money
GetIntroducerBonusRate(): money
GetIntegralSupplementMoney(): money
