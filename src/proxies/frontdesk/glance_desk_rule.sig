# The touch-screen and room consoles: goods and card buttons, custom codes, weather, QR code, console states, scenes and room-call settings.
class TGlanceDeskRule
GetGoodsCategoryByShopID(aShopID: text): packet
GetGoodsDetailByShopID(aShopID: text): packet
GetCardCategoryByShopID(aShopID: text): packet
GetCardDetail(aShopID: text): packet
GetCustomCodesByShopID(aShopID: text): packet
GetVAllGoodsCategoryDetailByShopID(aShopID: text; out oGoodsCategoryData: packet; out oGoodsDetailData: packet)
GetGoodsCategoryDataByShopID(aShopID: text): packet
GetGoodsDetailDataByShopID(aShopID: text): packet
GetVGoodsDetailDataByShopID(aShopID: text): packet
GetAllCardCategoryDetailByShopID(aShopID: text; out oCardCategoryData: packet; out oCardDetailData: packet)
SaveGoodsData(aGoodsCategoryData: packet; aGoodsDetailData: packet; out oMessage: text): bool
SaveCardData(aCardCategoryData: packet; aCardDetailData: packet; out oMessage: text): bool
SaveCustomCodeData(aCustomCodeData: packet; out oMessage: text): bool
UploadCardDataToRemote(aShopID: text; out oMessage: text): bool
DownloadCardDataToLocal(aShopID: text; out oMessage: text): bool
UploadCustomCodeDataToRemote(aShopID: text; out oMessage: text): bool
DownloadCustomCodeDataToLocal(aShopID: text; out oMessage: text): bool
UploadGoodsDataToRemote(aShopID: text; out oMessage: text): bool
DownloadGoodsDataToLocal(aShopID: text; out oMessage: text): bool
CleanRemoteCardData(aShopID: text; out oMessage: text): bool
CleanRemoteCustomCodeData(aShopID: text; out oMessage: text): bool
CleanRemoteGoodsData(aShopID: text; out oMessage: text): bool
GetWeatherData(aShopID: text): packet
GetWeatherDataByDate(aShopID: text; aDate: text): packet
SaveWeatherData(aWeatherData: packet; out oMessage: text): bool
GetQrCode(aShopID: text): packet
SaveQrCode(aQrCodeData: packet; out oMessage: text): bool
GetGDCState(pvAddress: text; pvShopID: text): packet
SaveGDCState(pvGDCStateData: packet; out oMessage: text): bool
UploadGDCStateDataToRemote(aShopID: text; out oMessage: text): bool
DownloadGDCStateDataToLocal(aShopID: text; out oMessage: text): bool
GetModeList(pvShopID: text): packet
SaveMode(pvModeData: packet; out oMessage: text): bool
GetK5RCCallByShopID(aShopID: text): packet
SaveK5RCCall(aDelta: packet; out oMessage: text): bool
