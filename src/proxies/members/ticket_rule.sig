# Vouchers and package tickets.
class TTicketRule
GetByID(aFID: text): packet
CheckIDByID(aId: text): bool
CheckReceiveIDBySNID(aid: text): bool
DeleteByID(aID: text; out oMessage: text): bool
GetByAutoId(aAutoId: text): packet
GetByNameCradIDPhone(aValue: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetByCheckOutId(aCheckOutId: text): packet
GetByCondition(aCondition: text): packet
GetByType(aType: text): packet
GetByReceiveID(aReceiveID: text): packet
GetByBetweenDate(aShopId: text; aStartData: text; aEndData: text; aIsSend: bool; aIsUse: bool): packet
GetCheckoutTicketDetail(aStartDate: text; aEndDate: text; aShopId: text): packet
CheckSameDayIsHaveClientPromotion(aShopID: text; aClientPromotionID: text; aStartDate: text; aEndDate: text): bool
GetTicketTypeGoodsByTicketID(aTicketTypeID: text): packet
GetTicketTypeGoodsAll(aShopID: text): packet
SaveTicketTypeGoods(aDelta: packet; out oErrorCount: int32; out oMessage: text)
GetByBetweenDateAndPackage(aShopId: text; aStartData: text; aEndData: text): packet
CheckCanNotBackPackage(aPackageTicketIssuingID: text): bool
GetCheckoutTicketDetailReport(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetAll(aIsReGet: bool): packet
SaveToLoaclData(aDelta: packet)
GetTicketInfo(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text): packet
GetTicketTotalInfo(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetCheckoutTicketReport(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text): packet
GetCheckoutTicketStyleReport(aStartDate: text; aEndDate: text; aStartTime: text; aEndTime: text; aShopID: text; aUserID: text): packet
GetCheckoutTicketReportTotal(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
GetCheckoutTicketStyleReportTotal(aStartDate: text; aEndDate: text; aShopID: text; aUserID: text): packet
