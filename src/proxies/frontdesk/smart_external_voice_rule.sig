# Voice prompts that room devices play.
class TSmartExternalVoiceRule
GetAll(aShopId: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
