# Members.
class TClientRule
GetLocalByID(aID: text): packet
GetAll(): packet
GetByNamePhoneMoveTelNameABC(aValue: text): packet
GetSMSByNamePhoneMoveTelNameABC(aValue: text; aShopID: text): packet
GetVByShopID(aShopID: text): packet
GetVPageByShopID(topCount: int32; nextPageCount: int32; aShopID: text; IsOnlyNormal: bool): packet
GetVByPhone(aPhone: text): packet
GetVByName(aName: text): packet
GetByNamePhoneMoveTel(aValue: text): packet
GetVByIDNamePhoneMoveTel(aValue: text; aShopID: text): packet
GetVByIDNamePhoneMoveTelOtherShop(aValue: text; aShopID: text; IfShowOtherShop: bool): packet
GetByID(aID: text): packet
GetVByID(aID: text): packet
Save(aDelta: packet; aDataUpLoadDelta: packet; aChangeLog: packet; aCardMangerDelta: packet; out oErrorCount: int32; out oMessage: text)
SaveByExpenseCard(aDelta: packet; aDataUpLoadDelta: packet; aChangeLog: packet; aCardMangerDelta: packet; aExpenseCardDelta: packet; aHandBrandDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByID(aID: text; out oMessage: text): bool
SavePhotoPath(aID: text; aPhotoPath: text; out oErrorCount: int32; out oMessage: text)
GetHairmass(aIsReGet: bool): packet
GetAnaphylaxis(aIsReGet: bool): packet
UpdatePassword(aClientID: text; aNewPassword: text; out oMessage: text): bool
CheckInternalCardID(aCardId: text; out oClientId: text): bool
UpdateInternalCardID(aClientID: text; aCardId: text; out oMessage: text): bool
UpdateAllInternalID(aClientID: text; aCardId: text; out oMessage: text): bool
GetAllCabinetByShopId(aShopId: text): packet
SaveCabinet(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteCabinetByID(aID: text; out oMessage: text): bool
UpdateClientState(aClientID: text; aState: text; aChangeLog: packet; out oMessage: text; aPrefix: text): bool
UpdateClientStateWithExpenseCard(aClientID: text; aState: text; aChangeLog: packet; out oMessage: text; aPrefix: text): bool
GetcClientStateChangeLog(aStartDate: text; aEndDate: text; aShopID: text; aClientID: text): packet
SaveToLoaclData(aDelta: packet; aID: text)
SaveClientToLocal(aDelta: packet)
GetVTotalDataByShopID(aShopID: text): packet
ClientAnaphylaxis(aInputId: text): packet
GetClientIDsByShopID(aShopID: text): packet
GetByNameByPhoneByMoveTelByNameABCOrderByShopId(aValue: text; aShopId: text): packet
GetVMemberByTimeAll(): packet
GetVBirthDayAwoke(aStartMmDd: text; aEndMmDd: text; aLunaryStartMmDd: text; aLunaryEndMmDd: text; aShopID: text): packet
GetVBirthDayAwokeCount(aStartMmDd: text; aEndMmDd: text; aLunaryStartMmDd: text; aLunaryEndMmDd: text; aShopID: text): int32
GetAWokeVBirthDayAwokeCount(aStartMmDd: text; aEndMmDd: text; aLunaryStartMmDd: text; aLunaryEndMmDd: text; aShopID: text): int32
GetVVisitCount(aClientID: text): packet
GetVByBetweenDate(startDate: text; endDate: text; aShopId: text; aClientId: text): packet
GetAwokeVByBetweenDate(aShopId: text; aStartDate: text; aEndDate: text; aConsumeCount: int32): packet
GetVSupplementCount(aClientID: text): packet
GetUnionCourse(aStartDate: text; aEndDate: text; aID: text): packet
GetVCourseByCheckDate(aStartDate: text; aEndDate: text; aID: text): packet
GetVCourseByCheckDateSums(aStartDate: text; aEndDate: text; aID: text): packet
GetMemberByTimeByID(aID: text): packet
GetMemberByTimeByIDs(aIDs: text): packet
GetMemberByTimeByCheckOutID(aID: text): packet
GetVMemberByTimeByID(aID: text): packet
GetVMemberAmount(): packet
GetCancostmoneyByID(aID: text): packet
GetClientCanCostMoneyByID(aID: text): text
GetVMemberAmountByID(aID: text): packet
GetMemberAmountByID(aID: text): packet
DeleteMemberAmountIsZero(out oMessage: text): bool
GetGroupByPart(aStartDate: text; aEndDate: text; aPart: text; aShopID: text): packet
GetGroupByAge(aStartDate: text; aEndDate: text; aNowYear: text; aShopID: text): packet
GetNotComeDaysByClient(aLastStartDate: text; aLastEndDate: text; aShopID: text): packet
GetNotComeDaysByClientCount(aLastStartDate: text; aLastEndDate: text; aShopID: text): int32
GetAworkNotComeDaysByClientCount(aLastStartDate: text; aLastEndDate: text; aShopID: text): int32
AddIntegral(aClientID: text; aIntegral: money; out oMessage: text): bool
UpdateSMSFee(aClientID: text; out oMessage: text): bool
GetClientOneDay(aSatrtDate: text; aEndDate: text; aShopId: text; aClientId: text): packet
GetClientOutPercentage(aBeforStartDate: text; aBeforEndDate: text; aAfterStartDate: text; aAfterEndDate: text; aShopId: text): packet
GetClientSupplePercentage(aBeforStartDate: text; aBeforEndDate: text; aShopId: text): packet
GetCommemoratebyclientid(aClientId: text): packet
SaveCommemorate(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteCommemorateByAutoId(aAutoId: text; out oMessage: text): bool
GetCommemoratebyDate(aStartDate: text; aEndDate: text): packet
GetAwokeCommemoratebyDate(aStartDate: text; aEndDate: text): packet
GetClientMaturebyDate(aStartDate: text; aEndDate: text): packet
GetAwokeClientMaturebyDate(aStartDate: text; aEndDate: text): packet
GetVClientConsumeIsShopID(aStartDate: text; aEndDate: text; aShopID: text): packet
GetVClientConsumeNotShopID(aStartDate: text; aEndDate: text; aShopID: text): packet
OnlyIDToMeneySave(var ICardContentItems: stringlist): bool
GetCanCostMoneyInfo(aStartDate: text; aEndDate: text; aShopID: text): packet
GetCanCostMoneyTotalInfo(aStartDate: text; aEndDate: text; aShopID: text): packet
GetEverySingleDay(aStartDate: text; aEndDate: text; aShopID: text): packet
GetVMenberByTimeDataByShopID(aShopID: text; IsAll: bool): packet
UpdateIntegralByID(aID: text; out oMessage: text): bool
UpdateAllIntegral(out oMessage: text): bool
GetMonthFeeDataByShopID(aShopID: text): packet
GetClientUseCountByCurDay(aClientID: text; aStartDate: text; aEndDate: text): int32
GetClientStatisticsInfo(aStartDate: text; aEndDate: text; aShopID: text): packet
GetClientDailyConsumeReport(aStartDate: text; aEndDate: text; aShopID: text; aClientId: text): packet
GetClientTimeConsumeReport(aStartDate: text; aEndDate: text; aShopID: text; aClientId: text): packet
GetClientControlLogReport(aDayCount: int32): packet
GetClientMonthSettlement(aShopID: text; aStartDateTime: text; aEndDateTime: text): packet
ModifyClientRebateByCardTypeAndRebateFieldName(CardType: text; RebateFieldName: text; NewRebate: money; ShopID: text; out oMessage: text): bool
GetClientSettlementReprot(aStartDate: text; aEndDate: text; aShopID: text): packet
ImportClient(aRow: packet; aMoneyLogDelta: packet; aShopID: text; aWithCard: bool; out oMessage: text): int32
