# Recharge.
class TBatchMemberSupplementRule
GetClient(): packet
GetMemberByTime(): packet
GetSupplement(): packet
GetSupplementByTime(): packet
SaveByAllDelta(aAllData: packet; out oErrorCount: int32; out oMessage: text)
Save(aClientDelta: packet; aSupplementDelta: packet; aSupplementByTimeDelta: packet; aMemberByTimeDelta: packet; out oErrorCount: int32; out oMessage: text)
