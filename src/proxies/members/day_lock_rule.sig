# Month and day closing.
class TDayLockRule
GetWorkablenessDateTime(aShopID: text): packet
GetDayLockDateTime(aShopID: text): packet
LockData(aShopID: text; aStartTime: text; aEndTime: text; aUserID: text): bool
UnlockData(aShopID: text; aStartTime: text; aEndTime: text; aUserID: text): bool
GetCheckoutIdIsLock(aShopID: text; aCheckoutId: text): bool
GetSupplentIdIsLock(aShopID: text; aSupplentId: text): bool
