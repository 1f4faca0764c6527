# Member cards, card types, fingerprints and photos.
class TMemberImageRule
GetByMemberID(aMemberID: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
