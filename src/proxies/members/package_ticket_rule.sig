# Vouchers and package tickets.
class TPackageTicketRule
GetAllByShopId(aShopID: text): packet
GetVPackageTicketTypeByAll(aIsReGet: bool): packet
GetById(aID: text): packet
GetTicketsByPackageId(aPackageID: text): packet
Save(aDelta: packet; aTicketTypeDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByID(aID: text; out oMessage: text): bool
GetPackageTicketIssuing(aStartDate: text; aEndDate: text; aShopId: text): packet
UpdatePackageByID(aID: text; out oMessage: text): bool
SetPackageNormalByID(aID: text; out oMessage: text): bool
UpdatePackageByHandBrand(aHandBrandId: text; aCardID: text; out oMessage: text): bool
