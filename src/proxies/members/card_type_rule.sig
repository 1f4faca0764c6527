# Member cards, card types, fingerprints and photos.
class TCardTypeRule
GetVAll(aIsReGet: bool): packet
GetVCardTypeByTimeAll(aIsReGet: bool): packet
GetByID(aID: text): packet
GetCardTypeByTimeByID(aID: text): packet
Save(aDelta: packet; aDetailDelta: packet; out oErrorCount: int32; out oMessage: text)
DeleteByID(aID: text; out oMessage: text): bool
GetByState(aState: int32): packet
