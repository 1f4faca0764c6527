# Smart electric switches of the rooms, their set-up and states.
class TSwitchRule
GetAll(aShopId: text): packet
GetAllPlaySwitch(aShopId: text): packet
GetAllSwitchState(aShopId: text): packet
Save(aDelta: packet; out oErrorCount: int32; out oMessage: text)
SavePlaySwitch(aDelta: packet; out oErrorCount: int32; out oMessage: text)
UpdateSwitchState(aAddress: text; aState: text; aShopID: text): bool
