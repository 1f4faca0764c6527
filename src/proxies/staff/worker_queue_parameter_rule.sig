# Queue parameters, job titles and floor supervisors.
class TWorkerQueueParameterRule
GetByShopID(aShopID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
InitWorkerQueueByShopID(aShopID: text)
GetType(): packet
UpdateValueByID(aID: text; aValue: text; aShopID: text): bool
GetLastSynDateTime(aShopID: text): text
SaveRebootValue(aShopID: text): text
CopyParameterBetweenShops(pvFromShop: text; pvToShop: text; out oMessage: text): bool
GetRebootValue(aShopID: text): text
