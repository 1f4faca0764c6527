# Member cards, card types, fingerprints and photos.
class TFingerPlateRule
GetLocalAll(aType: text; aShopID: text): packet
GetAll(aType: text; aShopID: text): packet
GetClientFingerData(aClientID: text): packet
SaveClient(aDelta: packet; out oErrorCount: int32; out oMessage: text)
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
DownloadData(aShopID: text; out oErrorCount: int32; out oMessage: text)
CheckOperatorPassword(aUser: text; aPassword: text; out oMessage: text): bool
