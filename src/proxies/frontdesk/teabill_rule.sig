# Tea service records of the rooms.
class TTeabillRule
GetTeabillDetail(aStart: text; aEnd: text; aShopID: text; aWorkerID: text): packet
GetTeabillEfficiency(aStart: text; aEnd: text; aShopID: text; aWorkerID: text): packet
